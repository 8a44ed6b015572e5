#include "win32/debug.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <iconv.h>

namespace {

bool DebugOutputWanted() {
  static const bool wanted = [] {
    const char* v = std::getenv("PELMO_DEBUG");
    return v && *v && std::strcmp(v, "0") != 0;
  }();
  return wanted;
}

std::string Cp932ToUtf8(const char* text) {
  std::string out;
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == (iconv_t)-1) return text;
  std::size_t inLeft = std::strlen(text);
  char* in = const_cast<char*>(text);
  out.resize(inLeft * 3 + 4);
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == (std::size_t)-1) {
      // Keep an undecodable byte as '?' and go on.
      ++in;
      --inLeft;
      if (outLeft) {
        *outPtr++ = '?';
        --outLeft;
      }
    }
  }
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

void OutputDebugStringA(LPCSTR text) {
  if (!text || !DebugOutputWanted()) return;
  std::string utf8 = Cp932ToUtf8(text);
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
}
