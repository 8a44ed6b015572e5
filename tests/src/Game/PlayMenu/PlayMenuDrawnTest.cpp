// What the menu's pages put on the screen once loaded from their pack and stepped frame by frame: the
// quit question and its answers centred on their places, the manual's captions aligned to their
// labels and its leader lines running through their three points, the settings values centred on
// their places; and the equipment page lets go of each item icon it holds once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FileDeviceScope.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/PlayMenu/PlayMenuManual.h"
#include "Game/PlayMenu/PlayMenuMgr.h"
#include "Game/PlayMenu/PlayMenuReturn.h"
#include "Game/PlayMenu/PlayMenuSystem.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexRecord.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuText.h"
#include "MenuPads.h"
#include "PrimVertex.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/PlayMenuPack.h"

namespace {

// One queued print of the menu's text item: where it starts and how wide the text it was given is.
struct Placed {
  float x, y, width;
  std::uint32_t colour;
};

class PlayMenuDrawn : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    device_.emplace();
    Texture_CreateTable(256);
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    Write("Inpane/PlayMenu.lza", fixtures::PlayMenuPackLza());
  }
  void TearDown() override {
    mgr_.reset();
    g_TaskList.Clear();
    g_pGameState = nullptr;
    state_.reset();
    Texture_CreateTable(0);
    device_.reset();
  }
  void Write(const std::string& name, const fixtures::Bytes& bytes) {
    std::filesystem::create_directories((device_->Folder() / name).parent_path());
    fixtures::WriteBytes(device_->Folder() / name, bytes);
  }
  // The menu of a round of the game mode, loaded, with a page opened until it stands.
  void OpenPage(int mode, int page) {
    state_->m_Round.m_nGameMode = mode;
    mgr_ = std::make_unique<CPlayMenuMgr>();
    mgr_->LoadAll();
    ASSERT_NE(PlayMenuText, nullptr);
    mgr_->Open(page);
    for (int n = 0; n < 100 && mgr_->m_pCurrent->m_nState != CPlayMenuCore::STATE_OPEN; ++n) Frame();
    ASSERT_EQ(mgr_->m_pCurrent->m_nState, CPlayMenuCore::STATE_OPEN);
  }
  void Frame(std::initializer_list<int> buttons = {}) {
    pads_.ReleaseAll();
    for (int b : buttons) pads_.Set(b, 1);
    g_TaskList.CallAll();
    mgr_->Draw();
    pads_.ReleaseAll();
  }
  // The prints of one more frame, each paired with the text it is expected to hold.
  std::vector<Placed> PrintsOfOneFrame(const std::vector<std::string>& texts) {
    PlayMenuText->ClearEntries();
    Frame();
    const float scaleX = PlayMenuText->m_fScaleX, scaleY = PlayMenuText->m_fScaleY;
    std::vector<Placed> out;
    std::size_t i = 0;
    for (CLinkNode* n = PlayMenuText->m_PrintList.GetHead(); n; n = n->next, ++i) {
      const auto* e = static_cast<const FontPrintEntry*>(n);
      // Measured at the scale it was printed at.
      PlayMenuText->m_fScaleX = e->scaleX;
      PlayMenuText->m_fScaleY = e->scaleY;
      const float width =
          i < texts.size() ? PlayMenuText->MeasureString(texts[i].c_str(), nullptr, true).width : 0;
      out.push_back({e->x, e->y, width, e->colour});
    }
    PlayMenuText->m_fScaleX = scaleX;
    PlayMenuText->m_fScaleY = scaleY;
    return out;
  }

  std::optional<support::FileDeviceScope> device_;
  std::unique_ptr<CGameState> state_;
  std::unique_ptr<CPlayMenuMgr> mgr_;
  MenuPads pads_;
};

TEST_F(PlayMenuDrawn, TheQuitQuestionAndItsAnswersAreCentredOnTheirPlaces) {
  for (int mode : {static_cast<int>(GAMEMODE_STROKE), static_cast<int>(GAMEMODE_TESTPLAY)}) {
    SCOPED_TRACE(mode);
    ASSERT_NO_FATAL_FAILURE(OpenPage(mode, PLAYMENU_RETURN));
    // Both answers, the chosen one ("いいえ") again over its highlight, then the question.
    const std::string question = PlayMenuReturnQuestion(mode);
    const std::vector<Placed> p = PrintsOfOneFrame({"はい", "いいえ", "いいえ", question});
    ASSERT_EQ(p.size(), 4u);
    // The frame stands at (160, 172): the answers' anchors at x 280 and 360, the question at 320.
    const float centres[4] = {280.0f, 360.0f, 360.0f, 320.0f};
    for (int i = 0; i < 4; ++i) {
      EXPECT_GT(p[i].width, 20.0f) << i;
      EXPECT_NEAR(p[i].x + p[i].width / 2, centres[i], 0.01f) << i;
    }
    EXPECT_FLOAT_EQ(p[3].y, 204.0f);
    EXPECT_EQ(p[0].colour, 0xD9D9D9FFu);
    EXPECT_EQ(p[3].colour, 0xD9D9D9FFu);
    // The question stays inside the frame's 320 pixels.
    EXPECT_GE(p[3].x, 160.0f);
    EXPECT_LE(p[3].x + p[3].width, 480.0f);
  }
}

