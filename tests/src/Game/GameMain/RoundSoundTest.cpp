// The round's sound: bank paths and requests, the commentators' lines and once-flags, the music of
// each moment, wind, ball, cup and approach sounds, hole-out comments, reaction voices, heckles, and
// the options that silence it all while its state goes on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "Game/Camera/GameCameraMgr.h"
#include "Game/Character/Character.h"
#include "Game/GameMain/RoundSound.h"
#include "Game/Sound/RoundSoundRules.h"
#include "Game/Sound/RoundSoundServices.h"
#include "GameSystem/VoiceQueue.h"
#include "Lib/HiG/FrameCounter.h"
#include "MenuPads.h"
#include "RoundTestEnv.h"
#include "ShotRecord.h"

namespace {

using Sound = std::tuple<int, int>;
// A sound with the frame of its step on which it was heard: (step frame, slot, id).
using HeardAt = std::tuple<int, int, int>;

// Test double that records sounds and bank reads in the order they arrive, so a test can compare
// whole sequences. It drops the third argument of Played, so no expectation here covers it.
class Heard : public IRoundSoundListener {
 public:
  void Played(int slot, int id, int) override { played.emplace_back(slot, id); }
  void BankRead(int slot, const char* path) override { banks.emplace_back(slot, path); }
  std::vector<Sound> played;
  std::vector<std::pair<int, std::string>> banks;
};

// Fixture with two ways to drive the sound. Frame sets the step by hand and runs the sound alone,
// for rules that depend on nothing but the step and its frame. Play runs the round's real step
// code first, for sounds whose timing comes from step changes.
class RoundSoundTest : public RoundTestEnv {
 protected:
  void SetUp() override {
    RoundTestEnv::SetUp();
    // The sound must be registered before RoundSound::Current() is read, and round_ has to exist
    // by then, so the base set-up runs first.
    GameMain_RegisterSound(round_.get());
    sound_ = RoundSound::Current();
    SetRoundSoundListener(&heard_);
    SaveOptions& options = g_pGameState->m_SaveData.m_Options;
    // Both options have to be on, or the expected sounds and tracks would never reach the listener
    // or the voice queue.
    options.m_ucSoundEffects = options.m_ucMusic = 1;
    ResetVoiceQueue();
    // A fixed par lets the hole-out tests reason from the stroke count alone: 3 strokes are one
    // under on whichever hole is current.
    for (HoleInfo& hole : g_pGameState->m_aHole) hole.m_ucPar = 4;
  }
  void TearDown() override {
    // The listener is detached first because heard_ is a member of this fixture and the pointer
    // must not outlive it. The rest is undone in the reverse order of the set-up.
    SetRoundSoundListener(nullptr);
    GameMain_UnregisterSound(round_.get());
    RoundTestEnv::TearDown();
  }
  // The tracks pushed onto the voice queue since it was emptied (stops left out).
  std::vector<int> Pushed() const {
    std::vector<int> tracks;
    for (int i = 0; i < g_nVoiceWrite; ++i)
      if (g_VoiceQueue[i] != VOICE_STOP) tracks.push_back(g_VoiceQueue[i]);
    return tracks;
  }
  // One frame of the round's sound in a step: the step's first frame when entered.
  void Frame(int step, bool entered = false) {
    // A change of step restarts the count by itself; `entered` is needed to enter the same step
    // again. Two calls with one step, the first entered, therefore give step frames 0 and 1.
    if (entered || round_->m_nStep != step)
      round_->m_nStepFrame = 0;
    else
      ++round_->m_nStepFrame;
    round_->m_nStep = step;
    sound_->Frame();
  }

