#pragma once
// The console's memory card, kept as files in the per-user folder. Every call has finished when it
// returns: it answers 0 (accepted) and leaves its outcome in McResult, which McSync hands back.
//
// Writes never put the previous save at risk: a card file opened for writing is written to a
// temporary file beside it, which McClose puts in its place only when every write went through.
#include <string>

#include "qmk/qmkBase/qmkAppData.h"

constexpr int MC_RESULT_NO_ENTRY = -4;  // no such file; or the folder already exists
constexpr int MC_RESULT_FAILED = -11;   // any other failure

extern int McResult;

int McGetInfo(int port, int slot, int* type, int* free, int* format);
int McGetDir(int port, int slot, const char* path, unsigned mode, int maxEntries, SaveDirEntry* table);
// mode: the C-runtime flags (0 read, 1 write, 0x102 create for read-write); create implies truncate.
int McOpen(int port, int slot, const char* path, int mode);
int McRead(int handle, void* buffer, int n);
// The outcome is n, or MC_RESULT_FAILED when fewer bytes went out (the file then keeps its
// previous contents when closed).
int McWrite(int handle, const void* buffer, int n);
// Closing a file opened for writing puts its new contents in place; MC_RESULT_FAILED when that fails
// or an earlier write failed.
int McClose(int handle);
int McFlush(int port, int slot);
int McMkdir(int port, int slot, const char* path);
int McSync(int mode, int* command, int* result);
int McGetSlotMax(int port);

// The safe writing behind the card, also used by the file worker: a handle on a temporary file
// beside the host file (mode as for McOpen: without create the file must exist; without truncate
// its contents are kept); SaveFileFail marks a handle whose write fell short; SaveFileClose puts
// the file in place unless a write failed (then MC_RESULT_FAILED, and the old file stays). Handles
// not opened by SaveFileOpen are simply closed.
int SaveFileOpen(const std::string& hostPath, int mode);
void SaveFileFail(int handle);
int SaveFileClose(int handle);
