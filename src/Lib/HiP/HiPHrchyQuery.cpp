// Node queries of the hierarchy plug-in: look-ups by name and suffix, records, bounds.
#include <cfloat>
#include <cstring>

#include "Lib/HiP/HiPHrchyWork.h"

namespace {

using Node = HiPHrchyNode;

// Answers queries on a hierarchy plug's nodes, by name, by record or as bounding boxes. Each query
// first fetches the plug's work record; without one it gives null, false or an inside-out box.
// HiPlugHrchy_FindNode walks the tree from the root, while the other searches and the bounds scan
// the node array behind the data header. Nodes and records are handed out as pointers, not copies.
constexpr std::size_t kPrefix = 6;  // "hrchy_"

Node* BySuffix(HiGPlugBlock* plug, const char* name) {
  HiPHrchyWork* work = HiPHrchy_WorkOf(plug);
  if (work == nullptr || name == nullptr) return nullptr;
  Node* nodes = HiPHrchy_Nodes(work->data);
  for (std::uint32_t i = 0; i < work->data->count; ++i) {
    const char* own = HiPHrchy_Text(nodes[i].name);
    // The length test keeps own + 6 inside the string. The six characters themselves are not
    // compared: "hrchy_arm" is found as "arm", but so is any other six-character prefix followed
    // by "arm".
    if (strnlen(own, kPrefix) == kPrefix && std::strcmp(own + kPrefix, name) == 0) return &nodes[i];
  }
  return nullptr;
}

// The box starts inside out, so the first point taken replaces both corners. If no point follows,
// the minimum stays above the maximum, which marks an empty result.
void Start(Vector4* out) {
  out[0] = Vector4{FLT_MAX, FLT_MAX, FLT_MAX, 1.0f};
  out[1] = Vector4{-FLT_MAX, -FLT_MAX, -FLT_MAX, 1.0f};
}

void Take(Vector4* out, const Vector4& p) {
  out[0].x = p.x < out[0].x ? p.x : out[0].x;
  out[0].y = p.y < out[0].y ? p.y : out[0].y;
  out[0].z = p.z < out[0].z ? p.z : out[0].z;
  out[1].x = p.x > out[1].x ? p.x : out[1].x;
  out[1].y = p.y > out[1].y ? p.y : out[1].y;
  out[1].z = p.z > out[1].z ? p.z : out[1].z;
}

const Vector4* Box(std::uint32_t address) { return static_cast<const Vector4*>(addr32::FromAddr(address)); }

}  // namespace

HiPHrchyNode* HiPlugHrchy_FindNode(HiGPlugBlock* plug, const char* name) {
  HiPHrchyWork* work = HiPHrchy_WorkOf(plug);
  if (work == nullptr || name == nullptr) return nullptr;
  Node* found = nullptr;
  // Returning false from the visitor ends the walk at the first match in depth-first order. A walk
  // cut short by the visit bound leaves found null, the same as no match.
  HiPHrchy_Walk(work->root, [&](Node* node) {
    if (std::strcmp(HiPHrchy_Text(node->name), name) == 0) found = node;
    return found == nullptr;
  });
  return found;
}

HiPBaseMatrixRecord* HiPlugHrchy_FindRecord(HiGPlugBlock* plug, const char* name) {
  Node* node = HiPlugHrchy_FindNode(plug, name);
  return node ? HiPHrchy_Record(node) : nullptr;
}

HiPHrchyNode* HiPlugHrchy_FindNodeBySuffix(HiGPlugBlock* plug, const char* name) {
  return BySuffix(plug, name);
}

HiPBaseMatrixRecord* HiPlugHrchy_FindRecordBySuffix(HiGPlugBlock* plug, const char* name) {
  Node* node = BySuffix(plug, name);
  return node ? HiPHrchy_Record(node) : nullptr;
}

float* HiPlugHrchy_FindRotationBySuffix(HiGPlugBlock* plug, const char* name) {
  Node* node = BySuffix(plug, name);
  return node ? node->rotation : nullptr;
}

bool HiPlugHrchy_ForgetRecord(HiGPlugBlock* plug, const HiPBaseMatrixRecord* record) {
  HiPHrchyWork* work = HiPHrchy_WorkOf(plug);
  if (work == nullptr || record == nullptr) return false;
  const std::uint32_t address = addr32::ToAddr(record);
  bool held = false;
  Node* nodes = HiPHrchy_Nodes(work->data);
  for (std::uint32_t i = 0; i < work->data->count; ++i) {
    if (nodes[i].record != address) continue;
    // The scan goes on after a hit, so every node that holds this record lets go of it.
    nodes[i].record = 0;
    held = true;
  }
  return held;
}

HiPBaseMatrixRecord* HiPlugHrchy_GetRootRecord(HiGPlugBlock* plug) {
  HiPHrchyWork* work = HiPHrchy_WorkOf(plug);
  return work ? HiPHrchy_Record(work->root) : nullptr;
}

HiPHrchyNode* HiPlugHrchy_GetRoot(HiGPlugBlock* plug) {
  HiPHrchyWork* work = HiPHrchy_WorkOf(plug);
  return work ? work->root : nullptr;
}

void HiPlugHrchy_GetBounds(HiGPlugBlock* plug, Vector4* out, bool world) {
  Start(out);
  HiPHrchyWork* work = HiPHrchy_WorkOf(plug);
  if (work == nullptr) return;
  const Node* nodes = HiPHrchy_Nodes(work->data);
  for (std::uint32_t i = 0; i < work->data->count; ++i) {
    const Vector4* box = Box(world ? nodes[i].worldBox : nodes[i].box);
    Take(out, box[0]);
    Take(out, box[1]);
  }
}

void HiPlugHrchy_GetRecordBounds(HiGPlugBlock* plug, Vector4* out) {
  Start(out);
  HiPHrchyWork* work = HiPHrchy_WorkOf(plug);
  if (work == nullptr) return;
  const Node* nodes = HiPHrchy_Nodes(work->data);
  for (std::uint32_t i = 0; i < work->data->count; ++i) {
    const HiPBaseMatrixRecord* record = HiPHrchy_Record(&nodes[i]);
    if (record == nullptr) continue;
    const Vector4* box = Box(nodes[i].box);
    // A rotation can make any corner the extreme one, so all eight are placed. The bits of corner
    // pick minimum or maximum per axis: 5 is binary 101, giving box[1].x, box[0].y and box[1].z.
    for (int corner = 0; corner < 8; ++corner) {
      const Vector4 p = {box[corner & 1].x, box[(corner >> 1) & 1].y, box[(corner >> 2) & 1].z, 1.0f};
      Vector4 placed;
      MatApply(placed, record->world, p);
      Take(out, placed);
    }
  }
}

bool HiPlugHrchy_GetNodeWorldBox(HiGPlugBlock* plug, const char* name, bool exact, Vector4* out) {
  HiPHrchyWork* work = HiPHrchy_WorkOf(plug);
  if (work == nullptr || name == nullptr) return false;
  const Node* nodes = HiPHrchy_Nodes(work->data);
  for (std::uint32_t i = 0; i < work->data->count; ++i) {
    const char* own = HiPHrchy_Text(nodes[i].name);
    if (own == nullptr || (exact ? std::strcmp(own, name) != 0 : std::strstr(own, name) == nullptr)) continue;
    const Vector4* box = Box(nodes[i].worldBox);
    // The first matching node decides: without a world box the search ends here, and out stays
    // untouched as on every false return.
    if (box == nullptr) return false;
    out[0] = box[0];
    out[1] = box[1];
    return true;
  }
  return false;
}
