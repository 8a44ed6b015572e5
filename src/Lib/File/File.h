#pragma once
// The one file object of the game. A path is resolved against the current memory pack, then the
// mounted disk archives, then the host folder, and read through the back end chosen.
#include <cstdint>

struct FileRequest;
class CDiskArc;

// Back ends (flags bits 0-7).
constexpr std::uint32_t FILE_DEFAULT = 0;
constexpr std::uint32_t FILE_PFS = 2;      // console hard disk ("pfs0:")
constexpr std::uint32_t FILE_MEMORY = 4;   // memory image
constexpr std::uint32_t FILE_ARCHIVE = 8;  // disk-archive entry
constexpr std::uint32_t FILE_HOST = 16;    // host file ("host:")
constexpr std::uint32_t FILE_NET = 32;     // HTTP transfer
constexpr std::uint32_t FILE_DISC = 1;     // console disc (any other code)
constexpr std::uint32_t FILE_BACKEND_MASK = 0xFF;
// Access (flags bits 12-15): 0 read, 1 read and write an existing file, 2 create or empty and write.
constexpr std::uint32_t FILE_ACCESS_MASK = 0xF000;
constexpr std::uint32_t FILE_WRITE = 0x2000;

constexpr std::uint32_t FILE_SECTOR = 2048;

class CFile {
 public:
  CFile();
  virtual ~CFile();

  bool IsOpen() const { return m_nSize != 0; }
  bool Open(const char* path, std::uint32_t flags = 0, bool preload = false);
  void Close();
  // Whole 2,048-byte sectors, except for memory images (exact size).
  std::uint32_t GetSize() const;
  // Bytes read; n = -1 reads to the end.
  int ReadSync(void* buffer, int n);
  void ReadAsync(void* buffer, int n);
  int Write(const void* buffer, int n);
  int Seek(int offset, int origin);
  std::uint32_t GetCurrent();
  bool IsReady();
  bool Sync();
  static bool OpenFromPack(const char* path, const void** data, std::uint32_t* size);

  std::uint32_t GetFlags() const { return m_nFlags; }
  std::uint32_t GetExactSize() const { return m_nSize; }
  std::uint16_t GetProgress() const { return m_nProgress; }

 private:
  friend class CFileDevice;
  std::uint32_t Backend() const { return m_nFlags & FILE_BACKEND_MASK; }
  int HostHandle() const { return int(std::intptr_t(m_hHandle)); }
  CDiskArc* Archive() const { return reinterpret_cast<CDiskArc*>(m_hHandle); }
  const std::uint8_t* Image() const { return reinterpret_cast<const std::uint8_t*>(m_hHandle); }
  bool OpenDisc(const char* path);
  void QueueDisc(int kind, std::uint32_t value, void* buffer);

  std::uint32_t m_nSize;
  std::uint32_t m_nFlags;
  std::uint32_t m_nAccess;
  // Host handle (2, 16), image pointer (4), archive (8), transfer (32), first sector (disc).
  std::uintptr_t m_hHandle;
  // Read offset of an image or a transfer; the current sector of a disc file.
  std::uint32_t m_nPosition;
  std::uint16_t m_nProgress;
  std::uint8_t m_bReady;
  std::uint8_t m_bOwnsImage;
  FileRequest* m_pRequest;
};

// Console file calls on a host handle (back ends 2 and 16).
int CFilePfs_Open(const char* path, std::uint32_t access, std::uint32_t* size);
void CFilePfs_Close(int handle);
int CFilePfs_Read(int handle, void* buffer, int n, std::uint16_t* progress);
int CFilePfs_ReadWhole(int handle, void* buffer, int n);
int CFilePfs_Write(int handle, const void* buffer, int n);
int CFilePfs_Seek(int handle, int offset, int origin);

int MemReadAt(const void* image, std::uint32_t offset, void* buffer, int n);

// The file layer's diagnostic line: 512 bytes at most, "\n" appended, to the debug output.
void FileLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
