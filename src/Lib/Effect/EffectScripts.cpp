// The scripts of the effect types. Colours are offsets from the effect colour 128 (an alpha of -128
// starts an instance invisible); a random key (mode 3) draws between its values and those of the
// next hold key (mode 4), which then holds for one frame.
#include "Lib/Effect/EffectScripts.h"

namespace {

// w defaults to 0, which suits movements and turns; a colour has to give its fourth value to
// change the alpha.
constexpr Vector4 V(float x, float y, float z, float w = 0.0f) { return Vector4{x, y, z, w}; }
constexpr Vector4 O = {0.0f, 0.0f, 0.0f, 0.0f};
// Takes the base alpha of 128 down to 0.
constexpr Vector4 kAlphaOff = {0.0f, 0.0f, 0.0f, -128.0f};

// A key without a texture change.
constexpr EffectKey K(std::int16_t duration, std::uint8_t mode, Vector4 a = O, Vector4 b = O, Vector4 c = O,
                      Vector4 colour = O, Vector4 d = O, std::int16_t repeats = 1) {
  // The two -1 values mean that the key names no texture, and T fills them in where one is wanted.
  // Repeats default to 1.
  return EffectKey{duration, repeats, -1, -1, 0, 0, mode, a, b, c, colour, d};
}
// A key that shows textures first..last, one step every period frames (mode 0 stop, 1 wrap).
constexpr EffectKey T(EffectKey key, std::int8_t first, std::int8_t last = -1, std::int8_t period = 0,
                      std::int8_t textureMode = 0) {
  key.m_cFirstTexture = first;
  // Without a last texture the range shrinks to the first one, so T(key, 1) shows texture 1
  // throughout. Numbers count from 0, as in the effect's texture table.
  key.m_cLastTexture = last < 0 ? first : last;
  key.m_cTexturePeriod = period;
  key.m_cTextureMode = textureMode;
  return key;
}
// A model key with its animation control (-1 keep running, 0 hold, n restart animation n - 1).
constexpr EffectKey M(EffectKey key, std::int8_t control) {
  // Shares the field that T uses for the texture mode, so a key can carry one or the other. K
  // leaves it at 0, which for a model means hold; that is why the tornado and glacier lists wrap
  // even their return key with -1.
  key.m_cTextureMode = control;
  return key;
}
constexpr EffectKey kReturn = K(1, KEY_RETURN);
// Closes a key list. Lists are handed over as bare pointers with no length, so a list without this
// entry would be read past its end.
constexpr EffectKey kEnd = {-1, 0, -1, -1, 0, 0, 0, O, O, O, O, O};

// The delay step and group size feed EffectStartDelay: step 0 starts all instances together, and
// group size 1 gives each one its own turn. The rotation is in degrees.
constexpr EffectStartParam Start(std::uint8_t delayStep, std::uint8_t groupSize, Vector4 rotation = O,
                                 Vector4 colour = O) {
  return EffectStartParam{0, delayStep, groupSize, O, rotation, O, colour, O};
}

constexpr EffectElement Quads(std::uint8_t behaviour, std::int8_t count, std::int8_t loops, std::uint8_t flag,
                              std::uint8_t blend, float width, float height, const EffectKey* keys,
                              const EffectStartParam* start) {
  // The 0 after the flag means that the quads do not share a node, so each one is drawn by its
  // own.
  return EffectElement{EFFECT_QUADS, behaviour, count,  loops, flag, 0,
                       blend,        width,     height, 0.0f,  keys, start};
}
// Closes an element list. Its key and start pointers are null, so loops over a script must stop
// before it.
constexpr EffectElement kEndElement = {EFFECT_END, 0, 0, 0, 0, 0, 0, 0.0f, 0.0f, 0.0f, nullptr, nullptr};

// 14 "air-spin": quads standing across the ball, each further one tilted, spinning about x.
constexpr EffectKey kAirSpinKeys[] = {T(K(1, KEY_SET, O, V(0, 90, 0)), 1),
                                      T(K(10, KEY_CHANGE, O, V(360, 0, 0)), 1), kReturn, kEnd};
// Eight quads 11.25 degrees apart stand at 0 to 78.75, spread over a quarter turn. The keys then
// spin them 360 degrees in 10 frames, 36 per frame.
constexpr EffectStartParam kAirSpinStart = Start(0, 1, V(11.25f, 0, 0));

// 15 "edge": four quads turning about y while they fade.
constexpr EffectKey kEdgeKeys[] = {T(K(1, KEY_SET), 1),
                                   T(K(30, KEY_CHANGE, O, V(0, 360, 0), O, kAlphaOff), 1), kReturn, kEnd};
// Made for groups of four: planes at 0, 45, 90 and 135 degrees divide the circle evenly, since a
// quad at 180 would lie in the plane of the first.
constexpr EffectStartParam kTurn45 = Start(0, 1, V(0, 45, 0));

// 16 "fire" and 17 "burning": a turning ring, rising flames and embers.
constexpr EffectKey kFireRingKeys[] = {T(K(1, KEY_SET, O, O, O, V(0, 0, 0, -90)), 3),
                                       T(K(15, KEY_CHANGE, O, V(0, 360, 0)), 3), kEnd};
constexpr EffectKey kFireFlameKeys[] = {
    T(K(1, KEY_SET, O, O, O, V(0, 0, 0, -64)), 0),
    T(K(60, KEY_RANDOM, O, V(0, 360, 0), V(0, 0, 0), V(0, 0, 0, -64), V(0, 0, 0)), 0, 3, 5, 1),
    K(0, KEY_HOLD, O, V(0, 360, 0), V(-0.8f, 0, 0), V(0, 0, 0, -64), V(0, -0.3f, 0)), kReturn, kEnd};
// The six flames start 5 frames apart, with delays 1, 6, 11, 16, 21 and 26, so they do not rise as
// one.
constexpr EffectStartParam kFireFlameStart = Start(5, 1);
// Three random and hold pairs follow the invisible start. The first scatters the embers in x
// within 0.05 of the centre; the second lifts them while alpha climbs from 0 to 64; the third
// takes it back to 0. Durations 1 and 30 give a remainder by -29, so a non-negative draw lasts 0
// to 28 frames, and the last pair 0 to 18.
constexpr EffectKey kFireEmberKeys[] = {
    T(K(1, KEY_SET, V(0, 0.1f, 0), O, O, kAlphaOff), 0),
    K(1, KEY_RANDOM, V(0.05f, 0, 0), V(0, 0, 0)),
    K(1, KEY_HOLD, V(-0.05f, 0, 0), V(180, 180, 0)),
    T(K(1, KEY_RANDOM, V(0, 0.5f, 0), V(0, 0, 0), O, V(0, 0, 0, 64)), 0, 3, 3, 1),
    K(30, KEY_HOLD, V(0, 0, 0), V(90, 180, 0), O, V(0, 0, 0, 64)),
    T(K(1, KEY_RANDOM, V(0, 0.1f, 0), V(0, 0, 0), O, V(0, 0, 0, -64)), 0, 3, 3, 1),
    K(20, KEY_HOLD, V(0, 0.5f, 0), V(90, 180, 0), O, V(0, 0, 0, -64)),
    kReturn,
    kEnd};
constexpr EffectStartParam kEmberStart = Start(2, 1);

constexpr EffectKey kBurningRingKeys[] = {T(K(1, KEY_SET, O, O, O, V(0, 0, 0, -64)), 1),
                                          T(K(15, KEY_CHANGE, O, V(0, 360, 0)), 1), kEnd};
// Shaped like the fire flames, but durations 40 and 1 draw 0 to 38 frames. Four textures at 10
// frames each cover 40, so the stopping mode is enough and no wrap is needed.
constexpr EffectKey kBurningFlameKeys[] = {
    T(K(1, KEY_SET, O, O, O, V(0, 0, 0, -64)), 0),
    T(K(40, KEY_RANDOM, O, V(0, 360, 0), V(0, 0, 0), V(0, 0, 0, -64), V(0, 0, 0)), 0, 3, 10, 0),
    K(1, KEY_HOLD, O, V(0, 360, 0), V(-0.8f, 0, 0), V(0, 0, 0, -64), V(0, -0.3f, 0)), kReturn, kEnd};
constexpr EffectStartParam kBurningFlameStart = Start(3, 1);
// Both moving pairs draw 0 to 10 frames, from 12 and 1. Instead of a return key the list ends by
// setting the invisible start again, without naming a texture.
constexpr EffectKey kBurningEmberKeys[] = {T(K(1, KEY_SET, V(0, 0.1f, 0), O, O, kAlphaOff), 0),
                                           K(1, KEY_RANDOM, V(0.05f, 0, 0), V(0, 0, 0)),
                                           K(1, KEY_HOLD, V(-0.05f, 0, 0), V(180, 180, 0)),
                                           K(12, KEY_RANDOM, V(0, 0.1f, 0), V(0, 0, 0), O, V(0, 0, 0, 64)),
                                           K(1, KEY_HOLD, V(0, 0, 0), V(90, 180, 0), O, V(0, 0, 0, 64)),
                                           K(12, KEY_RANDOM, V(0, 0.1f, 0), V(0, 0, 0), O, V(0, 0, 0, -64)),
                                           K(1, KEY_HOLD, V(0, 0, 0), V(90, 180, 0), O, V(0, 0, 0, -64)),
                                           K(1, KEY_SET, V(0, 0.1f, 0), O, O, kAlphaOff),
                                           kEnd};

// 18 "spark": quads bursting out along random directions as streaks, then fading; three passes.
constexpr EffectKey kSparkKeys[] = {
    T(K(1, KEY_SET, O, O, O, kAlphaOff), 0),
    K(5, KEY_BURST, V(0.1f, 0.2f, 0.2f), V(180, 90, 180), O, V(0, 0, 0, 128), V(0, 0, 0, 1)),
    K(5, KEY_CHANGE, O, O, O, O, V(0, -0.1f, 0)),
    K(5, KEY_CHANGE, O, O, O, kAlphaOff),
    kReturn,
    kEnd};
// Ten sparks get delays 1 to 10, one more appearing each frame.
constexpr EffectStartParam kOneApart = Start(1, 1);

// 19 "lightning", 20 "thunder", 21 "plasma": nine jittering trails and six flashing points.
constexpr EffectKey kBoltKeys[] = {K(1, KEY_SET),
                                   K(8, KEY_RANDOM, O, V(0, 0, 0)),
                                   K(1, KEY_HOLD, O, V(0, 0, 360)),
                                   K(1, KEY_BURST, V(0.04f, -0.04f, 0), V(180, 90, 0), O, O, O, 6),
                                   K(30, KEY_CHANGE),
                                   kReturn,
                                   kEnd};
// The colour offset starts the trails at alpha 64. Step 0 gives all joints a delay of 1.
constexpr EffectStartParam kBoltStart = Start(0, 1, O, V(0, 0, 0, -64));
// Spreads the six flashes out, with delays 1, 21, 41, 61, 81 and 101.
constexpr EffectStartParam kFlashStart = Start(20, 1);
// The three flashes differ in colour alone. Each starts at alpha 0, jumps to 128 at a random place
// within 0.2 in x and y, and fades in 10 frames. Both keys of the random pair carry the same alpha
// change, so the brightness is not random.
#define BOLT_FLASH_KEYS(name, r, g, b)                                                     \
  constexpr EffectKey name[] = {K(1, KEY_SET, O, O, O, V(r, g, b, -128)),                  \
                                K(1, KEY_RANDOM, V(0.2f, 0.2f, 0), O, O, V(0, 0, 0, 128)), \
                                K(1, KEY_HOLD, V(-0.2f, -0.2f, 0), O, O, V(0, 0, 0, 128)), \
                                K(10, KEY_CHANGE, O, O, O, kAlphaOff),                     \
                                kReturn,                                                   \
                                kEnd}
// Added to the base 128 these offsets give 255, 255, 0: yellow.
BOLT_FLASH_KEYS(kLightningFlashKeys, 127, 127, -128);
// Works out as 0, 0, 255: blue.
BOLT_FLASH_KEYS(kThunderFlashKeys, -128, -128, 127);
// Works out as 255, 0, 0: red.
BOLT_FLASH_KEYS(kPlasmaFlashKeys, 127, -128, -128);
#undef BOLT_FLASH_KEYS

constexpr EffectElement Bolt() {
  // The 1 after the node flag makes the element a trail: its three instances are the joints of one
  // strip on one vertex node.
  return EffectElement{EFFECT_QUADS, 2, 3, -1, 1, 1, 1, 0.01f, 0.01f, 0.0f, kBoltKeys, &kBoltStart};
}
constexpr EffectElement Flash(const EffectKey* keys) {
  // Points that do not share a node, so six instances take six vertex nodes.
  return EffectElement{EFFECT_POINTS, 0, 6, -1, 1, 0, 1, 0.0f, 0.0f, 0.0f, keys, &kFlashStart};
}

// 23 "light": four quads turning about y.
constexpr EffectKey kLightKeys[] = {T(K(1, KEY_SET), 0), T(K(30, KEY_CHANGE, O, V(0, 360, 0)), 0), kReturn,
                                    kEnd};

// 24 "star": quads that flash up and drift away while they fade.
constexpr EffectKey kStarKeys[] = {T(K(1, KEY_SET, O, O, O, kAlphaOff), 0),
                                   K(1, KEY_CHANGE, O, O, O, V(0, 0, 0, 128)),
                                   T(K(120, KEY_RANDOM, V(0.2f, 0.5f, 0), O, O, kAlphaOff), 0, 3, 30, 0),
                                   K(1, KEY_HOLD, V(-0.2f, 0.3f, 0), O, O, kAlphaOff),
                                   kReturn,
                                   kEnd};

// 25 "force_ball" and 27 "force": drifting, fading quads.
#define FORCE_KEYS(name, b)                                                                   \
  constexpr EffectKey name[] = {T(K(1, KEY_SET, O, O, O, V(0, 0, b, -64)), 0),                \
                                K(120, KEY_RANDOM, V(-0.2f, 0.2f, 0), O, O, V(0, 0, 0, -64)), \
                                K(1, KEY_HOLD, V(0.2f, -0.2f, 0), O, O, V(0, 0, 0, -64)), kReturn, kEnd}
FORCE_KEYS(kForceBallKeys, 127);
FORCE_KEYS(kForceKeys, 0);
#undef FORCE_KEYS

// 28 "tornado" and 30 "glacier": one model each, one pass.
constexpr EffectKey kTornadoKeys[] = {
    M(K(1, KEY_SET, O, O, O, V(0, 0, 0, 120)), -1),
    M(K(60, KEY_CHANGE, V(0, 0.5f, 0), O, V(15, 5, 15), V(0, 0, 0, -194)), -1), M(kReturn, -1), kEnd};
// Control 1 restarts animation 0 on the first key; the -1 on the later keys lets it run on through
// the fade.
constexpr EffectKey kGlacierKeys[] = {M(K(1, KEY_SET), 1), M(K(60, KEY_CHANGE, O, O, O, kAlphaOff), -1),
                                      M(kReturn, -1), kEnd};
// No delay between instances and no turn: several quads using it start together and part through
// their random draws alone.
constexpr EffectStartParam kPlainStart = Start(0, 1);

// 31 "toy" and 32 "princess": quads that flash up and float away; three passes.
constexpr EffectKey kToyKeys[] = {T(K(1, KEY_SET, O, O, O, kAlphaOff), 0),
                                  K(1, KEY_CHANGE, O, O, O, V(0, 0, 0, 128)),
                                  T(K(120, KEY_RANDOM, V(-0.4f, 0.6f, 0.3f), O, O, kAlphaOff), 0, 1, 10, 1),
                                  K(1, KEY_HOLD, V(0.4f, 0.6f, -0.3f), O, O, kAlphaOff),
                                  kReturn,
                                  kEnd};
// Five quads get delays 1, 3, 5, 7 and 9.
constexpr EffectStartParam kTwoApart = Start(2, 1);

// 38 "fire_circle": four quads around the ball turning about y, textures 0, 1, 2 in turn.
constexpr EffectKey kFireCircleKeys[] = {T(K(1, KEY_SET), 0),
                                         T(K(15, KEY_CHANGE, O, V(0, 360, 0)), 0, 2, 5, 0), kEnd};

}  // namespace

