// Camera 7: the course view driven along the aim.
#include "Game/Camera/CamCourseView.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraAngles.h"
#include "Game/Camera/CameraFit.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraOccluders.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Camera/CameraShot.h"
#include "Game/Camera/CameraTurnY.h"
#include "Game/Camera/GolferSize.h"
#include "Game/GameData/GameState.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Utillty/PadManager.h"

namespace {

// Runs a player-driven view point round the ball while the shot is aimed. Start picks the offset
// for the lie and sets mode 0; the first Move then calls SetUp to place the view, and each Move
// ends in Run, which turns stick and buttons into movement and builds the matrix. Until the first
// push of the stick's y, m_bMoved is 0 and the view hangs on the ball; after it the view point is
// free. m_vOffset mirrors m_vViewPoint relative to the ball, so a change to one has to be made to
// the other. The aim angle is shared with the round's shot, read and written back here.
constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.0f;
constexpr int kLieGreen = 2;
constexpr int kButtonUp = 4, kButtonDown = 5, kButtonLook = 13;
constexpr float kSweepRadius = 0.4f;
constexpr float kMostHeight = 60.0f;
constexpr float kTravelStep = 5.0f;

float SignOf(float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; }

// The result's w is forced to 1, so adding a direction (w 0) to a point gives a point.
Vector4 Plus(const Vector4& a, const Vector4& b) { return Vector4{a.x + b.x, a.y + b.y, a.z + b.z, 1.0f}; }

float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The camera along heading yaw (the aim), pitched by degrees (negative looks down), at eye.
void AimedCamera(Matrix4* out, const Vector4& eye, float yaw, float pitchDeg) {
  // The heading is a horizontal unit vector, so pitch -30 aims at a point 0.866 ahead of the eye
  // and 0.5 below it.
  const Vector4 a = Camera_RotateY(yaw, Vector4{0.0f, 0.0f, 1.0f, 0.0f});
  const float c = std::cos(pitchDeg * kDeg), s = std::sin(pitchDeg * kDeg);
  Camera_LookAt(out, eye, Vector4{eye.x + a.x * c, eye.y + s, eye.z + a.z * c, 1.0f});
}

}  // namespace

void CCamCourseView::ReadStick(int* x, int* y) {
  *x = *y = 0;
  // Both values are already 0, so every early return reads as a stick at rest.
  ICameraRound* round = GetCameraRound();
  if (round && round->IsEquipmentChanged()) return;
  const CPad* pad = GetCurrentPadRecord();
  if (!pad) return;
  *x = static_cast<int>(StickDeadZone(pad->analog[0]) * 128.0f);
  *y = static_cast<int>(StickDeadZone(pad->analog[1]) * 128.0f);
}

float CCamCourseView::AimTurn(int x) {
  // Squaring gives fine control near the centre: 50 turns 0.0625 degrees a frame, 100 turns 0.25.
  // The square loses the sign, so it is put back below.
  const float f = static_cast<float>(x * x) * 0.125f * 0.0002f;
  return x > 0 ? -f : f;
}

bool CCamCourseView::Start(CCamera* previous) {
  CGameCamera::Start(previous);
  const bool green = g_pGameState && g_pGameState->m_Round.GetCurrentPlayer().m_nLie == kLieGreen;
  if (green) {
    const float s = GetCurrentGolferSize();
    m_vInitialOffset = Vector4{0.0f, s * 1.029f, s * -3.7128f, 1.0f};
  } else {
    m_vInitialOffset = Vector4{0.0f, 1.0625f, -5.25f, 1.0f};
  }
  m_vOffset = m_vInitialOffset;
  m_bMoved = 0;
  m_vLook = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  m_fLookReturn = 0.0f;
  // Mode 0 leaves the placing to the next Move, where SetUp reads the aim and the ball as they are
  // then.
  m_nMode = 0;
  return false;
}

void CCamCourseView::Stop(CCamera* next) {
  // Undoes the fading that Run asks for each frame.
  Camera_ResetOccluders(GetCameraRound());
  CGameCamera::Stop(next);
}

void CCamCourseView::Move() {
  ICameraRound* round = GetCameraRound();
  // SetUp, Run and Sweep use the round, the ball and the game state without testing them again.
  if (!round || !round->GetBall() || !g_pGameState) return;
  if (m_nMode == 0) SetUp();
  Run();
}

