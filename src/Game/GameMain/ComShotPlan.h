#pragma once
// The computer golfer's plan of one shot and the rules it is made by. The plan is made in the frame
// the shot is set up: target and club, power, aim and curve refined by real simulations, then a
// power error by the golfer's strength. Every draw comes from seed slot 0 in a fixed order, so a
// replay that restores the slots plans the same shot.
#include <cstdint>

#include "qmk/console/VuMath.h"

struct ComShotPlan {
  std::uint8_t m_bReleased = 0;  // the computer input is running: the plan is no longer refined
  float m_fPower = 0.0f;
  float m_fAim = 0.0f;
  std::int32_t m_nTries = 0;
  std::int32_t m_nTryLimit = 0;
  float m_fCurve = 0.0f;  // handed to the input with the spin as a pair
  float m_fSpin = 0.0f;
  Vector4 m_vTarget{0, 0, 0, 1};
  std::int32_t m_nLevel = 0;  // 0 weakest .. 9
  std::int32_t m_nPlayer = 0;
  float m_fDirError = 0.0f;
  float m_fPowerFactor = 0.0f;  // the lie power the simulations use
  float m_fLieDraw = 0.0f;      // the lie power the real shot uses
  Vector4 m_vVelocity{0, 0, 0, 1};
  float m_fBackSpin = 0.0f;
  float m_fSideSpin = 0.0f;
  float m_fFinalCurve = 0.0f;
  float m_fFinalSpin = 0.0f;
  float m_afSwingError[2] = {0.0f, 0.0f};
  std::int32_t m_nBadCount = 0;
  std::uint8_t m_abLastShot[4][2] = {};  // per player: the last computer shot went out of bounds, into water

  bool HasLastShotFlag(int player) const {
    return m_abLastShot[player & 3][0] || m_abLastShot[player & 3][1];
  }
};

// Strength: the base level raised when the golfer lies behind its expected score (not in a match's
// extra holes), by one on course 6 before the hole's first stroke, and by one every three strokes on
// the hole; 0..9. `holesPlayed` counts the round's holes before this one.
int ComPlan_Level(int base, int totalToPar, int strokes, int holesPlayed, int course, bool extraHoles);
// The expected score against par of a base level after the round's three-hole section.
int ComPlan_ExpectedScore(int base, int section);
// Lie power the simulations plan with: nearer the real one after an out-of-bounds or water shot.
float ComPlan_PowerFactor(float lieDraw, int level, bool lastShotFlag);
// The sideways value of the planned swing from two draws.
float ComPlan_SwingError(int level, int u1, int u2);
// The random power error from two draws; `pinDistance` the player's distance to the pin.
float ComPlan_PowerError(int level, int u1, int u2, int clubKind, float pinDistance, bool par3, int course);
// A putt within this share of strokes keeps: the modulus, 0 when every draw keeps.
int ComPlan_PuttKeepModulus(int strokes, int par, int level);
// Whether a putt planned into the hole is kept with the draw u: every draw keeps when the modulus is 0.
inline bool ComPlan_PuttKept(int u, int modulus) { return modulus == 0 || u % modulus == 0; }
// A planned hole-out with a club over distance b is kept when the draw divides by this.
int ComPlan_HoleOutModulus(float b, int level);
// The curve tried next when a tree is in the way: 0 -> right, right -> left; left stays (the shot is
// then judged as it is). Returns false when the curve was already left.
bool ComPlan_NextTreeCurve(float* curve);

// How one simulation is judged.
enum ComVerdict { COMSHOT_OPEN = 0, COMSHOT_GOOD = 1, COMSHOT_BAD = 2, COMSHOT_HOLED = 3 };
// The stop surface's verdict before the gates: on green and fairways the draw (next()) decides whether
// the miss m over distance b is good enough for the club kind; a hole-out is COMSHOT_HOLED.
template <class Draw>
int ComPlan_JudgeSurface(int surface, int clubKind, float b, float m, int level, Draw next);
bool ComPlan_GoodEnough(int clubKind, float b, float m);
// A simulation counts as bad on a bad surface or out of bounds or in water, but never in the first
// three tries of a plan nor on a par 3.
inline bool ComPlan_CountsBad(int verdict, bool outOrWater, int tries, bool par3) {
  return (verdict == COMSHOT_BAD || outOrWater) && tries >= 3 && !par3;
}

template <class Draw>
int ComPlan_JudgeSurface(int surface, int clubKind, float b, float m, int level, Draw next) {
  if (surface >= 2 && surface <= 6) {
    const int u = next();
    if (u % (level / 2 + 3) == 0 && ComPlan_GoodEnough(clubKind, b, m)) return COMSHOT_GOOD;
    return COMSHOT_OPEN;
  }
  if ((surface >= 7 && surface <= 13) || (surface >= 37 && surface <= 39)) return COMSHOT_OPEN;
  if (surface == 16 || surface == 17) return COMSHOT_HOLED;
  return COMSHOT_BAD;
}

// The seam's owner: the target list of the loaded hole and the plan's last-shot flags.
class IComTargets;
IComTargets* GameMain_ComTargets();
