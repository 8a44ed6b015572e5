// The keyboard device's readings: the window layer's key table, by DirectInput key code.
#include <cstring>

#include "Backend.h"

namespace dinput::detail {

namespace {

// One pair of the table below. Both codes are bytes, so they index 256-entry arrays without a
// bounds check. An extended key adds 0x80 to the scan code: left control is 0x1D, right control
// 0x9D.
struct KeyCode {
  BYTE vk;
  BYTE dik;
};

// Virtual-key code → DirectInput key code (the keyboard's scan code set 1, 0x80 for extended keys).
constexpr KeyCode kKeyCodes[] = {
    {'A', 0x1E},
    {'B', 0x30},
    {'C', 0x2E},
    {'D', 0x20},
    {'E', 0x12},
    {'F', 0x21},
    {'G', 0x22},
    {'H', 0x23},
    {'I', 0x17},
    {'J', 0x24},
    {'K', 0x25},
    {'L', 0x26},
    {'M', 0x32},
    {'N', 0x31},
    {'O', 0x18},
    {'P', 0x19},
    {'Q', 0x10},
    {'R', 0x13},
    {'S', 0x1F},
    {'T', 0x14},
    {'U', 0x16},
    {'V', 0x2F},
    {'W', 0x11},
    {'X', 0x2D},
    {'Y', 0x15},
    {'Z', 0x2C},
    {'1', 0x02},
    {'2', 0x03},
    {'3', 0x04},
    {'4', 0x05},
    {'5', 0x06},
    {'6', 0x07},
    {'7', 0x08},
    {'8', 0x09},
    {'9', 0x0A},
    {'0', 0x0B},
    {VK_ESCAPE, 0x01},
    {VK_BACK, 0x0E},
    {VK_TAB, 0x0F},
    {VK_RETURN, 0x1C},
    {VK_SPACE, 0x39},
    {VK_LSHIFT, 0x2A},
    {VK_RSHIFT, 0x36},
    {VK_LCONTROL, 0x1D},
    {VK_RCONTROL, 0x9D},
    {VK_LMENU, 0x38},
    {VK_RMENU, 0xB8},
    {VK_LWIN, 0xDB},
    {VK_RWIN, 0xDC},
    {VK_PAUSE, 0xC5},
    {VK_F1, 0x3B},
    {VK_F1 + 1, 0x3C},
    {VK_F1 + 2, 0x3D},
    {VK_F1 + 3, 0x3E},
    {VK_F1 + 4, 0x3F},
    {VK_F1 + 5, 0x40},
    {VK_F1 + 6, 0x41},
    {VK_F1 + 7, 0x42},
    {VK_F1 + 8, 0x43},
    {VK_F10, 0x44},
    {VK_F10 + 1, 0x57},
    {VK_F12, 0x58},
    {VK_NUMPAD0, 0x52},
    {VK_NUMPAD0 + 1, 0x4F},
    {VK_NUMPAD0 + 2, 0x50},
    {VK_NUMPAD0 + 3, 0x51},
    {VK_NUMPAD0 + 4, 0x4B},
    {VK_NUMPAD0 + 5, 0x4C},
    {VK_NUMPAD0 + 6, 0x4D},
    {VK_NUMPAD0 + 7, 0x47},
    {VK_NUMPAD0 + 8, 0x48},
    {VK_NUMPAD0 + 9, 0x49},
    {VK_MULTIPLY, 0x37},
    {VK_ADD, 0x4E},
    {VK_SUBTRACT, 0x4A},
    {VK_DECIMAL, 0x53},
    {VK_DIVIDE, 0xB5},
    {VK_HOME, 0xC7},
    {VK_UP, 0xC8},
    {VK_PRIOR, 0xC9},
    {VK_LEFT, 0xCB},
    {VK_RIGHT, 0xCD},
    {VK_END, 0xCF},
    {VK_DOWN, 0xD0},
    {VK_NEXT, 0xD1},
    {VK_INSERT, 0xD2},
    {VK_DELETE, 0xD3},
};

}  // namespace

// Clears the readings first, so a key without a table entry reads as up, and so does the whole
// keyboard when GetKeyboardState fails.
void KeyboardFromKeyTable(BYTE out[256]) {
  BYTE vk[256];
  std::memset(out, 0, 256);
  if (!GetKeyboardState(vk)) return;
  // GetKeyboardState puts "down" in the high bit and the toggle state in the low bit; the mask
  // keeps the first. A value of 0x81 for 'A' thus gives out[0x1E] = 0x80. This assigns rather than
  // combines, so two entries with one dik would let the later overwrite the earlier.
  for (const KeyCode& k : kKeyCodes) out[k.dik] = vk[k.vk] & 0x80;
}

}  // namespace dinput::detail
