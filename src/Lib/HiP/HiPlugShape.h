#pragma once
// The shape plug-in: a model's geometry bound to its base matrices and textures, turned once into
// vector-unit packets of interleaved vertex arrays, and called per frame with each shape's matrices.
#include <cstdint>

#include "Lib/HiG/HiShapeData.h"
#include "qmk/console/VuMath.h"

struct HiGPlugBlock;
struct HiPBaseMatrixRecord;
struct HiDmaPacket;

constexpr std::uint32_t HISHAPE_TYPE_WORD0 = 0x00030101;
constexpr std::uint32_t HISHAPE_DATA_WORD1 = 0x01000001;
constexpr std::uint32_t HISHAPE_MATRIX_WORD1 = 0x01000002;
constexpr std::uint32_t HISHAPE_VERSION = 7;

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

// Shape data named by a plug other than a shape plug: checked as a shape plug checks it and
// relocated once; null when it is missing, damaged or of another version. Data a set-up shape plug
// already holds is taken as it is.
HiShapeHeader* HiShape_PrepareData(void* data);
// The shapes of prepared shape data, in data order.
int HiShapeData_GetShapeCount(const HiShapeHeader* data);
HiShapeRecord* HiShapeData_GetShape(HiShapeHeader* data, int i);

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
