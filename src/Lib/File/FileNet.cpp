/*
 * Fetches and stores whole files over HTTP/1.0, with a new connection for each request.
 * FileNet_OpenRead sends a GET and lets ReceiveReply gather the body in memory; FileNet_Read and
 * FileNet_Seek then work on that block until FileNet_Close frees it. FileNet_OpenWrite only
 * remembers the path, and each FileNet_Write sends its buffer as a complete PUT to the path opened
 * last. The host, the write path and the socket layer are shared by all transfers, so the host
 * must be set before one starts.
 */
#include "Lib/File/FileNet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Lib/Memory/GameNew.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// The platform's socket layer: every call answers 0.
int Zero() { return 0; }
int ZeroResolve(const char*) { return 0; }
int ZeroConnect(int, const char*, int) { return 0; }
int ZeroSend(int, const void*, int) { return 0; }
int ZeroRecv(int, void*, int) { return 0; }
int ZeroClose(int) { return 0; }
const NetSocketLayer kInertLayer = {Zero, ZeroResolve, ZeroConnect, ZeroSend, ZeroRecv, ZeroClose};
const NetSocketLayer* g_layer = &kInertLayer;

constexpr int kPort = 80;
constexpr int kRequestSize = 1024;
constexpr int kReceiveSize = 1472;
// A body larger than this is not a course file; its announced length is refused.
constexpr std::uint32_t kMaxBody = 64u << 20;

std::string g_host;
std::string g_writePath;

