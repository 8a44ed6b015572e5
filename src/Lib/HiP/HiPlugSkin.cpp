// The skin plug-in: set-up (data blocks found and checked, skinned groups bound to the shapes,
// bones bound to the hierarchy's matrices by name) and the per-frame skinning on the processor.
#include "Lib/HiP/HiPlugSkin.h"

#include <cstring>

#include "Addr32.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPBaseMatrix.h"
#include "Lib/HiP/HiPBlockView.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/HiP/HiPlugHrchy.h"
#include "Lib/HiP/HiPlugShape.h"
#include "Lib/Utillty/HiError.h"
#include "qmk/console/VuMath.h"

namespace {

// Set-up resolves names once and keeps the results as 32-bit addresses, so the per-frame path does
// no name search. HiPlugSkin receives the process codes. INIT has SetUp check the data blocks,
// bind the weight entries to shape groups and the bones to hierarchy matrices; PRE_CALC has Frame
// rebuild the skin matrices and then write the skinned vertices through SkinEntry. The shape and
// hierarchy plugs must already stand in their cache slots when INIT runs. In cache mode the work
// records also form a chain, which END has to leave before its record is freed.
struct SkinWork {
  Matrix4* bind;         // SKIN_LB
  Matrix4* skin;         // SKIN_LW
  std::uint32_t* bones;  // SKIN_BW: current-matrix addresses, then name offsets
  HiSkinWeightHeader* weights;
  void* baseMatrices;
  HiGPlugBlock* plug;
  SkinWork* next;  // the chain of cache slot 17
  HiShapeArgs* shapeArgs;
  HiGPlugBlock* shapePlug;
  std::uint32_t boneSlots;  // bone entries in the data
  std::uint32_t present;    // of them, those with a name
  HiSkinEntry* entries;
  HiSkinVertex* vertices;
  std::uint32_t vertexCount;
};

struct ErrorRow {
  const char* message;
  int result;
};
const ErrorRow kErrors[] = {
    {"HiP Skin : can't allocate memory\n", HIG_NO_MEMORY},
    {"HiP Skin : can't find SKIN_LB\n", HIG_INVALID_DATA},
    {"HiP Skin : can't find SKIN_LW\n", HIG_INVALID_DATA},
    {"HiP Skin : can't find SKIN_BW\n", HIG_INVALID_DATA},
    {"HiP Skin : can't find BASEMATRIX\n", HIG_INVALID_DATA},
    {"HiP Skin : can't find SHAPE_DATA\n", HIG_INVALID_DATA},
    {"HiP Skin : plug stack is null\n", HIG_INVALID_DATA},
    {"HiP Skin : illegal shape data format\n", HIG_INVALID_DATA},
    {"HiP Skin : illegal skin function\n", HIG_INVALID_DATA},
};
// Each value is an index into kErrors, so a new error needs its row and its constant at the same
// position.
enum {
  kErrMemory = 0,
  kErrLb = 1,
  kErrLw = 2,
  kErrBw = 3,
  kErrBaseMatrix = 4,
  kErrShapeData = 5,
  kErrNoWork = 6,
  kErrFormat = 7,
  kErrFunction = 8,
};
// Row index of the error reported last. -1 equals no row, so the first error after the start or a
// reset is printed.
int g_lastError = -1;

// Prints an error only when it differs from the one before, which keeps a fault that recurs each
// frame from flooding the log: rows 3, 3, 5, 3 give three lines. The result code is returned
// whether or not a line was printed.
int SkinError(int index) {
  if (index != g_lastError) {
    g_lastError = index;
    HiGGetWorkArea()->lastError = kErrors[index].message;
    HiErrorPrintf("%s", kErrors[index].message);
  }
  return kErrors[index].result;
}

// Null both for a null plug and for a plug whose work word is 0, so callers need one test for
// either case.
SkinWork* WorkOf(const HiGPlugBlock* plug) {
  return plug ? static_cast<SkinWork*>(addr32::FromAddr(plug->work)) : nullptr;
}

// Both slots follow the cache mode at the moment of the call, so the mode has to be the one under
// which the shape and hierarchy plugs registered themselves.
int ShapeSlot() { return GetHiPlugCacheMode() ? HIP_CACHE_SHAPE_SHARED : HIP_CACHE_SHAPE; }
int HrchySlot() { return GetHiPlugCacheMode() ? HIP_CACHE_HRCHY_SHARED : HIP_CACHE_HRCHY; }

// A matrix block (bind or skin matrices) of at least `bones` matrices; null when it holds fewer.
Matrix4* Matrices(void* payload, std::uint32_t bones) {
  const HiPBlockView view(payload, false);
  // The head stands at byte 16 and the matrices start at byte 32. A block with more matrices than
  // bones is accepted; for 3 bones, 192 bytes from byte 32 on are asked for.
  const auto* head = view.AtOffset<HiSkinHeader>(16, sizeof(HiSkinHeader));
  if (head == nullptr || head->count < bones) return nullptr;
  return view.AtOffset<Matrix4>(32, 64ull * bones);
}

// Binds each entry to its shape, geometry and vertex group (and the group's second-half copy).
int BindEntries(SkinWork* w, const HiPBlockView& view) {
  HiGPlugBlock* shapePlug = sceHiPlugGetPluginCache(ShapeSlot());
  if (shapePlug == nullptr) {
    HiErrorPrintf("想定外");
    return HIG_INVALID_DATA;
  }
  if (shapePlug->work == 0) return SkinError(kErrShapeData);  // its set-up failed
  w->shapeArgs = HiShape_GetArgs(shapePlug);
  w->shapePlug = shapePlug;
  // The shape plug may have no argument record; the vertices are then treated as a single copy.
  const bool twoHalves = w->shapeArgs && w->shapeArgs->doubleBuffer;
  for (std::uint32_t e = 0; e < w->weights->entries; ++e) {
    HiSkinEntry& entry = w->entries[e];
    // The bound words are cleared before the lookups, so an entry whose binding fails holds no
    // address from an earlier binding.
    entry.shape = entry.boundGroup = entry.copy = 0;
    const char* name = view.Name(entry.shapeName);
    HiShapeRecord* shape = name ? HiShape_FindShape(shapePlug, name) : nullptr;
    if (shape == nullptr) {
      HiErrorPrintf("no sceHiPlugShapeDataHead");
      return HIG_INVALID_DATA;
    }
    HiShapeGeometry* geometry = HiShape_GetGeometry(shape, entry.geometry);
    if (geometry == nullptr) {
      HiErrorPrintf("no sceHiPlugShapeMatHead");
      return HIG_INVALID_DATA;
    }
    HiShapeGroup* group = HiShape_GetGroup(geometry, entry.group);
    if (group == nullptr) {
      HiErrorPrintf("no sceHiPlugShapeGeoHead");
      return HIG_INVALID_DATA;
    }
    // The entry's vertices must be records of the block and fit the group they are written to.
    if (entry.first > w->vertexCount || entry.count > w->vertexCount - entry.first ||
        entry.count > group->count || (entry.count > 0 && HiShapeGeo_GetVertex(shape, group, 0) == nullptr))
      return SkinError(kErrFormat);
    // Reached only once the names, indices and ranges have passed. SkinEntry relies on this and
    // follows the addresses without testing them again.
    entry.shape = addr32::ToAddr(shape);
    entry.boundGroup = addr32::ToAddr(group);
    if (twoHalves) entry.copy = addr32::ToAddr(HiShape_GetHalfArray(shapePlug, group, 0));
  }
  return HIG_OK;
}

// Stores in each bone slot the address of the hierarchy's world matrix, not a copy, so Frame reads
// the pose of the moment. A slot with name word 0 stays empty, but a name that can't be found ends
// the set-up.
int BindBones(SkinWork* w, const HiPBlockView& view) {
  HiGPlugBlock* hrchy = sceHiPlugGetPluginCache(HrchySlot());
  w->present = 0;
  for (std::uint32_t i = 0; i < w->boneSlots; ++i) {
    // The table is two runs of boneSlots words. With 3 slots, words 0 to 2 receive the addresses
    // and words 3 to 5 hold the name offsets, so slot 1 takes its name from word 4.
    const std::uint32_t nameWord = w->bones[w->boneSlots + i];
    w->bones[i] = 0;
    if (nameWord == 0) continue;  // no bone in this slot
    const char* name = view.Name(nameWord);
    HiPBaseMatrixRecord* record = name && hrchy ? HiPlugHrchy_FindRecord(hrchy, name) : nullptr;
    if (record == nullptr) {
      HiErrorPrintf("スキン ベースマトリクス発見できず %s", name ? name : "");
      return HIG_INVALID_DATA;
    }
    // The address of the matrix inside the record, which Frame casts straight back to a Matrix4.
    w->bones[i] = addr32::ToAddr(&record->world);
    ++w->present;
  }
  return HIG_OK;
}

// Counts every vertex record's weights; the bones a record uses must be bones of the data.
bool CountWeights(SkinWork* w) {
  for (std::uint32_t v = 0; v < w->vertexCount; ++v) {
    HiSkinVertex& vertex = w->vertices[v];
    vertex.weights = 0;
    // The comparison adds 1 for each non-zero weight: weights 0.75, 0.25, 0, 0 give 2. SkinEntry
    // picks its path by this count.
    for (int k = 0; k < 4; ++k) vertex.weights += vertex.weight[k] != 0.0f;
  }
  // BindEntries has already kept first + count within vertexCount, so the sum can't wrap and the
  // records exist. Bone 0 is checked even at weight 0, because SkinEntry uses it for normals and
  // for vertices with at most one weight.
  for (std::uint32_t e = 0; e < w->weights->entries; ++e) {
    const HiSkinEntry& entry = w->entries[e];
    for (std::uint32_t v = entry.first; v < entry.first + entry.count; ++v) {
      const HiSkinVertex& vertex = w->vertices[v];
      for (int k = 0; k < 4; ++k)
        if ((k == 0 || vertex.weight[k] != 0.0f) && vertex.bone[k] >= w->boneSlots) return false;
    }
  }
  return true;
}

// Fills the work record, or returns the first failure and leaves the freeing to the caller. The
// order matters: boneSlots sizes the matrix checks, and CountWeights needs both boneSlots and the
// entry ranges checked by BindEntries.
int SetUp(HiGPlugBlock* plug, SkinWork* w) {
  void* lb = HiGGetPlugData(plug, HISKIN_TYPE_WORD0, HISKIN_LB_WORD1);
  if (lb == nullptr) return SkinError(kErrLb);
  void* lw = HiGGetPlugData(plug, HISKIN_TYPE_WORD0, HISKIN_LW_WORD1);
  if (lw == nullptr) return SkinError(kErrLw);
  void* bw = HiGGetPlugData(plug, HISKIN_TYPE_WORD0, HISKIN_BW_WORD1);
  if (bw == nullptr) return SkinError(kErrBw);
  void* weights = HiGGetPlugData(plug, HISKIN_TYPE_WORD0, HISKIN_WEIGHT_WORD1);
  // Required even when the plug has no vertex weights.
  w->baseMatrices = HiGGetPlugData(plug, HISHAPE_TYPE_WORD0, HISHAPE_MATRIX_WORD1);
  if (w->baseMatrices == nullptr) return SkinError(kErrBaseMatrix);
  w->plug = plug;

  // Every block must hold what its counts promise: the bones' two words each, a matrix per bone.
  const HiPBlockView bones(bw, false);
  const auto* bwHead = bones.AtOffset<HiSkinHeader>(16, sizeof(HiSkinHeader));
  if (bwHead == nullptr) return SkinError(kErrFormat);
  w->boneSlots = bwHead->count;
  // Two words of 4 bytes per slot make 8 bytes. The 64-bit factor keeps a huge count in the data
  // from wrapping to a small size that would pass the check.
  w->bones = bones.AtOffset<std::uint32_t>(32, 8ull * w->boneSlots);
  w->bind = Matrices(lb, w->boneSlots);
  w->skin = Matrices(lw, w->boneSlots);
  if (w->bones == nullptr || w->bind == nullptr || w->skin == nullptr) return SkinError(kErrFormat);

  // Vertex weights are optional. Without them the plug still computes its skin matrices each frame
  // but writes no vertices.
  if (weights != nullptr) {
    const HiPBlockView view(weights, false);
    w->weights = view.AtOffset<HiSkinWeightHeader>(16, sizeof(HiSkinWeightHeader));
    if (w->weights == nullptr) return SkinError(kErrFormat);
    const std::uint64_t recordsAt = 32 + 32ull * w->weights->entries;
    w->entries = view.AtOffset<HiSkinEntry>(32, 32ull * w->weights->entries);
    if (w->entries == nullptr) return SkinError(kErrFormat);
    // The number of records isn't stored; it is what fits behind the entries. With 2 entries the
    // records start at byte 96, so a block of 736 bytes holds (736 - 96) / 64 = 10. The entries
    // were checked to fit first, which keeps the subtraction from going below zero.
    w->vertexCount = static_cast<std::uint32_t>((view.Size() - recordsAt) / 64);
    w->vertices = view.AtOffset<HiSkinVertex>(recordsAt, 64ull * w->vertexCount);
    if (const int status = BindEntries(w, view); status != HIG_OK) return status;
  }
  if (const int status = BindBones(w, bones); status != HIG_OK) return status;
  if (w->weights != nullptr && !CountWeights(w)) return SkinError(kErrFormat);
  return HIG_OK;
}

// The rotation part: (x, y, z) times the upper 3 x 3 of m.
Vector4 Rotate(const Matrix4& m, const float* v) {
  return {v[0] * m.m[0][0] + v[1] * m.m[1][0] + v[2] * m.m[2][0],
          v[0] * m.m[0][1] + v[1] * m.m[1][1] + v[2] * m.m[2][1],
          v[0] * m.m[0][2] + v[1] * m.m[1][2] + v[2] * m.m[2][2], 0.0f};
}

// Recomputes one vertex group from its bind-pose records, which are only read, so errors don't
// build up from frame to frame. `half` selects the copy of the vertex arrays to write, `mode` the
// correction matrix.
void SkinEntry(const SkinWork* w, const HiSkinEntry& entry, int half, std::uint32_t mode) {
  auto* shape = static_cast<HiShapeRecord*>(addr32::FromAddr(entry.shape));
  auto* group = static_cast<HiShapeGroup*>(addr32::FromAddr(entry.boundGroup));

  // The correction by the skinned shape's base matrix: mode 0 takes the result back into the shape's
  // own space (the base matrix then places it), modes 1 and 2 apply the base matrix itself; a shape
  // without one is not corrected.
  Matrix4 correction;
  // The unit matrix stands for a shape without a base matrix, so the loop can apply the correction
  // without a test.
  MatUnit(correction);
  if (shape->baseMatrix != 0) {
    const Matrix4& base = static_cast<HiPBaseMatrixRecord*>(addr32::FromAddr(shape->baseMatrix))->world;
    if (mode == 0)
      MatInverse(correction, base);
    else
      correction = base;
  }
  float* positions = HiShapeGeo_GetVertex(shape, group, 0);
  float* normals = HiShapeGeo_GetNormal(shape, group, 0);
  // Half 1 is used only when set-up bound a copy; otherwise the group's own arrays are written.
  // The position address was bound at set-up, while the normals' address is looked up here.
  if (half == 1 && entry.copy != 0) {
    positions = static_cast<float*>(addr32::FromAddr(entry.copy));
    normals = HiShape_GetHalfArray(w->shapePlug, group, 1);
  }
  // The strides come in bytes and are divided by 4 because they step float pointers: 16 bytes
  // become 4 floats.
  const std::uint32_t pStride = HiShape_ElementStride(shape, 0) / 4,
                      nStride = HiShape_ElementStride(shape, 1) / 4;
  for (std::uint32_t k = 0; k < entry.count; ++k) {
    const HiSkinVertex& v = w->vertices[entry.first + k];
    const Vector4 at{v.position[0], v.position[1], v.position[2], 1.0f};
    // The fourth component stays 1 through the blend, so the correction's translation is applied
    // in full.
    Vector4 p{0, 0, 0, 1};
    // With at most one weight the vertex follows bone 0 entirely and the weight's value is not
    // applied.
    if (v.weights <= 1) {
      MatApply(p, w->skin[v.bone[0]], at);
    } else if (v.weights <= 4) {
      for (int b = 0; b < 4; ++b) {
        if (v.weight[b] == 0.0f) continue;
        Vector4 q;
        MatApply(q, w->skin[v.bone[b]], at);
        // The weights are used as they stand, without being scaled to a sum of 1. Weights 0.75 and
        // 0.25 on x values 4 and 8 give 3 + 2 = 5.
        p.x += v.weight[b] * q.x, p.y += v.weight[b] * q.y, p.z += v.weight[b] * q.z;
      }
    } else {
      HiErrorPrintf("skin ウエイト数が想定外です");
      continue;
    }
    Vector4 out;
    MatApply(out, correction, p);
    // Twelve bytes cover x, y and z, so a fourth component in the destination keeps its value.
    if (positions) std::memcpy(positions + std::size_t{k} * pStride, &out, 12);
    if (normals) {
      // Normals turn with bone 0 alone, whatever the other weights are, and are not brought back
      // to unit length. Their fourth component is written as 0.
      const Vector4 turned = Rotate(w->skin[v.bone[0]], v.normal);
      const Vector4 n = Rotate(correction, &turned.x);
      std::memcpy(normals + std::size_t{k} * nStride, &n, 16);
    }
  }
}

// Brings the skin matrices up to date first, since SkinEntry reads them for all entries.
int Frame(SkinWork* w) {
  for (std::uint32_t i = 0; i < w->boneSlots; ++i) {
    const auto* current = static_cast<const Matrix4*>(addr32::FromAddr(w->bones[i]));
    // The skin matrix of an empty slot is left as it is in the data block.
    if (current == nullptr) continue;  // no bone in this slot
    MatMul(w->skin[i], *current, w->bind[i]);
  }
  if (w->weights == nullptr) return HIG_OK;
  // One word carries two values: 0x00010003 is function 3 with matrix mode 1. Functions 0, 1 and 3
  // take the same path here. The skin matrices have already been updated when the word is refused.
  const std::uint32_t function = w->weights->function & 0xFFFF, mode = w->weights->function >> 16;
  if ((function != 0 && function != 1 && function != 3) || mode > 2) return SkinError(kErrFunction);
  // Read every frame because the shape plug's half can change; without double buffering it is 0.
  const int half = w->shapeArgs && w->shapeArgs->doubleBuffer ? static_cast<int>(w->shapeArgs->half & 1) : 0;
  for (std::uint32_t e = 0; e < w->weights->entries; ++e) SkinEntry(w, w->entries[e], half, mode);
  return HIG_OK;
}

// Takes a record out of the chain. If its plug is the head, the slot moves on to the next plug or
// to null; otherwise the walk finds the predecessor and links past it. A record that was never
// chained is simply not found.
void Unchain(HiGPlugBlock* plug, SkinWork* w) {
  HiGPlugBlock* head = sceHiPlugGetPluginCache(HIP_CACHE_SKIN_SECOND);
  if (head == plug) {
    sceHiPlugSetPluginCache(HIP_CACHE_SKIN_SECOND, w->next ? w->next->plug : nullptr);
  } else {
    for (SkinWork* at = WorkOf(head); at != nullptr; at = at->next) {
      if (at->next == w) {
        at->next = w->next;
        break;
      }
    }
  }
  w->next = nullptr;
}

}  // namespace

