// STAND-IN for the sound class: see PlatformStandIn.h.
#include "qmk/standin/PlatformStandIn.h"

using namespace qmk::standin;

int CSound::Init(HWND) {
  Record("CSound::Init");
  return InitShouldFail(kSound) ? 0 : 1;
}

void CSound::Term() { Record("CSound::Term"); }
