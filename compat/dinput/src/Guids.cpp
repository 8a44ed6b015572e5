#include "Backend.h"

// Our own identifiers: only their distinctness matters to the programs.
#define PELMO_DI_GUID(name, n) \
  const GUID name = {0x7E1D0000u + (n), 0x5049, 0x4E50, {'P', 'E', 'L', 'M', 'O', 'D', 'I', 0}}
PELMO_DI_GUID(IID_IDirectInput8, 1);
PELMO_DI_GUID(GUID_SysMouse, 2);
PELMO_DI_GUID(GUID_SysKeyboard, 3);
PELMO_DI_GUID(GUID_XAxis, 4);
PELMO_DI_GUID(GUID_YAxis, 5);
PELMO_DI_GUID(GUID_ZAxis, 6);
PELMO_DI_GUID(GUID_RxAxis, 7);
PELMO_DI_GUID(GUID_RyAxis, 8);
PELMO_DI_GUID(GUID_RzAxis, 9);
PELMO_DI_GUID(GUID_Slider, 10);
PELMO_DI_GUID(GUID_POV, 11);
PELMO_DI_GUID(GUID_Button, 12);
PELMO_DI_GUID(GUID_Key, 13);
PELMO_DI_GUID(GUID_ConstantForce, 14);
PELMO_DI_GUID(DIPROP_RANGE, 15);
PELMO_DI_GUID(DIPROP_CALIBRATIONMODE, 16);

namespace dinput::detail {

// Product GUIDs carry the USB ids in the first word, so stored choices and device rules compare
// the same way on every system.
GUID MakeProductGuid(WORD vendor, WORD product) {
  return GUID{(static_cast<DWORD>(product) << 16) | vendor, 0, 0, {0, 0, 'P', 'I', 'D', 'V', 'I', 'D'}};
}

}  // namespace dinput::detail

namespace dinput {
GUID ProductGuid(WORD vendor, WORD product) { return detail::MakeProductGuid(vendor, product); }
}  // namespace dinput
