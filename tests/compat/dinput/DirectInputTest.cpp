/*
 * Tests a DirectInput 8 implementation whose input mostly comes from a script: the test plugs
 * pads, moves axes, presses buttons and moves the mouse, then reads the result back through the
 * usual DirectInput interfaces. The base fixture owns the script and the IDirectInput8 object; a
 * device goes through CreateDevice, SetDataFormat, optional cooperative level and properties, and
 * then Acquire before it can be read. A derived fixture adds a window, so that the cooperative
 * levels can be tried against gaining and losing the activation. The keyboard test has no script
 * and sets keys in the window layer instead.
 */
#include <SDL.h>
#include <dinput.h>
#include <dinputseam.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Fixture : ::testing::Test {
  // Constructed before SetUp makes di and destroyed after TearDown releases it, so the script
  // outlives the DirectInput object that it feeds.
  dinput::ScriptedInput script;
  IDirectInput8* di = nullptr;

  void SetUp() override {
    ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8,
                                 reinterpret_cast<void**>(&di), nullptr),
              DI_OK);
  }
  void TearDown() override {
    if (di) di->Release();
  }

  std::vector<DIDEVICEINSTANCEA> Enumerate() {
    std::vector<DIDEVICEINSTANCEA> found;
    // The callback has no captures, since it must convert to a plain function pointer; the vector
    // reaches it through ref. Records are copied, so the list stays usable after the enumeration.
    EXPECT_EQ(di->EnumDevices(
                  DI8DEVCLASS_GAMECTRL,
                  [](LPCDIDEVICEINSTANCEA d, LPVOID ref) -> BOOL {
                    static_cast<std::vector<DIDEVICEINSTANCEA>*>(ref)->push_back(*d);
                    return DIENUM_CONTINUE;
                  },
                  &found, DIEDFL_ATTACHEDONLY),
              DI_OK);
    return found;
  }

  // Opens a scripted pad with the given format, acquired.
  IDirectInputDevice8* Open(int pad, const DIDATAFORMAT& format = c_dfDIJoystick) {
    IDirectInputDevice8* dev = nullptr;
    EXPECT_EQ(di->CreateDevice(script.InstanceGuid(pad), &dev, nullptr), DI_OK);
    if (!dev) return nullptr;
    EXPECT_EQ(dev->SetDataFormat(&format), DI_OK);
    EXPECT_EQ(dev->SetCooperativeLevel(nullptr, DISCL_FOREGROUND | DISCL_EXCLUSIVE), DI_OK);
    // The device comes back not yet acquired, so that a test can still set properties; the caller
    // acquires it and releases it.
    return dev;
  }
};

TEST_F(Fixture, EnumeratesAttachedControllersWithUsbIdsInTheProductGuid) {
  int a = script.Plug({.name = "A", .vendor = 0x0AE4, .product = 0x0003});
  int b = script.Plug({.name = "B", .vendor = 0x046D, .product = 0xC218});
  auto found = Enumerate();
  ASSERT_EQ(found.size(), 2u);
  // The product is in the high word and the vendor in the low one: 0x0003 << 16 | 0x0AE4 is
  // 0x00030AE4.
  EXPECT_EQ(found[0].guidProduct.Data1, 0x00030AE4u);
  EXPECT_EQ(found[1].guidProduct.Data1, 0xC218046Du);
  EXPECT_EQ(found[0].guidInstance, script.InstanceGuid(a));
  EXPECT_STREQ(found[1].tszProductName, "B");
  EXPECT_FALSE(found[0].guidInstance == found[1].guidInstance);

  script.Unplug(a);
  found = Enumerate();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].guidInstance, script.InstanceGuid(b));
  IDirectInputDevice8* dev = nullptr;
  EXPECT_EQ(di->CreateDevice(script.InstanceGuid(a), &dev, nullptr), DIERR_DEVICENOTREG);
}

