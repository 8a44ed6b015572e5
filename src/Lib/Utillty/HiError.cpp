/*
 * Formats an error into a fixed buffer, prefixes it and sends it to standard error, then to one
 * replaceable callback that is never null.
 */
#include "Lib/Utillty/HiError.h"

#include "qmk/qmkBase/DebugPrint.h"

#include <cstdarg>
#include <cstdio>

namespace {

void DefaultErrorCallback(const char* text) { DebugPrintf("%s", text); }

HiErrorCallback g_errorCallback = DefaultErrorCallback;

}  // namespace

void HiErrorPrintf(const char* format, ...) {
  char message[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  // Holds 511 characters: a message of 504 or more leaves no room for the newline.
  char text[512];
  std::snprintf(text, sizeof text, "error: %s\n", message);
  std::fputs(text, stderr);
  g_errorCallback(text);
}

HiErrorCallback HiSetErrorCallback(HiErrorCallback callback) {
  HiErrorCallback previous = g_errorCallback;
  g_errorCallback = callback ? callback : DefaultErrorCallback;
  return previous;
}
