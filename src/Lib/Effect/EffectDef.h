#pragma once
// The effect definitions: one record per effect type id 0-38 with the effect's name (also the folder
// and file stem of its files), how many textures it loads and its script of elements, each element
// a group of instances playing a key list from its start parameters.
#include <cstdint>

#include "qmk/console/VuMath.h"

// Primitive kinds of an element.
enum EffectPrimitive : std::int8_t { EFFECT_POINTS = 0, EFFECT_QUADS = 4, EFFECT_MODEL = 7, EFFECT_END = -1 };

// Key modes.
enum EffectKeyMode : std::uint8_t {
  KEY_SET = 0,
  KEY_CHANGE = 1,
  KEY_RETURN = 2,
  KEY_RANDOM = 3,
  KEY_HOLD = 4,
  KEY_BURST = 5,
};

struct EffectKey {
  std::int16_t m_sDuration;  // frames; -1 ends the list
  std::int16_t m_sRepeats;   // 0 counts as 1
  std::int8_t m_cFirstTexture;
  std::int8_t m_cLastTexture;
  std::int8_t m_cTexturePeriod;
  std::int8_t m_cTextureMode;  // sprites: 0 stop, 1 wrap; models: the animation control
  std::uint8_t m_ucMode;
  Vector4 m_vA;  // position (burst: speed per axis)
  Vector4 m_vB;  // rotation in degrees (burst: angle ranges, w non-zero = even spread)
  Vector4 m_vC;  // scale
  Vector4 m_vColour;
  Vector4 m_vD;  // stretch (burst: w non-zero keeps the burst moving)
};

struct EffectStartParam {
  std::uint8_t m_ucSpreadMode;
  std::uint8_t m_ucDelayStep;
  std::uint8_t m_ucGroupSize;
  Vector4 m_vPosition;
  Vector4 m_vRotation;
  Vector4 m_vScale;
  Vector4 m_vColour;
  Vector4 m_vStretch;
};

struct EffectElement {
  std::int8_t m_cKind;  // EffectPrimitive
  std::uint8_t m_ucBehaviour;
  std::int8_t m_cCount;
  std::int8_t m_cLoops;  // -1 endless
  std::uint8_t m_ucNodeFlag;
  std::uint8_t m_ucSharedNode;  // 1: one node for the element, a trail whose instances are joints
  std::uint8_t m_ucBlend;       // 1 additive, 0 alpha-blended
  float m_fWidth;
  float m_fHeight;
  float m_fYAccel;
  const EffectKey* m_pKeys;
  const EffectStartParam* m_pStart;
};

struct EffectDef {
  const char* m_pName;
  std::int32_t m_nTextureCount;
  const EffectElement* m_pScript;  // null for types a class of their own draws
};

constexpr int kEffectDefCount = 39;

// The record of a type id 0-38; null for any other id.
const EffectDef* EffectDef_Get(int id);

// Counts of a script: elements before the end record, keys of one element before its end key.
int EffectScript_ElementCount(const EffectElement* script);
int EffectScript_KeyCount(const EffectKey* keys);
