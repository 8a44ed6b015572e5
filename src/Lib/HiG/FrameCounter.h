#pragma once
// The animation frame counter of model nodes and game objects: a current frame moving by a speed
// between a start and an end, wrapping while loops remain, with an optional delayed start.
#include <cstdint>

struct CFrameCounter {
  enum : std::uint32_t {
    kPlaying = 0,
    kHeld = 1,
    kWrapped = 2,  // reported for one update
    kBound = 3,    // reached a bound; reported for one update
    kDelayed = 4,
  };

  std::uint32_t m_nState;
  std::int32_t m_nLoop;  // negative: endless
  float m_fStart;
  float m_fEnd;
  float m_fCurrent;
  float m_fSpeed;
  float m_fDelayEnd;
  float m_fDelay;

  void Reset();
  void Update();
};
static_assert(sizeof(CFrameCounter) == 32);
