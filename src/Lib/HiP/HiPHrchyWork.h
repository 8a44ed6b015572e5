#pragma once
// The hierarchy plug-in's working record and the bounded walks over its node tree, shared by the
// plug-in and its node queries.
#include <cstdint>
#include <vector>

#include "Addr32.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiP/HiPBaseMatrix.h"
#include "Lib/HiP/HiPlugHrchy.h"

struct HiPHrchyWork {
  HiPHrchyHeader* data;
  void* baseMatrices;
  void* pivot;
  HiPHrchyNode* root;
  std::uint8_t rootFromArgs;
  HiGPlugBlock* plug;
  Matrix4 rootMatrix;
};

// A damaged or shared tree could loop or be walked without end: every walk stops after this many
// visits.
constexpr std::uint32_t kHiPHrchyMaxVisits = 1u << 18;

inline HiPHrchyWork* HiPHrchy_WorkOf(HiGPlugBlock* plug) {
  return plug ? static_cast<HiPHrchyWork*>(addr32::FromAddr(plug->work)) : nullptr;
}
inline HiPHrchyNode* HiPHrchy_At(std::uint32_t address) {
  return static_cast<HiPHrchyNode*>(addr32::FromAddr(address));
}
inline HiPHrchyNode* HiPHrchy_Nodes(HiPHrchyHeader* data) {
  return reinterpret_cast<HiPHrchyNode*>(data + 1);
}
inline const char* HiPHrchy_Text(std::uint32_t address) {
  return static_cast<const char*>(addr32::FromAddr(address));
}
inline HiPBaseMatrixRecord* HiPHrchy_Record(const HiPHrchyNode* node) {
  return static_cast<HiPBaseMatrixRecord*>(addr32::FromAddr(node->record));
}

// Depth first from `root` (first child, then next sibling); `visit` returns false to stop. Returns
// false when the walk was cut short by the visit bound.
template <class Visit>
bool HiPHrchy_Walk(HiPHrchyNode* root, Visit visit) {
  std::vector<HiPHrchyNode*> stack;
  std::uint32_t visits = 0;
  HiPHrchyNode* node = root;
  while (node != nullptr || !stack.empty()) {
    if (node == nullptr) {
      node = stack.back();
      stack.pop_back();
    }
    if (++visits > kHiPHrchyMaxVisits) return false;
    if (!visit(node)) return true;
    HiPHrchyNode* sibling = HiPHrchy_At(node->sibling);
    HiPHrchyNode* child = HiPHrchy_At(node->child);
    if (child != nullptr) {
      if (sibling != nullptr) stack.push_back(sibling);
      node = child;
    } else {
      node = sibling;
    }
  }
  return true;
}
