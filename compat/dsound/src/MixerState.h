#pragma once
// The mixer's shared state: one lock over every buffer's play state, the live buffers, the audio
// device and the mixing scratch.
#include <cstdint>
#include <mutex>
#include <vector>

namespace dsound::detail {

class SoundBuffer;

struct MixerState {
  std::mutex lock;
  std::vector<SoundBuffer*> buffers;
  std::vector<float> scratch;
  bool manual = false;
  std::uint32_t device = 0;  // SDL audio device, 0 = none
  int deviceUsers = 0;
};

MixerState& Mixer();

}  // namespace dsound::detail
