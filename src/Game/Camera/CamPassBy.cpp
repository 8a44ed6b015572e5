// Camera 22: beside the flight path as the ball passes.
#include "Game/Camera/CamPassBy.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraKeepInView.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Camera/CameraShot.h"
#include "Game/Effect/EffectMgr.h"
#include "Game/GameData/GameState.h"
#include "GameRand.h"
#include "Lib/Effect/FlyingLine.h"

namespace {

constexpr int kClubPutter = 13;
constexpr std::uint32_t kStreakColour = 0x8080FF00u;

// Null when the round, its effects or the line effect is absent, so callers must test the result.
CFlyingLine* LinesOf(ICameraRound* round) {
  CEffectMgr* effects = round ? round->GetEffects() : nullptr;
  return effects ? effects->GetFlyingLine() : nullptr;
}

float RandUnit() { return static_cast<float>(GameRand()) / 32767.0f; }

}  // namespace

bool CCamPassBy::Start(CCamera* previous) {
  CGameCamera::Start(previous);
  // -1 means the countdown is not armed, and 0 that it has run out; Move arms it only from a
  // negative value.
  m_nCountdown = -1;
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  // Without recorded states there is no path to stand beside, so the previous camera's view is
  // carried on.
  if (!ball || ball->m_Info.m_States.Count() == 0) {
    Matrix4 from;
    PreviousCameraToWorld(previous, &from);
    MatCopy(m_mStart, from);
    m_bFirst = 1;
    SetCameraToWorld(from);
    return false;
  }
  const CameraShotPoints shot = Camera_ShotPoints(*ball);
  const Vector4 a = shot.highest;
  // A shot that never rises: the camera stands between the launch and the stop.
  const bool flat = shot.start.x == a.x && shot.start.y == a.y && shot.start.z == a.z;
  const Vector4 s = flat ? shot.stop : shot.start;
  // Halfway along the straight line between the two points, which in general lies off the curved
  // flight. The loop below therefore looks for the recorded position nearest to it; on a tie the
  // earlier one wins.
  const Vector4 m{a.x + (s.x - a.x) * 0.5f, a.y + (s.y - a.y) * 0.5f, a.z + (s.z - a.z) * 0.5f, 1.0f};
  const BallInfo& info = ball->m_Info;
  Vector4 p = info.m_States.First()->m_vPosition;
  float best = FLT_MAX;
  for (const BallState* st = info.m_States.First(); st; st = info.m_States.Next(st)) {
    const float d = Camera_Length(Camera_Sub(st->m_vPosition, m));
    if (d < best) {
      best = d;
      p = st->m_vPosition;
    }
  }
  const Vector4 d = Camera_Sub(p, a);
  m_fSide = (Camera_SeedValue() & 1) ? 1.0f : -1.0f;  // bit 16 of the seed
  // Swapping x and z and negating one gives a level vector at right angles to the way from the
  // highest point to p. If p lies straight above or below that point the vector is zero, and the
  // eye stays on the path.
  Vector4 side{-m_fSide * d.z, 0.0f, m_fSide * d.x, 0.0f};
  if (Camera_Length(side) > 0.0f) VecNormalize(side, side);
  Vector4 eye{p.x + side.x, p.y, p.z + side.z, 1.0f};
  // FLT_MAX stands for no ground found, and the height is then left alone.
  const float ground = round->GetGroundHeight(eye.x, eye.z);
  if (ground != FLT_MAX && eye.y < ground) eye.y = ground + 1.0f;

  Matrix4 look;
  Camera_LookAt(&look, eye, *ball->GetPositionPtr());
  const float focal = Focal();
  // atan(n / focal) is the angle of a point n screen units from the centre, so these two turns
  // move the ball 70 units off centre vertically and 55 units sideways, the way depending on
  // m_fSide.
  Camera_TurnX(&look, std::atan(70.0f / focal));
  Camera_TurnY(&look, -std::atan(55.0f * m_fSide / focal));
  MatCopy(m_mStart, look);
  m_bFirst = 1;
  SetCameraToWorld(look);
  return false;
}

void CCamPassBy::Stop(CCamera* next) {
  // The streaks live in the round's shared effect, not in this camera, so they are cleared when it
  // ends.
  if (CFlyingLine* lines = LinesOf(GetCameraRound())) lines->Clear();
  CGameCamera::Stop(next);
}

