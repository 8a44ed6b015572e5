/*
 * Finds and opens the game controllers and mouse through DirectInput, reads their states, drives a
 * constant-force effect and holds short key presses long enough to be seen. ReadOption must run
 * before Init, because device creation uses the offset table and force setting it loads; Init
 * enumerates devices into m_InputTable and then creates each one that has a GUID, and Term undoes
 * this. All state is static and shared, including a single joystick state that successive device
 * reads overwrite. Keyboard snapshots and pad reads meet in g_PressReadsLeft, which one side sets
 * and the other counts down.
 */
#include "qmk/Input/Input.h"
#include "qmk/qmkBase/qmkSettings.h"

#include <cstring>

#include "qmk/qmkBase/qmkDebug.h"
#include "qmk/Input/PadEmulation.h"

const LONG (&g_DefaultOfsJoy)[44] = kDefaultOfsJoy;

namespace {
// The menus take a press on its second frame held, so a press reads down in at least two pad reads
// however short it was; a longer hold is let go when the key is.
constexpr std::uint8_t kPressReads = 2;
// Holds the raw snapshot without the artificial hold, so a held-over key can still be seen as
// newly pressed.
BYTE g_LastSnapshot[256];
std::uint8_t g_PressReadsLeft[256];
}  // namespace

DWORD CInput::m_dwController = DefaultSetting("controller");
GUID CInput::m_guidProduct = {};
DWORD CInput::m_dwFfb = DefaultSetting("ffb");
LONG CInput::m_OfsJoy[44];
LONG CInput::m_CalibrationData[4];
DWORD CInput::m_dwInputKind = 0;
IDirectInput8* CInput::m_pDI = nullptr;
HWND CInput::m_hWnd = nullptr;
CInput::Entry CInput::m_InputTable[CInput::ENTRY_COUNT];
DIJOYSTATE CInput::m_JoyState;
DIMOUSESTATE CInput::m_MouseState;
BYTE CInput::m_KeyState[256];
DWORD CInput::m_dwKeyMode = 0;
bool CInput::m_bWindowed = true;
HINSTANCE CInput::m_hInstance = nullptr;

namespace {

bool IsZero(const GUID& g) { return g == GUID{}; }

// An "ofsjoy" table fits when every axis and hat lands 4 bytes, every button 1 byte, inside the
// 80-byte joystick state.
bool OffsetsFit(const LONG (&table)[44]) {
  // The first 12 objects are 8 axes and sliders and 4 hats. A 4-byte value may start at offset 76
  // at most, a button at 79.
  for (int i = 0; i < 44; ++i) {
    const LONG size = i < 12 ? 4 : 1;
    if (table[i] < 0 || table[i] > static_cast<LONG>(sizeof(DIJOYSTATE)) - size) return false;
  }
  return true;
}

BOOL CALLBACK EnumObjectsCallback(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID ref) {
  auto* dev = static_cast<IDirectInputDevice8*>(ref);
  // Scales the axis to 0 through 255, the span of one byte. The object is addressed by its ID, so
  // the setting does not depend on the mapped offsets.
  DIPROPRANGE range{{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), object->dwType, DIPH_BYID}, 0, 255};
  if (!DXCHECK(dev->SetProperty(DIPROP_RANGE, &range.diph))) return DIENUM_STOP;
  return DIENUM_CONTINUE;
}

