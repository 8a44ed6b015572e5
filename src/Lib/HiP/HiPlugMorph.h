#pragma once
// The morph plug-in: blends the vertices of a model's shapes between a base morph geometry and
// target geometries by weights animated per key, writing the blend into the shape's vertex arrays
// (or, for a skinned shape, into the skin's vertex records) only when a weight changed.
#include <cstdint>

struct HiGPlugBlock;

// Morph animation data (item 0x00120101/1). Offsets count from the data block's head (addresses
// when the relocated flag is set); they are resolved, checked, as they are used.
struct HiPMorphHeader {
  std::uint32_t unused;
  std::uint32_t version;  // must be 5
  std::uint32_t relocated;
  std::uint32_t tracks;
};
static_assert(sizeof(HiPMorphHeader) == 16);

struct HiPMorphTrack {
  std::uint32_t name;
  std::uint16_t keys;    // key count n (0: an inactive track)
  std::uint16_t length;  // frames; the frame is taken modulo this
  std::uint32_t unused;
  std::uint32_t keyFrames;    // n ascending u16 frames, 0 first, the length last
  std::uint32_t base;         // base record: the base geometry's name, then its bound geometry
  std::uint32_t targets;      // number of targets
  std::uint32_t targetArray;  // offsets of the target records
  std::uint32_t unused2;
};
static_assert(sizeof(HiPMorphTrack) == 32);

struct HiPMorphTarget {
  std::uint32_t name;     // the target geometry's name
  std::uint32_t weights;  // one float per key (0: none, the target adds nothing)
  std::uint32_t geometry;
  float weight;
};
static_assert(sizeof(HiPMorphTarget) == 16);

// Morph geometry data (item 0x00120101/2, a data item of the shape plug): word 1 the version (2),
// word 3 the number of geometries, whose 32-byte records follow one row in. Offsets count from the
// data block's head.
struct HiPMorphGeometry {
  std::uint32_t name;
  std::uint32_t refs;      // number of references
  std::uint32_t refArray;  // offsets of the reference records
  std::uint32_t unused;
  std::uint32_t skin;  // 0: the groups belong to an unskinned shape; else the shape's skin word
  std::uint32_t unused2;
  float weight[2];  // the weight last applied as a target, per output buffer
};
static_assert(sizeof(HiPMorphGeometry) == 32);

// One vertex group that a geometry changes; references of a base and its targets correspond by index.
struct HiPMorphRef {
  std::uint32_t name;       // the vertex group's name
  std::uint32_t count;      // vertices
  std::uint32_t positions;  // one row (x, y, z, w) per vertex
  std::uint32_t normals;    // one row per vertex (0: none)
  std::uint32_t out[4];     // bound outputs: positions of buffers 0 and 1, normals of buffers 0 and 1
};
static_assert(sizeof(HiPMorphRef) == 32);

// The owner's argument record of a morph plug.
struct HiPMorphArgs {
  std::uint32_t frame;
  std::uint32_t useFrame;  // 1: play `frame` instead of the plug's own counter
  std::uint32_t outFrame;  // the frame the plug played
};
static_assert(sizeof(HiPMorphArgs) == 12);

int HiPlugMorph(HiGPlugBlock* plug, int code);
// The largest track length (0 without a work record), for the model's longest morph.
int HiPlugMorph_GetLength(HiGPlugBlock* plug);
// Binds again with the existing work record, after the shapes or textures were reloaded.
int HiPlugMorph_Rebind(HiGPlugBlock* plug);
// Forgets every applied weight and writes the blend of frame 0 into each output buffer.
int HiPlugMorph_Reset(HiGPlugBlock* plug);

// Back to the start state of the error reports (a new run in the same process, as in tests).
void HiPlugMorph_ResetForTest();
