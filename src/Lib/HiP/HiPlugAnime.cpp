// The keyframe animation plug-in: binding to its data and hierarchy, relocation of the data with
// every offset checked against the data block, and per-frame evaluation of the tracks.
#include "Lib/HiP/HiPlugAnime.h"

#include "Addr32.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPData.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/HiP/HiPlugHrchy.h"
#include "Lib/Utillty/HiError.h"
#include "Lib/Utillty/MathUtil.h"

#include <cstring>

namespace {

struct AnimeWork {
  HiPAnimeHeader* data;
  void* hrchyData;
  std::uint32_t frame;
};

struct ErrorRow {
  const char* message;
  int result;
};
const ErrorRow kErrors[] = {
    {"HiP Anime : null pointer\n", HIG_INVALID_VALUE},
    {"HiP Anime : the frame number is negative\n", HIG_INVALID_DATA},
    {"HiP Anime : the key frame number is negative\n", HIG_INVALID_DATA},
    {"HiP Anime : can't allocate memory\n", HIG_NO_MEMORY},
    {"HiP Anime : the key value number is negative\n", HIG_INVALID_DATA},
    {"HiP Anime : plug stack is null\n", HIG_INVALID_DATA},
};
int g_lastError = -1;

// Reports an error once until a different one comes; returns its result code.
int AnimeError(int index) {
  if (index != g_lastError) {
    g_lastError = index;
    HiGGetWorkArea()->lastError = kErrors[index].message;
    HiErrorPrintf("%s", kErrors[index].message);
  }
  return kErrors[index].result;
}

AnimeWork* WorkOf(HiGPlugBlock* plug) { return static_cast<AnimeWork*>(addr32::FromAddr(plug->work)); }

std::uint8_t* HeadOf(HiPAnimeHeader* data) {
  return reinterpret_cast<std::uint8_t*>(data) - sizeof(HiGDataBlock);
}
std::uint32_t BlockSize(HiPAnimeHeader* data) {
  return reinterpret_cast<HiGDataBlock*>(HeadOf(data))->rows * 16u;
}

HiPAnimeTrack* TrackOf(HiPAnimeHeader* data, std::uint32_t i) {
  return static_cast<HiPAnimeTrack*>(HiPlugAnime_GetTrack(data, static_cast<int>(i)));
}

// Bytes of one key's values that evaluation reads from a channel (0 for channels it only reports).
std::uint32_t ValueStride(const HiPAnimeChannel& c) {
  if (c.interpolation == HIP_ANIME_LINEAR && (c.kind == HIP_ANIME_TRANSLATION || c.kind == HIP_ANIME_SCALE))
    return 12;
  if (c.interpolation == HIP_ANIME_SLERP && c.kind == HIP_ANIME_ROTATION) return 16;
  return 0;
}

// Offsets inside one data block, given as file offsets (base 0) or as relocated addresses (base =
// the block's address), each checked to lie with its extent inside the block.
class BlockCheck {
 public:
  BlockCheck(std::uint8_t* head, std::uint32_t size, std::uint32_t base)
      : head_(head), size_(size), base_(base) {}
  bool Span(std::uint32_t word, std::uint64_t bytes, std::uint32_t align) const {
    const std::uint32_t offset = word - base_;
    return offset <= size_ && bytes <= size_ - offset && offset % align == 0;
  }
  // Names lie after the track table, whose targets are written at set-up, so that they stay intact.
  bool Name(std::uint32_t word, std::uint64_t tableEnd) const {
    const std::uint32_t offset = word - base_;
    return offset >= tableEnd && offset < size_ && std::memchr(head_ + offset, 0, size_ - offset) != nullptr;
  }
  std::uint8_t* At(std::uint32_t word) const { return head_ + (word - base_); }

