#pragma once
// The arithmetic of a shot's launch, kept apart so that each rule can be checked on its own.
#include "Game/GameData/GameState.h"

// The seed slot the shot errors (and the computer golfer) draw from.
constexpr int kShotErrorSlot = 0;
// Flat predictions the power search makes at most.
constexpr int kShotPredictions = 4;

// The share of the club's speed a power p gives: putter p x 0.87 + 0.13, else p x 0.93 + 0.07.
float ShotPowerFactor(bool putter, float p);
// A full or approach club's launch angle raised for a short swing; an approach never launches below
// the flat.
float ShotLaunchAngle(float a, float q, float swingRatio, int clubKind);
// The ground's slope along the aim made into launch pitch: rising 0.4, falling 0.6, -40..5 degrees.
float ShotSlopeClamp(float s);
float ShotBackSpin(float q, float a, float v);
// Lie power a/100..b/100 and direction error -range/2..range/2 of a 15-bit random value.
float ShotLieDraw(int a, int b, int u);
float ShotDirDraw(float range, int u);
// The flat prediction is close enough within 1 cm on the green, 10 cm elsewhere.
inline float ShotPredictTolerance(int lie) { return lie == 2 ? 0.01f : 0.1f; }
// The spread of the shot's direction and the swing's own sideways turn (none on the green).
inline float ShotDirErrorRange(const CRoundState& round) { return round.GetSpread(); }
inline float ShotSwingDirOffset(const CRoundState& round) { return round.GetSideAngle(); }
