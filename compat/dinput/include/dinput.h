/*
 * Declares the constants, plain structs and abstract interfaces through which a program finds,
 * configures and reads input devices and plays force effects. DirectInput8Create yields an
 * IDirectInput8, whose EnumDevices reports instance GUIDs that CreateDevice turns into devices. In
 * DirectInput's usual order, a device is given its data format and cooperative level, is acquired,
 * and is then polled and read. The data format ties the two sides together: it fixes the byte
 * offset at which each object lands in the caller's state struct.
 */
#pragma once
// Our own DirectInput-8-shaped declarations: only what the game and its tools use. Devices come
// from SDL2 (game controllers, rumble, the mouse) or, in tests, from the scripted backend
// (dinputseam.h).
#include <windows.h>

#define DIRECTINPUT_VERSION 0x0800

#define DI_OK S_OK
// S_FALSE passes SUCCEEDED, so a caller that cares must compare with the code itself.
#define DI_NOEFFECT S_FALSE
#define DIERR_INVALIDPARAM E_INVALIDARG
#define DIERR_UNSUPPORTED E_NOTIMPL
#define DIERR_NOINTERFACE E_NOINTERFACE
#define DIERR_OUTOFMEMORY E_OUTOFMEMORY
#define DIERR_GENERIC E_FAIL
// Codes of the form 0x8007xxxx wrap a Win32 error number in the low 16 bits: here 2, file not
// found.
#define DIERR_OBJECTNOTFOUND ((HRESULT)0x80070002)
#define DIERR_NOTACQUIRED ((HRESULT)0x8007000C)
// In DirectInput this means that a device once acquired has been lost, whereas DIERR_NOTACQUIRED
// says it is not acquired now; either way the caller must Acquire again before reading.
#define DIERR_INPUTLOST ((HRESULT)0x8007001E)
#define DIERR_NOTINITIALIZED ((HRESULT)0x80070015)
#define DIERR_DEVICENOTREG ((HRESULT)0x80040154)
#define DIERR_OTHERAPPHASPRIO ((HRESULT)0x80070005)
#define DIERR_ACQUIRED ((HRESULT)0x800700AA)
// The rest of DirectInput 8's result codes, which the settings tool names in its trace.
#define DI_BUFFEROVERFLOW S_FALSE
// Several success names share S_FALSE, so the value alone cannot tell them apart; the call that
// returned it decides the meaning.
#define DI_NOTATTACHED S_FALSE
#define DI_PROPNOEFFECT S_FALSE
#define DI_POLLEDDEVICE ((HRESULT)0x00000002)
#define DI_DOWNLOADSKIPPED ((HRESULT)0x00000003)
#define DI_EFFECTRESTARTED ((HRESULT)0x00000004)
#define DI_TRUNCATED ((HRESULT)0x00000008)
// Equals DI_TRUNCATED | DI_EFFECTRESTARTED (8 | 4).
#define DI_TRUNCATEDANDRESTARTED ((HRESULT)0x0000000C)
#define DIERR_ALREADYINITIALIZED ((HRESULT)0x800704DF)
#define DIERR_BADDRIVERVER ((HRESULT)0x80070077)
#define DIERR_BETADIRECTINPUTVERSION ((HRESULT)0x80070481)
#define DIERR_OLDDIRECTINPUTVERSION ((HRESULT)0x8007047E)
#define DIERR_NOAGGREGATION ((HRESULT)0x80040110)
#define DIERR_NOTFOUND ((HRESULT)0x80070002)
// Has the same value as DIERR_HANDLEEXISTS and DIERR_OTHERAPPHASPRIO, as DIERR_NOTFOUND has with
// DIERR_OBJECTNOTFOUND. A switch can list only one name of each group.
#define DIERR_READONLY ((HRESULT)0x80070005)
#define DIERR_HANDLEEXISTS ((HRESULT)0x80070005)
#define DIERR_DEVICEFULL ((HRESULT)0x80040201)
#define DIERR_MOREDATA ((HRESULT)0x80040202)
#define DIERR_NOTDOWNLOADED ((HRESULT)0x80040203)
#define DIERR_HASEFFECTS ((HRESULT)0x80040204)
#define DIERR_NOTEXCLUSIVEACQUIRED ((HRESULT)0x80040205)
#define DIERR_INCOMPLETEEFFECT ((HRESULT)0x80040206)
#define DIERR_NOTBUFFERED ((HRESULT)0x80040207)
#define DIERR_EFFECTPLAYING ((HRESULT)0x80040208)
#ifndef E_PENDING
#define E_PENDING ((HRESULT)0x8000000A)
#endif

