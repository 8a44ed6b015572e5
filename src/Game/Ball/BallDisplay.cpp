// The ball's display per frame: the model chosen by distance, the light that follows the ball, the
// drawn matrix (never smaller than 1.5 on screen, sunk into the ground, raised on the tee), the
// shadow on the course below it, and the coin that marks a ball at rest on the green.
#include <cfloat>
#include <initializer_list>

#include "Game/Ball/Ball.h"
#include "Game/Ball/BallMath.h"
#include "Game/GameData/MasterData.h"
#include "Lib/HiP/HiPCamera.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/ModelNodeVu.h"
#include "Lib/Utillty/MathUtil.h"

using namespace ballmath;

namespace {

constexpr float kPi = 3.14159265f;
// Nearer than 10 the near model is drawn.
constexpr float kNearDistanceSq = 100.0f;
// The smallest radius in pixels that the ball is drawn with.
constexpr float kMinProjectedSize = 1.5f;
constexpr float kShadowLift = 0.0015f;
constexpr float kShadowDepth = 1000.0f;

void SetTranslation(Matrix4& m, const Vector4& p) {
  m.m[3][0] = p.x;
  m.m[3][1] = p.y;
  m.m[3][2] = p.z;
  m.m[3][3] = 1.0f;
}

void ScaleRotation(Matrix4& m, float s) {
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) m.m[row][col] *= s;
}

// The ball's height on the tee above its resting point.
float TeeOffset(int ballItem) {
  if (ballItem == kBallItemGiant) return 0.023f;
  if (ballItem == kBallItemSmall) return -0.008f;
  return 0.003f;
}

// The shadow's size for a ball item.
float ShadowScale(int ballItem) {
  if (ballItem == kBallItemGiant) return 2.0f;
  if (ballItem == kBallItemSmall) return 0.5f;
  return 1.0f;
}

}  // namespace

void CBall::Reset() {
  m_bPredicting = 0;
  m_bRecord = 0;
  m_bContact = 0;
  m_bInWater = 0;
  m_bHomingUsed = 0;
  m_bTouched45 = 0;
  m_bWaterShown = 0;
  m_bSkipped = 0;
  m_bTeedUp = 0;
  m_bCoinShown = 0;
  m_vPosition = Make(0.0f, 0.0f, 0.0f);
  m_vVelocity = Make(0.0f, 0.0f, 0.0f);
  m_vVisualAxis = Make(0.0f, 0.0f, 0.0f);
  m_nState = BALL_STOPPED;
  MatUnit(m_mOrientation);
  m_fRadius = kBallRadius;
  m_RestState.m_vPosition = m_vPosition;
  m_RestState.m_usState = BALL_STOPPED;
  m_RestState.m_vVisualAxis = Make(1.0f, 0.0f, 0.0f);
  m_pCursor = &m_RestState;
}

void CBall::Update() {
  SelectModel(-1);
  UpdateLight();
  // A stopped ball is simply drawn where it rests.
  if (m_nState != BALL_STOPPED) Replay();
  UpdateModelMatrix();
  UpdateShadow();
}

void CBall::SelectModel(int index) {
  if (m_pNearModel == nullptr || m_pFarModel == nullptr) return;
  CModelNodeVu* wanted;
  if (index < 0) {
    Vector4 eye = HiPCamera_GetPosition();
    if (CCameraNode* world = m_pScene ? m_pScene->GetCameraNode(0) : nullptr) {
      Matrix4 cameraToWorld;
      MatInverse(cameraToWorld, world->m_WorldView);
      eye = Make(cameraToWorld.m[3][0], cameraToWorld.m[3][1], cameraToWorld.m[3][2]);
    }
    const Vector4 d = Sub(eye, m_vPosition);
    wanted = Dot(d, d) < kNearDistanceSq ? m_pNearModel : m_pFarModel;
  } else {
    wanted = index == 0 ? m_pNearModel : m_pFarModel;
  }
  CModelNodeVu* old = m_pCurrentModel;
  if (wanted == old) return;
  // The choice by distance keeps a hidden ball hidden; a forced choice shows the model.
  const bool shown = old != nullptr && old->GetParent() != nullptr;
  if (old != nullptr) {
    old->Detach();
    *wanted->GetMatrix() = *old->GetMatrix();
  }
  m_pCurrentModel = wanted;
  if (index >= 0 || shown) AttachToWorld(wanted);
}