TEST_F(Fixture, CapabilitiesAndAxisObjects) {
  int pad = script.Plug({.axes = 5, .buttons = 13, .povs = 2, .forceFeedback = true});
  IDirectInputDevice8* dev = Open(pad);
  DIDEVCAPS caps{};
  caps.dwSize = sizeof caps;
  ASSERT_EQ(dev->GetCapabilities(&caps), DI_OK);
  EXPECT_EQ(caps.dwAxes, 5u);
  EXPECT_EQ(caps.dwButtons, 13u);
  EXPECT_EQ(caps.dwPOVs, 2u);
  EXPECT_TRUE(caps.dwFlags & DIDC_ATTACHED);
  EXPECT_TRUE(caps.dwFlags & DIDC_FORCEFEEDBACK);
  // dwSize tells the callee which structure it has been given; 20 is less than sizeof caps, so the
  // call is refused.
  caps.dwSize = 20;
  EXPECT_EQ(dev->GetCapabilities(&caps), DIERR_INVALIDPARAM);

  std::vector<DWORD> ids;
  dev->EnumObjects(
      [](LPCDIDEVICEOBJECTINSTANCEA o, LPVOID ref) -> BOOL {
        static_cast<std::vector<DWORD>*>(ref)->push_back(o->dwType);
        return DIENUM_CONTINUE;
      },
      &ids, DIDFT_AXIS);
  ASSERT_EQ(ids.size(), 5u);
  for (DWORD i = 0; i < 5; ++i) {
    EXPECT_TRUE(ids[i] & DIDFT_AXIS);
    EXPECT_EQ(DIDFT_GETINSTANCE(ids[i]), i);
  }
  dev->Release();
}

