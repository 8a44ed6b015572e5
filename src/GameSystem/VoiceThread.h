#pragma once
// The voice thread: takes the voice queue's requests one at a time and starts and stops the
// streams, keeping at least 10 turns (frames) between a confirmed start and the next stop.
#include <cstdint>

// What the voice thread drives: the stream player, or a recording fake in tests.
class IVoicePlayer {
 public:
  virtual ~IVoicePlayer() = default;
  // Takes a header name and a data name (the same file); true when accepted.
  virtual bool Start(const char* header, const char* data) = 0;
  // True once the platform stream runs and the player confirms the start.
  virtual bool ConfirmStart() = 0;
  // One update step of the player.
  virtual void Step() = 0;
  // The stop check and the stop; true when both succeeded.
  virtual bool Stop() = 0;
};

// The thread's state across its turns.
struct VoiceThreadState {
  std::int32_t waiting = -1;  // number taken and not yet started
  bool stopPending = false;
  std::int32_t turns = 0;  // since the last confirmed start or stop
  bool starting = false;   // a start was issued and is not yet confirmed
  bool playing = false;    // a stream was started and not stopped
};

constexpr std::int32_t kVoiceSpacingTurns = 10;

// One turn of the voice thread (everything but the hand-over of the baton).
void VoiceThreadStep(VoiceThreadState& state, IVoicePlayer& player);
// "VAG/%02d/%03d.wav" of the number into out (at least 32 bytes).
void VoiceFileName(char* out, unsigned size, std::int32_t n);
// CADPCMEx::Init on the stream player: its two streams.
void VoiceStreamInit();
// The voice thread's entry; never returns.
void VoiceThreadProc(void* argument);