// Just the closing element, which gives an effect with no instances or nodes of its own.
const EffectElement kScriptEmpty[] = {kEndElement};

const EffectElement kScriptAirSpin[] = {Quads(0, 8, -1, 0, 1, 0.1f, 0.1f, kAirSpinKeys, &kAirSpinStart),
                                        kEndElement};

const EffectElement kScriptEdge[] = {Quads(0, 4, -1, 1, 0, 0.1f, 0.1f, kEdgeKeys, &kTurn45), kEndElement};

// Ring, flames and embers take instances 0 to 3, 4 to 9 and 10 to 13. Reordering the elements
// moves these ranges, as BaseOf derives them from the order.
const EffectElement kScriptFire[] = {Quads(0, 4, -1, 1, 1, 0.15f, 0.2f, kFireRingKeys, &kTurn45),
                                     Quads(0, 6, -1, 1, 1, 0.15f, 0.2f, kFireFlameKeys, &kFireFlameStart),
                                     Quads(1, 4, -1, 0, 1, 0.02f, 0.03f, kFireEmberKeys, &kEmberStart),
                                     kEndElement};

const EffectElement kScriptBurning[] = {
    Quads(0, 4, -1, 1, 1, 0.3f, 0.2f, kBurningRingKeys, &kTurn45),
    Quads(0, 6, -1, 1, 1, 0.4f, 0.3f, kBurningFlameKeys, &kBurningFlameStart),
    Quads(1, 4, -1, 1, 1, 0.03f, 0.04f, kBurningEmberKeys, &kEmberStart), kEndElement};

