#include <cstring>

#include "InputFixture.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

using Input = InputFixture;

const char kOfsJoyRefused[] =
    "ofsjoy: an offset lies outside the joystick state; the default mapping is used.\n";

TEST_F(Input, ControllerValueChoosesTheInputKind) {
  struct Case {
    DWORD controller;
    DWORD kind;
  } cases[] = {{0, 0}, {1, 3}, {2, 0}, {3, 1}, {4, 2}, {5, 4}, {9, 4}};
  // An unknown value keeps the kind of the previous case.
  for (const Case& c : cases) {
    WriteController(c.controller);
    CInput::ReadOption();
    EXPECT_EQ(CInput::m_dwInputKind, c.kind) << c.controller;
  }
}

TEST_F(Input, ChosenProductWinsOverAnEarlierPadAndWeakPadsAreNeverUsed) {
  int fewButtons = script.Plug({.vendor = 1, .product = 1, .axes = 4, .buttons = 11, .povs = 1});
  int noHat = script.Plug({.vendor = 1, .product = 2, .axes = 4, .buttons = 12, .povs = 0});
  int fewAxes = script.Plug({.vendor = 1, .product = 3, .axes = 3, .buttons = 12, .povs = 1});
  int first = script.Plug(GamePad(2, 1));
  int chosen = script.Plug(GamePad(3, 1));
  int later = script.Plug(GamePad(4, 1));
  (void)later;
  WriteController(1);
  WriteGuidProduct(script.ProductGuid(chosen));
  CInput::ReadOption();
  ASSERT_EQ(CInput::Init(nullptr), 1);
  EXPECT_EQ(CInput::m_InputTable[CInput::ENTRY_PAD].guid, script.InstanceGuid(chosen));
  CInput::Term();

  // A weak pad is not used even when it is the chosen product.
  for (int weak : {fewButtons, noHat, fewAxes}) {
    WriteGuidProduct(script.ProductGuid(weak));
    CInput::ReadOption();
    ASSERT_EQ(CInput::Init(nullptr), 1);
    EXPECT_EQ(CInput::m_InputTable[CInput::ENTRY_PAD].guid, script.InstanceGuid(first)) << weak;
    CInput::Term();
  }

  // Without a chosen product the first qualifying pad is used.
  WriteGuidProduct(GUID{});
  CInput::ReadOption();
  ASSERT_EQ(CInput::Init(nullptr), 1);
  EXPECT_EQ(CInput::m_InputTable[CInput::ENTRY_PAD].guid, script.InstanceGuid(first));
}

TEST_F(Input, SpecialDevicesFillTheirEntriesInOrder) {
  int a1 = script.Plug({.vendor = 0x0AE4, .product = 0x0003, .axes = 2, .buttons = 4, .povs = 0});
  int a2 = script.Plug({.vendor = 0x0AE4, .product = 0x0003, .axes = 2, .buttons = 4, .povs = 0});
  int hat = script.Plug({.vendor = 0x0AE4, .product = 0x0003, .axes = 2, .buttons = 4, .povs = 1});
  int b = script.Plug({.vendor = 0x0AE4, .product = 0x0008, .axes = 1, .buttons = 1, .povs = 0});
  (void)a2;
  CInput::ReadOption();
  ASSERT_EQ(CInput::Init(nullptr), 1);
  EXPECT_EQ(CInput::m_InputTable[1].guid, script.InstanceGuid(a1));
  EXPECT_EQ(CInput::m_InputTable[2].guid, script.InstanceGuid(b));
  EXPECT_EQ(CInput::m_InputTable[4].guid, script.InstanceGuid(hat));
  EXPECT_EQ(CInput::m_InputTable[3].guid, GUID{});  // special devices are never the mapped pad
  EXPECT_EQ(CInput::m_InputTable[5].guid, GUID_SysMouse);
  EXPECT_NE(CInput::m_InputTable[5].pDID, nullptr);
  EXPECT_EQ(CInput::m_InputTable[0].pDID, nullptr);  // the keyboard is never opened

  // The special devices deliver their axes uncalibrated.
  script.SetAxis(a1, 0, -32768);
  script.SetAxis(hat, 1, 1234);
  ASSERT_EQ(CInput::ReadDevice(1), 1);
  EXPECT_EQ(CInput::m_JoyState.lX, -32768);
  ASSERT_EQ(CInput::ReadDevice(4), 1);
  EXPECT_EQ(CInput::m_JoyState.lY, 1234);
}