// Takes the first constant force offered and stops. A missing capability is only logged. The
// effect description points into the entry itself, which must therefore stay where it is; the
// static table ensures that.
BOOL CALLBACK EnumEffectsCallback(LPCDIEFFECTINFOA info, LPVOID ref) {
  auto* entry = static_cast<CInput::Entry*>(ref);
  if (!(info->dwDynamicParams & DIEP_TYPESPECIFICPARAMS))
    AppLog("%s", "コントロールデバイスは、TYPESPECIFICPARAMS [DynamicParams] をサポートしていません。\n");
  CInput::Effect& e = entry->effect;
  e.axes[0] = DIJOFS_X;
  e.axes[1] = DIJOFS_Y;
  e.directions[0] = e.directions[1] = 0;
  e.force.lMagnitude = 0;
  std::memset(&e.DIE, 0, sizeof e.DIE);
  e.DIE.dwSize = sizeof(DIEFFECT);
  e.DIE.dwFlags = DIEFF_CARTESIAN | DIEFF_OBJECTOFFSETS;
  // DirectInput counts in microseconds, so this is two seconds.
  e.DIE.dwDuration = 2000000;
  e.DIE.dwSamplePeriod = 0;
  e.DIE.dwGain = DI_FFNOMINALMAX;
  e.DIE.dwTriggerButton = DIEB_NOTRIGGER;
  e.DIE.dwTriggerRepeatInterval = 0;
  e.DIE.cAxes = 2;
  e.DIE.rgdwAxes = e.axes;
  e.DIE.rglDirection = e.directions;
  e.DIE.lpEnvelope = nullptr;
  e.DIE.cbTypeSpecificParams = sizeof(DICONSTANTFORCE);
  e.DIE.lpvTypeSpecificParams = &e.force;
  e.DIE.dwStartDelay = 0;
  // On failure pDIE stays null, and SetForce then reports 0 without doing anything.
  DXCHECK(entry->pDID->CreateEffect(info->guid, &e.DIE, &entry->pDIE, NULL));
  return DIENUM_STOP;
}

// Opens the device just long enough to read its capabilities.
bool ReadCapabilities(const GUID& instance, DIDEVCAPS& caps) {
  IDirectInputDevice8* dev = nullptr;
  if (!DXCHECK(CInput::m_pDI->CreateDevice(instance, &dev, NULL))) return false;
  caps = DIDEVCAPS{};
  // DirectInput requires the structure size to be filled in before the call.
  caps.dwSize = sizeof caps;
  const bool ok = DXCHECK(dev->GetCapabilities(&caps));
  dev->Release();
  return ok;
}

BOOL CALLBACK EnumDevicesCallback(LPCDIDEVICEINSTANCEA instance, LPVOID) {
  CInput::Entry* table = CInput::m_InputTable;
  const DWORD word = instance->guidProduct.Data1;
  DIDEVCAPS caps;
  if (word == 0x00030AE4u) {
    if (!ReadCapabilities(instance->guidInstance, caps)) return DIENUM_STOP;
    // One product word covers two entries, told apart by whether the device has a hat. The first
    // device found for an entry keeps it.
    CInput::Entry& e = table[caps.dwPOVs > 0 ? CInput::ENTRY_SPECIAL_POV : CInput::ENTRY_SPECIAL_A];
    if (IsZero(e.guid)) e.guid = instance->guidInstance;
    return DIENUM_CONTINUE;
  }
  if (word == 0x00080AE4u) {
    if (IsZero(table[CInput::ENTRY_SPECIAL_B].guid))
      table[CInput::ENTRY_SPECIAL_B].guid = instance->guidInstance;
    return DIENUM_CONTINUE;
  }
  CInput::Entry& pad = table[CInput::ENTRY_PAD];
  // The first suitable pad is taken, but a later device of the configured product replaces it.
  // Both must offer 4 axes, 12 buttons and a hat, so an unsuitable device leaves the entry as it
  // was.
  if (IsZero(pad.guid) || instance->guidProduct == CInput::m_guidProduct) {
    if (!ReadCapabilities(instance->guidInstance, caps)) return DIENUM_STOP;
    if (caps.dwAxes >= 4 && caps.dwButtons >= 12 && caps.dwPOVs >= 1) pad.guid = instance->guidInstance;
  }
  return DIENUM_CONTINUE;
}

}  // namespace

namespace {

// The calibration lives under HKEY_LOCAL_MACHINE, apart from the user's settings.
void ReadCalibrationData() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSettingsKey, 0, KEY_READ, &key) != 0) return;
  LONG readings[4];
  DWORD size = sizeof readings;
  const LONG result =
      RegQueryValueExA(key, "joystick.dat", nullptr, nullptr, reinterpret_cast<BYTE*>(readings), &size);
  RegCloseKey(key);
  // Read into a local array first, so a value of the wrong length leaves the current calibration
  // alone. A value that does not exist is normal and is not logged.
  if (result == 0 && size == sizeof readings)
    std::memcpy(CInput::m_CalibrationData, readings, sizeof readings);
  else if (result != ERROR_FILE_NOT_FOUND)
    AppLog("%s", "joystick.dat: the calibration is not 16 bytes; it is not used.\n");
}

}  // namespace

