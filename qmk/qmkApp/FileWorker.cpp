/*
 * Runs file requests one at a time on a thread of its own, taking them from that thread's message
 * queue. Each request passes through a CFile operation, which opens the file and hands the pieces
 * to PacedTransfer; the outcome then goes back through the request's flag or callback. An event
 * paces the pieces: the worker waits on it and the frame loop sets it. FileWorkerStart must come
 * before the first request, since posting needs the thread's id.
 */
#include "qmk/qmkApp/FileWorker.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "qmk/qmkBase/HostFile.h"
#include "qmk/console/MemoryCard.h"
#include "qmk/qmkBase/qmkAppData.h"
#include "qmk/qmkBase/qmkDebug.h"

HANDLE g_hFileWorkerThread = nullptr;
DWORD g_dwFileWorkerThreadId = 0;
HANDLE g_hFileWorkerEvent = nullptr;
std::atomic<int> g_bFileWorkerPacing{0};
std::atomic<int> g_bFileWorkerBusy{0};

namespace {

std::atomic<void (*)(const char*, int)> g_traceHook{nullptr};

// The hook is loaded once, so clearing it from another thread cannot turn it null between the test
// and the call.
void Trace(const char* what, int bytes) {
  if (auto hook = g_traceHook.load()) hook(what, bytes);
}

void Wait() {
  Trace("wait", 0);
  if (g_bFileWorkerPacing.load()) WaitForSingleObject(g_hFileWorkerEvent, INFINITE);
}

unsigned Address(const void* p) { return unsigned(reinterpret_cast<std::uintptr_t>(p)); }

// Moves size bytes in pieces: the remainder of size modulo 32,768 first, so that every later piece
// is whole; a wait follows every piece. A short piece logs and fails.
template <typename Move>
int PacedTransfer(int handle, std::uint8_t* buffer, std::uint32_t size, Move move, const char* what) {
  // A size of 70,000 moves as 4,464, 32,768 and 32,768 bytes; 65,536 has no remainder and moves as
  // two whole pieces. Size 0 skips the loop and counts as success.
  std::uint32_t done = 0;
  std::uint32_t piece = size % FILE_WORKER_PIECE;
  if (piece == 0) piece = FILE_WORKER_PIECE;
  while (done < size) {
    int got = move(handle, buffer + done, int(piece));
    if (got > 0) Trace("piece", got);
    Wait();
    if (got != int(piece)) {
      AppLog("%s(%d, %08X, %d) = %d\n", what, handle, Address(buffer + done), int(piece), got);
      return 0;
    }
    done += piece;
    piece = FILE_WORKER_PIECE;
  }
  return 1;
}

int ReadPiece(int handle, std::uint8_t* p, int n) { return sceRead(handle, p, n); }
int WritePiece(int handle, std::uint8_t* p, int n) { return sceWrite(handle, p, n); }

}  // namespace

namespace qmk {

// The length comes from seeking to the end and back, not from nSize, so pBuffer must have room for
// the entire file.
int CFile::Read(FileWorkerRequest* request) {
  const char* path = request->pPath;
  int handle = sceOpen(path, CRT_O_RDONLY);
  if (handle < 0) {
    // The log leaves out the first six characters, the length of "host0:"; a shorter path is
    // logged as empty.
    AppLog("CFile::Read: sceOpen(\"%s\", SCE_RDONLY) = %d\n", std::strlen(path) >= 6 ? path + 6 : "", handle);
    return 0;
  }
  int size = HostFileSeek(handle, 0, 2);
  HostFileSeek(handle, 0, 0);
  Wait();
  int result = size < 0 ? 0
                        : PacedTransfer(handle, static_cast<std::uint8_t*>(request->pBuffer),
                                        std::uint32_t(size), ReadPiece, "CFile::Read: sceRead");
  HostFileClose(handle);
  return result;
}

int CFile::ReadForMC(FileWorkerRequest* request) {
  char path[MAX_PATH];
  if (qmkMakeAppDataPath(path, request->pPath) != 0) {
    AppLog("CFile::ReadForMC: qmkMakeAppDataPath(\"%s\") = %d\n", request->pPath, -1);
    return 0;
  }
  Wait();
  int handle = sceOpen(path, CRT_O_RDONLY);
  if (handle < 0) return 0;
  // Exactly nSize bytes are wanted: a file that ends earlier gives a short piece and the result 0.
  int result = PacedTransfer(handle, static_cast<std::uint8_t*>(request->pBuffer), request->nSize, ReadPiece,
                             "CFile::ReadForMC: sceRead");
  HostFileClose(handle);
  return result;
}

int CFile::WriteForMC(FileWorkerRequest* request) {
  char path[MAX_PATH];
  if (qmkMakeAppDataPath(path, request->pPath) != 0) {
    AppLog("CFile::WriteForMC: qmkMakeAppDataPath(\"%s\") = %d\n", request->pPath, -1);
    return 0;
  }
  Wait();
  // Written beside the save file and put in place only when every piece went out.
  int handle = SaveFileOpen(path, CRT_O_WRONLY);
  if (handle < 0) {
    AppLog("CFile::WriteForMC: sceOpen(\"%s\", SCE_WRONLY) = %d\n", path, handle);
    return 0;
  }
  int result = PacedTransfer(handle, static_cast<std::uint8_t*>(request->pBuffer), request->nSize, WritePiece,
                             "CFile::WriteForMC: sceWrite");
  // The failure has to be marked before the close, because the close decides whether the new file
  // replaces the save. A failing close also turns a complete transfer into 0.
  if (!result) SaveFileFail(handle);
  if (SaveFileClose(handle) != 0) result = 0;
  return result;
}

}  // namespace qmk

