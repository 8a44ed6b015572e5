#pragma once
// The shape plug-in: a model's geometry bound to its base matrices and textures, turned once into
// vector-unit packets of interleaved vertex arrays, and called per frame with each shape's matrices.
#include <cstdint>

#include "qmk/console/VuMath.h"

struct HiGPlugBlock;
struct HiPBaseMatrixRecord;
struct HiDmaPacket;

constexpr std::uint32_t HISHAPE_TYPE_WORD0 = 0x00030101;
constexpr std::uint32_t HISHAPE_DATA_WORD1 = 0x01000001;
constexpr std::uint32_t HISHAPE_MATRIX_WORD1 = 0x01000002;
constexpr std::uint32_t HISHAPE_VERSION = 7;

// Shape data payload head; shapes follow one row in.
struct HiShapeHeader {
  std::uint32_t unused;
  std::uint32_t version;  // must be 7
  std::uint8_t relocated;
  std::uint8_t pad[3];
  std::uint32_t count;
};
static_assert(sizeof(HiShapeHeader) == 16);

// One shape; its geometries start 128 bytes in. Offsets count from the data block's head.
struct HiShapeRecord {
  std::uint32_t name;        // "shape_" + object name
  std::uint32_t geometries;  // number of geometries
  std::uint32_t size;        // bytes of the shape with its geometries
  std::uint32_t baseMatrix;  // bound record (0: not bound)
  std::uint8_t priority;
  std::uint8_t blend;       // 1, 2, 4 -> blend 0, 2, 3
  std::uint8_t depthWrite;  // 0 off, 1 on
  std::uint8_t flags;
  std::uint8_t noBaseMatrix;
  std::uint8_t billboard;
  std::uint8_t attributes;  // bit 0 positions, 1 normals, 2 texture coordinates, 3 colours
  std::uint8_t positionWords;
  std::uint8_t normalWords;
  std::uint8_t stWords;
  std::uint8_t colourWords;
  std::uint8_t flags2;
  std::uint8_t depthTest;  // 1, 2, 4, 8 -> method 0..3
  std::uint8_t hidden;     // switched by the model's FindShape
  std::uint8_t pad[2];
  std::uint32_t packet[2];  // prebuilt packet handles, one per buffer half
  std::uint32_t skin;       // 0: not skinned; else the word a skinned morph geometry must carry
  std::uint32_t reserved[21];
};
static_assert(sizeof(HiShapeRecord) == 128);

// One geometry; its vertex-group addresses follow the head.
struct HiShapeGeometry {
  std::uint32_t texName;  // texture name (0: untextured)
  std::uint32_t size;     // bytes of the geometry with its group table
  std::uint32_t texEnv;   // texture-environment packet (set at set-up)
  std::uint32_t image;    // TIM2 image (set at set-up)
  std::uint32_t groups;
  std::uint32_t packet;
  std::uint32_t pad[2];
  Matrix4 texMatrix;
};
static_assert(sizeof(HiShapeGeometry) == 96);

// A vertex group: word 0 the offset of its name from the shape data block's head (0: unnamed; morph
// geometries find their groups by it), word 2 the primitive word (bits 0-2 kind, bit 4 textured),
// word 3 the count; the element arrays follow 16 bytes in (texture coordinates at the next row
// boundary after normals).
struct HiShapeGroup {
  std::uint32_t name;
  std::uint32_t unused;
  std::uint32_t prim;
  std::uint32_t count;
};

// The owner's argument record of a shape plug (the model object's shape arguments).
struct HiShapeArgs {
  std::uint32_t mode;     // 2: one shared packet (not built here: clones draw per shape)
  std::uint32_t variant;  // geometry kind
  std::uint8_t doubleBuffer;
  std::uint8_t flip;
  std::uint8_t pad0[2];
  std::uint32_t half;  // the buffer half drawn this frame (0 or 1)
  std::uint8_t texMatrixAnime;
  std::uint8_t pad1[3];
};
static_assert(sizeof(HiShapeArgs) == 20);

int HiPlugShape(HiGPlugBlock* plug, int code);

// The plug's argument record (null without one).
HiShapeArgs* HiShape_GetArgs(HiGPlugBlock* plug);
// The morph geometry data (item 0x00120101/2) the plug holds, when its version is right; null else.
void* HiShape_GetMorphData(HiGPlugBlock* plug);
// The second buffer half's positions (e = 0) or normals (e = 1) of a group of the plug, element for
// element as in the group (null without double buffering, for a shape that is not drawn or one
// without that array).
float* HiShape_GetHalfArray(HiGPlugBlock* plug, const HiShapeGroup* group, int e);
// The name of a group of the plug's shape data (null when unnamed or not ending inside the block).
const char* HiShape_GetGroupName(HiGPlugBlock* plug, const HiShapeGroup* group);
// Bytes from one element of the group's array `e` (0 positions, 1 normals) to the next.
std::uint32_t HiShape_ElementStride(const HiShapeRecord* shape, int e);