// Return values for the enumeration callbacks: stop ends the walk early, continue asks for the
// next item.
#define DIENUM_STOP 0
#define DIENUM_CONTINUE 1

// Device classes and enumeration flags.
#define DI8DEVCLASS_ALL 0
#define DI8DEVCLASS_DEVICE 1
#define DI8DEVCLASS_POINTER 2
#define DI8DEVCLASS_KEYBOARD 3
#define DI8DEVCLASS_GAMECTRL 4
#define DIEDFL_ALLDEVICES 0x00000000
#define DIEDFL_ATTACHEDONLY 0x00000001
// The flags combine: 0x101 asks for attached devices with force feedback.
#define DIEDFL_FORCEFEEDBACK 0x00000100

// In DirectInput the low byte of dwDevType is the type and the next byte a subtype, so mask with
// 0xFF before comparing.
#define DI8DEVTYPE_MOUSE 0x12
#define DI8DEVTYPE_KEYBOARD 0x13
#define DI8DEVTYPE_GAMEPAD 0x15

// Cooperative levels.
#define DISCL_EXCLUSIVE 0x00000001
#define DISCL_NONEXCLUSIVE 0x00000002
// A level joins one of exclusive/nonexclusive with one of foreground/background: exclusive
// foreground is 1 | 4 = 5.
#define DISCL_FOREGROUND 0x00000004
#define DISCL_BACKGROUND 0x00000008
#define DISCL_NOWINKEY 0x00000010

// Capability flags.
#define DIDC_ATTACHED 0x00000001
#define DIDC_FORCEFEEDBACK 0x00000100

// Object types (data formats, EnumObjects).
#define DIDFT_ALL 0x00000000
#define DIDFT_RELAXIS 0x00000001
#define DIDFT_ABSAXIS 0x00000002
// The union of relative and absolute, so a bitwise test against it matches either kind;
// DIDFT_BUTTON joins its two kinds likewise.
#define DIDFT_AXIS 0x00000003
#define DIDFT_PSHBUTTON 0x00000004
#define DIDFT_TGLBUTTON 0x00000008
#define DIDFT_BUTTON 0x0000000C
#define DIDFT_POV 0x00000010
#define DIDFT_OPTIONAL 0x80000000
#define DIDFT_ANYINSTANCE 0x00FFFF00
// The instance number sits in bits 8 to 23, above the kind: push button 3 is 0x300 | 0x4 = 0x304.
#define DIDFT_MAKEINSTANCE(n) ((DWORD)((WORD)(n)) << 8)
// The WORD cast drops the high flag bits: 0x80000304 still gives 3.
#define DIDFT_GETINSTANCE(n) ((WORD)((n) >> 8))
// These belong in DIDATAFORMAT::dwFlags. Their values are the reverse of DIDFT_ABSAXIS and
// DIDFT_RELAXIS, so the two sets must not be mixed.
#define DIDF_ABSAXIS 0x00000001
#define DIDF_RELAXIS 0x00000002

// Properties.
#define DIPH_DEVICE 0
// Tells how DIPROPHEADER::dwObj is read: as an offset into the state data, or with DIPH_BYID as an
// object id. DIPH_DEVICE addresses the whole device.
#define DIPH_BYOFFSET 1
#define DIPH_BYID 2
#define DIPROPCALIBRATIONMODE_COOKED 0
#define DIPROPCALIBRATIONMODE_RAW 1

