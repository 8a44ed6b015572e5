// The morph plug-in: binding of the tracks to the morph geometries and of the geometries to the
// shapes' vertex groups (every offset checked against its data block), and the per-frame blend.
#include "Lib/HiP/HiPlugMorph.h"

#include <algorithm>
#include <cstring>

#include "Addr32.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPBlockView.h"
#include "Lib/HiP/HiPData.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/HiP/HiPlugShape.h"
#include "Lib/HiP/HiPlugSkin.h"
#include "Lib/Utillty/HiError.h"

namespace {

// What the binding found. It lives in the work record, not in the data: the data stay as read, so
// a damaged file cannot make one binding overwrite what another reads.
struct BoundRef {
  // The name and base pointers lead into the morph geometry data, so a binding is valid only while
  // that data stays in place.
  const char* name;
  const float* basePositions;  // rows of four floats
  const float* baseNormals;    // null: none
  std::uint32_t count;
  // Set by BindRef. Index 1 is used when the shape plug is double-buffered, and Blend skips a
  // buffer whose positions are null.
  float* positions[2];  // per output buffer; null: not written
  float* normals[2];
  // Positions and normals have separate strides because the two output arrays may be laid out
  // differently.
  std::uint32_t positionStride, normalStride;  // floats
};
// firstRef and refs mark this geometry's range in MorphWork::refs. skin must equal the skin value
// of the shape that holds the matching vertex group.
struct BoundGeometry {
  const char* name;
  std::uint32_t skin;
  std::uint32_t firstRef, refs;
  // Kept per buffer because each half of a double-buffered shape is brought up to date on its own
  // turn. -1 stands for not yet applied.
  float weight[2];  // last applied as a target, per buffer
};
// geometry is an index into MorphWork::geometries, or -1 while unbound. weight is the value for
// the frame being evaluated, stored by Evaluate for Blend.
struct BoundTarget {
  const char* name;
  const float* weights;  // one per key; null: the target adds nothing
  int geometry;
  float weight;
};
// keys holds n ascending frame numbers, and every target's weights run parallel to it. base is the
// index of the unmorphed geometry, and a track with base -1 is not played.
struct BoundTrack {
  const char* name;
  const char* baseName;
  const std::uint16_t* keys;
  std::uint16_t n, length;
  int base;
  std::uint32_t firstTarget, targets;
};

// Owned by the plug through its work address. It outlives a rebind, which replaces only the bound
// block and what points into it.
struct MorphWork {
  HiPMorphHeader* data;
  std::uint32_t frame;
  // The shape plug's own record is kept, not a copy, so a change of its buffer half is seen on the
  // next frame.
  HiShapeArgs* shapeArgs;
  void* bound;  // one block holding the four arrays below
  BoundTrack* tracks;
  BoundTarget* targets;
  BoundGeometry* geometries;
  BoundRef* refs;
  std::uint32_t trackCount, targetCount, geometryCount, refCount;
};

struct ErrorRow {
  const char* message;
  int result;
};
const ErrorRow kErrors[] = {
    {"HiP Morph : null pointer\n", HIG_INVALID_VALUE},
    {"HiP Morph : the frame number is negative\n", HIG_INVALID_DATA},
    {"HiP Morph : the key frame number is negative\n", HIG_INVALID_DATA},
    {"HiP Morph : can't allocate memory\n", HIG_NO_MEMORY},
    {"HiP Morph : the key value number is negative\n", HIG_INVALID_DATA},
    {"HiP Morph : plug stack is null\n", HIG_INVALID_DATA},
};
// These values index kErrors and must follow its order.
enum { kErrNull = 0, kErrMemory = 3, kErrNoWork = 5 };
int g_lastError = -1;

// Prints only when the error differs from the previous one, but returns the result each time.
int MorphError(int index) {
  if (index != g_lastError) {
    g_lastError = index;
    HiGGetWorkArea()->lastError = kErrors[index].message;
    HiErrorPrintf("%s", kErrors[index].message);
  }
  return kErrors[index].result;
}

// Accepts a null plug, so the public functions can treat no plug and no work record alike.
MorphWork* WorkOf(const HiGPlugBlock* plug) {
  return plug ? static_cast<MorphWork*>(addr32::FromAddr(plug->work)) : nullptr;
}

// Unlike MorphError this prints on every call and leaves the last error alone.
int Refuse(const char* what) {
  HiErrorPrintf("HiP Morph : %s lies outside its data block\n", what);
  return HIG_INVALID_DATA;
}

// --- Reading the data ------------------------------------------------------------------------------

// One pass over the animation data: counts the tracks and targets and, when `w` has its arrays,
// fills them. False when anything lies outside the block.
bool ReadTracks(const HiPBlockView& view, HiPMorphHeader* data, MorphWork* w) {
  // The 32 bytes are the block head and the morph header, and Bind has already made sure they
  // exist. Dividing the space left, instead of multiplying the count, keeps a huge count from
  // overflowing.
  if (data->tracks > (view.Size() - 32) / sizeof(HiPMorphTrack)) return false;
  std::uint32_t targets = 0;
  for (std::uint32_t t = 0; t < data->tracks; ++t) {
    const auto* track = reinterpret_cast<const HiPMorphTrack*>(data + 1) + t;
    const char* name = view.Name(track->name);
    // Eight bytes are required at the base record, and its first word refers to the base
    // geometry's name.
    const auto* base = view.At<std::uint32_t>(track->base, 8);
    const char* baseName = base ? view.Name(base[0]) : nullptr;
    const auto* keys = view.At<const std::uint16_t>(track->keyFrames, 2ull * track->keys, 2);
    const auto* array = view.At<std::uint32_t>(track->targetArray, 4ull * track->targets);
    // A null list is acceptable only when its count is zero.
    if (name == nullptr || baseName == nullptr || (track->keys > 0 && keys == nullptr) ||
        (track->targets > 0 && array == nullptr))
      return false;
    // Target lists shared between tracks could multiply without end: each target needs a record and
    // a slot of its own.
    if (track->targets > view.Size() / 20 - targets) return false;
    // The arrays are still null on the counting pass, which makes all the checks but stores
    // nothing.
    if (w->tracks) {
      // The running total is the track's first target: tracks with 3 and 2 targets start at 0 and
      // 3.
      w->tracks[t] =
          BoundTrack{name, baseName, keys, track->keys, track->length, -1, targets, track->targets};
    }
    for (std::uint32_t k = 0; k < track->targets; ++k) {
      const auto* target = view.At<HiPMorphTarget>(array[k], sizeof(HiPMorphTarget));
      const char* targetName = target ? view.Name(target->name) : nullptr;
      if (targetName == nullptr) return false;
      const float* weights = nullptr;
      // A target without a weight list, or in a track without keys, is valid and keeps null
      // weights. An address that is given but falls outside the block fails the whole read.
      if (target->weights != 0 && track->keys > 0) {
        weights = view.At<const float>(target->weights, 4ull * track->keys);
        if (weights == nullptr) return false;
      }
      if (w->targets) w->targets[targets + k] = BoundTarget{targetName, weights, -1, -1.0f};
    }
    targets += track->targets;
  }
  w->trackCount = data->tracks;
  w->targetCount = targets;
  return true;
}

// One pass over the morph geometry data, as ReadTracks.
bool ReadGeometries(const HiPBlockView& view, MorphWork* w) {
  // The row after the block head; its fourth word is the number of geometry records, which start
  // at byte 32.
  const auto* head = view.AtOffset<std::uint32_t>(16, 16);
  if (head == nullptr || head[3] > (view.Size() - 32) / sizeof(HiPMorphGeometry)) return false;
  const auto* records = view.AtOffset<const HiPMorphGeometry>(32, sizeof(HiPMorphGeometry) * head[3]);
  std::uint32_t refs = 0;
  for (std::uint32_t g = 0; g < head[3]; ++g) {
    const HiPMorphGeometry& geometry = records[g];
    const char* name = view.Name(geometry.name);
    const auto* array = view.At<std::uint32_t>(geometry.refArray, 4ull * geometry.refs);
    // Likewise each reference needs a record and a slot of its own.
    if (name == nullptr || (geometry.refs > 0 && array == nullptr) || geometry.refs > view.Size() / 36 - refs)
      return false;
    // firstRef is the running total, as with the targets of a track.
    if (w->geometries)
      w->geometries[g] = BoundGeometry{name, geometry.skin, refs, geometry.refs, {-1.0f, -1.0f}};
    for (std::uint32_t r = 0; r < geometry.refs; ++r) {
      const auto* ref = view.At<HiPMorphRef>(array[r], sizeof(HiPMorphRef));
      const char* refName = ref ? view.Name(ref->name) : nullptr;
      // Each vertex takes a row of 16 bytes. The 64-bit product keeps a large count from wrapping
      // into a small size that would pass the check.
      const float* positions = ref ? view.At<const float>(ref->positions, 16ull * ref->count) : nullptr;
      const float* normals =
          ref && ref->normals ? view.At<const float>(ref->normals, 16ull * ref->count) : nullptr;
      // Normals may be absent, but a normal address that does not resolve is an error and not the
      // same as none.
      if (refName == nullptr || positions == nullptr || (ref->normals != 0 && normals == nullptr))
        return false;
      // The outputs start empty; BindRef fills them in, and null positions afterwards mean that no
      // vertex group was found.
      if (w->refs) w->refs[refs + r] = BoundRef{refName, positions, normals, ref->count, {}, {}, 0, 0};
    }
    refs += geometry.refs;
  }
  w->geometryCount = head[3];
  w->refCount = refs;
  return true;
}

// --- Binding ---------------------------------------------------------------------------------------

int FindGeometry(const MorphWork* w, const char* name) {
  // The first geometry with the name wins, and -1 marks a name that is not there.
  for (std::uint32_t g = 0; g < w->geometryCount; ++g)
    if (std::strcmp(w->geometries[g].name, name) == 0) return static_cast<int>(g);
  return -1;
}

// The outputs of one reference: the first vertex group of the shape plug's shapes with its name.
int BindRef(HiGPlugBlock* shapePlug, const BoundGeometry& geometry, BoundRef& ref, bool twoHalves) {
  // Finding no group is not an error here: the function returns HIG_OK with null positions and
  // leaves the decision to its caller. A skin mismatch or too many vertices fails at once.
  const int shapes = HiShape_GetShapeCount(shapePlug);
  for (int s = 0; s < shapes; ++s) {
    HiShapeRecord* shape = HiShape_GetShape(shapePlug, s);
    for (std::uint32_t k = 0; k < shape->geometries; ++k) {
      HiShapeGeometry* g = HiShape_GetGeometry(shape, k);
      for (std::uint32_t j = 0; g != nullptr && j < g->groups; ++j) {
        HiShapeGroup* group = HiShape_GetGroup(g, j);
        const char* name = HiShape_GetGroupName(shapePlug, group);
        if (name == nullptr || std::strcmp(name, ref.name) != 0) continue;
        // The skin value decides below whether the output is the skin's records or the shape's own
        // arrays, so both sides must agree on it.
        if (shape->skin != geometry.skin) {
          HiErrorPrintf("Morph スキン違う！ [%s]", ref.name);
          return HIG_INVALID_DATA;
        }
        // The number of vertices the output can take, supplied by the skin entry or by the vertex
        // group.
        std::uint32_t room = 0;
        if (shape->skin != 0) {
          // A skinned group is blended in the skin's bind-pose records, which the skin then deforms.
          const int slot = GetHiPlugCacheMode() ? HIP_CACHE_SKIN_SECOND : HIP_CACHE_SKIN;
          HiSkinVertex* vertices = nullptr;
          // Walks the chain of skin plugs until one has an entry for this shape, geometry and
          // group. If none has, the reference stays unbound.
          for (HiGPlugBlock* skin = sceHiPlugGetPluginCache(slot); skin && !vertices;
               skin = HiSkin_GetNext(skin))
            vertices =
                HiSkin_FindEntry(skin, static_cast<const char*>(addr32::FromAddr(shape->name)), k, j, &room);
          if (vertices != nullptr) {
            // Both buffers share the one set of bind-pose records, so a skinned group has a valid
            // output whichever half is current.
            ref.positions[0] = ref.positions[1] = vertices->position;
            ref.normals[0] = ref.normals[1] = vertices->normal;
            ref.positionStride = ref.normalStride = sizeof(HiSkinVertex) / 4;
          }
        } else {
          room = group->count;
          ref.positions[0] = HiShapeGeo_GetVertex(shape, group, 0);
          ref.normals[0] = HiShapeGeo_GetNormal(shape, group, 0);
          // The shape gives strides in bytes; Blend steps in floats.
          ref.positionStride = HiShape_ElementStride(shape, 0) / 4;
          ref.normalStride = HiShape_ElementStride(shape, 1) / 4;
          // Without double buffering the second outputs remain null.
          if (twoHalves) {
            ref.positions[1] = HiShape_GetHalfArray(shapePlug, group, 0);
            ref.normals[1] = HiShape_GetHalfArray(shapePlug, group, 1);
          }
        }
        // Fewer morph vertices than the group holds is fine: 30 in a group of 36 leave the last 6
        // untouched. 40 would write past its end and are refused.
        if (ref.count > room && ref.positions[0] != nullptr) {
          HiErrorPrintf("HiP Morph : morph group [%s] has more vertices than its vertex group\n", ref.name);
          return HIG_INVALID_DATA;
        }
        return HIG_OK;
      }
    }
  }
  return HIG_OK;
}

// A target's references must cover its base's, vertex for vertex, since they are read together.
int CheckTargets(const MorphWork* w, const BoundTrack& track) {
  // An unbound base is never blended, so there is nothing to compare.
  if (track.base < 0) return HIG_OK;
  const BoundGeometry& base = w->geometries[track.base];
  for (std::uint32_t k = 0; k < track.targets; ++k) {
    const BoundTarget& target = w->targets[track.firstTarget + k];
    if (target.geometry < 0) continue;
    const BoundGeometry& g = w->geometries[target.geometry];
    // References are paired by position, not by name: the target's reference r is read with the
    // base's reference r. A target may have more references or vertices than the base, and the
    // surplus is ignored.
    bool fits = g.refs >= base.refs;
    for (std::uint32_t r = 0; fits && r < base.refs; ++r)
      fits = w->refs[g.firstRef + r].count >= w->refs[base.firstRef + r].count;
    if (!fits) {
      HiErrorPrintf("HiP Morph : target [%s] has fewer vertices than its base [%s]\n", target.name,
                    base.name);
      return HIG_INVALID_DATA;
    }
  }
  return HIG_OK;
}

// With report set, the first missing name ends the binding. Without it, missing geometries stay at
// -1 and missing outputs stay null for CheckBinding to deal with.
int BindToShape(MorphWork* w, HiGPlugBlock* shapePlug, bool report) {
  for (std::uint32_t t = 0; t < w->trackCount; ++t) {
    BoundTrack& track = w->tracks[t];
    track.base = FindGeometry(w, track.baseName);
    if (track.base < 0 && report) {
      HiErrorPrintf("Morph オリジナル モーフジオメトリ発見できませんでした [%s]", track.baseName);
      return HIG_INVALID_DATA;
    }
    for (std::uint32_t k = 0; k < track.targets; ++k) {
      BoundTarget& target = w->targets[track.firstTarget + k];
      target.geometry = FindGeometry(w, target.name);
      if (target.geometry < 0 && report) {
        HiErrorPrintf("Morph ターゲット モーフジオメトリ発見できませんでした [%s]", target.name);
        return HIG_INVALID_DATA;
      }
    }
  }
  const bool twoHalves = w->shapeArgs && w->shapeArgs->doubleBuffer;
  for (std::uint32_t g = 0; g < w->geometryCount; ++g) {
    const BoundGeometry& geometry = w->geometries[g];
    for (std::uint32_t r = 0; r < geometry.refs; ++r) {
      BoundRef& ref = w->refs[geometry.firstRef + r];
      if (const int status = BindRef(shapePlug, geometry, ref, twoHalves); status != HIG_OK) return status;
      if (ref.positions[0] == nullptr && report) {
        HiErrorPrintf("Morph 想定外！ ベースモーフ発見できませんでした。 [%s]", ref.name);
        return HIG_INVALID_DATA;
      }
    }
  }
  // Comes last because it compares geometry indices, which must be resolved for bases and targets
  // first.
  for (std::uint32_t t = 0; t < w->trackCount; ++t)
    if (const int status = CheckTargets(w, w->tracks[t]); status != HIG_OK) return status;
  return HIG_OK;
}

// After binding without reports (cache mode): what stayed unbound is told and left out.
int CheckBinding(MorphWork* w) {
  // A missing base or target only silences its track and leaves the status at HIG_OK. A reference
  // without an output makes the status HIG_INVALID_DATA, which Bind passes on.
  int status = HIG_OK;
  for (std::uint32_t t = 0; t < w->trackCount; ++t) {
    BoundTrack& track = w->tracks[t];
    if (track.base < 0) HiErrorPrintf("Morph オリジナル シェイプ発見できませんでした [%s]", track.baseName);
    for (std::uint32_t k = 0; k < track.targets; ++k) {
      if (w->targets[track.firstTarget + k].geometry >= 0) continue;
      HiErrorPrintf("Morph ターゲット シェイプ発見できませんでした [%s]",
                    w->targets[track.firstTarget + k].name);
      // One missing target takes the whole track out of play. The loop goes on so that every
      // missing target is named.
      track.base = -1;
    }
  }
  for (std::uint32_t r = 0; r < w->refCount; ++r) {
    if (w->refs[r].positions[0] != nullptr) continue;
    HiErrorPrintf("Morph ベースモーフ発見できませんでした。 [%s]", w->refs[r].name);
    w->refs[r].count = 0;
    status = HIG_INVALID_DATA;
  }
  return status;
}

// Serves both the first set-up and a rebind. On failure the work record may hold a partly filled
// block, and the caller must free that block and the record.
int Bind(HiGPlugBlock* plug, MorphWork* w) {
  HiMemFree(w->bound);
  w->bound = nullptr;
  // The null arrays are what turn the first ReadTracks and ReadGeometries calls into counting
  // passes, so they must be cleared even on a rebind.
  w->tracks = nullptr, w->targets = nullptr, w->geometries = nullptr, w->refs = nullptr;
  auto* data =
      static_cast<HiPMorphHeader*>(HiGGetPlugData(plug, HiGTypeWord0(HIG_KIND_MORPH), HiGTypeWord1(1)));
  if (data == nullptr) return MorphError(kErrNull);
  // The relocated flag tells the view which form the references in this block have.
  const HiPBlockView view(data, data->relocated != 0);
  if (view.Size() < 32) return Refuse("the head");
  if (data->version != 5) {
    HiErrorPrintf("morph バージョン違う!");
    return HIG_INVALID_DATA;
  }
  const bool cacheMode = GetHiPlugCacheMode() != 0;
  HiGPlugBlock* shapePlug = sceHiPlugGetPluginCache(cacheMode ? HIP_CACHE_SHAPE_SHARED : HIP_CACHE_SHAPE);
  if (shapePlug == nullptr) {
    HiErrorPrintf("想定外");
    return HIG_INVALID_DATA;
  }
  w->shapeArgs = HiShape_GetArgs(shapePlug);
  void* geometries = HiShape_GetMorphData(shapePlug);
  if (geometries == nullptr) return MorphError(kErrNull);
  const HiPBlockView geometryView(geometries, false);
  // Both blocks are checked in full before the allocation, and the counts found here give its
  // size.
  if (!ReadTracks(view, data, w)) return Refuse("a track");
  if (!ReadGeometries(geometryView, w)) return Refuse("a morph geometry");

  const std::size_t bytes = sizeof(BoundTrack) * w->trackCount + sizeof(BoundTarget) * w->targetCount +
                            sizeof(BoundGeometry) * w->geometryCount + sizeof(BoundRef) * w->refCount;
  // The minimum of 16 bytes keeps data without tracks or geometries from asking for zero bytes, so
  // a null result means only that memory ran out.
  w->bound = HiMemAlloc(static_cast<std::uint32_t>(std::max<std::size_t>(bytes, 16)), __FILE__, __LINE__);
  if (w->bound == nullptr) return MorphError(kErrMemory);
  auto* at = static_cast<std::uint8_t*>(w->bound);
  // The four arrays lie back to back. Each record type contains pointers, so its size is a
  // multiple of pointer alignment and the next array starts aligned.
  w->tracks = reinterpret_cast<BoundTrack*>(at);
  at += sizeof(BoundTrack) * w->trackCount;
  w->targets = reinterpret_cast<BoundTarget*>(at);
  at += sizeof(BoundTarget) * w->targetCount;
  w->geometries = reinterpret_cast<BoundGeometry*>(at);
  at += sizeof(BoundGeometry) * w->geometryCount;
  w->refs = reinterpret_cast<BoundRef*>(at);
  // The second pass reads the same unchanged data, so its result needs no test.
  ReadTracks(view, data, w);
  ReadGeometries(geometryView, w);

  w->data = data;
  // Only outside cache mode is a missing name an immediate failure.
  int status = BindToShape(w, shapePlug, !cacheMode);
  if (status == HIG_OK && cacheMode) status = CheckBinding(w);
  return status;
}

// --- Evaluation ------------------------------------------------------------------------------------

void Blend(MorphWork* w, const BoundTrack& track, int b) {
  // Each output is the base plus the weighted differences of the targets. A base x of 10 with
  // targets at 14 and 20, weighted 0.5 and 0.1, gives 10 + 2 + 1 = 13. Starting from the base data
  // each time, never from the last output, keeps errors from building up.
  const BoundGeometry& base = w->geometries[track.base];
  for (std::uint32_t r = 0; r < base.refs; ++r) {
    const BoundRef& ref = w->refs[base.firstRef + r];
    float* positions = ref.positions[b];
    // Normals are written only when the reference has base normals and this buffer has a place for
    // them.
    float* normals = ref.baseNormals ? ref.normals[b] : nullptr;
    if (positions == nullptr) continue;
    for (std::uint32_t k = 0; k < ref.count; ++k) {
      const float* bp = ref.basePositions + 4 * k;
      const float* bn = normals ? ref.baseNormals + 4 * k : nullptr;
      float p[3] = {bp[0], bp[1], bp[2]}, n[3] = {0, 0, 0};
      if (bn) n[0] = bn[0], n[1] = bn[1], n[2] = bn[2];
      for (std::uint32_t t = 0; t < track.targets; ++t) {
        const BoundTarget& target = w->targets[track.firstTarget + t];
        if (target.weight == 0.0f || target.geometry < 0) continue;
        // The same r and k index both geometries without a further check; CheckTargets established
        // at binding that the target reaches that far.
        const BoundRef& other = w->refs[w->geometries[target.geometry].firstRef + r];
        const float* tp = other.basePositions + 4 * k;
        for (int c = 0; c < 3; ++c) p[c] += (tp[c] - bp[c]) * target.weight;
        // A target without normals moves positions only. The summed normal is not scaled back to
        // unit length.
        if (bn && other.baseNormals) {
          const float* tn = other.baseNormals + 4 * k;
          for (int c = 0; c < 3; ++c) n[c] += (tn[c] - bn[c]) * target.weight;
        }
      }
      // Only three floats are written, so a fourth component or other data between two elements
      // stays as it was.
      std::memcpy(positions + std::size_t{k} * ref.positionStride, p, sizeof p);
      if (normals) std::memcpy(normals + std::size_t{k} * ref.normalStride, n, sizeof n);
    }
  }
}

// For each track this finds the pair of keys around the frame, interpolates the target weights,
// and blends only if a weight differs from the one last applied to this buffer.
void Evaluate(MorphWork* w, std::uint32_t frame, int b) {
  // Each track reduces the running frame by its length, and the next starts from that.
  std::uint32_t f = frame;
  for (std::uint32_t t = 0; t < w->trackCount; ++t) {
    const BoundTrack& track = w->tracks[t];
    if (track.n == 0) continue;
    // With lengths 40 and 100, frame 130 becomes 10 for the first track and stays 10 for the
    // second. The base test follows this line, so an unbound track still reduces the frame for
    // later ones, while a track without keys does not.
    f = track.length ? f % track.length : 0;  // a track without length plays frame 0
    if (track.base < 0) continue;
    int i = 0, j = 0;
    // A track with a single key keeps i and j at 0 and so holds that key's weights.
    if (track.n >= 2) {
      i = HiPlugAnime_FindKey(track.n, track.keys, static_cast<int>(f));
      if (i < 0) continue;  // keys that do not hold this frame
      // At the last key j equals i, which makes the span 0 and u 0, so the last weights hold.
      j = std::min(i + 1, track.n - 1);
    }
    // Keys at 10 and 20 with frame 14 give a span of 10 and u = 0.4; weights of 0 and 1 then blend
    // to 0.4.
    const int span = track.keys[j] - track.keys[i];
    const float u =
        span > 0 ? static_cast<float>(static_cast<int>(f) - track.keys[i]) / static_cast<float>(span) : 0.0f;
    bool changed = false;
    for (std::uint32_t k = 0; k < track.targets; ++k) {
      BoundTarget& target = w->targets[track.firstTarget + k];
      if (target.geometry < 0) continue;
      const float weight = target.weights ? (1.0f - u) * target.weights[i] + u * target.weights[j] : 0.0f;
      float& last = w->geometries[target.geometry].weight[b];
      // The loop does not stop at the first change, because Blend needs the new weight of every
      // target. The comparison is per buffer, so a weight that has settled is still applied once
      // to the other half.
      changed = changed || weight != last;
      last = weight;
      target.weight = weight;
    }
    if (changed) Blend(w, track, b);
  }
}

int OutputBuffer(const MorphWork* w) {
  // The low bit of half selects the buffer to write; a single-buffered shape uses buffer 0.
  return w->shapeArgs && w->shapeArgs->doubleBuffer ? static_cast<int>(w->shapeArgs->half & 1) : 0;
}

void End(HiGPlugBlock* plug, MorphWork* w) {
  HiMemFree(w->bound);
  HiMemFree(w);
  plug->work = 0;
  plug->args = 0;
  // Leaves the slot alone when another plug has taken it over.
  if (sceHiPlugGetPluginCache(HIP_CACHE_MORPH) == plug) sceHiPlugSetPluginCache(HIP_CACHE_MORPH, nullptr);
}

}  // namespace

