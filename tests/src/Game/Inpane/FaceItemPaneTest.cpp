// The golfer face and item panes: the players' blocks (slots, faces, standings and strokes by game
// mode, gauges, computer tags, the pulsing tag) and the item announcement with its queue and sound.
#include <cmath>
#include <string>
#include <vector>

#include "Game/Inpane/ColorFader.h"
#include "Game/Inpane/Sub/InpaneChara.h"
#include "Game/Inpane/Sub/InpaneItem.h"
#include "Game/Sound/RoundSoundServices.h"
#include "LogTail.h"
#include "Menu/Main/MenuPoly.h"
#include "qmk/qmkBase/qmkDebug.h"
#include "Menu/Main/MenuSprite.h"
#include "SmallPaneEnv.h"

namespace {

class FacePane : public SmallPaneEnv {
 protected:
  void Players(int n) {
    Round().m_ucPlayerCount = static_cast<std::uint8_t>(n);
    for (int i = 0; i < n; ++i) state_->m_aPlayer[i].m_sPad = static_cast<std::int16_t>(i);
  }
  void Load() {
    LoadHud();
    face = Sub<CInpaneChara>(CInpaneMain::SUB_CHARA);
    ASSERT_NE(face, nullptr);
  }
  std::string Standing(int i) {
    char text[32];
    CInpaneChara::StandingText(text, sizeof text, i, mgr_->m_Snapshot[i], mgr_->m_nDispMode);
    return text;
  }
  std::string Strokes(int i) {
    char text[32];
    CInpaneChara::StrokeText(text, sizeof text, i, mgr_->m_Snapshot[i]);
    return text;
  }
  CInpaneChara* face = nullptr;
};

TEST_F(FacePane, TwoPlayersSitInTheUpperBlocksWithTheSecondTagAtTheUpperRight) {
  Players(2);
  Load();
  OpenFully(face);
  const int visible[4] = {1, 0, 1, 0};
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(face->m_pSprite[s].IsVisible(), visible[s]) << s;
    EXPECT_EQ(face->m_pPoly[CInpaneChara::POLY_FACE0 + s].IsVisible(), visible[s]) << s;
  }
  EXPECT_EQ(face->m_pSprite[2].GetTexture(), face->m_pSpriteTex[1]) << "\"Inpane_2P\"";
  // Player 2's face stands at the right upper place and shows player 2's picture.
  const CMenuPoly& right = face->m_pPoly[CInpaneChara::POLY_FACE0 + 2];
  EXPECT_EQ(right.GetTexture(), face->m_pPolyTex[CInpaneChara::POLY_FACE0 + 1]);
  EXPECT_NEAR(support::PrimVertex(right, 0).x, 576.0f - 320.0f, 0.07f);
  // The blocks by player count: two players take the left and right upper blocks, others go in order.
  const struct { int count, slots[4]; } rows[] = {{1, {0}}, {2, {0, 2}}, {3, {0, 1, 2}}, {4, {0, 1, 2, 3}}};
  for (const auto& r : rows)
    for (int p = 0; p < r.count; ++p) EXPECT_EQ(CInpaneChara::BlockSlotOf(p, r.count), r.slots[p]) << r.count;
}

