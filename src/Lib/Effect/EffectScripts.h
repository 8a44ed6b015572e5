#pragma once
// The scripts of the effect types: element lists ending with an end record, each element with its
// key list (ending with a key of duration -1) and its start parameters. Constant data.
#include "Lib/Effect/EffectDef.h"

extern const EffectElement kScriptEmpty[];
extern const EffectElement kScriptAirSpin[];
extern const EffectElement kScriptEdge[];
extern const EffectElement kScriptFire[];
extern const EffectElement kScriptBurning[];
extern const EffectElement kScriptSpark[];
extern const EffectElement kScriptLightning[];
extern const EffectElement kScriptThunder[];
extern const EffectElement kScriptPlasma[];
extern const EffectElement kScriptLight[];
extern const EffectElement kScriptStar[];
extern const EffectElement kScriptForceBall[];
extern const EffectElement kScriptForce[];
extern const EffectElement kScriptTornado[];
extern const EffectElement kScriptGlacier[];
extern const EffectElement kScriptToy[];
extern const EffectElement kScriptPrincess[];
extern const EffectElement kScriptFireCircle[];
