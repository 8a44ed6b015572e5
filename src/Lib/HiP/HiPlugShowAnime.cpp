// The visibility animation plug-in: binding of each track to the shape of its name, relocation of
// the data with every offset checked against its block, and per-frame switching of the shapes at
// their key frames.
#include "Lib/HiP/HiPlugShowAnime.h"

#include <cstring>

#include "Addr32.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPBaseMatrix.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/HiP/HiPlugShape.h"
#include "Lib/Utillty/HiError.h"

namespace {

// State kept per plug between calls. It is allocated at INIT, found again through plug->work and
// freed at END; the track data it points to belongs to the plug's data block, not to this record.
struct ShowAnimeWork {
  HiPTrackHeader* data;
  void* shapeData;
  std::uint32_t frame;
};

struct ErrorRow {
  const char* message;
  int result;
};
// Rows are picked by position through the enum below, so a row inserted or moved here must be
// matched there.
const ErrorRow kErrors[] = {
    {"HiP ShowAnime : null pointer\n", HIG_INVALID_VALUE},
    {"HiP ShowAnime : the frame number is negative\n", HIG_INVALID_DATA},
    {"HiP ShowAnime : the key frame number is negative\n", HIG_INVALID_DATA},
    {"HiP ShowAnime : can't allocate memory\n", HIG_NO_MEMORY},
    {"HiP ShowAnime : the key value number is negative\n", HIG_INVALID_DATA},
    {"HiP ShowAnime : plug stack is null\n", HIG_INVALID_DATA},
    {"HiP ShowAnime : Not Version\n", HIG_INVALID_DATA},
};
enum { kErrNull = 0, kErrMemory = 3, kErrNoWork = 5, kErrVersion = 6 };
// Index of the last row reported. -1 matches no row, so the first error is always printed.
int g_lastError = -1;

// Reports an error once until a different one comes; returns its result code.
int ShowError(int index) {
  if (index != g_lastError) {
    g_lastError = index;
    HiGGetWorkArea()->lastError = kErrors[index].message;
    HiErrorPrintf("%s", kErrors[index].message);
  }
  return kErrors[index].result;
}

ShowAnimeWork* WorkOf(HiGPlugBlock* plug) {
  return static_cast<ShowAnimeWork*>(addr32::FromAddr(plug->work));
}

HiPShowAnimeTrack* TrackOf(HiPTrackHeader* data, std::uint32_t i) {
  return static_cast<HiPShowAnimeTrack*>(HiPTrack_Get(data, i));
}

HiPTrackHeader* DataOf(HiGPlugBlock* plug) {
  return static_cast<HiPTrackHeader*>(
      HiGGetPlugData(plug, HiGTypeWord0(HIG_KIND_SHOWANIME), HiGTypeWord1(1)));
}

// Runs while the fields may still be offsets, and stops at the first bad track, so Relocate and
// BindTracks never see a block that failed.
bool CheckData(HiPTrackHeader* data, const HiPTrackBlock& block) {
  for (std::uint32_t t = 0; t < data->tracks; ++t) {
    const HiPShowAnimeTrack* track = TrackOf(data, t);
    bool ok = block.Name(track->target);
    // A track without keys passes on its target name alone, as its arrays are never read. Key
    // frames take 4 bytes each and values 1; 4ull makes the product 64-bit, so a large key count
    // cannot wrap round to a small span.
    if (ok && track->keys > 0)
      ok = block.Span(track->keyFrames, 4ull * track->keys, 4) && block.Span(track->values, track->keys, 1);
    if (!ok) {
      HiErrorPrintf("HiP ShowAnime : track %u lies outside its data block\n", t);
      return false;
    }
  }
  return true;
}

// Turns offsets into addresses in place. A second run would add the base twice, so the flag set at
// the end must be tested before calling.
void Relocate(HiPTrackHeader* data, std::uint32_t base) {
  for (std::uint32_t t = 0; t < data->tracks; ++t) {
    HiPShowAnimeTrack* track = TrackOf(data, t);
    track->name += base;
    track->target += base;
    // Without keys the two array fields stay as loaded; Evaluate does not read through them.
    if (track->keys == 0) continue;
    track->keyFrames += base;
    track->values += base;
  }
  data->relocated = 1;
}

const char* Text(std::uint32_t address) { return static_cast<const char*>(addr32::FromAddr(address)); }

// Needs relocated data, since target is read as an address. The first track without a matching
// shape ends the binding with an error, which makes INIT fail.
int BindTracks(HiPTrackHeader* data, HiGPlugBlock* shapePlug) {
  const int shapes = HiShape_GetShapeCount(shapePlug);
  for (std::uint32_t t = 0; t < data->tracks; ++t) {
    HiPShowAnimeTrack* track = TrackOf(data, t);
    // Clears a binding left from an earlier set-up, so the test after the search reflects this
    // shape plug only.
    track->shape = 0;
    // The search does not stop at a match: if two shapes share the name, the later one is bound.
    for (int s = 0; s < shapes; ++s) {
      HiShapeRecord* shape = HiShape_GetShape(shapePlug, s);
      if (shape != nullptr && std::strcmp(Text(shape->name), Text(track->target)) == 0)
        track->shape = addr32::ToAddr(shape);
    }
    if (track->shape == 0) {
      HiErrorPrintf("showanime 対象オブジェクトを発見できませんでした[%s]", Text(track->target));
      return HIG_INVALID_DATA;
    }
  }
  return HIG_OK;
}

int SetUp(HiGPlugBlock* plug, ShowAnimeWork* work) {
  HiPTrackHeader* data = DataOf(plug);
  if (data == nullptr) return ShowError(kErrNull);
  const HiPTrackBlock block(data);
  // The table must fit before the track loops walk it. The count is tested next, and data with no
  // tracks is refused like missing data.
  if (!block.TableFits()) {
    HiErrorPrintf("HiP ShowAnime : the tracks do not fit their data block\n");
    return HIG_INVALID_DATA;
  }
  if (data->tracks == 0) return ShowError(kErrNull);
  HiGPlugBlock* shapePlug = HiPTrack_ShapePlug(plug);
  if (shapePlug == nullptr) return ShowError(kErrNull);
  if (data->format != HIP_SHOWANIME_FORMAT) return ShowError(kErrVersion);
  // A damaged file is refused before anything is relocated or read through its offsets.
  if (!CheckData(data, block)) return HIG_INVALID_DATA;
  // Offsets count from the head of the block, not from the track header. The flag lets data that
  // an earlier set-up relocated be used again.
  if (data->relocated == 0) Relocate(data, addr32::ToAddr(block.Head()));
  work->data = data;
  work->shapeData = HiGGetPlugData(shapePlug, HISHAPE_TYPE_WORD0, HISHAPE_DATA_WORD1);
  return BindTracks(data, shapePlug);
}

// The state byte of the shape's base-matrix record: 1 drawn, 0 hidden. Only a shape the shape plug
// bound has a record; the address of any other is not looked at.
void SetShown(HiShapeRecord* shape, bool shown) {
  if (shape->noBaseMatrix != 0 || shape->baseMatrix == 0) return;
  static_cast<HiPBaseMatrixRecord*>(addr32::FromAddr(shape->baseMatrix))->culling = shown ? 1 : 0;
}

// A shape changes only when the reduced frame equals a key; otherwise its record keeps the state
// it had. With keys at 0, 10 and 30, frame 10 applies values[1], while frame 12 passes 0 and 10,
// stops at 30 and changes nothing.
void Evaluate(HiPTrackHeader* data, std::uint32_t frame) {
  // Each track reduces the running frame by its last key frame, and the next starts from that.
  std::uint32_t f = frame;
  for (std::uint32_t t = 0; t < data->tracks; ++t) {
    const HiPShowAnimeTrack* track = TrackOf(data, t);
    const auto* frames = static_cast<const std::uint32_t*>(addr32::FromAddr(track->keyFrames));
    f = HiPTrack_ReduceFrame(f, track->keys ? frames[track->keys - 1] : 0);
    const auto* values = static_cast<const std::uint8_t*>(addr32::FromAddr(track->values));
    // Stopping at the first key beyond f relies on key frames in ascending order. If a frame
    // number repeats, the first of them wins.
    for (std::uint32_t k = 0; k < track->keys && frames[k] <= f; ++k) {
      if (frames[k] != f) continue;
      SetShown(static_cast<HiShapeRecord*>(addr32::FromAddr(track->shape)), values[k] != 0);
      break;
    }
  }
}

}  // namespace

