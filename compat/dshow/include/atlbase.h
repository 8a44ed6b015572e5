#pragma once
// Our own CComPtr: a COM pointer that holds one reference and lets it go when it is replaced or
// destroyed. The interface identifier comes from IidOf(T*), declared beside each interface.
#include "dshow.h"

template <class T>
class CComPtr {
 public:
  CComPtr() = default;
  CComPtr(const CComPtr&) = delete;
  CComPtr& operator=(const CComPtr&) = delete;
  ~CComPtr() { Release(); }

  operator T*() const { return p; }
  T* operator->() const { return p; }
  // For an out-parameter: any object held before is let go first.
  T** operator&() {
    Release();
    return &p;
  }

  void Release() {
    T* old = p;
    p = nullptr;
    if (old) old->Release();
  }

  HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter = nullptr,
                           DWORD dwClsContext = CLSCTX_INPROC) {
    Release();
    return ::CoCreateInstance(rclsid, pUnkOuter, dwClsContext, IidOf(static_cast<T*>(nullptr)),
                              reinterpret_cast<void**>(&p));
  }

  T* p = nullptr;
};
