// The texture-coordinate animation plug-in: binding of each track to the geometries of its texture
// name, relocation of the data with every offset checked against its block, and per-frame
// evaluation into the geometries' texture matrices.
#include "Lib/HiP/HiPlugUvAnime.h"

#include <cstring>
#include <initializer_list>

#include "Addr32.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/HiP/HiPlugCamera.h"
#include "Lib/HiP/HiPlugShape.h"
#include "Lib/Utillty/HiError.h"

namespace {

// The geometries a track binds after its first, in track order.
struct ChainedGeometry {
  std::uint32_t track;
  HiShapeGeometry* geometry;
};

// Zeroed when allocated. The record owns only `chained`; the data and shape pointers refer to
// blocks that FreeWork leaves alone.
struct UvAnimeWork {
  HiPTrackHeader* data;
  void* shapeData;
  std::uint32_t frame;
  // Stays null when no track has a second geometry.
  ChainedGeometry* chained;
  std::uint32_t chainedCount;
};

struct ErrorRow {
  const char* message;
  int result;
};
const ErrorRow kErrors[] = {
    {"HiP UV Anime : null pointer\n", HIG_INVALID_VALUE},
    {"HiP UV Anime : the frame number is negative\n", HIG_INVALID_DATA},
    {"HiP UV Anime : the key frame number is negative\n", HIG_INVALID_DATA},
    {"HiP UV Anime : can't allocate memory\n", HIG_NO_MEMORY},
    {"HiP UV Anime : the key value number is negative\n", HIG_INVALID_DATA},
    {"HiP UV Anime : plug stack is null\n", HIG_INVALID_DATA},
    {"HiP UV Anime : Not Version\n", HIG_INVALID_DATA},
};
// Positions in kErrors, so a row inserted or moved there has to be matched here.
enum { kErrNull = 0, kErrMemory = 3, kErrNoWork = 5, kErrVersion = 6 };
// -1 equals no row, so the first error of a run is always printed.
int g_lastError = -1;

// Reports an error once until a different one comes; returns its result code.
int UvError(int index) {
  // A missing work record would otherwise print every frame. Only the previous index is
  // remembered, so errors A, B, A print three times. lastError too is written only on a change,
  // while the result code is returned each time.
  if (index != g_lastError) {
    g_lastError = index;
    HiGGetWorkArea()->lastError = kErrors[index].message;
    HiErrorPrintf("%s", kErrors[index].message);
  }
  return kErrors[index].result;
}

UvAnimeWork* WorkOf(HiGPlugBlock* plug) { return static_cast<UvAnimeWork*>(addr32::FromAddr(plug->work)); }

HiPUvAnimeTrack* TrackOf(HiPTrackHeader* data, std::uint32_t i) {
  return static_cast<HiPUvAnimeTrack*>(HiPTrack_Get(data, i));
}

HiPTrackHeader* DataOf(HiGPlugBlock* plug) {
  return static_cast<HiPTrackHeader*>(HiGGetPlugData(plug, HiGTypeWord0(HIG_KIND_UVANIME), HiGTypeWord1(1)));
}

// Bytes of one key's values: a vector for each component flag set.
std::uint32_t KeyValueSize(std::uint32_t components) {
  std::uint32_t n = 0;
  for (std::uint32_t flag :
       {HIP_UVANIME_TRANSLATION, HIP_UVANIME_ROTATION, HIP_UVANIME_SCALE, HIP_UVANIME_RESERVED})
    if (components & flag) ++n;
  // Translation with scale gives 2 vectors, 32 bytes a key. Flags outside the list add nothing.
  return 16 * n;
}

// Checks the offsets that are followed later: the target name and, when there are keys, both key
// arrays. `name` is left unchecked because nothing here reads through it.
bool CheckData(HiPTrackHeader* data, const HiPTrackBlock& block) {
  for (std::uint32_t t = 0; t < data->tracks; ++t) {
    const HiPUvAnimeTrack* track = TrackOf(data, t);
    bool ok = block.Name(track->target);
    // The sizes are formed in 64 bits, so a huge key count cannot wrap round to a small span that
    // would pass.
    if (ok && track->keys > 0)
      ok = block.Span(track->keyFrames, 4ull * track->keys, 4) &&
           block.Span(track->keyValues, std::uint64_t{KeyValueSize(track->components)} * track->keys, 4);
    if (!ok) {
      HiErrorPrintf("HiP UV Anime : track %u lies outside its data block\n", t);
      return false;
    }
  }
  return true;
}

// Turns offsets into addresses inside the data itself, so it may run only once per loaded block.
void Relocate(HiPTrackHeader* data, std::uint32_t base) {
  for (std::uint32_t t = 0; t < data->tracks; ++t) {
    HiPUvAnimeTrack* track = TrackOf(data, t);
    track->name += base;
    track->target += base;
    // A track without keys keeps its raw key offsets, which CheckData did not test either.
    // Evaluation therefore must not read through them when `keys` is 0.
    if (track->keys == 0) continue;
    track->keyFrames += base;
    track->keyValues += base;
  }
  // The mark stays with the data, so a later INIT on the same block does not add the base twice.
  data->relocated = 1;
}

const char* Text(std::uint32_t address) { return static_cast<const char*>(addr32::FromAddr(address)); }

// Calls f(geometry) for every geometry of the shapes whose texture is `name`.
template <typename F>
void ForEachNamedGeometry(HiShapeHeader* shapes, const char* name, F f) {
  const int count = HiShapeData_GetShapeCount(shapes);
  for (int s = 0; s < count; ++s) {
    HiShapeRecord* shape = HiShapeData_GetShape(shapes, s);
    // A null shape ends this loop before its geometry count is read.
    for (std::uint32_t g = 0; shape != nullptr && g < shape->geometries; ++g) {
      HiShapeGeometry* geometry = HiShape_GetGeometry(shape, g);
      if (geometry != nullptr && geometry->texName != 0 && std::strcmp(Text(geometry->texName), name) == 0)
        f(geometry);
    }
  }
}

// Binds every track; the geometries after each track's first go into the work record's chain.
int BindTracks(UvAnimeWork* work, HiShapeHeader* shapes) {
  // Works in two passes over the same shapes: the first counts, so the chain can be one allocation
  // of exact size, and the second fills it. Tracks that match 3 and 1 geometries need 2 + 0 chain
  // entries.
  HiPTrackHeader* data = work->data;
  std::uint32_t extra = 0;
  for (std::uint32_t t = 0; t < data->tracks; ++t) {
    HiPUvAnimeTrack* track = TrackOf(data, t);
    // The data may still hold the address bound by an earlier INIT. The second pass takes 0 to
    // mean that no first geometry has been found yet.
    track->geometry = 0;
    std::uint32_t found = 0;
    ForEachNamedGeometry(shapes, Text(track->target), [&](HiShapeGeometry*) { ++found; });
    // Refusing an unmatched track guarantees that EvaluateTrack finds a bound geometry, and that
    // `found - 1` below cannot wrap.
    if (found == 0) {
      HiErrorPrintf("Uvアニメ対象のマテリアル発見できず [%s]", Text(track->target));
      return HIG_INVALID_DATA;
    }
    extra += found - 1;
  }
  if (extra > 0) {
    work->chained = static_cast<ChainedGeometry*>(
        HiMemAlloc(static_cast<std::uint32_t>(sizeof(ChainedGeometry) * extra), __FILE__, __LINE__));
    if (work->chained == nullptr) return UvError(kErrMemory);
  }
  for (std::uint32_t t = 0; t < data->tracks; ++t) {
    HiPUvAnimeTrack* track = TrackOf(data, t);
    ForEachNamedGeometry(shapes, Text(track->target), [&](HiShapeGeometry* geometry) {
      if (track->geometry == 0)
        track->geometry = addr32::ToAddr(geometry);
      else
        work->chained[work->chainedCount++] = {t, geometry};
    });
  }
  return HIG_OK;
}

int SetUp(HiGPlugBlock* plug, UvAnimeWork* work) {
  HiPTrackHeader* data = DataOf(plug);
  if (data == nullptr) return UvError(kErrNull);
  const HiPTrackBlock block(data);
  // Must pass before the track records are walked, since CheckData reads each of them.
  if (!block.TableFits()) {
    HiErrorPrintf("HiP UV Anime : the tracks do not fit their data block\n");
    return HIG_INVALID_DATA;
  }
  // An empty track table counts as a failure, so a plug that was set up has at least one track.
  if (data->tracks == 0) return UvError(kErrNull);
  // The plug's own shape data when it has some; the cache's shape plug only when it has none.
  HiShapeHeader* shapes = HiPTrack_ShapeData(plug);
  if (shapes == nullptr) return UvError(kErrNull);
  if (data->format != HIP_UVANIME_FORMAT) return UvError(kErrVersion);
  // A damaged file is refused before anything is relocated or read through its offsets.
  if (!CheckData(data, block)) return HIG_INVALID_DATA;
  if (data->relocated == 0) Relocate(data, addr32::ToAddr(block.Head()));
  // BindTracks takes the data from the work record, so this has to be set before the call.
  work->data = data;
  work->shapeData = shapes;
  return BindTracks(work, shapes);
}

// Serves END as well as a failed INIT: the zeroed record shows a null `chained` when set-up
// stopped early.
void FreeWork(UvAnimeWork* work) {
  if (work->chained) HiMemFree(work->chained);
  HiMemFree(work);
}

// Copied by bytes, so the key values need not have the alignment of Vector4.
Vector4 VectorAt(const std::uint8_t* values, std::uint32_t at) {
  Vector4 v;
  std::memcpy(&v, values + at, sizeof v);
  return v;
}

// The value of one component: linear between keys k and k1, both taken relative to key 0.
Vector4 Interpolate(const std::uint8_t* values, std::uint32_t keySize, std::uint32_t at, std::uint32_t k,
                    std::uint32_t k1, float t) {
  // Key 0 acts as the origin. A translation x of 0.25 at key 0 and 0.75 at key 1 gives, at t =
  // 0.5, 0.5 * 0 + 0.5 * 0.5 = 0.25.
  const Vector4 v0 = VectorAt(values, at);
  const Vector4 a = VectorAt(values, keySize * k + at);
  const Vector4 b = VectorAt(values, keySize * k1 + at);
  const float ax = a.x - v0.x, ay = a.y - v0.y, az = a.z - v0.z;
  const float bx = b.x - v0.x, by = b.y - v0.y, bz = b.z - v0.z;
  return {(1.0f - t) * ax + t * bx, (1.0f - t) * ay + t * by, (1.0f - t) * az + t * bz, 1.0f};
}

void EvaluateTrack(const HiPUvAnimeTrack* track, std::uint32_t frame) {
  const auto* frames = static_cast<const std::uint32_t*>(addr32::FromAddr(track->keyFrames));
  const auto* values = static_cast<const std::uint8_t*>(addr32::FromAddr(track->keyValues));
  const std::uint32_t n = track->keys;
  const std::uint32_t k = n < 2 ? 0 : static_cast<std::uint32_t>(HiPlugCamera_FindSegment(frame, frames, n));
  // A single key holds its value; a frame before the first key, or two keys on one frame, play key k.
  const std::uint32_t k1 = n < 2 ? k : k + 1;
  // With keys on frames 10 and 20, frame 15 gives t = 5 / 10 = 0.5. The tests below keep the
  // unsigned subtractions from wrapping and the divisor from being 0; otherwise t stays 0.
  float t = 0.0f;
  if (k1 != k && frame >= frames[k] && frames[k1] > frames[k])
    t = static_cast<float>(frame - frames[k]) / static_cast<float>(frames[k1] - frames[k]);
  const std::uint32_t keySize = KeyValueSize(track->components);
  auto* geometry = static_cast<HiShapeGeometry*>(addr32::FromAddr(track->geometry));
  Matrix4& m = geometry->texMatrix;
  // Byte offset of the current component within a key. Only components present advance it, so the
  // rotation lies at 16 after a translation and at 0 without one. The order of the tests below
  // must match the stored order.
  std::uint32_t at = 0;
  if (track->components & HIP_UVANIME_TRANSLATION) {
    const Vector4 v = Interpolate(values, keySize, at, k, k1, t);
    m.m[3][0] = v.x, m.m[3][1] = v.y, m.m[3][2] = v.z, m.m[3][3] = 1.0f;
    at += 16;
  }
  if (track->components & HIP_UVANIME_ROTATION) {
    MatRotXYZ(m, m, Interpolate(values, keySize, at, k, k1, t));
    at += 16;
  }
  // The last component read, so `at` is not advanced; a reserved vector only widens the stride
  // between keys.
  if (track->components & HIP_UVANIME_SCALE) {
    const Vector4 v = Interpolate(values, keySize, at, k, k1, t);
    m.m[0][0] *= v.x, m.m[1][1] *= v.y, m.m[2][2] *= v.z;
  }
}

void Evaluate(UvAnimeWork* work, std::uint32_t frame) {
  HiPTrackHeader* data = work->data;
  // Each track reduces the running frame by its last key frame, and the next starts from that.
  std::uint32_t f = frame;
  for (std::uint32_t t = 0; t < data->tracks; ++t) {
    const HiPUvAnimeTrack* track = TrackOf(data, t);
    const auto* frames = static_cast<const std::uint32_t*>(addr32::FromAddr(track->keyFrames));
    // Done before the skips below, so a track that is not played still reduces the frame handed to
    // the next. Without keys the length passed is 0 and `frames` is not read.
    f = HiPTrack_ReduceFrame(f, track->keys ? frames[track->keys - 1] : 0);
    if (track->keys == 0 || track->interpolation == HIP_UVANIME_NONE) continue;
    // An unknown interpolation value is reported and leaves the track's matrices as they were.
    if (track->interpolation != HIP_UVANIME_LINEAR) {
      HiErrorPrintf("想定外");
      continue;
    }
    EvaluateTrack(track, f);
    // Only the first geometry is evaluated; its finished matrix is copied to the others of the
    // track, so they all show the same state.
    const Matrix4& m = static_cast<HiShapeGeometry*>(addr32::FromAddr(track->geometry))->texMatrix;
    for (std::uint32_t c = 0; c < work->chainedCount; ++c)
      if (work->chained[c].track == t) work->chained[c].geometry->texMatrix = m;
  }
}

}  // namespace

