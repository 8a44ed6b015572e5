/*
 * Builds the 8-byte stick and button report of an emulated console pad from CInput's keyboard,
 * mouse and joystick state. The connected pad kind picks the source on each call: 0 and 6 use keys
 * and mouse alone, 3 merges those buttons with a real device, and other kinds give no report.
 * Button bits are active low, and a resting stick axis from the keys is 128. Ramp counters and
 * mouse positions persist from one read to the next, so stick values depend on how often the pad
 * is read.
 */
#include "qmk/Input/PadEmulation.h"

#include <cstring>

#include "qmk/Input/Input.h"

namespace {

// The numeric-pad keys the pad emulation reads.
constexpr int kNum2 = VK_NUMPAD0 + 2, kNum4 = VK_NUMPAD0 + 4, kNum6 = VK_NUMPAD0 + 6, kNum8 = VK_NUMPAD0 + 8;

bool Down(int vk) { return (CInput::m_KeyState[vk] & 0x80) != 0; }

// Stick axes: right X, right Y, left X, left Y.
int g_ramp[4] = {64, 64, 64, 64};
int g_mouse[4] = {128, 128, 128, 128};

// A held key eases the axis out instead of jumping. With target 255 the first read gives 128 + 127
// * 64 / 128 = 191, the next 195, and after 16 reads the counter reaches 128 and the full target
// is returned. Releasing the key restarts the ramp at 64.
int Ramp(int axis, int target) {
  int& counter = g_ramp[axis];
  if (target == 128) {
    counter = 64;
    return 128;
  }
  if (counter >= 128) return target;
  const int value = 128 + (target - 128) * counter / 128;
  counter += 4;
  return value;
}

int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// One stick from its four keys, or from the mouse while the stick's mouse button is held.
void Stick(std::uint8_t* report, int first, bool mouseHeld, int keyLeft, int keyRight, int keyUp,
           int keyDown) {
  if (!mouseHeld) {
    // Recentring while the button is up makes each mouse drag start from 128. Left wins over right
    // and up over down when both keys are held.
    g_mouse[first] = g_mouse[first + 1] = 128;
    const int tx = Down(keyLeft) ? 0 : Down(keyRight) ? 255 : 128;
    const int ty = Down(keyUp) ? 0 : Down(keyDown) ? 255 : 128;
    report[4 + first] = static_cast<std::uint8_t>(Ramp(first, tx));
    report[5 + first] = static_cast<std::uint8_t>(Ramp(first + 1, ty));
    return;
  }
  g_mouse[first] += CInput::m_MouseState.lX;
  g_mouse[first + 1] += CInput::m_MouseState.lY;
  report[4 + first] = static_cast<std::uint8_t>(Clamp255(g_mouse[first]));
  report[5 + first] = static_cast<std::uint8_t>(Clamp255(g_mouse[first + 1]));
}

int KeyboardReport(std::uint8_t* report) {
  report[0] = 0;
  report[1] = 0x73;
  const DWORD mode = CInput::m_dwKeyMode;
  if (mode == 0 || mode == 1) {
    // Mode 1 moves Escape to bit 0x08 of byte 2, where it replaces S; in mode 0 Escape shares bit
    // 0x40 of byte 3 with M.
    const bool b = mode == 1;
    int pressed2 = 0, pressed3 = 0;
    if (Down(VK_SPACE)) pressed2 |= 0x01;
    if (Down(VK_LCONTROL)) pressed2 |= 0x02;
    if (Down(VK_RCONTROL)) pressed2 |= 0x04;
    if (Down(b ? VK_ESCAPE : 'S')) pressed2 |= 0x08;
    if (Down(VK_UP)) pressed2 |= 0x10;
    if (Down(VK_RIGHT)) pressed2 |= 0x20;
    if (Down(VK_DOWN)) pressed2 |= 0x40;
    if (Down(VK_LEFT)) pressed2 |= 0x80;
    if (Down('Z')) pressed3 |= 0x01;
    if (Down('C')) pressed3 |= 0x02;
    if (Down('Q')) pressed3 |= 0x04;
    if (Down('E')) pressed3 |= 0x08;
    if (Down(kNum8) || Down('U')) pressed3 |= 0x10;
    if (Down(kNum6) || Down('K') || Down(VK_RETURN)) pressed3 |= 0x20;
    if (Down(kNum2) || Down('M') || (!b && Down(VK_ESCAPE))) pressed3 |= 0x40;
    if (Down(kNum4) || Down('H')) pressed3 |= 0x80;
    // A pressed button is a cleared bit: Space alone gives 0x01, stored as 0xFE.
    report[2] = static_cast<std::uint8_t>(~pressed2);
    report[3] = static_cast<std::uint8_t>(~pressed3);
  }
  Stick(report, 0, CInput::m_MouseState.rgbButtons[1] & 0x80, 'G', 'J', 'Y', 'N');
  Stick(report, 2, CInput::m_MouseState.rgbButtons[0] & 0x80, 'A', 'D', 'W', 'X');
  return 32;
}

// Hat directions in hundredths of a degree; the boundaries belong to both neighbours.
bool HatIn(DWORD pov, DWORD from, DWORD to) {
  return pov != 0xFFFFFFFFu && (pov & 0xFFFF) != 0xFFFF && pov >= from && pov <= to;
}

int DeviceReport(std::uint8_t* report) {
  if (!CInput::ReadDevice(CInput::ENTRY_PAD)) return 0;
  const DIJOYSTATE& js = CInput::m_JoyState;
  auto b = [&](int i) { return (js.rgbButtons[i] & 0x80) != 0; };
  const DWORD pov = js.rgdwPOV[0];
  int pressed2 = 0, pressed3 = 0;
  if (b(8)) pressed2 |= 0x01;
  if (b(9)) pressed2 |= 0x02;
  if (b(10)) pressed2 |= 0x04;
  if (b(11)) pressed2 |= 0x08;
  // This direction wraps through zero, so it needs two ranges. A diagonal sets two bits: 4500
  // matches here and in the next test.
  if (HatIn(pov, 0, 4500) || HatIn(pov, 31500, 35999)) pressed2 |= 0x10;
  if (HatIn(pov, 4500, 13500)) pressed2 |= 0x20;
  if (HatIn(pov, 13500, 22500)) pressed2 |= 0x40;
  if (HatIn(pov, 22500, 31500)) pressed2 |= 0x80;
  for (int i = 0; i < 8; ++i)
    if (b(i)) pressed3 |= 1 << i;
  report[0] = 0;
  report[1] = 0x73;
  report[2] = static_cast<std::uint8_t>(~pressed2);
  report[3] = static_cast<std::uint8_t>(~pressed3);
  // The casts keep only the low 8 bits, so the axes must already be in the range 0 to 255.
  report[4] = static_cast<std::uint8_t>(js.lRx);
  report[5] = static_cast<std::uint8_t>(js.lRy);
  report[6] = static_cast<std::uint8_t>(js.lX);
  report[7] = static_cast<std::uint8_t>(js.lY);
  return 8;
}

// Port 0, slot 0 as the console pad calls ask for it.
int ReadReport(std::uint8_t* report) {
  const int kind = GetConnectedPadKind();
  if (kind == 0 || kind == 6) return KeyboardReport(report);
  if (kind != 3) return 0;
  if (!KeyboardReport(report)) return 0;
  const std::uint8_t keys2 = report[2], keys3 = report[3];
  if (!DeviceReport(report)) return 0;
  // The device report has overwritten the keyboard one. As pressed bits are 0, the AND keeps
  // presses from both: 0xFE & 0xEF = 0xEE. The sticks stay the device's.
  report[2] &= keys2;
  report[3] &= keys3;
  return 8;
}

int Read(std::uint8_t* report) {
  const int size = ReadReport(report);
  // Runs after the report is built, and also when there was none.
  CInput::KeyStateRead();
  return size;
}

int Mode() {
  const int kind = GetConnectedPadKind();
  if (kind == 0 || kind == 6) return 4;
  return kind == 3 ? 7 : 0;
}

int State() {
  const int kind = GetConnectedPadKind();
  if (kind == 0 || kind == 6) return 2;
  if (kind == 3 && !CInput::m_InputTable[CInput::ENTRY_PAD].pDIE) return 2;
  return 6;
}

int SetActuator(const std::uint8_t* actuator) {
  if (GetConnectedPadKind() != 3) return 0;
  return CInput::SetForce(CInput::ENTRY_PAD, actuator);
}

void SetKeyMode(int mode) { CInput::SetKeyMode(mode); }

// The initialisers are positional and must follow PadSource's field order.
constexpr PadSource kInputPad{Read, Mode, State, SetActuator, SetKeyMode};

}  // namespace

void PadEmulationRegister() { PadSetSource(&kInputPad); }
