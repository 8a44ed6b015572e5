/*
 * Steps eight controllers once a frame. Update takes each pad through numbered set-up states, and
 * in state 64 it turns the pad's report into held-frame counters and drives the motors. A lost
 * connection sets the state back to 0, where counters and vibration requests are reset. Each pad
 * owns four requests that move between its free and active lists, while the vibration switch is
 * shared by all pads.
 */
#include "Lib/Utillty/PadManager.h"

#include <climits>
#include <cstring>

#include "qmk/console/Pad.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Indexed by PadButton; the masks fit the word that Read builds with report byte 2 on top.
constexpr std::uint32_t kButtonBits[PAD_BUTTON_COUNT] = {
    0x1000, 0x4000, 0x8000, 0x2000, 0x10, 0x40, 0x80, 0x20, 0x200, 0x400, 0x4, 0x1, 0x8, 0x2, 0x100, 0x800};
// The pressure values 4..15 follow right, left, up, down, triangle, circle, cross, square, L1, R1, L2, R2.
constexpr int kPressureButton[12] = {PAD_RIGHT, PAD_LEFT,   PAD_UP, PAD_DOWN, PAD_TRIANGLE, PAD_CIRCLE,
                                     PAD_CROSS, PAD_SQUARE, PAD_L1, PAD_R1,   PAD_L2,       PAD_R2};

int g_nPadVibration = 1;

// 0 on the first pressed frame, counting up while held; -1 on the first released frame, counting down.
void Count(std::int32_t& counter, bool down) {
  // Stopping at the int limits keeps a long hold or a long pause from overflowing into the
  // opposite sign.
  if (down) {
    if (counter < 0)
      counter = 0;
    else if (counter < INT_MAX)
      ++counter;
  } else {
    if (counter >= 0)
      counter = -1;
    else if (counter > INT_MIN)
      --counter;
  }
}

}  // namespace

CPad::CPad() {
  // The lists point into this object's own request array, so a CPad must not be copied or moved.
  for (Vibration& v : vibration.requests) vibration.free.InsertAfter(vibration.free.GetTail(), &v);
  Reset();
}

void CPad::Reset() {
  for (std::int32_t& b : buttons) b = -1;
  for (auto& s : sticks) s[0] = s[1] = -1;
  for (float& a : analog) a = 0.0f;
  while (CLinkNode* node = vibration.active.GetHead()) {
    vibration.active.Remove(node);
    vibration.free.InsertAfter(vibration.free.GetTail(), node);
  }
}

void CPad::Open(std::int32_t newPort, std::int32_t newSlot) {
  port = newPort;
  slot = newSlot;
  std::memset(actuator, 0, sizeof actuator);
  state = 0;
  lastMode = 0;
  open = 1;
  Reset();
}

// The record stays the pad's own and is reused after it runs out or after a Reset, so a caller
// must not keep the pointer beyond that.
CPad::Vibration* CPad::RequestVibration(float durationMs, std::uint8_t strength, std::int32_t motor) {
  CLinkNode* node = vibration.free.GetHead();
  if (!node) return nullptr;
  vibration.free.Remove(node);
  vibration.active.InsertAfter(nullptr, node);
  auto* v = static_cast<Vibration*>(node);
  v->motor = motor;
  v->strength = strength;
  v->elapsed = 0.0f;
  v->duration = durationMs;
  return v;
}

int CPad::Read() {
  std::uint8_t report[32] = {};
  // Without a usable report the counters stay as they are, and Update ignores the returned 0.
  if (PadRead(port, slot, report) == 0 || report[0] != 0) return 0;
  // A pressed button is a 0 bit: bytes 0xEF, 0xFF become 0x1000, PAD_UP.
  const std::uint32_t pressed = ~((report[2] << 8) | report[3]) & 0xFFFF;
  for (int i = 0; i < PAD_BUTTON_COUNT; ++i) Count(buttons[i], (pressed & kButtonBits[i]) != 0);
  const int mode = report[1];
  // This mode ends here, leaving sticks and analog untouched.
  if ((mode >> 4) == 4) return mode;
  for (int i = 0; i < 4; ++i) {
    // Bytes 0..255 map to -1..0.992; a direction counts as held below byte 77 or above 179.
    analog[i] = (report[4 + i] - 128) / 128.0f;
    Count(sticks[i][0], analog[i] < -0.4f);
    Count(sticks[i][1], analog[i] > 0.4f);
  }
  for (int i = 0; i < 12; ++i) {
    // Only this mode takes pressures from the report; otherwise the counters updated above stand
    // in as 1 or 0.
    if ((mode & 0xF) == 9)
      analog[4 + i] = report[8 + i] / 255.0f;
    else
      analog[4 + i] = buttons[kPressureButton[i]] >= 0 ? 1.0f : 0.0f;
  }
  return mode;
}

