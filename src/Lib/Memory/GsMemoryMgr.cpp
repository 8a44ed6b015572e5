/*
 * Places textures and buffers in graphics memory with two lists of records, one of free regions in
 * address order and one of used blocks. AllocNormal cuts a block from one end of a region that
 * accepts its pixel mode, and FreeBlock turns the record back into a region and joins it to its
 * neighbours. In linear mode, unlocked requests only advance a pointer through the first plain
 * region and are all given back together by FreeUnlocked. Init has to run before AddRegion,
 * because the record heap has no capacity until then.
 */
#include "Lib/Memory/GsMemoryMgr.h"

#include "Lib/Texture/TexRecord.h"
#include "Lib/Utillty/HiError.h"
#include "qmk/console/VBlankService.h"
#include "qmk/qmkBase/DebugPrint.h"

#include <cstdlib>
#include <initializer_list>
#include <new>

namespace {

constexpr std::uint32_t kRecordHeapSize = 0x20000;
// On the console a record is 44 bytes (48 rounded to 16) behind a 64-byte block header.
constexpr std::uint32_t kRecordCost = 64 + 48;

// Holds for powers of two only, as the mask clears the low bits: 0x1234 with 256 gives 0x1300.
std::uint32_t Align(std::uint32_t value, std::uint32_t alignment) {
  return (value + alignment - 1) & ~(alignment - 1);
}

// Works on the class bits of GsPsmClass. Plain memory (1) takes everything except modes 27, 36 and
// 44, including modes without a class; kind 4 takes only 27 and 36; mode 44 needs a region of kind
// 260.
bool KindAccepts(std::int32_t kind, std::int32_t psmClass) {
  switch (kind) {
    case 1:
      return psmClass != 128 && psmClass != 256 && psmClass != 512;
    case 4:
      return psmClass == 128 || psmClass == 256;
    case 260:
      return psmClass >= 512;
    default:
      return false;
  }
}

// Upper-byte modes keep one texture byte in each 32-bit pixel of the space.
bool IsUpperByteClass(std::int32_t psmClass) { return psmClass == 128 || psmClass == 256 || psmClass >= 512; }

// Sizes count texture bytes, addresses count bytes of the 32-bit pixels around them. In kind 4 a
// block of size 0x1000 therefore covers 0x4000 bytes of address space.
std::uint32_t BlockSpan(const GsMemBlock& block) {
  return block.kind == 4 && IsUpperByteClass(block.psmClass) ? 4 * block.size : block.size;
}

// Must scale exactly as BlockSpan does, or the end of a region would not meet the start of the
// block cut from it and merging would fail.
std::uint32_t RegionSpan(const GsMemBlock& region) {
  return region.kind == 4 ? 4 * region.size : region.size;
}

// Lists are changed with the vertical-blank service off; its previous state comes back on every exit.
class VBlankServiceOff {
 public:
  // Guards may nest: an inner one finds the service already off and leaves it off, so it returns
  // only when the outermost guard ends.
  VBlankServiceOff() : previous_(IsVBlankServiceEnabled()) { SetVBlankServiceEnabled(0); }
  ~VBlankServiceOff() { SetVBlankServiceEnabled(previous_); }
  VBlankServiceOff(const VBlankServiceOff&) = delete;
  VBlankServiceOff& operator=(const VBlankServiceOff&) = delete;

 private:
  std::uint8_t previous_;
};

}  // namespace

// --- Sizes -------------------------------------------------------------------------------------------

int GsPagesWide(int width, int psm) {
  // Pages of modes 19 and 20 are 128 pixels wide, so the result in 64-pixel units is even: width
  // 130 gives 4, while mode 0 gives 3.
  if (psm == 19 || psm == 20) return ((width + 127) / 128) * 2;
  return (width + 63) / 64;
}