void CCamPassBy::Move() {
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  if (!ball) return;
  const Vector4 b = *ball->GetPositionPtr();
  const Matrix4 current = m_mKeptView;
  Vector4 eye;
  MatGetRowPoint(current, 3, &eye);
  Matrix4 look, kept;
  Camera_LookAt(&look, eye, b);
  const bool right = m_fSide == 1.0f;
  // The sideways limits for the two sides mirror each other: 0.1 to 0.75 becomes 0.25 to 0.9. The
  // exact comparison with 1.0f holds because m_fSide is only ever given +1 or -1.
  Camera_KeepInView(&kept, m_mStart, look, 0.15f, 0.85f, right ? 0.1f : 0.25f, right ? 0.75f : 0.9f,
                    m_Projection.m_fFov, kCameraAspect);
  Matrix4 next;
  // The first call takes the result whole, as there is no earlier view of this camera to ease
  // from; later calls go a fifth of the way.
  if (m_bFirst) {
    next = kept;
    m_bFirst = 0;
  } else {
    Camera_BlendMatrices(&next, current, kept, 0.2f);
  }
  SetCameraToWorld(next);

  // Leaves five frames into the descent, or at the end of the record.
  const BallState* cursor = ball->m_pCursor;
  // The call that arms the countdown also takes the first step from 5 to 4, so the request falls
  // on the fifth call. The counter then rests at 0, which keeps a later falling state from arming
  // it again.
  if (cursor && cursor->m_vVelocity.y < 0.0f && m_nCountdown < 0) m_nCountdown = 5;
  if (m_nCountdown > 0 && --m_nCountdown == 0) m_bSwitchRequest = 1;
  if (cursor && cursor == ball->m_Info.m_States.Last()) m_bSwitchRequest = 1;

  SpeedLines(b, eye);
  round->TrackApproach(Camera_Length(Camera_Sub(b, eye)));
}

// Needs a current round with a ball, which Move has made sure of before it calls this.
void CCamPassBy::SpeedLines(const Vector4& b, const Vector4& eye) {
  ICameraRound* round = GetCameraRound();
  CFlyingLine* lines = LinesOf(round);
  const CBall* ball = round->GetBall();
  const BallState* cursor = ball->m_pCursor;
  if (!lines || !cursor || ball->m_Info.m_States.Count() == 0) return;
  const CameraShotPoints shot = Camera_ShotPoints(*ball);
  const float c = Camera_Length(Camera_Sub(b, eye));
  // More streaks when the ball is near: three times the base within 20, twice up to 40. With a
  // launch speed of 2 and the ball 30 away, count is 2 x 2 x 0.667, cut to 2.
  const float m = c >= 40.0f ? 1.0f : c >= 20.0f ? 2.0f : 3.0f;
  const float launch = Camera_Length(ball->m_Info.m_vLaunchVelocity);
  const int count = static_cast<int>(m * launch * 0.6666667f);
  // A shot that never rises has no height to measure the climb by.
  const float rise = shot.highest.y - shot.start.y;
  // The share of the climb done, 0 at launch height and 1 at the top. Below launch height it turns
  // negative, and the clamp further down makes the streaks fully faint.
  const float q = rise != 0.0f ? (b.y - shot.start.y) / rise : 0.0f;
  // Streaks strengthen as the ball climbs. A launch speed of 2 halfway up gives 0.667, so alpha is
  // 66 and 33 goes into the colour.
  const float a = std::min(std::max(launch, 1.5f) * q * 0.6666667f, 1.0f);
  const int alpha = std::clamp(static_cast<int>(a * 100.0f), 0, 100);
  const Vector4 v = cursor->m_vVelocity;
  const float speed = Camera_Length(v);
  const Vector4 back{-v.x, -v.y, -v.z, 0.0f};
  for (int i = 0; i < count; ++i) {
    // Each streak draws its own spread between 3 and 12 and starts within half of it from the ball
    // on each axis. That takes four GameRand calls per streak.
    const float z = RandUnit() * 9.0f + 3.0f;
    const float dx = RandUnit() * z - z / 2.0f;
    const float dy = RandUnit() * z - z / 2.0f;
    const float dz = RandUnit() * z - z / 2.0f;
    // The low byte of kStreakColour is zero, so the OR puts alpha / 2, at most 50, there without
    // touching the other bytes.
    lines->AddLine(Vector4{b.x + dx, b.y + dy, b.z + dz, 1.0f}, back, kStreakColour,
                   kStreakColour | static_cast<std::uint32_t>(alpha / 2), 4.0f,
                   static_cast<int>(speed * 60.0f), 0, speed, -0.001f * speed, 0.0f);
  }
}

bool CCamPassBy::CanFollow(CGameCamera*) {
  if (!g_pGameState) return false;
  const int club = g_pGameState->m_Round.m_nClub;
  return club <= 5 && club != kClubPutter;
}
