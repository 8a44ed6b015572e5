#pragma once
// The hierarchy plug-in: a model's node tree turned into matrices once per frame. Each node's local
// matrix (rotation, scale, pivot, translation) times its parent's gives the world matrix that the
// shape and skin plug-ins draw with, written into the base-matrix record of the node's name. Nodes
// are tied by name; with the cache mode byte set, hierarchies join one shared tree (cache slot 6).
#include <cstdint>

#include "qmk/console/VuMath.h"

struct HiGPlugBlock;
struct HiPBaseMatrixRecord;

// Hierarchy data (item 0x00040101/1). Offsets count from the data block's head and become 32-bit
// addresses once relocated.
struct HiPHrchyHeader {
  std::uint32_t version;    // must be 5
  std::uint32_t relocated;  // 0 in the file, 1 once relocated
  std::uint32_t flags;      // 0x2000: rotations are quaternions (else Euler angles, order in 0x0FC0)
  std::uint32_t count;
};
static_assert(sizeof(HiPHrchyHeader) == 16);

constexpr std::uint32_t HIP_HRCHY_QUATERNION = 0x2000;

struct HiPHrchyNode {
  float translation[4];
  float rotation[4];  // quaternion (x, y, z, w) or Euler angles
  float scale[4];
  std::uint32_t name;        // "hrchy_" + object name
  std::uint32_t shape;       // "shape_" + object name
  std::uint32_t parentName;  // empty: a root
  // Filled by the plug-in (0 in the file).
  std::uint32_t parent;
  std::uint32_t child;
  std::uint32_t sibling;
  std::uint32_t record;  // the base-matrix record of the node's name
  std::uint32_t pivot;   // the node's pivot row
  // Offsets of the bounding box and world box (two rows: minimum, maximum), the bounding sphere and
  // world sphere (centre, radius) and the link data.
  std::uint32_t box;
  std::uint32_t worldBox;
  std::uint32_t sphere;
  std::uint32_t worldSphere;
  std::uint32_t link;
  std::uint32_t unused[3];
};
static_assert(sizeof(HiPHrchyNode) == 112);

// The owner's argument record of a hierarchy plug.
struct HiPHrchyArgs {
  std::uint32_t rootMatrix;  // address of the root matrix (the model's world matrix)
  std::uint8_t cull;         // 1: cull the nodes against the current camera this frame
  std::uint8_t pad[3];
};
static_assert(sizeof(HiPHrchyArgs) == 8);

int HiPlugHrchy(HiGPlugBlock* plug, int code);

// Node queries; none or 0 without a work record.
// The first node, depth first from the root, whose name equals `name`, and its base-matrix record.
HiPHrchyNode* HiPlugHrchy_FindNode(HiGPlugBlock* plug, const char* name);
HiPBaseMatrixRecord* HiPlugHrchy_FindRecord(HiGPlugBlock* plug, const char* name);
// The first node in data order whose name without its first six characters ("hrchy_") equals `name`.
HiPHrchyNode* HiPlugHrchy_FindNodeBySuffix(HiGPlugBlock* plug, const char* name);
HiPBaseMatrixRecord* HiPlugHrchy_FindRecordBySuffix(HiGPlugBlock* plug, const char* name);
float* HiPlugHrchy_FindRotationBySuffix(HiGPlugBlock* plug, const char* name);
// Clears the link of every node that holds `record`; true when one did.
bool HiPlugHrchy_ForgetRecord(HiGPlugBlock* plug, const HiPBaseMatrixRecord* record);
HiPBaseMatrixRecord* HiPlugHrchy_GetRootRecord(HiGPlugBlock* plug);
// Union of the nodes' boxes (world boxes when `world`) into out[0] (minimum) and out[1] (maximum),
// starting from (3.4028235e38, ..., 1) and (-3.4028235e38, ..., 1).
void HiPlugHrchy_GetBounds(HiGPlugBlock* plug, Vector4* out, bool world);
// The same union over the nodes' boxes placed by their base-matrix records' world matrices.
void HiPlugHrchy_GetRecordBounds(HiGPlugBlock* plug, Vector4* out);
// The world box (minimum, maximum) of the first node in data order whose name equals `name` (exact)
// or contains it; false when none.
bool HiPlugHrchy_GetNodeWorldBox(HiGPlugBlock* plug, const char* name, bool exact, Vector4* out);
// The node tree's root (none without a work record).
HiPHrchyNode* HiPlugHrchy_GetRoot(HiGPlugBlock* plug);

// A stand-alone node for code that animates one object without a model: quaternion rotation, no
// pivot, unit parent.
struct HiPHrchyLoneNode {
  float translation[4];
  float rotation[4];
  float scale[4];
  float pad[4];
  Matrix4 world;
  Matrix4 normal;
};
void HiPHrchy_InitNode(HiPHrchyLoneNode* node);
void HiPHrchy_UpdateNode(HiPHrchyLoneNode* node);
const Matrix4& HiPHrchy_GetNodeMatrix(const HiPHrchyLoneNode* node);

// Back to the start state of the error reports (a new run in the same process, as in tests).
void HiPlugHrchy_ResetForTest();
