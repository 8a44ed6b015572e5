// The course's frame: animation frames, the drifting cloud, the wind's sway of the obstacles, the
// placed objects, and the trees close in front of the view.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "Game/Course/Course.h"
#include "Game/Course/CourseRound.h"
#include "Game/GameData/GameState.h"
#include "Lib/Collision/Octree/BoxTests.h"
#include "Lib/Collision/VectorHelpers.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/FogNode.h"

namespace {

// The mark of a clone drawn on its own rather than by its base.
CPlugObjCloneHook g_DrawnAlone;

void ShowFrame(CModelNode* model, float frame) {
  if (!model) return;
  model->m_Frame.m_fCurrent = frame;
  model->ApplyFrame();
}

// What one update adds to the cloud's frame and to the trees' sway phase under a wind speed.
float CloudStep(float windSpeed) { return windSpeed * 0.1f; }
float SwayStep(float windSpeed) { return windSpeed * 0.85f * 0.1f + 0.15f; }

float CurrentWindSpeed() {
  const HoleInfo* hole = g_pGameState ? g_pGameState->GetCurrentHoleInfo() : nullptr;
  return hole ? static_cast<float>(hole->m_ucWindSpeed) : 0.0f;
}

}  // namespace

void Course::SetClocks(std::int32_t frame, float cloud, std::int32_t sway, int before) {
  const float windSpeed = CurrentWindSpeed();
  const float updates = static_cast<float>(before);
  m_nFrame = std::max(0, frame - before);
  if (std::isfinite(cloud)) m_fCloudFrame = std::max(0.0f, cloud - updates * CloudStep(windSpeed));
  m_nSwayFrame = std::max(0, sway - static_cast<std::int32_t>(updates * SwayStep(windSpeed)));
}

void Course::Update() {
  const float frame = static_cast<float>(m_nFrame);
  ShowFrame(m_pCourseModel, frame);
  ShowFrame(m_pSky, frame);
  for (int i = 0; i < m_nModelCount; ++i) ShowFrame(m_pModels[i], frame);
  FollowAddressView();

  const HoleInfo* hole = g_pGameState ? g_pGameState->GetCurrentHoleInfo() : nullptr;
  const float windDir = hole ? hole->m_fWindDir : 0.0f;
  const float windSpeed = CurrentWindSpeed();

  m_fCloudDirection = windDir * -57.29578f;
  m_fCloudSpeed = windSpeed;
  const float cloudSpeed = CloudStep(m_fCloudSpeed);
  if (m_pCloud) {
    m_pCloud->m_vRotationDeg = {0.0f, m_fCloudDirection, 0.0f, 0.0f};
    m_pCloud->m_bRotationSet = 0;
    ModelNodeEx_Compose(m_pCloud);
    m_pCloud->m_Frame.m_fSpeed = cloudSpeed;
    m_pCloud->m_Frame.m_fCurrent = m_fCloudFrame;
    m_pCloud->ApplyFrame();
  }
  m_fCloudFrame += cloudSpeed;

  m_fSwayPhase += SwayStep(windSpeed);
  if (m_fSwayPhase >= 1.0f) {
    m_fSwayPhase -= 1.0f;
    ++m_nSwayFrame;
  }
  if (windSpeed != 0.0f) {
    const float sway = static_cast<float>(m_nSwayFrame);
    for (int i = 0; i < m_nObstacleCount; ++i) {
      if (m_ppObstacles[i]) ShowFrame(m_ppObstacles[i]->m_pModel, sway);
    }
  }

  if (m_pOBPileModel) m_pOBPileModel->ApplyFrame();
  for (CLinkNode* n = m_PlacedObjects.GetHead(); n; n = n->next) {
    auto* object = static_cast<CPlacedObject*>(n);
    object->m_PathModel.m_Frame.m_fCurrent = frame;
    object->m_Model.m_Frame.m_fCurrent = frame;
  }
  m_PlacedObjects.SetVisibleAll(m_nWeatherRecord == 0 || m_nWeatherRecord == 1);
  m_PlacedObjects.UpdateAll();

  SetAttachFrame(m_nFrame);
  m_nFrame += m_nFrameStep;

  UpdateNearTrees();
}

void Course::FollowAddressView() {
  ICourseRound* round = GetCourseRound();
  CCamera* address = round ? round->GetGameCamera(2) : nullptr;
  if (!address) return;
  // The ground (and an edit course's water, its first model) takes its texture detail from the
  // address view's projection.
  if (m_pCourseModel) m_pCourseModel->UpdateMotionWith(&address->m_Projection);
  if (m_bEdit && m_nModelCount > 0) m_pModels[0]->UpdateMotionWith(&address->m_Projection);
}

void Course::UpdateNearTrees() {
  ICourseRound* round = GetCourseRound();
  Matrix4 view;
  if (!round || !round->GetCameraToWorld(&view)) return;
  const CSegment segment{{view.m[3][0], view.m[3][1], view.m[3][2], 1.0f},
                         {view.m[3][0] + 3.0f * view.m[2][0], view.m[3][1] + 3.0f * view.m[2][1],
                          view.m[3][2] + 3.0f * view.m[2][2], 1.0f}};
  CSceneNode* world = round->GetCameraNode(0);
  for (CLinkNode* n = m_TreeList.GetHead(); n; n = n->next) {
    auto* tree = static_cast<CCourseModelHolder*>(n);
    const CBox box{tree->m_vBox[0], tree->m_vBox[1]};
    const bool near = Box_IntersectsSegment(box, segment);
    tree->m_bNear = near ? 1 : 0;
    // A tree close in front of the view takes the second light set (the Tree colour at alpha 0.4), so
    // the view shows through it; the others keep their fog node in that place.
    tree->m_Model.SetAttachB(near ? static_cast<CSceneNode*>(round->GetLightNode(9))
                                  : static_cast<CSceneNode*>(round->GetFogNode(0)));
    // A tree close in front of the view is drawn on its own after the others, and its obstacle model
    // leaves it out of the trees it draws; the others are drawn by their obstacle model.
    const std::int32_t priority = near ? 256 : 160;
    if (tree->m_Model.GetPriority() != priority) {
      tree->m_Model.Detach();
      tree->m_Model.SetPriority(priority);
      tree->m_Model.SetCloneHook(near ? &g_DrawnAlone : nullptr);
      if (near && world) world->AddChild(&tree->m_Model);
    }
  }
}
