#pragma once
// The per-user folder in which everything the game writes lands (save files, the log, snapshots):
// the Application Data folder, then "QUELLMARK", then "Pelmo21t". The settings tool builds the same
// source to find and delete the save files.
#include <cstddef>
#include <cstdint>

#include <windows.h>

#include "qmk/qmkBase/HostFile.h"

// The console's directory-listing record.
struct SaveDirTime {
  std::uint8_t reserved;
  std::uint8_t second;
  std::uint8_t minute;
  std::uint8_t hour;
  std::uint8_t day;
  std::uint8_t month;  // 1-12
  std::uint16_t year;  // full year
};
static_assert(sizeof(SaveDirTime) == 8);

struct SaveDirEntry {
  SaveDirTime created;
  SaveDirTime modified;
  std::uint32_t size;
  std::uint16_t attribute;  // 0xA4 plain folder, else 0x83
  std::uint8_t reserved[6];
  std::uint32_t zero;
  char name[32];
};
static_assert(sizeof(SaveDirEntry) == 64);
static_assert(offsetof(SaveDirEntry, size) == 16 && offsetof(SaveDirEntry, attribute) == 20);
static_assert(offsetof(SaveDirEntry, zero) == 28 && offsetof(SaveDirEntry, name) == 32);

// Folder of a special-folder number into out (MAX_PATH characters); 1 on success, 0 on failure.
int GetSpecialFolderPath(int csidl, char* out);
// Appends the console path with its separators turned into the host's.
void AppendRelativePath(char* hostPath, const char* consolePath);
// Per-user host path of a console path ("/DOZIDI-61094/DOZIDI-61094") into out (MAX_PATH
// characters); creates the folders QUELLMARK and Pelmo21t. 0, or -1 when the Application Data folder
// cannot be found or the result does not fit.
int qmkMakeAppDataPath(char* out, const char* consolePath);
// Lists the per-user folder of the console path: number of entries, -4 when the folder does not
// exist, -11 when the path cannot be built or a time does not convert.
int ListSaveDirectory(const char* consolePath, int maxEntries, SaveDirEntry* out);
// 0 created, -4 already exists, -11 any other failure.
int CreateSaveDirectory(const char* consolePath);
