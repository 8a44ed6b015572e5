// STAND-IN support: see PlatformStandIn.h.
#include <mutex>

#include "qmk/qmkDebug.h"
#include "qmk/standin/PlatformStandIn.h"

namespace qmk::standin {

namespace {
bool g_bFail[kClassCount];
std::mutex g_lock;
}  // namespace

void SetInitFailure(PlatformClass which, bool fail) { g_bFail[which] = fail; }

bool InitShouldFail(PlatformClass which) {
  if (!g_bFail[which]) return false;
  // What a failing DirectX call of the class leaves behind.
  DxCheck(E_FAIL, __FILE__, __LINE__, "stand-in class set to fail");
  return true;
}

std::vector<std::string>& CallLog() {
  static auto* log = new std::vector<std::string>;
  return *log;
}

void Record(const char* call) {
  std::lock_guard<std::mutex> lock(g_lock);
  CallLog().push_back(call);
}

}  // namespace qmk::standin
