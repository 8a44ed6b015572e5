#pragma once
// Shared pieces of the sound tests: the sound device over the manual mixer, the mix, and waits
// with a time-out (Watchdog.h).
#include <dsound.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dsound/Mixer.h"
#include "qmk/qmkSound/Sound.h"
#include "Watchdog.h"

inline std::vector<std::int16_t> MixStereo(std::uint32_t frames) {
  std::vector<std::int16_t> out(std::size_t(frames) * 2);
  dsound::MixFrames(out.data(), frames);
  return out;
}

// The sound device with its real threads over the manual mixer, for one test (call from SetUp).
inline void StartManualSound() {
  dsound::SetManualMode(true);
  ASSERT_TRUE(CSound::Init(nullptr));
}

// Its end (call from TearDown): every buffer must be gone.
inline void StopManualSound() {
  CSound::Term();
  EXPECT_EQ(dsound::LiveBufferCount(), 0);
  dsound::SetManualMode(false);
}
