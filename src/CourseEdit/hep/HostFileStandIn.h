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

  bool Open(const char* path, int, int);
  bool IsOpen() const { return m_pFile != nullptr; }
  uint32_t GetSize() const { return m_nSize; }
  // Reads the whole file (size -1) into buffer.
  bool ReadSync(void* buffer, int size);
  void Close();

private:
  std::FILE* m_pFile = nullptr;
  uint32_t m_nSize = 0;
};
