#pragma once
// The HiG model image (.gom models, .anm animations): 16-byte rows, a header naming top-level plug
// blocks, plug blocks with references, and data blocks. The image is used in place: parsing turns
// its byte offsets into 32-bit addresses inside the same buffer, which must therefore lie in the low
// arena (see Addr32.h), and fills each plug's function slot from the plug registry.
#include <cstdint>

// Result codes shared by the format routines and the plug-ins.
enum : int {
  HIG_OK = 0,
  HIG_NO_MEMORY = 1,
  HIG_INVALID_VALUE = 2,
  HIG_INVALID_DATA = 3,
  HIG_FAILURE = 4,
};

// Plug-in process codes.
enum : int {
  HIG_PROCESS_INIT = 1,
  HIG_PROCESS_PRE_CALC = 2,
  HIG_PROCESS_POST_CALC = 3,
  HIG_PROCESS_END = 4,
  HIG_PROCESS_RELOAD = 6,
};

// Kind ids (byte 2 of type word 0).
enum : std::uint8_t {
  HIG_KIND_MICRO = 0x01,
  HIG_KIND_TEXENV = 0x02,
  HIG_KIND_SHAPE = 0x03,
  HIG_KIND_HRCHY = 0x04,
  HIG_KIND_ANIME = 0x05,
  HIG_KIND_CAMERA = 0x07,
  HIG_KIND_TIM2 = 0x09,
  HIG_KIND_SKIN = 0x0D,
  HIG_KIND_FRAME = 0x10,
  HIG_KIND_MORPH = 0x12,
  HIG_KIND_UVANIME = 0x13,
  HIG_KIND_SHOWANIME = 0x14,
  HIG_KIND_VERTEXARRAY = 0x15,
};

// Type word 0 of a kind as stored in a file (bytes 1, 1, kind, 0) and type word 1 of a variant.
constexpr std::uint32_t HiGTypeWord0(std::uint8_t kind) { return 0x00000101u | (std::uint32_t{kind} << 16); }
constexpr std::uint32_t HiGTypeWord1(std::uint32_t variant) { return 0x01000000u | (variant & 0xFFFFFFu); }

// Byte 3 of type word 0 (and of header word 0) is the parsed flag.
constexpr std::uint32_t HIG_PARSED_FLAG = 0x01000000u;
inline bool HiGIsParsed(std::uint32_t word0) { return (word0 >> 24) != 0; }

// Two type pairs match when kind and variant agree; the parsed flag and the fixed bytes are ignored.
constexpr bool HiGTypeMatch(std::uint32_t a0, std::uint32_t a1, std::uint32_t b0, std::uint32_t b1) {
  return ((a0 ^ b0) & 0xFFFF00u) == 0 && ((a1 ^ b1) & 0xFFFFFFu) == 0;
}

struct HiGType {
  std::uint32_t word0;
  std::uint32_t word1;
};
static_assert(sizeof(HiGType) == 8);

// Image header at offset 0, followed by (rows - 1) entries.
struct HiGDataHeader {
  std::uint32_t flags;        // 1 in the file; the parser sets the top byte
  std::uint32_t ownerParsed;  // set to 1 by the model object once it has parsed the image
  std::uint32_t reserved;
  std::uint32_t rows;  // header size in rows, this row included
};
static_assert(sizeof(HiGDataHeader) == 16);

struct HiGDataEntry {
  char name[12];        // zero-padded
  std::uint32_t block;  // byte offset of the plug block (0 = none); an address after parsing
};
static_assert(sizeof(HiGDataEntry) == 16);

// Reference to a data or plug block.
struct HiGRef {
  HiGType type;         // byte 3 of word 0 is the reference's own parsed flag
  std::uint32_t block;  // byte offset from the image start; an address after parsing
  std::uint32_t reserved;
};
static_assert(sizeof(HiGRef) == 16);

// Plug block; its references (data references first, then plug references) follow the 32 bytes.
struct HiGPlugBlock {
  HiGType type;
  std::uint32_t func;     // plug function handle (0 = none), filled from the registry
  std::uint32_t rows;     // block size in rows, references included
  std::uint8_t plugRefs;  // number of plug references (children)
  std::uint8_t dataRefs;  // number of data references
  std::uint16_t pad;
  std::uint32_t reserved;
  std::uint32_t work;  // plug-in's working record (32-bit address)
  std::uint32_t args;  // owner's argument record (32-bit address)
};
static_assert(sizeof(HiGPlugBlock) == 32);