unsigned __stdcall FileWorkerThread(void*) {
  for (;;) {
    g_bFileWorkerBusy.store(0);
    MSG msg;
    // GetMessageA gives 0 for WM_QUIT and -1 on an error; both end the thread.
    if (GetMessageA(&msg, nullptr, 0, 0) < 1) return 0;
    g_bFileWorkerBusy.store(1);
    auto* request = reinterpret_cast<FileWorkerRequest*>(msg.lParam);
    switch (msg.message) {
      case FILE_WORKER_READ: {
        int r = qmk::CFile::Read(request);
        // The flag is left untouched on failure, so a poster that waits on it alone learns of
        // success only.
        if (r != 0 && request->pDone) *request->pDone = 1;
        delete request;
        break;
      }
      case FILE_WORKER_READ_MC:
      case FILE_WORKER_WRITE_MC: {
        int r = msg.message == FILE_WORKER_READ_MC ? qmk::CFile::ReadForMC(request)
                                                   : qmk::CFile::WriteForMC(request);
        // The callback runs on the worker thread, and the request is deleted right after it, so
        // the callback must not keep the pointer.
        if (request->pfnDone) request->pfnDone(request, r);
        delete request;
        break;
      }
      default:
        break;
    }
  }
}

// The event resets itself and starts unset: one SetEvent releases one wait, and several before a
// wait count as one.
int FileWorkerStart() {
  // The event exists before the thread, so that no request can find it missing.
  g_hFileWorkerEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  unsigned id = 0;
  g_hFileWorkerThread =
      reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, FileWorkerThread, nullptr, 0, &id));
  g_dwFileWorkerThreadId = id;
  g_bFileWorkerPacing.store(1);
  return 1;
}

// Pacing goes off before the event is set, so a worker already heading into a wait is released
// once and later waits return at once. The event is closed only after the thread has ended,
// because the worker may use it until then. A second call finds null handles and does nothing.
void FileWorkerStop() {
  g_bFileWorkerPacing.store(0);
  if (g_hFileWorkerEvent) SetEvent(g_hFileWorkerEvent);  // a worker waiting for a piece goes on
  if (g_hFileWorkerThread) {
    PostThreadMessageA(g_dwFileWorkerThreadId, WM_QUIT, 0, 0);
    WaitForSingleObject(g_hFileWorkerThread, INFINITE);
    CloseHandle(g_hFileWorkerThread);
    g_hFileWorkerThread = nullptr;
    g_dwFileWorkerThreadId = 0;
  }
  if (g_hFileWorkerEvent) {
    CloseHandle(g_hFileWorkerEvent);
    g_hFileWorkerEvent = nullptr;
  }
}

// An idle worker gets no signal, so frames that pass between requests do not set the event in
// advance.
void FileWorkerFramePass() {
  if (g_bFileWorkerBusy.load() && g_hFileWorkerEvent) SetEvent(g_hFileWorkerEvent);
}

void FileWorkerSetTraceHook(void (*hook)(const char* what, int bytes)) { g_traceHook.store(hook); }