// Width is rounded up to whole pages first, then a wide image is given at least one page of
// height. A mode outside the switch yields 0.
std::uint32_t GsImageSize(int width, int height, int psm, int full, std::uint32_t alignment) {
  const std::uint32_t w = static_cast<std::uint32_t>(GsPagesWide(width, psm)) * 64;
  const bool wide = width > height;
  std::uint32_t h = static_cast<std::uint32_t>(height);
  std::uint32_t size = 0;
  switch (psm) {
    case 0:
    case 1:
    case 27:
    case 36:
    case 44:
    case 48:
    case 49:
      // One page is 64 x 32 pixels here: a 64 x 16 image counts as 64 x 32 x 4 = 8192 bytes.
      // Square and tall images keep their own height.
      if (wide && h < 32) h = 32;
      size = h * w * 4;
      break;
    case 2:
    case 10:
    case 50:
    case 58:
      if (wide && h < 64) h = 64;
      size = h * w * 2;
      break;
    case 19:
      if (wide && h < 64) h = 64;
      return Align(h * w, alignment);
    case 20:
      if (wide && h < 128) h = 128;
      // Non-zero full counts a byte for each pixel, zero counts half: 128 x 128 gives 16384 or
      // 8192. Alloc passes 1.
      return Align(full ? h * w : h * w / 2, alignment);
    default:
      break;
  }
  // These modes were counted at four bytes a pixel, but only one of the four belongs to the
  // texture: 64 x 32 goes from 8192 to 2048. BlockSpan multiplies by four again where addresses
  // are needed.
  if (psm == 27 || psm == 36 || psm == 44) size = size * 8 / 32;
  return Align(size, alignment);
}

// For example 64 gives 6 and 100 gives 7. The bound of 31 keeps the shift from reaching the sign
// bit.
int Log2Ceil(int n) {
  int k = 0;
  while (k < 31 && (1 << k) < n) ++k;
  return k;
}

// The value 1 is not handed out here because it marks a free region. KindAccepts compares these
// numbers, also by order (>= 512), so a change here has to be matched there.
std::int32_t GsPsmClass(int psm) {
  switch (psm) {
    case 0:
      return 2;
    case 1:
      return 4;
    case 2:
      return 8;
    case 10:
      return 16;
    case 19:
      return 32;
    case 20:
      return 64;
    case 27:
      return 128;
    case 36:
      return 256;
    case 44:
      return 512;
    default:
      return 0;
  }
}

// --- Lists and records -------------------------------------------------------------------------------

void CGsMemoryMgr::BlockList::InsertAfter(GsMemBlock* after, GsMemBlock* node) {
  // A null after makes the node the new head. The node's own links are set first, because
  // after->next and head are overwritten further down.
  node->prev = after;
  node->next = after ? after->next : head;
  if (node->next)
    node->next->prev = node;
  else
    tail = node;
  if (after)
    after->next = node;
  else
    head = node;
  ++count;
}

void CGsMemoryMgr::BlockList::InsertBefore(GsMemBlock* before, GsMemBlock* node) {
  // A null before appends at the tail; the head as before has no prev, so the node becomes the new
  // head.
  InsertAfter(before ? before->prev : tail, node);
}

void CGsMemoryMgr::BlockList::Remove(GsMemBlock* node) {
  if (node->prev)
    node->prev->next = node->next;
  else
    head = node->next;
  if (node->next)
    node->next->prev = node->prev;
  else
    tail = node->prev;
  // The links are gone after this, so a loop that removes nodes has to read next beforehand.
  node->next = node->prev = nullptr;
  --count;
}

void CGsMemoryMgr::RecordHeap::Init(std::uint32_t bytes) {
  // With 0x20000 bytes this is (131072 - 64) / 112 = 1169 records, shared by free regions and used
  // blocks.
  capacity_ = bytes > 64 ? (bytes - 64) / kRecordCost : 0;
  used_ = 0;
}

GsMemBlock* CGsMemoryMgr::RecordHeap::Alloc(const char*, int) {
  // The limit is only counted; each record is a malloc block of its own. It starts with the
  // default values, and AddEmptyBlock relies on address and size being 0.
  if (used_ >= capacity_) return nullptr;
  void* memory = std::malloc(sizeof(GsMemBlock));
  if (!memory) return nullptr;
  ++used_;
  return new (memory) GsMemBlock();
}

