#pragma once
// STAND-INS for the platform classes that WinMain starts and the window procedure stops: graphics
// (CGraphic), input (CInput), movie (CMovie). Each is one small source that does no
// real work, so the start-up order, failure messages and shutdown order of the shell stand and can
// be tested. The real classes replace them one by one (their own headers); delete each stand-in
// source then, and this header with the last of them.
#include <windows.h>

#include <string>
#include <vector>

class CGraphic {
 public:
  struct Option {
    DWORD windowed;
    DWORD scrwidth;
    DWORD scrheight;
  };
  static Option m_Option;
  // Reads "windowed", "scrwidth" and "scrheight" (defaults 1, 640, 480).
  static void ReadOption();
  static int Init(HWND hwnd);
  // 1 while the device is usable, 0 while lost.
  static int Reset();
  static void SetGamma(float gamma, int apply);
  static void Term();
};

class CInput {
 public:
  static BYTE m_KeyState[256];
  static void ReadOption();
  static int Init(HWND hwnd);
  static void Term();
  // The system mouse (entry 5 of the device table) is never open here.
  static bool IsMouseOpen() { return false; }
  static int Poll(int index);
};

class CMovie {
 public:
  static int Init(HWND hwnd);
  static int Open(const char* name);
  static void Close();
  static void Pause();
  static void Resume();
};

namespace qmk::standin {

enum PlatformClass { kGraphic, kInput, kMovie, kClassCount };

// Makes the class's Init fail (with a DirectX failure record), for tests of the start-up.
void SetInitFailure(PlatformClass which, bool fail);
bool InitShouldFail(PlatformClass which);
// Every stand-in call in order ("CGraphic::Init", "CMovie::Close", ...), for tests.
std::vector<std::string>& CallLog();
void Record(const char* call);
// Gamma applications seen, for tests of activation.
struct GammaCall {
  float gamma;
  int apply;
};
std::vector<GammaCall>& GammaLog();

}  // namespace qmk::standin
