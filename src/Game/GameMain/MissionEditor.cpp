/*
 * Edits one mission record value at a time: a line number picks the field, a step changes it by
 * that field's own rule, and a formatter prints it. No state is kept between calls, so the step
 * and format switches must agree on which field a line stands for. Saving is separate: the writer
 * takes finished bytes and knows nothing of the record.
 */
#include "Game/GameMain/MissionEditor.h"

#include <algorithm>
#include <cstdio>

#include "Game/GameData/MasterRecords.h"
#include "qmk/qmkBase/DebugPrint.h"
#include "qmk/qmkBase/HostFile.h"
#include "qmk/qmkBase/qmkAppData.h"

int MissionEdit_Wrap(int value, int delta, int lo, int hi) {
  // The C++ remainder keeps the sign of the dividend, so n is added and the remainder taken again.
  // Hole 0 stepped by -1 within 0-17 gives (-1 + 18) % 18 = 17. An empty range (hi = lo - 1) would
  // divide by zero.
  const int n = hi - lo + 1;
  return ((value - lo + delta) % n + n) % n + lo;
}

bool MissionEdit_Repeats(int line) {
  switch (line) {
    case MEDIT_TIME:
    case MEDIT_POWER:
    case MEDIT_NEARPIN:
    case MEDIT_WINDPOW:
    case MEDIT_WINDDIR:
      return true;
    default:
      return false;
  }
}

void MissionEdit_Step(MissionRecord& m, int line, int delta) {
  switch (line) {
    case MEDIT_HOLE:
      m.m_nHole = MissionEdit_Wrap(m.m_nHole, delta, 0, 17);
      break;
    // With 3 successes needed, 20 stepped up wraps to 0 and is lifted to 3, while 3 stepped down
    // gives 2 and is lifted back to 3.
    case MEDIT_TRY_MAX:
      // Fewer tries than successes could never be cleared; only this line's own change lifts it.
      m.m_nTryMax = std::max(MissionEdit_Wrap(m.m_nTryMax, delta, 0, 20), m.m_nTryNum);
      break;
    case MEDIT_TRY_NUM:
      m.m_nTryNum = std::max(m.m_nTryNum + delta, 1);
      break;
    case MEDIT_CUP_POS:
      m.m_nKind = MissionEdit_Wrap(m.m_nKind, delta, 0, 2);
      break;
    case MEDIT_TIME:
      m.m_nTimeLimit = std::max(m.m_nTimeLimit + 1000 * delta, 0);
      break;
    case MEDIT_POWER:
      // Zero switches the demand off: MissionTrySucceeds then skips its power test.
      m.m_nPower = std::clamp(m.m_nPower + 5 * delta, 0, 90);
      break;
    case MEDIT_NEARPIN: {
      // Less than a tenth is no distance at all: the mission then asks for the hole.
      const float d = m.m_fNearPin + 0.1f * static_cast<float>(delta);
      // From 0 a step up gives 0.1, which is not below the bound and stays; a step down gives -0.1
      // and falls back to 0.
      m.m_fNearPin = d < 0.1f ? 0.0f : d;
      break;
    }
    case MEDIT_WEATHER:
      m.m_nZero = MissionEdit_Wrap(m.m_nZero, delta, 0, 3);
      break;
    case MEDIT_WINDPOW:
      m.m_anMinusOne[0] = std::clamp(m.m_anMinusOne[0] + delta, -1, 10);
      break;
    case MEDIT_WINDDIR:
      m.m_anMinusOne[1] = std::clamp(m.m_anMinusOne[1] + delta, -1, 360);
      break;
    case MEDIT_INPUT:
      m.m_ucFairway = m.m_ucFairway == 1 ? 0 : 1;
      break;
    default:
      break;
  }
}

// The result is a cursor, one above the tee position: tee 1 stepped up gives 2 + 1, which wraps to
// 0.
int MissionEdit_TeeCursor(int tee, int delta) { return MissionEdit_Wrap(tee + 1, delta, 0, 2); }

int MissionEdit_FormatLine(char* out, std::size_t size, const MissionRecord& m, int line, int editMission) {
  // The snprintf result is the length the whole text needs, so a value of `size` or more means it
  // was cut.
  switch (line) {
    case MEDIT_HOLE:
      return std::snprintf(out, size, "HOLE_NO=%d\n", m.m_nHole + 1);
    case MEDIT_TRY_MAX:
      return std::snprintf(out, size, "TRY_MAX=%d\n", m.m_nTryMax);
    case MEDIT_TRY_NUM:
      return std::snprintf(out, size, "TRY_NUM=%d\n", m.m_nTryNum);
    case MEDIT_CUP_POS:
      return std::snprintf(out, size, "CUP_POS=%d\n", m.m_nKind);
    case MEDIT_TIME:
      return std::snprintf(out, size, "TIME___=%d msec\n", m.m_nTimeLimit);
    case MEDIT_POWER:
      return std::snprintf(out, size, "POWER__=%2d per\n", m.m_nPower);
    case MEDIT_NEARPIN:
      return std::snprintf(out, size, "NEARPIN=%3.2f m\n", static_cast<double>(m.m_fNearPin));
    case MEDIT_WEATHER:
      return std::snprintf(out, size, "WEATHER=%d\n", m.m_nZero);
    case MEDIT_WINDPOW:
      return std::snprintf(out, size, "WINDPOW=%d\n", m.m_anMinusOne[0]);
    case MEDIT_WINDDIR:
      return std::snprintf(out, size, "WINDDIR=%d\n", m.m_anMinusOne[1]);
    case MEDIT_INPUT:
      return std::snprintf(out, size, "INPUT__=%s\n", m.m_ucFairway == 1 ? "true" : "false");
    case MEDIT_TEE_POS:
      return std::snprintf(out, size, "TEE_POS=%d\n", m.m_nTeeChoice);
    case MEDIT_MISSION:
      return std::snprintf(out, size, "MISSION=%d\n", editMission + 1);
    default:
      if (size) out[0] = '\0';
      return 0;
  }
}

bool MissionEdit_WriteUserFile(const char* name, const void* data, std::size_t size) {
  char consolePath[64];
  char host[MAX_PATH];
  std::snprintf(consolePath, sizeof consolePath, "/%s", name);
  // A failed path and a failed open both end as -1. Binary mode keeps each newline a single byte.
  const int fd = qmkMakeAppDataPath(host, consolePath) == 0
                     ? sceOpen(host, CRT_O_WRONLY | CRT_O_CREAT | CRT_O_TRUNC | CRT_O_BINARY)
                     : -1;
  if (fd < 0) {
    AppLog("mission editor: cannot open %s for writing\n", name);
    return false;
  }
  const int n = static_cast<int>(size);
  // The result is kept until after the close, so the handle is released on a short write too.
  const bool ok = sceWrite(fd, data, n) == n;
  HostFileClose(fd);
  if (!ok) AppLog("mission editor: %s written short\n", name);
  return ok;
}
