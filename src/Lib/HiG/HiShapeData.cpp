// The walkers over a model's shape data: geometries, vertex groups and the element arrays of a group.
#include "Lib/HiG/HiShapeData.h"

#include "Addr32.h"

HiShapeGeometry* HiShape_FirstGeometry(HiShapeRecord* shape) {
  return reinterpret_cast<HiShapeGeometry*>(reinterpret_cast<std::uint8_t*>(shape) + sizeof(HiShapeRecord));
}

std::uint32_t* HiShape_GroupTable(HiShapeGeometry* geometry) {
  return reinterpret_cast<std::uint32_t*>(geometry + 1);
}

HiShapeGeometry* HiShape_GetGeometry(HiShapeRecord* shape, std::uint32_t i) {
  if (shape == nullptr || i >= shape->geometries) return nullptr;
  HiShapeGeometry* g = HiShape_FirstGeometry(shape);
  // Geometries vary in length, so each is reached through the size of the one before; the cost
  // grows with i, and a wrong size misplaces all later ones.
  for (std::uint32_t k = 0; k < i; ++k)
    g = reinterpret_cast<HiShapeGeometry*>(reinterpret_cast<std::uint8_t*>(g) + g->size);
  return g;
}

HiShapeGroup* HiShape_GetGroup(HiShapeGeometry* geometry, std::uint32_t i) {
  if (geometry == nullptr || i >= geometry->groups) return nullptr;
  // The table entries are used as 32-bit addresses here, so they must no longer be offsets into
  // the data block.
  return static_cast<HiShapeGroup*>(addr32::FromAddr(HiShape_GroupTable(geometry)[i]));
}

// An absent attribute takes no room: its offset equals the place where the next array would start,
// so test the attribute bit before using it.
HiShapeGroupArrays HiShape_GroupArrays(const HiShapeRecord* shape, std::uint32_t count) {
  HiShapeGroupArrays a{};
  std::size_t p = 16;
  const std::uint8_t words[4] = {shape->positionWords, shape->normalWords, shape->stWords,
                                 shape->colourWords};
  for (int e = 0; e < 4; ++e) {
    // With 5 vertices of 3-word positions and normals, these start at 16 and 76 and end at 136, so
    // texture coordinates start at 144. The rounding also happens when they are absent, which then
    // moves the colours.
    if (e == 2) p = (p + 15) & ~std::size_t{15};
    a.at[e] = p;
    if (shape->attributes & (1u << e)) p += std::size_t{count} * words[e] * 4;
  }
  a.end = p;
  return a;
}

float* HiShape_GroupElement(const HiShapeRecord* shape, HiShapeGroup* group, int e, std::uint32_t i) {
  if ((shape->attributes & (1u << e)) == 0) return nullptr;
  // The offsets depend on the group's vertex count, so they are worked out again on each call. The
  // index i is not checked against that count.
  const HiShapeGroupArrays a = HiShape_GroupArrays(shape, group->count);
  const std::uint8_t words[4] = {shape->positionWords, shape->normalWords, shape->stWords,
                                 shape->colourWords};
  return reinterpret_cast<float*>(reinterpret_cast<std::uint8_t*>(group) + a.at[e] +
                                  std::size_t{i} * words[e] * 4);
}

std::uint32_t HiShape_ElementStride(const HiShapeRecord* shape, int e) {
  // Any e other than 0 gets the normals' width, so this does not serve texture coordinates or
  // colours.
  return 4u * (e == 0 ? shape->positionWords : shape->normalWords);
}

float* HiShapeGeo_GetVertex(const HiShapeRecord* s, HiShapeGroup* g, std::uint32_t i) {
  return HiShape_GroupElement(s, g, 0, i);
}
float* HiShapeGeo_GetNormal(const HiShapeRecord* s, HiShapeGroup* g, std::uint32_t i) {
  return HiShape_GroupElement(s, g, 1, i);
}
float* HiShapeGeo_GetST(const HiShapeRecord* s, HiShapeGroup* g, std::uint32_t i) {
  return HiShape_GroupElement(s, g, 2, i);
}
float* HiShapeGeo_GetColor(const HiShapeRecord* s, HiShapeGroup* g, std::uint32_t i) {
  return HiShape_GroupElement(s, g, 3, i);
}
