// The debug print: one formatted line to the debugger output.
#include "qmk/qmkBase/DebugPrint.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>

void DebugPrintf(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  // Longer texts are cut at the buffer's end rather than overflowing it.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  OutputDebugStringA(buffer);
}
