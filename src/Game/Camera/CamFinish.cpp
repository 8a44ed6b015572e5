// Camera 19: the finish view near the stop.
#include "Game/Camera/CamFinish.h"

#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraKeepInView.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraOccluders.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Camera/CameraShot.h"
#include "Game/GameData/GameState.h"

namespace {

// Chooses a standpoint near where the ball stops and turns from there to follow it. Start calls
// Place, which tries points on both sides of the shot's line, moves clear of the path on the
// green, sets the eye height from the bounces and the ground, and picks a first target. The seed
// decides side, distance and height, so the result depends on the order of the draws. Move turns
// toward the ball each frame and requests a switch once it has stopped; Stop resets the occluders
// Move fades.
constexpr float kPi = 3.14159265f;
constexpr float kNear = 15.0f;   // a candidate's ground within this of the stop height
constexpr float kFirst = 10.0f;  // the first candidate wins alone only this close
constexpr float kNone = 1000.0f;
constexpr int kBallStopped = 4;
constexpr int kResultGreen = 2;
constexpr int kResultAttribute11 = 11;

Vector4 Along(const Vector4& s, const Vector4& e, float k) {
  return Vector4{s.x + (e.x - s.x) * k, s.y + (e.y - s.y) * k, s.z + (e.z - s.z) * k, 1.0f};
}

// The ground under a candidate with nothing standing over it; 1000 otherwise.
float CandidateGround(ICameraRound* round, const Vector4& c, float top) {
  float g = 0.0f;
  if (!Camera_Probe(round, c.x, c.z, c.y + top, c.y - 1000.0f, &g)) return kNone;
  float over = 0.0f;
  // Stops 0.01 above the ground just found, so that ground does not count as something standing
  // over it.
  if (Camera_Probe(round, c.x, c.z, c.y + top + 5.0f, g + 0.01f, &over)) return kNone;
  return g;
}

// Away from the ball's path on the green: the smallest measure over the rolling states, when none
// is negative and it is below 7.5.
void MoveOffGreenPath(ICameraRound* round, const BallInfo& info, float fov, Vector4* p) {
  const Vector4 cup = round->GetCupPoint();
  // Uses 0.4 of the field of view: 39 degrees gives the tangent of 15.6, about 0.279.
  const float tanView = std::tan(fov * 0.4f * kPi / 180.0f);
  const BallState* st = info.m_States.First();
  while (st && st->m_usState != 1 && st->m_usState != 2) st = info.m_States.Next(st);
  float best = 7.5f;
  Vector4 bestDir{};
  bool found = false;
  for (; st; st = info.m_States.Next(st)) {
    Vector4 a = Camera_Sub(*p, cup);
    a.y = 0.0f;
    const Vector4 b = Camera_Sub(*p, st->m_vPosition);
    const float lengthA = Camera_HorizontalLength(a);
    const float q = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z);
    const float measure = lengthA * std::sin(q) / tanView - lengthA * std::cos(q);
    if (measure < 0.0f) return;
    if (measure < best) {
      best = measure;
      bestDir = b;
      found = true;
    }
  }
  // A direction of no length can't be normalised, so the standpoint stays.
  if (!found || Camera_Length(bestDir) == 0.0f) return;
  VecNormalize(bestDir, bestDir);
  p->x += bestDir.x * best;
  p->y += bestDir.y * best;
  p->z += bestDir.z * best;
}

