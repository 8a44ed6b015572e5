#pragma once
// The read-outs keep a copy of their text: at most 255 characters and the end mark.
#include <cstring>

namespace HoleEditReadOut {

inline void CopyText(char (&to)[256], const char* text) {
  std::strncpy(to, text ? text : "", sizeof to - 1);
  to[sizeof to - 1] = '\0';
}

}  // namespace HoleEditReadOut