// Every device's cooperative level, in a window and in full screen. The keyboard entry is never
// opened by the start-up; it is opened here by hand to see its level.
TEST_F(Input, CooperativeLevelOfEveryDevice) {
  int a = script.Plug({.vendor = 0x0AE4, .product = 0x0003, .axes = 2, .buttons = 4, .povs = 0});
  int b = script.Plug({.vendor = 0x0AE4, .product = 0x0008, .axes = 1, .buttons = 1, .povs = 0});
  int pad = script.Plug(GamePad());
  int hat = script.Plug({.vendor = 0x0AE4, .product = 0x0003, .axes = 2, .buttons = 4, .povs = 1});
  constexpr DWORD kForeExcl = DISCL_FOREGROUND | DISCL_EXCLUSIVE;
  constexpr DWORD kForeShared = DISCL_FOREGROUND | DISCL_NONEXCLUSIVE;
  struct Case {
    bool windowed;
    DWORD mouse;
  } const cases[] = {{true, kForeShared}, {false, kForeExcl}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windowed);
    CInput::m_bWindowed = c.windowed;
    CInput::ReadOption();
    ASSERT_EQ(CInput::Init(nullptr), 1);
    CInput::m_InputTable[CInput::ENTRY_KEYBOARD].guid = GUID_SysKeyboard;
    ASSERT_EQ(CInput::CreateDevice(CInput::ENTRY_KEYBOARD), 1);
    EXPECT_EQ(script.CooperativeLevel(GUID_SysMouse), c.mouse);
    EXPECT_EQ(script.CooperativeLevel(GUID_SysKeyboard), kForeShared | DISCL_NOWINKEY);
    for (int device : {a, b, pad, hat})
      EXPECT_EQ(script.CooperativeLevel(script.InstanceGuid(device)), kForeExcl) << device;
    CInput::Term();
    EXPECT_EQ(script.LiveDevices(), 0);
  }
}

// A device whose set-up fails after it was created is kept in its entry, so Term releases it; the
// failed call is in the log.
TEST_F(Input, DeviceFailingItsSetUpIsStillReleased) {
  script.Plug(GamePad());
  WriteController(1);
  CInput::ReadOption();
  script.FailCall("SetDataFormat", DIERR_INVALIDPARAM);
  EXPECT_EQ(CInput::Init(nullptr), 0);
  EXPECT_NE(CInput::m_InputTable[CInput::ENTRY_PAD].pDID, nullptr);
  EXPECT_NE(Log().find("func = dev->SetDataFormat(format)\n"), std::string::npos);
  EXPECT_STREQ(g_szDxFunc, "dev->SetDataFormat(format)");
  CInput::Term();
  EXPECT_EQ(script.LiveDevices(), 0);
}

// A failed enumeration ends the start; its DXLOG block names the source relative to the tree.
TEST_F(Input, FailedEnumerationIsLoggedWithItsCallText) {
  script.FailCall("EnumDevices", DIERR_INVALIDPARAM);
  EXPECT_EQ(CInput::Init(nullptr), 0);
  const char* text =
      "m_pDI->EnumDevices(DI8DEVCLASS_GAMECTRL, EnumDevicesCallback, NULL, DIEDFL_ATTACHEDONLY)";
  EXPECT_STREQ(g_szDxFunc, text);
  const std::string log = Log();
  EXPECT_NE(log.find(std::string("func = ") + text + "\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\nfile = qmk/"), std::string::npos) << log;
  EXPECT_EQ(log.find("file = /"), std::string::npos) << log;
  CInput::Term();
}

TEST_F(Input, MappedPadDeliversAtTheOfsJoyOffsetsWithRange0To255) {
  int pad = StartWithGamePad();
  script.SetAxis(pad, 0, 32767);   // X -> lX
  script.SetAxis(pad, 2, -32768);  // Z -> lRx by default
  script.SetButton(pad, 0, true);  // button 0 -> byte 4
  script.SetButton(pad, 9, true);  // button 9 -> byte 11
  ASSERT_EQ(CInput::ReadDevice(CInput::ENTRY_PAD), 1);
  const DIJOYSTATE& js = CInput::m_JoyState;
  EXPECT_EQ(js.lX, 255);
  EXPECT_EQ(js.lY, 128);
  EXPECT_EQ(js.lRx, 0);
  EXPECT_EQ(js.rgbButtons[4], 0x80);
  EXPECT_EQ(js.rgbButtons[0], 0);
  EXPECT_EQ(js.rgbButtons[11], 0x80);
  EXPECT_EQ(js.rgbButtons[9], 0);
}