int HiPlugShowAnime(HiGPlugBlock* plug, int code) {
  switch (code) {
    case HIG_PROCESS_INIT: {
      auto* work = static_cast<ShowAnimeWork*>(HiMemAlloc(sizeof(ShowAnimeWork), __FILE__, __LINE__));
      if (work == nullptr) return ShowError(kErrMemory);
      std::memset(work, 0, sizeof *work);
      // plug->work is set only after SetUp succeeds, so a failed INIT frees the record without
      // leaving its address in the plug.
      if (const int result = SetUp(plug, work); result != HIG_OK) {
        HiMemFree(work);
        return result;
      }
      work->frame = 0;
      plug->work = addr32::ToAddr(work);
      sceHiPlugSetPluginCache(HIP_CACHE_SHOWANIME, plug);
      return HIG_OK;
    }
    case HIG_PROCESS_PRE_CALC: {
      ShowAnimeWork* work = WorkOf(plug);
      if (work == nullptr) return ShowError(kErrNoWork);
      // Arguments are optional. With useFrame set, the caller's frame replaces the running one,
      // and counting goes on from it: 20 now gives 21 next call if useFrame is then cleared.
      // outFrame reports the frame evaluated in this call, before the increment and before any
      // reduction by key length.
      if (auto* args = static_cast<HiPTrackArgs*>(addr32::FromAddr(plug->args))) {
        if (args->useFrame) work->frame = args->frame;
        args->outFrame = work->frame;
      }
      Evaluate(work->data, work->frame);
      work->frame += 1;
      return HIG_OK;
    }
    case HIG_PROCESS_POST_CALC:
      return HIG_OK;
    case HIG_PROCESS_END: {
      ShowAnimeWork* work = WorkOf(plug);
      if (work == nullptr) return ShowError(kErrNoWork);
      HiMemFree(work);
      // Clearing the address makes a later PRE_CALC or END return the no-work error instead of
      // using freed memory. The argument record is only detached, not freed.
      plug->work = 0;
      plug->args = 0;
      return HIG_OK;
    }
    // Only registers the plug in the cache again; the work record and its running frame carry on.
    case HIG_PROCESS_RELOAD:
      sceHiPlugSetPluginCache(HIP_CACHE_SHOWANIME, plug);
      return HIG_OK;
    // An unknown code is logged but still answered with HIG_OK.
    default:
      HiErrorPrintf("想定外");
      return HIG_OK;
  }
}

int HiShowAnime_GetLength(HiGPlugBlock* plug) {
  return HiPTrack_Length<HiPShowAnimeTrack>(plug ? DataOf(plug) : nullptr);
}

// Makes the next error print even if it repeats the last one.
void HiShowAnime_ResetForTest() { g_lastError = -1; }
