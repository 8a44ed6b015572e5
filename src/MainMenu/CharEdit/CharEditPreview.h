#pragma once
// The golfer beside the editor's list: two preview models, one shown while the other is rebuilt on
// the background job thread from a list of requests (only what changed since that slot was last
// queued), every file read through a small cache in memory; a finished slot is swapped in.
#include <cstdint>
#include <deque>
#include <list>
#include <string>
#include <vector>

#include "Game/CharaModel/CharaModel.h"
#include "Lib/Scene/ModelNode.h"

// A preview golfer: a model node that knows its slot, whose plug-in cache context it uses.
class CharEditPreviewModel : public CModelNode {
 public:
  explicit CharEditPreviewModel(int slot);
  ~CharEditPreviewModel() override;
  int m_nSlot;
};

enum CharEditRequestKind {
  CHAREDIT_REQ_TEXTURE = 0,
  CHAREDIT_REQ_MODEL = 1,
  CHAREDIT_REQ_PACK = 2,
  CHAREDIT_REQ_UNLOAD = 3,
  CHAREDIT_REQ_MARK = 4,
};

struct CharEditRequest {
  CModelNode* target = nullptr;
  std::string path;
  std::string name;
  std::int32_t kind = CHAREDIT_REQ_TEXTURE;
  std::int16_t sex = 0, build = 0;  // a mark's
};

struct CharEditCacheEntry {
  std::string path;
  std::vector<std::uint8_t> data;
};

struct CharEditLoaderState {
  static constexpr int kBuckets = 1000;
  static constexpr std::uint32_t kEntryCost = 20;

  CharEditPreviewModel* previews[2] = {};
  std::deque<CharEditRequest> lists[2];
  std::int32_t currentSlot = 0;
  std::int32_t skip = 0;
  std::int32_t busy = 0;
  std::int32_t slotState[2] = {};  // 0 idle, 1 loading, 2 finished
  std::int32_t swapDelay = 0;
  std::int32_t shownSex = -1, shownBuild = -1;
  std::uint16_t lastQueued[2][30];
  // New entries at the front of their bucket: the back is the oldest.
  std::vector<std::list<CharEditCacheEntry>> cache;
  std::uint64_t cacheTotal = 0;
  std::uint64_t cacheLimit = 0;
};

// The one loader state of the program.
CharEditLoaderState& CharEdit_Loader();

void CharEdit_CreatePreviews();
void CharEdit_InitPreviews();
void CharEdit_DestroyPreviews();
void CharEdit_FreeFileCache();
void CharEdit_ResetPreviewCache(int slot);
// Queues what the slot needs to show the look; a change of sex or build rebuilds it whole.
void CharEdit_QueuePreview(const CharaLook& look, int slot);
void CharEdit_QueueTexture(int slot, const char* path);
void CharEdit_QueueModel(int slot, const char* path, const char* name);
void CharEdit_QueueUnload(int slot);
void CharEdit_QueueMark(int slot, int sex, int build);
// A pack whose files the slot's later requests of the same list read first.
void CharEdit_QueuePack(int slot, const char* path);
// One pass of the job over a slot's list: 1 while the job must go on, 0 when it may end.
int CharEdit_LoaderStep(int slot);
// The loader's mode-2 step: true when the job has ended.
bool CharEdit_LoaderJob();
bool CharEdit_IsLoaderIdle();
void CharEdit_StopLoader();
// The file cache limit: the heap's free total less 10 MiB, 0 when that is negative.
void CharEdit_SetCacheLimitFromHeap();
// A copy of the file's bytes in a new block (HiMemFree releases it), read once while it stays cached;
// null when the file cannot be read.
std::uint8_t* CharEdit_ReadFileCached(const char* path, std::uint32_t* size);
// Swaps a finished slot in (a swap is followed by two frames without one); the slot now shown, or -1.
int CharEdit_SwapPreview();