// Distance from (x, y) to the segment a-b.
float ToSegment(float x, float y, const std::int16_t* a, const std::int16_t* b) {
  const float dx = b[0] - a[0], dy = b[1] - a[1], length2 = dx * dx + dy * dy;
  float t = length2 > 0 ? ((x - a[0]) * dx + (y - a[1]) * dy) / length2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  return std::hypot(x - (a[0] + t * dx), y - (a[1] + t * dy));
}

TEST_F(PlayMenuDrawn, TheManualsLeaderLinesRunThroughTheirPointsAndItsCaptionsSitInTheirLabels) {
  ASSERT_NO_FATAL_FAILURE(OpenPage(GAMEMODE_STROKE, PLAYMENU_MANUAL));
  // The pad's manual (the pad is taken at Open; here it is set by hand).
  PlayMenuManualPad = true;
  const PlayMenuCallout* table = PlayMenuManual_Callouts(GAMEMODE_STROKE);
  std::vector<std::string> captions;
  for (int r = 0; r < CPlayMenuManual::kCallouts; ++r)
    captions.push_back(PlayMenuManual_Caption(table[r].label));
  const std::vector<Placed> p = PrintsOfOneFrame(captions);
  PlayMenuManualPad = false;
  ASSERT_EQ(p.size(), captions.size());
  const CMenuPoly& lines = mgr_->m_pCurrent->m_pPoly[1];
  for (int r = 0; r < CPlayMenuManual::kCallouts; ++r) {
    SCOPED_TRACE(r);
    const PlayMenuCallout& c = table[r];
    // A left caption ends 10 pixels inside its label's right edge (170), a right one starts 10
    // pixels inside its label's left edge (470).
    EXPECT_NEAR(c.side == 0 ? p[r].x + p[r].width : p[r].x, c.side == 0 ? 160.0f : 480.0f, 0.01f);
    EXPECT_FLOAT_EQ(p[r].y, c.y + 2.0f);
    // Each segment's two thin quads lie along it, at most two pixels aside, and reach both its ends.
    for (int s = 0; s < 2; ++s) {
      const std::int16_t* a = c.points[s];
      const std::int16_t* b = c.points[s + 1];
      float nearA = 1e9f, nearB = 1e9f;
      for (int k = 0; k < 12; ++k) {
        const support::PrimVertexValue v = support::PrimVertex(lines, 24 * r + 12 * s + k);
        const float x = v.x + 320.0f, y = v.y + 224.0f;
        EXPECT_LE(ToSegment(x, y, a, b), 2.2f) << "segment " << s << " vertex " << k;
        nearA = std::min(nearA, std::hypot(x - a[0], y - a[1]));
        nearB = std::min(nearB, std::hypot(x - b[0], y - b[1]));
        EXPECT_GE(v.a, 0x7F);  // opaque: the stored alpha runs to 0x80
      }
      EXPECT_LT(nearA, 0.2f) << "segment " << s;
      EXPECT_LT(nearB, 0.2f) << "segment " << s;
    }
  }
}

TEST_F(PlayMenuDrawn, TheSettingsValuesAreCentredOnTheirPlaces) {
  ASSERT_NO_FATAL_FAILURE(OpenPage(GAMEMODE_STROKE, PLAYMENU_SYSTEM));
  std::vector<std::string> values;
  for (int row = 0; row < 5; ++row) {
    char value[48];
    PlayMenuSystem_Value(state_->m_SaveData.m_Options, row, value, sizeof value);
    values.emplace_back(value);
  }
  const std::vector<Placed> p = PrintsOfOneFrame(values);
  ASSERT_EQ(p.size(), values.size());
  for (int row = 0; row < 5; ++row) {
    EXPECT_GT(p[row].width, 10.0f) << row;
    EXPECT_NEAR(p[row].x + p[row].width / 2, 194.0f + 210.0f, 0.01f) << row;
  }
}

TEST_F(PlayMenuDrawn, TheEquipmentPageLetsGoOfEachIconOnce) {
  // Outside training the page's icons are loaded by name: one held elsewhere too must outlive the page.
  const int club = MasterData::GetItemCode(state_->m_aPlayer[0].m_asItem[0]);
  char file[48], key[48];
  std::snprintf(file, sizeof file, "item/sprite/item%03d.tm2", club);
  std::snprintf(key, sizeof key, "ItemIcon00_Kind0_Item%03d", club);
  for (const CPlayerState& player : state_->m_aPlayer)
    for (int item : player.m_asItem) {
      char name[48];
      std::snprintf(name, sizeof name, "item/sprite/item%03d.tm2", MasterData::GetItemCode(item));
      Write(name, fixtures::PlayMenuItemIcon(MasterData::GetItemCode(item)));
    }
  TexRecord* held = Texture_Load(file, key);
  ASSERT_NE(held, nullptr);
  ASSERT_NO_FATAL_FAILURE(OpenPage(GAMEMODE_STROKE, PLAYMENU_ITEM));
  mgr_.reset();
  EXPECT_EQ(held->refCount, 1u);
  EXPECT_EQ(Texture_Find(key), held);
  Texture_Release(held);

  // In training the icon sprites hold icons of their own, from the archive: all let go with the page.
  Write("Inpane/itemarc.arc", fixtures::PlayMenuItemArchive({club, MasterData::GetItemCode(40)}));
  ASSERT_NO_FATAL_FAILURE(OpenPage(GAMEMODE_TRAINING, PLAYMENU_ITEM));
  ASSERT_NE(Texture_Find(key), nullptr);
  mgr_.reset();
  EXPECT_EQ(Texture_Find(key), nullptr);
}

}  // namespace
