#pragma once
// The skin plug-in: every frame each bone's current matrix from the hierarchy is combined with its
// bind matrix, and the skinned vertex groups of the shapes are recomputed on the processor from
// their bind-pose vertices, weighted over up to four bones.
#include <cstdint>

struct HiGPlugBlock;
struct HiShapeArgs;

constexpr std::uint32_t HISKIN_TYPE_WORD0 = 0x000D0101;
// Data items: bind matrices, skin matrices, bones, vertex weights.
constexpr std::uint32_t HISKIN_LB_WORD1 = 0x01000001;
constexpr std::uint32_t HISKIN_LW_WORD1 = 0x01000002;
constexpr std::uint32_t HISKIN_BW_WORD1 = 0x01000003;
constexpr std::uint32_t HISKIN_WEIGHT_WORD1 = 0x01000004;

// Head of the bind matrices, skin matrices and bones: word 3 the number of bones. The matrices
// (64 bytes each) follow; the bones hold n words (their current matrices, filled at set-up) and n
// offsets of their names from the block's head (0: no bone).
struct HiSkinHeader {
  std::uint32_t unused[3];
  std::uint32_t count;
};
static_assert(sizeof(HiSkinHeader) == 16);

// Head of the vertex weights: the entries (32 bytes each) follow, then the 64-byte vertex records.
struct HiSkinWeightHeader {
  std::uint32_t unused;
  std::uint32_t function;  // low 16 bits the function (0, 1 or 3), high 16 bits the matrix mode (0-2)
  std::uint32_t entries;
  std::uint32_t unused2;
};
static_assert(sizeof(HiSkinWeightHeader) == 16);

// One skinned vertex group.
struct HiSkinEntry {
  std::uint32_t shapeName;  // offset of the shape's name from the block's head
  std::uint32_t geometry;   // index of the geometry in the shape
  std::uint32_t group;      // index of the vertex group in the geometry
  std::uint32_t first;      // index of its first vertex record
  std::uint32_t count;      // vertices
  // Bound at set-up: the shape, the vertex group and the group's second-half copy.
  std::uint32_t shape;
  std::uint32_t boundGroup;
  std::uint32_t copy;
};
static_assert(sizeof(HiSkinEntry) == 32);

// One bind-pose vertex.
struct HiSkinVertex {
  float position[3];
  std::uint32_t weights;  // number of non-zero weights, counted at set-up
  float normal[3];
  std::uint32_t spare;
  float weight[4];
  std::uint32_t bone[4];
};
static_assert(sizeof(HiSkinVertex) == 64);

int HiPlugSkin(HiGPlugBlock* plug, int code);
// The shape plug's argument record kept in the skin record (null when none).
HiShapeArgs* HiSkin_GetShapeArgument(HiGPlugBlock* plug);
// The bones present (those with a name), 0 without a work record.
int HiSkin_GetBoneCount(HiGPlugBlock* plug);
// The next skin plug of the chain (cache mode), or null.
HiGPlugBlock* HiSkin_GetNext(HiGPlugBlock* plug);
// The vertex records of the first entry of the plug's vertex weights that skins group `group` of
// geometry `geometry` of the shape named `shape`, and their count; null when none does.
HiSkinVertex* HiSkin_FindEntry(HiGPlugBlock* plug, const char* shape, std::uint32_t geometry,
                               std::uint32_t group, std::uint32_t* count);

// Back to the start state of the error reports (a new run in the same process, as in tests).
void HiPlugSkin_ResetForTest();
