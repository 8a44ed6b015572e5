// The script interpreter frame by frame: pages and the read wait, switches, jumps and the sex
// branch, assignments, choices, "$name$" lines, the return stack and the fade.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Game/GameData/GameState.h"
#include "Lib/Memory/MainHeap.h"
#include "MenuPads.h"
#include "Scenario/Episode/ScenarioCore.h"
#include "fixtures/EpisodeFile.h"

using namespace fixtures;

namespace {

// Builds an episode image in memory from a list of commands, loads it into a core and runs it one
// frame at a time. The tests read the core's state directly between frames, so a window reference
// taken from it stays valid as long as the Script lives.
class Script {
 public:
  explicit Script(std::vector<EpisodeCommandDesc> commands, const char* name = "") {
    // The main heap is shared by the whole process, so only the first user makes it.
    if (!GetMainHeap()) InitMemory();
    EpisodeDesc d;
    d.commands = std::move(commands);
    const Bytes b = EpisodeFileBytes(d);
    core.LoadEpisodeImage(b.data(), b.size(), "test.dat");
    // strncpy pads a short name with zeros but adds no terminator to a name of exactly 16 letters,
    // as the long-line test uses, so the byte after those 16 must already be zero.
    std::strncpy(core.m_szName, name, 16);
  }
  // One frame, with a button pressed on the frame before (held-frame counter 1).
  void Frame(int press = -1) {
    // Releasing first keeps a press from lasting into the next frame, so two Frame calls with the
    // same button count as two separate presses.
    pads.ReleaseAll();
    if (press >= 0) pads.Set(press, 1);
    core.RunScript();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  int Var(int i) const { return core.m_nVar[i]; }

  MenuPads pads;
  CScenarioEpisode core;
};

TEST(ScenarioScript, PageWaitsForTheReaderThenGoesOnAFrameLater) {
  Script s({EpCmd(8, "0,1,0,100,300"), EpCmd(6, "0"), EpText("ABC"), EpText("DEF"), EpCmd(1),
            EpCmd(17, "M[1],D[5]"), EpCmd(33)});
  // One frame runs the placing, the opening, both text lines and the page command, and then stops
  // at the read wait.
  s.Frame();
  const CMessageWindow& w = s.core.m_Window[0];
  EXPECT_EQ(s.core.m_nRunState, CScenarioEpisode::kRunRead);
  // The script counts from the top left corner and the window from the middle of a 640 by 448
  // screen: 100 - 320 = -220 and 300 - 224 = 76.
  EXPECT_EQ(w.m_vPos.x, -220.0f);
  EXPECT_EQ(w.m_vPos.y, 76.0f);
  EXPECT_STREQ(w.m_pLine[1], "DEF");
  // The window pops open; until then nothing is typed and circle skips nothing.
  s.Frames(40);
  ASSERT_EQ(w.m_nState, CMessageWindow::kOpen);
  EXPECT_FALSE(w.IsTextDone());
  // The first press only completes the typing. The cursor shows a frame later, and it takes a
  // second press to leave the page.
  s.Frame(PAD_CIRCLE);
  EXPECT_TRUE(w.IsTextDone());
  s.Frame();
  EXPECT_EQ(w.m_bCursor, 1);
  EXPECT_EQ(s.Var(1), 0);
  s.Frame(PAD_CIRCLE);
  EXPECT_EQ(w.m_bCursor, 0);
  EXPECT_EQ(s.core.m_nRunState, CScenarioEpisode::kRunCommands);
  // The press only ends the wait. The assignment after the page runs in the next frame.
  EXPECT_EQ(s.Var(1), 0);
  s.Frame();
  EXPECT_EQ(s.Var(1), 5);
  // Command 33 ends the script; the finished flag follows a frame later.
  s.Frame();
  EXPECT_EQ(s.core.m_bFinished, 0);
  s.Frame();
  EXPECT_EQ(s.core.m_bFinished, 1);
}

TEST(ScenarioScript, OpeningOrClosingAWindowMakesItTheOneThePageGoesTo) {
  struct Row {
    const char* what;
    std::vector<EpisodeCommandDesc> commands;
    int window;
  };
  const Row rows[] = {
      {"open window 2", {EpCmd(6, "2"), EpText("ABC"), EpCmd(1)}, 2},
      {"open window 0, close window 1", {EpCmd(6, "0"), EpCmd(7, "1"), EpText("ABC"), EpCmd(1)}, 1},
      {"close window 3 alone", {EpCmd(7, "3"), EpText("ABC"), EpCmd(1)}, 3},
  };
  for (const Row& r : rows) {
    Script s(r.commands);
    s.Frame();
    EXPECT_EQ(s.core.m_nWindow, r.window) << r.what;
    for (int w = 0; w < 4; ++w) {
      const char* line = s.core.m_Window[w].m_pLine[0];
      // One comparison checks both sides: the chosen window must hold the line and the other three
      // must not. The null test comes first because a window without text may have no line to
      // compare.
      EXPECT_EQ(line != nullptr && std::strcmp(line, "ABC") == 0, w == r.window)
          << r.what << ", window " << w;
    }
  }
}

TEST(ScenarioScript, WaitCountsFramesOnceTheWindowsAreIdle) {
  Script s({EpCmd(2, "30,0"), EpCmd(17, "M[0],D[1]"), EpCmd(33)});
  int frames = 0;
  // The limit of 100 keeps the test from hanging if the variable is never set.
  while (s.Var(0) == 0 && frames < 100) {
    s.Frame();
    ++frames;
  }
  // 30 counted frames (the first in the frame of the command), then the next frame runs on.
  EXPECT_EQ(frames, 31);
}

// One script and what it must leave behind. The frame count has to be large enough for the
// finished flag as well, since that flag is checked for each row.
struct FlowRow {
  const char* what;
  std::vector<EpisodeCommandDesc> commands;
  int frames;
  std::vector<int> vars;  // variables 0-5 afterwards
};

TEST(ScenarioScript, SwitchesJumpsAndAssignments) {
  // With M[0] = 2 the switch goes on after label TWO and sets only M[2]. With 7 no case matches:
  // the command right after the list is passed over, M[4] becomes 8, and the script then runs
  // through label ONE as if it were not there, so M[1] becomes 1 too.
  const std::vector<EpisodeCommandDesc> cases = {EpCmd(11, "M[0]"),
                                                 EpCmd(12, "1,ONE"),
                                                 EpCmd(12, "2,TWO"),
                                                 EpCmd(17, "M[5],D[9]"),  // passed over when no case matches
                                                 EpCmd(17, "M[4],D[8]"),
                                                 EpCmd(14, "ONE"),
                                                 EpCmd(17, "M[1],D[1]"),
                                                 EpCmd(33),
                                                 EpCmd(14, "TWO"),
                                                 EpCmd(17, "M[2],D[2]"),
                                                 EpCmd(33)};
  // Puts an assignment to the switch variable in front of a fresh copy of the shared case list.
  auto with = [&](const char* assign) {
    std::vector<EpisodeCommandDesc> c = {EpCmd(17, assign)};
    c.insert(c.end(), cases.begin(), cases.end());
    return c;
  };
  // In the command 3 and 4 row the first pass finds M[9] at 0, sets it and M[0] to 1, and command
  // 4 returns to just after command 3. On the second pass no case matches, and command 4 then
  // finds the stack empty, which ends the script before command 33 is reached.
  const FlowRow rows[] = {
      {"the second case matches", with("M[0],D[2]"), 6, {2, 0, 2, 0, 0, 0}},
      {"the first case matches", with("M[0],D[1]"), 6, {1, 1, 0, 0, 0, 0}},
      {"no case matches", with("M[0],D[7]"), 8, {7, 1, 0, 0, 8, 0}},
      {"the last matching label wins",
       {EpCmd(11, "M[0]"), EpCmd(12, "0,L"), EpCmd(14, "L"), EpCmd(17, "M[1],D[1]"), EpCmd(33),
        EpCmd(14, "L"), EpCmd(17, "M[2],D[2]"), EpCmd(33)},
       6,
       {0, 0, 2, 0, 0, 0}},
      {"a matched case without its label goes on after the case list",
       {EpCmd(11, "M[0]"), EpCmd(12, "0,NONE"), EpCmd(12, "1,X"), EpCmd(17, "M[3],D[3]"), EpCmd(33)},
       6,
       {0, 0, 0, 3, 0, 0}},
      {"a jump goes on after its label",
       {EpCmd(15, "END"), EpCmd(17, "M[1],D[1]"), EpCmd(14, "END"), EpCmd(17, "M[2],D[2]"), EpCmd(33)},
       6,
       {0, 0, 2, 0, 0, 0}},
      {"a jump to no label goes on after itself",
       {EpCmd(15, "NOWHERE"), EpCmd(17, "M[1],D[1]"), EpCmd(33)},
       6,
       {0, 1, 0, 0, 0, 0}},
      {"a stock golfer takes the MAN branch",
       {EpCmd(13, "a,b,c"), EpCmd(17, "M[1],D[1]"), EpCmd(14, "WOMAN"), EpCmd(17, "M[2],D[2]"), EpCmd(33),
        EpCmd(14, "MAN"), EpCmd(17, "M[3],D[3]"), EpCmd(33)},
       6,
       {0, 0, 0, 3, 0, 0}},
      {"D[7],M[3] changes nothing",
       {EpCmd(17, "M[3],D[4]"), EpCmd(17, "D[7],M[3]"), EpCmd(17, "X[1],D[1]"), EpCmd(17, "M[200],D[1]"),
        EpCmd(33)},
       8,
       {0, 0, 0, 4, 0, 0}},
      {"R and M name the same variables",
       {EpCmd(17, "R[2],D[-3]"), EpCmd(17, "M[1],R[2]"), EpCmd(33)},
       6,
       {0, -3, -3, 0, 0, 0}},
      {"command 3 goes on, command 4 returns after it",
       {EpCmd(3), EpCmd(17, "M[1],R[1]"), EpCmd(11, "M[9]"), EpCmd(12, "0,AGAIN"), EpCmd(14, "AGAIN"),
        EpCmd(17, "M[9],D[1]"), EpCmd(17, "M[0],D[1]"), EpCmd(4), EpCmd(33)},
       12,
       {1, 0, 0, 0, 0, 0}},
      {"command 4 on an empty stack ends the script",
       {EpCmd(4), EpCmd(17, "M[1],D[1]"), EpCmd(33)},
       6,
       {0, 0, 0, 0, 0, 0}},
  };
  for (const FlowRow& r : rows) {
    // A new Script for each row, so no variable carries over from the row before.
    Script s(r.commands);
    s.Frames(r.frames);
    // Each row must list six values, as the index into them is not checked.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.Var(i), r.vars[i]) << r.what << ", variable " << i;
    EXPECT_EQ(s.core.m_bFinished, 1) << r.what;
  }
}

TEST(ScenarioScript, ACaseMetByItselfEndsTheFrame) {
  // Met by itself a case record ends the frame.
  Script s({EpCmd(12, "0,X"), EpCmd(17, "M[0],D[1]"), EpCmd(33)});
  s.Frame();
  EXPECT_EQ(s.Var(0), 0);
  s.Frame();
  EXPECT_EQ(s.Var(0), 1);
}

TEST(ScenarioScript, ChoiceWrapsAndStoresTheAnswer) {
  Script s({EpCmd(8, "0,91,0,200,200"), EpCmd(6, "0"), EpCmd(5, "M[4],3"), EpText("yes"), EpText("no"),
            EpText("later"), EpCmd(17, "M[5],D[1]"), EpCmd(33)});
  s.Frame();
  const CMessageWindow& w = s.core.m_Window[0];
  EXPECT_EQ(s.core.m_nRunState, CScenarioEpisode::kRunChoice);
  EXPECT_EQ(w.m_nStyle, CMessageWindow::kStyleChoice);
  EXPECT_EQ(w.OptionCount(), 3);
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    s.Frame(PAD_DOWN);
    seen.push_back(w.m_nSelected);
  }
  // The selection starts at row 0, so three presses down give 1, 2 and back to 0. The answer
  // stored later is this zero-based row.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
  s.Frame(PAD_UP);
  EXPECT_EQ(w.m_nSelected, 2);
  // Circle stores the answer and the script goes on in the same frame.
  s.Frame(PAD_CIRCLE);
  EXPECT_EQ(s.Var(4), 2);
  EXPECT_EQ(s.Var(5), 1);
}

TEST(ScenarioScript, NameLinesTakeTheCustomName) {
  Script s({EpText("$name$xy"), EpText("a$name$"), EpText("$name$"), EpText("$name$"), EpText("$name$!"),
            EpCmd(1), EpCmd(33)},
           "AB");
  s.Frame();
  const CMessageWindow& w = s.core.m_Window[0];
  // A substituted line also gains a line break, while the unsubstituted fifth line below has none.
  EXPECT_STREQ(w.m_pLine[0], "ABxy\n");
  EXPECT_STREQ(w.m_pLine[1], "aAB\n");
  // Only four lines of a page are substituted; the fifth stays as written.
  EXPECT_STREQ(w.m_pLine[4], "$name$!");
  int widest = 0, segments = 0;
  CMessageWindow::MeasureCells(w.m_pLine[0], &widest, &segments);
  // Four cells for "ABxy": the line break adds no width.
  EXPECT_EQ(widest, 4);
  // A long line stays within its 64 bytes.
  Script big({EpText("$name$" + std::string(100, 'x')), EpCmd(33)}, "ABCDEFGHIJKLMNOP");
  big.Frame();
  // The 16 letters of the name and 100 x make 116 characters, cut to 63 to leave a byte for the
  // terminator.
  EXPECT_EQ(std::strlen(big.core.m_Window[0].m_pLine[0]), 63u);
}

TEST(ScenarioScript, FadeOutReachesHalfAfterThirtyOfSixtyFrames) {
  // The long wait of command 2 holds the script back from its end while the 65 frames of the fade
  // are looked at.
  Script s({EpCmd(32, "1,60,0,0"), EpCmd(2, "1000,0"), EpCmd(33)});
  // Until the first fade the stage lies under black at 127.
  EXPECT_EQ(s.core.FadeShown() & 0xFF, 127u);
  s.Frames(30);
  // The low byte is the cover's strength: 255 * 30 / 60 gives 127 in whole numbers.
  EXPECT_EQ(s.core.FadeShown() & 0xFF, 127u);
  s.Frames(30);
  EXPECT_EQ(s.core.FadeShown() & 0xFF, 255u);
  s.Frames(5);
  // The whole value is compared here: the cover stays at full strength after the fade, and its
  // colour is black.
  EXPECT_EQ(s.core.FadeShown(), 0x000000FFu);
}

TEST(ScenarioScript, OutOfRangeOperandsDoNothing) {
  Script s({EpCmd(6, "7"), EpCmd(8, "9,1,0,0,0"), EpCmd(20, "9,1,2,3"), EpCmd(24, "6,0,0"), EpCmd(25, "3"),
            EpCmd(5, "M[500],2"), EpText("a"), EpText("b"), EpCmd(17, "M[1],D[1]"), EpCmd(33)});
  s.Frame();
  // The choice is still asked although M[500] does not exist, so it takes a press to get past it.
  // The answer is dropped and the assignment runs in the same frame.
  s.Frame(PAD_CIRCLE);
  EXPECT_EQ(s.Var(1), 1);
  // The failed opening of window 7 leaves the selected window as it was.
  EXPECT_EQ(s.core.m_nWindow, 0);
}

TEST(ScenarioScript, ADamagedFileEndsAtOnce) {
  CScenarioEpisode core;
  const std::uint8_t junk[20] = {1, 2, 3};
  EXPECT_FALSE(core.LoadEpisodeImage(junk, sizeof junk, "junk.dat"));
  MenuPads pads;
  core.RunScript();
  // The second call is needed because the finished flag follows the end by a frame.
  core.RunScript();
  // No commands: the episode ends at once.
  EXPECT_EQ(core.m_bFinished, 1);
}

// The label and the jump form a loop without any wait. The check is that RunScript returns at all;
// a failure would show as a hang.
TEST(ScenarioScript, LoopingScriptsEndTheirFrame) {
  Script s({EpCmd(14, "L"), EpCmd(15, "L")});
  s.Frame();
  s.Frame();
  SUCCEED();
}

TEST(ScenarioScript, CustomNameAndSexComeOnlyFromCustomSlots) {
  auto state = std::make_unique<CGameState>();
  g_pGameState = state.get();
  std::strcpy(state->m_SaveData.GetCustomCharacter(1)->m_szName, "Kay");
  state->m_SaveData.GetCustomCharacter(1)->m_aucLook[0] = 1;
  // Room for 16 letters and the terminator.
  char name[17];
  struct Row {
    int id;
    const char* name;
    bool man;
  } rows[] = {{14, "Kay", false}, {3, "", true}, {12, "", true}};
  // Character 14 stands for custom slot 1, filled above. Characters 3 and 12 are not custom ones,
  // so they give an empty name and count as a man whatever the slots hold.
  for (const Row& r : rows) {
    state->m_aPlayer[0].m_sCharaId = static_cast<std::int16_t>(r.id);
    CScenarioEpisode::CustomName(name);
    EXPECT_STREQ(name, r.name) << r.id;
    EXPECT_EQ(CScenarioEpisode::CustomIsMan(), r.man) << r.id;
  }
  // Cleared before the state is freed, so that later tests do not find a dangling pointer. The
  // loop uses only EXPECT checks, because a failed ASSERT would return before this line.
  g_pGameState = nullptr;
}

}  // namespace

#include "Scenario/ScenarioWorld.h"

namespace {

TEST(ScenarioStage, RotationFromAQuaternion) {
  // A quaternion holds the half angle, so the sine and cosine of 15 degrees describe a turn of 30
  // degrees about y, which is 0.5235988 radians.
  const float s = std::sin(15.0f * 0.017453292f), c = std::cos(15.0f * 0.017453292f);
  const Vector4 r = CScenarioWorld::RotationFromQuaternion(0.0f, s, 0.0f, c);
  EXPECT_NEAR(r.x, 0.0f, 1e-6f);
  EXPECT_NEAR(r.y, 0.5235988f, 1e-6f);
  EXPECT_NEAR(r.z, 0.0f, 1e-6f);
  // A quarter turn about x has no sideways lean.
  const float h = std::sqrt(0.5f);
  const Vector4 q = CScenarioWorld::RotationFromQuaternion(h, 0.0f, 0.0f, h);
  // The root of one half is both sine and cosine of 45 degrees, hence a turn of 90 degrees. Only
  // its size is checked, not its sign.
  EXPECT_NEAR(std::fabs(q.x), 1.5707964f, 1e-5f);
  EXPECT_NEAR(q.y, 0.0f, 1e-6f);
}

}  // namespace
