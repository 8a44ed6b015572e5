// STAND-IN for the graphics class: see PlatformStandIn.h.
#include "qmk/qmkDebug.h"
#include "qmk/standin/PlatformStandIn.h"

using namespace qmk::standin;

CGraphic::Option CGraphic::m_Option = {1, 640, 480};

// Each current value doubles as the default for its read, so a missing entry changes nothing, and
// without the key the initial 1, 640 and 480 remain.
void CGraphic::ReadOption() {
  Record("CGraphic::ReadOption");
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\QUELLMARK\\ポルメラ 岬のロングショット！ 体験版", 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return;
  DXUtil_ReadIntRegKey(key, "windowed", &m_Option.windowed, m_Option.windowed);
  DXUtil_ReadIntRegKey(key, "scrwidth", &m_Option.scrwidth, m_Option.scrwidth);
  DXUtil_ReadIntRegKey(key, "scrheight", &m_Option.scrheight, m_Option.scrheight);
  RegCloseKey(key);
}

int CGraphic::Init(HWND) {
  Record("CGraphic::Init");
  // A forced failure returns 0 before the log line, though the call has already been recorded.
  if (InitShouldFail(kGraphic)) return 0;
  AppLog("CGraphic::Init: stand-in graphics class, nothing is drawn\n");
  return 1;
}

int CGraphic::Reset() { return 1; }

// Changes no display setting; the arguments are only appended to GammaLog in call order.
void CGraphic::SetGamma(float gamma, int apply) { GammaLog().push_back(GammaCall{gamma, apply}); }

void CGraphic::Term() { Record("CGraphic::Term"); }
