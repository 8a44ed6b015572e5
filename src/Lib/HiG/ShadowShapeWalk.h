#pragma once
// A model's vertices as the shadows read them: each shape with a matrix, each geometry block and
// vertex group in order, each vertex moved by the shape's matrix, with its alpha and flag word.
#include <cstdint>
#include <cstring>

#include "Addr32.h"
#include "Lib/HiG/HiBaseMatrixData.h"
#include "Lib/HiG/HiShapeData.h"
#include "Lib/HiG/PlugObj.h"

// Where a vertex stands: the first of a shape, the first of a vertex group, or inside a group.
enum ShadowVertexStart { SHADOW_IN_GROUP = 0, SHADOW_NEW_GROUP = 1, SHADOW_NEW_SHAPE = 2 };

// fn(start, position (w = 1), alpha, flag word) -> false stops the walk.
template <class F>
void Shadow_ForEachShapeVertex(CPlugObj* model, F fn) {
  const int shapes = model->GetShapeCount();
  for (int i = 0; i < shapes; ++i) {
    auto* shape = static_cast<HiShapeRecord*>(model->GetShape(i));
    if (shape == nullptr || shape->baseMatrix == 0) continue;
    const auto* base = static_cast<const HiPBaseMatrixRecord*>(addr32::FromAddr(shape->baseMatrix));
    bool first = true;
    for (std::uint32_t g = 0; g < shape->geometries; ++g) {
      HiShapeGeometry* geometry = HiShape_GetGeometry(shape, g);
      if (geometry == nullptr) continue;
      for (std::uint32_t j = 0; j < geometry->groups; ++j) {
        HiShapeGroup* group = HiShape_GetGroup(geometry, j);
        if (group == nullptr) continue;
        for (std::uint32_t v = 0; v < group->count; ++v) {
          const float* p = HiShapeGeo_GetVertex(shape, group, v);
          if (p == nullptr) break;
          std::uint32_t flag;
          std::memcpy(&flag, &p[3], 4);
          Vector4 position;
          MatApply(position, base->world, Vector4{p[0], p[1], p[2], 1.0f});
          position.w = 1.0f;
          float alpha = 128.0f;
          if (shape->colourWords == 4)
            if (const float* c = HiShapeGeo_GetColor(shape, group, v)) alpha = c[3];
          const ShadowVertexStart start = first    ? SHADOW_NEW_SHAPE
                                          : v == 0 ? SHADOW_NEW_GROUP
                                                   : SHADOW_IN_GROUP;
          if (!fn(start, position, alpha, flag)) return;
          first = false;
        }
      }
    }
  }
}
