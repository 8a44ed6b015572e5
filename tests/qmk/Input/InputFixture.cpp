/*
 * Puts the static input state at known values before each test and ends the input class
 * afterwards. Settings go to the scratch registry, take effect at ReadOption, and Init then opens
 * the plugged devices.
 */
#include "InputFixture.h"

#include <cstring>

#include "qmk/Input/PadEmulation.h"
#include "qmk/qmkBase/qmkDebug.h"

InputFixture::InputFixture() {
  AppLogRestartForTest();
  CInput::m_dwController = 0;
  CInput::m_guidProduct = GUID{};
  CInput::m_dwFfb = 1;
  CInput::m_dwInputKind = 0;
  CInput::m_dwKeyMode = 0;
  CInput::m_bWindowed = true;
  std::memset(CInput::m_KeyState, 0, sizeof CInput::m_KeyState);
  DXUtil_Timer(TIMER_RESET);
  PadEmulationRegister();
}

// Runs before the members are destroyed, so the scripted devices still exist when Term releases
// them.
InputFixture::~InputFixture() { CInput::Term(); }

void InputFixture::SetValue(const char* name, DWORD type, const void* data, DWORD size) {
  ASSERT_TRUE(ScratchHome::WriteSetting(name, type, data, size));
}

void InputFixture::WriteController(DWORD controller) { SetValue("controller", REG_DWORD, &controller, 4); }
void InputFixture::WriteGuidProduct(const GUID& guid) { SetValue("guidProduct", REG_BINARY, &guid, 16); }
void InputFixture::WriteOfsJoy(const void* bytes, DWORD size) { SetValue("ofsjoy", REG_BINARY, bytes, size); }
void InputFixture::WriteFfb(DWORD ffb) { SetValue("ffb", REG_DWORD, &ffb, 4); }

int InputFixture::StartWithGamePad(bool ff) {
  // Plugging comes before Init, which looks for the devices.
  const int pad = script.Plug(GamePad(0x1234, 0x5678, ff));
  WriteController(1);
  CInput::ReadOption();
  // EXPECT, because gtest's ASSERT needs a function returning void.
  EXPECT_EQ(CInput::Init(nullptr), 1);
  return pad;
}