TEST_F(FacePane, FaceFilesOfStockAndCustomGolfersAndOfEmptySlots) {
  char file[64], name[48];
  CInpaneChara::FaceNames(2, 3, file, sizeof file, name, sizeof name);
  EXPECT_STREQ(file, "inpane/face/tm2/face_03_04.tm2");
  EXPECT_STREQ(name, "InpaneFace_03_04");
  CInpaneChara::EmptyFaceNames(file, sizeof file, name, sizeof name);
  EXPECT_STREQ(file, "inpane/face/tm2/face_01_01.tm2");
  // A custom golfer: its look's first word is the face number.
  CustomCharacter* custom = state_->m_SaveData.GetCustomCharacter(0);
  custom->m_ucInUse = 1;
  const int id = 13;
  ASSERT_NE(state_->m_SaveData.GetCustomSlotOfId(id), nullptr) << "slot 0 answers for golfer 13";
  // Face numbers 0-99 name their file; one a damaged save holds gives one log line and the empty face.
  const std::string logPath = (device_->Folder().UseAsDataHome() / "QUELLMARK/Pelmo21t/log.txt").string();
  AppLogRestartForTest();
  LogTail log(logPath);
  const struct {
    std::uint8_t low, high;
    const char* file;
    const char* logged;
  } faces[] = {
      {7, 0, "inpane/face/tm2/e07.tm2", nullptr},
      {0, 0, "inpane/face/tm2/e00.tm2", nullptr},
      {99, 0, "inpane/face/tm2/e99.tm2", nullptr},
      {100, 0, "inpane/face/tm2/face_01_01.tm2",
       "inpane: golfer 13 has no face 100, the empty face is shown\n"},
      {7, 1, "inpane/face/tm2/face_01_01.tm2",
       "inpane: golfer 13 has no face 263, the empty face is shown\n"},
  };
  for (const auto& f : faces) {
    custom->m_aucLook[0] = f.low;
    custom->m_aucLook[1] = f.high;
    CInpaneChara::FaceNames(id, 0, file, sizeof file, name, sizeof name);
    EXPECT_STREQ(file, f.file) << int{f.low} << " " << int{f.high};
    const std::vector<std::string> lines = log.Take();
    EXPECT_EQ(lines, f.logged ? std::vector<std::string>{f.logged} : std::vector<std::string>{}) << f.file;
  }
  custom->m_aucLook[0] = 7;
  custom->m_aucLook[1] = 0;
  CInpaneChara::FaceNames(id, 0, file, sizeof file, name, sizeof name);
  EXPECT_STREQ(name, "InpaneFace_e07");
  // Loaded: player 1 (character 2, variant 3) and the empty slots' face.
  state_->m_aPlayer[0].m_sCharaId = 2;
  state_->m_aPlayer[0].m_sVariant = 3;
  Load();
  EXPECT_NE(face->m_pPolyTex[CInpaneChara::POLY_FACE0], nullptr);
  EXPECT_NE(face->m_pPolyTex[CInpaneChara::POLY_FACE0 + 3], nullptr);
}

TEST_F(FacePane, StandingsInEachGameModesForm) {
  Players(3);
  Load();
  const struct {
    int mode, total;
    const char* text;
  } rows[] = {
      {GAMEMODE_STROKE, 1, "+1"}, {GAMEMODE_STROKE, 0, "@0"},    {GAMEMODE_TOURNAMENT, -3, "-3"},
      {GAMEMODE_MATCH, 2, "2>"},  {GAMEMODE_MATCH, -1, "1<"},    {GAMEMODE_FINAL_TOURNAMENT, 0, "="},
      {GAMEMODE_BESTBALL, 2, ""}, {GAMEMODE_SUDDENDEATH, 2, ""},
  };
  for (const auto& r : rows) {
    Round().m_nGameMode = r.mode;
    mgr_->m_Snapshot[0].m_sTotal = static_cast<std::int16_t>(r.total);
    EXPECT_EQ(Standing(0), r.text) << r.mode << " " << r.total;
  }
  Round().m_nGameMode = GAMEMODE_SKINS;
  mgr_->m_Snapshot[1].m_nSkinsMoney = 300;
  EXPECT_EQ(Standing(1), "300p");
  Round().m_nGameMode = GAMEMODE_SURVIVAL;
  Round().m_nStrokeLogCount = 4;
  EXPECT_EQ(Standing(0), "4w");
  EXPECT_EQ(Standing(1), "") << "player 1 only";
  Round().m_nStrokeLogCount = -2;
  EXPECT_EQ(Standing(0), "0w");
  // Display mode 3 (and mode 7 once holed out) shows the total before the hole.
  Round().m_nGameMode = GAMEMODE_STROKE;
  mgr_->m_Snapshot[0].m_sTotal = 2;
  mgr_->m_Snapshot[0].m_sPrevTotal = -1;
  mgr_->m_nDispMode = 3;
  EXPECT_EQ(Standing(0), "-1");
  mgr_->m_nDispMode = 7;
  EXPECT_EQ(Standing(0), "+2");
  state_->m_aPlayer[0].m_ucHoledOut = 1;
  EXPECT_EQ(Standing(0), "-1");
  mgr_->m_Snapshot[0].m_sPrevTotal = -100;
  EXPECT_EQ(Standing(0), "+2");
}

