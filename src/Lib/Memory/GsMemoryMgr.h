#pragma once
// Placement of textures, palettes and buffers in the emulated 4 MB graphics memory. The address
// chosen becomes the GS block number under which the drawing registers name the texture.
#include <cstdint>

struct TexRecord;

// A free region or an allocated block.
struct GsMemBlock {
  GsMemBlock* next = nullptr;
  GsMemBlock* prev = nullptr;
  std::uint32_t address = 0;  // byte address in GS memory
  std::uint32_t size = 0;     // bytes
  std::int32_t kind = 0;      // 1 plain memory, 4 upper-byte space of the 24-bit buffers
  std::int32_t psm = 0;       // pixel storage mode of an allocated block
  std::int32_t owner = 0;     // caller's tag
  std::int32_t psmClass = 0;  // pixel-mode class bit; 1 in a free region
  TexRecord* texture = nullptr;
  std::uint8_t lock = 0;  // non-zero: kept by FreeUnlocked
};

// Bytes of an image of w x h pixels in a pixel storage mode, rounded up to the alignment (a power of two).
std::uint32_t GsImageSize(int width, int height, int psm, int full, std::uint32_t alignment);
// Buffer width in 64-pixel units.
int GsPagesWide(int width, int psm);
// Smallest k with 2^k >= n; 0 for n <= 1.
int Log2Ceil(int n);
// Class bit of a pixel storage mode (0 for modes without one).
std::int32_t GsPsmClass(int psm);

class CGsMemoryMgr {
 public:
  CGsMemoryMgr();
  ~CGsMemoryMgr();
  CGsMemoryMgr(const CGsMemoryMgr&) = delete;
  CGsMemoryMgr& operator=(const CGsMemoryMgr&) = delete;

  void Init();
  // Adds a free region at the head of the free list: regions go in from the highest address down.
  void AddRegion(std::uint32_t address, std::uint32_t size, std::int32_t kind);

  // Direction 0 takes the low end of the lowest fitting region, 1 the high end of the highest.
  // Null when nothing fits.
  GsMemBlock* AllocN(std::uint32_t size, int psm, int lock, int direction, int owner, TexRecord* texture,
                     std::uint32_t alignment, const char* file, int line, int quiet);
  GsMemBlock* Alloc(int width, int height, int psm, int lock, int direction, int owner, TexRecord* texture,
                    std::uint32_t alignment);
  // A texture registered without GS memory: a block of address 0 and size 0 at the end of the used list.
  GsMemBlock* AddEmptyBlock(int lock, int owner, TexRecord* texture);

  void Free(GsMemBlock* block);
  void FreeUnlocked(bool force);
  void FreeByOwner(int owner);
  // A texture record about to go away leaves the linear texture list (a later bulk free would
  // otherwise walk into it).
  void ForgetTexture(TexRecord* texture);

  // The pixel storage mode to allocate an image of `size` bytes in (upper-byte modes preferred
  // where they lie on the wanted side), or -1.
  int GetAllocTypeChoice(std::uint32_t size, int psm, int direction);

  int SetMode(int mode);
  int GetMode() const { return mode_; }
  void SetSimpleAddressCalc(bool on);
  bool IsSimpleAddressCalc() const { return linear_; }
  GsMemBlock* FirstPlainRegion() const;

  GsMemBlock* GetLastBlock() const { return lastBlock_; }
  const GsMemBlock* FreeListHead() const { return free_.head; }
  const GsMemBlock* UsedListHead() const { return used_.head; }

 private:
  struct BlockList {
    GsMemBlock* head = nullptr;
    GsMemBlock* tail = nullptr;
    std::int32_t count = 0;
    void InsertAfter(GsMemBlock* after, GsMemBlock* node);
    void InsertBefore(GsMemBlock* before, GsMemBlock* node);
    void Remove(GsMemBlock* node);
  };

  // Private heap of block records: 128 KB, each record costing its header and its 16-byte-rounded
  // size as in the console's 32-bit layout.
  class RecordHeap {
   public:
    void Init(std::uint32_t bytes);
    GsMemBlock* Alloc(const char* file, int line);
    void Free(GsMemBlock* record);
    void Report() const;
    std::uint32_t capacity() const { return capacity_; }

   private:
    std::uint32_t capacity_ = 0;
    std::uint32_t used_ = 0;
  };

  GsMemBlock* AllocLinear(std::uint32_t size, TexRecord* texture);
  GsMemBlock* AllocNormal(std::uint32_t size, int psm, int lock, int direction, int owner, TexRecord* texture,
                          std::uint32_t alignment, const char* file, int line);
  void FreeBlock(GsMemBlock* block);
  GsMemBlock* MergeNeighbours(GsMemBlock* region);
  void ReleaseRecord(GsMemBlock* record);
  void QueueLinearTexture(TexRecord* texture);
  void ResetLinearSpace();

  BlockList free_;
  BlockList used_;
  RecordHeap recordHeap_;
  int mode_ = 0;
  GsMemBlock* lastBlock_ = nullptr;
  GsMemBlock linearBlock_;
  bool linear_ = false;
  TexRecord* linearTexFirst_ = nullptr;
  TexRecord* linearTexLast_ = nullptr;
  std::uint32_t linearPointer_ = 0;
  std::int32_t linearSpace_ = 0;
  std::int32_t semaphores_[2] = {-1, -1};
};

extern CGsMemoryMgr g_GsMemoryMgr;
