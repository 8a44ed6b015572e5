#pragma once
// Types of the golfer-parameter computation: which parameter, and the optional record of its parts.

#include <cstdint>

// The parameters of a golfer. The first six carry the effect mask of the item special effects.
enum GolferParamKind {
  PARAM_POWER = 1,
  PARAM_CONTROL = 2,
  PARAM_TIMING = 4,
  PARAM_TROUBLE = 8,
  PARAM_SPIN = 16,
  PARAM_CURVE_SKILL = 32,
  PARAM_NATURAL_CURVE = 64,
  PARAM_CAPACITY = 128,
};

// What a parameter is made of: the base part, the bonus of each item and the total.
struct ParamBreakdown {
  int16_t m_sBase;
  int16_t m_asItemBonus[4];
  int16_t m_sTotal;
};

// 0 when v > 0, 1 when v == 0, 2 when v < 0.
int ClassifySign(int v);
// 0 below 99, 1 for 99-101, 2 from 102.
int ClassifyPercent(int v);