TEST_F(Fixture, AxisRangesAndRawCalibration) {
  int pad = script.Plug({.axes = 2});
  IDirectInputDevice8* dev = Open(pad);
  DIPROPRANGE range{
      {sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(0), DIPH_BYID}, 0, 255};
  ASSERT_EQ(dev->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
  range.diph.dwObj = DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(5);
  EXPECT_EQ(dev->SetProperty(DIPROP_RANGE, &range.diph), DIERR_OBJECTNOTFOUND);
  range.diph.dwObj = DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(1);
  // An empty range is refused, so axis 1 keeps its default of 0..65535, which the y column below
  // relies on.
  range.lMin = 10, range.lMax = 10;
  EXPECT_EQ(dev->SetProperty(DIPROP_RANGE, &range.diph), DIERR_INVALIDPARAM);
  ASSERT_EQ(dev->Acquire(), DI_OK);

  // The expected values follow (raw + 32768) x max / 65535, rounded to the nearest: raw 0 gives
  // 32768 x 255 / 65535, just over 127.5, so 128, and raw -16384 gives 63.75, so 64. Cutting off
  // the fraction would give 127 and 63.
  struct Case {
    LONG raw;
    LONG x;  // range 0..255
    LONG y;  // default range 0..65535
  } cases[] = {{-32768, 0, 0}, {0, 128, 32768}, {32767, 255, 65535}, {-16384, 64, 16384}};
  for (const Case& c : cases) {
    script.SetAxis(pad, 0, c.raw);
    script.SetAxis(pad, 1, c.raw);
    DIJOYSTATE js;
    ASSERT_EQ(dev->GetDeviceState(sizeof js, &js), DI_OK);
    EXPECT_EQ(js.lX, c.x) << c.raw;
    EXPECT_EQ(js.lY, c.y) << c.raw;
  }
  // Properties are set before acquiring.
  DIPROPDWORD mode{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, DIPROPCALIBRATIONMODE_RAW};
  EXPECT_EQ(dev->SetProperty(DIPROP_CALIBRATIONMODE, &mode.diph), DIERR_ACQUIRED);
  dev->Unacquire();
  ASSERT_EQ(dev->SetProperty(DIPROP_CALIBRATIONMODE, &mode.diph), DI_OK);
  dev->Acquire();
  // Raw mode bypasses the 0..255 range still set on axis 0; scaled, -1234 would read as 123.
  script.SetAxis(pad, 0, -1234);
  DIJOYSTATE js;
  ASSERT_EQ(dev->GetDeviceState(sizeof js, &js), DI_OK);
  EXPECT_EQ(js.lX, -1234);
  dev->Release();
}

TEST_F(Fixture, RemappedFormatDeliversObjectsAtItsOffsets) {
  int pad = script.Plug({.axes = 6, .buttons = 12, .povs = 1});
  // The stock format is constant, so its 44 object entries are copied before the offsets change: 8
  // axes, 4 hats, then 32 buttons, which puts button 0 at index 12.
  DIOBJECTDATAFORMAT objects[44];
  std::memcpy(objects, c_dfDIJoystick.rgodf, sizeof objects);
  objects[2].dwOfs = DIJOFS_RX;          // Z into lRx
  objects[3].dwOfs = DIJOFS_Z;           // Rx into lZ
  objects[12].dwOfs = DIJOFS_BUTTON(4);  // button 0 into byte 4
  objects[16].dwOfs = DIJOFS_BUTTON(0);  // button 4 into byte 0
  DIDATAFORMAT format = c_dfDIJoystick;
  format.rgodf = objects;
  IDirectInputDevice8* dev = Open(pad, format);
  // Raw mode lets 111 and 222 arrive unscaled, so the check is about position alone. It has to be
  // set before Acquire.
  DIPROPDWORD mode{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, DIPROPCALIBRATIONMODE_RAW};
  dev->SetProperty(DIPROP_CALIBRATIONMODE, &mode.diph);
  ASSERT_EQ(dev->Acquire(), DI_OK);
  script.SetAxis(pad, 2, 111);
  script.SetAxis(pad, 3, 222);
  script.SetButton(pad, 0, true);
  script.SetPov(pad, 0, 9000);
  DIJOYSTATE js;
  ASSERT_EQ(dev->GetDeviceState(sizeof js, &js), DI_OK);
  EXPECT_EQ(js.lRx, 111);
  EXPECT_EQ(js.lZ, 222);
  // Byte 4 now belongs to button 0, which is down; byte 0 belongs to button 4, which is up.
  // Pressed is the top bit, 0x80.
  EXPECT_EQ(js.rgbButtons[4], 0x80);
  EXPECT_EQ(js.rgbButtons[0], 0);
  EXPECT_EQ(js.rgdwPOV[0], 9000u);
  EXPECT_EQ(js.rgdwPOV[1], 0xFFFFFFFFu);  // the pad has one hat
  dev->Release();
}

TEST_F(Fixture, FormatWithAnObjectOutsideTheRecordIsRefused) {
  int pad = script.Plug({});
  IDirectInputDevice8* dev = nullptr;
  ASSERT_EQ(di->CreateDevice(script.InstanceGuid(pad), &dev, nullptr), DI_OK);
  DIOBJECTDATAFORMAT objects[44];
  std::memcpy(objects, c_dfDIJoystick.rgodf, sizeof objects);
  DIDATAFORMAT format = c_dfDIJoystick;
  format.rgodf = objects;
  // The record is 80 bytes. An axis at 77 would end at 81, one at 80 lies wholly outside, and
  // 0xFFFFFFFC + 4 wraps to 0 in 32 bits, which a check on the plain sum would let through.
  for (DWORD bad : {77u, 80u, 0xFFFFFFFCu}) {
    objects[0].dwOfs = bad;  // a 4-byte axis
    EXPECT_EQ(dev->SetDataFormat(&format), DIERR_INVALIDPARAM) << bad;
  }
  objects[0].dwOfs = 0;
  objects[43].dwOfs = 80;  // a 1-byte button just past the end
  EXPECT_EQ(dev->SetDataFormat(&format), DIERR_INVALIDPARAM);
  objects[43].dwOfs = 79;
  EXPECT_EQ(dev->SetDataFormat(&format), DI_OK);
  // A read needs a format and the record's exact size.
  ASSERT_EQ(dev->Acquire(), DI_OK);
  BYTE small[40];
  EXPECT_EQ(dev->GetDeviceState(sizeof small, small), DIERR_INVALIDPARAM);
  dev->Release();
}

TEST_F(Fixture, UnpluggedDeviceReportsInputLost) {
  int pad = script.Plug({});
  IDirectInputDevice8* dev = Open(pad);
  DIJOYSTATE js;
  EXPECT_EQ(dev->GetDeviceState(sizeof js, &js), DIERR_NOTACQUIRED);
  EXPECT_EQ(dev->Poll(), DIERR_NOTACQUIRED);
  ASSERT_EQ(dev->Acquire(), DI_OK);
  EXPECT_EQ(dev->Poll(), DI_OK);
  // The first call after the unplugging reports the loss and ends the acquisition. Acquire then
  // fails because the pad is gone, and the read that follows finds a device that is not acquired,
  // hence the different code.
  script.Unplug(pad);
  EXPECT_EQ(dev->Poll(), DIERR_INPUTLOST);
  EXPECT_EQ(dev->Acquire(), DIERR_INPUTLOST);
  EXPECT_EQ(dev->GetDeviceState(sizeof js, &js), DIERR_NOTACQUIRED);
  dev->Release();
}

TEST_F(Fixture, MouseReportsMovementSinceTheLastReadAndButtons) {
  IDirectInputDevice8* mouse = nullptr;
  ASSERT_EQ(di->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
  ASSERT_EQ(mouse->SetDataFormat(&c_dfDIMouse), DI_OK);
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  script.MoveMouse(5, -3);
  script.MoveMouse(2, 0);
  script.SetMouseButton(1, true);
  DIMOUSESTATE ms;
  ASSERT_EQ(mouse->GetDeviceState(sizeof ms, &ms), DI_OK);
  // Both moves add up: 5 + 2 = 7 and -3 + 0 = -3. Reading resets the sums, so the second read
  // gives 0.
  EXPECT_EQ(ms.lX, 7);
  EXPECT_EQ(ms.lY, -3);
  EXPECT_EQ(ms.rgbButtons[0], 0);
  EXPECT_EQ(ms.rgbButtons[1], 0x80);
  ASSERT_EQ(mouse->GetDeviceState(sizeof ms, &ms), DI_OK);
  EXPECT_EQ(ms.lX, 0);
  EXPECT_EQ(ms.lY, 0);
  mouse->Release();
}

TEST_F(Fixture, ConstantForceEffectSendsMagnitudesAndStops) {
  int plain = script.Plug({});
  int ff = script.Plug({.forceFeedback = true});
  IDirectInputDevice8* noFf = Open(plain);
  int calls = 0;
  // Counts matches through ref; a pad without force feedback must not lead to a single call.
  auto count = [](LPCDIEFFECTINFOA, LPVOID ref) -> BOOL {
    ++*static_cast<int*>(ref);
    return DIENUM_STOP;
  };
  noFf->EnumEffects(count, &calls, DIEFT_CONSTANTFORCE);
  EXPECT_EQ(calls, 0);
  noFf->Release();

  IDirectInputDevice8* dev = Open(ff);
  DIEFFECTINFOA seen{};
  ASSERT_EQ(dev->EnumEffects(
                [](LPCDIEFFECTINFOA info, LPVOID ref) -> BOOL {
                  *static_cast<DIEFFECTINFOA*>(ref) = *info;
                  return DIENUM_STOP;
                },
                &seen, DIEFT_CONSTANTFORCE),
            DI_OK);
  EXPECT_EQ(seen.guid, GUID_ConstantForce);
  // This bit says that the magnitude may be changed while the effect is playing, which the
  // SetParameters calls below depend on.
  EXPECT_TRUE(seen.dwDynamicParams & DIEP_TYPESPECIFICPARAMS);

  DWORD axes[2] = {DIJOFS_X, DIJOFS_Y};
  LONG dirs[2] = {0, 0};
  DICONSTANTFORCE cf{0};
  // eff keeps pointers to axes, dirs and cf, so a new cf.lMagnitude is seen by the next
  // SetParameters without touching eff. The three must live as long as eff is used.
  DIEFFECT eff{};
  eff.dwSize = sizeof eff;
  eff.dwFlags = DIEFF_CARTESIAN | DIEFF_OBJECTOFFSETS;
  eff.dwDuration = 2 * DI_SECONDS;
  eff.dwGain = DI_FFNOMINALMAX;
  eff.dwTriggerButton = DIEB_NOTRIGGER;
  eff.cAxes = 2;
  eff.rgdwAxes = axes;
  eff.rglDirection = dirs;
  eff.cbTypeSpecificParams = sizeof cf;
  eff.lpvTypeSpecificParams = &cf;
  IDirectInputEffect* effect = nullptr;
  ASSERT_EQ(dev->CreateEffect(GUID_ConstantForce, &eff, &effect, nullptr), DI_OK);
  ASSERT_EQ(dev->Acquire(), DI_OK);
  cf.lMagnitude = 6658;
  EXPECT_EQ(effect->SetParameters(&eff, DIEP_TYPESPECIFICPARAMS | DIEP_START), DI_OK);
  cf.lMagnitude = -10000;  // the motors have no direction: its size counts
  EXPECT_EQ(effect->SetParameters(&eff, DIEP_TYPESPECIFICPARAMS | DIEP_START), DI_OK);
  EXPECT_EQ(effect->Stop(), DI_OK);
  // One entry for each start and one for the stop; creating the effect with magnitude 0 has added
  // none.
  EXPECT_EQ(script.Forces(ff), (std::vector<LONG>{6658, 10000, 0}));

  script.Unplug(ff);
  EXPECT_EQ(effect->SetParameters(&eff, DIEP_TYPESPECIFICPARAMS | DIEP_START), DIERR_INPUTLOST);
  effect->Release();
  dev->Release();
}

// The script can make a named call fail until it is let run again, and it sees each device's level.
TEST_F(Fixture, ScriptFailsNamedCallsAndRecordsLevels) {
  int pad = script.Plug({});
  // di was created in SetUp, before this failure was set, so it keeps working below. The failure
  // stays until S_OK is given for the same name.
  script.FailCall("DirectInput8Create", DIERR_OUTOFMEMORY);
  void* out = nullptr;
  EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8, &out, nullptr),
            DIERR_OUTOFMEMORY);
  EXPECT_EQ(out, nullptr);
  script.FailCall("DirectInput8Create", S_OK);

  script.FailCall("SetCooperativeLevel", DIERR_GENERIC);
  IDirectInputDevice8* dev = nullptr;
  ASSERT_EQ(di->CreateDevice(GUID_SysMouse, &dev, nullptr), DI_OK);
  EXPECT_EQ(script.LiveDevices(), 1);
  EXPECT_EQ(dev->SetCooperativeLevel(nullptr, DISCL_FOREGROUND | DISCL_EXCLUSIVE), DIERR_GENERIC);
  // A refused call leaves no level behind; 0 is also the answer for a device that was never
  // opened, as with the pad below.
  EXPECT_EQ(script.CooperativeLevel(GUID_SysMouse), 0u);
  script.FailCall("SetCooperativeLevel", S_OK);
  EXPECT_EQ(dev->SetCooperativeLevel(nullptr, DISCL_BACKGROUND | DISCL_NONEXCLUSIVE), DI_OK);
  EXPECT_EQ(script.CooperativeLevel(GUID_SysMouse), DWORD{DISCL_BACKGROUND | DISCL_NONEXCLUSIVE});
  EXPECT_EQ(script.CooperativeLevel(script.InstanceGuid(pad)), 0u);
  dev->Release();
  EXPECT_EQ(script.LiveDevices(), 0);
}