void CGsMemoryMgr::RecordHeap::Free(GsMemBlock* record) {
  if (!record) return;
  record->~GsMemBlock();
  std::free(record);
  --used_;
}

void CGsMemoryMgr::RecordHeap::Report() const {
  const std::uint32_t total = capacity_ * kRecordCost;
  const std::uint32_t alloc = used_ * kRecordCost;
  DebugPrintf("Heap :: memory information report.\n");
  // The largest free piece equals the free total in this report, because a mere count of records
  // cannot fragment.
  DebugPrintf("Free    = [%9u]B / [%6u]KB\n", total - alloc, (total - alloc) / 1024);
  DebugPrintf("Alloc   = [%9u]B / [%6u]KB\n", alloc, alloc / 1024);
  DebugPrintf("FreeMax = [%9u]B / [%6u]KB\n\n", total - alloc, (total - alloc) / 1024);
}

void CGsMemoryMgr::ReleaseRecord(GsMemBlock* record) { recordHeap_.Free(record); }

// --- Set-up ------------------------------------------------------------------------------------------

CGsMemoryMgr::CGsMemoryMgr() = default;

// Only the records are released. The linear block is a member and in neither list.
CGsMemoryMgr::~CGsMemoryMgr() {
  for (BlockList* list : {&free_, &used_}) {
    while (GsMemBlock* block = list->head) {
      list->Remove(block);
      ReleaseRecord(block);
    }
  }
}

// Leaves the free and used lists as they are and sets the record count to 0, so it belongs before
// the first AddRegion.
void CGsMemoryMgr::Init() {
  recordHeap_.Init(kRecordHeapSize);
  mode_ = 0;
  lastBlock_ = nullptr;
  linearBlock_ = GsMemBlock();
  linear_ = false;
  linearTexFirst_ = linearTexLast_ = nullptr;
  linearPointer_ = 0;
  linearSpace_ = 0;
  semaphores_[0] = semaphores_[1] = 0;  // the console's semaphores do nothing here
}

// The list has to end up ascending by address: both directions of AllocNormal and the search in
// FreeBlock depend on it.
void CGsMemoryMgr::AddRegion(std::uint32_t address, std::uint32_t size, std::int32_t kind) {
  GsMemBlock* region = recordHeap_.Alloc("GsMemoryMgr", __LINE__);
  if (!region) {
    recordHeap_.Report();
    DebugPrintf("CGsMemoryMgr::AllocN ！めもり不足！\n");
    std::abort();
  }
  region->address = address;
  region->size = size;
  region->kind = kind;
  region->psmClass = 1;
  free_.InsertAfter(nullptr, region);
}

GsMemBlock* CGsMemoryMgr::FirstPlainRegion() const {
  for (GsMemBlock* region = free_.head; region; region = region->next) {
    if (region->kind == 1) return region;
  }
  return nullptr;
}

// --- Allocation --------------------------------------------------------------------------------------

void CGsMemoryMgr::QueueLinearTexture(TexRecord* texture) {
  // A texture already marked is skipped, because its next link may be in use and appending it
  // again would break the chain.
  if (mode_ != 1 || !texture || TexRecord_IsQueued(texture)) return;
  TexRecord_SetNext(texture, nullptr);
  if (linearTexLast_)
    TexRecord_SetNext(linearTexLast_, texture);
  else
    linearTexFirst_ = texture;
  linearTexLast_ = texture;
  TexRecord_SetQueued(texture, 1);
}

GsMemBlock* CGsMemoryMgr::AllocLinear(std::uint32_t size, TexRecord* texture) {
  // Computed in signed 64 bits so that a request that is too large turns negative instead of
  // wrapping: 0x1000 left and 0x1800 wanted gives -0x800 and null.
  const std::int64_t left = std::int64_t{linearSpace_} - size;
  if (left < 0) {
    // Handing out addresses from the start again would place two textures on the same blocks.
    DebugPrintf("\n!CGsMemoryMgr::AllocN bIsSimplAddressCalc メモリ不足!\n");
    return nullptr;
  }
  // Every linear request returns this same record, so the caller must read the address before the
  // next one overwrites it. Its size field holds the space still left, not the size requested. The
  // size is not aligned here; Alloc has already rounded it.
  linearBlock_.address = linearPointer_;
  linearPointer_ += size;
  linearSpace_ = static_cast<std::int32_t>(left);
  linearBlock_.size = static_cast<std::uint32_t>(left);
  QueueLinearTexture(texture);
  return &linearBlock_;
}

