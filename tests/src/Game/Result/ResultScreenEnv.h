#pragma once
// The result screens' test fixture: a scratch data folder the file device reads, a fresh game
// state, the sound effects heard, pads to press and helpers that run a screen frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "CameraRoundStub.h"
#include "FileDeviceScope.h"
#include "Game/GameData/GameState.h"
#include "Game/Result/ResultCore.h"
#include "Game/Result/ResultGet.h"
#include "Game/Sound/RoundSoundServices.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Utillty/PadManager.h"
#include "qmk/qmkBase/qmkDebug.h"

// The effects the screens play, as the sequencer would be asked for them.
struct SeRecord : IRoundSoundListener {
  int bank = -1, id = -1, count = 0;
  void Played(int slot, int played, int) override {
    bank = slot;
    id = played;
    ++count;
  }
  void BankRead(int, const char*) override {}
};

class ResultScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    device_.emplace();
    Texture_CreateTable(64);
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    state_->m_Round.m_ucPlayerCount = 1;
    state_->m_Round.m_cCurPlayer = 0;
    state_->m_aPlayer[0].m_sPad = 0;
    logPath_ = (device_->Folder().UseAsDataHome() / "QUELLMARK/Pelmo21t/log.txt").string();
    AppLogRestartForTest();
    ResetPads();
    state_->m_SaveData.m_Options.m_ucSoundEffects = 1;
    heard_ = SeRecord{};
    SetRoundSoundListener(&heard_);
    ResultGet_ClearItems();
    ResultGet_ClearChars();
    ResultGet_ClearCourses();
  }
  void TearDown() override {
    SetRoundSoundListener(nullptr);
    g_TaskList.Clear();
    ResetPads();
    g_pGameState = nullptr;
    Texture_CreateTable(0);
    device_.reset();
  }
  static void ResetPads() {
    for (CPad& pad : g_PadManager.pads) {
      pad.state = 0;
      for (std::int32_t& b : pad.buttons) b = -1;
    }
  }
  // Button held for `frames` on pad 0, which is ready.
  static void Hold(int button, int frames) {
    g_PadManager.pads[0].state = 64;
    g_PadManager.pads[0].buttons[button] = frames;
  }
  // Frames of a screen until its state is `state` (at most `limit`).
  static int RunUntil(CResultCore& screen, int state, int limit = 400) {
    int n = 0;
    while (screen.m_nState != state && n < limit) {
      screen.Update();
      ++n;
    }
    return n;
  }
  // Presses confirm on an open screen and runs its closing to the end.
  static void Confirm(CResultCore& screen) {
    Hold(7, 1);
    screen.Update();
    Hold(7, -1);
    for (int n = 0; n < 400 && !screen.m_bClosed; ++n) screen.Update();
  }

  std::optional<support::FileDeviceScope> device_;
  std::unique_ptr<CGameState> state_;
  SeRecord heard_;
  CameraRoundStub camera_;
  std::string logPath_;
};