int HiPlugMorph(HiGPlugBlock* plug, int code) {
  switch (code) {
    case HIG_PROCESS_INIT: {
      auto* w = static_cast<MorphWork*>(HiMemAlloc(sizeof(MorphWork), __FILE__, __LINE__));
      if (w == nullptr) return MorphError(kErrMemory);
      // Bind frees the previous bound block first, so that pointer must be null on a new record.
      std::memset(w, 0, sizeof(MorphWork));
      if (const int status = Bind(plug, w); status != HIG_OK) {
        HiMemFree(w->bound);
        HiMemFree(w);
        return status;
      }
      w->frame = 0;
      // The work address and the cache slot are set only after a successful binding; on failure
      // the record is freed and neither is touched.
      plug->work = addr32::ToAddr(w);
      sceHiPlugSetPluginCache(HIP_CACHE_MORPH, plug);
      return HIG_OK;
    }
    case HIG_PROCESS_PRE_CALC: {
      MorphWork* w = WorkOf(plug);
      if (w == nullptr) return MorphError(kErrNoWork);
      if (auto* args = static_cast<HiPMorphArgs*>(addr32::FromAddr(plug->args))) {
        // A frame given by the owner replaces the plug's own counter, and play goes on from there
        // once useFrame is cleared. outFrame reports the frame evaluated now, before the counter
        // moves on.
        if (args->useFrame) w->frame = args->frame;
        args->outFrame = w->frame;
      }
      Evaluate(w, w->frame, OutputBuffer(w));
      w->frame += 1;
      return HIG_OK;
    }
    // The blend has already been written to the vertex data in PRE_CALC.
    case HIG_PROCESS_POST_CALC:
      return HIG_OK;
    case HIG_PROCESS_END: {
      MorphWork* w = WorkOf(plug);
      if (w == nullptr) return MorphError(kErrNoWork);
      End(plug, w);
      return HIG_OK;
    }
    case HIG_PROCESS_RELOAD:
      // Takes the cache slot again without renewing the binding.
      sceHiPlugSetPluginCache(HIP_CACHE_MORPH, plug);
      return HIG_OK;
    default:
      HiErrorPrintf("想定外");
      return HIG_OK;
  }
}

