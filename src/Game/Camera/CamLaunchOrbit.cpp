// Camera 15: the orbit round the launch.
#include "Game/Camera/CamLaunchOrbit.h"

#include <algorithm>
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Camera/CameraShot.h"
#include "Game/GameData/GameState.h"

namespace {

// Picks a path from the camera seed, places it on the first Move and then plays it. EndOf gives
// the finishing pose, Place adds a starting pose and builds the orbit, and HasGround decides
// whether Move accepts it or tries the next variant. The draws come one after another from the
// same seed, so their order and number are part of the result.
constexpr float kPi = 3.14159265f;
constexpr float kTurn = 2.0f * kPi;

struct VariantEnd {
  float distance, height, yaw, screenX, screenY;  // yaw in degrees
};

VariantEnd EndOf(int variant) {
  if (variant == 0) return VariantEnd{4.56f, 0.36f, 160.0f, 150.0f, 170.0f};
  // Variant 0 has returned by now and uses no draws here, so the draws that follow in Place start
  // earlier in the sequence for it.
  const float r1 = Camera_SeedDraw(), r2 = Camera_SeedDraw(), r3 = Camera_SeedDraw();
  VariantEnd e{};
  if (variant == 1) {
    // With 0.5 for each draw this gives distance 6.9, height 1.98 and yaw -140.
    e = VariantEnd{r2 * 6.2f + 3.8f, r3 * 4.04f - 0.04f, r1 * 80.0f - 40.0f - 140.0f, 0.0f, 160.0f};
  } else if (variant == 2) {
    e = VariantEnd{r1 * 5.5f + 4.5f, r2 * 4.04f - 0.04f, r3 * 80.0f - 40.0f + 45.0f, 0.0f, 160.0f};
  } else {
    e = VariantEnd{r1 * 6.0f + 4.0f, r2 * 4.04f - 0.04f, r3 * 80.0f - 40.0f - 45.0f, 0.0f, 170.0f};
  }
  // Distance plus height can exceed 10; the clamp bounds the sideways shift. For variant 1, 6.9 +
  // 1.98 = 8.88 gives a screenX of about -11, and 10 gives -40.
  const float x = std::clamp(e.height + e.distance, 0.0f, 10.0f);
  if (variant == 1)
    e.screenX = (1.0f - (x - 3.8f) * 0.16129033f) * 160.0f - 40.0f;
  else if (variant == 2)
    e.screenX = (x - 4.5f) * 14.545455f - 40.0f;
  else
    e.screenX = (x - 4.0f) * -6.6666665f;
  return e;
}

bool HasGround(ICameraRound* round, const Vector4& b, const CameraOrbitEnd& end) {
  float g = 0.0f;
  // The eye lies opposite the yaw direction, hence the minus signs. The search spans from 15 above
  // the ball to 100 below it.
  return Camera_Probe(round, b.x - std::cos(end.yaw) * end.distance, b.z - std::sin(end.yaw) * end.distance,
                      b.y + 15.0f, b.y - 100.0f, &g);
}

}  // namespace

int CCamLaunchOrbit::DrawVariant() { return Camera_SeedValue() % kVariants; }

bool CCamLaunchOrbit::Start(CCamera* previous) {
  Matrix4 from;
  PreviousCameraToWorld(previous, &from);
  MatCopy(m_mKeptView, from);
  // Only the variant is settled here; the ball's position and the aim are read when the first Move
  // places the orbit.
  m_nWord = DrawVariant();
  CGameCamera::Start(previous);
  return false;
}

bool CCamLaunchOrbit::Place(int variant) {
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  const Vector4 b = ball ? *ball->GetPositionPtr() : Vector4{0, 0, 0, 1};
  m_fFov = 39.0f;
  const VariantEnd e = EndOf(variant);
  // Negative, but only its square is used below: with 0.5 for both draws, -5.15 and a rise of 1.98
  // give a distance of about 5.52.
  const float back = Camera_SeedDraw() * 9.7f - 10.0f;
  const float rise = Camera_SeedDraw() * 4.04f - 0.04f;
  // Puts the start within 90 degrees of the end yaw on either side, so the swing is at most a
  // quarter turn.
  const float startYaw = Camera_SeedDraw() * 180.0f - 90.0f + e.yaw;
  const float aim = g_pGameState ? g_pGameState->m_Round.m_Shot.m_fAimAngle : 0.0f;

  // Converts a yaw in degrees relative to the aim into the orbit's angle in radians. At aim 0, yaw
  // 0 puts the eye on the +z side of the ball and 180 on the -z side.
  CameraOrbitEnd to{std::fabs(e.distance),
                    -(e.yaw * kPi / 180.0f + aim) - kPi / 2.0f,
                    b.y + e.height,
                    e.screenX,
                    e.screenY,
                    m_fFov};
  CameraOrbitEnd from{std::sqrt(rise * rise + back * back),
                      -(startYaw * kPi / 180.0f + aim) - kPi / 2.0f,
                      b.y + rise,
                      e.screenX,
                      e.screenY,
                      m_fFov};
  while (from.yaw - to.yaw > kPi) from.yaw -= kTurn;
  while (to.yaw - from.yaw > kPi) from.yaw += kTurn;
  m_Orbit = CameraOrbit{0, kFrames, 0.2f, b, from, to};
  m_bFirst = 1;
  // Only the two ends are tested, not the path between them.
  return HasGround(round, b, from) && HasGround(round, b, to);
}

void CCamLaunchOrbit::Move() {
  if (m_nWord < kVariants) {
    // Up to four paths, each with fresh draws; the last placed one runs when none has ground.
    int variant = m_nWord;
    // A drawn variant of 2 is tried in the order 2, 3, 0, 1.
    for (int attempt = 0; attempt < kVariants; ++attempt) {
      if (Place(variant)) break;
      variant = (variant + 1) % kVariants;
    }
    // Moves the word into 4-7, so later frames skip the placing and the orbit keeps running.
    m_nWord = variant + kVariants;
  }
  MatCopy(m_mPrevious, m_mKeptView);
  Camera_OrbitStep(&m_mNew, &m_Orbit, Focal(), GetCameraRound());
  Matrix4 next;
  // The first frame shows the orbit directly; blending with the previous camera's view begins on
  // the second.
  if (m_bFirst) {
    next = m_mNew;
    m_bFirst = 0;
  } else {
    Camera_BlendMatrices(&next, m_mPrevious, m_mNew, 0.1f);
  }
  MatGetRowPoint(next, 3, &m_vPosition);
  SetCameraToWorld(next);
}
