#pragma once
// STAND-IN for the platform class that WinMain starts and the window procedure stops: input
// (CInput); the real graphics class is included for the shell. It is one small source that does no
// real work, so the start-up order, failure messages and shutdown order of the shell stand and can
// be tested. The real class replaces it (its own header); delete the stand-in source then, and this
// header with it.
#include <windows.h>

#include "qmk/Graphic/Graphic.h"

#include <string>
#include <vector>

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

namespace qmk::standin {

enum PlatformClass { kInput, kClassCount };

// Makes the class's Init fail (with a DirectX failure record), for tests of the start-up.
void SetInitFailure(PlatformClass which, bool fail);
bool InitShouldFail(PlatformClass which);
// Every stand-in call in order ("CInput::Init", "CInput::Term", ...), for tests.
std::vector<std::string>& CallLog();
void Record(const char* call);

}  // namespace qmk::standin