// Effects.
#define DIEFT_ALL 0x00000000
#define DIEFT_CONSTANTFORCE 0x00000001
// Says whether rgdwAxes holds object ids or data offsets; the coordinate flags below say how
// rglDirection is read.
#define DIEFF_OBJECTIDS 0x00000001
#define DIEFF_OBJECTOFFSETS 0x00000002
#define DIEFF_CARTESIAN 0x00000010
#define DIEFF_POLAR 0x00000020
#define DIEFF_SPHERICAL 0x00000040
// The DIEP flags name the DIEFFECT members that SetParameters should take, so a caller can change
// the gain without filling in the rest.
#define DIEP_DURATION 0x00000001
#define DIEP_SAMPLEPERIOD 0x00000002
#define DIEP_GAIN 0x00000004
#define DIEP_TRIGGERBUTTON 0x00000008
#define DIEP_TRIGGERREPEATINTERVAL 0x00000010
#define DIEP_AXES 0x00000020
#define DIEP_DIRECTION 0x00000040
#define DIEP_ENVELOPE 0x00000080
#define DIEP_TYPESPECIFICPARAMS 0x00000100
#define DIEP_START 0x20000000
#define DIEB_NOTRIGGER 0xFFFFFFFF
// Full scale for gains and force magnitudes: 5000 is half strength.
#define DI_FFNOMINALMAX 10000
// Effect times are in microseconds, so half a second is DI_SECONDS / 2 = 500000.
#define DI_SECONDS 1000000

// The standard objects' offsets in DIJOYSTATE and DIMOUSESTATE.
#define DIJOFS_X 0
#define DIJOFS_Y 4
#define DIJOFS_Z 8
#define DIJOFS_RX 12
#define DIJOFS_RY 16
#define DIJOFS_RZ 20
#define DIJOFS_SLIDER(n) (24 + (n)*4)
#define DIJOFS_POV(n) (32 + (n)*4)
// Buttons take one byte each: button 31 is at 48 + 31 = 79, the last byte of DIJOYSTATE.
#define DIJOFS_BUTTON(n) (48 + (n))
#define DIMOFS_X 0
#define DIMOFS_Y 4
#define DIMOFS_Z 8
#define DIMOFS_BUTTON0 12

struct DIJOYSTATE {
  LONG lX, lY, lZ;
  LONG lRx, lRy, lRz;
  LONG rglSlider[2];
  // Right is 9000, down 18000 and left 27000. Test for the centred value before treating this as
  // an angle.
  DWORD rgdwPOV[4];     // hundredths of a degree clockwise from up; 0xFFFFFFFF centred
  BYTE rgbButtons[32];  // 0x80 while down
};
// Six axes (24 bytes), two sliders (8), four POVs (16) and 32 buttons add up to 80. The DIJOFS
// offsets rely on this layout.
static_assert(sizeof(DIJOYSTATE) == 80);

struct DIMOUSESTATE {
  LONG lX, lY, lZ;  // movement since the last read
  BYTE rgbButtons[4];
};
static_assert(sizeof(DIMOUSESTATE) == 16);

// One entry of a data format: which object is wanted and the byte offset where its value goes.
struct DIOBJECTDATAFORMAT {
  const GUID* pguid;
  DWORD dwOfs;
  DWORD dwType;
  DWORD dwFlags;
};
// dwObjSize is the size of one rgodf entry, dwNumObjs their number, and dwDataSize the size of the
// state struct they describe.
struct DIDATAFORMAT {
  DWORD dwSize;
  DWORD dwObjSize;
  DWORD dwFlags;
  DWORD dwDataSize;
  DWORD dwNumObjs;
  DIOBJECTDATAFORMAT* rgodf;
};
typedef const DIDATAFORMAT* LPCDIDATAFORMAT;