void CBall::ShowAtRest(bool hide) {
  Matrix4 m = m_mOrientation;
  SetTranslation(m, m_vPosition);
  for (CModelNodeVu* model : {m_pNearModel, m_pFarModel}) {
    if (model == nullptr) continue;
    *model->GetMatrix() = m;
    model->SetMode(3);
  }
  if (hide) {
    m_bCoinShown = 0;
    Hide();
    return;
  }
  if (m_Info.m_nResultAttribute != 2) {
    m_pCurrentModel = m_pNearModel;
    SelectModel(1);
    AttachToWorld(m_pShadow);
    if (m_pCoin != nullptr) m_pCoin->Detach();
    return;
  }
  // On the green the coin marks the ball, which is lifted for the putt.
  if (m_bCoinShown) return;
  m_bCoinShown = 1;
  if (m_pNearModel) m_pNearModel->Detach();
  if (m_pFarModel) m_pFarModel->Detach();
  if (m_pShadow) m_pShadow->Detach();
  if (m_pCoin != nullptr) {
    Matrix4& coin = *m_pCoin->GetMatrix();
    MatUnit(coin);
    SetTranslation(coin, m_vPosition);
    AttachToWorld(m_pCoin);
  }
}

void CBall::UpdateLight() {
  CLightNode* light = m_pScene ? m_pScene->GetLightNode(11) : nullptr;
  if (light == nullptr) return;
  const Vector4 a = Sub(HiPCamera_GetPosition(), m_vPosition);
  const Vector4& b = light->m_Light[0].direction;
  const float d = Dot(a, b);
  // Between the direction to the eye and the first light: a highlight that faces the camera.
  const Vector4 sum = Add(Scale(a, 1.0f - d), Scale(b, d));
  Vector4 direction = IsZero(sum) ? sum : Normalise(sum);
  direction.w = 1.0f;
  light->m_Light[1].direction = direction;
  light->m_Light[1].colour = Vector4{0.1f, 0.1f, 0.1f, 1.0f};
  CLightNode::ForgetCurrent();
}

void CBall::UpdateModelMatrix() {
  Matrix4 m = m_mOrientation;
  SetTranslation(m, m_vPosition);
  if (CCameraNode* world = m_pScene ? m_pScene->GetCameraNode(0) : nullptr) {
    Vector4 v = m_vPosition;
    const float focal = ProjectPerspective(v, world->m_WorldView, 45.0f, 640.0f);
    const float projected = m_fRadius * focal / v.z;
    if (projected > 0.0f && projected < kMinProjectedSize) ScaleRotation(m, kMinProjectedSize / projected);
  }
  if (m_nState == BALL_ROLLING || m_nState == BALL_STOPPED) m.m[3][1] -= 2.0f * m_fRadius * m_fSinkDepth;
  if (m_bTeedUp) m.m[3][1] += TeeOffset(m_nBallItem);
  if (m_pCurrentModel == nullptr) return;
  *m_pCurrentModel->GetMatrix() = m;
  m_pCurrentModel->ApplyFrame();
}

void CBall::UpdateShadow() {
  if (m_pShadow == nullptr) return;
  Matrix4& shadow = *m_pShadow->GetMatrix();
  if (shadow.m[3][0] == m_vPosition.x && shadow.m[3][2] == m_vPosition.z) return;

  COctreeNode* leaves[kLeafCapacity];
  CCollisionPart* candidates[kCandidateCapacity];
  CCollisionResult result;
  result.Init();
  result.m_leaves = leaves;
  result.m_candidates = candidates;
  result.m_name = "default";
  CollisionHits_Clear(result);
  const CSegment down{m_vPosition, Make(m_vPosition.x, m_vPosition.y - kShadowDepth, m_vPosition.z)};
  const bool hit = m_pCourse != nullptr && m_pCourse->TestFaces(down, result) && result.m_distance != FLT_MAX;
  const int k = !hit                 ? 0
                : result.m_hasColour ? MasterData::FindColour(result.m_colour)
                                     : static_cast<int>(result.m_attribute);
  // Over the cup, over water and over nothing the shadow lies flat at the ball.
  if (!hit || k == 16 || k == 17 || k == 24 || k == 45) {
    MatUnit(shadow);
    SetTranslation(shadow, m_vPosition);
    return;
  }
  if (m_fSinkDepth < 0.0f) return;
  Matrix4 m = AxisRotation(result.m_normal, kPi);
  ScaleRotation(m, ShadowScale(m_nBallItem));
  SetTranslation(m, Make(result.m_position.x, result.m_position.y + kShadowLift, result.m_position.z));
  shadow = m;
}
