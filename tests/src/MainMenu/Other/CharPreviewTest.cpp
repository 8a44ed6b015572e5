// The golfer preview on the model harness: loads on the loader's job while the shown golfer stays,
// the swap on the next frame, a golfer left before it loaded, the colour slide, and files that are
// missing or damaged.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CharEditFiles.h"
#include "Game/GameData/GameState.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/CameraNode.h"
#include "LogTail.h"
#include "MainMenu/CharEdit/CharEditSelection.h"
#include "MainMenu/Other/CharPreview.h"
#include "Game/CharaModel/CharaModel.h"
#include "MainMenu/Other/MenuCoreThread.h"
#include "ModelDrawEnv.h"
#include "fixtures/CharaPreviewFiles.h"
#include "fixtures/GolferModel.h"
#include "fixtures/GolferMotion.h"
#include "TestLcg.h"

namespace {

constexpr int kA = 0, kB = 1;

class CharPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.Start()) << env.Failure();
    for (int golfer : {kA, kB})
      for (const auto& [path, bytes] : fixtures::CharaPreviewFiles(golfer)) env.WriteFile(path, bytes);
    env.Camera().m_vEye = Vector4{0, 1.0f, 3.5f, 1};
    env.Camera().m_vTarget = Vector4{0, 0.85f, 0.2f, 1};
    log =
        std::make_unique<LogTail>(std::string(std::getenv("XDG_DATA_HOME")) + "/QUELLMARK/Pelmo21t/log.txt");
    MenuLoader = GAME_NEW CMenuCoreThread;
    MenuLoader->SetDone(1);  // the screen's archive was loaded
    CharPreview_SetLayer(&env.CameraNode());
    CharPreview_Create();
    CharPreview_Setup();
  }
  void TearDown() override {
    CharPreview_Destroy();
    CharPreview_SetLayer(nullptr);
    delete MenuLoader;
    MenuLoader = nullptr;
  }
  CharPreview& P() { return *g_pCharPreview; }
  CharPreviewModel* Slot(int s) { return P().m_apSlot[s]; }
  CharPreviewModel* Shown() { return P().m_apSlot[P().m_nCurrentSlot]; }
  // One job step of the loader, as the background thread runs it between two frames.
  void Job() { MenuLoader->Run(); }
  int Count(std::uint32_t rgb) {
    env.Clear(0);
    env.DrawFrame();
    float x, y;
    int n = 0;
    env.Centroid(rgb, 0x18, &x, &y, &n);
    return n;
  }
  static std::uint32_t Shirt(int variant) {
    return fixtures::GolferCellColour(fixtures::kCellShirt, variant);
  }

  support::ModelDrawEnv env;
  std::unique_ptr<LogTail> log;
};

TEST_F(CharPreviewTest, TheLoadedGolferIsSwappedInOnTheNextFrameAndItsColourSlidesInThirteenFrames) {
  CharPreview_Update(kA, 0, true);
  EXPECT_EQ(MenuLoader->Mode(), MENU_LOAD_CHARA_PREVIEW);
  EXPECT_EQ(P().m_bIdle, 0);
  Job();
  EXPECT_EQ(P().m_bSwapPending, 1);
  EXPECT_EQ(Shown()->GetParent(), nullptr) << "not before the next frame";
  CharPreview_Update(kA, 0, true);
  EXPECT_EQ(P().m_bSwapPending, 0);
  EXPECT_EQ(Shown()->GetParent(), &env.CameraNode());
  EXPECT_GT(Count(Shirt(0)), 300);
  EXPECT_EQ(Count(Shirt(2)), 0);

  // Nothing pending: the loader keeps polling in its mode.
  Job();
  EXPECT_EQ(MenuLoader->Mode(), MENU_LOAD_CHARA_PREVIEW);

  CharPreview_Update(kA, 2, true);
  EXPECT_EQ(P().m_nSlideState, 1);
  std::vector<float> xs;
  std::vector<bool> attached;
  for (int frame = 0; frame < 13; ++frame) {
    CharPreview_Update(kA, 2, true);
    xs.push_back(Shown()->GetMatrix()->m[3][0]);
    attached.push_back(Shown()->GetParent() != nullptr);
  }
  const std::vector<float> wantX = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f, 1.2f,
                                    1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.0f};
  ASSERT_EQ(xs.size(), wantX.size());
  for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], wantX[i], 1e-5f) << i;
  const std::vector<bool> wantAttached = {true, true, true, true, false, false, true,
                                          true, true, true, true, true,  true};
  EXPECT_EQ(attached, wantAttached);
  EXPECT_EQ(P().m_nSlideState, 0);
  EXPECT_NE(P().m_apDecoded[P().m_nCurrentSlot][1], nullptr);
  EXPECT_GT(Count(Shirt(2)), 300);
  EXPECT_EQ(Count(Shirt(0)), 0);

  // Back to colour 0: its pack without a second copy; the colour-2 copy is freed.
  CharPreview_Update(kA, 0, true);
  for (int frame = 0; frame < 13; ++frame) CharPreview_Update(kA, 0, true);
  EXPECT_EQ(P().m_apDecoded[P().m_nCurrentSlot][1], nullptr);
  EXPECT_GT(Count(Shirt(0)), 300);
  for (const std::string& e : env.Errors()) ADD_FAILURE() << e;
  EXPECT_TRUE(log->Take().empty());
}