 private:
  std::uint8_t* head_;
  std::uint32_t size_;
  std::uint32_t base_;
};

// Every offset of the data must stay inside its block: a damaged file is refused before anything
// is relocated or read.
bool CheckData(HiPAnimeHeader* data) {
  std::uint8_t* head = HeadOf(data);
  const std::uint32_t size = BlockSize(data);
  const BlockCheck check(head, size, data->relocated ? addr32::ToAddr(head) : 0);
  if (size < 32 || data->tracks > (size - 32) / sizeof(HiPAnimeTrack)) {
    HiErrorPrintf("HiP Anime : %u tracks do not fit the data block\n", data->tracks);
    return false;
  }
  for (std::uint32_t t = 0; t < data->tracks; ++t) {
    const HiPAnimeTrack* track = TrackOf(data, t);
    const std::uint64_t tableEnd = 32 + std::uint64_t{sizeof(HiPAnimeTrack)} * data->tracks;
    bool ok = check.Name(track->name, tableEnd) && check.Name(track->nodeName, tableEnd);
    if (ok && track->keys > 0) {
      ok = check.Span(track->keyFrames, 2ull * track->keys, 2) &&
           check.Span(track->channelArray, 16ull * track->channels, 4);
      for (std::uint32_t c = 0; ok && c < track->channels; ++c) {
        const auto* channel = reinterpret_cast<const HiPAnimeChannel*>(check.At(track->channelArray)) + c;
        ok = check.Span(channel->values, std::uint64_t{ValueStride(*channel)} * track->keys, 4);
      }
    }
    if (!ok) {
      HiErrorPrintf("HiP Anime : track %u lies outside its data block\n", t);
      return false;
    }
  }
  return true;
}

void Relocate(HiPAnimeHeader* data) {
  const std::uint32_t base = addr32::ToAddr(HeadOf(data));
  for (std::uint32_t t = 0; t < data->tracks; ++t) {
    HiPAnimeTrack* track = TrackOf(data, t);
    track->name += base;
    track->nodeName += base;
    if (track->keys == 0) continue;
    track->keyFrames += base;
    track->channelArray += base;
    auto* channels = static_cast<HiPAnimeChannel*>(addr32::FromAddr(track->channelArray));
    for (std::uint32_t c = 0; c < track->channels; ++c) channels[c].values += base;
  }
  data->relocated = 1;
}

const char* Text(std::uint32_t address) { return static_cast<const char*>(addr32::FromAddr(address)); }
const std::uint16_t* KeysOf(const HiPAnimeTrack* track) {
  return static_cast<const std::uint16_t*>(addr32::FromAddr(track->keyFrames));
}

// Tracks whose keys cannot hold every frame are played safely (a length of 0 plays frame 0, frames
// outside the keys are skipped); each is named once when the animation is set up.
void ReportUncoveredTracks(HiPAnimeHeader* data) {
  for (std::uint32_t t = 0; t < data->tracks; ++t) {
    const HiPAnimeTrack* track = TrackOf(data, t);
    if (track->keys == 0) continue;
    const std::uint16_t* keys = KeysOf(track);
    bool ascending = true;
    for (int k = 1; k < track->keys; ++k) ascending = ascending && keys[k - 1] <= keys[k];
    if (track->length == 0)
      HiErrorPrintf("HiP Anime : track [%s] has keys but no length; it plays frame 0\n", Text(track->name));
    else if (!ascending || keys[0] != 0 || keys[track->keys - 1] != track->length)
      HiErrorPrintf(
          "HiP Anime : keys of track [%s] do not cover its length; frames outside them are skipped\n",
          Text(track->name));
  }
}

HiGPlugBlock* HierarchyPlug() {
  return sceHiPlugGetPluginCache(GetHiPlugCacheMode() ? HIP_CACHE_HRCHY_SHARED : HIP_CACHE_HRCHY);
}

void* HierarchyData(HiGPlugBlock* plug) {
  return plug ? HiGGetPlugData(plug, HiGTypeWord0(HIG_KIND_HRCHY), HiGTypeWord1(1)) : nullptr;
}

int Bind(HiGPlugBlock* plug, AnimeWork* work) {
  auto* data = static_cast<HiPAnimeHeader*>(HiPlugAnime_GetData(plug));
  if (data == nullptr) return AnimeError(0);
  if (BlockSize(data) < 32) {  // not even the head row
    HiErrorPrintf("HiP Anime : data block too short\n");
    return HIG_INVALID_DATA;
  }
  if (data->version != 2) {
    HiErrorPrintf("anime バージョン違う!");
    return HIG_INVALID_DATA;
  }
  if (data->tracks == 0) return AnimeError(0);

  void* hrchy = GetHiPlugCacheMode() ? nullptr : HierarchyData(plug);
  if (hrchy == nullptr) hrchy = HierarchyData(HierarchyPlug());
  if (hrchy == nullptr) return AnimeError(0);

  if (!CheckData(data)) return HIG_INVALID_DATA;
  if (data->relocated == 0) {
    Relocate(data);
    ReportUncoveredTracks(data);
  }
  // A target is an address the hierarchy or the owner gives after this set-up; none is taken from
  // the data, which may come marked as relocated with addresses in it.
  for (std::uint32_t t = 0; t < data->tracks; ++t) TrackOf(data, t)->target = 0;

  if (HiPlug_GetMotionAtLoad()) {
    HiGPlugBlock* hrchyPlug = HierarchyPlug();
    if (hrchyPlug == nullptr) {
      HiErrorPrintf("Not Plugin");
    } else {
      for (std::uint32_t t = 0; t < data->tracks; ++t) {
        HiPAnimeTrack* track = TrackOf(data, t);
        void* node = HiPlugHrchy_FindNode(hrchyPlug, Text(track->nodeName));
        if (node == nullptr) {
          HiErrorPrintf("anime: 階層参照情報を発見できません anime[%s] refH[%s]", Text(track->name),
                        Text(track->nodeName));
          return HIG_INVALID_DATA;
        }
        track->target = addr32::ToAddr(node);
      }
    }
  }
  work->data = data;
  work->hrchyData = hrchy;
  return HIG_OK;
}

void Lerp3(float* out, const float* a, const float* b, float u) {
  for (int k = 0; k < 3; ++k) out[k] = (1.0f - u) * a[k] + u * b[k];
  out[3] = 1.0f;
}

void EvaluateTrack(const HiPAnimeTrack* track, int frame) {
  const int n = track->keys;
  const std::uint16_t* keys = KeysOf(track);
  int i = 0, j = 0;
  if (n >= 2) {
    i = HiPlugAnime_FindKey(n, keys, frame);
    if (i < 0) return;  // reported at set-up
    j = i + 1;
  }
  const int span = keys[j] - keys[i];
  const float u = span > 0 ? static_cast<float>(frame - keys[i]) / static_cast<float>(span) : 0.0f;
  auto* node = static_cast<float*>(addr32::FromAddr(track->target));
  const auto* channels = static_cast<const HiPAnimeChannel*>(addr32::FromAddr(track->channelArray));
  for (std::uint32_t c = 0; c < track->channels; ++c) {
    const HiPAnimeChannel& channel = channels[c];
    const auto* values = static_cast<const float*>(addr32::FromAddr(channel.values));
    if (channel.interpolation == HIP_ANIME_LINEAR) {
      if (channel.kind == HIP_ANIME_TRANSLATION)
        Lerp3(node, values + 3 * i, values + 3 * j, u);
      else if (channel.kind == HIP_ANIME_SCALE)
        Lerp3(node + 8, values + 3 * i, values + 3 * j, u);
      else
        HiErrorPrintf("死");
    } else if (channel.interpolation == HIP_ANIME_SLERP) {
      if (channel.kind == HIP_ANIME_ROTATION) {
        Vector4 a, b, out;
        std::memcpy(&a, values + 4 * i, sizeof a);
        std::memcpy(&b, values + 4 * j, sizeof b);
        QuatSlerp(out, u, a, b);
        std::memcpy(node + 4, &out, sizeof out);
      } else {
        HiErrorPrintf("死");
      }
    } else {
      HiErrorPrintf("非対応");
    }
  }
}

void Evaluate(HiPAnimeHeader* data, std::uint32_t frame) {
  // Each track with keys reduces the running frame by its length, and the next starts from that.
  std::uint32_t f = frame;
  for (std::uint32_t t = 0; t < data->tracks; ++t) {
    const HiPAnimeTrack* track = TrackOf(data, t);
    if (track->keys == 0) continue;
    f = track->length ? f % track->length : 0;
    // A track without a node has nothing to move until the owner gives it one.
    if (track->target == 0) continue;
    EvaluateTrack(track, static_cast<int>(f));
  }
}

}  // namespace

