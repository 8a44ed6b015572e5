#pragma once
// The console's disc drive. The platform has none; this one answers the drive calls from the host
// data folder: a file found by name gets its own range of sector numbers, and a command finishes
// at once and reports its completion through the callback, to be collected by the next poll.
#include <cstdint>

constexpr int CD_COMMAND_READ = 1;
constexpr int CD_COMMAND_SEEK = 4;

typedef void (*CdCallback)(int command);

void CdInit();
void CdSetReadMode();
bool CdIsReady();
// Name in the disc's form ("\\DIMG0\\MENU0.ARC;1"); first sector and size of the file.
bool CdSearchFile(const char* name, std::uint32_t* sector, std::uint32_t* size);
// 1 accepted (always); a sector that belongs to no file finishes with error 32.
int CdRead(std::uint32_t sector, std::uint32_t count, void* buffer);
int CdSeek(std::uint32_t sector);
int CdGetError();
void CdSetCallback(CdCallback callback);
// Text of a drive error code, or null.
const char* CdErrorText(int code);
