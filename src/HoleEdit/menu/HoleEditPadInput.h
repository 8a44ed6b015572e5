#pragma once
// The editor pad's button tests for the pages: a press is the second frame a button is down (as the
// edit page counts); a repeat is the first frame and then every fourth frame after the first eight held.
#include <cstdint>

#include "HoleEdit/menu/HoleEditServices.h"
#include "Lib/Utillty/PadManager.h"

namespace HoleEditPadInput {

inline std::int32_t Counter(int button) {
  const CPad* pad = HoleEditGetServices().pad;
  return pad ? pad->buttons[button] : -1;
}
inline bool Pressed(int button) { return Counter(button) == 1; }
inline bool Repeated(int button) {
  const std::int32_t n = Counter(button);
  return n == 0 || (n > 8 && n % 4 == 0);
}

}  // namespace HoleEditPadInput