int HiPlugMorph_GetLength(HiGPlugBlock* plug) {
  const MorphWork* w = WorkOf(plug);
  int length = 0;
  // The length of the longest track, or 0 when there is no work record or no track.
  for (std::uint32_t t = 0; w && t < w->trackCount; ++t) length = std::max<int>(length, w->tracks[t].length);
  return length;
}

int HiPlugMorph_Rebind(HiGPlugBlock* plug) {
  MorphWork* w = WorkOf(plug);
  if (w == nullptr) return MorphError(kErrMemory);
  // The frame counter survives, so play continues where it was. The new geometry records start
  // with weights of -1, which makes the next evaluation write the outputs again.
  const int status = Bind(plug, w);
  if (status != HIG_OK) {
    // Nothing half-bound is kept: the plug goes on without a work record, as after a failed set-up.
    HiMemFree(w->bound);
    HiMemFree(w);
    plug->work = 0;
    if (sceHiPlugGetPluginCache(HIP_CACHE_MORPH) == plug) sceHiPlugSetPluginCache(HIP_CACHE_MORPH, nullptr);
  }
  return status;
}

int HiPlugMorph_Reset(HiGPlugBlock* plug) {
  MorphWork* w = WorkOf(plug);
  if (w == nullptr) return MorphError(kErrNoWork);
  for (std::uint32_t k = 0; k < w->targetCount; ++k) w->targets[k].weight = -1.0f;
  // These are the weights Evaluate compares with; -1 in both buffers makes the frame 0 weights
  // count as changed.
  for (std::uint32_t g = 0; g < w->geometryCount; ++g)
    w->geometries[g].weight[0] = w->geometries[g].weight[1] = -1.0f;
  const int buffers = w->shapeArgs && w->shapeArgs->doubleBuffer ? 2 : 1;
  // Writes frame 0 into every buffer in use, so neither half shows an older pose. The plug's own
  // frame counter is not changed.
  for (int b = 0; b < buffers; ++b) Evaluate(w, 0, b);
  return HIG_OK;
}

// Lets the next error be printed even if it is the same as the last one.
void HiPlugMorph_ResetForTest() { g_lastError = -1; }
