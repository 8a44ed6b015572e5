// Loading the menu from its files: every page and the frame take their pictures and fonts from the
// common pack, the pack is freed afterwards, and damaged or missing files load nothing and leave
// the heap as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "FileDeviceScope.h"
#include "Game/GameData/GameState.h"
#include "Game/PlayMenu/PlayMenuFrame.h"
#include "Game/PlayMenu/PlayMenuMgr.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuText.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/PlayMenuPack.h"

namespace {

// Loads the whole menu from files written into a temporary device folder and checks which
// textures, icons and fonts result. SetUp notes the heap use before it creates the device, texture
// table and game state, and TearDown compares it once they are gone, so a block left behind by any
// load fails the test. Each manager therefore lives in an inner scope and is destroyed before
// TearDown runs.
class PlayMenuLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // The heap is made once and shared by later tests, so use is compared with a starting figure
    // and not with zero.
    if (!GetMainHeap()) InitMemory();
    heapInUse_ = GetMainHeap()->GetUsedTotal();
    device_.emplace();
    Texture_CreateTable(256);
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
  }
  void TearDown() override {
    // The global only borrows the state, so it is cleared before the state is freed.
    g_pGameState = nullptr;
    state_.reset();
    Texture_CreateTable(0);
    device_.reset();
    EXPECT_EQ(GetMainHeap()->GetUsedTotal(), heapInUse_);
  }
  void Write(const std::string& name, const fixtures::Bytes& bytes) {
    std::filesystem::create_directories((device_->Folder() / name).parent_path());
    fixtures::WriteBytes(device_->Folder() / name, bytes);
  }

  std::optional<support::FileDeviceScope> device_;
  std::unique_ptr<CGameState> state_;
  std::uint32_t heapInUse_ = 0;
};

TEST_F(PlayMenuLoad, PagesAndFrameTakeTheirPicturesAndFontFromThePack) {
  Write("Inpane/PlayMenu.lza", fixtures::PlayMenuPackLza());
  // Set before LoadAll, because the title picture is chosen by the game mode.
  state_->m_Round.m_nGameMode = 11;
  {
    CPlayMenuMgr mgr;
    mgr.LoadAll();
    // The pack is already gone here, so the textures and font checked below must stand without it.
    EXPECT_EQ(PlayMenuCommonPack, nullptr);
    ASSERT_NE(PlayMenuText, nullptr);
    EXPECT_GT(PlayMenuText->GetGlyphHeight(), 0);
    CPlayMenuFrame* frame = mgr.m_pFrame;
    for (TexRecord* icon : frame->m_apIcon) EXPECT_NE(icon, nullptr);
    // Mode 11 shows the tournament's title.
    ASSERT_NE(frame->m_pPolyTex[9], nullptr);
    EXPECT_NE(Texture_Find("Title_Tournament"), nullptr);
    for (const char* name : {"Main_FrameSelect", "Return_Frame", "System_Frame", "Manual_Leader", "Item_Num"})
      EXPECT_NE(Texture_Find(name), nullptr) << name;
  }
  EXPECT_EQ(PlayMenuText, nullptr);
}

TEST_F(PlayMenuLoad, DamagedOrMissingFilesLoadNothing) {
  fixtures::Bytes pack = fixtures::PlayMenuPackLza();
  // Keeps the first third, so the file begins properly and breaks off inside its data.
  pack.resize(pack.size() / 3);
  for (const fixtures::Bytes& bytes :
       {pack, fixtures::Bytes{}, fixtures::Bytes{'S', 'L', 'Z', 0, 0xFF, 0xFF}}) {
    Write("Inpane/PlayMenu.lza", bytes);
    Write("Inpane/itemarc.arc", bytes);
    for (int mode : {0, 9}) {
      state_->m_Round.m_nGameMode = mode;
      CPlayMenuMgr mgr;
      mgr.LoadAll();
      EXPECT_EQ(Texture_Find("Main_FrameSelect"), nullptr);
      // The menu must still open, step and draw for 40 frames with no pictures loaded.
      mgr.Open(PLAYMENU_ITEM);
      for (int i = 0; i < 40; ++i) {
        mgr.m_pCurrent->Update();
        mgr.m_pFrame->Update();
        mgr.Draw();
      }
    }
  }
}

}  // namespace
