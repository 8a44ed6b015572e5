// The preview golfers' request lists, their run on the background job and the file cache.
#include "MainMenu/CharEdit/CharEditPreview.h"

#include <cstdio>
#include <cstring>

#include "Lib/File/File.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/PackDir.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/Heap.h"
#include "Lib/Memory/MainHeap.h"
#include "MainMenu/Other/MenuCoreThread.h"
#include "qmk/console/VuMath.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

constexpr std::uint64_t kCacheReserve = 10485760;

// Sets each recorded value to 65535. No sex of 0 or 1 matches that, so the next
// CharEdit_QueuePreview for the slot queues a whole rebuild.
void ForgetLook(int slot) {
  std::memset(CharEdit_Loader().lastQueued[slot], 0xFF, sizeof CharEdit_Loader().lastQueued[slot]);
}

// Sums the path's bytes, so paths with the same letters in another order share a bucket; the
// lookup must still compare the whole path.
int Bucket(const char* path) {
  unsigned sum = 0;
  for (const char* p = path; *p; ++p) sum += static_cast<unsigned char>(*p);
  return static_cast<int>(sum % CharEditLoaderState::kBuckets);
}

// Drops the oldest entry of every bucket while the cache holds more than its limit.
void CacheTrim() {
  CharEditLoaderState& st = CharEdit_Loader();
  // The total is tested only between rounds, so one round may go well below the limit, and a limit
  // of 0 empties the cache. The amount subtracted must equal what CharEdit_ReadFileCached added,
  // or the unsigned total would wrap.
  while (st.cacheTotal > st.cacheLimit && st.cacheTotal > 0) {
    for (auto& bucket : st.cache) {
      if (bucket.empty()) continue;
      st.cacheTotal -= bucket.back().data.size() + CharEditLoaderState::kEntryCost;
      bucket.pop_back();
    }
  }
}

bool ReadWhole(const char* path, std::vector<std::uint8_t>* out) {
  CFile file;
  if (!file.Open(path)) return false;
  const std::uint32_t n = file.GetSize();
  out->resize(n);
  // An empty file leaves the count at 0 and is reported as a failure, like a read error. A short
  // read is accepted and the buffer cut to what arrived.
  const int got = n ? file.ReadSync(out->data(), static_cast<int>(n)) : 0;
  file.Close();
  if (got <= 0) return false;
  out->resize(static_cast<std::size_t>(got));
  return true;
}

void Append(int slot, CharEditRequest&& r) { CharEdit_Loader().lists[slot].push_back(std::move(r)); }

// What a list's run carries from one request to the next: the golfer it marks and the pack its
// later requests read from.
struct ListRun {
  // -1 means that no mark request has run.
  int markSex = -1, markBuild = -1;
  std::uint8_t* pack = nullptr;
  CPackDir dir;

  // The device must let go of the directory before the memory behind it is freed. A second call
  // does nothing, so it serves both a change of pack and the end of a list.
  void FreePack() {
    if (g_FileDevice.m_pCurPack == &dir) g_FileDevice.m_pCurPack = nullptr;
    if (pack) MemFree(pack);
    pack = nullptr;
  }
};

// A pack read through the cache and unpacked (both from the top of the heap) becomes the file
// device's memory pack for the rest of the list.
void OpenPack(const char* path, ListRun* run) {
  const std::int32_t mode = SetHeapAllocMode(1);
  std::uint32_t size = 0, unpacked = 0;
  std::uint8_t* data = CharEdit_ReadFileCached(path, &size);
  std::uint8_t* image = data ? MenuUnpack(data, size, &unpacked) : nullptr;
  SetHeapAllocMode(mode);
  HiMemFree(data);
  if (!data) return;
  // The earlier pack stays current until the new file has been read. A file that cannot be read
  // leaves it in place, but one that fails to unpack or attach still ends it.
  run->FreePack();
  if (!image || !run->dir.Attach(image, unpacked)) {
    if (image) MemFree(image);
    AppLog("golfer editor: pack %s is damaged\n", path);
    return;
  }
  run->pack = image;
  // The device now points into the caller's ListRun, so CharEdit_LoaderStep has to put the former
  // pack back before that object goes away.
  g_FileDevice.m_pCurPack = &run->dir;
}