// Dry ground (attribute 2-8) more than 0.5 above the stop on the rings at 10, 20 and 30 round it.
bool DryGroundNear(ICameraRound* round, const Vector4& e, float* height) {
  // The rings are searched from the inside out and the first match wins, so nearer ground is
  // preferred.
  for (int ring = 1; ring <= 3; ++ring) {
    for (int i = 0; i < 8; ++i) {
      const float angle = static_cast<float>(i) * kPi / 4.0f;
      const float x = e.x + std::cos(angle) * 10.0f * static_cast<float>(ring);
      const float z = e.z + std::sin(angle) * 10.0f * static_cast<float>(ring);
      const float ground = round->GetGroundHeight(x, z);
      if (!(ground > e.y + 0.5f)) continue;
      float g = 0.0f;
      int attribute = 0;
      if (Camera_Probe(round, x, z, 1000.0f, -1000.0f, &g, &attribute) && attribute >= 2 && attribute <= 8) {
        *height = ground;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

CCamFinish::Placement CCamFinish::Place(ICameraRound* round, const CBall& ball) {
  Placement out;
  const BallInfo& info = ball.m_Info;
  const CameraShotPoints shot = Camera_ShotPoints(ball);
  const Vector4 s = shot.start, e = shot.stop;
  const Vector4 se = Camera_Sub(e, s);

  // The scale sets the standpoint past the stop. With a draw of 0.5, a 100 m shot uses 1.02 and
  // ends 2 m beyond, a 40 m shot uses 1.1 and ends 4 m beyond.
  float k = Camera_Length(se) > 60.0f ? Camera_SeedDraw() * 0.02f + 1.01f : Camera_SeedDraw() * 0.2f + 1.0f;
  out.k = k;  // the first scale; failed rounds shrink it
  Vector4 r = Along(s, e, k);
  // Sideways: the shot's direction turned a quarter about the vertical, its slope kept.
  const float a = (Camera_SeedValue() & 1) ? kPi / 2.0f : -kPi / 2.0f;
  const float c = std::cos(-a), sn = std::sin(-a);
  // For a shot straight along z and a quarter turn of +90 degrees this gives -x. The slope stays
  // in y, so on a sloping shot one candidate lies higher than the other.
  Vector4 v{se.x * c + se.z * sn, se.y, -se.x * sn + se.z * c, 0.0f};
  if (Camera_Length(v) > 0.0f) VecNormalize(v, v);
  float d = 0.0f, h = 0.0f;
  // One bit of the seed chooses between a close, low standpoint and a wider, higher one.
  if (Camera_SeedValue() & 1) {
    d = Camera_SeedDraw() * 2.0f + 4.5f;
    h = Camera_SeedDraw() * 0.4f + 1.2f;
  } else {
    d = Camera_SeedDraw() * 3.0f + 6.0f;
    h = Camera_SeedDraw() + 2.5f;
  }
  out.spacing = d;
  out.height = h;
  const CRoundState* state = g_pGameState ? &g_pGameState->m_Round : nullptr;
  // The margin raises the start of the downward probes above the candidate; on this one hole they
  // start 12.5 higher than elsewhere.
  const float margin = state && state->m_ucCourse == 6 && state->m_ucHole == 13 ? 15.0f : 2.5f;
  out.margin = margin;

  Vector4 p = r;
  for (int i = 0; i < 3; ++i) {
    const Vector4 c0{r.x + v.x * d, r.y + v.y * d, r.z + v.z * d, 1.0f};
    const Vector4 c1{r.x - v.x * d, r.y - v.y * d, r.z - v.z * d, 1.0f};
    // A candidate without usable ground comes back as 1000, which puts the difference far outside
    // the limit for a stop at ordinary heights.
    const float d0 = std::fabs(e.y - CandidateGround(round, c0, margin + h));
    const float d1 = std::fabs(e.y - CandidateGround(round, c1, margin + h));
    if (d0 <= kNear || d1 <= kNear) {
      const bool first =
          (d0 <= kNear && d1 <= kNear && d0 < d1) || (d0 <= kNear && d1 > kNear && d0 < kFirst);
      p = first ? c0 : c1;
      out.round = i;
      out.candidate = first ? 0 : 1;
      break;
    }
    // A failed round brings the standpoint closer: first sideways, then back along the shot.
    if (i == 0)
      d *= 0.5f;
    else
      k *= 0.8f;
    r = Along(s, e, k);
    // After three failed rounds the standpoint is on the shot's line itself. From d = 6 and k =
    // 1.02 the rounds try 6 and 1.02, 3 and 1.02, 3 and 0.816; the fallback uses k = 0.6528.
    if (i == 2) p = r;
  }

  if (info.m_nResultAttribute == kResultGreen) MoveOffGreenPath(round, info, 39.0f, &p);

  // Eye height by the bounces' highest point.
  const bool contacts = info.m_Contacts.Count() > 0;
  // The first contact sets m whatever its height, so bounces below zero are measured correctly
  // too.
  float m = 0.0f;
  for (const BallContact* ct = info.m_Contacts.First(); ct; ct = info.m_Contacts.Next(ct))
    if (ct == info.m_Contacts.First() || ct->m_vPosition.y > m) m = ct->m_vPosition.y;
  // A peak above the stop is averaged with it: peak 12, stop 4 and h 1.2 give 9.2. Without
  // contacts the height of the shot's start is used.
  float y = !contacts ? s.y + h : m > e.y ? (m + e.y) / 2.0f + h : m + h;

  if (info.m_nResultAttribute == kResultAttribute11) {
    y += 1.5f;
  } else if (info.m_usResultFlags & (BALLRESULT_OB | BALLRESULT_WATER)) {
    float g = 0.0f, dry = 0.0f;
    int attribute = 0;
    const bool hazard = Camera_Probe(round, p.x, p.z, p.y + 20.0f, p.y - 1000.0f, &g, &attribute) &&
                        (attribute == 24 || attribute == 45);
    // Dry ground sets the height, 8 with h 1.2 giving 12.2, unless there were bounces peaking more
    // than 10 below it; then the peak does.
    if (hazard && DryGroundNear(round, e, &dry))
      y = contacts && m + 10.0f < dry ? m + h + 5.0f : dry + h + 3.0f;
    else
      y = contacts ? m + h + 5.0f : y + 5.0f;
  }

  // The last check is against the ground under the final standpoint, which may have moved since
  // the candidates were probed. The eye keeps at least two thirds of h above it, 2 for h = 3; with
  // no ground found it takes the height of the shot's highest point.
  float g = 0.0f;
  if (!Camera_Probe(round, p.x, p.z, y + margin, y - 100.0f, &g))
    y = shot.highest.y;
  else
    y = std::max(y, g + h * 0.6666667f);
  p.y = y;
  out.standpoint = p;

  const BallContact* first = info.m_Contacts.First();
  // Next is asked for only when there are two contacts, so its result can be read directly.
  out.target = info.m_Contacts.Count() >= 2 ? info.m_Contacts.Next(first)->m_vPosition
               : first                      ? first->m_vPosition
                                            : e;
  return out;
}

bool CCamFinish::Start(CCamera* previous) {
  CGameCamera::Start(previous);
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  Matrix4 view;
  if (!ball) {
    // Without a ball there is nothing to place, and the previous camera's view carries on.
    PreviousCameraToWorld(previous, &view);
  } else {
    m_Placement = Place(round, *ball);
    Camera_LookAt(&view, m_Placement.standpoint, m_Placement.target);
    Camera_TurnX(&view, std::atan(120.0f / Focal()));
  }
  // Move limits the pitch against this starting view, not against the last frame.
  MatCopy(m_mReference, view);
  m_bFirst = 1;
  m_fFraming = 0.15f;
  SetCameraToWorld(view);
  return false;
}

void CCamFinish::Stop(CCamera* next) {
  Camera_ResetOccluders(GetCameraRound());
  CGameCamera::Stop(next);
}

void CCamFinish::Move() {
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  if (!ball) return;
  const Matrix4 current = m_mKeptView;
  Vector4 eye;
  MatGetRowPoint(current, 3, &eye);
  Matrix4 look, kept, next;
  Camera_LookAt(&look, eye, Camera_ShownBall(*ball));
  Camera_KeepPitchInView(&kept, m_mReference, look, m_fFraming, 0.8f, m_Projection.m_fFov, kCameraAspect);
  if (m_bFirst || IsSkipped()) {
    // The first frame, and a skipped flight, take the framed view at once.
    next = kept;
    // Both flags are cleared together, so the frames that follow blend from the current view.
    m_bFirst = 0;
    SetSkipped(false);
  } else {
    Camera_BlendYawPitch(&next, current, kept, 0.1f, 1.0f);
  }
  if (ball->m_nState == kBallStopped) m_bSwitchRequest = 1;
  SetCameraToWorld(next);
  Camera_FadeOccluders(eye, round);
}
