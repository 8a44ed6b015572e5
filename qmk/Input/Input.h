#pragma once
// The DirectInput layer of the game program: controller settings, the chosen game controllers and
// the system mouse, their states, and a constant-force effect for vibration.
#include <dinput.h>
#include <windows.h>

class CInput {
 public:
  struct Effect {
    DWORD axes[2];
    LONG directions[2];
    DICONSTANTFORCE force;
    DIEFFECT DIE;
  };
  struct Entry {
    GUID guid;  // instance GUID; all zero = no device
    IDirectInputDevice8* pDID;
    Effect effect;
    float lastChange;  // application seconds of the last force change
    IDirectInputEffect* pDIE;
  };
  enum {
    ENTRY_KEYBOARD,
    ENTRY_SPECIAL_A,
    ENTRY_SPECIAL_B,
    ENTRY_PAD,
    ENTRY_SPECIAL_POV,
    ENTRY_MOUSE,
    ENTRY_COUNT
  };

  static int ReadOption();
  static int Init(HWND hwnd);
  static void Term();
  static void ReleaseDevice(int nID);
  static int Poll();
  // The frame loop's keyboard snapshot into m_KeyState: a key down in any snapshot since the pad
  // emulation last read stays down until that read, so a press during a slow frame is not lost.
  static void TakeKeyboardState();
  static void KeyStateRead();
  static int ReadDevice(int nID);
  static void SetKeyMode(int n);
  static int SetForce(int nID, const BYTE* actuator);
  static int CreateDevice(int nID);

  // Settings.
  static DWORD m_dwController;
  static GUID m_guidProduct;
  static DWORD m_dwFfb;
  static LONG m_OfsJoy[44];
  // "joystick.dat" under HKEY_LOCAL_MACHINE: the settings tool's calibration of a train-style
  // controller's brake lever (raw X readings: left end of the release range, both ends of the hold
  // range, the emergency position); all 0 until one was stored.
  static LONG m_CalibrationData[4];
  static DWORD m_dwInputKind;

  static IDirectInput8* m_pDI;
  static HWND m_hWnd;
  static Entry m_InputTable[ENTRY_COUNT];
  static DIJOYSTATE m_JoyState;
  static DIMOUSESTATE m_MouseState;
  static BYTE m_KeyState[256];  // the frame loop fills it through TakeKeyboardState
  static DWORD m_dwKeyMode;     // keyboard mode word of the pad emulation

  // The graphics settings' "windowed", given by the shell before Init: in a window the mouse is
  // shared, in full screen it is taken exclusively.
  static bool m_bWindowed;
  // The program instance DirectInput is created for, given by the shell before Init.
  static HINSTANCE m_hInstance;
};

// 0 while Shift is down; else the input kind, or 6 when its device is missing or cannot be acquired.
int GetConnectedPadKind();

// The default object-to-offset table of the mapped game pad.
extern const LONG (&g_DefaultOfsJoy)[44];
