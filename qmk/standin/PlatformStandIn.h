#pragma once
// STAND-IN for the last platform class that WinMain starts and the window procedure stops: the
// movie (CMovie); the real graphics class is included for the shell. It does no real work, so the
// start-up order, failure messages and shutdown order of the shell stand and can
// be tested. The real classes replace them one by one (their own headers); delete each stand-in
// source then, and this header with the last of them.
#include <windows.h>

#include "qmk/Graphic/Graphic.h"

#include <string>
#include <vector>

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
enum PlatformClass { kGraphic, kMovie, kClassCount };

// Makes the class's Init fail (with a DirectX failure record), for tests of the start-up.
void SetInitFailure(PlatformClass which, bool fail);
bool InitShouldFail(PlatformClass which);
// Every stand-in call in order ("CGraphic::Init", "CMovie::Close", ...), for tests.
std::vector<std::string>& CallLog();
void Record(const char* call);

}  // namespace qmk::standin
