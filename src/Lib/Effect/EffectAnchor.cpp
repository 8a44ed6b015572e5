// The registered answer of the effects' anchor points.
#include "Lib/Effect/EffectAnchor.h"

namespace {
IEffectAnchor* g_pAnchor = nullptr;
}

IEffectAnchor* GetEffectAnchor() { return g_pAnchor; }
void SetEffectAnchor(IEffectAnchor* anchor) { g_pAnchor = anchor; }