void CCamCourseView::SetUp() {
  m_fYaw = g_pGameState->m_Round.m_Shot.m_fAimAngle;
  const Vector4 b = *GetCameraRound()->GetBall()->GetPositionPtr();
  // The ball sits 150 pixels below the centre.
  m_fBasePitch = std::atan(150.0f / Focal()) / kDeg;
  // From the offset 1.0625 up and 5.25 back the ball lies 11.44 degrees down, so the pitch starts
  // that much below the base pitch.
  m_fTargetPitch = m_fPitch = m_fBasePitch - std::atan2(m_vInitialOffset.y, -m_vInitialOffset.z) / kDeg;
  m_vOffset = m_vInitialOffset;
  m_vViewPoint = Plus(b, Camera_RotateY(m_fYaw, Vector4{m_vOffset.x, m_vOffset.y, m_vOffset.z, 0.0f}));
  m_mKeptView.m[3][0] = m_vViewPoint.x;
  m_mKeptView.m[3][1] = m_vViewPoint.y;
  m_mKeptView.m[3][2] = m_vViewPoint.z;
  m_fYawOffset = kPi;
  m_fLastGround = 10.0f;
  m_bTravelling = 0;
  m_nMode = 1;
}

float CCamCourseView::TargetPitch(const Vector4& b, float ground) const {
  // Height counts from the ball while the view hangs on it, and from the ground below once it is
  // free. No higher than the starting offset, the starting pitch holds.
  const float r = m_bMoved ? ground : b.y;
  if (!(m_vViewPoint.y - r > m_vInitialOffset.y)) return m_fTargetPitch;
  const Vector4 c = GetCameraRound()->GetCupPoint();
  const float h = Camera_HorizontalLength(Camera_Sub(c, b));
  const float d = std::clamp(h, 35.0f, 200.0f);
  // The steepest lean depends on the cup's distance: 45 degrees at 35 m or less, about 27.5 at 200
  // m or more.
  const float p = 45.0f - (d - 35.0f) * 0.105882354f;
  // At the cup itself there is no slope to the cup to lean by.
  const float m = std::min(std::fabs(m_vOffset.z), h);
  // A cup below the ball adds to the height used for the lean. With the ball 10 above a cup 100
  // away and the view 20 back, 2 is added; at height 30 that makes 32, or 32/60 of the way to the
  // steepest pitch.
  const float v = std::clamp(h > 0.0f ? (b.y - c.y) * m / h : 0.0f, -5.0f, 55.0f) + m_vOffset.y;
  return m_fTargetPitch + (-p - m_fTargetPitch) * v / 60.0f;
}