TEST_F(FacePane, StrokesCountTheNextStrokeForThePlayerOnTurn) {
  Players(4);
  Load();
  // The player on turn sees the next stroke, at most 99; the others their strokes so far.
  const struct {
    int strokes;
    bool onTurn;
    const char* text;
  } rows[] = {{4, false, "4["},   {4, true, "5[]"},    {0, true, "1[]"},  {98, true, "99[]"},
              {99, true, "99[]"}, {120, true, "99[]"}, {99, false, "99["}};
  for (const auto& r : rows) {
    Round().m_cCurPlayer = static_cast<std::int8_t>(r.onTurn ? 1 : 0);
    mgr_->m_Snapshot[1].m_asStrokes[0] = static_cast<std::int16_t>(r.strokes);
    EXPECT_EQ(Strokes(1), r.text) << r.strokes;
  }
  // Sudden death: no text for a player who is out; four-some: only the teams' players now.
  Round().m_nGameMode = GAMEMODE_SUDDENDEATH;
  mgr_->m_Snapshot[3].m_sOutOfFirst = 1;
  EXPECT_EQ(Strokes(3), "");
  Round().m_nGameMode = GAMEMODE_FOURSOME;
  Round().SetTeamPlayer(0, 0, 0);
  Round().SetTeamPlayer(1, 0, 3);
  Round().m_adwCurMember[0] = Round().m_adwCurMember[1] = 0;
  EXPECT_NE(Strokes(Round().GetTeamPlayer(0)), "");
  EXPECT_NE(Strokes(Round().GetTeamPlayer(1)), "");
  int silent = 0;
  for (int i = 0; i < 4; ++i) silent += Strokes(i).empty() ? 1 : 0;
  EXPECT_EQ(silent, 2);
}

TEST_F(FacePane, GaugesFillInTheirColourAndComputerTagsTakeThePlayersColours) {
  const struct {
    float gauge;
    std::uint32_t colour;
  } fills[] = {{0.0f, 0xD02000FFu},  {24.9f, 0xD02000FFu}, {25.0f, 0xFF8000FFu},
               {69.9f, 0xFF8000FFu}, {70.0f, 0x40FF40FFu}, {100.0f, 0x40FF40FFu}};
  for (const auto& f : fills) EXPECT_EQ(CInpaneChara::GaugeColor(f.gauge), f.colour) << f.gauge;
  Players(4);
  state_->m_aPlayer[1].m_sPad = -1;
  state_->m_aPlayer[3].m_sPad = -1;
  Load();
  mgr_->m_Snapshot[2].m_fGauge = 24.9f;
  OpenFully(face);
  const CMenuPoly& gauge = face->m_pPoly[CInpaneChara::POLY_GAUGE];
  // Player 3 in the right upper block: the bar ends under the face's right edge.
  const auto left = support::PrimVertex(gauge, 2 * 5), right = support::PrimVertex(gauge, 2 * 5 + 1);
  EXPECT_NEAR(left.x, 576.0f - 48.0f - 320.0f, 0.07f);
  EXPECT_NEAR(right.x - left.x, 23.9f, 0.07f);
  EXPECT_GT(right.r, right.g) << "red";
  const CMenuPoly& com = face->m_pPoly[CInpaneChara::POLY_COM];
  EXPECT_EQ(com.m_nDrawCount, 2);
  const auto tag0 = support::PrimVertex(com, 1), tag1 = support::PrimVertex(com, 3);
  EXPECT_NEAR(tag0.b, 0xF4 / 2, 1) << "player 2's colour";
  EXPECT_NEAR(tag1.r, 0xAC / 2, 1) << "player 4's colour";
  EXPECT_NEAR(support::PrimVertex(com, 0).x, 16.0f + 20.0f - 320.0f, 0.07f) << "by player 2's face";
}

TEST_F(FacePane, TheTagOfThePlayerOnTurnPulsesToOneAndAQuarter) {
  EXPECT_FLOAT_EQ(CInpaneChara::TagScale(15, true), 1.25f);
  EXPECT_FLOAT_EQ(CInpaneChara::TagScale(15, false), 1.0f);
  EXPECT_FLOAT_EQ(CInpaneChara::TagScale(30, true), 1.0f);
  EXPECT_FLOAT_EQ(CInpaneChara::TagScale(0, true), 1.0f);
  Players(2);
  Round().m_cCurPlayer = 1;
  Load();
  // The pulse counts while the pane is open: from the 20th frame on.
  face->Show();
  for (int i = 0; i < 20 + 15; ++i) face->Update();
  EXPECT_EQ(face->m_nPulse, 15);
  EXPECT_FLOAT_EQ(face->m_pSprite[2].m_Matrix.m[0][0], 1.25f);
  EXPECT_FLOAT_EQ(face->m_pSprite[0].m_Matrix.m[0][0], 1.0f);
  // It scales about its centre: the tag's own slide offset plus its layout place.
  EXPECT_FLOAT_EQ(face->m_pSprite[2].m_Matrix.m[3][0], 566.0f + face->m_pSpriteOfs[2].x + 16.0f - 320.0f);
}

// ---- the item pane