int HiPlugUvAnime(HiGPlugBlock* plug, int code) {
  switch (code) {
    case HIG_PROCESS_INIT: {
      auto* work = static_cast<UvAnimeWork*>(HiMemAlloc(sizeof(UvAnimeWork), __FILE__, __LINE__));
      if (work == nullptr) return UvError(kErrMemory);
      std::memset(work, 0, sizeof *work);
      // plug->work is assigned only after success, so a failed INIT does not store the address of
      // the freed record.
      if (const int result = SetUp(plug, work); result != HIG_OK) {
        FreeWork(work);
        return result;
      }
      work->frame = 0;
      plug->work = addr32::ToAddr(work);
      sceHiPlugSetPluginCache(HIP_CACHE_UVANIME, plug);
      return HIG_OK;
    }
    case HIG_PROCESS_PRE_CALC: {
      UvAnimeWork* work = WorkOf(plug);
      if (work == nullptr) return UvError(kErrNoWork);
      if (auto* args = static_cast<HiPTrackArgs*>(addr32::FromAddr(plug->args))) {
        // A frame set here also moves the running count: after frame 30 is forced, the next call
        // without useFrame plays 31.
        if (args->useFrame) work->frame = args->frame;
        // Reports the frame played by this call, before the increment.
        args->outFrame = work->frame;
      }
      Evaluate(work, work->frame);
      work->frame += 1;
      return HIG_OK;
    }
    case HIG_PROCESS_POST_CALC:
      return HIG_OK;
    case HIG_PROCESS_END: {
      UvAnimeWork* work = WorkOf(plug);
      if (work == nullptr) return UvError(kErrNoWork);
      FreeWork(work);
      plug->work = 0;
      plug->args = 0;
      return HIG_OK;
    }
    case HIG_PROCESS_RELOAD:
      // Only registers the plug in the cache again; the work record and its frame are kept.
      sceHiPlugSetPluginCache(HIP_CACHE_UVANIME, plug);
      return HIG_OK;
    default:
      HiErrorPrintf("想定外");
      return HIG_OK;
  }
}

int HiUvAnime_GetLength(HiGPlugBlock* plug) {
  return HiPTrack_Length<HiPUvAnimeTrack>(plug ? DataOf(plug) : nullptr);
}

// Forgets the last error, so the same message can be printed again.
void HiUvAnime_ResetForTest() { g_lastError = -1; }
