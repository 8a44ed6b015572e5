/*
 * Gives Windows-style declarations their scalar types, records, handles and result codes, with the
 * widths they have on Windows. Pointer-sized integers such as WPARAM carry either numbers or
 * addresses, and the word and byte macros pack and unpack the fields inside them. Result codes are
 * signed 32-bit values, so their sign alone separates failure from success. There is no state and
 * no function beyond the GUID comparison.
 */
#pragma once
// Fixed-width Windows scalar types. `long` is 64-bit on Linux, so LONG and DWORD are int32_t/uint32_t.
#include <cstddef>
#include <cstdint>

typedef std::uint8_t BYTE;
typedef std::uint16_t WORD;
typedef std::uint32_t DWORD;
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
typedef std::int32_t INT;
typedef std::uint32_t UINT;
typedef std::int32_t BOOL;
typedef std::int16_t SHORT;
typedef std::uint16_t USHORT;
typedef char CHAR;
typedef std::uint8_t UCHAR;
typedef float FLOAT;
typedef std::int64_t LONGLONG;
typedef std::uint64_t ULONGLONG;
typedef std::int32_t HRESULT;
typedef void* HANDLE;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
// A char16_t because wchar_t is 32 bits wide on Linux; string literals of this type therefore need
// the u prefix, not L.
typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef DWORD* LPDWORD;
typedef LONG* PLONG;
typedef BOOL* LPBOOL;
typedef BYTE* LPBYTE;
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef std::uintptr_t DWORD_PTR;

// The halves line up with QuadPart because x86-64 is little-endian: QuadPart 0x100000002 reads as
// HighPart 1 and LowPart 2.
union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  };
  LONGLONG QuadPart;
};

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
static_assert(sizeof(GUID) == 16);
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
inline bool operator==(const GUID& a, const GUID& b) {
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
         __builtin_memcmp(a.Data4, b.Data4, 8) == 0;
}

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

struct RECT {
  LONG left, top, right, bottom;
};
struct POINT {
  LONG x, y;
};

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
// Calling conventions mean nothing on x86-64 Linux; the names stay so declarations read as written.
#define WINAPI
#define CALLBACK
#define APIENTRY
#ifndef __stdcall
#define __stdcall
#endif

#define MAX_PATH 260
#define INFINITE 0xFFFFFFFFu

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_FAIL ((HRESULT)0x80004005)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define E_NOTIMPL ((HRESULT)0x80004001)
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_POINTER ((HRESULT)0x80004003)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
// The code must fit 16 bits, or it runs into the facility. Severity 1, facility 7 and code 0x57
// give 0x80070057, which is E_INVALIDARG.
#define MAKE_HRESULT(sev, fac, code) \
  ((HRESULT)(((DWORD)(sev) << 31) | ((DWORD)(fac) << 16) | ((DWORD)(code))))

#define LOWORD(l) ((WORD)((DWORD_PTR)(l)&0xffff))
#define HIWORD(l) ((WORD)(((DWORD_PTR)(l) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)((DWORD_PTR)(w)&0xff))
#define HIBYTE(w) ((BYTE)(((DWORD_PTR)(w) >> 8) & 0xff))
// The high half becomes a DWORD before the shift, since a WORD would promote to signed int and a
// set top bit would overflow. MAKELONG(0x34, 0x12) is 0x00120034.
#define MAKELONG(a, b) ((LONG)(((WORD)(a)) | ((DWORD)((WORD)(b))) << 16))

// Opaque handle types, each its own type as on Windows.
#define PELMO_DECLARE_HANDLE(name) \
  struct name##__;                 \
  typedef struct name##__* name
// The structs are only declared, so a handle can be passed and compared but not dereferenced, and
// passing an HDC where an HWND is wanted does not compile.
PELMO_DECLARE_HANDLE(HWND);
PELMO_DECLARE_HANDLE(HINSTANCE);
PELMO_DECLARE_HANDLE(HKEY);
PELMO_DECLARE_HANDLE(HDC);
PELMO_DECLARE_HANDLE(HICON);
PELMO_DECLARE_HANDLE(HCURSOR);
PELMO_DECLARE_HANDLE(HBRUSH);
PELMO_DECLARE_HANDLE(HMENU);
PELMO_DECLARE_HANDLE(HHOOK);
PELMO_DECLARE_HANDLE(HMONITOR);
typedef HINSTANCE HMODULE;
