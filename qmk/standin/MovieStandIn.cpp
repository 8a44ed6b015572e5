// STAND-IN for the movie class: see PlatformStandIn.h.
#include "qmk/standin/PlatformStandIn.h"

using namespace qmk::standin;

// Records each call in the log and plays nothing; Init returns 0 when kMovie is set to fail,
// otherwise 1.
int CMovie::Init(HWND) {
  Record("CMovie::Init");
  return InitShouldFail(kMovie) ? 0 : 1;
}

int CMovie::Open(const char*) {
  Record("CMovie::Open");
  return 0;
}

void CMovie::Close() { Record("CMovie::Close"); }
void CMovie::Pause() { Record("CMovie::Pause"); }
void CMovie::Resume() { Record("CMovie::Resume"); }
