// The tee peg's launch, flight and landing.
#include "Game/Tee/Tee.h"

#include <cmath>

#include "Game/GameData/RandSlot.h"
#include "Game/GameData/RoundCourse.h"
#include "Lib/Utillty/MathUtil.h"
#include "Lib/Utillty/QuatToMatrix.h"

namespace {

constexpr int kTeeSlot = 7;
constexpr float kGravity = 0.0026775957f;  // the ball's, per frame

// The node's matrix from its components: scale, then the rotation (the radians set directly, else
// the degrees), then the translation.
void ComposeMatrix(CModelNodeEx& node) {
  Matrix4 m;
  MatUnit(m);
  m.m[0][0] = node.m_vScale.x;
  m.m[1][1] = node.m_vScale.y;
  m.m[2][2] = node.m_vScale.z;
  Vector4 angles = node.m_vRotation;
  if (!node.m_bRotationSet) {
    constexpr float kRadians = 0.017453292f;
    angles = Vector4{node.m_vRotationDeg.x * kRadians, node.m_vRotationDeg.y * kRadians,
                     node.m_vRotationDeg.z * kRadians, 0.0f};
  }
  MatRotXYZ(m, m, angles);
  MatTranslate(*node.GetMatrix(), m, node.m_vTranslation);
  node.m_bScaleSet = node.m_bRotationSet = node.m_bTranslationSet = 1;
}

}  // namespace

CTee::CTee()
    : m_nState(STATE_RESTING),
      m_afVelocity{},
      m_fSpinAngle(0.0f),
      m_vSpinAxis{1.0f, 0.0f, 0.0f, 0.0f},
      m_vPosition{0.0f, 0.0f, 0.0f, 1.0f} {}

void CTee::Launch(float directionDeg) {
  const int u = RandSlot(g_RandomSeedSlots, kTeeSlot);
  Vector4 v{static_cast<float>(u) * 1.8311106e-6f - 0.03f, 0.07f, 0.02f, 1.0f};
  Matrix4 m;
  MatUnit(m);
  MatRotY(m, m, directionDeg * 0.017453292f);
  MatApply(v, m, v);
  m_afVelocity[0] = v.x;
  m_afVelocity[1] = v.y;
  m_afVelocity[2] = v.z;
  m_vSpinAxis = Vector4{1.0f, 0.0f, 0.0f, 0.0f};
  m_fSpinAngle = 0.0f;
  m_nState = STATE_FLYING;
}

void CTee::Reset() {
  m_vSpinAxis = Vector4{1.0f, 0.0f, 0.0f, 0.0f};
  m_fSpinAngle = 0.0f;
  m_nState = STATE_PLACE;
}

void CTee::Update() {
  IRoundCourse* course = GetRoundCourse();
  if (m_nState == STATE_PLACE) {
    const Vector4 tee = course ? course->GetTeePosition() : Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    m_vPosition = Vector4{tee.x, tee.y - 0.05f, tee.z, 1.0f};
    m_nState = STATE_RESTING;
  } else if (m_nState == STATE_FLYING) {
    m_fSpinAngle += 0.3926991f;
    m_afVelocity[1] -= kGravity;
    m_vPosition.x += m_afVelocity[0];
    m_vPosition.y += m_afVelocity[1];
    m_vPosition.z += m_afVelocity[2];
    // Where the course has no ground under the tee it keeps falling; it lands only on ground.
    float ground = 0.0f;
    if (course && course->GetGroundHeight(m_vPosition, &ground) && ground > m_vPosition.y) {
      m_nState = STATE_RESTING;
      m_fSpinAngle = 1.5707964f;  // on its side
      m_vPosition.y = ground;
    }
  }
  // The turn about the spin axis, kept as the model's Euler angles.
  const float h = m_fSpinAngle * 0.5f;
  const float s = std::sin(h);
  Matrix4 turn;
  QuatToMatrix(turn, Vector4{m_vSpinAxis.x * s, m_vSpinAxis.y * s, m_vSpinAxis.z * s, std::cos(h)});
  MatrixToEuler(turn, m_Model.m_vRotation);
  m_Model.m_bRotationSet = 1;
  m_Model.m_vTranslation = m_vPosition;
  m_Model.ApplyFrame();
  ComposeMatrix(m_Model);
}
