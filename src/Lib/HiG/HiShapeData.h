#pragma once
// The records of a model's shape data as the drawing context reads them (the shape plug-in builds
// packets from them, the shadows walk their vertices): shapes, their geometries, vertex groups and
// the element arrays of a group, with the walkers over that layout.
#include <cstddef>
#include <cstdint>

#include "qmk/console/VuMath.h"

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

// The first geometry of a shape and the group-address table after a geometry's head.
HiShapeGeometry* HiShape_FirstGeometry(HiShapeRecord* shape);
std::uint32_t* HiShape_GroupTable(HiShapeGeometry* geometry);
// Geometry i of a shape and group i of a geometry (null past the end or for a null parent).
HiShapeGeometry* HiShape_GetGeometry(HiShapeRecord* shape, std::uint32_t i);
HiShapeGroup* HiShape_GetGroup(HiShapeGeometry* geometry, std::uint32_t i);

// Byte offsets from a group's head of its element arrays (positions, normals, texture coordinates,
// colours) for a group of `count` vertices, and of the end of the last.
struct HiShapeGroupArrays {
  std::size_t at[4];
  std::size_t end;
};
HiShapeGroupArrays HiShape_GroupArrays(const HiShapeRecord* shape, std::uint32_t count);
// Element i of array e of a group (null when the shape lacks the attribute).
float* HiShape_GroupElement(const HiShapeRecord* shape, HiShapeGroup* group, int e, std::uint32_t i);
// Bytes from one element of the group's array `e` (0 positions, 1 normals) to the next.
std::uint32_t HiShape_ElementStride(const HiShapeRecord* shape, int e);

// Element i of a group's positions, normals, texture coordinates or colours.
float* HiShapeGeo_GetVertex(const HiShapeRecord* shape, HiShapeGroup* group, std::uint32_t i);
float* HiShapeGeo_GetNormal(const HiShapeRecord* shape, HiShapeGroup* group, std::uint32_t i);
float* HiShapeGeo_GetST(const HiShapeRecord* shape, HiShapeGroup* group, std::uint32_t i);
float* HiShapeGeo_GetColor(const HiShapeRecord* shape, HiShapeGroup* group, std::uint32_t i);