int CInput::ReadOption() {
  std::memcpy(m_OfsJoy, g_DefaultOfsJoy, sizeof m_OfsJoy);
  ReadCalibrationData();
  HKEY key = nullptr;
  // Without the user's key the defaults stand, and this still counts as success.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != 0) return 1;
  DXUtil_ReadIntRegKey(key, "controller", &m_dwController, m_dwController);
  DXUtil_ReadIntRegKey(key, "ffb", &m_dwFfb, m_dwFfb);
  DXUtil_ReadGuidRegKey(key, "guidProduct", &m_guidProduct, m_guidProduct);
  LONG table[44];
  // Starting from the defaults lets a shorter stored value replace only its leading entries: 48
  // bytes change the 12 axis and hat offsets and keep the button ones.
  std::memcpy(table, m_OfsJoy, sizeof table);
  DWORD size = sizeof table;
  if (RegQueryValueExA(key, "ofsjoy", nullptr, nullptr, reinterpret_cast<BYTE*>(table), &size) == 0) {
    // A damaged table would make the pad's state writes miss the record: keep the default one.
    if (OffsetsFit(table))
      std::memcpy(m_OfsJoy, table, sizeof table);
    else
      AppLog("%s", "ofsjoy: an offset lies outside the joystick state; the default mapping is used.\n");
  }
  RegCloseKey(key);
  // The input kind doubles as an index into m_InputTable: setting 1 selects ENTRY_PAD, 3
  // ENTRY_SPECIAL_A, 4 ENTRY_SPECIAL_B and 5 ENTRY_SPECIAL_POV. Kind 0 means no controller, and an
  // unknown setting keeps the previous kind.
  switch (m_dwController) {
    case 0:
    case 2:
      m_dwInputKind = 0;
      break;
    case 1:
      m_dwInputKind = 3;
      break;
    case 3:
      m_dwInputKind = 1;
      break;
    case 4:
      m_dwInputKind = 2;
      break;
    case 5:
      m_dwInputKind = 4;
      break;
    default:
      break;
  }
  return 1;
}

int CInput::Init(HWND hwnd) {
  PadEmulationRegister();
  m_hWnd = hwnd;
  // Wipes device pointers without releasing them, so a second Init needs a Term before it.
  std::memset(m_InputTable, 0, sizeof m_InputTable);
  // The log names the instance as the shell's, which gave it here.
  if (!DXCHECK_TEXT(
          DirectInput8Create(m_hInstance, DIRECTINPUT_VERSION, IID_IDirectInput8, (LPVOID*)&m_pDI, NULL),
          "DirectInput8Create(g_hInstance, DIRECTINPUT_VERSION, IID_IDirectInput8, (LPVOID*)&m_pDI, NULL)"))
    return 0;
  m_InputTable[ENTRY_MOUSE].guid = GUID_SysMouse;
  if (!DXCHECK(m_pDI->EnumDevices(DI8DEVCLASS_GAMECTRL, EnumDevicesCallback, NULL, DIEDFL_ATTACHEDONLY)))
    return 0;
  for (int i = 0; i < ENTRY_COUNT; ++i) {
    if (IsZero(m_InputTable[i].guid)) continue;
    // One failing device fails Init as a whole; those already created stay in the table for Term
    // to release.
    if (!CreateDevice(i)) return 0;
    // The result may be ignored, because ReadInto and GetConnectedPadKind acquire again when
    // needed.
    if (i >= 1) m_InputTable[i].pDID->Acquire();
  }
  std::memset(m_KeyState, 0, sizeof m_KeyState);
  std::memset(g_LastSnapshot, 0, sizeof g_LastSnapshot);
  std::memset(g_PressReadsLeft, 0, sizeof g_PressReadsLeft);
  std::memset(&m_MouseState, 0, sizeof m_MouseState);
  std::memset(&m_JoyState, 0, sizeof m_JoyState);
  return 1;
}

