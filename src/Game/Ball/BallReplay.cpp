// The replay of a recorded shot frame by frame, its skip near the end, the ball put at rest, and the
// trajectory events that fire the effects at their tick.
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Ball/BallMath.h"
#include "Game/Ball/BallPlayer.h"
#include "Lib/Scene/ModelNode.h"

using namespace ballmath;

namespace {

// Plays back the shot that Simulate recorded. m_pCursor walks the states of m_Info; Replay copies
// them into the ball, hands them to the round for sounds, fires the events of their tick and turns
// the ball's orientation. At the stop the cursor leaves the list for m_RestState, a state of the
// ball's own that SkipReplay must tell apart from recorded ones. SetShot without recording puts
// the cursor on the first state, so it has to come before the replay.
constexpr float kPi = 3.14159265f;

}  // namespace

// Values that a state does not hold, such as the spins and m_nLastAttribute, keep what the
// simulation left in them.
void CBall::CopyState(const BallState& state) {
  m_vPosition = state.m_vPosition;
  m_nState = state.m_usState;
  m_vVelocity = state.m_vVelocity;
  m_vReleaseVelocity = state.m_vReleaseVelocity;
  m_vVisualAxis = state.m_vVisualAxis;
  m_fVisualAngle = state.m_fVisualAngle;
  m_fSinkDepth = state.m_fSinkDepth;
  m_nBounceCount = state.m_usBounceCount;
  m_bContact = state.m_ucContact;
  m_bInWater = state.m_ucInWater;
  m_bWaterShown = state.m_ucInWater;
  m_bTouched45 = state.m_ucFlags & 1;
  m_nSurfaceAttribute = state.m_nAttribute;
  m_vWaterEntry = state.m_vWaterEntry;
}

void CBall::Replay() {
  // CopyState brings BALL_STOPPED in with the final state, so later calls do nothing until SetShot
  // puts the ball in flight again.
  if (m_nState == BALL_STOPPED || m_pCursor == nullptr) return;
  const int frames = m_pRound ? m_pRound->GetFrameStep() : 1;
  // After a late frame two states are played in one call. Both pass through the round and
  // FireEvents, so no sound or effect of the skipped picture is lost.
  for (int i = 0; i < frames; ++i) {
    BallState* state = m_pCursor;
    CopyState(*state);
    if (m_pRound != nullptr) m_pRound->BallState(*this);
    FireEvents(state->m_usTick);
    if (state->m_usState == BALL_STOPPED) {
      m_RestState.m_vPosition = state->m_vPosition;
      m_pCursor = &m_RestState;
      break;
    }
    BallState* next = m_Info.m_States.Next(state);
    if (next != nullptr) m_pCursor = next;
  }
  // One turn is enough for angles within three half turns: 4.0 becomes about -2.28.
  if (m_fVisualAngle > kPi) {
    m_fVisualAngle -= 2.0f * kPi;
  } else if (m_fVisualAngle < -kPi) {
    m_fVisualAngle += 2.0f * kPi;
  }
  // With a zero axis AxisRotation would give cos(angle) on the diagonal and shrink the ball
  // instead of turning it.
  if (!IsZero(m_vVisualAxis)) {
    const Matrix4 turn = AxisRotation(m_vVisualAxis, m_fVisualAngle);
    Matrix4 turned;
    MatMul(turned, turn, m_mOrientation);
    m_mOrientation = turned;
  }
}