TEST_F(Input, StoredOfsJoyRemapsAndADamagedOneKeepsTheDefault) {
  int pad = script.Plug(GamePad());
  LONG table[44];
  std::memcpy(table, g_DefaultOfsJoy, sizeof table);
  std::swap(table[0], table[1]);  // X and Y trade places
  WriteController(1);
  WriteOfsJoy(table, sizeof table);
  CInput::ReadOption();
  ASSERT_EQ(CInput::Init(nullptr), 1);
  script.SetAxis(pad, 0, 32767);
  ASSERT_EQ(CInput::ReadDevice(CInput::ENTRY_PAD), 1);
  EXPECT_EQ(CInput::m_JoyState.lY, 255);
  EXPECT_EQ(CInput::m_JoyState.lX, 128);
  CInput::Term();

  // Offsets that would write past the 80-byte state: the whole table is refused, with one line.
  for (LONG bad : {77, 80, -4, 0x7FFFFFFF}) {
    AppLogRestartForTest();
    table[0] = bad;
    WriteOfsJoy(table, sizeof table);
    CInput::ReadOption();
    EXPECT_EQ(std::memcmp(CInput::m_OfsJoy, g_DefaultOfsJoy, sizeof table), 0) << bad;
    EXPECT_EQ(Log(), kOfsJoyRefused) << bad;
  }
  table[0] = 4;
  table[43] = 80;  // a button byte just past the end
  WriteOfsJoy(table, sizeof table);
  CInput::ReadOption();
  EXPECT_EQ(CInput::m_OfsJoy[43], 79);

  // The last axis word and the last button byte still fit.
  const std::string before = Log();
  table[0] = 76;
  table[43] = 79;
  WriteOfsJoy(table, sizeof table);
  CInput::ReadOption();
  EXPECT_EQ(CInput::m_OfsJoy[0], 76);
  EXPECT_EQ(Log(), before);
}

TEST_F(Input, ShorterOfsJoyReplacesOnlyItsLeadingEntries) {
  LONG head[2] = {4, 0};
  WriteOfsJoy(head, sizeof head);
  CInput::ReadOption();
  EXPECT_EQ(CInput::m_OfsJoy[0], 4);
  EXPECT_EQ(CInput::m_OfsJoy[1], 0);
  EXPECT_EQ(std::memcmp(CInput::m_OfsJoy + 2, g_DefaultOfsJoy + 2, 42 * sizeof(LONG)), 0);
}

TEST_F(Input, ForceIsThrottledToOneChangePerTenthOfASecondAndZeroStopsAtOnce) {
  int pad = StartWithGamePad(true);
  ASSERT_NE(CInput::m_InputTable[CInput::ENTRY_PAD].pDIE, nullptr);
  const BYTE full[2] = {1, 255}, large[2] = {0, 255}, smallOnly[2] = {1, 0}, off[2] = {0, 0};
  clock.AdvanceMs(200);
  EXPECT_EQ(CInput::SetForce(3, full), 1);
  clock.AdvanceMs(50);
  EXPECT_EQ(CInput::SetForce(3, large), 1);  // dropped: too soon
  EXPECT_EQ(CInput::SetForce(3, off), 1);    // never dropped
  clock.AdvanceMs(100);
  EXPECT_EQ(CInput::SetForce(3, large), 1);
  clock.AdvanceMs(110);
  EXPECT_EQ(CInput::SetForce(3, large), 1);  // unchanged: nothing sent
  EXPECT_EQ(CInput::SetForce(3, smallOnly), 1);
  EXPECT_EQ(script.Forces(pad), (std::vector<LONG>{10000, 0, 6658, 3342}));
}

TEST_F(Input, PadWithoutConstantForceIsLoggedAndForceIsRefused) {
  StartWithGamePad();
  EXPECT_EQ(Log(), "コントロールデバイスは、CONSTANTFORCE [Effect] をサポートしていません。\n");
  const BYTE on[2] = {1, 255};
  EXPECT_EQ(CInput::SetForce(3, on), 0);
}

TEST_F(Input, LostDeviceReadsFailAndTheKindBecomesMissing) {
  int pad = StartWithGamePad();
  EXPECT_EQ(GetConnectedPadKind(), 3);
  Key(0x10, true);
  EXPECT_EQ(GetConnectedPadKind(), 0);  // Shift: the keyboard
  Key(0x10, false);
  script.Unplug(pad);
  CInput::m_JoyState.lX = 77;
  EXPECT_EQ(CInput::ReadDevice(CInput::ENTRY_PAD), 0);
  EXPECT_EQ(CInput::m_JoyState.lX, 77);  // the previous state stays
  EXPECT_EQ(GetConnectedPadKind(), 6);
}

TEST_F(Input, KeyModeWord) {
  struct Step {
    int n;
    DWORD word;
  } steps[] = {{1, 1}, {4, 0x401}, {8, 0x080401}, {7, 0x01}, {9, 0x090001}, {10, 0x0001}, {2, 2}, {11, 2}};
  for (const Step& s : steps) {
    CInput::SetKeyMode(s.n);
    EXPECT_EQ(CInput::m_dwKeyMode, s.word) << s.n;
  }
}

}  // namespace