int CInput::CreateDevice(int nID) {
  Entry& e = m_InputTable[nID];
  IDirectInputDevice8* dev = nullptr;
  if (!DXCHECK(m_pDI->CreateDevice(e.guid, &dev, NULL))) return 0;
  e.pDID = dev;  // kept so that Term releases it even when a later call fails
  DIOBJECTDATAFORMAT objects[44];
  DIDATAFORMAT mapped = c_dfDIJoystick;
  const DIDATAFORMAT* format = &c_dfDIJoystick;
  if (nID == ENTRY_KEYBOARD) format = &c_dfDIKeyboard;
  if (nID == ENTRY_MOUSE) format = &c_dfDIMouse;
  if (nID == ENTRY_PAD) {
    std::memcpy(objects, c_dfDIJoystick.rgodf, sizeof objects);
    // Only the offsets change, so each object of the standard format writes its value to the place
    // the settings give it, and the rest of the program can read one fixed layout.
    for (int i = 0; i < 44; ++i) objects[i].dwOfs = static_cast<DWORD>(m_OfsJoy[i]);
    mapped.rgodf = objects;
    format = &mapped;
  }
  if (!DXCHECK(dev->SetDataFormat(format))) return 0;
  // Force feedback needs exclusive access to the device.
  DWORD level = DISCL_FOREGROUND | DISCL_EXCLUSIVE;
  if (nID == ENTRY_KEYBOARD) level = DISCL_FOREGROUND | DISCL_NONEXCLUSIVE | DISCL_NOWINKEY;
  if (nID == ENTRY_MOUSE) level = DISCL_FOREGROUND | (m_bWindowed ? DISCL_NONEXCLUSIVE : DISCL_EXCLUSIVE);
  if (!DXCHECK(dev->SetCooperativeLevel(m_hWnd, level))) return 0;
  if (nID == ENTRY_SPECIAL_A || nID == ENTRY_SPECIAL_B || nID == ENTRY_SPECIAL_POV) {
    // Raw mode bypasses the system's calibration, so the X readings compare with the raw values in
    // m_CalibrationData.
    DIPROPDWORD mode{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, DIPROPCALIBRATIONMODE_RAW};
    if (!DXCHECK(dev->SetProperty(DIPROP_CALIBRATIONMODE, &mode.diph))) return 0;
  }
  if (nID == ENTRY_PAD) {
    if (!DXCHECK(dev->EnumObjects(EnumObjectsCallback, dev, DIDFT_AXIS))) return 0;
    if (m_dwFfb) {
      if (!DXCHECK(dev->EnumEffects(EnumEffectsCallback, &e, DIEFT_CONSTANTFORCE))) return 0;
      if (!e.pDIE) AppLog("%s", "コントロールデバイスは、CONSTANTFORCE [Effect] をサポートしていません。\n");
    }
  }
  return 1;
}

// The effect goes before the device that made it. Cleared pointers make a second call harmless.
void CInput::ReleaseDevice(int nID) {
  Entry& e = m_InputTable[nID];
  if (e.pDID) e.pDID->Unacquire();
  if (e.pDIE) {
    e.pDIE->Release();
    e.pDIE = nullptr;
  }
  if (e.pDID) {
    e.pDID->Release();
    e.pDID = nullptr;
  }
}

void CInput::Term() {
  // Detaches the pad source before the devices go away.
  PadSetSource(nullptr);
  for (int i = 0; i < ENTRY_COUNT; ++i) ReleaseDevice(i);
  if (m_pDI) {
    m_pDI->Release();
    m_pDI = nullptr;
  }
}

namespace {

// Poll, re-acquiring once when the device was lost; then read, re-acquiring once more on failure.
int ReadInto(IDirectInputDevice8* dev, DWORD size, void* state) {
  if (!dev) return 0;
  if (FAILED(dev->Poll())) {
    // Only a device still reported as lost ends the read here; after any other result the second
    // Poll decides.
    if (dev->Acquire() == DIERR_INPUTLOST) return 0;
    if (FAILED(dev->Poll())) return 0;
  }
  if (FAILED(dev->GetDeviceState(size, state))) {
    if (dev->Acquire() == DIERR_INPUTLOST) return 0;
    if (FAILED(dev->GetDeviceState(size, state))) return 0;
  }
  return 1;
}

}  // namespace

