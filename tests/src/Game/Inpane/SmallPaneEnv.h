#pragma once
// A round's head-up display on the demo pictures for the small panes of the aiming screen: archive 0
// and a few faces and item icons in a scratch folder, a game state of one stroke-play player, a
// camera that looks along +z, and the manager loaded with its container's panes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "CameraRoundStub.h"
#include "FileDeviceScope.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/GameCamera.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/Inpane/InpaneMain.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "PrimVertex.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/InpanePictures.h"
#include "fixtures/PlayMenuPack.h"

class SmallPaneCamera : public CGameCamera {
 public:
  int GetId() const override { return GetIdWord(); }
};

class SmallPaneEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    device_.emplace();
    Texture_CreateTable(96);
    Write("inpane/sub.lza", fixtures::InpaneArchiveLza(0));
    for (int c : {1, 3})
      for (int v : {1, 4}) {
        char path[64];
        std::snprintf(path, sizeof path, "inpane/face/tm2/face_%02d_%02d.tm2", c, v);
        Write(path, fixtures::Tim2File(fixtures::InpaneFacePicture(c, v)));
      }
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    Round().m_ucPlayerCount = 1;
    Round().m_nGameMode = GAMEMODE_STROKE;
    Round().m_nClub = 3;
    Round().m_nClubKind = 0;
    Round().m_ucHole = 0;
    state_->m_aHole[0].m_usLength = 350;
    state_->m_aHole[0].m_ucWindSpeed = 4;
    state_->m_SaveData.m_Options.m_ucShotUnit = 1;
    state_->m_SaveData.m_Options.m_ucPuttUnit = 1;
    for (int k = 0; k < 4; ++k) {
      const int code = MasterData::GetItemCode(state_->m_aPlayer[0].m_asItem[k]);
      char path[48];
      std::snprintf(path, sizeof path, "item/sprite/item%03d.tm2", code);
      Write(path, fixtures::PlayMenuItemIcon(code));
    }
    camera_.UpdateProjection();
    Look(Vector4{0.0f, 2.0f, -10.0f, 1.0f}, Vector4{0.0f, 2.0f, 50.0f, 1.0f});
    camera_.SetIdWord(1);
    world_.camera = &camera_;
  }
  void TearDown() override {
    mgr_.reset();
    g_TaskList.Clear();
    CInpaneCore::FreeArchives();
    Texture_CreateTable(0);
    device_.reset();
    g_pGameState = nullptr;
  }
  // The manager with its panes loaded (after the test has set the round up).
  void LoadHud() {
    mgr_ = std::make_unique<CInpaneMgr>();
    mgr_->Load();
    mgr_->SnapshotPlayers();
  }
  template <class Pane>
  Pane* Sub(int slot) {
    return static_cast<Pane*>(mgr_->GetContainer()->m_pSub[slot]);
  }
  // Shown and stepped until its slide is over.
  static void OpenFully(CInpaneCore* pane) {
    pane->Show();
    for (int i = 0; i < 30; ++i) pane->Update();
  }
  void Write(const std::string& name, const fixtures::Bytes& bytes) {
    const auto path = device_->Folder() / name;
    std::filesystem::create_directories(path.parent_path());
    fixtures::WriteBytes(path, bytes);
  }
  CRoundState& Round() { return state_->m_Round; }
  void Look(const Vector4& eye, const Vector4& at) {
    Matrix4 m;
    Camera_LookAt(&m, eye, at);
    camera_.SetCameraToWorld(m);
  }

  std::optional<support::FileDeviceScope> device_;
  std::unique_ptr<CGameState> state_;
  CameraRoundStub world_;
  SmallPaneCamera camera_;
  std::unique_ptr<CInpaneMgr> mgr_;
};

// The colour a glyph carries on its second vertex.
inline support::PrimVertexValue GlyphColour(const CPrimitiveNode& poly, int glyph) {
  return support::PrimVertex(poly, static_cast<std::uint32_t>(2 * glyph + 1));
}
inline bool IsGreen(const support::PrimVertexValue& v) { return v.a > 0 && v.g > v.r + 0x20 && v.g > v.b; }
inline bool IsBlack(const support::PrimVertexValue& v) { return v.a > 0 && v.r == 0 && v.g == 0 && v.b == 0; }