void RunRequest(const CharEditRequest& r, ListRun* run) {
  switch (r.kind) {
    case CHAREDIT_REQ_TEXTURE: {
      if (!r.target) return;
      // The old texture goes before the new one is read, so a failed read leaves the model without
      // it. The block read is handed to the target and not freed here.
      r.target->DropTexture(r.path.c_str());
      std::uint32_t size = 0;
      if (std::uint8_t* data = CharEdit_ReadFileCached(r.path.c_str(), &size))
        r.target->AddTexture(data, r.path.c_str(), true, size);
      return;
    }
    case CHAREDIT_REQ_MODEL: {
      if (!r.target) return;
      r.target->DropPart(r.name.c_str());
      std::uint32_t size = 0;
      if (std::uint8_t* data = CharEdit_ReadFileCached(r.path.c_str(), &size))
        r.target->ReloadFromMemory(data, r.name.c_str(), 1, 1, size);
      return;
    }
    case CHAREDIT_REQ_UNLOAD:
      if (r.target) r.target->Unload();
      return;
    case CHAREDIT_REQ_MARK:
      // Only noted here; CharEdit_LoaderStep publishes it once the whole list has been walked.
      run->markSex = r.sex;
      run->markBuild = r.build;
      return;
    case CHAREDIT_REQ_PACK:
      OpenPack(r.path.c_str(), run);
      return;
    default:
      return;
  }
}

}  // namespace

CharEditPreviewModel::CharEditPreviewModel(int slot) : m_nSlot(slot) { SetPlugFlag(1); }

CharEditPreviewModel::~CharEditPreviewModel() {
  // The slot's own plug-in cache context must be selected before Unload, since the other preview
  // may have been the last one to select its context. The mode ends at 0 whatever it was before.
  HiPlugCache_Select(m_nSlot);
  SetHiPlugCacheMode(1);
  Unload();
  SetHiPlugCacheMode(0);
}

CharEditLoaderState& CharEdit_Loader() {
  static CharEditLoaderState state = [] {
    CharEditLoaderState s;
    // lastQueued has no initial value of its own; this fill makes the first look queued for either
    // slot a whole rebuild.
    std::memset(s.lastQueued, 0xFF, sizeof s.lastQueued);
    return s;
  }();
  return state;
}

// Leaves the bucket vector empty, not just its lists; CharEdit_ReadFileCached makes the buckets
// again when needed. The limit is kept.
void CharEdit_FreeFileCache() {
  CharEditLoaderState& st = CharEdit_Loader();
  st.cache.clear();
  st.cache.shrink_to_fit();
  st.cacheTotal = 0;
}

// Models that already exist are kept, but the file cache always starts anew.
void CharEdit_CreatePreviews() {
  CharEditLoaderState& st = CharEdit_Loader();
  for (int s = 0; s < 2; ++s)
    if (!st.previews[s]) st.previews[s] = GAME_NEW CharEditPreviewModel(s);
  CharEdit_FreeFileCache();
  st.cache.resize(CharEditLoaderState::kBuckets);
}

void CharEdit_InitPreviews() {
  CharEdit_CreatePreviews();
  for (CharEditPreviewModel* m : CharEdit_Loader().previews) MatUnit(*m->GetMatrix());
}

// Queued requests hold plain pointers to these models, so no list may still be waiting or running
// when they are deleted. The pointers are nulled so that CharEdit_CreatePreviews can build new
// ones.
void CharEdit_DestroyPreviews() {
  CharEditLoaderState& st = CharEdit_Loader();
  SetHiPlugCacheMode(1);
  for (CharEditPreviewModel*& m : st.previews) {
    if (m) m->Detach();
    delete m;
    m = nullptr;
  }
  SetHiPlugCacheMode(0);
  CharEdit_FreeFileCache();
}

void CharEdit_ResetPreviewCache(int slot) { ForgetLook(slot); }

// The target is fixed when the request is queued, not when it runs. If the slot has no model yet,
// the request is later skipped.
void CharEdit_QueueTexture(int slot, const char* path) {
  CharEditRequest r;
  r.target = CharEdit_Loader().previews[slot];
  r.path = path;
  r.kind = CHAREDIT_REQ_TEXTURE;
  Append(slot, std::move(r));
}

void CharEdit_QueueModel(int slot, const char* path, const char* name) {
  CharEditRequest r;
  r.target = CharEdit_Loader().previews[slot];
  r.path = path;
  if (name) r.name = name;
  r.kind = CHAREDIT_REQ_MODEL;
  Append(slot, std::move(r));
}

