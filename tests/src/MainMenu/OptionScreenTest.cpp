// The options screen on its own with the frame bars beside it: what each value change writes and
// sets off, the music test, the yes/no question and the menu that follows, by the save block's check
// value.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "Game/GameData/GameState.h"
#include "Lib/Utillty/Crc32.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Main/Option.h"
#include "MainMenu/OtherTask/MenuFrame.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MenuPads.h"

namespace {

// Button numbers as MenuPads::Set takes them; 4 and 6 are absent because no test here presses
// them.
enum Button { kUp = 0, kDown = 1, kLeft = 2, kRight = 3, kBack = 5, kConfirm = 7 };

// Records what the screen asks of the sequencer, the music and the display.
class RecordingOption : public COption {
 public:
  // One requested sound effect, with the state of the effects option sampled at the moment of the
  // request.
  struct Se {
    int bank, id;
    bool audible;  // the effects byte was on when it played
  };
  std::vector<Se> sounds;
  std::vector<std::int32_t> streams;  // -1 for a stop
  std::vector<float> gammas;

 protected:
  // Reads the option byte during the call, so the record shows whether a change was stored before
  // or after its sound was asked for. g_pGameState must be set by then.
  void Sound(int bank, int id) override {
    sounds.push_back({bank, id, g_pGameState->m_SaveData.m_Options.m_ucSoundEffects != 0});
  }
  void PlayMusic(std::int32_t stream) override { streams.push_back(stream); }
  void StopMusic() override { streams.push_back(-1); }
  void ApplyGamma(float gamma) override { gammas.push_back(gamma); }
};

// Makes the save block count as unchanged: the CRC runs over SAVE_DATA_SIZE - 8 bytes from
// m_dwSize and goes into m_aucCheck lowest byte first, so 0x0102 gives 0x02, 0x01, then zeros.
// Call it after the last direct write to the save data, since a later write makes the block differ
// from its check value.
void StoreCheckValue(CSaveData& save) {
  CCrc32 crc;
  const std::uint64_t v = crc.Calc(&save.m_dwSize, static_cast<std::int32_t>(SAVE_DATA_SIZE - 8));
  for (int i = 0; i < 8; ++i) save.m_aucCheck[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

class OptionScreen : public testing::Test {
 protected:
  // Some tests also call this by hand for each table row, to get a new game state, frame and
  // screen. st_ and shared_ are plain members and carry their contents over from row to row.
  void SetUp() override {
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    g_pMenuGuideState = &st_;
    g_pMenuSharedState = &shared_;
    frame_ = std::make_unique<CMenuFrame>();
    option_ = std::make_unique<RecordingOption>();
    // One stub fills both slots; TearDown recognises it by address.
    for (std::int32_t id : {2, 39}) MenuScreenSlots[id] = &stub_;
    for (std::uint8_t& b : MenuPadEnable) b = 1;
    // The values the tests count from: music and effects on, so the first Right switches them off,
    // and putt unit 1, which is screen value 0.
    Options().m_ucMusic = 1;
    Options().m_ucSoundEffects = 1;
    Options().m_ucPuttUnit = 1;
  }
  // Takes the stub out of the global table before the fixture, which owns it, is gone. A second
  // call finds empty pointers and does no harm, which matters because the framework calls it again
  // after the tests that call it themselves.
  void TearDown() override {
    for (CMenuScreen*& slot : MenuScreenSlots)
      if (slot == &stub_) slot = nullptr;
    option_.reset();
    frame_.reset();
    g_pGameState = nullptr;
    g_pMenuGuideState = nullptr;
    g_pMenuSharedState = nullptr;
    MenuCurrentId = 0;
  }
  SaveOptions& Options() { return state_->m_SaveData.m_Options; }
  // One game frame, the bars before the screen.
  void Frame() {
    frame_->Update();
    option_->Exec();
  }
  // Runs the opening until phase 1, when the screen takes input. The limit of 120 turns a stuck
  // opening into a failure instead of a hang; the ASSERT ends this helper, not the test that
  // called it.
  void Enter() {
    option_->Reset();
    MenuCurrentId = 12;
    for (int n = 0; n < 120 && option_->m_nPhase == 0; ++n) Frame();
    ASSERT_EQ(option_->m_nPhase, 1);
  }
  // Holds the button for one frame and lets go for the next, so the same button can be pressed
  // again at once. Each press therefore moves animations on by two frames.
  void Press(int button) {
    pads_.Set(button, 1);
    Frame();
    pads_.Set(button, -1);
    Frame();
  }
  void Presses(const std::vector<int>& buttons) {
    for (int b : buttons) Press(b);
  }
  // Runs the leaving screen until it writes the next menu id.
  std::int32_t Leave() {
    // After 200 frames without a change this gives up and 12 is returned, so the caller's
    // comparison fails.
    for (int n = 0; n < 200 && MenuCurrentId == 12; ++n) Frame();
    return MenuCurrentId;
  }

  MenuPads pads_;
  std::unique_ptr<CGameState> state_;
  CMenuGuideState st_;
  MenuSharedState shared_;
  std::unique_ptr<CMenuFrame> frame_;
  std::unique_ptr<RecordingOption> option_;
  CMenuScreen stub_;
};

// A step beyond 20 or -20 lands on 0, not on the opposite end. The expected gammas lie on 1.4 +
// 0.05 * value, so 5 gives 1.65.
TEST_F(OptionScreen, BrightnessStepsBackToZeroPastEitherEndAndTheGammaFollows) {
  EXPECT_EQ(COption::StepBrightness(20, +1), 0);
  EXPECT_EQ(COption::StepBrightness(-20, -1), 0);
  EXPECT_EQ(COption::StepBrightness(-19, -1), -20);
  EXPECT_EQ(COption::StepBrightness(19, +1), 20);
  const std::pair<int, float> gammas[] = {{20, 2.4f}, {-20, 0.4f}, {0, 1.4f}, {5, 1.65f}};
  for (auto [value, gamma] : gammas) EXPECT_NEAR(COption::GammaOf(value), gamma, 1e-5f) << value;

  Options().m_cBrightness = 4;
  Enter();
  // Second category, entered, third row, one step right: 4 becomes 5. Moving about applies no
  // gamma, hence exactly one entry.
  Presses({kDown, kConfirm, kDown, kDown, kRight});
  EXPECT_EQ(Options().m_cBrightness, 5);
  ASSERT_EQ(option_->gammas.size(), 1u);
  EXPECT_NEAR(option_->gammas[0], 1.65f, 1e-5f);
}

TEST_F(OptionScreen, UnitsAreStoredAsTheSaveBlockKeepsThem) {
  Enter();
  // Right on the first row changes the shot unit, stored without an offset; Down and Right then
  // change the putt unit, stored one higher than shown.
  Presses({kDown, kConfirm, kRight, kDown, kRight});
  EXPECT_EQ(Options().m_ucShotUnit, 1);
  EXPECT_EQ(Options().m_ucPuttUnit, 2);  // screen value 1 (feet) + 1
  Press(kLeft);
  EXPECT_EQ(Options().m_ucPuttUnit, 1);
}

TEST_F(OptionScreen, SwitchingEffectsOffIsSilentAndOnSounds) {
  Enter();
  Presses({kConfirm, kDown});
  // Drops the sounds of getting to the row, so the counts below belong to the switch alone.
  option_->sounds.clear();
  Press(kRight);
  EXPECT_EQ(Options().m_ucSoundEffects, 0);
  ASSERT_EQ(option_->sounds.size(), 1u);
  // The request is still made, but the byte is already 0 by then: the value is stored before the
  // sound.
  EXPECT_FALSE(option_->sounds[0].audible);
  Press(kRight);
  EXPECT_EQ(Options().m_ucSoundEffects, 1);
  ASSERT_EQ(option_->sounds.size(), 2u);
  EXPECT_EQ(option_->sounds[1].bank, 1);
  EXPECT_EQ(option_->sounds[1].id, 4);
  EXPECT_TRUE(option_->sounds[1].audible);
}

// Rows of the first category: 0 is the music switch, 1 the effects, 2 the music test. Stream 38 is
// what plays here when music comes back on before a test track was chosen.
TEST_F(OptionScreen, MusicPlaysTheCurrentStreamAndTheTestOnlyHeardTracks) {
  Enter();
  Presses({kConfirm, kRight, kRight});  // music off, then on
  EXPECT_EQ(option_->streams, (std::vector<std::int32_t>{-1, 38}));
  option_->streams.clear();
  // Track 0 is heard by default; track 46 (one left of 0) is not.
  Presses({kDown, kDown, kLeft});
  EXPECT_EQ(option_->m_asValue[0][2], 46);
  Press(kConfirm);
  EXPECT_TRUE(option_->streams.empty());
  // The track list is a ring, so Right from 46 returns to 0.
  Press(kRight);
  EXPECT_EQ(option_->m_asValue[0][2], 0);
  // Bit 700 + track marks a track as heard; this unlocks track 3, three steps right of 0.
  state_->m_SaveData.SetBit(700 + 3, 1);
  Presses({kRight, kRight, kRight, kConfirm});
  EXPECT_EQ(option_->streams, (std::vector<std::int32_t>{3}));
  // With music off the test does nothing; turned on again it plays the track last chosen.
  Options().m_ucMusic = 0;
  option_->streams.clear();
  Press(kConfirm);
  EXPECT_TRUE(option_->streams.empty());
  // The option byte was changed behind the screen's back, so its own copy must follow, or the next
  // Right would switch from on to off.
  option_->m_asValue[0][0] = 0;
  // Down from the last row wraps to the music switch.
  Presses({kDown, kRight});
  EXPECT_EQ(option_->streams, (std::vector<std::int32_t>{3}));
}

TEST_F(OptionScreen, SaveAndLoadGoThroughTheMemoryCardScreen) {
  const struct {
    int item;
    std::int32_t mask;
  } cases[] = {{0, 8}, {1, 68}};
  // Each row needs a screen that has not left yet, hence the set-up and tear-down inside the loop.
  for (const auto& c : cases) {
    SetUp();
    Enter();
    Presses({kDown, kDown, kConfirm});
    if (c.item) Press(kDown);
    Press(kConfirm);
    EXPECT_EQ(option_->m_nConfirm, 1);
    // The question opens on no, so Left is needed to reach yes.
    Presses({kLeft, kConfirm});  // yes
    EXPECT_EQ(Leave(), MENU_MEMORY_CARD) << c.item;
    // The card screen is told to come back to the options, id 12.
    EXPECT_EQ(shared_.m_nMcReturnId, 12);
    EXPECT_EQ(shared_.m_nMcDataMask, c.mask);
    TearDown();
  }
}

TEST_F(OptionScreen, LeavingWithAutoSaveSavesOnlyAChangedBlock) {
  const struct {
    bool autoSave, change;
    std::int32_t next;
  } cases[] = {{true, false, MENU_TOP}, {true, true, MENU_MEMORY_CARD}, {false, true, MENU_TOP}};
  for (const auto& c : cases) {
    SetUp();
    Options().m_ucAutoSave = c.autoSave;
    // Taken after the auto-save byte is set, or that write would itself count as a change.
    StoreCheckValue(state_->m_SaveData);
    Enter();
    // Changes the shot unit, then steps out of the category, so that the Back below leaves the
    // screen.
    if (c.change) Presses({kDown, kConfirm, kRight, kBack, kUp});
    Press(kBack);
    EXPECT_EQ(Leave(), c.next) << c.autoSave << c.change;
    if (c.next == MENU_MEMORY_CARD) {
      // Here the player is already leaving, so the card screen goes on to the top menu and not
      // back to the options.
      EXPECT_EQ(shared_.m_nMcReturnId, MENU_TOP);
      EXPECT_EQ(shared_.m_nMcDataMask, 8);
    }
    TearDown();
  }
}

TEST_F(OptionScreen, BackToTheMenuAfterNoToTheSaveQuestionIsAPlainLeave) {
  // With a matching check value, auto-save has no reason to lead to the memory card.
  StoreCheckValue(state_->m_SaveData);
  Enter();
  Presses({kDown, kDown, kConfirm, kConfirm});
  EXPECT_EQ(option_->m_nKind, COption::kKindSave);
  Press(kConfirm);  // no (the question opens on no)
  EXPECT_EQ(option_->m_nConfirm, 0);
  EXPECT_EQ(option_->m_nPhase, 1);
  // Out of the category, down to the "back" entry and confirm. The kind must no longer be the save
  // the player declined.
  Presses({kBack, kDown, kConfirm});
  EXPECT_EQ(option_->m_nKind, COption::kKindNone);
  EXPECT_EQ(Leave(), MENU_TOP);
}

TEST_F(OptionScreen, PanelsSlideBetweenCategoriesAndOutWhenLeaving) {
  StoreCheckValue(state_->m_SaveData);
  Enter();
  EXPECT_EQ(option_->m_aPanel[0].shown, 1);  // came in with the screen
  EXPECT_EQ(option_->m_aPanel[1].shown, 0);
  Press(kDown);
  EXPECT_EQ(option_->m_aPanel[0].code, MenuPanelSlide::kOutBelow);
  EXPECT_EQ(option_->m_aPanel[1].code, MenuPanelSlide::kInRight);
  // Press has run just two frames of the slide, so the new panel is still on its way.
  EXPECT_GT(option_->m_aPanel[1].OffsetX(), 0.0f);
  // A full slide length on top of those two frames brings both panels to their end state.
  for (int f = 0; f < MenuPanelSlide::kFrames; ++f) Frame();
  EXPECT_EQ(option_->m_aPanel[0].shown, 0);
  EXPECT_EQ(option_->m_aPanel[1].shown, 1);
  EXPECT_EQ(option_->m_aPanel[1].OffsetX(), 0.0f);
  Press(kUp);
  EXPECT_EQ(option_->m_aPanel[0].code, MenuPanelSlide::kInBelow);
  EXPECT_EQ(option_->m_aPanel[1].code, MenuPanelSlide::kOutRight);
  for (int f = 0; f < MenuPanelSlide::kFrames; ++f) Frame();
  Press(kBack);
  EXPECT_EQ(option_->m_aPanel[0].code, MenuPanelSlide::kOutBelow);  // back the way it came
  EXPECT_EQ(option_->m_aPanel[1].shown, 0);
  EXPECT_EQ(Leave(), MENU_TOP);
  EXPECT_EQ(option_->m_aPanel[0].shown, 0);
}

}  // namespace
