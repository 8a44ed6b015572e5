#pragma once
// Stand-in until the file object and file device land: the few calls the sound code makes, over
// host files only (no archives, no memory packs), with the sizes in whole 2,048-byte sectors.
#include <cstdint>

class CFile {
 public:
  CFile() = default;
  virtual ~CFile();
  bool Open(const char* path, std::uint32_t flags = 0, bool preload = false);
  void Close();
  std::uint32_t GetSize() const;
  int ReadSync(void* buffer, int n);
  bool IsReady() { return true; }

 private:
  int m_nHandle = -1;
  std::uint32_t m_nSize = 0;
};

struct CFileDeviceStandIn {
  void* m_pCurPack = nullptr;
};
extern CFileDeviceStandIn g_FileDevice;