// The 3 after the count is the number of passes; the other quad scripts with a limit use the same
// place.
const EffectElement kScriptSpark[] = {Quads(1, 10, 3, 1, 1, 0.01f, 0.01f, kSparkKeys, &kOneApart),
                                      kEndElement};

// Nine separate trail elements share one key list but have their own instances, so each can bend
// differently. Together with the points that makes 27 + 6 = 33 instances on 9 + 6 = 15 vertex
// nodes.
const EffectElement kScriptLightning[] = {Bolt(),     Bolt(), Bolt(), Bolt(), Bolt(),
                                          Bolt(),     Bolt(), Bolt(), Bolt(), Flash(kLightningFlashKeys),
                                          kEndElement};
const EffectElement kScriptThunder[] = {Bolt(),     Bolt(), Bolt(), Bolt(), Bolt(),
                                        Bolt(),     Bolt(), Bolt(), Bolt(), Flash(kThunderFlashKeys),
                                        kEndElement};
const EffectElement kScriptPlasma[] = {Bolt(),     Bolt(), Bolt(), Bolt(), Bolt(),
                                       Bolt(),     Bolt(), Bolt(), Bolt(), Flash(kPlasmaFlashKeys),
                                       kEndElement};

const EffectElement kScriptLight[] = {Quads(0, 4, -1, 1, 1, 0.1f, 0.1f, kLightKeys, &kTurn45), kEndElement};