// Without a script the keyboard device reads the window layer's key table, by DirectInput key code.
TEST(DirectInputKeyboard, ReadsTheWindowKeyTable) {
  IDirectInput8* di = nullptr;
  ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8, reinterpret_cast<void**>(&di),
                               nullptr),
            DI_OK);
  IDirectInputDevice8* keyboard = nullptr;
  ASSERT_EQ(di->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
  ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  // Codes are keyboard scan codes, with 0x80 added for extended keys: right Ctrl is 0x1D + 0x80 =
  // 0x9D and the left arrow 0x4B + 0x80 = 0xCB.
  struct Case {
    BYTE vk;
    int code;
  } const cases[] = {
      {'A', 0x1E},    {'0', 0x0B},     {VK_SPACE, 0x39}, {VK_RCONTROL, 0x9D}, {VK_NUMPAD0 + 8, 0x48},
      {VK_F12, 0x58}, {VK_LEFT, 0xCB}, {VK_ESCAPE, 0x01}};
  for (const Case& c : cases) {
    win32::SetKeyDownForTest(c.vk, true);
    BYTE keys[256];
    ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
    // The key goes up before the next case, as the table is shared and the loop below accepts one
    // pressed byte among the 256.
    win32::SetKeyDownForTest(c.vk, false);
    for (int code = 0; code < 256; ++code)
      EXPECT_EQ(keys[code], code == c.code ? 0x80 : 0) << int{c.vk} << " " << code;
  }
  keyboard->Release();
  di->Release();
}