  // Frames of the round's steps with its sound, in the order of the round's frame; `before` runs at
  // the start of each (with the frame's number from 1). The sounds of `slot` heard on them.
  std::vector<HeardAt> Play(int frames, int slot, const std::function<void(int)>& before) {
    std::vector<HeardAt> at;
    for (int frame = 1; frame <= frames; ++frame) {
      before(frame);
      // Remembers where this frame's sounds begin, so that sounds from earlier frames are not
      // counted again with a later step frame.
      const std::size_t from = heard_.played.size();
      round_->ApplyStepRequest();
      round_->ExecStep();
      // The sound runs after the step code and sees what the step has just left, such as an
      // impact, on the same frame. Running it first would shift the expected frames by one.
      sound_->Frame();
      for (std::size_t i = from; i < heard_.played.size(); ++i)
        if (std::get<0>(heard_.played[i]) == slot)
          at.emplace_back(round_->m_nStepFrame, slot, std::get<1>(heard_.played[i]));
    }
    return at;
  }

  RoundSound* sound_ = nullptr;
  Heard heard_;
};

// A golfer, a ball on a recorded flight and the game cameras for the shot's steps.
class ShotVoices : public RoundSoundTest {
 protected:
  void SetUp() override {
    RoundSoundTest::SetUp();
    golfer_ = GAME_NEW CCharacter;
    ball_ = GAME_NEW CBall;
    // The recorded flight keeps a height of 1 and moves 0.5 along the third axis per point, so
    // point 299 is at 149.5. Its 300 points outnumber the frames played in these tests.
    support::ShotRecord(*ball_).Path(300, [](int i) { return Vector4{0, 1, 0.5f * i, 1}; });
    round_->m_pChara = golfer_;
    round_->m_pBall = ball_;
    round_->m_pCameraMgr = cameras_ = GAME_NEW GameCameraMgr;
    CRoundState& round = g_pGameState->m_Round;
    round.m_nClub = 5;
    round.m_nClubKind = 1;
    golfer_->m_Frame.m_fEnd = 400.0f;
    golfer_->m_Frame.m_nState = CFrameCounter::kPlaying;
  }
  void TearDown() override {
    // Also run by the drawing set-up before this set-up.
    if (round_) {
      // The round merely borrows these objects. Its pointers are cleared before the deletes so
      // that the base tear-down cannot reach freed memory through them.
      round_->m_pChara = nullptr;
      round_->m_pBall = nullptr;
      round_->m_pCameraMgr = nullptr;
    }
    delete cameras_;
    delete ball_;
    delete golfer_;
    // Clearing the members makes a second run of this function harmless, since deleting a null
    // pointer does nothing.
    cameras_ = nullptr;
    ball_ = nullptr;
    golfer_ = nullptr;
    RoundSoundTest::TearDown();
  }
  // The swing reaches its impact on frame `impact` of the step.
  void Swing(int frame, int impact) {
    // Before the impact the animation is placed a little short of the golfer's own impact frame;
    // from the impact on it stays there. With an impact on frame 5, frames 1 to 4 give at - 19 to
    // at - 16, then frame 5 gives `at`, and the impact flag rises with it.
    const float at = golfer_->GetImpactFrame(-1);
    golfer_->m_Frame.m_fCurrent = frame < impact ? at - 20.0f + frame : at;
    golfer_->m_bImpact = frame >= impact ? 1 : 0;
  }