void CharEdit_QueueUnload(int slot) {
  CharEditRequest r;
  r.target = CharEdit_Loader().previews[slot];
  r.kind = CHAREDIT_REQ_UNLOAD;
  Append(slot, std::move(r));
}

void CharEdit_QueuePack(int slot, const char* path) {
  CharEditRequest r;
  r.path = path;
  r.kind = CHAREDIT_REQ_PACK;
  Append(slot, std::move(r));
}

void CharEdit_QueueMark(int slot, int sex, int build) {
  CharEditRequest r;
  r.kind = CHAREDIT_REQ_MARK;
  r.sex = static_cast<std::int16_t>(sex);
  r.build = static_cast<std::int16_t>(build);
  Append(slot, std::move(r));
}

void CharEdit_QueuePreview(const CharaLook& look, int slot) {
  // Index 0 holds the sex, 1 the build, parts start at 3 and textures at 11, which leaves room for
  // 8 parts and 19 textures. Values are recorded when queued, not when loaded, so a slot whose
  // list was discarded needs CharEdit_ResetPreviewCache before it is filled again.
  std::uint16_t* last = CharEdit_Loader().lastQueued[slot];
  bool full = false;
  if (look.sex != last[0] || look.build != last[1]) {
    ForgetLook(slot);
    last[0] = look.sex;
    last[1] = look.build;
    // Must be the first request of a rebuild, because requests run in order and an unload after
    // the others would throw their work away.
    CharEdit_QueueUnload(slot);
    full = true;
  }
  char rel[kCharaPathSize], path[kCharaPathSize * 2];
  for (int t = 0; t < kCharaTextureSlots; ++t) {
    const std::uint16_t v = look.texture[t];
    // An absent value queues nothing and keeps the old record. If just one texture goes from 3 to
    // 4 with sex and build unchanged, the list gets a single texture request and no unload, core,
    // animation or mark.
    if (v == kCharaAbsent || (v == last[11 + t] && !full)) continue;
    if (CharaModel_TexturePath(look, t, rel)) {
      std::snprintf(path, sizeof path, "%s%s", CharaModel_RootDir(), rel);
      CharEdit_QueueTexture(slot, path);
    }
    // Recorded even when no path could be made, so the same value is not tried again on every
    // call.
    last[11 + t] = v;
  }
  if (full) {
    CharaModel_CorePath(look.sex, look.build, path);
    CharEdit_QueueModel(slot, path, "core");
  }
  for (int p = 0; p < kCharaMeshParts; ++p) {
    const std::uint16_t v = look.part[p];
    if (v == kCharaAbsent || (v == last[3 + p] && !full)) continue;
    if (CharaModel_MeshPath(look, p, rel)) {
      std::snprintf(path, sizeof path, "%s%s", CharaModel_RootDir(), rel);
      CharEdit_QueueModel(slot, path, CharaModel_MeshPartName(p));
    }
    last[3 + p] = v;
  }
  if (full) {
    CharaModel_AnimPath(look.sex, look.build, path);
    CharEdit_QueueModel(slot, path, "anime");
    // Queued last, so the shown sex and build change only after the requests before it have been
    // run.
    CharEdit_QueueMark(slot, look.sex, look.build);
  }
}

int CharEdit_LoaderStep(int slot) {
  CharEditLoaderState& st = CharEdit_Loader();
  if (slot < 0 || slot > 1) return 1;
  // skip counts calls, not frames: after a stop the job calls this once for each slot, which uses
  // up both skips in one pass.
  if (st.skip > 0) {
    --st.skip;
    return 1;
  }
  if (st.lists[slot].empty()) {
    st.busy = 0;
  } else {
    st.busy = 1;
    st.slotState[slot] = 1;
    HiPlugCache_Select(slot);
    ListRun run;
    // A pack opened by the list is only for that list; the device's former pack is put back at the
    // end.
    CPackDir* const before = g_FileDevice.m_pCurPack;
    // A stop discards what is left unrun: the whole list runs within this pass or not at all.
    for (const CharEditRequest& r : st.lists[slot])
      if (st.currentSlot >= 0) RunRequest(r, &run);
    st.lists[slot].clear();
    st.busy = 0;
    // Marks the slot as ready for CharEdit_SwapPreview. An empty list never gets here, so an
    // unchanged slot is not swapped in.
    st.slotState[slot] = 2;
    // Lists that change only some parts carry no mark and leave the shown sex and build as they
    // were.
    if (run.markSex >= 0) {
      st.shownSex = run.markSex;
      st.shownBuild = run.markBuild;
    }
    run.FreePack();
    g_FileDevice.m_pCurPack = before;
  }
  return st.currentSlot >= 0 ? 1 : 0;
}