void CInput::TakeKeyboardState() {
  BYTE fresh[256];
  if (!GetKeyboardState(fresh)) return;
  for (int vk = 0; vk < 256; ++vk) {
    // Each press flips the low bit, so a key let go and pressed again between snapshots is new too.
    const bool pressed =
        (fresh[vk] & 0x80) && (!(g_LastSnapshot[vk] & 0x80) || ((fresh[vk] ^ g_LastSnapshot[vk]) & 1));
    if (pressed) g_PressReadsLeft[vk] = kPressReads;
    g_LastSnapshot[vk] = fresh[vk];
    // A tap seen once as 0x81 sets two reads. If the next snapshot is 0x01 after one read, the key
    // still shows 0x81; after the second read it shows 0x01.
    m_KeyState[vk] = g_PressReadsLeft[vk] ? static_cast<BYTE>(fresh[vk] | 0x80) : fresh[vk];
  }
}

// Must be called once per pad read, after the keys were looked at, since the hold is measured in
// reads and not in snapshots.
void CInput::KeyStateRead() {
  for (std::uint8_t& left : g_PressReadsLeft)
    if (left) --left;
}

int CInput::Poll() { return ReadInto(m_InputTable[ENTRY_MOUSE].pDID, sizeof m_MouseState, &m_MouseState); }

int CInput::ReadDevice(int nID) { return ReadInto(m_InputTable[nID].pDID, sizeof m_JoyState, &m_JoyState); }

// The word has one mode per byte, and setting a lower byte clears those above it. Calls with 2, 5
// and 9 give 0x2, 0x502 and 0x90502; then 10 returns to 0x502 and 7 to 0x2.
void CInput::SetKeyMode(int n) {
  DWORD& w = m_dwKeyMode;
  if (n <= 3)
    w = static_cast<DWORD>(n);
  else if (n <= 6)
    w = (w & 0xFF) | (static_cast<DWORD>(n) << 8);
  else if (n == 7)
    w &= 0xFF;
  else if (n <= 9)
    w = (w & 0xFFFF) | (static_cast<DWORD>(n) << 16);
  else if (n == 10)
    w &= 0xFFFF;
  else
    w &= 0x00FFFFFF;
}

int CInput::SetForce(int nID, const BYTE* actuator) {
  Entry& e = m_InputTable[nID];
  if (!e.pDIE) return 0;
  const int a0 = actuator[0], a1 = actuator[1];
  // The first byte acts as a switch worth 128 and the second adds its value, so the largest sum,
  // 383, maps to full force. A switch alone gives 3342, and 0 with 255 gives 6658.
  const LONG magnitude = (a0 == 0 && a1 == 0) ? 0 : MulDiv(10000, (a0 > 0 ? 128 : 0) + a1, 383);
  if (magnitude == e.effect.force.lMagnitude) return 1;
  if (magnitude != 0) {
    const float now = DXUtil_Timer(TIMER_GETAPPTIME);
    // Nonzero changes within a tenth of a second are dropped but reported as done. The stored
    // magnitude stays old, so repeating the request later still takes effect. Stopping is not
    // delayed.
    if (now - e.lastChange < 0.1f) return 1;
    e.lastChange = now;
    e.effect.force.lMagnitude = magnitude;
    return DXCHECK(e.pDIE->SetParameters(&e.effect.DIE, DIEP_TYPESPECIFICPARAMS | DIEP_START)) ? 1 : 0;
  }
  e.effect.force.lMagnitude = 0;
  return DXCHECK(e.pDIE->Stop()) ? 1 : 0;
}

int GetConnectedPadKind() {
  if (CInput::m_KeyState[VK_SHIFT] & 0x80) return 0;
  const int kind = static_cast<int>(CInput::m_dwInputKind);
  if (kind == 0) return 0;
  IDirectInputDevice8* dev = kind < CInput::ENTRY_COUNT ? CInput::m_InputTable[kind].pDID : nullptr;
  // Acquiring a device that is already held succeeds, so this can be called repeatedly as a
  // presence test.
  if (!dev || FAILED(dev->Acquire())) return 6;
  return kind;
}
