// Stand-in game cameras: one plain camera per id, the current one placed behind the tee.
#include "Game/GameMain/StandIn/GameCameraMgr.h"

#include <cmath>

#include "Game/GameData/RoundCourse.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/CameraNode.h"

// Owns one camera per id and keeps a borrowed pointer to the current one. SetCamera chooses it and
// ties it to the world node; until then Update does nothing. Update recomputes the view from the
// tee and pin on each call, so a changed course position is picked up by itself.
GameCameraMgr::GameCameraMgr(CCameraNode* world) : m_apCamera{}, m_pWorld(world) {
  for (int id = 0; id < kCameraCount; ++id) {
    m_apCamera[id] = GAME_NEW CGameCamera;
    m_apCamera[id]->m_nId = id;
  }
}

GameCameraMgr::~GameCameraMgr() {
  CPriorityList::Unlink(this);
  for (CGameCamera*& camera : m_apCamera) {
    delete camera;
    camera = nullptr;
  }
}

CGameCamera* GameCameraMgr::GetCamera(int id) const {
  return id >= 0 && id < kCameraCount ? m_apCamera[id] : nullptr;
}

void GameCameraMgr::SetCamera(int id) {
  CGameCamera* camera = GetCamera(id);
  if (!camera) return;
  camera->m_bDone = 0;
  m_pCurrentCamera = camera;
  camera->SetCameraNode(m_pWorld);
}

void GameCameraMgr::RequestSkip() {
  // With no current camera the id is -1, so this comparison also guards the pointer.
  if (GetCurrentId() == 19) m_pCurrentCamera->m_bDone = 1;
}

void GameCameraMgr::Update() {
  CGameCamera* camera = m_pCurrentCamera;
  if (!camera) return;
  // Twelve metres behind the tee and six above it, looking a hundred metres down the hole.
  IRoundCourse* course = GetRoundCourse();
  const Vector4 tee = course ? course->GetTeePosition() : Vector4{0, 0, 0, 1};
  const Vector4 pin = course ? course->GetPinPosition() : Vector4{0, 0, 100, 1};
  float dx = pin.x - tee.x, dz = pin.z - tee.z;
  const float length = std::sqrt(dx * dx + dz * dz);
  // A tee and pin at the same spot on the ground would divide by zero, so the view then falls back
  // to looking along +z.
  if (length > 1e-3f) {
    dx /= length;
    dz /= length;
  } else {
    dx = 0.0f;
    dz = 1.0f;
  }
  camera->m_vEye = Vector4{tee.x - dx * 12.0f, tee.y + 6.0f, tee.z - dz * 12.0f, 1.0f};
  camera->m_vTarget = Vector4{tee.x + dx * 100.0f, tee.y + 3.0f, tee.z + dz * 100.0f, 1.0f};
  camera->Update();
}
