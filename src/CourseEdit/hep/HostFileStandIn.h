#pragma once
// Stand-in for the file object (CFile) until the file system lands: reads host files only, with the
// same calls a text file reader makes.
#include <cstdint>
#include <cstdio>

class HostFileStandIn {
public:
  HostFileStandIn() = default;
  ~HostFileStandIn() { Close(); }
  HostFileStandIn(const HostFileStandIn&) = delete;
  HostFileStandIn& operator=(const HostFileStandIn&) = delete;

  bool Open(const char* path, uint32_t flags = 0, bool preload = false);
  bool IsOpen() const { return m_pFile != nullptr; }
  uint32_t GetExactSize() const { return m_nSize; }
  // Bytes read; -1 reads to the end.
  int ReadSync(void* buffer, int n);
  void Close();

private:
  std::FILE* m_pFile = nullptr;
  uint32_t m_nSize = 0;
};