// Joystick: 44 objects (X, Y, Z, Rx, Ry, Rz, two sliders, four POVs, 32 buttons), 80 bytes.
extern const DIDATAFORMAT c_dfDIJoystick;
extern const DIDATAFORMAT c_dfDIMouse;
extern const DIDATAFORMAT c_dfDIKeyboard;

struct DIDEVICEINSTANCEA {
  DWORD dwSize;
  GUID guidInstance;
  // Vendor 0x1234 with product 0x5678 gives 0x56781234.
  GUID guidProduct;  // first 32-bit word: product << 16 | vendor
  DWORD dwDevType;
  CHAR tszInstanceName[260];
  CHAR tszProductName[260];
  GUID guidFFDriver;
  WORD wUsagePage;
  WORD wUsage;
};
typedef const DIDEVICEINSTANCEA* LPCDIDEVICEINSTANCEA;
typedef BOOL(CALLBACK* LPDIENUMDEVICESCALLBACKA)(LPCDIDEVICEINSTANCEA, LPVOID);

struct DIDEVCAPS {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwDevType;
  DWORD dwAxes;
  DWORD dwButtons;
  DWORD dwPOVs;
  DWORD dwFFSamplePeriod;
  DWORD dwFFMinTimeResolution;
  DWORD dwFirmwareRevision;
  DWORD dwHardwareRevision;
  DWORD dwFFDriverVersion;
};
static_assert(sizeof(DIDEVCAPS) == 44);

struct DIDEVICEOBJECTINSTANCEA {
  DWORD dwSize;
  GUID guidType;
  DWORD dwOfs;
  DWORD dwType;  // kind | DIDFT_MAKEINSTANCE(index): the object's id
  DWORD dwFlags;
  CHAR tszName[260];
};
typedef const DIDEVICEOBJECTINSTANCEA* LPCDIDEVICEOBJECTINSTANCEA;
typedef BOOL(CALLBACK* LPDIENUMDEVICEOBJECTSCALLBACKA)(LPCDIDEVICEOBJECTINSTANCEA, LPVOID);

// Comes first in each property struct, so a pointer to it can stand for the whole. dwSize covers
// the full struct and dwHeaderSize this part: 20 and 16 for DIPROPDWORD.
struct DIPROPHEADER {
  DWORD dwSize;
  DWORD dwHeaderSize;
  DWORD dwObj;
  DWORD dwHow;
};
typedef const DIPROPHEADER* LPCDIPROPHEADER;
struct DIPROPDWORD {
  DIPROPHEADER diph;
  DWORD dwData;
};
struct DIPROPRANGE {
  DIPROPHEADER diph;
  LONG lMin;
  LONG lMax;
};

struct DIEFFECTINFOA {
  DWORD dwSize;
  GUID guid;
  DWORD dwEffType;
  DWORD dwStaticParams;
  DWORD dwDynamicParams;
  CHAR tszName[260];
};
typedef const DIEFFECTINFOA* LPCDIEFFECTINFOA;
typedef BOOL(CALLBACK* LPDIENUMEFFECTSCALLBACKA)(LPCDIEFFECTINFOA, LPVOID);

// Declared but not defined, so code using only this header can pass a pointer to an envelope, or
// null, but cannot fill one in.
struct DIENVELOPE;
struct DICONSTANTFORCE {
  LONG lMagnitude;
};
// cAxes is the length of both rgdwAxes and rglDirection. For a constant force,
// lpvTypeSpecificParams points to a DICONSTANTFORCE and cbTypeSpecificParams is its size.
struct DIEFFECT {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwDuration;  // microseconds
  DWORD dwSamplePeriod;
  DWORD dwGain;
  DWORD dwTriggerButton;
  DWORD dwTriggerRepeatInterval;
  DWORD cAxes;
  LPDWORD rgdwAxes;
  LONG* rglDirection;
  DIENVELOPE* lpEnvelope;
  DWORD cbTypeSpecificParams;
  LPVOID lpvTypeSpecificParams;
  DWORD dwStartDelay;
};
typedef const DIEFFECT* LPCDIEFFECT;