inline HiGRef* HiGPlugRefs(HiGPlugBlock* block) { return reinterpret_cast<HiGRef*>(block + 1); }
inline const HiGRef* HiGPlugRefs(const HiGPlugBlock* block) {
  return reinterpret_cast<const HiGRef*>(block + 1);
}

// Data block head; the payload follows.
struct HiGDataBlock {
  HiGType type;
  std::uint32_t refCount;  // low byte counts the references resolved to this block
  std::uint32_t rows;      // block size in rows, head included
};
static_assert(sizeof(HiGDataBlock) == 16);

typedef int (*HiGPlugFunc)(HiGPlugBlock* plug, int code);

struct HiGPlugOps;  // Lib/HiG/HiGPlugOps.h

// One row of the plug registry: the type a plug-in answers, its process function and the operations
// the model object calls on its plugs (none: they answer as with nothing loaded).
struct HiGPlugTableEntry {
  std::uint32_t word0;
  std::uint32_t word1;
  HiGPlugFunc func;
  const HiGPlugOps* ops = nullptr;
};

// Process-wide status; lastError is the text of the last error a plug-in reported.
struct HiGStatus {
  std::uint32_t word[5];
  const char* lastError;
};

// --- Parsing ---------------------------------------------------------------------------------------

// Checks a whole image of `size` bytes without changing it: every offset, row count and reference
// must lie inside the image, blocks on row boundaries and apart from each other, flags, function,
// work and argument slots still clear, and no plug may reach itself. HIG_OK or HIG_INVALID_DATA
// (reported through HiErrorPrintf).
int HiGCheckData(const void* image, std::uint32_t size);

// Parses the image in place. An image this process has parsed already is left unchanged; the parsed
// flag in the image's own bytes is never believed, so every other image is checked and parsed. A
// damaged image, or one outside the low arena, is refused with HIG_INVALID_DATA and left unchanged.
int HiGParseData(void* image, std::uint32_t size);
// The owner of a parsed image calls this before its memory is freed or reused.
// Whether this process parsed the image (whatever size it was checked against); a mark in the image
// alone does not say so, as a file can carry it.
bool HiGWasParsed(const void* image);
void HiGForgetData(const void* image);

// The recursive steps of HiGParseData; only for an image that has passed HiGCheckData.
int HiGParsePlug(void* image, HiGPlugBlock* block);
int HiGMarkDataBlock(void* image, HiGDataBlock* block);

// --- Look-ups --------------------------------------------------------------------------------------

// Top-level plug block by entry name (exact, first wins). HIG_FAILURE when the image is not parsed,
// has no entries, no entry matches or the matching entry names no block.
int HiGFindEntry(void* image, const char* name, HiGPlugBlock** out);

// First reference of the block (data and plug references) whose type matches.
int HiGFindBlockItem(HiGPlugBlock* block, HiGRef** out, std::uint32_t word0, std::uint32_t word1);
// Payload (referenced block + 16) of the first matching reference.
int HiGGetBlockData(HiGPlugBlock* block, void** out, std::uint32_t word0, std::uint32_t word1);
// Payload of the first matching reference, or null.
void* HiGGetPlugData(HiGPlugBlock* block, std::uint32_t word0, std::uint32_t word1);

// The block a parsed reference points at.
void* HiGGetRefBlock(const HiGRef* ref);

// --- Plug registry and tree walk -------------------------------------------------------------------

int HiGSetPlugTable(const HiGPlugTableEntry* table, int count);
// Fills the block's function slot from the first matching registry row; unchanged when none matches.
int HiGFindPlugTableEntry(HiGPlugBlock* block);
// The function bound to the block (null when the slot is empty).
HiGPlugFunc HiGGetPlugFunc(const HiGPlugBlock* block);
// Calls the block's function with the code, then walks its plug references in order.
int HiGCallPlugTree(HiGPlugBlock* block, int code);

HiGStatus* HiGGetWorkArea();
