/*
 * Defines the joystick, mouse and keyboard data formats that callers hand to SetDataFormat to say
 * where each reading lands in their record. Each format joins a record size and an object count to
 * one of the tables above it. Device::SetDataFormat walks a table in order, so the position of an
 * any-instance row decides which axis, POV or button it receives.
 */
#include "dinput.h"

namespace {

constexpr DWORD kAxis = DIDFT_AXIS;
constexpr DWORD kAny = DIDFT_ANYINSTANCE;
constexpr DWORD kOpt = DIDFT_OPTIONAL;

#define B(n) \
  { &GUID_Button, DIJOFS_BUTTON(n), DIDFT_BUTTON | kAny | kOpt, 0 }
// Eight axes, four POVs and 32 buttons make the 44 that c_dfDIJoystick repeats as its count, so
// the two must change together. The slider rows share one GUID and become axes 6 and 7 by their
// order.
DIOBJECTDATAFORMAT g_joyObjects[44] = {
    {&GUID_XAxis, DIJOFS_X, kAxis | kAny | kOpt, DIDF_ABSAXIS},
    {&GUID_YAxis, DIJOFS_Y, kAxis | kAny | kOpt, DIDF_ABSAXIS},
    {&GUID_ZAxis, DIJOFS_Z, kAxis | kAny | kOpt, DIDF_ABSAXIS},
    {&GUID_RxAxis, DIJOFS_RX, kAxis | kAny | kOpt, DIDF_ABSAXIS},
    {&GUID_RyAxis, DIJOFS_RY, kAxis | kAny | kOpt, DIDF_ABSAXIS},
    {&GUID_RzAxis, DIJOFS_RZ, kAxis | kAny | kOpt, DIDF_ABSAXIS},
    {&GUID_Slider, DIJOFS_SLIDER(0), kAxis | kAny | kOpt, DIDF_ABSAXIS},
    {&GUID_Slider, DIJOFS_SLIDER(1), kAxis | kAny | kOpt, DIDF_ABSAXIS},
    {&GUID_POV, DIJOFS_POV(0), DIDFT_POV | kAny | kOpt, 0},
    {&GUID_POV, DIJOFS_POV(1), DIDFT_POV | kAny | kOpt, 0},
    {&GUID_POV, DIJOFS_POV(2), DIDFT_POV | kAny | kOpt, 0},
    {&GUID_POV, DIJOFS_POV(3), DIDFT_POV | kAny | kOpt, 0},
    B(0),
    B(1),
    B(2),
    B(3),
    B(4),
    B(5),
    B(6),
    B(7),
    B(8),
    B(9),
    B(10),
    B(11),
    B(12),
    B(13),
    B(14),
    B(15),
    B(16),
    B(17),
    B(18),
    B(19),
    B(20),
    B(21),
    B(22),
    B(23),
    B(24),
    B(25),
    B(26),
    B(27),
    B(28),
    B(29),
    B(30),
    B(31),
};
#undef B

DIOBJECTDATAFORMAT g_mouseObjects[7] = {
    {&GUID_XAxis, DIMOFS_X, DIDFT_AXIS | kAny, DIDF_RELAXIS},
    {&GUID_YAxis, DIMOFS_Y, DIDFT_AXIS | kAny, DIDF_RELAXIS},
    {&GUID_ZAxis, DIMOFS_Z, DIDFT_AXIS | kAny | kOpt, DIDF_RELAXIS},
    {&GUID_Button, DIMOFS_BUTTON0 + 0, DIDFT_BUTTON | kAny, 0},
    {&GUID_Button, DIMOFS_BUTTON0 + 1, DIDFT_BUTTON | kAny, 0},
    {&GUID_Button, DIMOFS_BUTTON0 + 2, DIDFT_BUTTON | kAny | kOpt, 0},
    {&GUID_Button, DIMOFS_BUTTON0 + 3, DIDFT_BUTTON | kAny | kOpt, 0},
};

// Keyboard: one button object per key code; the offset is the code.
struct KeyboardObjects {
  DIOBJECTDATAFORMAT objects[256];
  KeyboardObjects() {
    // Unlike the rows of the other tables, each key names its own instance: code 30 is instance 30
    // and fills byte 30 of the 256-byte record.
    for (DWORD i = 0; i < 256; ++i)
      objects[i] = {&GUID_Key, i, DIDFT_BUTTON | DIDFT_MAKEINSTANCE(i) | kOpt, 0};
  }
};
KeyboardObjects g_keyObjects;

}  // namespace

const DIDATAFORMAT c_dfDIJoystick = {
    sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_ABSAXIS, sizeof(DIJOYSTATE), 44, g_joyObjects};
const DIDATAFORMAT c_dfDIMouse = {
    sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_RELAXIS, sizeof(DIMOUSESTATE), 7, g_mouseObjects};
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), 0, 256, 256,
                                     g_keyObjects.objects};
