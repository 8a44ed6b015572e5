#pragma once
// The playthrough a new player makes, as a pad script: the title, the top menu, stroke play, golfer 0,
// course 0 over three holes with every shot swung on the stick until each hole ends, the score cards,
// the result screens when the round has them, the club house again and out through the quit
// question. A run plays it in the program's own WinMain inside a process of its own (forked), on its
// own copy of the demo folder.
#include <d3d8threads.h>
#include <dinputseam.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "GameRand.h"
#include "Game/Ball/Ball.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/RoundCourse.h"
#include "Game/GameMain/GameMain.h"
#include "Lib/Utillty/RandomSeeds.h"
#include "qmk/Graphic/Graphic.h"
#include "PadScript.h"
#include "ScratchHome.h"
#include "qmk/Graphic/FrameCapture.h"
#include "qmk/qmkApp/qmkApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand);

namespace playthrough {

using Control = PadScript::Control;

// One run's folder: the program's working folder with the demo data, its per-user folders and the
// frames the script saved.
struct RunFolder {
  std::string root;
  std::string Log() const { return root + "/data/QUELLMARK/Pelmo21t/log.txt"; }
  std::string Save() const { return root + "/data/QUELLMARK/Pelmo21t/DOZIDI-61094/DOZIDI-61094"; }
  std::string Frame(const std::string& name) const { return root + "/frames/" + name + ".bmp"; }
  std::string Outcome() const { return root + "/script.txt"; }
};

// The value the round's set-up draws while the playthrough holds its generator.
inline int FixedDraw() { return 0; }

// Asks for the next presented frame under the name.
inline PadScript::Action Capture(const RunFolder& run, const std::string& name) {
  const std::string path = run.Frame(name);
  return PadScript::Do([path](PadScript&) { FrameCaptureRequest(path); });
}

// The current shot as the player reads it off the screen: distance to the pin and the chosen club's
// reach at full power, and the gauge's rise a frame.
struct ShotView {
  float pinDistance = 0, clubDistance = 0, gaugeStep = 0;
  bool putt = false;
};
inline ShotView LookAtShot() {
  ShotView view;
  if (!g_pGameState || !g_pGameMain || !g_pGameMain->GetBall()) return view;
  CRoundState& round = g_pGameState->m_Round;
  const Vector4 ball = g_pGameMain->GetBall()->m_vPosition, pin = RoundCourse_GetPinPosition();
  view.pinDistance = std::hypot(pin.x - ball.x, pin.z - ball.z);
  view.clubDistance = round.GetClubDistance();
  view.gaugeStep = round.GetGaugeSpeed();
  view.putt = round.m_nClubKind == 3;
  return view;
}

// The round: at each aiming the stick is pulled back for as many frames as the distance asks of the
// club (the gauge rises a step a frame) and pushed forward; a swing the game did not take is swung
// again; each hole's score card is closed; the round's end hands over to the results.
inline PadScript::Action PlayRound(const RunFolder& run) {
  struct State {
    int phase = 0, hold = 0, shots = 0, tries = 0, remainAt = -1;
    bool flightSeen = false, puttSeen = false, addressSeen = false, scoreCardSeen = false;
    std::string capture;
  };
  auto state = std::make_shared<State>();
  return [state, run](PadScript& s) {
    State& st = *state;
    if (s.FrameNumber() == st.remainAt) FrameCaptureRequest(run.Frame("remain"));
    switch (st.phase) {
      case 0:  // aiming, the score card, or the round's end
        // The round's end: its results, or the exit of a trial round whose hole was given up.
        if (s.Seen("round: step 34\n") || s.Seen("round: step 41\n")) return true;
        if (s.Take("round: step 22\n")) {
          st.phase = 4;
          st.tries = s.FrameNumber();
          return false;
        }
        if (s.Take("round: step 10\n")) {
          GameRandSetSource(nullptr);
          GameSrand(1000u + static_cast<unsigned>(st.shots));
          for (int i = 0; i < kRandomSeedSlotCount; ++i)
            g_RandomSeedSlots[i] = 7919u * static_cast<unsigned>(st.shots + 1) + static_cast<unsigned>(i);
          const ShotView view = LookAtShot();
          const float share =
              view.clubDistance > 0 ? std::min(1.0f, view.pinDistance / view.clubDistance) : 1.0f;
          st.hold = std::max(3, static_cast<int>(std::lround(share / std::max(view.gaugeStep, 0.001f))));
          // The first address and the first putt are kept once the view has settled.
          st.capture.clear();
          if (!st.addressSeen) st.capture = "address";
          if (view.putt && !st.puttSeen) st.capture = "putt";
          st.addressSeen = true;
          st.puttSeen = st.puttSeen || view.putt;
          st.phase = 1;
          st.tries = s.FrameNumber();
        }
        return false;
      case 1: {  // the swing: back for hold frames, forward for six, then let go
        const int t = s.FrameNumber() - st.tries;
        // The stick rests centred a moment after aiming stands (longer while a frame is kept).
        const int rest = st.capture.empty() ? 20 : 90;
        if (t == rest - 5 && !st.capture.empty()) FrameCaptureRequest(run.Frame(st.capture));
        if (t < rest) return false;
        if (t < rest + st.hold) {
          s.Stick(1);
        } else if (t < rest + 6 + st.hold) {
          s.Stick(-1);
        } else {
          s.Stick(0);
          st.phase = 2;
          st.tries = s.FrameNumber();
        }
        return false;
      }
      case 2:  // taken: the impact; not taken: swung again after the gesture resets
        if (s.Take("round: step 12\n")) {
          ++st.shots;
          st.phase = 3;
          st.tries = s.FrameNumber();
        } else if (s.FrameNumber() - st.tries > 60) {
          st.phase = 1;
          st.tries = s.FrameNumber();
        }
        return false;
      case 3:  // in flight: the first drive kept every half second, then the next aiming
        if (!st.flightSeen && s.Seen("round: step 13\n")) {
          const int t = s.FrameNumber() - st.tries;
          if (t % 30 == 0) FrameCaptureRequest(run.Frame("flight" + std::to_string(t / 30)));
          st.flightSeen = t >= 300;
        }
        // The first rest's box of lie and distance, once it has opened.
        if (st.remainAt < 0 && s.Seen("round: step 14\n")) st.remainAt = s.FrameNumber() + 30;
        if (s.Seen("round: step 15\n")) {
          s.Take("round: step 15\n");
          st.flightSeen = true;
          st.phase = 0;
        }
        return false;
      case 4:  // the hole's score card: closed once it has stood a second (the first one kept)
        if (s.Take("round: step 23\n")) {
          st.phase = 0;
          st.scoreCardSeen = true;
          return false;
        }
        if (!st.scoreCardSeen && s.FrameNumber() - st.tries == 40)
          FrameCaptureRequest(run.Frame("scorecard"));
        if ((s.FrameNumber() - st.tries) % 45 == 44) s.Hold(Control::kConfirm, 4);
        return false;
    }
    return false;
  };
}

// The whole playthrough.
inline void WriteScript(PadScript& s, const RunFolder& run) {
  // The start-up's memory-card screen tells that it made the save data, once the file is written:
  // a frame kept every 10 for two seconds.
  s.Then(PadScript::Wait("menu: memory card, mask 20, then menu id 1\n"));
  s.Then([run](PadScript& s) {
    if (s.Age() % 10 == 0) FrameCaptureRequest(run.Frame("memorycard" + std::to_string(s.Age() / 10)));
    return s.Age() >= 120;
  });
  // The title takes start once its pictures stand; they load on the job thread, which a slow build
  // (the sanitizers) stretches over more frames.
  s.Then(PadScript::Wait("menu: id 1\n"));
  s.Then(PadScript::Idle(180));
  s.Then(Capture(run, "title"));
  s.Then(PadScript::TapUntil(Control::kConfirm, "title: start\n"));
  s.Then(PadScript::Wait("top menu: ready\n"));
  s.Then(PadScript::Idle(40));
  s.Then(Capture(run, "clubhouse"));
  s.Then(PadScript::Idle(30));  // the picture is kept before the menu moves on
  // Single play, then its second entry, stroke play.
  s.Then(PadScript::Tap(Control::kConfirm));
  s.Then(PadScript::Idle(50));
  s.Then(PadScript::Tap(Control::kDown));
  s.Then(PadScript::Idle(20));
  s.Then(PadScript::TapUntil(Control::kConfirm, "top menu: page 1, group 0, entry 1 -> menu id 13\n"));
  // Golfer 0 with its equipment.
  s.Then(PadScript::Wait("golfer select: ready\n"));
  s.Then(PadScript::Idle(30));
  s.Then(PadScript::TapUntil(Control::kConfirm, "golfer select: mode 2, next menu id 21\n"));
  // Course 0, its variant, three holes.
  s.Then(PadScript::Wait("menu: id 21\n"));
  s.Then(PadScript::Idle(60));
  s.Then(Capture(run, "courseselect"));
  s.Then(PadScript::Tap(Control::kConfirm));
  s.Then(PadScript::Idle(30));
  s.Then(PadScript::Tap(Control::kConfirm));
  s.Then(PadScript::Idle(30));
  s.Then(PadScript::Tap(Control::kRight));
  s.Then(PadScript::Idle(30));
  s.Then(PadScript::TapUntil(Control::kConfirm, "menu: leaving for scene 3\n"));
  // The round warms its generators up by the clock's seconds and draws on frames whose number
  // depends on how fast files load: its set-up (pins, winds) draws a fixed value instead, and each
  // shot starts both generators from known states.
  s.Then(PadScript::Do([](PadScript&) { GameRandSetSource(FixedDraw); }));
  s.Then(PadScript::Wait("scene 3: round of game mode 0, course 0, hole 0, 1 player(s)\n"));
  s.Then(PlayRound(run));
  // The result screens, each closed once it has stood (the board with the score kept), until the
  // club house; its auto-save, then its title or its top menu.
  s.Then([board = run.Frame("board")](PadScript& s) {
    if (s.Take("scene 2: the club house\n")) return true;
    if (s.Take("result: screen 0 (ScoreCard)\n")) FrameCaptureRequest(board);
    if (s.Seen("round: step 34\n") && s.Age() % 60 == 59) s.Hold(Control::kConfirm, 4);
    return false;
  });
  s.Then([](PadScript& s) {
    if (s.Seen("top menu: ready\n")) return true;
    if (s.Seen("menu: id 1\n") && s.Age() % 45 == 44) s.Hold(Control::kConfirm, 4);
    return false;
  });
  s.Then(PadScript::Wait("top menu: ready\n"));
  s.Then(PadScript::Idle(40));
  s.Then(Capture(run, "back"));
  s.Then(PadScript::TapUntil(Control::kBack, "menu: id 33\n"));
  s.Then(PadScript::Idle(40));
  s.Then(PadScript::Tap(Control::kLeft));
  s.Then(PadScript::Idle(20));
  s.Then(PadScript::TapUntil(Control::kConfirm, "menu: leaving for scene 9\n"));
}

// What a run may add: a look at each frame (called after the script's own step), and the number of
// threads the software device rasterizes with (0 leaves its default).
struct RunOptions {
  std::function<void(PadScript&)> everyFrame;
  int rasterThreads = 0;
};

// In the child: the program's WinMain on this run's folder with the scripted pad; ends the process
// with the program's status, or 3 when the script could not go on (its reason in the outcome file).
[[noreturn]] inline void PlayInChild(const RunFolder& run, const RunOptions& options) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::setenv("XDG_DATA_HOME", (run.root + "/data").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (run.root + "/config").c_str(), 1);
  ::setenv("HOME", run.root.c_str(), 1);
  ::setenv("PELMO_FRAME_CAPTURE", (run.root + "/frames").c_str(), 1);
  ::setenv("PELMO_FRAME_CAPTURE_AT", "4294967295", 1);
  std::filesystem::current_path(run.root + "/work");
  win32::ReloadRegistryForTest();
  // The pad, every frame drawn (the captured frames are the game's latest).
  ScratchHome::WriteSetting("controller", 1);
  ScratchHome::WriteSetting("frameskip", 0);
  int status = 3;
  std::string why;
  {
    dinput::ScriptedInput input;
    PadScript script(input, run.Log());
    WriteScript(script, run);
    bool threadsSet = false;
    // A script that is stuck closes the program instead of leaving it to the time-out.
    input.OnControllerRead([&] {
      if (!threadsSet && options.rasterThreads > 0 && CGraphic::m_pD3DD) {
        d3d8threads::SetRasterThreads(CGraphic::m_pD3DD, options.rasterThreads);
        threadsSet = true;
      }
      script.Frame();
      if (options.everyFrame) options.everyFrame(script);
      if (script.Failed() && why.empty()) {
        why = script.Why();
        PostCloseMessage();
      }
    });
    status = WinMain(reinterpret_cast<HINSTANCE>(&status), nullptr, const_cast<char*>("-O"), SW_SHOW);
    input.OnControllerRead({});
    if (why.empty() && !script.Finished()) why = "the program ended before the script";
  }
  std::ofstream(run.Outcome()) << (why.empty() ? "finished" : why) << "\n";
  std::fflush(nullptr);
  ::_exit(!why.empty() ? 3 : status);
}

// A run's folder at root with a fresh copy of the demo folder as the program's data folder.
inline RunFolder PrepareRun(const std::string& root, const std::string& demo) {
  RunFolder run{root};
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root + "/work");
  std::filesystem::copy(demo, root + "/work/datat", std::filesystem::copy_options::recursive);
  return run;
}

// Forks the run's process; its id (or -1).
inline pid_t StartRun(const RunFolder& run, const RunOptions& options = {}) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) PlayInChild(run, options);
  return pid;
}

// Waits for the run's end: its exit status, or -1 (after ending it) when ms pass first.
inline int FinishRun(pid_t pid, unsigned ms) {
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace playthrough