// Counts the states from the cursor to the stop, both included, then moves the cursor to `keep`
// states before the stop. With 501 states left and no attribute 17 among them, the last 60 moves
// remain. Events on the ticks jumped over do not fire.
bool CBall::SkipReplay() {
  if (m_pCursor == nullptr) return false;
  int count = 0;
  bool holed = false;
  BallState* stop = nullptr;
  const bool inRecord = m_pCursor != &m_RestState;
  for (BallState* s = m_pCursor; s != nullptr; s = inRecord ? m_Info.m_States.Next(s) : nullptr) {
    ++count;
    if (s->m_nAttribute == 17) holed = true;
    if (s->m_usState == BALL_STOPPED) {
      stop = s;
      break;
    }
  }
  const int keep = !holed ? 60 : (Ball_ClubKind() == 3 ? 120 : 180);
  // Stepping back fewer states than were counted cannot pass the cursor, so a skip never moves the
  // replay backwards; a short remainder plays on unchanged.
  if (stop != nullptr && keep < count) {
    BallState* s = stop;
    for (int i = 0; i < keep; ++i) s = m_Info.m_States.Prev(s);
    m_pCursor = s;
    CopyState(*s);
  }
  m_bSkipped = 1;
  return true;
}

void CBall::SetPosition(const Vector4& point) {
  m_vPosition = point;
  m_vRestPoint = point;
  m_RestState.m_vPosition = point;
  m_pCursor = &m_RestState;
  // A ball put down anywhere is a ball again, with its shadow.
  m_bCoinShown = 0;
  AttachToWorld(m_pShadow);
  if (m_pCoin != nullptr) m_pCoin->Detach();
}

// The equality holds for OB alone. With water as well the flags are 3, and the answer comes from
// the last state's water byte.
bool CBall::IsStopFlagged() const {
  if (m_Info.m_usResultFlags == BALLRESULT_OB) return true;
  const BallState* last = m_Info.m_States.Last();
  return last != nullptr && last->m_ucInWater != 0;
}

void CBall::AddEvent(int kind, const Vector4& position, const Vector4& velocity, const Vector4& normal) {
  BallEvent* e = new (__FILE__, __LINE__) BallEvent;
  e->m_nKind = kind;
  // Simulate raises m_nTick after Record, so an event added during a step carries the tick of the
  // state recorded for that step.
  e->m_nTick = m_Info.m_nTick;
  e->m_vPosition = position;
  e->m_vVelocity = velocity;
  e->m_vNormal = normal;
  m_Events.InsertAfter(nullptr, e);
}

// Rain (weather 2 or 3) overrides the surface. Otherwise attributes 11 and 48 to 50 triple both
// the size factor and the velocity: (1, -2, 0) is stored as (3, -6, 0).
void CBall::AddLandingEvent(int attribute, const Vector4& normal) {
  const int k = attribute;
  if (k == 16 || k == 17 || k == 24 || k == 45) return;
  const HoleInfo* hole = Ball_HoleInfo();
  const int weather = hole ? hole->m_nWeather : 0;
  Vector4 n = normal;
  if (weather == 2 || weather == 3) {
    n.w = 1.0f;
    AddEvent(BALLEVENT_RAIN, m_vPosition, m_vVelocity, n);
    return;
  }
  const bool sand = k == 11 || k == 48 || k == 49 || k == 50;
  n.w = sand ? 3.0f : 1.0f;
  const Vector4 v = sand ? Scale(m_vVelocity, 3.0f) : m_vVelocity;
  AddEvent(weather == 1 ? BALLEVENT_CLOUDY : BALLEVENT_FINE, m_vPosition, v, n);
}

void CBall::ClearEvents() { m_Events.DeleteAll(); }

void CBall::FireEvents(int tick) {
  if (m_pEffects == nullptr) return;
  for (CLinkNode* node = m_Events.GetHead(); node != nullptr; node = node->next) {
    const BallEvent* e = static_cast<const BallEvent*>(node);
    if (e->m_nTick != tick) continue;
    if (e->m_nKind == BALLEVENT_RIPPLE) {
      m_pEffects->StartRipple(e->m_vPosition, e->m_vVelocity);
    } else {
      // The variants are numbered differently from the event kinds: 2 becomes 1, 3 becomes 0, and
      // 4 becomes 2.
      const int variant = e->m_nKind == BALLEVENT_RAIN ? 1 : e->m_nKind == BALLEVENT_FINE ? 0 : 2;
      m_pEffects->StartBounce(e->m_vPosition, e->m_vVelocity, e->m_vNormal, variant);
    }
  }
}