const EffectElement kScriptStar[] = {Quads(0, 3, -1, 1, 1, 0.1f, 0.1f, kStarKeys, &kPlainStart), kEndElement};

// Differs from kScriptForce in the blue offset of its keys and in the blend value, 0 here and 1
// there.
const EffectElement kScriptForceBall[] = {Quads(0, 3, -1, 1, 0, 0.1f, 0.1f, kForceBallKeys, &kPlainStart),
                                          kEndElement};
const EffectElement kScriptForce[] = {Quads(0, 3, -1, 1, 1, 0.1f, 0.1f, kForceKeys, &kPlainStart),
                                      kEndElement};

// One model instance, for which LoadResources creates a model node and a light but no vertex node.
const EffectElement kScriptTornado[] = {
    EffectElement{EFFECT_MODEL, 1, 1, 1, 1, 0, 1, 0.0f, 0.0f, 0.0f, kTornadoKeys, &kPlainStart}, kEndElement};
// The model is shown at twice the size, because Start passes a scale of 2 for type 30.
const EffectElement kScriptGlacier[] = {
    EffectElement{EFFECT_MODEL, 1, 1, 1, 1, 0, 0, 0.0f, 0.0f, 0.0f, kGlacierKeys, &kPlainStart}, kEndElement};

const EffectElement kScriptToy[] = {Quads(1, 5, 3, 1, 0, 0.1f, 0.1f, kToyKeys, &kTwoApart), kEndElement};
// Same values as kScriptToy. The difference comes from the type id: 31 stays where the ball was at
// the start, 32 follows the club link.
const EffectElement kScriptPrincess[] = {Quads(1, 5, 3, 1, 0, 0.1f, 0.1f, kToyKeys, &kTwoApart), kEndElement};

// Type 38 follows the ball, so the four quads keep circling it as it moves.
const EffectElement kScriptFireCircle[] = {Quads(0, 4, -1, 1, 1, 0.15f, 0.2f, kFireCircleKeys, &kTurn45),
                                           kEndElement};