bool StartsWithIgnoringCase(const std::string& line, const char* prefix) {
  std::size_t n = std::strlen(prefix);
  if (line.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(line[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// Status of "HTTP/major.minor status ...", or -1.
int StatusOf(const std::string& line) {
  int major, minor, status;
  // The 5 skips "HTTP/", so "HTTP/1.1 200 OK" is scanned from "1.1 200" and yields 200; all three
  // numbers are required.
  if (std::sscanf(line.c_str() + 5, "%d.%d %d", &major, &minor, &status) != 3) return -1;
  return status;
}

// Receives a reply: header lines first, then (when body is not null) the body into a new block.
// Succeeds only when a status line with 200 was read and the server then closed the connection.
bool ReceiveReply(CNetSocket& socket, FileNetTransfer* body) {
  char buffer[kReceiveSize];
  std::string carry;
  bool inHeader = true;
  bool statusOk = false;
  std::uint32_t length = 0;
  for (;;) {
    int got = socket.Recv(buffer, sizeof buffer);
    if (got < 0) return false;
    if (got == 0) return statusOk && !inHeader;
    const char* data = buffer;
    std::size_t left = std::size_t(got);
    if (inHeader) {
      // A header line can be split between two receives, so the bytes gather in carry until a line
      // feed completes it.
      carry.append(buffer, left);
      left = 0;
      std::size_t start = 0;
      for (;;) {
        std::size_t nl = carry.find('\n', start);
        if (nl == std::string::npos) break;
        std::string line = carry.substr(start, nl - start);
        start = nl + 1;
        if (line.find('\r') == std::string::npos) continue;  // not a line of this protocol
        // The line feed is already cut off, so the blank line that ends the header is a lone
        // carriage return.
        if (line == "\r") {
          inHeader = false;
          if (!statusOk) return false;
          if (body) {
            body->pData = static_cast<std::uint8_t*>(operator new(length, __FILE__, 140));
            body->nSize = length;
            body->nPosition = 0;
          }
          // Bytes behind the blank line in the same receive already belong to the body. data now
          // points into carry, so carry must not be cleared before the copy below.
          data = carry.data() + start;
          left = carry.size() - start;
          break;
        }
        if (StartsWithIgnoringCase(line, "HTTP/")) {
          if (StatusOf(line) != 200) return false;
          statusOk = true;
        } else if (StartsWithIgnoringCase(line, "Content-length:")) {
          char* end;
          long long v = std::strtoll(line.c_str() + 15, &end, 10);
          // An overflowing number saturates in strtoll and so exceeds the 64 MiB limit too.
          if (v < 0 || std::uint64_t(v) > kMaxBody) return false;
          length = std::uint32_t(v);
        }
      }
      if (inHeader) {
        carry.erase(0, start);  // an incomplete line waits for the next receive
        // Limits an unfinished line to 5,888 bytes (1,472 * 4), so a peer that sends no line feed
        // cannot make carry grow without end.
        if (carry.size() > kReceiveSize * 4) return false;
        continue;
      }
    }
    if (body && left > 0) {
      std::size_t room = body->nSize - body->nPosition;
      std::size_t n = left < room ? left : room;  // never beyond the announced length
      std::memcpy(body->pData + body->nPosition, data, n);
      body->nPosition += std::uint32_t(n);
    }
    if (!inHeader) carry.clear();
  }
}

}  // namespace

void FileNet_SetSocketLayer(const NetSocketLayer* layer) { g_layer = layer ? layer : &kInertLayer; }

CNetSocket::~CNetSocket() { Close(); }

void CNetSocket::Close() {
  // -1 marks the absence of a socket, so a second Close, such as the destructor's after an
  // explicit one, does nothing.
  if (m_hSocket != -1) g_layer->close(m_hSocket);
  m_hSocket = -1;
}

bool CNetSocket::Send(const void* data, int n) {
  const auto* p = static_cast<const char*>(data);
  while (n > 0) {
    // The layer may take fewer bytes than offered, so the loop goes on from the first unsent byte.
    // An n of 0 succeeds without a call.
    int sent = g_layer->send(m_hSocket, p, n);
    if (sent <= 0) return false;  // nothing went out: the transfer cannot go on
    p += sent;
    n -= sent;
  }
  return true;
}

int CNetSocket::Recv(void* buffer, int n) { return g_layer->recv(m_hSocket, buffer, n); }

bool CNetSocket::Connect(int port, const char* host) {
  m_hSocket = g_layer->create();
  if (m_hSocket < 0) return false;
  // The inert layer's create answers 0, which passes as a socket, so with that layer a connection
  // fails here.
  if (!g_layer->resolve(host)) {
    DebugPrintf("unknown host %s\n", host);
    Close();
    return false;
  }
  if (g_layer->connect(m_hSocket, host, port) < 0) {
    Close();
    return false;
  }
  return true;
}

const char* FileNet_GetHost() { return g_host.c_str(); }
void FileNet_SetHost(const char* host) { g_host = host ? host : ""; }

bool FileNet_OpenRead(FileNetTransfer* transfer, const char* path, std::uint32_t* size) {
  char request[kRequestSize];
  int n = std::snprintf(request, sizeof request,
                        "GET %s%s HTTP/1.0\r\nHost: %s:%d\r\nUser-Agent: CourseEditor/0.0\r\n\r\n", "/", path,
                        FileNet_GetHost(), kPort);
  // snprintf returns the length the full text needs, so 1,024 or more means the request was cut
  // short, and it is not sent.
  if (n < 0 || n >= kRequestSize) return false;
  CNetSocket socket;
  if (!socket.Connect(kPort, FileNet_GetHost()) || !socket.Send(request, n)) return false;
  FileNetTransfer got{nullptr, 0, 0};
  // The reply goes into a local transfer, so a failure leaves the caller's untouched and a partly
  // filled block is freed here.
  if (!ReceiveReply(socket, &got)) {
    operator delete(got.pData);
    return false;
  }
  transfer->pData = got.pData;
  // The size is what arrived, not what was announced: 600 bytes of an announced 1,000 give 600.
  transfer->nSize = got.nPosition;
  transfer->nPosition = 0;
  *size = got.nPosition;
  return true;
}

bool FileNet_OpenWrite(FileNetTransfer* /*transfer*/, const char* path) {
  g_writePath = path;
  return true;
}

int FileNet_Read(FileNetTransfer* transfer, void* buffer, int n) {
  if (n < 1) return n;
  if (!transfer->pData || transfer->nPosition >= transfer->nSize) return 0;
  std::uint32_t room = transfer->nSize - transfer->nPosition;
  if (std::uint32_t(n) > room) n = int(room);  // the received data end here
  std::memcpy(buffer, transfer->pData + transfer->nPosition, std::size_t(n));
  transfer->nPosition += std::uint32_t(n);
  return n;
}

int FileNet_Write(FileNetTransfer* /*transfer*/, const void* buffer, int n) {
  if (n < 0) return 0;
  char header[kRequestSize];
  int h = std::snprintf(header, sizeof header,
                        "PUT %s%s HTTP/1.0\r\nHost: %s:%d\r\nUser-Agent: CourseEditor/0.0\r\n"
                        "Content-type: application/octet-stream\r\nContent-length: %d\r\n\r\n",
                        "/", g_writePath.c_str(), FileNet_GetHost(), kPort, n);
  if (h < 0 || h >= kRequestSize) return 0;
  // The 2 is for the closing line break, which Content-length does not count: a header of 200
  // bytes and 50 bytes of data make 252.
  std::size_t total = std::size_t(h) + std::size_t(n) + 2;
  auto* message = static_cast<char*>(operator new(total, __FILE__, 323));
  std::memcpy(message, header, std::size_t(h));
  if (n > 0) std::memcpy(message + h, buffer, std::size_t(n));
  std::memcpy(message + h + n, "\r\n", 2);
  CNetSocket socket;
  bool ok = socket.Connect(kPort, FileNet_GetHost()) && socket.Send(message, int(total));
  operator delete(message);
  if (!ok) return 0;
  // The result is 1 or 0, not a byte count.
  return ReceiveReply(socket, nullptr) ? 1 : 0;
}

int FileNet_Seek(FileNetTransfer* transfer, int offset, int origin, std::uint32_t size) {
  // Unsigned wraparound makes negative offsets work: size 1,000 with origin 2 and offset -100
  // gives 900. Any other origin leaves the position as it is.
  if (origin == 0)
    transfer->nPosition = std::uint32_t(offset);
  else if (origin == 1)
    transfer->nPosition += std::uint32_t(offset);
  else if (origin == 2)
    transfer->nPosition = size + std::uint32_t(offset);
  return int(transfer->nPosition);
}

void FileNet_Close(FileNetTransfer* transfer) {
  operator delete(transfer->pData);
  transfer->pData = nullptr;
  transfer->nPosition = transfer->nSize = 0;
}
