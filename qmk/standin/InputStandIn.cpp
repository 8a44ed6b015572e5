// STAND-IN for the input class: see PlatformStandIn.h.
#include "qmk/standin/PlatformStandIn.h"

using namespace qmk::standin;

// Records ReadOption, Init and Term in the call log; Init returns 0 when kInput is set to fail.
BYTE CInput::m_KeyState[256];

void CInput::ReadOption() { Record("CInput::ReadOption"); }

int CInput::Init(HWND) {
  Record("CInput::Init");
  return InitShouldFail(kInput) ? 0 : 1;
}

void CInput::Term() { Record("CInput::Term"); }

int CInput::Poll(int) { return 1; }