int HiPlugAnime(HiGPlugBlock* plug, int code) {
  switch (code) {
    case HIG_PROCESS_INIT: {
      auto* work = static_cast<AnimeWork*>(HiMemAlloc(sizeof(AnimeWork), __FILE__, __LINE__));
      if (work == nullptr) return AnimeError(3);
      if (const int result = Bind(plug, work); result != HIG_OK) {
        HiMemFree(work);
        HiErrorPrintf("anime:ERROR");
        return result;
      }
      work->frame = 0;
      plug->work = addr32::ToAddr(work);
      sceHiPlugSetPluginCache(HIP_CACHE_ANIME, plug);
      return HIG_OK;
    }
    case HIG_PROCESS_PRE_CALC: {
      AnimeWork* work = WorkOf(plug);
      if (work == nullptr) return AnimeError(5);
      if (auto* args = static_cast<HiPAnimeArgs*>(addr32::FromAddr(plug->args))) {
        if (args->useFrame) work->frame = args->frame;
        args->outFrame = work->frame;
      }
      Evaluate(work->data, work->frame);
      work->frame += 1;
      return HIG_OK;
    }
    case HIG_PROCESS_END: {
      AnimeWork* work = WorkOf(plug);
      if (work == nullptr) return AnimeError(5);
      HiMemFree(work);
      plug->work = 0;
      plug->args = 0;
      return HIG_OK;
    }
    case HIG_PROCESS_RELOAD:
      sceHiPlugSetPluginCache(HIP_CACHE_ANIME, plug);
      return HIG_OK;
    default:
      return HIG_OK;
  }
}

int HiPlugAnime_GetLength(HiGPlugBlock* plug) {
  auto* data = static_cast<HiPAnimeHeader*>(plug ? HiPlugAnime_GetData(plug) : nullptr);
  if (data == nullptr) return 0;
  const std::uint32_t size = BlockSize(data);
  if (size < 32 || data->tracks > (size - 32) / sizeof(HiPAnimeTrack)) return 0;
  int length = 0;
  for (std::uint32_t t = 0; t < data->tracks; ++t) {
    const int l = TrackOf(data, t)->length;
    if (l > length) length = l;
  }
  return length;
}

int HiPlugAnime_SetTarget(HiGPlugBlock* plug, void* node) {
  AnimeWork* work = plug ? WorkOf(plug) : nullptr;
  if (work == nullptr) return AnimeError(0);
  const std::uint32_t target = addr32::ToAddr(node);
  for (std::uint32_t t = 0; t < work->data->tracks; ++t) TrackOf(work->data, t)->target = target;
  return HIG_OK;
}
