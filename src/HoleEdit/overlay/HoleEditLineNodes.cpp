// The terrain overlays' line strips.
#include "HoleEdit/overlay/HoleEditLineNodes.h"

#include <vector>

#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/VertexArrayNode.h"

namespace {
constexpr std::uint32_t kLineStrip = 2;
}  // namespace

namespace HoleEditLineNodes {

CVertexArrayNode* New(std::uint32_t arrays, std::uint32_t segments, bool antiAlias) {
  // The node's flag byte is left clear: here it would turn the lines to face the camera, and lines
  // lying on the terrain must not turn.
  auto* node = GAME_NEW CVertexArrayNode;
  node->SetAntiAlias(antiAlias);
  const std::vector<std::uint32_t> counts(arrays, segments);
  node->Setup(arrays, counts.data(), kLineStrip, false);
  return node;
}

void Fit(CVertexArrayNode*& node, std::uint32_t segments, bool antiAlias) {
  if (node && node->m_nArrays == 1 && node->GetVertexCount() == segments + 1) return;
  Delete(node);
  node = New(1, segments, antiAlias);
}

void Delete(CVertexArrayNode*& node) {
  delete node;
  node = nullptr;
}

}  // namespace HoleEditLineNodes