class ItemPane : public SmallPaneEnv, public IRoundSoundListener {
 protected:
  void SetUp() override {
    SmallPaneEnv::SetUp();
    LoadHud();
    item = Sub<CInpaneItem>(CInpaneMain::SUB_ITEM);
    ASSERT_NE(item, nullptr);
    SetRoundSoundListener(this);
  }
  void TearDown() override {
    SetRoundSoundListener(nullptr);
    SmallPaneEnv::TearDown();
  }
  void Played(int slot, int id, int) override { played.push_back(slot * 100 + id); }
  void BankRead(int, const char*) override {}
  void Step(int n) {
    for (int i = 0; i < n; ++i) item->Update();
  }
  CMenuPoly& Icon() { return item->m_pPoly[CInpaneItem::POLY_ICON]; }
  CMenuPoly& Banner() { return item->m_pPoly[CInpaneItem::POLY_BANNER]; }
  float IconCentre() { return (support::PrimVertex(Icon(), 0).x + support::PrimVertex(Icon(), 1).x) / 2.0f; }
  std::vector<int> played;
  CInpaneItem* item = nullptr;
};

TEST_F(ItemPane, OneItemComesInSoundsAtTwentyGrowsItsBannerFadesAndLeavesThePaneOpen) {
  EXPECT_NE(item->m_ItemTex[0], nullptr);
  item->AddItem(2);
  EXPECT_EQ(item->m_bClosed, 0) << "adding to the closed pane shows it";
  Step(16);
  EXPECT_EQ(item->m_nItemFrame[0], 15);
  Step(1);
  EXPECT_NEAR(IconCentre(), 180.0f, 0.07f) << "frame 16";
  EXPECT_EQ(Icon().GetTexture(), item->m_ItemTex[2]);
  EXPECT_EQ(Icon().IsVisible(), 1);
  EXPECT_EQ(Banner().IsVisible(), 0);
  EXPECT_TRUE(played.empty());
  Step(4);  // frame 20
  EXPECT_EQ(played, std::vector<int>{2 * 100 + 5});
  EXPECT_EQ(Banner().IsVisible(), 1);
  Step(30);  // frame 50: the banner settles at 128 x 32 round (264, 64)
  const auto b0 = support::PrimVertex(Banner(), 0), b1 = support::PrimVertex(Banner(), 1);
  EXPECT_NEAR(b1.x - b0.x, 256.0f * 0.535f * std::sin(1.9634955f), 0.2f);
  EXPECT_NEAR((b0.x + b1.x) / 2.0f, 264.0f, 0.07f);
  Step(60);  // frame 110: fading
  EXPECT_LT(support::PrimVertex(Icon(), 1).a, 0x40);
  Step(10);  // frame 120: the queue moves up and is empty
  EXPECT_EQ(item->m_nItemQueue[0], CInpaneItem::kEmpty);
  EXPECT_EQ(item->m_bClosed, 0);
  EXPECT_EQ(Icon().IsVisible(), 0);
  EXPECT_EQ(played.size(), 1u);
}

TEST_F(ItemPane, TwoItemsAtOnceCloseThePaneAfterTheFirstAndAFifthIsDropped) {
  for (int slot : {0, 1, 2, 3, 1}) item->AddItem(slot);
  EXPECT_EQ(item->m_nItemQueue[3], 3);
  Step(1 + 120);  // the opening frame, then 120 frames of the first item
  EXPECT_EQ(item->m_nItemQueue[0], 1);
  EXPECT_EQ(item->m_nItemQueue[3], CInpaneItem::kEmpty);
  EXPECT_EQ(item->m_nState, CInpaneCore::STATE_CLOSING);
  // The closing pane's last refresh puts the next icon at the edge, still clear.
  EXPECT_EQ(support::PrimVertex(Icon(), 1).a, 0);
  Step(1);
  EXPECT_EQ(item->m_bClosed, 1);
  // Shown again, the second item is announced from its start.
  item->Show();
  Step(2);
  EXPECT_EQ(item->m_nItemFrame[0], 1);
  EXPECT_EQ(Icon().GetTexture(), item->m_ItemTex[1]);
}

TEST_F(ItemPane, AClearDuringAnAnnouncementHidesItAtOnceAndEmptiesTheQueue) {
  item->AddItem(0);
  item->AddItem(1);
  Step(40);
  item->ClearItems();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(item->m_nItemQueue[i], CInpaneItem::kEmpty);
  EXPECT_EQ(Icon().IsVisible(), 0);
  EXPECT_EQ(Banner().IsVisible(), 0);
  EXPECT_EQ(item->m_RootNode.GetParent(), nullptr);
  Step(1);
  EXPECT_EQ(item->m_bClosed, 1);
}

}  // namespace
