#pragma once
// The recorded trajectory of one shot: a state per tick from a pool of 2,200, a contact per bounce,
// the notable points of the flight and the result of the stop.
#include <cstdint>

#include "Lib/ListCommon/ListCommon.h"
#include "Lib/Utillty/LinkList.h"
#include "qmk/console/VuMath.h"

class CBall;

constexpr int kBallStatePool = 2200;

// One recorded tick.
class BallState : public CListNode<BallState> {
 public:
  Vector4 m_vPosition{};
  Vector4 m_vVelocity{};
  Vector4 m_vSideDir{};  // (-dz, 0, dx) of the move to the next state, normalised
  Vector4 m_vReleaseVelocity{};
  Vector4 m_vWaterEntry{};
  Vector4 m_vVisualAxis{};
  float m_fVisualAngle = 0.0f;
  float m_fSinkDepth = 0.0f;
  std::uint16_t m_usBounceCount = 0;
  std::uint16_t m_usTick = 0;
  std::uint16_t m_usState = 0;
  std::uint8_t m_ucInWater = 0;
  std::uint8_t m_ucFlags = 0;  // bit 0: the last contact attribute is 45
  std::uint8_t m_ucContact = 0;
  std::uint8_t m_ucContactNode = 0;
  std::int32_t m_nAttribute = 0;  // last contact attribute when the tick had a contact, else 0
};

// One recorded bounce.
class BallContact : public CListNode<BallContact> {
 public:
  Vector4 m_vPosition{};
  std::uint16_t m_usTick = 0;
  std::uint8_t m_ucAttribute = 0;
};

enum BallResultFlag : std::uint16_t { BALLRESULT_OB = 1, BALLRESULT_WATER = 2 };

class BallInfo {
 public:
  BallInfo();

  void Init(const Vector4& start, const Vector4& launchVelocity, float sinkDepth, int startAttribute,
            const Matrix4& orientation);
  // Records the ball after a tick; null when the stop is already recorded or the pool is full.
  BallState* Record(CBall& ball, bool contact);

  Vector4 m_vLaunchVelocity{};
  Vector4 m_vLaunchDir{};
  Vector4 m_vStart{};
  float m_fStartSinkDepth = 0.0f;
  std::int32_t m_nStartAttribute = 0;
  Matrix4 m_mStartOrientation{};
  std::int32_t m_nTick = 0;
  Vector4 m_vHighest{};
  std::int32_t m_nHighestIndex = 0;
  Vector4 m_vFirstLanding{};
  Vector4 m_vRollStart{};
  BallState* m_pRollStart = nullptr;
  Vector4 m_vStop{};
  std::int32_t m_nResultAttribute = 0;
  std::int32_t m_nHazardAttribute = 0;
  std::uint16_t m_usResultFlags = 0;
  Vector4 m_vNearest{};
  float m_fNearestDist = 0.0f;
  Vector4 m_vFarthest{};
  float m_fFarthestDist = 0.0f;
  Vector4 m_vFirstObstacle{};
  Vector4 m_vFirstHazard{};
  Vector4 m_vWaterEntry{};
  std::int32_t m_nContactCount = 0;
  std::uint8_t m_bRollStartSet = 0;
  std::uint8_t m_bFirstLandingSet = 0;
  std::uint8_t m_bStopSet = 0;
  std::uint8_t m_bHazardSet = 0;
  std::uint8_t m_bObstacleSet = 0;
  std::uint8_t m_bInCup = 0;  // attribute 16 or 17 touched during the shot

  CListCommon<BallState> m_States;
  CListCommon<BallContact> m_Contacts;

 private:
  void MarkStop(BallState& state);
  void WalkSideDirections();
};

// A trajectory event: fired into the effects when the replay reaches its tick.
enum BallEventKind { BALLEVENT_RIPPLE = 1, BALLEVENT_RAIN = 2, BALLEVENT_FINE = 3, BALLEVENT_CLOUDY = 4 };

class BallEvent : public CLinkNode {
 public:
  std::int32_t m_nKind = 0;
  std::int32_t m_nTick = 0;
  Vector4 m_vPosition{};
  Vector4 m_vVelocity{};
  Vector4 m_vNormal{};  // w: size factor, 3.0 for sand, else 1.0
};