GsMemBlock* CGsMemoryMgr::AllocNormal(std::uint32_t size, int psm, int lock, int direction, int owner,
                                      TexRecord* texture, std::uint32_t alignment, const char* file,
                                      int line) {
  VBlankServiceOff service;
  const std::int32_t psmClass = GsPsmClass(psm);
  const std::uint32_t s = Align(size, alignment);

  // Any direction other than 0 or 1 leaves this null and the request fails.
  GsMemBlock* region = nullptr;
  if (direction == 0) {
    for (region = free_.head; region && !(region->size >= s && KindAccepts(region->kind, psmClass));)
      region = region->next;
  } else if (direction == 1) {
    for (region = free_.tail; region && !(region->size >= s && KindAccepts(region->kind, psmClass));)
      region = region->prev;
  }
  if (!region) return nullptr;

  GsMemBlock* block = recordHeap_.Alloc(file, line);
  if (!block) {
    recordHeap_.Report();
    DebugPrintf("CGsMemoryMgr::AllocN ！めもり不足！\n");
    std::abort();  // the game does not go on without block records
  }
  block->size = s;
  block->kind = region->kind;
  block->psmClass = psmClass;
  block->psm = psm;
  block->owner = owner;
  block->texture = texture;
  // The mark keeps QueueLinearTexture from also chaining this texture; FreeBlock clears it.
  if (texture) TexRecord_SetQueued(texture, 1);
  block->lock = static_cast<std::uint8_t>(lock);

  const std::uint32_t span = BlockSpan(*block);
  // Take a kind 4 region at 0x10000 of size 0x4000, covering 0x10000 bytes, and a block of size
  // 0x1000, covering 0x4000. Direction 0 places it at 0x10000 and moves the region to 0x14000;
  // direction 1 places it at 0x1C000 and the region's start stays. RegionSpan has to be read
  // before the size shrinks below.
  if (direction == 0) {
    block->address = region->address;
    region->address += span;
  } else {
    block->address = region->address + RegionSpan(*region) - span;
  }
  region->size -= s;  // an emptied region stays in the list

  used_.InsertAfter(nullptr, block);
  lastBlock_ = block;
  return block;
}

GsMemBlock* CGsMemoryMgr::AllocN(std::uint32_t size, int psm, int lock, int direction, int owner,
                                 TexRecord* texture, std::uint32_t alignment, const char* file, int line,
                                 int) {
  // Linear textures are all dropped at once, so a locked one gets a block of its own. The mask
  // matches the 8 bits that the record stores.
  if (linear_ && (lock & 0xFF) == 0) return AllocLinear(size, texture);
  return AllocNormal(size, psm, lock, direction, owner, texture, alignment, file, line);
}

GsMemBlock* CGsMemoryMgr::Alloc(int width, int height, int psm, int lock, int direction, int owner,
                                TexRecord* texture, std::uint32_t alignment) {
  return AllocN(GsImageSize(width, height, psm, 1, alignment), psm, lock, direction, owner, texture,
                alignment, __FILE__, __LINE__, 0);
}

GsMemBlock* CGsMemoryMgr::AddEmptyBlock(int lock, int owner, TexRecord* texture) {
  VBlankServiceOff service;
  GsMemBlock* block = recordHeap_.Alloc(__FILE__, __LINE__);
  if (!block) {
    recordHeap_.Report();
    DebugPrintf("CGsMemoryMgr::AllocN ！めもり不足！\n");
    std::abort();
  }
  block->owner = owner;
  block->texture = texture;
  if (texture) TexRecord_SetQueued(texture, 1);
  block->lock = static_cast<std::uint8_t>(lock);
  used_.InsertAfter(used_.tail, block);
  lastBlock_ = block;
  return block;
}

