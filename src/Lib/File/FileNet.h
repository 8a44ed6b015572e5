#pragma once
// HTTP/1.0 transfer of whole files to and from a course-editor file server (back end 32 of CFile).
// No caller selects it, and the socket layer beneath answers 0 to every call on this platform, so
// every transfer fails; a socket layer can be installed for tests.
#include <cstdint>

struct FileNetTransfer {
  std::uint8_t* pData;  // received body, owned
  std::uint32_t nPosition;
  std::uint32_t nSize;
};

// The socket calls. Each answers 0 on this platform.
struct NetSocketLayer {
  int (*create)();
  // 0 when the host is unknown, else non-zero (the address is the layer's business).
  int (*resolve)(const char* host);
  int (*connect)(int socket, const char* host, int port);
  int (*send)(int socket, const void* data, int n);
  int (*recv)(int socket, void* buffer, int n);
  int (*close)(int socket);
};
// Installs a socket layer; null restores the inert one.
void FileNet_SetSocketLayer(const NetSocketLayer* layer);

class CNetSocket {
 public:
  CNetSocket() = default;
  virtual ~CNetSocket();
  virtual bool IsListening() const { return false; }
  virtual void Close();
  // True when all n bytes went out.
  virtual bool Send(const void* data, int n);
  // Bytes received, 0 when the peer closed, negative on error.
  virtual int Recv(void* buffer, int n);
  bool Connect(int port, const char* host);

 private:
  int m_hSocket = -1;
};

const char* FileNet_GetHost();
void FileNet_SetHost(const char* host);
bool FileNet_OpenRead(FileNetTransfer* transfer, const char* path, std::uint32_t* size);
bool FileNet_OpenWrite(FileNetTransfer* transfer, const char* path);
int FileNet_Read(FileNetTransfer* transfer, void* buffer, int n);
int FileNet_Write(FileNetTransfer* transfer, const void* buffer, int n);
int FileNet_Seek(FileNetTransfer* transfer, int offset, int origin, std::uint32_t size);
void FileNet_Close(FileNetTransfer* transfer);
