#pragma once
// The mixer under the DirectSound substitute, and its test seam.
#include <cstdint>

namespace dsound {

// Output: 48,000 stereo frames of signed 16-bit samples per second.
constexpr std::uint32_t kMixRate = 48000;

// Manual mode (set before DirectSoundCreate8): no audio device is opened and nothing plays by
// itself; play cursors move only when MixFrames is called.
void SetManualMode(bool manual);
bool IsManualMode();

// Mixes the next frames of every playing buffer into out (2 samples per frame), advancing their
// play cursors and setting the events of the notification positions passed. The audio device's
// callback calls this in normal mode.
void MixFrames(std::int16_t* out, std::uint32_t frames);

// Buffers alive (created and not yet released), for leak checks in tests.
int LiveBufferCount();

}  // namespace dsound
