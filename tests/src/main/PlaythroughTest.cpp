// The whole game as a new player meets it, played by a scripted pad only: the title, the top menu,
// stroke play, golfer 0, course 0 over three holes, every shot swung on the stick until each ball
// drops, the result screens, the auto-save, the club house again and out through the quit question.
// Two runs start from the same state in their own processes and must agree shot for shot.
#include <d3d8seam.h>
#include <dinputseam.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "Game/GameData/GameState.h"
#include "Game/GameData/RoundCourse.h"
#include "Game/GameData/SaveData.h"
#include "Game/GameMain/GameMain.h"
#include "Game/Ball/Ball.h"
#include "Lib/Utillty/Crc32.h"
#include "PadScript.h"
#include "SavedFrame.h"
#include "ScratchHome.h"
#include "Watchdog.h"
#include "qmk/Graphic/FrameCapture.h"
#include "qmk/qmkApp/qmkApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand);

namespace {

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

// Asks for the next presented frame under the name.
PadScript::Action Capture(const RunFolder& run, const std::string& name) {
  const std::string path = run.Frame(name);
  return PadScript::Do([path](PadScript&) { FrameCaptureRequest(path); });
}

// The current shot as the player reads it off the screen: distance to the pin and the chosen club's
// reach at full power, and the gauge's rise a frame.
struct ShotView {
  float pinDistance = 0, clubDistance = 0, gaugeStep = 0;
  bool putt = false;
};
ShotView LookAtShot() {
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
PadScript::Action PlayRound(const RunFolder& run) {
  struct State {
    int phase = 0, hold = 0, shots = 0, tries = 0;
    bool flightSeen = false, puttSeen = false, addressSeen = false;
  };
  auto state = std::make_shared<State>();
  return [state, run](PadScript& s) {
    State& st = *state;
    switch (st.phase) {
      case 0:  // aiming, the score card, or the round's end
        if (s.Take("round: step 34\n")) return true;
        if (s.Take("round: step 22\n")) {
          st.phase = 4;
          st.tries = s.FrameNumber();
          return false;
        }
        if (s.Take("round: step 10\n")) {
          const ShotView view = LookAtShot();
          const float share = view.clubDistance > 0 ? std::min(1.0f, view.pinDistance / view.clubDistance) : 1.0f;
          st.hold = std::max(3, static_cast<int>(std::lround(share / std::max(view.gaugeStep, 0.001f))));
          if (!st.addressSeen) {
            FrameCaptureRequest(run.Frame("address"));
            st.addressSeen = true;
          }
          if (view.putt && !st.puttSeen) {
            FrameCaptureRequest(run.Frame("putt"));
            st.puttSeen = true;
          }
          st.phase = 1;
          st.tries = s.FrameNumber();
        }
        return false;
      case 1: {  // the swing: back for hold frames, forward for six, then let go
        const int t = s.FrameNumber() - st.tries;
        if (t < 20) return false;  // the stick rests centred a moment after aiming stands
        if (t < 20 + st.hold) {
          s.Stick(1);
        } else if (t < 26 + st.hold) {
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
      case 3:  // in flight: one frame of the first drive in the air, then the next aiming
        if (!st.flightSeen && s.Seen("round: step 13\n") && s.FrameNumber() - st.tries > 70) {
          FrameCaptureRequest(run.Frame("flight"));
          st.flightSeen = true;
        }
        if (s.Seen("round: step 15\n")) {
          s.Take("round: step 15\n");
          st.phase = 0;
        }
        return false;
      case 4:  // the hole's score card: closed once it has stood a second
        if (s.Take("round: step 23\n")) {
          st.phase = 0;
          return false;
        }
        if ((s.FrameNumber() - st.tries) % 45 == 44) s.Hold(Control::kConfirm, 4);
        return false;
    }
    return false;
  };
}

// The whole playthrough.
void WriteScript(PadScript& s, const RunFolder& run) {
  // The title takes start once its pictures stand.
  s.Then(PadScript::Wait("menu: id 1\n"));
  s.Then(PadScript::Idle(60));
  s.Then(Capture(run, "title"));
  s.Then(PadScript::TapUntil(Control::kConfirm, "title: start\n"));
  s.Then(PadScript::Wait("top menu: ready\n"));
  s.Then(PadScript::Idle(40));
  s.Then(Capture(run, "clubhouse"));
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
  s.Then(PadScript::Tap(Control::kConfirm));
  s.Then(PadScript::Idle(30));
  s.Then(PadScript::Tap(Control::kConfirm));
  s.Then(PadScript::Idle(30));
  s.Then(PadScript::Tap(Control::kRight));
  s.Then(PadScript::Idle(30));
  s.Then(PadScript::TapUntil(Control::kConfirm, "menu: leaving for scene 3\n"));
  s.Then(PadScript::Wait("scene 3: round of game mode 0, course 0, hole 0, 1 player(s)\n"));
  s.Then(PlayRound(run));
  // The result screens, each closed when it has stood; the board with the score is kept.
  s.Then(PadScript::Wait("result: screen 0 (ScoreCard)\n"));
  s.Then(PadScript::Idle(80));
  s.Then(Capture(run, "board"));
  s.Then(PadScript::TapUntil(Control::kConfirm, "scene 2: the club house\n", 60));
  // The auto-save, the club house's menu, and out through the quit question: left is "yes".
  s.Then(PadScript::Wait("menu: memory card done"));
  s.Then(PadScript::Wait("top menu: ready\n"));
  s.Then(PadScript::Idle(40));
  s.Then(Capture(run, "back"));
  s.Then(PadScript::TapUntil(Control::kBack, "menu: id 33\n"));
  s.Then(PadScript::Idle(40));
  s.Then(PadScript::Tap(Control::kLeft));
  s.Then(PadScript::Idle(20));
  s.Then(PadScript::TapUntil(Control::kConfirm, "menu: leaving for scene 9\n"));
}

// In the child: the program's WinMain on this run's folder with the scripted pad; ends the process
// with the program's status, or 3 when the script could not go on (its reason in the outcome file).
[[noreturn]] void PlayInChild(const RunFolder& run) {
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
    // A script that is stuck closes the program instead of leaving it to the time-out.
    input.OnControllerRead([&] {
      script.Frame();
      if (script.Failed() && !why.size()) {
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

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each stroke's line of the log, in order.
std::vector<std::string> Strokes(const std::string& log) {
  std::vector<std::string> out;
  const std::regex line("round: player \\d+, hole \\d+, stroke \\d+ rests at [^\\n]*");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
    out.push_back(it->str());
  return out;
}

// Pixels of the picture whose colour passes the test, inside the rectangle.
template <class Test>
int Count(const Picture& image, int x0, int y0, int x1, int y1, Test test) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += test(image.R(x, y), image.G(x, y), image.B(x, y));
  return n;
}

class Playthrough : public testing::Test {
 protected:
  // Starts a run in its own process, from a fresh copy of the demo folder.
  pid_t Start(RunFolder& run, int index) {
    run.root = home_.root() + "/run" + std::to_string(index);
    std::filesystem::create_directories(run.root + "/work");
    std::filesystem::copy(PELMO_DEMO_DATAT, run.root + "/work/datat", std::filesystem::copy_options::recursive);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) PlayInChild(run);
    return pid;
  }
  // Waits for the run's end: its exit status, or -1 (after ending it) at the time-out.
  static int Finish(pid_t pid, unsigned ms) {
    int status = 0;
    const bool ended = WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, ms);
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  ScratchHome home_;
};

TEST_F(Playthrough, APadPlaysTheDemoRoundFromTheTitleToTheQuitAndTwoRunsAgree) {
  RunFolder runs[2];
  const pid_t first = Start(runs[0], 0);
  ASSERT_GT(first, 0);
  const pid_t second = Start(runs[1], 1);
  ASSERT_GT(second, 0);
  const int status0 = Finish(first, 900000);
  const int status1 = Finish(second, 60000);
  for (const RunFolder& run : runs)
    ASSERT_EQ(Read(run.Outcome()), "finished\n") << Read(run.Log());
  EXPECT_EQ(status0, 0);
  EXPECT_EQ(status1, 0);

  const std::string log = Read(runs[0].Log());
  // The scenes in their order: the title, the top menu, the selects, the round, its results, the
  // auto-save and the club house again, the quit question and the exit scene.
  std::size_t at = 0;
  for (const char* line :
       {"menu: id 1\n", "title: start\n", "top menu: ready\n", "golfer select: ready\n", "menu: id 21\n",
        "scene 3: round of game mode 0, course 0, hole 0, 1 player(s)\n", "round: step 10\n",
        "round: step 13\n", "round: step 19\n", "round: step 22\n", "round: step 34\n",
        "result: screen 0 (ScoreCard)\n", "scene 2: the club house\n", "menu: memory card done",
        "top menu: ready\n", "menu: id 33\n", "menu: leaving for scene 9\n"}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
  }
  // Nothing the round needed was missing.
  for (const char* complaint : {"is missing", "is damaged", "[ERROR]", "not built yet"})
    EXPECT_EQ(log.find(complaint), std::string::npos) << complaint << "\n" << log;

  // Three holes, each ended by a holed ball; the two runs agree stroke for stroke.
  const std::vector<std::string> strokes = Strokes(log);
  int holed = 0;
  for (const std::string& s : strokes) holed += s.find(", holed") != std::string::npos;
  EXPECT_EQ(holed, 3) << log;
  EXPECT_EQ(strokes, Strokes(Read(runs[1].Log())));

  // The auto-save: a valid check value over the block, the round booked on course 0.
  const std::string saved = Read(runs[0].Save());
  ASSERT_EQ(saved.size(), sizeof(CSaveData));
  CCrc32 crc;
  const std::uint64_t check = crc.Calc(saved.data() + 8, static_cast<std::int32_t>(saved.size() - 8));
  std::uint64_t stored = 0;
  std::memcpy(&stored, saved.data(), 8);
  EXPECT_EQ(check, stored);
  CourseRecord record;
  std::memcpy(&record, saved.data() + offsetof(CSaveData, m_aRecord), sizeof record);
  EXPECT_EQ(record.m_nRounds, 1);
  EXPECT_EQ(record.m_nStrokes, static_cast<int>(strokes.size()));

  // The frames at each screen.
  for (const char* name : {"title", "clubhouse", "address", "flight", "putt", "board", "back"}) {
    Picture image;
    EXPECT_TRUE(ReadPicture(runs[0].Frame(name), image)) << name;
  }
}

}  // namespace
