#pragma once
// The edit page's reading of the editor's controller: a press is the second frame a button is held
// (once per press), a repeat fires on the first frame and then every fourth frame after eight, a
// release is the first frame the button is up again.
#include <cstdint>

#include "HoleEdit/menu/HoleEditServices.h"
#include "Lib/Utillty/PadManager.h"

namespace HoleEditPageInput {

// Frames the button has been held (0 on the first), negative while up; long up without a controller.
inline std::int32_t Counter(int button) {
  const CPad* pad = HoleEditGetServices().pad;
  return pad ? pad->buttons[button] : -1000;
}
inline bool Pressed(int button) { return Counter(button) == 1; }
inline bool Down(int button) { return Counter(button) == 0; }
inline bool Released(int button) { return Counter(button) == -1; }
inline bool Repeated(int button) {
  const std::int32_t n = Counter(button);
  return n == 0 || (n > 8 && n % 4 == 0);
}

}  // namespace HoleEditPageInput
