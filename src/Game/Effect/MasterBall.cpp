// The master ball's model: its animation, its turn along the flight and its drawing.
#include "Game/Effect/MasterBall.h"

#include "Game/Ball/Ball.h"
#include "Game/Effect/EffectRound.h"
#include "Lib/Collision/VectorHelpers.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/ModelNode.h"

namespace {

// Draws an animated model at the ball in play, turned by the ball's velocity. Step applies a frame
// of the animation and hides the effect once the ball rolls; Draw rebuilds the model's matrix from
// the ball's velocity and position. Both do nothing while hidden, and Draw also skips a missing or
// stopped ball.
void NormaliseUnlessZero(Vector4& v) {
  if (v.x != 0.0f || v.y != 0.0f || v.z != 0.0f) Vec4_Normalize3(v);
}

CBall* BallInPlay() {
  IEffectRound* round = GetEffectRound();
  return round ? round->GetBall() : nullptr;
}

}  // namespace

CEFMasterBall::CEFMasterBall() {
  m_pModel = GAME_NEW CModelNode;
  m_pModel->LoadByName("effect/master/master.gom");
  m_pModel->LoadByName("effect/master/master.anm");
}

CEFMasterBall::~CEFMasterBall() { delete m_pModel; }

void CEFMasterBall::Step() {
  if (!IsVisible()) return;
  m_pModel->ApplyFrame();
  CBall* ball = BallInPlay();
  if (ball != nullptr && ball->m_nState == BALL_ROLLING) SetVisible(false);
}

void CEFMasterBall::Draw() {
  if (!IsVisible()) return;
  CBall* ball = BallInPlay();
  if (ball == nullptr || ball->m_nState == BALL_STOPPED) return;
  Vector4 f{-ball->m_vVelocity.x, -ball->m_vVelocity.y, -ball->m_vVelocity.z, 1.0f};
  NormaliseUnlessZero(f);
  Vector4 right;
  // The model's y axis points against the flight: velocity (0, 0, 5) gives f (0, 0, -1), right
  // (-1, 0, 0) and up (0, 1, 0). In vertical flight right and up stay zero.
  Vec3_Cross(right, Vector4{0, 1, 0, 1}, f);
  NormaliseUnlessZero(right);
  Vector4 up;
  Vec3_Cross(up, f, right);
  NormaliseUnlessZero(up);
  const Vector4& at = *ball->GetPositionPtr();
  Matrix4& m = *m_pModel->GetMatrix();
  const Vector4* rows[3] = {&right, &f, &up};
  for (int r = 0; r < 3; ++r)
    m.m[r][0] = rows[r]->x, m.m[r][1] = rows[r]->y, m.m[r][2] = rows[r]->z, m.m[r][3] = 0;
  m.m[3][0] = at.x, m.m[3][1] = at.y, m.m[3][2] = at.z, m.m[3][3] = 1.0f;
  m_pModel->Draw();
}
