#pragma once
// The camera manager over a stub round: a game state, a ball whose shot record the test lays out,
// cameras that record the options they are handed, and the shot and putt shapes of the choices.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "CameraRoundStub.h"
#include "CameraTestMath.h"
#include "Game/Ball/Ball.h"
#include "Game/Camera/CamHold.h"
#include "Game/Camera/GameCameraMgr.h"
#include "Game/GameData/GameState.h"
#include "Lib/HiG/HiG.h"
#include "Lib/HiP/HiPCamera.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/CameraNode.h"
#include "ShotRecord.h"

// A camera that keeps the view like camera 0 and records what it is handed.
class RecordingCamera : public CCamHold {
 public:
  explicit RecordingCamera(int id) : m_nId(id) {}
  void SetOption(const std::int32_t* option) override { options.push_back(*option); }
  bool Start(CCamera* previous) override {
    ++starts;
    return CCamHold::Start(previous);
  }
  int GetId() const override { return m_nId; }
  std::vector<int> options;
  int starts = 0;

 private:
  int m_nId;
};

class CameraMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    m_saved[0] = g_HiG.m_nWidth;
    m_saved[1] = g_HiG.m_nHeight;
    g_HiG.m_nWidth = 640;
    g_HiG.m_nHeight = 448;
    CCameraNode::ResetCurrentForTest();
    HiPCamera_ResetForTest();
    state = std::make_unique<CGameState>();
    g_pGameState = state.get();
    round = std::make_unique<CameraRoundStub>();
    ball.reset(GAME_NEW CBall);
    round->ball = ball.get();
    mgr.reset(GAME_NEW GameCameraMgr);
  }
  void TearDown() override {
    mgr.reset();
    ball.reset();
    round.reset();
    g_pGameState = nullptr;
    g_HiG.m_nWidth = m_saved[0];
    g_HiG.m_nHeight = m_saved[1];
    CCameraNode::ResetCurrentForTest();
  }

  // The slot of the current camera (-1 for none).
  int Current() const {
    for (int id = 0; id < GAME_CAMERA_SLOTS; ++id)
      if (mgr->m_apCamera[id] && mgr->m_pCamera == mgr->m_apCamera[id]) return id;
    return -1;
  }
  int Previous() const {
    for (int id = 0; id < GAME_CAMERA_SLOTS; ++id)
      if (mgr->m_apCamera[id] && mgr->m_pPrevious == mgr->m_apCamera[id]) return id;
    return -1;
  }
  // Replaces slot id's camera by a recording one.
  RecordingCamera* Record(int id) {
    delete mgr->m_apCamera[id];
    auto* camera = GAME_NEW RecordingCamera(id);
    mgr->m_apCamera[id] = camera;
    return camera;
  }
  CPlayerState& Player() { return g_pGameState->m_Round.GetCurrentPlayer(); }
  void Putting(bool putt) {
    g_pGameState->m_Round.m_nClub = putt ? 13 : 0;
    Player().m_nLie = putt ? 2 : 1;
  }

  // A full shot from start: in the air for `flight` ticks to the landing with the given apex
  // height (0: along the ground), then rolling for `roll` ticks to the stop.
  support::ShotRecord Shot(const Vector4& start, const Vector4& landing, const Vector4& stop, float apex,
                           int flight = 120, int roll = 60) {
    support::ShotRecord shot(*ball);
    shot.Path(flight + roll, [=](int i) {
      if (i <= flight) {
        const float u = static_cast<float>(i) / static_cast<float>(flight);
        return Vector4{start.x + (landing.x - start.x) * u,
                       start.y + (landing.y - start.y) * u + 4 * apex * u * (1 - u),
                       start.z + (landing.z - start.z) * u, 1.0f};
      }
      const float u = static_cast<float>(i - flight) / static_cast<float>(roll);
      return Vector4{landing.x + (stop.x - landing.x) * u, landing.y + (stop.y - landing.y) * u,
                     landing.z + (stop.z - landing.z) * u, 1.0f};
    });
    if (apex > 0.0f) shot.Bounce(flight);
    shot.Cursor(0);
    return shot;
  }
  // A drive of 150 m with a 30 m apex over flat ground at 0.
  support::ShotRecord Drive() {
    return Shot(cameratest::V(0, 0, 0), cameratest::V(0, 0, 140), cameratest::V(0, 0, 150), 30.0f);
  }
  // A putt rolling straight from start to stop.
  support::ShotRecord Putt(const Vector4& start, const Vector4& stop, int ticks = 90) {
    support::ShotRecord shot(*ball);
    shot.Path(ticks, [=](int i) {
      const float u = static_cast<float>(i) / static_cast<float>(ticks);
      return Vector4{start.x + (stop.x - start.x) * u, start.y, start.z + (stop.z - start.z) * u, 1.0f};
    });
    shot.Cursor(0);
    return shot;
  }
  // Arms a new shot and runs the swing step's update: the camera chosen.
  int Choose(int mode = 0) {
    mgr->SeedControl(mode);
    round->step = 12;
    mgr->Update();
    return Current();
  }

  std::unique_ptr<CGameState> state;
  std::unique_ptr<CameraRoundStub> round;
  std::unique_ptr<CBall> ball;
  std::unique_ptr<GameCameraMgr> mgr;

 private:
  std::uint32_t m_saved[2] = {};
};
