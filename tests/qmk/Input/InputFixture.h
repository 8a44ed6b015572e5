#pragma once
// Scripted devices, a scratch registry and per-user folder, and a test clock around CInput.
#include <dinputseam.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ScratchHome.h"
#include "qmk/Input/Input.h"

class InputFixture : public ::testing::Test {
 protected:
  InputFixture();
  ~InputFixture() override;

  // Writes the settings values the test names; CInput::ReadOption then reads them as the game does.
  void WriteController(DWORD controller);
  void WriteGuidProduct(const GUID& guid);
  void WriteOfsJoy(const void* bytes, DWORD size);
  void WriteFfb(DWORD ffb);
  // Plugs a qualifying game pad (with a constant force when ff), chooses the game pad in the
  // settings and starts the input class; returns the pad's script handle.
  int StartWithGamePad(bool ff = false);
  void Key(int vk, bool down) { CInput::m_KeyState[vk] = down ? 0x80 : 0; }
  // The application log of this test so far.
  std::string Log() const { return home.Read(home.LogPath()); }

  ScratchHome home;
  dinput::ScriptedInput script;
  win32::TestClock clock;

 private:
  void SetValue(const char* name, DWORD type, const void* data, DWORD size);
};

// A pad that qualifies as the mapped game pad: 4 axes, 12 buttons, a hat.
inline dinput::ScriptedController GamePad(WORD vendor = 0x1234, WORD product = 0x5678, bool ff = false) {
  return {.name = "Pad",
          .vendor = vendor,
          .product = product,
          .axes = 4,
          .buttons = 12,
          .povs = 1,
          .forceFeedback = ff};
}