// Each request fades linearly and the parts are summed per motor: strength 200 over 1000 ms adds
// 100 after 500 ms.
void CPad::UpdateVibration(float frameTimeMs) {
  std::uint16_t small = 0, large = 0;
  CLinkNode* node = vibration.active.GetHead();
  while (node) {
    // Remove clears node->next, so it is read beforehand.
    CLinkNode* next = node->next;
    auto* v = static_cast<Vibration*>(node);
    // A request without a duration adds nothing (and ends after this frame) instead of dividing by 0.
    const auto part = v->duration > 0.0f ? static_cast<std::uint16_t>(static_cast<int>(
                                               (v->duration - v->elapsed) / v->duration * v->strength))
                                         : std::uint16_t{0};
    if (v->motor & 0x10)
      large = static_cast<std::uint16_t>(large + part);
    else
      small = static_cast<std::uint16_t>(small + part);
    v->elapsed += frameTimeMs;
    if (v->elapsed > v->duration) {
      vibration.active.Remove(node);
      vibration.free.InsertAfter(vibration.free.GetTail(), node);
    }
    node = next;
  }
  if (!g_nPadVibration) small = large = 0;
  // The small motor is on or off, on from a sum of 71; the large one takes 0..255.
  actuator[0] = (small > 255 ? 255 : small) > 70 ? 1 : 0;
  actuator[1] = static_cast<std::uint8_t>(large > 255 ? 255 : large);
  PadSetActuator(port, slot, actuator);
}

void CPad::Update(float frameTimeMs) {
  const int connection = PadGetState(port, slot);
  if (connection == 0) state = 0;
  switch (state) {
    case 0: {
      if (connection != 6 && connection != 2) {
        Reset();
        break;
      }
      int id = PadInfoMode(port, slot, 1, 0);
      if (id == 0) break;
      const int ext = PadInfoMode(port, slot, 2, 0);
      if (ext > 0) {
        if (ext < 100 && ext != id) DebugPrintf("ID:%d ExID:%d [%d][%d]\n", id, ext, port, slot);
        id = ext;
      }
      state = id == 4 ? 32 : id == 7 ? 35 : 64;
      break;
    }
    case 32:
      state = PadInfoMode(port, slot, 2, 0) > 0 ? 33 : 64;
      break;
    case 35: {
      if (PadInfoAct(port, slot, -1, 0) == 0) state = 64;
      static const std::uint8_t kAlign[6] = {0, 1, 0xFF, 0xFF, 0xFF, 0xFF};
      std::memcpy(actuator, kAlign, sizeof actuator);
      if (PadSetActAlign(port, slot, actuator) == 0) {
        DebugPrintf("ActAlign faild\n");
        break;
      }
      state = 36;
      break;
    }
    case 64:
      if (connection == 6 || connection == 2) {
        const int mode = Read();
        // A changed mode means the controller now reports differently, so set-up starts again; a
        // lastMode of 0 means nothing has been read yet.
        if (mode > 0 && lastMode != 0 && mode != lastMode) {
          Reset();
          state = 0;
        }
        if (mode > 0) lastMode = mode;
        // Runs without requests too, which is what sends the zeros that stop the motors after the
        // last one ends.
        if (connection == 6) UpdateVibration(frameTimeMs);
      }
      break;
    case 256:
      Reset();
      break;
    default:
      break;
  }
}

CPadManager::CPadManager() = default;

void CPadManager::OpenAll() {
  // A negative port leaves its record unopened.
  for (int i = 0; i < 8; ++i)
    if (ports[i] >= 0) pads[i].Open(ports[i], slots[i]);
}

void CPadManager::Update(float frameTimeMs) {
  for (CPad& pad : pads) pad.Update(frameTimeMs);
}

void SetPadVibration(int on) { g_nPadVibration = on ? 1 : 0; }
int GetPadVibration() { return g_nPadVibration; }