int HiPlugSkin(HiGPlugBlock* plug, int code) {
  switch (code) {
    case HIG_PROCESS_INIT: {
      auto* w = static_cast<SkinWork*>(HiMemAlloc(sizeof(SkinWork), __FILE__, __LINE__));
      if (w == nullptr) return SkinError(kErrMemory);
      std::memset(w, 0, sizeof(SkinWork));
      // The plug's work word and the cache slots are still untouched here, so a failed set-up can
      // free the record without leaving a reference to it there.
      if (const int status = SetUp(plug, w); status != HIG_OK) {
        HiMemFree(w);
        return status;
      }
      plug->args = 0;
      plug->work = addr32::ToAddr(w);
      // In cache mode the record goes to the end of the chain, so HiSkin_GetNext visits the plugs
      // in the order they were set up.
      if (GetHiPlugCacheMode()) {
        SkinWork* last = WorkOf(sceHiPlugGetPluginCache(HIP_CACHE_SKIN_SECOND));
        if (last == nullptr) {
          sceHiPlugSetPluginCache(HIP_CACHE_SKIN_SECOND, plug);
        } else {
          while (last->next) last = last->next;
          last->next = w;
        }
      }
      // In either mode this slot names the plug set up or reloaded last.
      sceHiPlugSetPluginCache(HIP_CACHE_SKIN, plug);
      return HIG_OK;
    }
    case HIG_PROCESS_PRE_CALC: {
      SkinWork* w = WorkOf(plug);
      if (w == nullptr) return SkinError(kErrNoWork);
      return Frame(w);
    }
    case HIG_PROCESS_POST_CALC:
      return HIG_OK;
    case HIG_PROCESS_END: {
      SkinWork* w = WorkOf(plug);
      if (w == nullptr) return SkinError(kErrNoWork);
      // Must come before the free, as the predecessor or the slot would otherwise keep pointing at
      // freed memory.
      Unchain(plug, w);
      if (sceHiPlugGetPluginCache(HIP_CACHE_SKIN) == plug) sceHiPlugSetPluginCache(HIP_CACHE_SKIN, nullptr);
      if (sceHiPlugGetPluginCache(HIP_CACHE_SKIN_SECOND) == plug)
        sceHiPlugSetPluginCache(HIP_CACHE_SKIN_SECOND, nullptr);
      HiMemFree(w);
      plug->work = 0;
      plug->args = 0;
      return HIG_OK;
    }
    // A reload only makes this plug the current one again; the bindings from INIT stay in use.
    case HIG_PROCESS_RELOAD:
      sceHiPlugSetPluginCache(HIP_CACHE_SKIN, plug);
      return HIG_OK;
    default:
      HiErrorPrintf("想定外");
      return HIG_OK;
  }
}

