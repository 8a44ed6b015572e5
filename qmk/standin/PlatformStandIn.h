#pragma once
// STAND-INS for the platform classes that WinMain starts and the window procedure stops: sound
// (CSound), input (CInput), movie (CMovie); the real graphics class is included for the shell. Each
// is one small source that does no real work, so the start-up order, failure messages and shutdown order of the shell stand and can
// be tested. The real classes replace them one by one (their own headers); delete each stand-in
// source then, and this header with the last of them.
#include <windows.h>

#include "qmk/Graphic/Graphic.h"

#include <string>
#include <vector>

class CSound {
 public:
  static int Init(HWND hwnd);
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

// Numbered as the start-up order (the graphics class is real and starts first).
enum PlatformClass { kGraphic, kSound, kInput, kMovie, kClassCount };

// Makes the class's Init fail (with a DirectX failure record), for tests of the start-up.
void SetInitFailure(PlatformClass which, bool fail);
bool InitShouldFail(PlatformClass which);
// Every stand-in call in order ("CGraphic::Init", "CMovie::Close", ...), for tests.
std::vector<std::string>& CallLog();
void Record(const char* call);

}  // namespace qmk::standin
