// The computer golfer's arithmetic, apart from the round so that each rule can be checked on its
// own. Single precision in the written order: replays must plan the same shot.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Game/GameMain/ComShotPlan.h"

namespace {

// Expected total against par by base level (rows) and three-hole section of the round (columns).
constexpr int kExpected[10][6] = {
    {0, 1, 1, 2, 2, 2},          {0, 0, 0, 1, 1, 1},        {0, 0, 0, 0, 0, -1},
    {0, 0, -1, -1, -2, -2},      {0, -1, -1, -2, -3, -4},   {-1, -2, -3, -3, -5, -6},
    {-1, -2, -4, -5, -6, -8},    {-1, -3, -5, -7, -8, -10}, {-2, -4, -6, -8, -10, -12},
    {-2, -5, -7, -10, -12, -15},
};

// The power error's scale by level.
constexpr float kPowerErrorScale[10] = {0.16f, 0.15f, 0.14f, 0.13f, 0.12f, 0.11f, 0.1f, 0.09f, 0.04f, 0.02f};

int SwingStep(int u) { return static_cast<int>(static_cast<float>(u) * 0.00061037019f - 10.0f); }

}  // namespace

int ComPlan_ExpectedScore(int base, int section) {
  return kExpected[std::clamp(base, 0, 9)][std::clamp(section, 0, 5)];
}

int ComPlan_Level(int base, int totalToPar, int strokes, int holesPlayed, int course, bool extraHoles) {
  int b = base;
  // A base outside the table (a human's -1 never plans) is read at its nearest row.
  if (!extraHoles) {
    const int e = ComPlan_ExpectedScore(b, holesPlayed / 3);
    if (totalToPar - 3 > e)
      b += 2;
    else if (totalToPar > e)
      b += 1;
  }
  if (course == 6 && strokes == 0) b += 1;
  return std::clamp(b + strokes / 3, 0, 9);
}

float ComPlan_PowerFactor(float lieDraw, int level, bool lastShotFlag) {
  const float l = static_cast<float>(level);
  return lieDraw * (lastShotFlag ? l * 0.005f + 0.95f : l * 0.01f + 0.9f);
}

float ComPlan_SwingError(int level, int u1, int u2) {
  const int k1 = SwingStep(u1), k2 = SwingStep(u2);
  float e;
  if (level <= 3) {
    e = static_cast<float>(k1 + k2) * 0.5f;
  } else {
    e = static_cast<float>(std::abs(k1) < std::abs(k2) ? k1 : k2);
    if (level >= 8) e = e * 0.01f;
  }
  return (0.06f - 0.005f * static_cast<float>(level)) * e;
}

float ComPlan_PowerError(int level, int u1, int u2, int clubKind, float pinDistance, bool par3, int course) {
  float e =
      ((static_cast<float>(u1) * 0.0024414808f - 40.0f) + (static_cast<float>(u2) * 0.0024414808f - 40.0f)) *
      0.01f;
  e = e * kPowerErrorScale[std::clamp(level, 0, 9)];
  if (clubKind == 3) {
    if (pinDistance < 2.0f)
      e = 0.0f;
    else if (pinDistance >= 7.0f)
      e = e * 1.2f;
  } else {
    if (pinDistance < 50.0f)
      e = e * 0.5f;
    else if (pinDistance < 100.0f)
      e = e * 0.7f;
    if (par3) e = e * 0.1f;
    if (course == 6) e = e * 0.01f;
  }
  return e;
}

int ComPlan_PuttKeepModulus(int strokes, int par, int level) {
  return strokes - par <= -2 ? 11 - level : (10 - level) / 3;
}

int ComPlan_HoleOutModulus(float b, int level) { return static_cast<int>(b) - 5 * level + 200; }

bool ComPlan_NextTreeCurve(float* curve) {
  if (*curve == 0.0f) {
    *curve = 1.0f;
    return true;
  }
  if (*curve == 1.0f) {
    *curve = -1.0f;
    return true;
  }
  return false;
}

bool ComPlan_GoodEnough(int clubKind, float b, float m) {
  switch (clubKind) {
    case 0:
    case 1:
      return (b > 200.0f && m < 40.0f) || (b > 100.0f && m < 20.0f);
    case 2:
      return (b > 60.0f && m < 10.0f) || (b > 40.0f && m < 7.0f) || (b > 20.0f && m < 4.0f) ||
             (b > 10.0f && m < 1.0f);
    case 3:
      return (b > 15.0f && m < 4.0f) || (b > 10.0f && m < 1.0f) || (b > 7.0f && m < 0.7f) ||
             (b > 5.0f && m < 0.5f) || (b > 3.0f && m < 0.3f);
    default:
      return false;
  }
}