bool CharEdit_LoaderJob() {
  CharEditLoaderState& st = CharEdit_Loader();
  if (st.currentSlot >= 0) {
    CharEdit_LoaderStep(st.currentSlot);
    return false;
  }
  // Both steps run before the test, so neither slot is missed. After a stop the first pass takes
  // skip from 2 to 0 and returns false; the second discards both lists, gets 0 twice and ends the
  // job, with slot 0 set for the next start.
  const int a = CharEdit_LoaderStep(0);
  const int b = CharEdit_LoaderStep(1);
  if (a != 0 || b != 0) return false;
  st.currentSlot = 0;
  SetHiPlugCacheMode(0);
  return true;
}

// A finished slot that waits to be swapped in counts as idle.
bool CharEdit_IsLoaderIdle() {
  const CharEditLoaderState& st = CharEdit_Loader();
  return st.busy == 0 && st.slotState[0] != 1 && st.slotState[1] != 1;
}

void CharEdit_StopLoader() {
  CharEditLoaderState& st = CharEdit_Loader();
  // A second stop before the job has ended does nothing, so the skip count is not started again.
  if (st.currentSlot >= 0) {
    st.skip = 2;
    st.currentSlot = -1;
  }
}

void CharEdit_SetCacheLimitFromHeap() {
  CHeap* heap = GetMainHeap();
  const std::int64_t free = heap ? static_cast<std::int64_t>(heap->GetFreeTotal()) : 0;
  // Signed arithmetic, because an unsigned difference would wrap to a huge limit when less than
  // the reserve is free. 12582912 free bytes give a limit of 2097152; without a heap the limit is
  // 0.
  const std::int64_t limit = free - static_cast<std::int64_t>(kCacheReserve);
  CharEdit_Loader().cacheLimit = limit > 0 ? static_cast<std::uint64_t>(limit) : 0;
}

std::uint8_t* CharEdit_ReadFileCached(const char* path, std::uint32_t* size) {
  CharEditLoaderState& st = CharEdit_Loader();
  *size = 0;
  // Trimming comes before the lookup, so it cannot remove the entry about to be copied. A new file
  // may therefore push the total over the limit until the next call.
  CacheTrim();
  if (st.cache.empty()) st.cache.resize(CharEditLoaderState::kBuckets);
  auto& bucket = st.cache[Bucket(path)];
  const CharEditCacheEntry* hit = nullptr;
  for (const CharEditCacheEntry& e : bucket)
    if (e.path == path) hit = &e;
  if (!hit) {
    CharEditCacheEntry e;
    // Failures are not cached, so the next request for the path tries the file again.
    if (!ReadWhole(path, &e.data)) {
      AppLog("読み込み失敗 %s\n", path);
      return nullptr;
    }
    e.path = path;
    // A file of 1000 bytes counts as 1020. CacheTrim subtracts the same sum.
    st.cacheTotal += e.data.size() + CharEditLoaderState::kEntryCost;
    bucket.push_front(std::move(e));
    hit = &bucket.front();
  }
  auto* copy = static_cast<std::uint8_t*>(
      HiMemAlloc(static_cast<std::uint32_t>(hit->data.size()), __FILE__, __LINE__));
  // When the block cannot be allocated, the caller gets null and a size of 0, but the file stays
  // cached.
  if (!copy) return nullptr;
  std::memcpy(copy, hit->data.data(), hit->data.size());
  *size = static_cast<std::uint32_t>(hit->data.size());
  return copy;
}

int CharEdit_SwapPreview() {
  CharEditLoaderState& st = CharEdit_Loader();
  // The delay is counted in calls: the two calls after a swap return -1 even if the other slot is
  // ready.
  if (st.swapDelay > 0) {
    --st.swapDelay;
    return -1;
  }
  const int slot = st.currentSlot;
  if (slot < 0 || slot > 1 || st.slotState[slot] != 2) return -1;
  st.swapDelay = 2;
  st.slotState[slot] = 0;
  // The loader moves on to the slot that is now hidden. If slot 0 has finished, 0 is returned and
  // the job next works on slot 1. After a stop currentSlot is -1 and nothing is swapped.
  st.currentSlot = 1 - slot;
  return slot;
}
