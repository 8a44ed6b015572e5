/*
 * Decides for each frame whether it is drawn, by comparing the clock with a schedule that advances
 * 1/60 s per call. Registry settings supply the reset time, the wait margin and the skip limit.
 * The drawing hooks switch the limit between 0 and the stored value, and FrameSkipDecide reads it
 * on its next call. The state is plain globals without locking.
 */
#include "qmk/qmkApp/FrameSkip.h"
#include "qmk/qmkBase/qmkSettings.h"

#include <windows.h>

#include "qmk/Gs/GsFramePacing.h"

namespace {

// The margin is how long before the due time the sleep ends: entry 0 leaves 1/60 s, entry 10
// sleeps up to the due time itself.
const float kWaitMargin[11] = {1.0f / 60,  1.0f / 70,  1.0f / 80,  1.0f / 90,  1.0f / 100, 1.0f / 110,
                               1.0f / 120, 1.0f / 130, 1.0f / 140, 1.0f / 150, 0.0f};

constexpr FrameSettings kDefaultFrameSettings = {DefaultSetting("framereset"), DefaultSetting("frameskip"),
                                                 DefaultSetting("framewait"),  DefaultSetting("rendpow"),
                                                 DefaultSetting("showframe"),  DefaultSetting("shadow")};

FrameSettings g_Settings = kDefaultFrameSettings;

float g_fResetTime = 1.0f / 6;
float g_fWaitMargin = 1.0f / 60;
std::int32_t g_nSkipLimit = 0;
bool g_bStarted = false;
float g_fNextFrameTime = 0.0f;
float g_fLastDrawTime = 0.0f;
std::int32_t g_nSkipCount = 0;

std::int32_t ReadInt(HKEY key, const char* name, std::int32_t current) {
  DWORD value = 0;
  DXUtil_ReadIntRegKey(key, name, &value, static_cast<DWORD>(current));
  return static_cast<std::int32_t>(value);
}

}  // namespace

int ReadFrameOption() {
  HKEY key = nullptr;
  // Without the key, the reset time and margin in effect stay as they are too.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 1;
  g_Settings.framereset = ReadInt(key, "framereset", g_Settings.framereset);
  g_Settings.frameskip = ReadInt(key, "frameskip", g_Settings.frameskip);
  g_Settings.framewait = ReadInt(key, "framewait", g_Settings.framewait);
  g_Settings.rendpow = ReadInt(key, "rendpow", g_Settings.rendpow);
  g_Settings.showframe = ReadInt(key, "showframe", g_Settings.showframe);
  g_Settings.shadow = ReadInt(key, "shadow", g_Settings.shadow);
  RegCloseKey(key);
  SetFrameResetRate(g_Settings.framereset);
  SetFrameWaitIndex(g_Settings.framewait);
  return 1;
}

void SetFrameResetRate(int n) {
  if (n == 0) n = g_Settings.framereset;
  // A stored 0 as well gives an infinite reset time: late frames are skipped without limit.
  g_fResetTime = 1.0f / static_cast<float>(n);
}

void SetFrameWaitIndex(int i) {
  // A stored -1 comes back as -1 here, and the clamp then makes it entry 0.
  if (i < 0) i = g_Settings.framewait;
  // The table holds 0-10; a stored value outside reads the nearest entry, not past the table.
  if (i < 0) i = 0;
  if (i > 10) i = 10;
  g_fWaitMargin = kWaitMargin[i];
}

int FrameSkipDecide() {
  const float now = DXUtil_Timer(TIMER_GETAPPTIME);
  if (!g_bStarted) {
    g_bStarted = true;
    g_fNextFrameTime = now;
    g_fLastDrawTime = now;
  }
  const float ahead = g_fNextFrameTime - now;
  // A late frame is skipped, unless the last drawn one is further back than the reset time. With
  // 1/6 s, that is ten frame periods; the schedule then restarts from now and this frame is drawn.
  if (ahead < 0.0f) {
    if (now - g_fLastDrawTime > g_fResetTime) {
      g_nSkipCount = 0;
      g_fNextFrameTime = now;
      g_fLastDrawTime = now;
    } else {
      ++g_nSkipCount;
    }
  } else if (g_nSkipCount < g_nSkipLimit) {
    // Early frames are skipped up to the limit: with a limit of 2, the count goes 1, 2, then back
    // to 0, so one frame in three is drawn.
    ++g_nSkipCount;
  } else {
    // A lead of 20 ms with a margin of 1/60 s sleeps 3 ms, as the cast drops the fraction.
    if (ahead > g_fWaitMargin) Sleep(static_cast<DWORD>((ahead - g_fWaitMargin) * 1000.0f));
    g_nSkipCount = 0;
    g_fLastDrawTime = now;
  }
  g_fNextFrameTime += 1.0f / 60.0f;
  return g_nSkipCount == 0 ? 1 : 0;
}

int GetShadowSetting() { return g_Settings.shadow; }

void FrameSkipOnMicroProgramStart() { g_nSkipLimit = g_Settings.frameskip; }
void FrameSkipOnDrawBegin() { g_nSkipLimit = 0; }

void InstallFramePacingHooks() {
  GsSetFramePacingHooks({&FrameSkipOnDrawBegin, &FrameSkipOnMicroProgramStart});
}

FrameSettings& GetFrameSettings() { return g_Settings; }
float GetFrameResetTime() { return g_fResetTime; }
float GetFrameWaitMargin() { return g_fWaitMargin; }

void ResetFramePacingForTest() {
  g_Settings = kDefaultFrameSettings;
  g_fResetTime = 1.0f / 6;
  g_fWaitMargin = 1.0f / 60;
  g_nSkipLimit = 0;
  g_bStarted = false;
  g_fNextFrameTime = 0.0f;
  g_fLastDrawTime = 0.0f;
  g_nSkipCount = 0;
}
