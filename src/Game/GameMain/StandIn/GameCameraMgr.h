#pragma once
// Stand-in for the round's game cameras until the camera library lands: the manager's names and
// signatures as far as the round calls them. Every id is a plain camera; the current one looks
// down the hole from behind the tee towards the pin, so the round's world pass has a view.
#include <cstdint>

#include "Lib/Scene/Camera.h"
#include "qmk/Thread/PriorityList.h"

class CCameraNode;

class CGameCamera : public CCamera {
 public:
  std::int32_t m_nId = 0;
  std::uint8_t m_bDone = 0;  // the finish byte the round's waiting steps read
};

class GameCameraMgr : public CCameraCtrl, public CPriorityNode {
 public:
  static constexpr int kCameraCount = 38;

  // world: the render pass the current camera draws into (the round's camera node 0).
  explicit GameCameraMgr(CCameraNode* world);
  ~GameCameraMgr() override;
  GameCameraMgr(const GameCameraMgr&) = delete;
  GameCameraMgr& operator=(const GameCameraMgr&) = delete;

  // Per frame from the task list: the current camera's view.
  void Update() override;
  // Makes camera id current with its finish byte cleared; other ids are ignored.
  void SetCamera(int id);
  CGameCamera* GetCamera(int id) const;
  CGameCamera* GetCurrentCamera() const { return m_pCurrentCamera; }
  int GetCurrentId() const { return m_pCurrentCamera ? m_pCurrentCamera->m_nId : -1; }
  // 0 a new seed, 2 the shot's seed again; the stand-in keeps no sequence.
  void SeedControl(int mode) { m_nSeedMode = mode; }
  void RequestSkip();

  std::uint8_t m_bView = 0;      // the manager's view byte
  std::uint8_t m_bHoleView = 0;  // the hole-view flag
  std::int32_t m_nSeedMode = -1;

 private:
  CGameCamera* m_apCamera[kCameraCount];
  CGameCamera* m_pCurrentCamera = nullptr;
  CCameraNode* m_pWorld;
};
