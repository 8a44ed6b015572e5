#pragma once
// A round's head-up display loaded from the demo archive with the message panes, a ball, a camera
// the remaining-distance box projects the ball with, and the current player's pad with every button
// up; tests press buttons and step panes frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "CameraRoundStub.h"
#include "FileDeviceScope.h"
#include "Game/Ball/Ball.h"
#include "Game/Camera/GameCamera.h"
#include "Game/GameData/GameState.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Inpane/InpanePanes.h"
#include "Game/Inpane/Sub/InpaneCenter.h"
#include "Game/Inpane/Sub/InpaneEasyDisp.h"
#include "Game/Inpane/Sub/InpaneRemain.h"
#include "Game/Inpane/Sub/InpaneResult.h"
#include "Game/Inpane/Sub/InpaneTotal.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Utillty/PadManager.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "PrimVertex.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/InpanePictures.h"

// A camera whose world-to-screen matrix puts a world point (x, y) at centre-origin (x, 2y).
class ScreenCamera : public CGameCamera {
 public:
  explicit ScreenCamera(int id) {
    SetIdWord(id);
    MatUnit(m_mWorldScreen);
    m_mWorldScreen.m[3][0] = 2048.0f;
    m_mWorldScreen.m[3][1] = 2048.0f;
  }
  int GetId() const override { return GetIdWord(); }
};

class MessagePanes : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    device_.emplace();
    Texture_CreateTable(256);
    const auto path = device_->Folder() / "inpane/sub.lza";
    std::filesystem::create_directories(path.parent_path());
    fixtures::WriteBytes(path, fixtures::InpaneArchiveLza(0));
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    Round().m_ucPlayerCount = 1;
    Round().m_nGameMode = GAMEMODE_STROKE;
    Round().m_cCurPlayer = 0;
    state_->m_aPlayer[0].m_sPad = 0;
    for (std::int32_t& b : g_PadManager.pads[0].buttons) b = -1;
    state_->m_SaveData.m_Options.m_ucShotUnit = 1;
    state_->m_SaveData.m_Options.m_ucPuttUnit = 1;
    ball_ = std::make_unique<CBall>();
    world_.ball = ball_.get();
    world_.camera = &camera_;
    // The real makers, whatever an earlier test in the process left in the table.
    InpaneMakers_Set(PANE_REMAIN, InpaneRemain_Make);
    InpaneMakers_Set(PANE_CENTER, InpaneCenter_Make);
    InpaneMakers_Set(PANE_RESULT, InpaneResult_Make);
    InpaneMakers_Set(PANE_TOTAL, InpaneTotal_Make);
    InpaneMakers_Set(PANE_EASY_DISP, InpaneEasyDisp_Make);
    mgr_ = std::make_unique<CInpaneMgr>();
    mgr_->Load();
    g_TaskList.Clear();
  }
  void TearDown() override {
    for (std::int32_t& b : g_PadManager.pads[0].buttons) b = 0;
    mgr_.reset();
    ball_.reset();
    g_TaskList.Clear();
    CInpaneCore::FreeArchives();
    Texture_CreateTable(0);
    device_.reset();
    g_pGameState = nullptr;
  }
  CRoundState& Round() { return state_->m_Round; }
  // n frames of the pane's task-list step.
  static void Step(CInpaneCore* pane, int n = 1) {
    for (int i = 0; i < n; ++i) pane->Update();
  }
  static bool Shown(const CMenuSprite& s) { return s.IsVisible() != 0; }
  static bool Shown(const CMenuPoly& p) { return p.CMenuItemState::IsVisible() != 0; }
  // The top-left corner a sprite was placed at.
  static float Left(const CMenuSprite& s) { return s.m_Matrix.m[3][0] - s.GetWidth() / 2 + 320.0f; }
  static float Top(const CMenuSprite& s) { return s.m_Matrix.m[3][1] - s.GetHeight() / 2 + 224.0f; }

  std::optional<support::FileDeviceScope> device_;
  std::unique_ptr<CGameState> state_;
  std::unique_ptr<CBall> ball_;
  ScreenCamera camera_{2};
  CameraRoundStub world_;
  std::unique_ptr<CInpaneMgr> mgr_;
};
