#include <cstring>

#include "InputFixture.h"
#include "qmk/console/Pad.h"

namespace {

using PadEmulation = InputFixture;

TEST_F(PadEmulation, OtherPortsGiveNoDataAndLeaveTheBuffer) {
  std::uint8_t report[32];
  std::memset(report, 0xAB, sizeof report);
  EXPECT_EQ(PadRead(1, 0, report), 0);
  EXPECT_EQ(report[0], 0xAB);
  EXPECT_EQ(PadGetState(1, 0), 0);
  EXPECT_EQ(PadInfoMode(1, 0, 1), 0);
}

TEST_F(PadEmulation, InitRegistersThePadAndTermClearsIt) {
  std::uint8_t report[32] = {};
  CInput::Term();
  EXPECT_EQ(PadRead(0, 0, report), 0);
  EXPECT_EQ(PadGetState(0, 0), 0);
  ASSERT_EQ(CInput::Init(nullptr), 1);
  EXPECT_EQ(PadRead(0, 0, report), 32);
  EXPECT_EQ(PadGetState(0, 0), 2);
  CInput::Term();
  EXPECT_EQ(PadRead(0, 0, report), 0);
}

TEST_F(PadEmulation, KeyboardButtonsInBothLayouts) {
  struct Case {
    int mode;
    int vk;
    int byte;
    int bit;
  } cases[] = {
      {0, 0x20, 2, 0x01}, {0, 0xA2, 2, 0x02}, {0, 0xA3, 2, 0x04}, {0, 'S', 2, 0x08},  {1, 0x1B, 2, 0x08},
      {0, 0x26, 2, 0x10}, {0, 0x27, 2, 0x20}, {0, 0x28, 2, 0x40}, {0, 0x25, 2, 0x80}, {0, 'Z', 3, 0x01},
      {0, 'C', 3, 0x02},  {0, 'Q', 3, 0x04},  {0, 'E', 3, 0x08},  {0, 'U', 3, 0x10},  {0, 0x68, 3, 0x10},
      {0, 0x0D, 3, 0x20}, {0, 'K', 3, 0x20},  {0, 0x1B, 3, 0x40}, {0, 'M', 3, 0x40},  {0, 'H', 3, 0x80},
      {1, 'S', 2, 0x00},  {1, 0x62, 3, 0x40},
  };
  for (const Case& c : cases) {
    CInput::m_dwKeyMode = c.mode;
    Key(c.vk, true);
    std::uint8_t report[32] = {};
    ASSERT_EQ(PadRead(0, 0, report), 32);
    EXPECT_EQ(report[0], 0);
    EXPECT_EQ(report[1], 0x73);
    const int other = c.byte == 2 ? 3 : 2;
    EXPECT_EQ(report[c.byte], static_cast<std::uint8_t>(~c.bit)) << c.vk;
    EXPECT_EQ(report[other], 0xFF) << c.vk;
    Key(c.vk, false);
  }
  EXPECT_EQ(PadInfoMode(0, 0, 1), 4);
  EXPECT_EQ(PadGetState(0, 0), 2);
}

// Down arrow and circle (Return) tapped while the game was busy: the frame loop took snapshots, but
// the pad reads come later; each tap reads as held in two reads (a menu takes a press on its second
// frame), then as let go. A key held longer is let go in the first read after its release.
TEST_F(PadEmulation, ATapDuringASlowFrameReadsAsHeldForTwoFrames) {
  std::uint8_t report[32] = {};
  auto read = [&] {
    CInput::TakeKeyboardState();
    EXPECT_EQ(PadRead(0, 0, report), 32);
  };
  win32::SetKeyDownForTest(VK_DOWN, true);
  CInput::TakeKeyboardState();
  win32::SetKeyDownForTest(VK_DOWN, false);
  CInput::TakeKeyboardState();
  // This one went down and up again between two snapshots.
  win32::SetKeyDownForTest(VK_RETURN, true);
  win32::SetKeyDownForTest(VK_RETURN, false);
  for (int frame = 0; frame < 2; ++frame) {
    read();
    EXPECT_EQ(report[2], static_cast<std::uint8_t>(~0x40)) << frame;
    EXPECT_EQ(report[3], static_cast<std::uint8_t>(~0x20)) << frame;
  }
  read();
  EXPECT_EQ(report[2], 0xFF);
  EXPECT_EQ(report[3], 0xFF);

  win32::SetKeyDownForTest(VK_UP, true);
  for (int frame = 0; frame < 5; ++frame) read();
  EXPECT_EQ(report[2], static_cast<std::uint8_t>(~0x10));
  win32::SetKeyDownForTest(VK_UP, false);
  read();
  EXPECT_EQ(report[2], 0xFF);
  // Let go and pressed again between two snapshots: a new press, held for two reads again.
  win32::SetKeyDownForTest(VK_LEFT, true);
  read();
  win32::SetKeyDownForTest(VK_LEFT, false);
  win32::SetKeyDownForTest(VK_LEFT, true);
  win32::SetKeyDownForTest(VK_LEFT, false);
  read();
  read();
  EXPECT_EQ(report[2], static_cast<std::uint8_t>(~0x80));
  read();
  EXPECT_EQ(report[2], 0xFF);
}

TEST_F(PadEmulation, SticksOnlyModeLeavesTheButtonBytes) {
  SetKeyboardPadMode(1);
  SetKeyboardPadMode(4);
  ASSERT_EQ(CInput::m_dwKeyMode, 0x401u);
  Key('S', true);
  std::uint8_t report[32] = {};
  ASSERT_EQ(PadRead(0, 0, report), 32);
  EXPECT_EQ(report[2], 0);
  EXPECT_EQ(report[3], 0);
  EXPECT_EQ(report[6], 128);
}

TEST_F(PadEmulation, HeldKeyRampsTheStickToFullOnTheSeventeenthFrame) {
  Key('D', true);  // left stick X to 255
  Key('W', true);  // left stick Y to 0
  std::uint8_t report[32] = {};
  PadRead(0, 0, report);
  EXPECT_EQ(report[6], 191);
  EXPECT_EQ(report[7], 64);
  for (int frame = 2; frame <= 16; ++frame) PadRead(0, 0, report);
  EXPECT_LT(report[6], 255);
  PadRead(0, 0, report);
  EXPECT_EQ(report[6], 255);
  EXPECT_EQ(report[7], 0);
  Key('D', false);
  PadRead(0, 0, report);
  EXPECT_EQ(report[6], 128);
  Key('D', true);
  PadRead(0, 0, report);
  EXPECT_EQ(report[6], 191);  // released: the ramp starts again
}

TEST_F(PadEmulation, HeldMouseButtonTurnsMovementIntoAStick) {
  ASSERT_EQ(CInput::Init(nullptr), 1);
  script.SetMouseButton(1, true);  // right button: right stick
  script.MoveMouse(20, -200);
  ASSERT_EQ(CInput::Poll(), 1);
  std::uint8_t report[32] = {};
  PadRead(0, 0, report);
  EXPECT_EQ(report[4], 148);
  EXPECT_EQ(report[5], 0);  // clamped
  script.MoveMouse(-10, 0);
  CInput::Poll();
  PadRead(0, 0, report);
  EXPECT_EQ(report[4], 138);
  script.SetMouseButton(1, false);
  CInput::Poll();
  PadRead(0, 0, report);
  EXPECT_EQ(report[4], 128);
  EXPECT_EQ(report[5], 128);
}

TEST_F(PadEmulation, GamePadReportCombinesWithTheKeyboard) {
  int pad = StartWithGamePad();
  EXPECT_EQ(PadInfoMode(0, 0, 1), 7);
  EXPECT_EQ(PadGetState(0, 0), 2);  // no force-feedback effect
  // Circle is state button 5; the default mapping delivers the pad's button 1 there (byte 53).
  script.SetButton(pad, 1, true);
  Key('K', true);               // circle from the keyboard too
  script.SetPov(pad, 0, 4500);  // up and right
  script.SetAxis(pad, 0, 32767);
  std::uint8_t report[32] = {};
  ASSERT_EQ(PadRead(0, 0, report), 8);
  EXPECT_EQ(report[3], static_cast<std::uint8_t>(~0x20));
  EXPECT_EQ(report[2], static_cast<std::uint8_t>(~(0x10 | 0x20)));
  EXPECT_EQ(report[6], 255);
  EXPECT_EQ(report[7], 128);
  Key('K', false);
  ASSERT_EQ(PadRead(0, 0, report), 8);
  EXPECT_EQ(report[3], static_cast<std::uint8_t>(~0x20));  // still pressed on the pad
  script.SetButton(pad, 1, false);
  Key('K', true);
  ASSERT_EQ(PadRead(0, 0, report), 8);
  EXPECT_EQ(report[3], static_cast<std::uint8_t>(~0x20));  // still pressed on the keyboard
  script.SetPov(pad, 0, 0xFFFFFFFFu);
  PadRead(0, 0, report);
  EXPECT_EQ(report[2], 0xFF);

  // A lost pad: the keyboard report again.
  script.Unplug(pad);
  EXPECT_EQ(PadRead(0, 0, report), 32);
  EXPECT_EQ(PadInfoMode(0, 0, 1), 4);
}

TEST_F(PadEmulation, HatBoundariesBelongToBothDirections) {
  int pad = StartWithGamePad();
  struct Case {
    DWORD pov;
    int bits;  // up 0x10, right 0x20, down 0x40, left 0x80
  } cases[] = {{0, 0x10},     {4500, 0x30},  {9000, 0x20},  {13500, 0x60}, {18000, 0x40},
               {22500, 0xC0}, {27000, 0x80}, {31500, 0x90}, {35999, 0x10}};
  for (const Case& c : cases) {
    script.SetPov(pad, 0, c.pov);
    std::uint8_t report[32] = {};
    ASSERT_EQ(PadRead(0, 0, report), 8);
    EXPECT_EQ(report[2], static_cast<std::uint8_t>(~c.bits)) << c.pov;
  }
}

TEST_F(PadEmulation, ActuatorGoesToTheMappedPadsEffect) {
  int pad = StartWithGamePad(true);
  EXPECT_EQ(PadGetState(0, 0), 6);
  clock.AdvanceMs(200);
  const std::uint8_t act[6] = {1, 255, 0, 0, 0, 0};
  EXPECT_EQ(PadSetActuator(0, 0, act), 1);
  EXPECT_EQ(PadSetActuator(1, 0, act), 0);
  EXPECT_EQ(script.Forces(pad), (std::vector<LONG>{10000}));
}

}  // namespace
