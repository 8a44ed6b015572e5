#pragma once
// A round object on the test thread: the drawing side the game system drives (a software device,
// the game heap as packet memory), a fresh game state, a scratch home whose working folder the file
// device reads and whose log the round writes, and the round itself, made but not entered. Helpers
// count the objects the round updates.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Game/Ball/Ball.h"
#include "Game/Club/Club.h"
#include "Game/GameData/GameState.h"
#include "Game/GameMain/CupMarker.h"
#include "Game/GameMain/GameMain.h"
#include "Game/Pin/Pin.h"
#include "Game/Tee/Tee.h"
#include "GameDrawingEnv.h"
#include "GameSystem/FrameHandshake.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "ScratchHome.h"
#include "qmk/qmkBase/qmkDebug.h"

class RoundTestEnv : public GameDrawingEnv {
 protected:
  void SetUp() override {
    GameDrawingEnv::SetUp();
    if (Texture_GetTableCount() == 0) Texture_CreateTable(256);
    g_FileDevice.SetDefaultFlags(16);
    g_FileDevice.m_bHostMode = 1;
    g_FileDevice.m_pCurPack = nullptr;
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    g_nFrameStep = 1;
    round_.reset(GAME_NEW CGameMain);
  }
  void TearDown() override {
    round_.reset();
    g_pGameState = nullptr;
    g_nFrameStep = 1;
    g_bSkipDraw = 0;
    g_bFlipAlways = 0;
    GameDrawingEnv::TearDown();
  }
  std::string Log() const { return home_.Read(home_.LogPath()); }
  // Lines of the log that contain `text`.
  int CountLines(const std::string& text) const {
    const std::string log = Log();
    int n = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }

  ScratchHome home_;
  std::unique_ptr<CGameState> state_;
  std::unique_ptr<CGameMain> round_;
};

// The round's per-frame objects, counting their updates.
struct CountingTee : CTee {
  int updates = 0;
  void Update() override { ++updates; }
};
struct CountingPin : CPin {
  int updates = 0;
  void Update() override { ++updates; }
};
struct CountingClub : CClub {
  CountingClub() : CClub(1, nullptr, nullptr, nullptr) {}
  int updates = 0;
  void Update() override { ++updates; }
};
struct CountingBall : CBall {
  int updates = 0;
  void Update() override { ++updates; }
};
struct CountingCupMarker : CCupMarker {
  int updates = 0;
  void Update() override { ++updates; }
};
