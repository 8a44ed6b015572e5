#pragma once
// The file worker: a real thread beside the window thread and the emulated console threads that
// reads and writes whole files in paced pieces. Requests arrive as thread messages (WM_USER read a
// whole file, WM_USER+1 read save data, WM_USER+2 write save data), with the request in lParam.
// While pacing is on, the worker moves one 32,768-byte piece per pass of the frame loop.
#include <atomic>
#include <cstdint>

#include <windows.h>

struct FileWorkerRequest;
typedef void (*FileWorkerCallback)(FileWorkerRequest* request, int result);

// Allocated by the poster with operator new; the worker deletes it when done.
struct FileWorkerRequest {
  const char* pPath;  // console path ("host0:..." for a whole-file read)
  void* pBuffer;
  std::uint32_t nSize;         // save-data requests
  volatile int* pDone;         // whole-file read: set to 1 on success (may be null)
  FileWorkerCallback pfnDone;  // save-data requests: told the result (may be null)
};

constexpr UINT FILE_WORKER_READ = WM_USER;
constexpr UINT FILE_WORKER_READ_MC = WM_USER + 1;
constexpr UINT FILE_WORKER_WRITE_MC = WM_USER + 2;
constexpr std::uint32_t FILE_WORKER_PIECE = 32768;

extern HANDLE g_hFileWorkerThread;
extern DWORD g_dwFileWorkerThreadId;
extern HANDLE g_hFileWorkerEvent;
extern std::atomic<int> g_bFileWorkerPacing;
extern std::atomic<int> g_bFileWorkerBusy;

int FileWorkerStart();
void FileWorkerStop();
unsigned __stdcall FileWorkerThread(void* argument);
// The frame loop's half of the handshake: lets a busy worker move its next piece.
void FileWorkerFramePass();

// Observes the worker for tests: called with "wait" before each pacing wait and with "piece" and
// the byte count after each piece moved. Null removes it.
void FileWorkerSetTraceHook(void (*hook)(const char* what, int bytes));

namespace qmk {

// The worker's three operations; 1 when every byte moved, 0 on failure (after a log line).
class CFile {
 public:
  static int Read(FileWorkerRequest* request);
  static int ReadForMC(FileWorkerRequest* request);
  static int WriteForMC(FileWorkerRequest* request);
};

}  // namespace qmk