// A, then B, then A again before B loaded: B is swapped in and out in one update, A is read anew,
// and B is never drawn.
TEST_F(CharPreviewTest, BackToTheFirstGolferBeforeTheSecondLoadedReadsTheFirstAgain) {
  CharPreview_Update(kA, 0, true);
  Job();
  CharPreview_Update(kA, 0, true);
  const int slotA = static_cast<int>(P().m_nCurrentSlot);
  EXPECT_GT(Count(Shirt(0)), 300);

  CharPreview_Update(kB, 3, true);
  EXPECT_EQ(Count(Shirt(3)), 0);
  CharPreview_Update(kA, 0, true);  // B still loading: nothing changes
  EXPECT_EQ(P().m_nCharacter, kB);
  Job();
  EXPECT_EQ(Slot(1 - slotA)->m_nCharacter, kB);
  CharPreview_Update(kA, 0, true);
  EXPECT_EQ(Slot(1 - slotA)->m_nCharacter, kB) << "B was attached";
  EXPECT_EQ(Slot(1 - slotA)->GetParent(), nullptr) << "and taken out again";
  EXPECT_EQ(Slot(slotA)->m_nCharacter, -1) << "A's slot was released by the swap";
  EXPECT_EQ(P().m_nCurrentSlot, static_cast<std::uint32_t>(slotA));
  EXPECT_EQ(P().m_bIdle, 0);
  EXPECT_EQ(Count(Shirt(3)), 0);
  Job();
  EXPECT_EQ(Slot(slotA)->m_nCharacter, kA);
  CharPreview_Update(kA, 0, true);
  EXPECT_EQ(Slot(1 - slotA)->m_nCharacter, -1);
  EXPECT_GT(Count(Shirt(0)), 300);
  EXPECT_EQ(Count(Shirt(3)), 0);
}

// A colour change while the golfer loads waits for the swap, then slides.
TEST_F(CharPreviewTest, AColourChangeWhileLoadingWaitsForTheSwap) {
  CharPreview_Update(kA, 0, true);
  CharPreview_Update(kA, 1, true);
  EXPECT_EQ(P().m_nSlideState, 0);
  EXPECT_EQ(P().m_nVariant, 0u);
  Job();
  CharPreview_Update(kA, 1, true);
  EXPECT_EQ(P().m_bSwapPending, 0);
  EXPECT_EQ(P().m_nSlideState, 1);
  EXPECT_EQ(P().m_nVariant, 1u);
  for (int frame = 0; frame < 13; ++frame) CharPreview_Update(kA, 1, true);
  EXPECT_GT(Count(Shirt(1)), 300);
}