// --- Freeing -----------------------------------------------------------------------------------------

GsMemBlock* CGsMemoryMgr::MergeNeighbours(GsMemBlock* region) {
  // Joins only regions that touch and are of one kind, as sizes of different kinds scale
  // differently. The front neighbour comes first, and the joined region then goes on to the one
  // behind, so three pieces can become one. The survivor is returned because the region passed in
  // may have been released.
  GsMemBlock* prev = region->prev;
  if (prev && prev->kind == region->kind && prev->address + RegionSpan(*prev) == region->address) {
    prev->size += region->size;
    free_.Remove(region);
    ReleaseRecord(region);
    region = prev;
  }
  GsMemBlock* next = region->next;
  if (next && next->kind == region->kind && region->address + RegionSpan(*region) == next->address) {
    region->size += next->size;
    free_.Remove(next);
    ReleaseRecord(next);
  }
  return region;
}

void CGsMemoryMgr::FreeBlock(GsMemBlock* block) {
  used_.Remove(block);
  if (block->texture) TexRecord_SetQueued(block->texture, 0);
  if (lastBlock_ == block) lastBlock_ = nullptr;
  // A block of AddEmptyBlock owns no memory, so only its record goes.
  if (block->address == 0 && block->size == 0) {
    ReleaseRecord(block);
    return;
  }

  // Needs the block's original psmClass; once that is set to 1 below, BlockSpan would lose the
  // factor of four.
  const std::uint32_t end = block->address + BlockSpan(*block);
  GsMemBlock* r = free_.head;
  // Stops at the first region that lies at or beyond the block's end, or at one of the same kind
  // that ends where the block starts.
  while (r &&
         !(r->address >= end || (r->kind == block->kind && r->address + RegionSpan(*r) == block->address))) {
    r = r->next;
  }

  // The block becomes a free region of its kind.
  block->psmClass = 1;
  block->texture = nullptr;
  block->lock = 0;
  if (!r) {
    free_.InsertAfter(free_.tail, block);
    MergeNeighbours(block);
  } else if (r->kind != block->kind) {
    free_.InsertBefore(r, block);
    MergeNeighbours(block);
  } else if (r->address + RegionSpan(*r) == block->address) {
    // The block lies right behind r: with r at 0x1000 and the block at 0x2000, both 0x1000 long, r
    // grows to 0x2000. It may now touch the next region, hence the merge. An emptied region kept
    // in the list gets its memory back this way too.
    r->size += block->size;
    ReleaseRecord(block);
    MergeNeighbours(r);
  } else if (r->address == end) {
    // The block lies right in front of r, so r takes over its start address.
    r->address = block->address;
    r->size += block->size;
    ReleaseRecord(block);
    MergeNeighbours(r);
  } else {
    free_.InsertBefore(r, block);
    MergeNeighbours(block);
  }
}

void CGsMemoryMgr::Free(GsMemBlock* block) {
  // The linear block is not in the used list; removing it would cut the list.
  if (!block || block == &linearBlock_) return;
  VBlankServiceOff service;
  FreeBlock(block);
}

void CGsMemoryMgr::ResetLinearSpace() {
  // Without plain memory there is nothing to lay textures out in: every linear allocation fails.
  const GsMemBlock* region = FirstPlainRegion();
  linearPointer_ = region ? region->address : 0;
  linearSpace_ = region ? static_cast<std::int32_t>(region->size) : 0;
}

void CGsMemoryMgr::FreeUnlocked(bool force) {
  // In mode 1 only a forced call frees anything; SetMode makes one.
  if (!force && mode_ == 1) return;
  VBlankServiceOff service;
  if (!linear_) {
    for (GsMemBlock* block = used_.head; block;) {
      // Read before FreeBlock, which may release the record or move it to the free list, where its
      // next leads elsewhere.
      GsMemBlock* next = block->next;
      if (block->lock == 0) FreeBlock(block);
      block = next;
    }
    return;
  }
  // Linear textures have no records of their own: unmarking them and rewinding the pointer frees
  // them all. Blocks in the used list are not touched.
  for (TexRecord* texture = linearTexFirst_; texture;) {
    TexRecord* next = TexRecord_GetNext(texture);
    TexRecord_SetQueued(texture, 0);
    TexRecord_SetNext(texture, nullptr);
    texture = next;
  }
  linearTexFirst_ = linearTexLast_ = nullptr;
  ResetLinearSpace();
}

