// The mix of every playing buffer into the 48 kHz stereo output, and the manual mode for tests.
#include "dsound/Mixer.h"

#include <algorithm>
#include <cmath>

#include "MixerState.h"
#include "SoundBuffer.h"

namespace dsound {

namespace detail {
// Sums the playing buffers into a float accumulator and writes it out as 16-bit samples, holding
// the one mixer lock throughout. Whoever calls MixFrames drives playback, since the play cursors
// advance by the frames asked for.
MixerState& Mixer() {
  static MixerState state;
  return state;
}
}  // namespace detail

void SetManualMode(bool manual) {
  std::lock_guard<std::mutex> guard(detail::Mixer().lock);
  detail::Mixer().manual = manual;
}

bool IsManualMode() {
  std::lock_guard<std::mutex> guard(detail::Mixer().lock);
  return detail::Mixer().manual;
}

void MixFrames(std::int16_t* out, std::uint32_t frames) {
  detail::MixerState& mixer = detail::Mixer();
  std::lock_guard<std::mutex> guard(mixer.lock);
  std::vector<float>& acc = mixer.scratch;
  acc.assign(std::size_t(frames) * 2, 0.0f);
  for (detail::SoundBuffer* buffer : mixer.buffers)
    if (buffer->playing()) buffer->Mix(acc.data(), frames);
  // Without an output the buffers have still advanced and set their events; only the samples are
  // dropped.
  if (!out) return;
  for (std::size_t i = 0; i < acc.size(); ++i) {
    // Two samples of 30000 add up to 60000 and are held at 32767 instead of wrapping to a negative
    // value.
    const float v = std::clamp(acc[i], -32768.0f, 32767.0f);
    out[i] = static_cast<std::int16_t>(std::lrintf(v));
  }
}

int LiveBufferCount() {
  std::lock_guard<std::mutex> guard(detail::Mixer().lock);
  return static_cast<int>(detail::Mixer().buffers.size());
}

}  // namespace dsound