// A locked golfer and an empty custom cell request nothing and keep the shown golfer hidden; back
// on it, it shows again without a load.
TEST_F(CharPreviewTest, ALockedGolferOrAnEmptyCustomCellHidesTheSlot) {
  CharPreview_Update(kA, 0, true);
  Job();
  CharPreview_Update(kA, 0, true);
  for (auto [character, show] : {std::pair{kB, false}, std::pair{13, true}}) {
    CharPreview_Update(character, 0, show);
    EXPECT_EQ(Count(Shirt(0)), 0) << character;
    EXPECT_EQ(P().m_bIdle, 1) << character;
    EXPECT_EQ(P().m_nCharacter, kA) << character;
  }
  CharPreview_Update(kA, 0, true);
  EXPECT_EQ(P().m_bIdle, 1);
  EXPECT_GT(Count(Shirt(0)), 300);
}

// Missing or damaged files: the slot stays hidden, one log line, the loader leaves its mode; the
// same golfer is not asked for again, another one loads.
TEST_F(CharPreviewTest, MissingOrDamagedFilesLeaveTheSlotHiddenWithOneLine) {
  env.WriteFile(fixtures::CharaPreviewPackPath(6, 0), std::vector<std::uint8_t>(64, 0x41));
  for (int v = 1; v < 4; ++v) env.WriteFile(fixtures::CharaPreviewPackPath(6, v), {1, 2, 3});
  struct Case {
    int golfer;
    const char* line;
  } cases[] = {
      {5, "chara preview: \"menu/model/chara_tm2/c6_0.lza\" is missing; golfer 5 is not shown\n"},
      {6, "chara preview: \"menu/model/chara_tm2/c7_0.lza\" is damaged; golfer 6 is not shown\n"},
  };
  for (const Case& c : cases) {
    CharPreview_Update(c.golfer, 0, true);
    ASSERT_EQ(MenuLoader->Mode(), MENU_LOAD_CHARA_PREVIEW);
    Job();
    EXPECT_EQ(MenuLoader->Mode(), MENU_LOAD_IDLE) << c.golfer;
    EXPECT_EQ(log->Take(), std::vector<std::string>{c.line});
    CharPreview_Update(c.golfer, 0, true);
    CharPreview_Update(c.golfer, 1, true);
    EXPECT_EQ(MenuLoader->Mode(), MENU_LOAD_IDLE);
    EXPECT_EQ(P().m_nSlideState, 0);
    EXPECT_EQ(Shown()->m_nCharacter, -1);
    EXPECT_EQ(Shown()->GetParent(), nullptr);
  }
  // The animation alone missing: the model was read, then given back.
  env.WriteFile(fixtures::CharaPreviewAnimePath(kB), {});
  CharPreview_Update(kB, 0, true);
  Job();
  EXPECT_EQ(MenuLoader->Mode(), MENU_LOAD_IDLE);
  EXPECT_EQ(log->Take().size(), 1u);
  CharPreview_Update(kA, 0, true);
  Job();
  CharPreview_Update(kA, 0, true);
  EXPECT_GT(Count(Shirt(0)), 300);
}

// Leaving during a load: the job stops after the current file and the loader leaves its mode.
TEST_F(CharPreviewTest, ResetStopsTheLoad) {
  CharPreview_Update(kA, 0, true);
  CharPreview_Reset();
  Job();
  EXPECT_EQ(MenuLoader->Mode(), MENU_LOAD_IDLE);
  EXPECT_EQ(P().m_bIdle, 0);
  EXPECT_EQ(P().m_nCharacter, -1);
  CharPreview_Update(kA, 0, true);
  EXPECT_EQ(MenuLoader->Mode(), MENU_LOAD_IDLE) << "an aborted preview asks for nothing";
}

