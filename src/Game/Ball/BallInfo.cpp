// The trajectory record: start of a shot, one state per tick and the notable points.
#include "Game/Ball/BallInfo.h"

#include <cfloat>
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Ball/BallMath.h"

using namespace ballmath;

namespace {

// Builds the record of one shot. Init clears the previous shot, then Record is called after a tick
// to update the notable points and append a state, plus a contact node when the ball bounced. A
// stopped state closes the record through MarkStop and WalkSideDirections, and from then on Record
// returns null without changing anything until the next Init. The attribute tests here pick the
// contacts that are kept as first obstacle and first hazard; a contact that passes the first test
// also passes the second.
bool IsObstacle(int k) { return k == 0 || (k >= 18 && k <= 23); }
bool IsHazard(int k) {
  return k == 0 || k == 14 || (k >= 18 && k <= 26) || (k >= 28 && k <= 32) || k == 34 || k == 36 || k == 45;
}

}  // namespace

BallInfo::BallInfo() { MatUnit(m_mStartOrientation); }

void BallInfo::Init(const Vector4& start, const Vector4& launchVelocity, float sinkDepth, int startAttribute,
                    const Matrix4& orientation) {
  m_vStart = start;
  m_vLaunchVelocity = launchVelocity;
  m_vLaunchDir = IsZero(launchVelocity) ? launchVelocity : Normalise(launchVelocity);
  m_fStartSinkDepth = sinkDepth;
  m_nStartAttribute = startAttribute;
  m_mStartOrientation = orientation;
  m_nTick = 0;
  // The extreme values let the first recorded point win each comparison in Record, whatever its
  // height or distance from the pin.
  m_vHighest = Make(0.0f, -FLT_MAX, 0.0f);
  m_nHighestIndex = 0;
  m_vFirstLanding = Make(FLT_MAX, 0.0f, 0.0f);
  m_vFirstObstacle = Make(FLT_MAX, 0.0f, 0.0f);
  m_vFirstHazard = Make(FLT_MAX, 0.0f, 0.0f);
  m_fNearestDist = FLT_MAX;
  m_fFarthestDist = 0.0f;
  m_bRollStartSet = m_bFirstLandingSet = m_bStopSet = m_bHazardSet = m_bObstacleSet = m_bInCup = 0;
  m_pRollStart = nullptr;
  m_nResultAttribute = 0;
  m_nHazardAttribute = 0;
  m_usResultFlags = 0;
  m_nContactCount = 0;
  m_States.Rewind();
  m_Contacts.Clear();
}

// A shot that stops without a recorded bounce, such as one that rolls from the start, gets its
// stop as the first landing, so that point is valid once the record is closed.
void BallInfo::MarkStop(BallState& state) {
  m_bStopSet = 1;
  m_vStop = state.m_vPosition;
  if (!m_bFirstLandingSet) {
    m_vFirstLanding = m_vStop;
    m_bFirstLandingSet = 1;
  }
}

// Runs after the stop because a state's direction needs the position of its successor. A move of
// dx = 3, dz = 4 gives (-4, 0, 3), normalised to (-0.8, 0, 0.6). The last state has no successor
// and takes over the direction before it; a lone state gets zero.
void BallInfo::WalkSideDirections() {
  Vector4 side = Make(0, 0, 0);
  for (BallState* s = m_States.First(); s != nullptr; s = m_States.Next(s)) {
    const BallState* next = m_States.Next(s);
    if (next != nullptr) {
      const float dx = next->m_vPosition.x - s->m_vPosition.x;
      const float dz = next->m_vPosition.z - s->m_vPosition.z;
      side = Normalise(Make(-dz, 0.0f, dx));
    }
    s->m_vSideDir = side;
  }
}

BallState* BallInfo::Record(CBall& ball, bool contact) {
  if (m_bStopSet) return nullptr;
  const int k = ball.m_nLastAttribute;
  const int s = ball.m_nState;
  const Vector4& p = ball.m_vPosition;

  // The notable points are updated before a state is taken from the pool, so a tick that finds the
  // pool full still counts for them.
  if (p.y > m_vHighest.y) {
    m_vHighest = p;
    // The count before the append is the zero-based index this state will get: with 5 states
    // recorded, it becomes number 5.
    m_nHighestIndex = m_States.Count();
  }
  const Vector4 toPin = Sub(p, ball.PinPosition());
  const float pinDist = Length(toPin);
  if (pinDist < m_fNearestDist) {
    m_fNearestDist = pinDist;
    m_vNearest = p;
  }
  const float startDist = Length(Sub(p, ball.m_vRestPoint));
  if (startDist > m_fFarthestDist) {
    m_fFarthestDist = startDist;
    m_vFarthest = p;
  }

  BallState* state = m_States.NewElement();
  if (state == nullptr) {
    // The pool is full: the last recorded state becomes the stop, so the record still has one.
    BallState* last = m_States.Last();
    if (last != nullptr) {
      // Replay and SkipReplay recognise the end of the shot by this state value, so the last node
      // has to carry it.
      last->m_usState = BALL_STOPPED;
      MarkStop(*last);
      WalkSideDirections();
    }
    return nullptr;
  }

  if (contact && !m_bObstacleSet && IsObstacle(k)) {
    m_bObstacleSet = 1;
    m_vFirstObstacle = p;
  }
  if (contact && !m_bHazardSet && IsHazard(k)) {
    m_bHazardSet = 1;
    m_vFirstHazard = p;
    m_nHazardAttribute = k;
  }
  if (k == 16 || k == 17) m_bInCup = 1;

  std::uint8_t contactNode = 0;
  if (s == BALL_BOUNCED && contact) {
    if (!m_bFirstLandingSet) {
      m_bFirstLandingSet = 1;
      m_vFirstLanding = p;
    }
    BallContact* c = m_Contacts.NewElement();
    c->m_vPosition = p;
    c->m_usTick = static_cast<std::uint16_t>(m_nTick);
    c->m_ucAttribute = static_cast<std::uint8_t>(k);
    m_Contacts.Append(c);
    ++m_nContactCount;
    contactNode = 1;
  } else if (s == BALL_ROLLING && !m_bRollStartSet) {
    m_bRollStartSet = 1;
    m_vRollStart = p;
    m_pRollStart = state;
  }

  state->m_vPosition = p;
  state->m_vVelocity = ball.m_vVelocity;
  state->m_vReleaseVelocity = ball.m_vReleaseVelocity;
  state->m_vVisualAxis = ball.m_vVisualAxis;
  state->m_fVisualAngle = ball.m_fVisualAngle;
  state->m_vWaterEntry = ball.m_vWaterEntry;
  state->m_fSinkDepth = ball.m_fSinkDepth;
  state->m_ucFlags = k == 45 ? 1 : 0;
  state->m_ucInWater = ball.m_bInWater;
  state->m_usBounceCount = static_cast<std::uint16_t>(ball.m_nBounceCount);
  state->m_ucContact = ball.m_bContact;
  state->m_ucContactNode = contactNode;
  // Ticks start at 0 and the pool holds 2,200 states, so the value fits 16 bits. FireEvents
  // matches events against it.
  state->m_usTick = static_cast<std::uint16_t>(m_nTick);
  state->m_usState = static_cast<std::uint16_t>(s);
  state->m_nAttribute = contact ? k : 0;
  state->m_vSideDir = Make(0, 0, 0);
  m_States.Append(state);

  // The state has to be in the list by now, since WalkSideDirections reaches it by walking
  // m_States.
  if (s == BALL_STOPPED) {
    MarkStop(*state);
    WalkSideDirections();
  }
  return state;
}