extern const GUID GUID_SysMouse;
extern const GUID GUID_SysKeyboard;
extern const GUID GUID_XAxis, GUID_YAxis, GUID_ZAxis, GUID_RxAxis, GUID_RyAxis, GUID_RzAxis, GUID_Slider;
extern const GUID GUID_POV, GUID_Button, GUID_Key;
extern const GUID GUID_ConstantForce;
// Property ids are real GUID objects here, so the reference given to SetProperty refers to actual
// storage.
extern const GUID DIPROP_RANGE;
extern const GUID DIPROP_CALIBRATIONMODE;
extern const IID IID_IDirectInput8;
#define IID_IDirectInput8A IID_IDirectInput8

struct IDirectInputEffect : IUnknown {
  virtual HRESULT SetParameters(LPCDIEFFECT effect, DWORD flags) = 0;
  virtual HRESULT Start(DWORD iterations, DWORD flags) = 0;
  virtual HRESULT Stop() = 0;
};
typedef IDirectInputEffect* LPDIRECTINPUTEFFECT;

// Declares only a subset of DirectInput's methods, so the vtable slots differ from the system
// interface; callers and implementation must both be built against this header. Lifetime follows
// IUnknown reference counting.
struct IDirectInputDevice8 : IUnknown {
  virtual HRESULT GetCapabilities(DIDEVCAPS* caps) = 0;
  virtual HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID ref, DWORD flags) = 0;
  virtual HRESULT SetProperty(REFGUID property, LPCDIPROPHEADER header) = 0;
  virtual HRESULT Acquire() = 0;
  virtual HRESULT Unacquire() = 0;
  // size is the size of the caller's struct and should match the format's dwDataSize: 80 for
  // DIJOYSTATE, 16 for DIMOUSESTATE.
  virtual HRESULT GetDeviceState(DWORD size, LPVOID data) = 0;
  virtual HRESULT SetDataFormat(LPCDIDATAFORMAT format) = 0;
  // Foreground devices are acquired and read only while hwnd is the active window (else
  // DIERR_OTHERAPPHASPRIO, and DIERR_INPUTLOST once it has lost the foreground); an exclusive mouse
  // moves relatively with no cursor (SDL's relative mode) while acquired.
  virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) = 0;
  virtual HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* info) = 0;
  virtual HRESULT CreateEffect(REFGUID effect, LPCDIEFFECT params, LPDIRECTINPUTEFFECT* out,
                               LPUNKNOWN outer) = 0;
  virtual HRESULT EnumEffects(LPDIENUMEFFECTSCALLBACKA callback, LPVOID ref, DWORD effectType) = 0;
  virtual HRESULT Poll() = 0;
};
// The A names are aliases of the same type, so either spelling can be used without a cast.
typedef IDirectInputDevice8 IDirectInputDevice8A;
typedef IDirectInputDevice8* LPDIRECTINPUTDEVICE8;
typedef IDirectInputDevice8* LPDIRECTINPUTDEVICE8A;

struct IDirectInput8 : IUnknown {
  virtual HRESULT CreateDevice(REFGUID instance, LPDIRECTINPUTDEVICE8A* out, LPUNKNOWN outer) = 0;
  virtual HRESULT EnumDevices(DWORD devClass, LPDIENUMDEVICESCALLBACKA callback, LPVOID ref, DWORD flags) = 0;
};
typedef IDirectInput8 IDirectInput8A;
typedef IDirectInput8* LPDIRECTINPUT8;
typedef IDirectInput8* LPDIRECTINPUT8A;

// version is normally DIRECTINPUT_VERSION and iid IID_IDirectInput8; outer is COM's aggregation
// argument, null when unused.
HRESULT WINAPI DirectInput8Create(HINSTANCE instance, DWORD version, REFIID iid, LPVOID* out,
                                  LPUNKNOWN outer);
