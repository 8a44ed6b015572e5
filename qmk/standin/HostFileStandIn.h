#pragma once
// STAND-IN for the host file calls and the per-user folder (qmk/console host files and
// qmkMakeAppDataPath), which are being built elsewhere. Only what the application log and the trace
// file need: open (write, create, truncate or append), write, close. Replace every use with the real
// sceOpen / sceWrite / HostFileClose / qmkMakeAppDataPath and delete this file and its source.
namespace qmk::standin {

constexpr int kOpenWrite = 0x0001;
constexpr int kOpenAppend = 0x0008;
constexpr int kOpenCreate = 0x0100;
constexpr int kOpenTruncate = 0x0200;

// Per-user path of a console path ("/log.txt"): the Application Data folder, "\QUELLMARK",
// "\Pelmo21t" (both created), then the path with '\' separators. 0, or -1 (no folder, too long).
int qmkMakeAppDataPath(char* out, const char* consolePath);
// Opens a host path (a "host0:" prefix is dropped) for writing; the handle or negative.
int sceOpen(const char* path, int mode);
int sceWrite(int handle, const void* buffer, int n);
int HostFileClose(int handle);

}  // namespace qmk::standin