  CCharacter* golfer_ = nullptr;
  CBall* ball_ = nullptr;
  GameCameraMgr* cameras_ = nullptr;
  MenuPads pads_;
};

// The golfer shouts when the club meets the ball, in the swing and in its replay, not when the swing
// step begins.
TEST_F(ShotVoices, TheSwingShoutComesAtTheImpact) {
  for (int step : {STEP_SWING, STEP_REPLAY_SHOT}) {
    Frame(STEP_REPLAY_SETUP, true);  // the shot's sound record as a new shot has it
    heard_.played.clear();
    // The step is requested from another one instead of being set directly, so that Play's first
    // frame enters it through ApplyStepRequest and its count starts at 0.
    round_->m_nStep = STEP_AIM;
    round_->m_nNextStep = step;
    const std::vector<HeardAt> shouts = Play(6, 10, [&](int frame) { Swing(frame, 5); });
    // The impact on the step's fifth frame, which counts from 0.
    EXPECT_EQ(shouts, (std::vector<HeardAt>{{4, 10, 0}})) << step;
    // The sixth frame of Play is needed here: on the fifth the swing still counts its frame 4, and
    // the flight begins when the next frame applies the request.
    EXPECT_EQ(round_->m_nStep, STEP_FLIGHT) << step;
  }
}

// The flight's comment 45 ticks after the impact, unless the flight was skipped before.
TEST_F(ShotVoices, TheFlightCommentWaits45TicksAndASkipSilencesIt) {
  CRoundState& round = g_pGameState->m_Round;
  round.m_nAccuracyClass = 3;  // a poor shot: commentator 0 says line 1
  round_->m_anVoiceSet[0] = 0;
  // A value of 0 stands for the run without a skip; 10 presses the button well before the comment
  // is due.
  for (int skipAt : {0, 10}) {
    Frame(STEP_REPLAY_SETUP, true);
    heard_.played.clear();
    // The swing is set directly with its impact already made, so Play's first frame ends it and
    // the flight starts on the second. Flight frame n is thus Play's frame n + 1, and a skip at 10
    // is pressed on frame 11.
    round_->m_nStep = STEP_SWING;
    round_->m_nNextStep = -1;
    round_->m_nStepFrame = 0;
    round_->m_bFlightSkipped = false;
    golfer_->m_bImpact = 1;
    const std::vector<HeardAt> comments = Play(80, 4, [&](int frame) {
      // The skip button on its press frame, that many frames into the flight.
      pads_.Set(5, skipAt != 0 && frame == skipAt + 1 ? 1 : -1);
    });
    if (skipAt == 0) {
      EXPECT_EQ(comments, (std::vector<HeardAt>{{44, 4, 1}}));  // the 45th frame of the flight
    } else {
      // Checked before the silence, so that an empty list cannot pass merely because the button
      // press went unnoticed.
      EXPECT_TRUE(round_->m_bFlightSkipped);
      EXPECT_TRUE(comments.empty());
    }
    EXPECT_EQ(round_->m_nStep, STEP_FLIGHT);
    pads_.ReleaseAll();
  }
}

// After a penalty the golfer shouts with its reaction, 45 frames into the ball's rest, once.
TEST_F(ShotVoices, ThePenaltyShoutComesWithTheReaction) {
  round_->m_nStep = STEP_FLIGHT;
  round_->m_nNextStep = STEP_BALL_STOP;
  round_->m_bOutOfBounds = true;
  sound_->m_State.random[2] = 1;  // the second of the two penalty shouts
  // Play runs far past the expected shout, so a repeated one would appear as a second entry and
  // fail the comparison.
  const std::vector<HeardAt> shouts = Play(120, 10, [](int) {});
  EXPECT_EQ(shouts, (std::vector<HeardAt>{{46, 10, 3}}));
  EXPECT_TRUE(cameras_->IsCurrent(34));
  EXPECT_EQ(golfer_->m_nMotion, 9);
}

// Turns a refused slot into an empty string, so slots with and without a bank can be checked by
// the same comparison.
std::string BankPath(int slot, int argument) {
  char path[128] = {};
  return GameSe_MakeBankPath(path, sizeof path, slot, argument) ? path : "";
}

TEST(RoundSoundPaths, BanksAndReactionVoicesAreNamedBySlotVoiceSetAndCharacter) {
  EXPECT_EQ(BankPath(2, 0), "SE/se_game/se_game");
  EXPECT_EQ(BankPath(3, 0), "SE/se_course/se_course");
  // For the commentators' slots 4 and 5 the argument is a voice set, and the set picks both the
  // kind of voice and its number: set 2 gives lady_0, set 1 gives man_1.
  EXPECT_EQ(BankPath(4, 2), "SE/se_lady_0/se_lady_0");
  EXPECT_EQ(BankPath(5, 1), "SE/se_man_1/se_man_1");
  // For golfer banks the argument is a character counted from 0 and the name counts from 1, so 4
  // becomes c05.
  EXPECT_EQ(BankPath(6, 4), "SE/boo/se_c05_boo/se_c05_boo");
  EXPECT_EQ(BankPath(10, 0), "SE/act/se_c01_act/se_c01_act");
  EXPECT_EQ(BankPath(12, 0), "SE/se_jingle/se_jingle");
  EXPECT_EQ(BankPath(13, 0), "SE/se_message0/se_message0");
  EXPECT_EQ(BankPath(11, 0), "");
  EXPECT_EQ(BankPath(1, 0), "");
  char path[128];
  // Unlike BankPath, this call takes the character already counted from 1: 2 + 1 gives c03, with
  // no further step added. Reaction 14 gives the ending 06_2.
  ASSERT_TRUE(GameSe_MakeReactionPath(path, sizeof path, 2 + 1, 14));
  EXPECT_STREQ(path, "SE/act/se_c03_act/se_c03_act06_2");
}

TEST_F(RoundSoundTest, ACustomGolfersVoiceComesFromItsLookAndAVoiceOutsideTheTableIsRefused) {
  // The first byte of the look counts double and the fifth counts once, on top of a base of 13.
  // That gives 13 + 2 * 1 + 1 = 16, the last of the 17 rows, which count from 0.
  const std::uint8_t good[6] = {1, 0, 0, 0, 1, 0};  // 13 + 2 + 1
  EXPECT_EQ(GameSe_VoiceIndexFromLook(14, good), 16);
  // Character 5 is not a custom golfer, so its look is ignored and its own number is the voice.
  EXPECT_EQ(GameSe_VoiceIndexFromLook(5, good), 5);
  const std::uint8_t bad[6] = {3, 0, 0, 0, 0, 0};  // 19: past the 17 rows
  // The first byte alone gives 13 + 2 * 3 = 19. The result falls back to the base voice 13, and
  // the refusal is logged once.
  EXPECT_EQ(GameSe_VoiceIndexFromLook(15, bad), 13);
  EXPECT_EQ(CountLines("round sound: custom golfer 15 has voice 19, voice 13 used\n"), 1) << Log();
}

TEST_F(RoundSoundTest, RoundStartRequestsItsBanksAndTheBindReadsWhatIsNotLoaded) {
  CRoundState& round = g_pGameState->m_Round;
  round.m_nPlayStyle = 0;
  round.m_ucPlayerCount = 1;
  round_->LoadRoundBanks();
  std::vector<int> slots;
  for (const auto& [slot, path] : heard_.banks) slots.push_back(slot);
  EXPECT_EQ(slots, (std::vector<int>{2, 3, 13}));

  heard_.banks.clear();
  // With this style and three players, slots 6, 7 and 8 take the players in their order, and slot
  // 13 is no longer requested. Characters 4, 0 and 7 are deliberately unsorted, so a list ordered
  // by character would fail.
  round.m_nPlayStyle = 1;
  round.m_ucPlayerCount = 3;
  const int charas[3] = {4, 0, 7};
  for (int i = 0; i < 3; ++i) g_pGameState->m_aPlayer[i].m_sCharaId = static_cast<std::int16_t>(charas[i]);
  round_->LoadRoundBanks();
  const std::vector<std::pair<int, std::string>> expected = {{2, "SE/se_game/se_game"},
                                                             {3, "SE/se_course/se_course"},
                                                             {6, "SE/boo/se_c05_boo/se_c05_boo"},
                                                             {7, "SE/boo/se_c01_boo/se_c01_boo"},
                                                             {8, "SE/boo/se_c08_boo/se_c08_boo"}};
  EXPECT_EQ(heard_.banks, expected);
  // Bound requests are cleared: a second bind reads nothing.
  heard_.banks.clear();
  round_->BindRequestedBanks();
  EXPECT_TRUE(heard_.banks.empty());
}

TEST_F(RoundSoundTest, MissingLinesAreSilentAndStillSetTheirOnceFlag) {
  for (int set : {2, 3}) EXPECT_EQ(GameSe_GetCommentId(set, 5), -1) << set;
  EXPECT_EQ(GameSe_GetCommentId(0, 5), -1);
  EXPECT_EQ(GameSe_GetCommentId(1, 5), 4);
  EXPECT_EQ(GameSe_GetCommentId(3, 61), 49);
  round_->m_anVoiceSet[0] = 0;
  round_->m_anVoiceSet[1] = 2;
  sound_->Comment(1, 5, 0x004);
  EXPECT_TRUE(heard_.played.empty());
  EXPECT_EQ(sound_->m_anCommentFlags[1] & 0x004, 0x004u);
  sound_->Comment(1, 4, 0x004);
  EXPECT_TRUE(heard_.played.empty());
  // Once-flags are kept per commentator, so the bit set for commentator 1 does not hold back
  // commentator 0, who is heard on slot 4.
  sound_->Comment(0, 4, 0x004);
  EXPECT_EQ(heard_.played, (std::vector<Sound>{{4, 4}}));
}

TEST_F(RoundSoundTest, TheWindCommentIs51FromSpeed4And52From7) {
  // Both commentators get the same voice set, so the expected sound does not depend on which of
  // them speaks.
  round_->m_anVoiceSet[0] = round_->m_anVoiceSet[1] = 0;  // lines 51 and 52 are sounds 47 and 48
  const std::pair<int, int> winds[] = {{3, -1}, {4, 47}, {6, 47}, {7, 48}, {9, 48}};
  for (const auto& [speed, id] : winds) {
    g_pGameState->GetCurrentHoleInfo()->m_ucWindSpeed = static_cast<std::uint8_t>(speed);
    // The comment is made once per flag; without this reset the speeds after the first one
    // commented on would be silent.
    sound_->m_anCommentFlags[0] = sound_->m_anCommentFlags[1] = 0;
    heard_.played.clear();
    Frame(STEP_PRE_SHOT, true);
    std::vector<int> comments;
    // Entering this step may sound other slots too, so the check keeps just the two commentators'
    // slots. Comparing the whole list also shows that no second commentator joins in.
    for (const auto& [slot, played] : heard_.played)
      if (slot == 4 || slot == 5) comments.push_back(played);
    EXPECT_EQ(comments, id < 0 ? std::vector<int>{} : std::vector<int>{id}) << speed;
  }
}

// A plain course gives its own track or that of its variant: course 6 gives 6 or 13, course 7
// gives 14 or 46. Modes 8 and 11 can override this with 32 or 33, but mode 8 falls back to the
// course's track for a third value of 10 or a false first value. When the fifth value is true, the
// sixth is returned as the track.
TEST(RoundSoundMusic, TheCourseTrackFollowsModeCourseVariantAndGreen) {
  using round_sound::CourseTrackInput;
  const struct {
    CourseTrackInput in;
    int track;
  } cases[] = {
      {{true, 0, 0, 0, false, 41, 6, 0}, 6},    {{true, 0, 0, 0, false, 41, 6, 1}, 13},
      {{true, 0, 0, 0, false, 41, 7, 0}, 14},   {{true, 0, 0, 0, false, 41, 7, 1}, 46},
      {{true, 8, 9, 0, false, 41, 0, 0}, 32},   {{true, 8, 69, 0, false, 41, 0, 0}, 33},
      {{true, 8, 10, 0, false, 41, 2, 0}, 2},   {{false, 8, 9, 0, false, 41, 2, 0}, 2},
      {{true, 11, 0, 11, false, 41, 0, 0}, 33}, {{true, 11, 0, 3, false, 41, 0, 0}, 32},
      {{true, 0, 0, 0, true, 43, 6, 0}, 43},
  };
  for (const auto& c : cases)
    EXPECT_EQ(round_sound::CourseTrack(c.in), c.track) << c.in.gameMode << " " << c.in.course;
  // The ends of the range are open: 2 and 5 share track 43, and -2 and -4 share 44, while -1, 0
  // and 1 have a track each.
  const std::pair<int, int> greens[] = {{-1, 41}, {0, 45}, {1, 42}, {2, 43}, {5, 43}, {-2, 44}, {-4, 44}};
  for (const auto& [puttToPar, track] : greens)
    EXPECT_EQ(round_sound::GreenTrack(puttToPar), track) << puttToPar;
}

TEST_F(RoundSoundTest, AHoleOutMessageBecomesAClassThenItsTrackWhichStopsAfter420Frames) {
  CRoundState& round = g_pGameState->m_Round;
  round.m_ucHole = 0;
  g_pGameState->m_aPlayer[0].m_asStrokes[0] = 3;  // a birdie on a par 4
  // Message 17 is replaced by a result class on the first frame: 3 strokes on a par 4 give class
  // 8. The track is chosen from the class on the next frame, so the queue is still empty after the
  // first.
  round_->m_nShotMessage = 17;
  Frame(STEP_HOLE_OUT_SHOW, true);
  EXPECT_EQ(round_->m_nShotMessage, 8);
  EXPECT_TRUE(Pushed().empty());
  Frame(STEP_HOLE_OUT_SHOW);
  EXPECT_EQ(Pushed(), (std::vector<int>{19}));
  EXPECT_EQ(g_VoiceStream.m_bLoop[0], 0);
  // The same track is not pushed again.
  Frame(STEP_HOLE_OUT_SHOW);
  EXPECT_EQ(Pushed(), (std::vector<int>{19}));

  // The voice thread plays it: 420 frames, then the stop.
  g_bVoiceBusy = 1;
  const int writes = g_nVoiceWrite;
  for (int i = 0; i < 420; ++i) Frame(STEP_HOLE_OUT_WAIT);
  EXPECT_EQ(g_nVoiceWrite, writes);
  // The stop comes on the 421st busy frame and is pushed once; the ten frames that follow add
  // nothing. The queue is read directly because Pushed leaves stops out.
  Frame(STEP_HOLE_OUT_WAIT);
  EXPECT_EQ(g_nVoiceWrite, writes + 1);
  EXPECT_EQ(g_VoiceQueue[writes], VOICE_STOP);
  for (int i = 0; i < 10; ++i) Frame(STEP_HOLE_OUT_WAIT);
  EXPECT_EQ(g_nVoiceWrite, writes + 1);
  // The flag is a global that outlives the fixture, so it is put back for the tests that follow.
  g_bVoiceBusy = 0;
}

TEST_F(RoundSoundTest, TheShotSetUpForgetsTheTrackSoTheAimSetUpPushesItAgain) {
  CRoundState& round = g_pGameState->m_Round;
  round.m_ucCourse = 4;
  round.m_ucCourseVariant = 0;
  g_pGameState->m_aPlayer[0].m_nAttribute = 4;
  Frame(STEP_AIM_SETUP, true);
  // A repeated frame does not push the track again because it is still remembered. After the shot
  // set-up that memory is gone, so the same track 4 counts as new.
  Frame(STEP_AIM_SETUP);
  EXPECT_EQ(Pushed(), (std::vector<int>{4}));
  Frame(STEP_SHOT_SETUP, true);
  Frame(STEP_AIM_SETUP, true);
  EXPECT_EQ(Pushed(), (std::vector<int>{4, 4}));
}

TEST(RoundSoundRules, WindWeatherBouncesHoleOutsReactionsHecklesAndImpacts) {
  const struct {
    int speed;
    int id;
  } winds[] = {{3, -1}, {4, 0}, {5, 0}, {6, 1}, {7, 1}, {8, 2}};
  for (const auto& w : winds) {
    // The first entry is the weather's sound and the second the wind's. Weather 0 leaves the first
    // at -1, and the wind changes sound at speeds 4, 6 and 8.
    SeSound out[2];
    round_sound::WindSounds(0, w.speed, out);
    EXPECT_EQ(out[0].id, -1);
    EXPECT_EQ(out[1], (SeSound{3, w.id})) << w.speed;
  }
  SeSound rain[2];
  round_sound::WindSounds(3, 0, rain);
  EXPECT_EQ(rain[0], (SeSound{3, 6}));

  // Both edges of most surface groups are listed, so a shifted boundary shows up. Surface 17 has
  // no bounce sound here because BallState plays a cup sound for it.
  const std::pair<int, int> bounces[] = {{1, 33},  {2, 33},  {12, 33}, {13, 33}, {3, 30},  {6, 30},
                                         {7, 31},  {10, 31}, {11, 32}, {49, 32}, {14, 42}, {15, 42},
                                         {16, -1}, {17, -1}, {18, 36}, {24, 36}};
  for (const auto& [surface, id] : bounces) EXPECT_EQ(round_sound::BounceSound(surface).id, id) << surface;

  round_sound::HoleOutInput in;
  in.inCup = true;
  in.par = 4;
  // The strokes are those before the ball went in, so the final score is one higher: 3 on a par 4
  // is a par, event 38, and 0 is a hole in one. There r8 picks between events 32 and 33.
  const struct {
    int strokes, r8, event;
  } holes[] = {{0, 0, 32}, {0, 1, 33}, {1, 0, 36}, {2, 0, 37}, {3, 0, 38}, {4, 0, 39}, {5, 0, 40}};
  for (const auto& h : holes) {
    in.strokesBefore = h.strokes;
    in.r8 = h.r8;
    EXPECT_EQ(round_sound::HoleOutComment(in), h.event) << h.strokes;
  }
  in.par = 5;
  in.strokesBefore = 1;
  in.r8 = 1;
  EXPECT_EQ(round_sound::HoleOutComment(in), 35);  // an albatross
  // A ball outside the cup gives no comment unless `standing` is set, which gives event 42.
  in.inCup = false;
  EXPECT_EQ(round_sound::HoleOutComment(in), -1);
  in.standing = 1;
  EXPECT_EQ(round_sound::HoleOutComment(in), 42);
  const struct {
    int event, first, second;
  } crowds[] = {{33, 19, 17}, {37, 19, 16}, {39, -1, 15}, {40, -1, 15}, {43, -1, -1}, {42, 19, 16}};
  for (const auto& c : crowds) {
    SeSound out[2];
    round_sound::HoleOutCrowd(c.event, out);
    EXPECT_EQ(out[0].id, c.first) << c.event;
    EXPECT_EQ(out[1].id, c.second) << c.event;
  }

  // For class 8, p picks between choices 4 and 5, but a chip or a long putt takes precedence and
  // gives 7 or 8. Class -1 has no reaction.
  const struct {
    int cls, p;
    bool chip, longPutt;
    int choice;
  } reactions[] = {{8, 0, false, false, 4},   {8, 1, false, false, 5},   {8, 1, true, false, 7},
                   {8, 0, false, true, 8},    {15, 1, false, false, 1},  {6, 1, false, false, 0},
                   {17, 0, false, false, 10}, {30, 1, false, false, 16}, {18, 1, false, false, 24},
                   {-1, 0, false, false, -1}};
  for (const auto& r : reactions)
    EXPECT_EQ(round_sound::ReactionChoice(r.cls, r.p, r.chip, r.longPutt), r.choice) << r.cls;

  std::vector<int> heckles;
  // Walks through the 16 draws: four of them give a heckle, each a different one and in rising
  // order, and the other twelve are silent.
  for (int r = 0; r < 16; ++r)
    if (round_sound::ComputerHeckle(r) >= 0) heckles.push_back(round_sound::ComputerHeckle(r));
  EXPECT_EQ(heckles, (std::vector<int>{0, 1, 2, 3}));

  EXPECT_EQ(round_sound::ImpactSound(0, 1), (SeSound{2, 17}));
  EXPECT_EQ(round_sound::ImpactSound(5, 1), (SeSound{2, 18}));
  EXPECT_EQ(round_sound::ImpactSound(13, 27), (SeSound{2, 25}));
  EXPECT_EQ(round_sound::SwingSound(true, 0, 0, 0, 1), (SeSound{2, 11}));
  EXPECT_EQ(round_sound::SwingSound(false, 13, 3, 0, 1).id, -1);
  EXPECT_EQ(round_sound::SwingSound(false, 5, 0, 4, 26), (SeSound{2, 9}));
}

TEST_F(RoundSoundTest, BouncesSoundOncePerContactAndTheCupOncePerShot) {
  CBall ball;
  // This item value selects the cup sound: 60 gives sound 57 here, and 40 gives 56 at the end of
  // the test.
  g_pGameState->m_aPlayer[0].m_asItem[1] = 60;
  ball.m_nState = BALL_BOUNCED;
  ball.m_nBounceCount = 1;
  ball.m_nSurfaceAttribute = 4;
  sound_->BallState(ball);
  sound_->BallState(ball);  // the same contact
  ball.m_nBounceCount = 2;
  ball.m_nSurfaceAttribute = 17;
  sound_->BallState(ball);
  // A new contact on the cup surface is still silent, because the cup sound is held by a flag for
  // the whole shot and not by the bounce count.
  ball.m_nBounceCount = 3;
  sound_->BallState(ball);
  EXPECT_EQ(heard_.played, (std::vector<Sound>{{2, 30}, {2, 57}}));
  g_pGameState->m_aPlayer[0].m_asItem[1] = 40;
  // Clearing the shot's flags is enough to hear the cup again although the bounce count is still
  // 3, so the count of the last contact does not hold it back.
  sound_->m_nShotSeFlags = 0;
  sound_->BallState(ball);
  EXPECT_EQ(heard_.played.back(), (Sound{2, 56}));
}

TEST_F(RoundSoundTest, TheApproachSoundsAboveTheClosestDistanceOrAtZeroOncePerShot) {
  Frame(STEP_REPLAY_SETUP, true);  // the minimum back to 1,000,000
  // Calls that come closer just lower the minimum, to 30 and then 20. At 20.5 the distance has
  // grown past it and the sound plays; 40 is farther still but silent, as the shot has had its
  // sound.
  GameSe_TrackApproach(30.0f);
  GameSe_TrackApproach(20.0f);
  EXPECT_TRUE(heard_.played.empty());
  GameSe_TrackApproach(20.5f);
  GameSe_TrackApproach(40.0f);
  EXPECT_EQ(heard_.played, (std::vector<Sound>{{2, 26}}));
  Frame(STEP_REPLAY_SETUP, true);
  heard_.played.clear();
  // A distance of zero cannot be followed by a closer one, so it sounds at once without waiting
  // for the distance to grow.
  GameSe_TrackApproach(0.0f);
  EXPECT_EQ(heard_.played, (std::vector<Sound>{{2, 26}}));
}

TEST_F(RoundSoundTest, WithTheOptionsOffNothingPlaysButTheStateGoesOn) {
  SaveOptions& options = g_pGameState->m_SaveData.m_Options;
  options.m_ucSoundEffects = options.m_ucMusic = 0;
  CBall ball;
  ball.m_nState = BALL_BOUNCED;
  ball.m_nBounceCount = 1;
  ball.m_nSurfaceAttribute = 17;
  sound_->BallState(ball);
  EXPECT_TRUE(heard_.played.empty());
  // The contact and the cup flag are recorded even in silence, so turning the option on during a
  // shot does not replay a contact already handled.
  EXPECT_EQ(sound_->m_State.lastContactCount, 1);
  EXPECT_EQ(sound_->m_nShotSeFlags & SHOTSE_CUP, SHOTSE_CUP);
  GameBgm_Play(22);
  EXPECT_TRUE(Pushed().empty());
  EXPECT_EQ(GameBgm_GetRemembered(), 22);
  options.m_ucMusic = 1;
  // With -1 the remembered track is played, so music chosen while the option was off can start
  // once it is on.
  GameBgm_Play(-1);
  EXPECT_EQ(Pushed(), (std::vector<int>{22}));
}

}  // namespace
