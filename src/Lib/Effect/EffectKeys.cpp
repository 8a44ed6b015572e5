// The key list of a scripted effect: instances count their delays down, run their keys with their
// repeats and loops, draw their random keys and fade out once their list is done.
#include <cmath>
#include <initializer_list>

#include "GameRand.h"
#include "Lib/Effect/EffectMain.h"
#include "Lib/Effect/EffectVertexNode.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Utillty/MathUtil.h"

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

void Zero3(Vector4& v) { v = Vector4{0.0f, 0.0f, 0.0f, 1.0f}; }
void ClearDeltas(EffectInstance& in) {
  Zero3(in.m_vPositionDelta);
  Zero3(in.m_vRotationDelta);
  Zero3(in.m_vScaleDelta);
  // The fourth colour component is alpha, so its delta must clear to 0, while the other deltas
  // keep w at 1.
  in.m_vColourDelta = Vector4{0, 0, 0, 0};
  Zero3(in.m_vStretchDelta);
}
Vector4 Add4(const Vector4& a, const Vector4& b) {
  return Vector4{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
Vector4 Sub4(const Vector4& a, const Vector4& b) {
  return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
Vector4 Mul4(const Vector4& a, float s) { return Vector4{a.x * s, a.y * s, a.z * s, a.w * s}; }
bool AnyXYZ(const Vector4& v) { return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f; }
float At(const Vector4& v, int k) { return k == 0 ? v.x : k == 1 ? v.y : k == 2 ? v.z : v.w; }
float& At(Vector4& v, int k) { return k == 0 ? v.x : k == 1 ? v.y : k == 2 ? v.z : v.w; }

// The partner of a random key: the next hold key of the list; the key itself when there is none.
const EffectKey& PartnerOf(const EffectKey* keys, int count, int index) {
  for (int k = index + 1; k < count; ++k)
    if (keys[k].m_ucMode == KEY_HOLD) return keys[k];
  return keys[index];
}

}  // namespace

// Draws in steps of 0.01 from the smaller value up to, but not including, the larger. For v = 2
// and w = 1, a draw of 250 leaves 50 and gives 1.5. Swapping v and w gives the same, since the
// remainder takes the sign of the draw and not of the range.
float EffectRandomValue(float v, float w, int draw) {
  const int range = static_cast<int>(100.0f * (v - w));
  // Values less than 0.01 apart cut the range to 0, which must not reach the remainder below.
  if (range == 0) return v;
  return (v < w ? v : w) + 0.01f * static_cast<float>(draw % range);
}

// Equal durations are returned as they are. Otherwise the remainder itself is the result: d = 10,
// partner = 4 and a draw of 20 give 2. It can be 0, which BeginKey allows for before dividing.
int EffectRandomDuration(int d, int partner, int draw) {
  const int range = d - partner;
  return range == 0 ? d : draw % range;
}

// Adds the start parameters times the instance index, so a position step of 3 on x offsets
// instances by 0, 3 and 6. It adds to what is there, so it must follow the step that sets the base
// values.
void CEffectMain::PlaceByStart(const EffectElement& element, EffectInstance& in, int i) const {
  const EffectStartParam& s = *element.m_pStart;
  if (s.m_ucSpreadMode != 0) return;
  const float f = static_cast<float>(i);
  in.m_vPosition += Mul4(s.m_vPosition, f);
  in.m_vRotation += Mul4(s.m_vRotation, f);
  in.m_vScale += Mul4(s.m_vScale, f);
  in.m_vColour = Add4(in.m_vColour, Mul4(s.m_vColour, f));
  in.m_vStretch += Mul4(s.m_vStretch, f);
}

void CEffectMain::SetNodeTexture(const EffectElement& element, const ElementBase& base, int i) {
  if (element.m_cKind == EFFECT_MODEL || m_pDef->m_nTextureCount <= 0) return;
  const EffectInstance& in = m_pInstances[base.instance + i];
  // A negative texture index leaves the node's texture as it is.
  if (in.m_cTexture < 0) return;
  // A trail has a single node, so its joints share the first slot.
  m_ppVertexNodes[base.node + (IsTrail(element) ? 0 : i)]->SetTexture(GetTexture(in.m_cTexture));
}

void CEffectMain::AnimateTexture(const EffectElement& element, const ElementBase& base, int i) {
  if (element.m_cKind == EFFECT_MODEL || m_pDef->m_nTextureCount <= 0) return;
  if (IsTrail(element) && i > 0) return;
  EffectInstance& in = m_pInstances[base.instance + i];
  const EffectKey& key = element.m_pKeys[in.m_nKey];
  const int period = key.m_cTexturePeriod;
  // The first frame of a key is skipped so that its first texture is shown. A key of 12 frames
  // with a period of 4 changes texture at 8 and 4 frames left.
  if (period <= 0 || in.m_nFramesLeft == key.m_sDuration || in.m_nFramesLeft % period != 0) return;
  ++in.m_cTexture;
  if (in.m_cTexture > key.m_cLastTexture)
    in.m_cTexture = key.m_cTextureMode == 0 ? key.m_cLastTexture : key.m_cFirstTexture;
  SetNodeTexture(element, base, i);
}

// Loads the instance's current key: absolute values for a set key, otherwise deltas written as
// totals for the whole key and divided by its frames near the end. A repeat comes through here
// again, so the code must tell it from a first entry by m_nRepeatsLeft.
void CEffectMain::BeginKey(const EffectElement& element, int e, const ElementBase& base, int i,
                           bool applyControl) {
  EffectInstance& in = m_pInstances[base.instance + i];
  const int count = m_pKeyCounts[e];
  const EffectKey& key = element.m_pKeys[in.m_nKey];
  const bool trail = IsTrail(element);
  in.m_bEnding = 0;
  int d = key.m_sDuration;
  int repeats = key.m_sRepeats;
  switch (key.m_ucMode) {
    // Key values are offsets from the effect's own origin, rotation, scale and colour, while the
    // stretch is taken as it stands. Cleared deltas hold this state for the key's duration.
    case KEY_SET:
      in.m_vPosition = m_vOrigin;
      in.m_vPosition += key.m_vA;
      in.m_vRotation = Add4(m_vRotation, key.m_vB);
      in.m_vScale = Add4(m_vScale, key.m_vC);
      in.m_vColour = Add4(m_vColour, key.m_vColour);
      in.m_vStretch = key.m_vD;
      ClearDeltas(in);
      break;
    // These are totals: a position change of 12 over 4 frames becomes 3 per frame below.
    case KEY_CHANGE:
      in.m_vPositionDelta = key.m_vA;
      in.m_vRotationDelta = key.m_vB;
      in.m_vScaleDelta = key.m_vC;
      in.m_vColourDelta = key.m_vColour;
      in.m_vStretchDelta = key.m_vD;
      break;
    case KEY_RETURN: {
      // The target is the first key's state with this instance's start offsets. Only the gap is
      // stored, so going from x = 10 to 4 in 3 frames moves -2 per frame.
      const EffectKey& k0 = element.m_pKeys[0];
      EffectInstance target = in;
      target.m_vPosition = m_vOrigin;
      target.m_vPosition += k0.m_vA;
      target.m_vRotation = Add4(m_vRotation, k0.m_vB);
      target.m_vScale = Add4(m_vScale, k0.m_vC);
      target.m_vColour = Add4(m_vColour, k0.m_vColour);
      target.m_vStretch = k0.m_vD;
      PlaceByStart(element, target, i);
      in.m_vPositionDelta = Sub4(target.m_vPosition, in.m_vPosition);
      in.m_vRotationDelta = Sub4(target.m_vRotation, in.m_vRotation);
      in.m_vScaleDelta = Sub4(target.m_vScale, in.m_vScale);
      in.m_vColourDelta = Sub4(target.m_vColour, in.m_vColour);
      in.m_vStretchDelta = Sub4(target.m_vStretch, in.m_vStretch);
      // A trail drops its stretch at once instead of easing it back.
      if (trail) {
        in.m_vStretch = Vector4{0, 0, 0, 1};
        in.m_vStretchDelta = Vector4{0, 0, 0, 1};
      }
      // An alpha of exactly -128 is a marker here: it hides the instance until its next key
      // begins.
      if (key.m_vColour.w == -128.0f) in.m_bEnding = 1;
      break;
    }
    case KEY_RANDOM: {
      // Without a later hold key the partner is the key itself, the ranges are 0 and the values
      // are used as written.
      const EffectKey& partner = PartnerOf(element.m_pKeys, count, in.m_nKey);
      const Vector4* mine[5] = {&key.m_vA, &key.m_vB, &key.m_vC, &key.m_vColour, &key.m_vD};
      const Vector4* theirs[5] = {&partner.m_vA, &partner.m_vB, &partner.m_vC, &partner.m_vColour,
                                  &partner.m_vD};
      Vector4* out[5] = {&in.m_vPositionDelta, &in.m_vRotationDelta, &in.m_vScaleDelta, &in.m_vColourDelta,
                         &in.m_vStretchDelta};
      // Takes 20 draws per instance even where both bounds are equal, so changing this loop shifts
      // the random sequence for whatever draws next.
      for (int v = 0; v < 5; ++v)
        for (int k = 0; k < 4; ++k)
          At(*out[v], k) = EffectRandomValue(At(*mine[v], k), At(*theirs[v], k), GameRand());
      if (trail && i > 0) {
        // Later joints copy the first joint's frames and repeats so that the trail changes key
        // together. This needs joint 0 to be handled first, as AdvanceKeys does.
        const EffectInstance& first = m_pInstances[base.instance];
        d = first.m_nFramesLeft;
        repeats = first.m_nRepeatsLeft;
      } else {
        d = EffectRandomDuration(key.m_sDuration, partner.m_sDuration, GameRand());
        // The number of repeats is drawn on the first pass only; a repeat draws a new duration but
        // keeps its count.
        if (in.m_nRepeatsLeft == 0)
          repeats = EffectRandomDuration(key.m_sRepeats, partner.m_sRepeats, GameRand());
      }
      break;
    }
    // Stands still for one frame per repeat, whatever duration the key gives. Its values serve as
    // bounds for an earlier random key.
    case KEY_HOLD:
      ClearDeltas(in);
      d = 1;
      break;
    case KEY_BURST: {
      const float n = static_cast<float>(element.m_cCount);
      Vector4 factor{0, 0, 0, 1};
      for (int k = 0; k < 3; ++k) {
        const float range = At(key.m_vB, k);
        // With w at 0 each axis gets a random whole angle below its range. Otherwise the range is
        // divided evenly: 360 degrees over 8 instances puts instance 3 at 135.
        if (key.m_vB.w == 0.0f || trail) {
          float angle = 0.0f;
          if (key.m_vB.w == 0.0f) {
            const int whole = static_cast<int>(range);
            // A range under one degree is cut to 0 and must skip the remainder. The angle 0 then
            // gives a factor of 1, so that axis gets its full speed.
            angle = whole != 0 ? static_cast<float>(GameRand() % whole) : 0.0f;
          } else {
            angle = static_cast<float>(static_cast<int>(range / n * static_cast<float>(i)));
          }
          if (!trail) angle = WrapAngleDeg(angle);
          At(factor, k) = std::cos(angle * kDegToRad);
        } else {
          const float angle =
              WrapAngleDeg(static_cast<float>(static_cast<int>(range / n * static_cast<float>(i))));
          const float r = angle * kDegToRad;
          // Single instances in an even spread use a different function per axis, while trails and
          // random bursts use the cosine for all three.
          At(factor, k) = k == 0 ? std::sin(r) : k == 1 ? std::cos(r) : std::tan(r);
        }
      }
      const Vector4 move{factor.x * key.m_vA.x, factor.y * key.m_vA.y, factor.z * key.m_vA.z, 1.0f};
      in.m_vRotationDelta = Vector4{0, 0, 0, 1};
      in.m_vScaleDelta = key.m_vC;
      in.m_vColourDelta = key.m_vColour;
      // A trail carries its burst in the stretch, which WriteTrail adds to the joint positions,
      // and leaves the position delta at 0.
      if (trail) {
        in.m_vStretchDelta = move;
        in.m_vPositionDelta = Vector4{0, 0, 0, 1};
        break;
      }
      const float length = std::sqrt(move.x * move.x + move.y * move.y + move.z * move.z);
      // A burst that does not move keeps its rotation, which also avoids dividing by zero.
      if (length > 0.0f) {
        const float nx = move.x / length, nz = move.z / length;
        // Tilts the sprite by the direction of the move: a z share of 0.5 turns it 30 degrees
        // about x.
        in.m_vRotation = Vector4{std::asin(nz) * kRadToDeg, 0.0f, std::asin(-nx) * kRadToDeg, 1.0f};
      }
      // A moving burst by default stretches downwards by the length of its move, while a standing
      // one stretches upwards by it. Any non-zero x, y or z in the key replaces that default.
      if (key.m_vD.w != 0.0f) {
        in.m_vPositionDelta = move;
        in.m_vStretchDelta = AnyXYZ(key.m_vD) ? key.m_vD : Vector4{0, -length, 0, 1};
      } else {
        in.m_vPositionDelta = Vector4{0, 0, 0, 1};
        in.m_vStretchDelta = AnyXYZ(key.m_vD) ? key.m_vD : Vector4{0, length, 0, 1};
      }
      break;
    }
    default:
      break;
  }
  // Turns totals into steps per frame. Durations below 1 are left out to avoid dividing by zero,
  // and set and hold keys have already cleared their deltas.
  if (d >= 1 && key.m_ucMode != KEY_SET && key.m_ucMode != KEY_HOLD) {
    const float q = 1.0f / static_cast<float>(d);
    for (Vector4* v : {&in.m_vPositionDelta, &in.m_vRotationDelta, &in.m_vScaleDelta, &in.m_vStretchDelta}) {
      v->x *= q, v->y *= q, v->z *= q;
    }
    in.m_vColourDelta = Mul4(in.m_vColourDelta, q);
  }
  in.m_nFramesLeft = d;
  // A non-zero count belongs to a repeat in progress; reloading it would make the key repeat
  // endlessly.
  if (in.m_nRepeatsLeft == 0) in.m_nRepeatsLeft = repeats;

  // When a delay ends, AdvanceInstance passes false for points and quads, so they keep the texture
  // they have, while models take their control from the first key.
  if (!applyControl) return;
  if (element.m_cKind == EFFECT_MODEL) {
    CModelNodeEx* model = m_ppModelNodes[base.model + i];
    const int control = key.m_cTextureMode;
    // Control 0 puts the model's counter in its bound state, 1 or more restarts it at frame 0, and
    // a negative value leaves the animation as it is.
    if (control == 0) {
      model->m_Frame.m_nState = CFrameCounter::kBound;
    } else if (control >= 1) {
      model->m_Frame.m_nState = CFrameCounter::kPlaying;
      model->m_Frame.m_fCurrent = 0.0f;
    }
    return;
  }
  in.m_cTexture = key.m_cFirstTexture;
  if (!trail || i == 0) SetNodeTexture(element, base, i);
}

void CEffectMain::AdvanceInstance(const EffectElement& element, int e, const ElementBase& base, int i) {
  EffectInstance& in = m_pInstances[base.instance + i];
  const int count = m_pKeyCounts[e];
  if (in.m_nStartDelay > 0) {
    if (--in.m_nStartDelay == 0) {
      // The key comes first because a set key overwrites the values that PlaceByStart adds to. The
      // key's own countdown starts on the next call.
      BeginKey(element, e, base, i, element.m_cKind == EFFECT_MODEL);
      PlaceByStart(element, in, i);
    }
    return;
  }
  --in.m_nFramesLeft;
  if (in.m_nFramesLeft >= 1) {
    AnimateTexture(element, base, i);
    return;
  }
  // Keeps the counter of a finished instance at 0 instead of letting it run down further.
  in.m_nFramesLeft = 0;
  if (in.m_nRepeatsLeft > 0) --in.m_nRepeatsLeft;
  // Repeats of 0 and 1 both play the key once, while 3 plays it three times before moving on. The
  // index stops at count, which marks the list as done.
  if (in.m_nRepeatsLeft == 0 && in.m_nKey < count) ++in.m_nKey;
  if (in.m_nKey < count) {
    BeginKey(element, e, base, i, true);
    AnimateTexture(element, base, i);
    return;
  }
  // The list is done: a fade-out takes its frames from every finished instance in turn.
  if (m_bFading) {
    ClearDeltas(in);
    if (m_nFadeFrames >= 1) {
      // Dividing the remaining alpha by the remaining frames gives even steps for a single
      // instance: 100 over 4 frames loses 25 each time. The frame counter is shared, so several
      // finished instances use it up faster.
      in.m_vColourDelta.w = -in.m_vColour.w / static_cast<float>(m_nFadeFrames);
      --m_nFadeFrames;
    } else {
      in.m_vColourDelta.w = -in.m_vColour.w;
      // This hides the whole effect, not just the instance that found the counter empty.
      SetVisible(false);
      m_bFading = 0;
    }
    return;
  }
  if (element.m_cLoops != -1) {
    ++in.m_nLoops;
    // Limits of 0 and 1 both end after the first pass. The first instance to reach the limit hides
    // the effect, even if others are still playing.
    if (in.m_nLoops >= element.m_cLoops) {
      ClearDeltas(in);
      SetVisible(false);
      return;
    }
  }
  // Loops resume at the second key, so the first key's placement and its start offsets are applied
  // once. A list of one key has nothing to resume and stays done.
  if (count > 1) {
    in.m_nKey = 1;
    BeginKey(element, e, base, i, true);
    AnimateTexture(element, base, i);
  }
}

void CEffectMain::AdvanceKeys() {
  const EffectElement* script = m_pDef->m_pScript;
  for (int e = 0; e < m_nElementCount; ++e) {
    const ElementBase base = BaseOf(e);
    // The rising order matters for trails, whose later joints read what joint 0 has just drawn.
    for (int i = 0; i < script[e].m_cCount; ++i) AdvanceInstance(script[e], e, base, i);
  }
}