void CCamCourseView::Run() {
  ICameraRound* round = GetCameraRound();
  CRoundState& state = g_pGameState->m_Round;
  m_fYaw = state.m_Shot.m_fAimAngle;
  const Vector4 b = *round->GetBall()->GetPositionPtr();
  int x = 0, y = 0;
  ReadStick(&x, &y);
  // Kept before any movement, because Sweep needs the whole move of this frame.
  const Vector4 frameStart = m_vViewPoint;

  // While looking around, the stick changes only m_vLook; the view point and the aim stay put. A
  // stick value of 100 looks 2.5 degrees a frame.
  if (GetPadButtonFrames(kButtonLook) > 1) {
    const float vertical = std::clamp(m_vLook.x - static_cast<float>(y) * 0.025f, -45.0f, 45.0f);
    const float horizontal = std::clamp(m_vLook.y - static_cast<float>(x) * 0.025f, -45.0f, 45.0f);
    if (vertical != m_vLook.x || horizontal != m_vLook.y) m_fLookReturn = 1.0f;
    m_vLook.x = vertical;
    m_vLook.y = horizontal;
  } else {
    if (!m_bTravelling && y != 0) {
      if (!m_bMoved) {
        // The first push: from above the ball out to the view point, and travel to where that ends.
        m_vTravel = m_vViewPoint;
        Sweep(Vector4{b.x, m_vViewPoint.y, b.z, 1.0f}, 1, false, x);
        m_vTravelTarget = m_vViewPoint;
        // With no wall in between, the target equals the starting point and the travel ends this
        // same frame.
        m_bTravelling = m_bMoved = 1;
      } else {
        // A positive y backs away: 60 moves 2 m back along the aim, in the offset and the view
        // point alike.
        const float step = static_cast<float>(y) / 30.0f;
        m_vOffset.z -= step;
        m_vViewPoint = Plus(m_vViewPoint, Camera_RotateY(m_fYaw, Vector4{0.0f, 0.0f, -step, 0.0f}));
      }
    }
    if (!m_bTravelling) {
      float rise = 0.0f;
      if (GetPadButtonFrames(kButtonDown) > 0) rise = -0.6f;
      // Tested last, so the up button wins when both are held.
      if (GetPadButtonFrames(kButtonUp) > 0) rise = 0.6f;
      m_vOffset.y += rise;
      m_vViewPoint.y += rise;
      const float turn = AimTurn(x);
      if (turn != 0.0f) {
        m_fYaw = Camera_WrapAngle(m_fYaw + turn * kDeg);
        state.m_Shot.SetAimAngle(m_fYaw);
        // The view point is placed again from the offset, which swings it round the ball instead
        // of turning it on the spot.
        m_vViewPoint = Plus(b, Camera_RotateY(m_fYaw, Vector4{m_vOffset.x, m_vOffset.y, m_vOffset.z, 0.0f}));
      }
      Sweep(frameStart, 2, true, x);
    }
  }

  float g = round->GetGroundHeight(m_vViewPoint.x, m_vViewPoint.z);
  // FLT_MAX stands for no ground here; the last height found is used, 10 until there is one.
  if (g == FLT_MAX)
    g = m_fLastGround;
  else
    m_fLastGround = g;
  if (m_vOffset.y > kMostHeight) {
    // The excess comes off both values, so they still describe the same point.
    m_vViewPoint.y -= m_vOffset.y - kMostHeight;
    m_vOffset.y = kMostHeight;
  }
  if (m_fLookReturn > 0.0f) {
    // The factor itself shrinks by 1/120 a frame and multiplies what is left, so the return speeds
    // up: after 10 frames about 62% remains, 28 of 45 degrees.
    m_fLookReturn = std::max(m_fLookReturn - 1.0f / 120.0f, 0.0f);
    m_vLook.x *= m_fLookReturn;
    m_vLook.y *= m_fLookReturn;
    m_vLook.z *= m_fLookReturn;
  }
  const float t = TargetPitch(b, g);

  Matrix4 camera;
  if (!m_bMoved) {
    // Hanging on the ball: rising moves the view point back along the aim.
    if (m_vOffset.y <= m_vInitialOffset.y) {
      m_vViewPoint.y += m_vInitialOffset.y - m_vOffset.y;
      m_vOffset.y = m_vInitialOffset.y;
    }
    const float slope = std::tan((t - m_fBasePitch) * kDeg);
    // Moves back until the ball lies on the wanted slope: a rise of 10 at slope -0.5 gives -20 -
    // 5.25 = -25.25. A level slope keeps the old distance, as it can't be divided by.
    if (slope != 0.0f) m_vOffset.z = (m_vOffset.y - m_vInitialOffset.y) / slope + m_vInitialOffset.z;
    m_vViewPoint = Plus(b, Camera_RotateY(m_fYaw, Vector4{0.0f, 0.0f, m_vOffset.z, 0.0f}));
    float g2 = round->GetGroundHeight(m_vViewPoint.x, m_vViewPoint.z);
    if (g2 == FLT_MAX) g2 = m_fLastGround;
    const float c = 4.0f * ((g2 - b.y) - (m_vOffset.y - m_vInitialOffset.y));
    // The more the ground climbs above the rise, the more clearance: ground 3 above the ball and a
    // rise of 1 give c = 8 and 4.1 m. It starts from 0.1 at c = 4 without a jump and ends at 5.5.
    const float clearance = c < 4.0f ? 0.1f : std::min(c - 3.9f, 5.5f);
    m_vViewPoint.y = std::max(b.y + m_vOffset.y, g2 + clearance);
    Camera_LookAt(&camera, m_vViewPoint, b);
    Camera_TurnX(&camera, m_fBasePitch * kDeg);
    // Read back from the matrix, so the approach in the free view starts from the pitch last
    // shown.
    m_fPitch = -Camera_Pitch(camera) / kDeg;
  } else {
    if (m_bTravelling) {
      const Vector4 left = Camera_Sub(m_vTravelTarget, m_vTravel);
      const float l = Camera_Length(left);
      // The last piece is taken whole, which avoids overshooting and a division by zero: 12 m
      // takes three frames.
      if (l < kTravelStep) {
        m_vViewPoint = m_vTravelTarget;
        m_bTravelling = 0;
      } else {
        const float k = kTravelStep / l;
        m_vTravel =
            Vector4{m_vTravel.x + left.x * k, m_vTravel.y + left.y * k, m_vTravel.z + left.z * k, 1.0f};
        m_vViewPoint = m_vTravel;
      }
    }
    if (m_vViewPoint.y < g + 0.6f) {
      m_vOffset.y += g + 0.6f - m_vViewPoint.y;
      m_vViewPoint.y = g + 0.6f;
    }
    m_fPitch = Camera_Approach(m_fPitch, t, 0.15f, 0.25f);
    AimedCamera(&camera, m_vViewPoint, m_fYaw, m_fPitch);
  }
  m_fPitchRad = m_fPitch * kDeg;
  // The look-around goes into the matrix only, after the pitch is stored, so it never feeds back
  // into the pitch or the aim.
  Camera_TurnY(&camera, m_vLook.y * kDeg);
  Camera_TurnX(&camera, m_vLook.x * kDeg);

  m_vEye = m_vViewPoint;
  Camera_FadeOccluders(m_vViewPoint, round);
  SetCameraToWorld(camera);
}

