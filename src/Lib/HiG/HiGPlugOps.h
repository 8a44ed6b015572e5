#pragma once
// The operations the model object calls on the plugs of one kind besides the process function
// (lengths, look-ups, texture images, clone copies). A plug-in fills the group of its kind in the
// row it registers; a slot left empty answers as that plug-in would with nothing loaded.
#include <cstdint>

#include "Lib/HiG/HiGData.h"
#include "qmk/console/VuMath.h"

struct HiDmaPacket;
struct HiPBaseMatrixRecord;
struct HiPHrchyNode;
struct HiPLodGeometry;

struct HiGPlugOps {
  // Tracks (animation, morph, texture-coordinate, visibility) and cameras: the last key frame; for a
  // camera plug that of its current camera.
  int (*length)(HiGPlugBlock* plug);

  struct Anime {
    // Points every track at one node record.
    int (*setTarget)(HiGPlugBlock* plug, void* record);
  } anime;

  struct Camera {
    int (*lengthAll)(HiGPlugBlock* plug);
    void (*viewMatrix)(HiGPlugBlock* plug, Matrix4& out);
    void (*eye)(HiGPlugBlock* plug, Vector4& out);
    int (*params)(HiGPlugBlock* plug, float* p0, float* p1, float* p2, float* p3);
    int (*count)(HiGPlugBlock* plug);
    int (*findByName)(HiGPlugBlock* plug, const char* name);
  } camera;

  struct Hrchy {
    HiPBaseMatrixRecord* (*rootRecord)(HiGPlugBlock* plug);
    // Union of the node boxes into out[0] (minimum) and out[1] (maximum).
    void (*bounds)(HiGPlugBlock* plug, Vector4* out, bool world);
    void (*recordBounds)(HiGPlugBlock* plug, Vector4* out);
    bool (*nodeWorldBox)(HiGPlugBlock* plug, const char* name, bool exact, Vector4* out);
    HiPHrchyNode* (*findNode)(HiGPlugBlock* plug, const char* name);
    HiPBaseMatrixRecord* (*findRecord)(HiGPlugBlock* plug, const char* name);
  } hrchy;

  struct Morph {
    int (*rebind)(HiGPlugBlock* plug);
    int (*reset)(HiGPlugBlock* plug);
  } morph;

  struct Shape {
    std::uint32_t (*flags)(HiGPlugBlock* plug);
    std::uint32_t (*flags2)(HiGPlugBlock* plug);
    // -1 when the shapes disagree.
    std::int32_t (*colourWords)(HiGPlugBlock* plug);
    std::uint32_t (*maxColourWords)(HiGPlugBlock* plug);
    std::int32_t (*minPriority)(HiGPlugBlock* plug);
    int (*shapeCount)(HiGPlugBlock* plug);
    void* (*shape)(HiGPlugBlock* plug, int i);
    // Switches the shape of that full name on or off; false when the plug has none.
    bool (*showShape)(HiGPlugBlock* plug, const char* name, bool on);
    // The drawing state of the plug's first shape, into the packet.
    void (*applyDrawingState)(HiGPlugBlock* plug, HiDmaPacket* packet);
    void (*setDepthTest)(HiGPlugBlock* plug, std::uint8_t value);
    void (*setDepthWrite)(HiGPlugBlock* plug, std::uint8_t value);
    void (*resetVertices)(HiGPlugBlock* plug);
    void (*mulBaseMatrices)(HiGPlugBlock* plug, HiGPlugBlock* source, const Matrix4& matrix);
    // Clone copies: sizes, the copies themselves, and the forgetting of a copy before it is freed.
    std::uint32_t (*copySize)(HiGPlugBlock* plug);
    void* (*copy)(HiGPlugBlock* plug, void* out);
    void (*forgetCopy)(const void* block);
    std::uint32_t (*baseMatricesSize)(HiGPlugBlock* plug);
    void* (*copyBaseMatrices)(HiGPlugBlock* plug, void* out);
    // The textured geometries whose level of detail the view sets, up to max; their count.
    int (*lodGeometries)(HiGPlugBlock* plug, HiPLodGeometry* out, int max);
  } shape;

  struct Tim2 {
    // Turns the entry names into addresses, before the images are found by them.
    void (*relocateNames)(HiGPlugBlock* plug);
    int (*entryCount)(HiGPlugBlock* plug);
    const char* (*entryName)(HiGPlugBlock* plug, int i);
    const char* (*entryFile)(HiGPlugBlock* plug, int i);
    void* (*image)(HiGPlugBlock* plug, int i);
    int (*setImage)(HiGPlugBlock* plug, int i, void* image, std::uint32_t size);
    int (*setClutAnime)(HiGPlugBlock* plug, int i, void* data, std::uint32_t size);
    int (*freeClutAnime)(HiGPlugBlock* plug, int i);
    int (*refresh)(HiGPlugBlock* plug);
    int (*reload)(HiGPlugBlock* plug);
  } tim2;
};

// The operations of the active table's row that answers the block's type; every slot empty when no
// row answers, the row has none, or the block is null.
const HiGPlugOps& HiGGetPlugOps(const HiGPlugBlock* block);
