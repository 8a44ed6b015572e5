// The table of effect definitions.
#include "Lib/Effect/EffectDef.h"

#include "Lib/Effect/EffectScripts.h"

namespace {

// The position in this array is the type id, so a row inserted or moved changes the id of those
// after it. Names are not unique: "shot" is 0 and 2, "star" 11 and 24, "force" 12 and 27, so a
// name alone does not identify a record.
const EffectDef kDefs[kEffectDefCount] = {
    {"shot", 1, nullptr},
    {"power_shot", 1, nullptr},
    {"shot", 1, nullptr},
    {"rough_shot", 1, nullptr},
    {"banker_shot", 1, nullptr},
    {"snow", 1, nullptr},
    {"divot_b", 0, kScriptEmpty},
    {"banker_divot", 0, kScriptEmpty},
    {"shot_line", 1, nullptr},
    {"burning_line", 4, kScriptEmpty},
    {"thunder_line", 3, kScriptEmpty},
    {"star", 4, kScriptEmpty},
    {"force", 1, kScriptEmpty},
    {"nitro_line", 4, kScriptEmpty},
    {"air-spin", 3, kScriptAirSpin},
    {"edge", 2, kScriptEdge},
    {"fire", 4, kScriptFire},
    {"burning", 4, kScriptBurning},
    {"spark", 1, kScriptSpark},
    {"lightning", 2, kScriptLightning},
    {"thunder", 3, kScriptThunder},
    {"plasma", 2, kScriptPlasma},
    {"master", 0, nullptr},
    {"light", 3, kScriptLight},
    {"star", 4, kScriptStar},
    {"force_ball", 2, kScriptForceBall},
    {"nitro", 6, kScriptEmpty},
    {"force", 1, kScriptForce},
    {"tornado", 0, kScriptTornado},
    {"ice", 0, kScriptEmpty},
    {"glacier", 0, kScriptGlacier},
    {"toy", 2, kScriptToy},
    {"princess", 2, kScriptPrincess},
    {"drizzle", 0, nullptr},
    {"rain", 0, nullptr},
    {"water_hamon", 1, nullptr},
    {"water_sibuki", 0, kScriptEmpty},
    {"tree", 1, nullptr},
    {"fire_circle", 3, kScriptFireCircle},
};

}  // namespace

// The pointer refers to the constant table, so it stays valid and must not be freed.
const EffectDef* EffectDef_Get(int id) {
  if (id < 0 || id >= kEffectDefCount) return nullptr;
  return &kDefs[id];
}

// Two elements followed by their EFFECT_END record give 2. The walk has no other limit, so a
// script without that record would be read past its end.
int EffectScript_ElementCount(const EffectElement* script) {
  int n = 0;
  if (script == nullptr) return 0;
  while (script[n].m_cKind != EFFECT_END) ++n;
  return n;
}

// The duration of -1 alone marks the end, so no playable key may use it. A null list counts as
// empty.
int EffectScript_KeyCount(const EffectKey* keys) {
  int n = 0;
  if (keys == nullptr) return 0;
  while (keys[n].m_sDuration != -1) ++n;
  return n;
}
