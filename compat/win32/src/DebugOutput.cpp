/*
 * Writes debug text to stderr, converted from code page 932 to UTF-8, but only when an environment
 * variable asks for it.
 */
#include "win32/debug.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "win32/codepage.h"

namespace {

bool DebugOutputWanted() {
  // Evaluated once; later changes to the variable have no effect.
  static const bool wanted = [] {
    const char* v = std::getenv("PELMO_DEBUG");
    return v && *v && std::strcmp(v, "0") != 0;
  }();
  return wanted;
}

}  // namespace

void OutputDebugStringA(LPCSTR text) {
  if (!text || !DebugOutputWanted()) return;
  std::string utf8 = win32::Cp932ToUtf8(text);
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
}