void CCamCourseView::Sweep(Vector4 start, int limit, bool stickStop, int stickX) {
  ICameraRound* round = GetCameraRound();
  const Vector4 a = Camera_RotateY(m_fYaw, Vector4{0.0f, 0.0f, -1.0f, 0.0f});
  int count = 0;
  float s0 = 0.0f;
  Vector4& v = m_vViewPoint;
  for (;;) {
    // A move of no length has nothing to test.
    if (start.x == v.x && start.y == v.y && start.z == v.z) break;
    const Vector4 dh{v.x - start.x, 0.0f, v.z - start.z, 0.0f};
    CameraWallHit hit{};
    if (!round->HitWalls(start, v, kSweepRadius, &hit)) break;
    ++count;
    // Only x and z follow the wall; the height is kept.
    v.x = hit.centre.x;
    v.z = hit.centre.z;
    // Without a turn of at least 6 on the stick, a swept move stops at the wall instead of
    // sliding.
    if (count == limit || (stickStop && std::abs(stickX) < 6)) break;
    if (count == 1) s0 = Dot(dh, a);
    start = hit.centre;
    // Along the wall, on the side the move was going.
    Vector4 slide = Camera_RotateY(kWallTurn, hit.normal);
    // Both turns of the normal run along the wall; the one kept has the first move's sign along
    // the aim. If neither has it, the view point stays at the contact.
    if (SignOf(Dot(slide, a)) != SignOf(s0)) {
      slide = Camera_RotateY(-kWallTurn, hit.normal);
      if (SignOf(Dot(slide, a)) != SignOf(s0)) break;
    }
    // Only the unused part of the move slides: stopped at 0.25 of 4 m, it goes on for 3 m. The
    // next pass tests that slide against the walls too.
    const float rest = (1.0f - hit.fraction) * Camera_HorizontalLength(dh);
    v = Vector4{v.x + slide.x * rest, v.y + slide.y * rest, v.z + slide.z * rest, 1.0f};
  }
  if (count == 0) return;
  const Vector4 p = g_pGameState->m_Round.GetCurrentPlayer().m_vBallPos;
  const float h = Camera_HorizontalLength(Camera_Sub(p, v));
  float angle = std::atan2(p.x - v.x, p.z - v.z);
  // A positive offset means the view point is past the ball, looking away from it, so the
  // direction to the ball needs a half turn to become the aim.
  if (m_vOffset.z > 0.0f) {
    m_vOffset.z = h;
    angle += kPi;
  } else {
    m_vOffset.z = -h;
  }
  // A view point that slid along a wall takes the aim with it.
  if (limit != 1) {
    m_fYaw = Camera_WrapAngle(angle);
    g_pGameState->m_Round.m_Shot.SetAimAngle(m_fYaw);
  }
}
