#pragma once
// Test seam of the DirectShow substitute: where decoded movie sound goes.
#include <cstdint>
#include <functional>

#include "dshow.h"

namespace dshow {

// Receives interleaved signed 16-bit stereo at the movie's own rate, with the graph's volume in
// hundredths of a decibel, instead of the DirectSound substitute. No sink set: the sound plays.
using AudioSink = std::function<void(const std::int16_t* samples, int frames, int rate, LONG volume)>;
void SetAudioSink(AudioSink sink);

}  // namespace dshow