HiShapeArgs* HiSkin_GetShapeArgument(HiGPlugBlock* plug) {
  SkinWork* w = WorkOf(plug);
  return w ? w->shapeArgs : nullptr;
}

// Counts the slots bound by BindBones, so it can be smaller than the number of slots in the data.
int HiSkin_GetBoneCount(HiGPlugBlock* plug) {
  SkinWork* w = WorkOf(plug);
  return w ? static_cast<int>(w->present) : 0;
}

HiGPlugBlock* HiSkin_GetNext(HiGPlugBlock* plug) {
  SkinWork* w = WorkOf(plug);
  return w && w->next ? w->next->plug : nullptr;
}

// Compares the two indices before the name, which spares string compares. `count` is written only
// on a match, so a caller must test the result before reading it.
HiSkinVertex* HiSkin_FindEntry(HiGPlugBlock* plug, const char* shape, std::uint32_t geometry,
                               std::uint32_t group, std::uint32_t* count) {
  SkinWork* w = WorkOf(plug);
  if (w == nullptr || w->weights == nullptr) return nullptr;
  for (std::uint32_t e = 0; e < w->weights->entries; ++e) {
    const HiSkinEntry& entry = w->entries[e];
    const auto* bound = static_cast<const HiShapeRecord*>(addr32::FromAddr(entry.shape));
    if (bound == nullptr || entry.geometry != geometry || entry.group != group) continue;
    if (std::strcmp(static_cast<const char*>(addr32::FromAddr(bound->name)), shape) != 0) continue;
    *count = entry.count;
    // Points into the plug's own records, which SkinEntry reads every frame: a change made through
    // it shows at the next PRE_CALC.
    return w->vertices + entry.first;
  }
  return nullptr;
}

void HiPlugSkin_ResetForTest() { g_lastError = -1; }
