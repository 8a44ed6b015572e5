// STAND-IN: see InputStandIns.h.
#include "qmk/InputStandIns.h"

#include "qmk/qmkDebug.h"

namespace qmk::standin {
// The list is built on first use, so logging does not depend on the order in which static objects
// are initialised.
std::vector<std::string>& InputLogLines() {
  static std::vector<std::string> lines;
  return lines;
}
}  // namespace qmk::standin

bool InputDxCheck(HRESULT hr, const char* file, int line, const char* func) {
  if (SUCCEEDED(hr)) return true;
  DebugPrintf("DXLOG %s(%d): %s = 0x%08X\n", file, line, func, static_cast<unsigned>(hr));
  // Only the call's text is kept here; the result code and place go to the debug output alone.
  qmk::standin::InputLogLines().push_back(func);
  return false;
}

void InputAppLog(const char* text) {
  DebugPrintf("%s", text);
  qmk::standin::InputLogLines().push_back(text);
}