// How one vertex group is cut to fit the vector unit: each piece's first element, vertices taken
// from the arrays and whether it starts again from vertex 0 (fans).
struct HiShapePiece {
  std::int32_t start;
  std::int32_t count;
  bool fanAgain;
  bool end;
};
// Cuts a group of `count` vertices of primitive kind `kind` with `arrays` arrays per vertex, budgets
// fresh; the packet builder walks the same plan. Returns false when a piece cannot fit.
bool HiShape_CutGroup(std::uint32_t kind, std::int32_t count, std::int32_t arrays, bool last,
                      HiShapePiece* out, int max, int* pieces);

// The billboard matrix of a record's world matrix for the current HiP camera.
Matrix4 HiShape_BillboardMatrix(const Matrix4& world);

// Queries over the shape plug(s); a null plug gives the empty answer.
void HiShape_BindTextures();
std::int32_t HiShape_GetMinPriority(HiGPlugBlock* plug);
std::uint32_t HiShape_GetFlags(HiGPlugBlock* plug);
std::uint32_t HiShape_GetFlags2(HiGPlugBlock* plug);
std::uint32_t HiShape_GetMaxColourWords(HiGPlugBlock* plug);
// -1 when the shapes disagree about their colour words.
std::int32_t HiShape_GetColourWords(HiGPlugBlock* plug);
void HiShape_SetDepthTest(HiGPlugBlock* plug, std::uint8_t value);
void HiShape_SetDepthWrite(HiGPlugBlock* plug, std::uint8_t value);
int HiShape_GetShapeCount(HiGPlugBlock* plug);
HiShapeRecord* HiShape_GetShape(HiGPlugBlock* plug, int i);
HiShapeRecord* HiShape_FindShape(HiGPlugBlock* plug, const char* name);
HiShapeGeometry* HiShape_GetGeometry(HiShapeRecord* shape, std::uint32_t i);
HiShapeGroup* HiShape_GetGroup(HiShapeGeometry* geometry, std::uint32_t i);

// Element i of a group (null when the shape lacks the attribute).
float* HiShapeGeo_GetVertex(const HiShapeRecord* shape, HiShapeGroup* group, std::uint32_t i);
float* HiShapeGeo_GetNormal(const HiShapeRecord* shape, HiShapeGroup* group, std::uint32_t i);
float* HiShapeGeo_GetST(const HiShapeRecord* shape, HiShapeGroup* group, std::uint32_t i);
float* HiShapeGeo_GetColor(const HiShapeRecord* shape, HiShapeGroup* group, std::uint32_t i);

// The textured geometries of the plug's bound shapes as the texture level of detail reads them,
// one per vertex group; returns how many (at most max).
struct HiPLodGeometry;
int HiShape_GetLodGeometries(HiGPlugBlock* plug, HiPLodGeometry* out, int max);

// The blend, depth-write and depth-test selectors of a shape, into the packet (null: packets of
// their own); values outside their lists keep the current state.
void HiShape_ApplyDrawingState(const HiShapeRecord* shape, HiDmaPacket* packet);
// Double-buffered plugs keep their positions and normals as loaded: both drawing sets get them back.
void HiShape_ResetVertices(HiGPlugBlock* plug);
// The chain of shape plugs that draw together (cache mode), from this plug.
int HiShape_CountPlugs(HiGPlugBlock* plug);
HiGPlugBlock* HiShape_GetPlug(HiGPlugBlock* plug, int i);

// Clones. The copy of the shape data is a data block (head included) of the shapes and geometries,
// whose names, textures, groups and per-geometry packets stay the base model's; `out` must hold
// HiShape_GetCopySize bytes in the low arena. Returns the copy's payload (null: nothing to copy).
// HiShape_ForgetCopy is called with the block before it is freed.
std::uint32_t HiShape_GetCopySize(HiGPlugBlock* plug);
void* HiShape_Copy(HiGPlugBlock* plug, void* out);
void HiShape_ForgetCopy(const void* block);
// A copy of the base matrices (data block with its names), every record empty and unbound.
std::uint32_t HiShape_GetBaseMatricesSize(HiGPlugBlock* plug);
void* HiShape_CopyBaseMatrices(HiGPlugBlock* plug, void* out);
// Record i along the records' links; an index beyond the count is logged and gives null.
HiPBaseMatrixRecord* HiShape_GetBaseMatrix(HiGPlugBlock* plug, std::uint32_t i);
void HiShape_SetBaseMatrixKind(HiPBaseMatrixRecord* record, std::uint8_t kind);
// Both matrices of every record of `model` := those of `baseModel`'s record, then `matrix`.
void HiShape_MulBaseMatrices(HiGPlugBlock* model, HiGPlugBlock* baseModel, const Matrix4& matrix);

void HiShape_ResetForTest();
