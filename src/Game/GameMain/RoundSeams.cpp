// The registered owners of the round's seams.
#include "Game/GameMain/RoundSeams.h"

namespace {
IRoundSound* g_pRoundSound = nullptr;
IComTargets* g_pComTargets = nullptr;
}  // namespace

IRoundSound* GetRoundSound() { return g_pRoundSound; }
void SetRoundSound(IRoundSound* sound) { g_pRoundSound = sound; }
IComTargets* GetComTargets() { return g_pComTargets; }
void SetComTargets(IComTargets* targets) { g_pComTargets = targets; }
