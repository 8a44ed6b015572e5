/*
 * Gives each test a CInput in a known state and feeds it settings through the registry. Values
 * must be written before CInput::ReadOption runs, and devices plugged before CInput::Init;
 * StartWithGamePad shows that order in full. The destructor ends CInput after each test.
 */
#include "InputFixture.h"

#include <cstring>

#include "qmk/qmkDebug.h"

namespace {
const char kKey[] = "Software\\QUELLMARK\\ポルメラ 岬のロングショット！ 体験版";
}

InputFixture::InputFixture() {
  AppLogRestartForTest();
  // These members are static and outlive a fixture, so values left by one test would otherwise
  // reach the next.
  CInput::m_dwController = 0;
  CInput::m_guidProduct = GUID{};
  CInput::m_dwFfb = 1;
  CInput::m_dwInputKind = 0;
  CInput::m_dwKeyMode = 0;
  CInput::m_bWindowed = true;
  std::memset(CInput::m_KeyState, 0, sizeof CInput::m_KeyState);
  DXUtil_Timer(TIMER_RESET);
}

InputFixture::~InputFixture() { CInput::Term(); }

void InputFixture::SetValue(const char* name, DWORD type, const void* data, DWORD size) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), 0);
  ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), 0);
  RegCloseKey(key);
}

void InputFixture::WriteController(DWORD controller) { SetValue("controller", REG_DWORD, &controller, 4); }
void InputFixture::WriteGuidProduct(const GUID& guid) { SetValue("guidProduct", REG_BINARY, &guid, 16); }
void InputFixture::WriteOfsJoy(const void* bytes, DWORD size) { SetValue("ofsjoy", REG_BINARY, bytes, size); }
void InputFixture::WriteFfb(DWORD ffb) { SetValue("ffb", REG_DWORD, &ffb, 4); }

// Uses EXPECT because gtest's ASSERT macros need a void function, and this one returns the pad.
int InputFixture::StartWithGamePad(bool ff) {
  const int pad = script.Plug(GamePad(0x1234, 0x5678, ff));
  WriteController(1);
  CInput::ReadOption();
  EXPECT_EQ(CInput::Init(nullptr), 1);
  return pad;
}