// A custom golfer: its look assembled in the slot's cache context from the save's slot, with the
// standing animation of its sex and build; the slot given back when another golfer comes.
TEST_F(CharPreviewTest, ACustomGolferIsAssembledFromItsLook) {
  auto state = std::make_unique<CGameState>();
  g_pGameState = state.get();
  CustomCharacter& slot = state->m_SaveData.m_aCustom[1];
  slot.m_ucInUse = 1;
  CharaLook look;
  std::memset(&look, 0xFF, sizeof look);
  look.sex = 1;
  look.build = 0;
  look.voice = 0;
  look.texture[CHARA_TEX_SHIRT] = 0;
  std::memcpy(slot.m_aucLook, &look, sizeof look);
  const fixtures::GolferFigure figure = fixtures::HumanGolfer();
  env.WriteFile("charaedit/woman/small/core/core.gom", fixtures::GolferModelFile(figure, "shirt.tm2"));
  env.WriteFile("charaedit/woman/texture/01_00_00_00/000/shirt.tm2", fixtures::GolferTexture(1));
  env.WriteFile("chara/c16/anm/c16_102_0.anm",
                fixtures::GolferMotionFile(figure, fixtures::GolferMotion(4, 0)));

  CharPreview_Update(14, 0, true);
  Job();
  EXPECT_EQ(Shown()->m_nCharacter, 14);
  EXPECT_EQ(Shown()->m_nCacheContext, P().m_nCurrentSlot);
  CharPreview_Update(14, 2, true);  // no colours: nothing changes
  EXPECT_EQ(P().m_nSlideState, 0);
  EXPECT_GT(Count(Shirt(1)), 300) << "the registered texture took the core's name";
  for (const std::string& e : env.Errors()) ADD_FAILURE() << e;

  // Golfer 13's slot is empty: hidden, nothing requested.
  CharPreview_Update(13, 0, true);
  EXPECT_EQ(MenuLoader->Mode(), MENU_LOAD_CHARA_PREVIEW);
  EXPECT_EQ(P().m_bIdle, 1);
  EXPECT_EQ(Count(Shirt(1)), 0);
  CharPreview_Update(kA, 0, true);
  Job();
  CharPreview_Update(kA, 0, true);
  EXPECT_EQ(Slot(1 - static_cast<int>(P().m_nCurrentSlot))->m_nCharacter, -1);
  EXPECT_GT(Count(Shirt(0)), 300);
  CharPreview_Destroy();
  g_pGameState = nullptr;
}

// Golfers the editor made, of each sex and build, stand whole from the demo's files: every texture,
// core and mesh part their looks name is there to read.
TEST_F(CharPreviewTest, EditorGolfersOfEachSexAndBuildStandFromTheDemoFiles) {
  for (const auto& [path, bytes] : demo::CharEditGolferFiles()) env.WriteFile(path, bytes);
  const fixtures::GolferFigure figure = fixtures::HumanGolfer();
  for (int n = 14; n <= 17; ++n) {
    char path[64];
    std::snprintf(path, sizeof path, "chara/c%02d/anm/c%02d_102_0.anm", n, n);
    env.WriteFile(path, fixtures::GolferMotionFile(figure, fixtures::GolferMotion(4, 0)));
  }
  auto state = std::make_unique<CGameState>();
  g_pGameState = state.get();
  test_lcg::Seed(7);
  CharEdit_SetRand(test_lcg::Next);
  log->TakeText();
  for (int k = 0; k < 8; ++k) {
    const int sex = k % 2, build = k / 2 % 2;
    SCOPED_TRACE("sex " + std::to_string(sex) + " build " + std::to_string(build));
    CharEditSelection sel;
    CharEdit_InitSelection(&sel);
    sel.sex = sex;
    CharEdit_Randomize(&sel);
    sel.choices[sex][CHAREDIT_ROW_BODY] = 3 * build + sel.choices[sex][CHAREDIT_ROW_BODY] % 3;
    CharaLook look;
    CharEdit_BuildLook(sel, &look);
    // Two cells in turn, so that each golfer is a new one to the preview.
    const int cell = k % 2;
    CustomCharacter& slot = state->m_SaveData.m_aCustom[cell];
    slot.m_ucInUse = 1;
    std::memcpy(slot.m_aucLook, &look, sizeof look);
    CharPreview_Update(13 + cell, 0, true);
    Job();
    CharPreview_Update(13 + cell, 0, true);
    EXPECT_EQ(Shown()->m_nCharacter, 13 + cell);
    EXPECT_GT(Shown()->GetAnimLength(), 0u) << "the standing animation of its sex and build";
  }
  CharEdit_SetRand(nullptr);
  for (const std::string& e : env.Errors()) ADD_FAILURE() << e;
  const std::string text = log->TakeText();
  EXPECT_EQ(text.find("失敗"), std::string::npos) << text;
  CharPreview_Destroy();
  g_pGameState = nullptr;
}

}  // namespace
