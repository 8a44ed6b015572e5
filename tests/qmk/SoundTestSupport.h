#pragma once
// Shared pieces of the sound tests: the manual mixer, and waits with a time-out.
#include <dsound.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "dsound/Mixer.h"

// Every wait for a sound thread gives up after this long, so a deadlock fails the test.
constexpr int kSoundTimeoutMs = 5000;

inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = kSoundTimeoutMs) {
  for (int waited = 0; waited < timeoutMs; ++waited) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

inline std::vector<std::int16_t> MixStereo(std::uint32_t frames) {
  std::vector<std::int16_t> out(std::size_t(frames) * 2);
  dsound::MixFrames(out.data(), frames);
  return out;
}
