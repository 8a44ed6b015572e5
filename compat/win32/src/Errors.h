#pragma once
// Error code of a failed POSIX call, as the Win32 call it stands in for would report it.
#include <string>

#include "win32/wintypes.h"

namespace win32::detail {
// path: the Linux path the call worked on; a missing file whose folder is missing too is
// ERROR_PATH_NOT_FOUND.
DWORD ErrorFromErrno(int err, const std::string& path);
}  // namespace win32::detail