void CGsMemoryMgr::ForgetTexture(TexRecord* texture) {
  // A texture placed by AllocNormal is marked too but is not in this chain; the search then ends
  // without changing anything.
  if (!texture || !TexRecord_IsQueued(texture)) return;
  TexRecord* previous = nullptr;
  for (TexRecord* t = linearTexFirst_; t; previous = t, t = TexRecord_GetNext(t)) {
    if (t != texture) continue;
    TexRecord* next = TexRecord_GetNext(t);
    if (previous)
      TexRecord_SetNext(previous, next);
    else
      linearTexFirst_ = next;
    if (linearTexLast_ == t) linearTexLast_ = previous;
    TexRecord_SetNext(t, nullptr);
    TexRecord_SetQueued(t, 0);
    return;
  }
}

// Frees locked blocks as well. Linear textures carry no owner and stay.
void CGsMemoryMgr::FreeByOwner(int owner) {
  VBlankServiceOff service;
  for (GsMemBlock* block = used_.head; block;) {
    GsMemBlock* next = block->next;
    if (block->owner == owner) FreeBlock(block);
    block = next;
  }
}

// --- Modes -------------------------------------------------------------------------------------------

int CGsMemoryMgr::GetAllocTypeChoice(std::uint32_t size, int psm, int direction) {
  // Linear addresses come from a pointer whatever the mode, so there is nothing to compare.
  if (linear_ && direction != 1) return psm;
  VBlankServiceOff service;
  int single[1] = {psm};
  static const int kChoices8[] = {27, 19};
  static const int kChoices4[] = {44, 36, 20};
  const int* candidates = nullptr;
  int count = 0;
  switch (psm) {
    case 0:
    case 1:
    case 2:
    case 10:
      candidates = single;
      count = 1;
      break;
    case 19:
      candidates = kChoices8;
      count = 2;
      break;
    case 20:
      candidates = kChoices4;
      count = 3;
      break;
    default:
      break;
  }
  int chosen = -1;
  std::uint32_t chosenAddress = 0;
  for (int i = 0; i < count; ++i) {
    // Trial placements always probe the regions, also while linear mode is on.
    GsMemBlock* trial = AllocNormal(size, candidates[i], 0, direction, -1, nullptr, 256, __FILE__, __LINE__);
    if (!trial) continue;
    const std::uint32_t address = trial->address;
    FreeBlock(trial);
    // Direction 1 prefers the highest address, otherwise the lowest wins; on a tie the earlier
    // candidate stays. If mode 27 lands at 0x300000 and mode 19 at 0x380000, direction 1 picks 19
    // and direction 0 picks 27.
    if (chosen < 0 || (direction == 1 ? address > chosenAddress : address < chosenAddress)) {
      chosen = candidates[i];
      chosenAddress = address;
    }
  }
  if (chosen < 0)
    HiErrorPrintf("CGsMemoryMgr::GetAllocTypeChoice(nSize %d, nPsm %d)", static_cast<int>(size), psm);
  return chosen;
}

int CGsMemoryMgr::SetMode(int mode) {
  if (mode == mode_) return mode;
  if (mode == 0 || mode == 1) {
    // Forced, because mode_ still holds the old value and a 1 there would stop the call. The
    // service is switched only afterwards, since the guard inside FreeUnlocked restores the
    // earlier state when it ends.
    FreeUnlocked(true);
    SetVBlankServiceEnabled(mode == 0 ? 1 : 0);
  }
  const int previous = mode_;
  mode_ = mode;
  return previous;
}

void CGsMemoryMgr::SetSimpleAddressCalc(bool on) {
  // Turning it on while it is already on keeps the pointer, so that addresses already handed out
  // are not given twice.
  if (on != linear_ && on) ResetLinearSpace();
  linear_ = on;
}
