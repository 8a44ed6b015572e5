#pragma once
// Open flags of the game's C runtime. The game passes these values to the host file calls; they
// differ from the POSIX ones and are translated there, never passed on unchanged.
constexpr int CRT_O_RDONLY = 0x0000;
constexpr int CRT_O_WRONLY = 0x0001;
constexpr int CRT_O_RDWR = 0x0002;
constexpr int CRT_O_ACCMODE = 0x0003;
constexpr int CRT_O_APPEND = 0x0008;
constexpr int CRT_O_CREAT = 0x0100;
constexpr int CRT_O_TRUNC = 0x0200;
constexpr int CRT_O_EXCL = 0x0400;
constexpr int CRT_O_TEXT = 0x4000;
constexpr int CRT_O_BINARY = 0x8000;

// POSIX open flags for a game mode, or -1 for a combination the game's runtime refuses
// (access 3, truncate without write access).
int CrtToPosixOpenFlags(int mode);