TEST(DirectInputCreate, RefusesOtherVersionsAndInterfaces) {
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(DirectInput8Create(nullptr, 0x0700, IID_IDirectInput8, &out, nullptr), DIERR_INVALIDPARAM);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, GUID_SysMouse, &out, nullptr),
            DIERR_NOINTERFACE);
}

}  // namespace

namespace {

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The cooperative levels: foreground devices follow the window's activation; an exclusive mouse is
// captured (relative, no cursor) while acquired.
struct CooperativeFixture : Fixture {
  void SetUp() override {
    Fixture::SetUp();
    WNDCLASSEXA wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "CoopClass";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    // Focus finds this window by its title, so the two must agree.
    window = CreateWindowExA(0, "CoopClass", "coop", 0, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);  // the first shown window becomes the active one
    ASSERT_EQ(GetActiveWindow(), window);
  }
  void TearDown() override {
    // The mouse was given the window, so it goes first; the class can be unregistered once its
    // window is gone, and the base releases di last.
    if (mouse) mouse->Release();
    if (IsWindow(window)) DestroyWindow(window);
    UnregisterClassA("CoopClass", nullptr);
    Fixture::TearDown();
  }
  // Stores the device in the fixture, so TearDown releases it; a test that releases it early must
  // set mouse to null.
  IDirectInputDevice8* Mouse(DWORD level) {
    EXPECT_EQ(di->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
    EXPECT_EQ(mouse->SetDataFormat(&c_dfDIMouse), DI_OK);
    EXPECT_EQ(mouse->SetCooperativeLevel(window, level), DI_OK);
    return mouse;
  }
  HWND window = nullptr;
  IDirectInputDevice8* mouse = nullptr;
};

}  // namespace

TEST_F(CooperativeFixture, ExclusiveMouseIsCapturedWhileAcquired) {
  Mouse(DISCL_FOREGROUND | DISCL_EXCLUSIVE);
  EXPECT_FALSE(script.MouseCaptured());
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  EXPECT_TRUE(script.MouseCaptured());
  EXPECT_EQ(mouse->Unacquire(), DI_OK);
  EXPECT_FALSE(script.MouseCaptured());
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  mouse->Release();  // releasing an acquired mouse gives the cursor back too
  mouse = nullptr;
  EXPECT_FALSE(script.MouseCaptured());
}

TEST_F(CooperativeFixture, NonExclusiveMouseIsNeverCaptured) {
  Mouse(DISCL_FOREGROUND | DISCL_NONEXCLUSIVE);
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  EXPECT_FALSE(script.MouseCaptured());
  script.MoveMouse(3, 4);
  DIMOUSESTATE ms;
  ASSERT_EQ(mouse->GetDeviceState(sizeof ms, &ms), DI_OK);
  EXPECT_EQ(ms.lX, 3);
}

// Sends the window layer SDL's focus event for our window and lets it turn it into the activation.
void Focus(const char* title, bool gained) {
  // The ids are tried in turn to find the title; unused ones give null and are skipped.
  for (Uint32 id = 1; id < 4096; ++id) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    if (!w || std::strcmp(SDL_GetWindowTitle(w), title) != 0) continue;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
  }
  // Draining the queue lets the window layer process the pushed event, so the activation has
  // changed by the time Focus returns.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

TEST_F(CooperativeFixture, ForegroundDeviceIsLostWithTheActivationAndRefusedUntilItsReturn) {
  // Without SDL's video part Focus has no window to address and the activation would not change.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) GTEST_SKIP() << "no SDL video driver";
  Mouse(DISCL_FOREGROUND | DISCL_EXCLUSIVE);
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  Focus("coop", false);
  ASSERT_EQ(GetActiveWindow(), nullptr);
  DIMOUSESTATE ms;
  // The read finds the activation gone, reports the loss and leaves the mouse free. Acquire is
  // then refused with a different code until the window is active again.
  EXPECT_EQ(mouse->GetDeviceState(sizeof ms, &ms), DIERR_INPUTLOST);
  EXPECT_FALSE(script.MouseCaptured());
  EXPECT_EQ(mouse->Acquire(), DIERR_OTHERAPPHASPRIO);
  EXPECT_FALSE(script.MouseCaptured());
  Focus("coop", true);
  EXPECT_EQ(mouse->Acquire(), DI_OK);
  EXPECT_TRUE(script.MouseCaptured());
  EXPECT_EQ(mouse->GetDeviceState(sizeof ms, &ms), DI_OK);
}

TEST_F(CooperativeFixture, BackgroundDeviceReadsWhicheverWindowIsActive) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) GTEST_SKIP() << "no SDL video driver";
  Mouse(DISCL_BACKGROUND | DISCL_NONEXCLUSIVE);
  Focus("coop", false);
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  DIMOUSESTATE ms;
  EXPECT_EQ(mouse->GetDeviceState(sizeof ms, &ms), DI_OK);
}
