// The voice thread and its turn.
#include "GameSystem/VoiceThread.h"

#include <cstdio>

#include "GameSystem/VoiceQueue.h"
#include "qmk/console/ConsoleThread.h"

namespace {

// The one stream player as the voice thread drives it.
class CVoiceStreamPlayer : public IVoicePlayer {
 public:
  bool Start(const char* header, const char*) override { return g_VoiceStream.Start(header); }
  // Play is tried only once the stream is ready; until then each call returns false and the caller
  // asks again.
  bool ConfirmStart() override { return g_VoiceStream.IsReady() && g_VoiceStream.Play(); }
  // The platform streams fill themselves: nothing to step here.
  void Step() override {}
  bool Stop() override { return g_VoiceStream.Terminate() && g_VoiceStream.Stop(); }
};

}  // namespace

// The folder is the number divided by 10 without the rest: 46 gives VAG/04/046.wav.
void VoiceFileName(char* out, unsigned size, std::int32_t n) {
  std::snprintf(out, size, "VAG/%02d/%03d.wav", static_cast<int>(n / 10), static_cast<int>(n));
}

void VoiceStreamInit() { g_VoiceStream.Init(); }

void VoiceThreadStep(VoiceThreadState& s, IVoicePlayer& player) {
  g_bVoiceBusy = 1;
  // One request at most is taken per turn, and none while a stop or a number is still open, so
  // requests are carried out in the order they were queued.
  if (g_nVoiceRead != g_nVoiceWrite && !s.stopPending && s.waiting < 0) {
    const std::int32_t request = g_VoiceQueue[g_nVoiceRead];
    if (request >= 0) {
      s.waiting = request;
    } else {
      s.stopPending = true;
    }
    g_nVoiceRead = (g_nVoiceRead + 1) % VOICE_QUEUE_SIZE;
  }
  if (s.starting) {
    if (player.ConfirmStart()) {
      // The number is kept until the start is confirmed, which holds back the next request until
      // then.
      s.waiting = -1;
      s.starting = false;
      s.turns = 1;
    }
  } else {
    player.Step();
    // turns is 1 at the confirmation and has to pass 10, so a stop is tried on the 11th turn after
    // it at the earliest.
    if (s.turns > kVoiceSpacingTurns && s.stopPending) {
      if (!s.playing) {
        // Nothing plays, so the stop is simply dropped.
        s.stopPending = false;
      } else if (player.Stop()) {
        // When Stop fails, the request stays pending and the next turn tries again.
        s.stopPending = false;
        s.turns = 0;
        s.playing = false;
      }
    } else if (!s.playing && !s.stopPending) {
      if (s.waiting < 0) {
        ++s.turns;
      } else {
        char name[32];
        VoiceFileName(name, sizeof name, s.waiting);
        // A refused start leaves the number waiting, so the next turn tries it again.
        if (player.Start(name, name)) s.starting = s.playing = true;
      }
    } else {
      // A new number replaces a playing stream: stop it first.
      if (s.waiting >= 0 && s.turns > kVoiceSpacingTurns && !s.stopPending && s.playing) s.stopPending = true;
      ++s.turns;
    }
  }
  g_bVoiceBusy = 0;
}

void VoiceThreadProc(void*) {
  g_bVoiceBusy = 1;
  VoiceStreamInit();
  VoiceThreadState state;
  CVoiceStreamPlayer player;
  for (;;) {
    VoiceThreadStep(state, player);
    ConsoleThreadYield(0);
  }
}
