#pragma once
// Mapping of the game's host paths to Linux paths. The game writes '\' or '/' between folders and
// names files without regard to case, as its original file system did; here each component is
// matched against the folder's entries ignoring ASCII case, so data copied from any source opens.
// Names are code page 932 in the game and UTF-8 on Linux.
#include <string>

// Drops a console device prefix such as "host0:". Only text before the first ':' that holds no
// separator is a prefix; with keepDriveColon a colon followed by '\' (a drive path) is kept whole.
const char* HostDropDevicePrefix(const char* path, bool keepDriveColon);

// Linux path for a game path (without device prefix): separators turned into '/', text turned into
// UTF-8, and every component that does not exist as written replaced by an entry of its folder that
// differs only in ASCII case. Components that match nothing stay as written (a file to be created).
std::string HostResolvePath(const char* path);

// Text conversions between the game's code page 932 and Linux UTF-8 (ASCII passes unchanged; bytes
// that do not convert are kept as they are).
std::string HostCp932ToUtf8(const std::string& text);
std::string HostUtf8ToCp932(const std::string& text);

// True when the two names are equal ignoring the case of ASCII letters.
bool HostNamesEqualIgnoringCase(const std::string& a, const std::string& b);
