#pragma once
// Scripted devices, a scratch registry and a test clock around CInput.
#include <dinputseam.h>
#include <gtest/gtest.h>
#include <windows.h>

#include "fixtures/ScratchFolder.h"
#include "qmk/Input.h"

class InputFixture : public ::testing::Test {
 protected:
  InputFixture();
  ~InputFixture() override;

  // Writes the settings values the test names, then reads them as the game does.
  void WriteController(DWORD controller);
  void WriteGuidProduct(const GUID& guid);
  void WriteOfsJoy(const void* bytes, DWORD size);
  void WriteFfb(DWORD ffb);
  void Key(int vk, bool down) { CInput::m_KeyState[vk] = down ? 0x80 : 0; }

  fixtures::ScratchFolder scratch;
  dinput::ScriptedInput script;
  win32::TestClock clock;

 private:
  void SetValue(const char* name, DWORD type, const void* data, DWORD size);
  std::string oldConfig_;
  bool hadConfig_ = false;
};

// A pad that qualifies as the mapped game pad: 4 axes, 12 buttons, a hat.
inline dinput::ScriptedDeviceSpec GamePad(WORD vendor = 0x1234, WORD product = 0x5678, bool ff = false) {
  return {.name = "Pad", .vendor = vendor, .product = product, .axes = 4, .buttons = 12, .povs = 1, .forceFeedback = ff};
}
