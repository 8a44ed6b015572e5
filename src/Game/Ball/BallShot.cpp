// The ball's shot: launch set-up, the whole shot simulated and recorded in advance, its result, and
// the prediction over a flat green.
#include "Game/Ball/Ball.h"
#include "Game/Ball/BallMath.h"
#include "Game/Ball/BallPlayer.h"

using namespace ballmath;

// Works out a whole shot before it is shown. Simulate steps the ball to its stop, recording each
// tick in m_Info, and then judges out of bounds and water from where and how it ended. A later
// SetShot without recording rewinds the cursor so that Replay can show the result. Predict runs
// the same steps over flat ground and leaves the record alone. Both runs work on this ball's own
// fields and do not put them back.
CBall::CBall() {
  m_Info.m_States.CreatePool(kBallStatePool, __FILE__, __LINE__);
  Reset();
}

CBall::~CBall() { Release(); }

void CBall::SetShot(const Vector4& velocity, float spin, float bounceSpin, float sideSpin, bool record) {
  m_bWaterShown = 0;
  m_bTouched45 = 0;
  m_bInWater = 0;
  m_nState = BALL_FLIGHT;
  m_vVelocity = velocity;
  m_vVelocity.w = 1.0f;
  m_fSpin = spin;
  m_fBounceSpin = bounceSpin;
  m_fSideSpin = sideSpin;
  m_bRecord = record ? 1 : 0;
  if (spin > 0.0f) m_fSinkDepth = 0.0f;
  // The axis is horizontal and square to the flight: velocity (0, 5, 10) gives (1, 0, 0). A purely
  // vertical launch gives zero, and Replay then leaves the orientation alone.
  m_vVisualAxis = Normalise(Make(velocity.z, 0.0f, -velocity.x));
  m_fVisualAngle = 0.0f;
  m_nStuckCount = 0;
  m_nSlowRollCount = 0;
  m_nTickCount = 0;
  m_nBounceCount = 0;
  m_nHoldCount = 0;
  m_bContact = 0;
  m_bHomingUsed = 0;
  m_vWaterEntry = Make(0, 0, 0);
  m_nWaterTick = 0;
  if (m_pCourse != nullptr) m_fPinHeight = m_pCourse->GetPinPosition().y;
  // Predict has to raise m_bPredicting before it calls SetShot, or aiming would rewind the replay
  // here.
  if (!m_bPredicting && !record) {
    // The impact of the shown swing: the replay starts from the launch.
    m_pCursor = m_Info.m_States.First();
    MatUnit(m_mOrientation);
    m_bSkipped = 0;
  }
}

void CBall::Simulate(const Vector4& velocity, float spin, float bounceSpin, float sideSpin) {
  // The course animation frame at which the ball leaves the club.
  int frame = 0;
  if (m_pCourse != nullptr) frame = m_pCourse->GetAnimationFrame();
  if (m_pRound != nullptr) frame += static_cast<int>(m_pRound->GetImpactFrame() + 1.0f);

  // Init comes before SetShot because a positive spin clears m_fSinkDepth there, and the record
  // needs the depth at the start.
  m_Info.Init(m_vPosition, velocity, m_fSinkDepth, m_nSurfaceAttribute, m_mOrientation);
  m_bPredicting = 0;
  m_nLastAttribute = 1;
  SetShot(velocity, spin, bounceSpin, sideSpin, true);
  m_Info.Record(*this, true);
  ++m_Info.m_nTick;
  // Events left from the previous shot would match ticks of this one and fire during its replay.
  ClearEvents();

  // A full pool does not end this loop: Record returns null and the ball steps on until its own
  // state is stopped.
  while (m_nState != BALL_STOPPED) {
    const bool contact = Step();
    m_Info.Record(*this, contact);
    ++m_Info.m_nTick;
    // Moving course parts stand where they will be at this tick.
    if (m_pCourse != nullptr) m_pCourse->SetAttachFrame(frame);
    ++frame;
  }

  BallInfo& info = m_Info;
  const int k = m_nLastAttribute;
  info.m_nResultAttribute = k;
  const int course = Ball_CourseId();
  bool ob = false;
  // On this course the attribute decides: 1 to 13 and the listed values are in bounds, others such
  // as 14 are out. The tests below can only add to the verdict.
  if (course == 6) {
    switch (k) {
      case 16:
      case 17:
      case 27:
      case 33:
      case 35:
      case 37:
      case 38:
      case 39:
      case 42:
      case 43:
      case 46:
      case 48:
      case 49:
      case 50:
        break;
      default:
        ob = !(k >= 1 && k <= 13);
        break;
    }
  }
  if (course == 7 && k == 51) ob = true;
  if (course >= 0 && course <= 6 && m_pCourse != nullptr && m_pCourse->IsOB(info.m_vStop)) ob = true;
  if (m_bTouched45) ob = true;
  Vector4 boxMin, boxMax;
  if (m_pCourse != nullptr && m_pCourse->GetModelBox(boxMin, boxMax)) {
    const Vector4& p = info.m_vStop;
    // The box is open by 10 units at the top, so with a maximum y of 20 a ball resting at 25 is
    // still inside.
    if (p.x < boxMin.x || p.y < boxMin.y || p.z < boxMin.z || p.x > boxMax.x || p.y > boxMax.y + 10.0f ||
        p.z > boxMax.z)
      ob = true;
  }
  if (ob) info.m_usResultFlags |= BALLRESULT_OB;
  if (m_bInWater) {
    info.m_usResultFlags |= BALLRESULT_WATER;
    info.m_vWaterEntry = m_vWaterEntry;
  }
}

void CBall::Predict(const Vector4& velocity, float spin, float bounceSpin, float sideSpin) {
  m_bPredicting = 1;
  SetShot(velocity, spin, bounceSpin, sideSpin, false);
  while (m_nState != BALL_STOPPED) Step();
  // While the flag is set, FindContact answers from the flat ground, so it must be lowered before
  // the course is queried again.
  m_bPredicting = 0;
}
