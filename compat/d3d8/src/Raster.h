#pragma once
// The software rasterizer: pre-transformed vertices in, pixels of a colour target (and depth
// buffer) out. State is resolved once per draw into a RasterState; each batch of up to 64 pixels
// of a span then runs a short chain of stage loops chosen from it, so no per-pixel state look-up.
// Draws are queued with a snapshot of their state and rasterized later, tile by tile (64 x 64),
// each tile walking its primitives in drawing order: the pixels are those of drawing in order.
#include <cstdint>
#include <memory>
#include <vector>

#include "d3d8types.h"

namespace pelmo_d3d8 {

// A vertex in screen space: pixel centres at integer coordinates, colours 0..255, fog 0..1.
struct RVertex {
  float x, y, z, rhw;
  float c[4];  // r, g, b, a
  float fog;
  float u, v;
};

struct ColorTarget {
  std::uint8_t* bits = nullptr;
  int pitch = 0;  // bytes
  int width = 0, height = 0;
  D3DFORMAT format = D3DFMT_X8R8G8B8;
  bool operator==(const ColorTarget&) const = default;
};
struct DepthTarget {
  float* bits = nullptr;
  int pitch = 0;  // floats
  int width = 0, height = 0;
  bool operator==(const DepthTarget&) const = default;
};
// One mip level expanded to A8R8G8B8 texels.
struct MipLevel {
  const std::uint32_t* texels = nullptr;
  int width = 0, height = 0;
  bool operator==(const MipLevel&) const = default;
};

struct RasterState {
  bool zTest = false, zWrite = false;
  DWORD zFunc = D3DCMP_LESSEQUAL;
  bool alphaTest = false;
  DWORD alphaFunc = D3DCMP_ALWAYS;
  std::uint32_t alphaRef = 0;
  bool blend = false;
  DWORD srcBlend = D3DBLEND_ONE, destBlend = D3DBLEND_ZERO, blendOp = D3DBLENDOP_ADD;
  DWORD colorWrite = 0xF;
  DWORD cull = D3DCULL_CCW;
  bool flat = false;
  bool fog = false;
  std::uint32_t fogColor = 0;
  DWORD colorOp = D3DTOP_MODULATE, colorArg1 = D3DTA_TEXTURE, colorArg2 = D3DTA_CURRENT;
  DWORD alphaOp = D3DTOP_SELECTARG1, alphaArg1 = D3DTA_TEXTURE, alphaArg2 = D3DTA_CURRENT;
  std::uint32_t textureFactor = 0xFFFFFFFF;
  int levelCount = 0;  // 0: no texture bound (it samples as white)
  MipLevel levels[16];
  DWORD addressU = D3DTADDRESS_WRAP, addressV = D3DTADDRESS_WRAP;
  DWORD magFilter = D3DTEXF_POINT, minFilter = D3DTEXF_POINT, mipFilter = D3DTEXF_NONE;
  float lodBias = 0.0f;
  // Pixels outside [clipX0, clipX1) x [clipY0, clipY1) are never touched (viewport and target).
  int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
  bool operator==(const RasterState&) const = default;
};

struct Plane {
  float a0, dx, dy;
};
struct Edge {
  std::int64_t a, b, c;
  int bias;
};
enum PlaneIndex { kPZ, kPW, kPR, kPG, kPB, kPA, kPF, kPU, kPV, kPlaneCount };

// A triangle as it was queued; set up into its Prim when the queue is flushed.
struct TriInput {
  RVertex v[3];
  float flat[4];  // the colour of flat shading
};

// Which loops draw the pixels of the common states (the tests compare them); the same values as
// d3d8seam::PixelPath.
enum class PixelPath { kAuto, kStaged, kSse2, kAvx2, kAvx512 };

// One primitive ready for scan conversion: a triangle (edges) or a list of single pixels.
// Queue slots are reused from flush to flush; set-up writes every field a draw reads.
enum PrimForm : std::uint8_t { kFormDraw, kFormOpaque, kFormDepthOnly };
enum HiddenPixels : std::uint8_t { kKeep, kLeaveOut, kDepthOnly };
struct Prim {
  bool triangle = true;
  bool clear = false;    // a clear of the rectangle [x0, x1] x [y0, y1]; `draw` indexes the clears
  bool pending = false;  // a triangle still to be set up from its TriInput
  bool perspective = false;
  bool gouraud = true;  // false when every vertex has the same colour
  // Found at set-up: how the triangle's pixels are drawn (kFormDraw: by the draw's kernel; one
  // alpha of 255 blends to the source: kFormOpaque; of 0 to the target: kFormDepthOnly), whether
  // its colour replaces the target's at every pixel it covers whatever the target held, and what
  // becomes of its pixels that such a later primitive overwrites (kKeep, kLeaveOut, or kDepthOnly
  // where it writes depth).
  std::uint8_t form = 0;
  std::uint8_t hidden = 0;
  bool overwrites = false;
  int draw = 0;         // the queued draw whose state it uses
  int y0 = 0, y1 = -1;  // rows, inclusive
  int x0 = 0, x1 = -1;  // columns, inclusive (the bounding box)
  Edge e[3];
  float xr = 0, yr = 0;  // where the planes are anchored
  Plane p[kPlaneCount];
  std::uint32_t flatColor = 0;
  int pixFirst = 0, pixCount = 0;
};

class TileWorkers;
class RasterRecorder;
struct DrawState;
struct Cover;

class Rasterizer {
 public:
  Rasterizer();
  ~Rasterizer();
  Rasterizer(const Rasterizer&) = delete;
  Rasterizer& operator=(const Rasterizer&) = delete;
  // Opens a draw: the state and targets of the primitives that follow until EndDraw. The
  // targets' memory and the textures must stay as they are until the next Flush.
  void Begin(const RasterState& state, const ColorTarget& color, const DepthTarget* depth);
  // Opens a draw with the state and targets of the last Begin, which the caller knows are unchanged
  // (the same textures with the same texels): no state to compare.
  void BeginAgain();
  void Triangle(const RVertex& a, const RVertex& b, const RVertex& c, const RVertex& flat);
  void Line(const RVertex& a, const RVertex& b, bool lastPixel);
  void Point(const RVertex& a);
  // Closes the draw; it stays queued (rasterized at once only when the queue is full).
  void EndDraw();
  // Queues a clear of [x0, x1) x [y0, y1) of the colour target (color: the packed pixel) and/or of
  // the depth buffer (within its own size), in order with the draws: each tile clears its part
  // before it draws.
  void Clear(const ColorTarget* color, const std::uint8_t* pixel, const DepthTarget* depth, float z, int x0,
             int y0, int x1, int y1);
  // Rasterizes every queued draw, over the tile workers when there are several threads.
  void Flush();
  bool Pending() const { return primCount_ > 0; }
  // Whether a queued draw or clear reads or writes a byte of [begin, end): a lock of memory that
  // nothing queued touches need not wait for the queue.
  bool Touches(const void* begin, const void* end) const;
  // Every draw rasterized at its EndDraw: the in-order reference of the tests.
  void SetInOrder(bool inOrder) {
    Flush();
    inOrder_ = inOrder;
  }

  // Threads that set up triangles and rasterize tiles (0 or 1: all on the calling thread).
  void SetThreads(int count);
  int Threads() const { return threads_; }
  // A worker for every tile with something to draw, however small the target (tests).
  void SetWorkerForEveryTile(bool every) {
    Flush();
    everyTile_ = every;
  }
  // Every pixel of every primitive drawn, also those that cannot show (alpha-tested away for the
  // whole primitive, blended at alpha 0, overwritten later in their tile): the reference that
  // leaving them out is checked against.
  void SetDrawEverything(bool every) {
    Flush();
    drawEverything_ = every;
  }
  // The loops of the common states: the fused kernel of the processor (default) or a chosen one.
  void SetPixelPath(PixelPath path) {
    Flush();
    path_ = path;
  }

  // Records the calls made from now on (after a flush) into `recorder`, until it is set to null.
  void SetRecorder(RasterRecorder* recorder);
  bool Recording() const { return recorder_ != nullptr; }

  // Pixels covered since creation; for the benchmark's figures.
  std::uint64_t pixelsDrawn() const { return pixels_; }
  std::uint64_t fusedPixelsDrawn() const { return fusedPixels_; }

 private:
  // Tiles a primitive reaches, inclusive; empty (ty0 > ty1) when it draws nothing.
  struct TileRect {
    std::int16_t tx0, ty0, tx1, ty1;
  };

  Prim& NewPrim();
  void Queue(const Prim& prim);
  void QueueDrawState();  // a snapshot of st_ and the targets for the primitives that follow
  void SetUpTriangle(int index);
  void Bin();
  void RasterTile(int tile);
  // For a tile's primitives from the last back to the first, the pixels that later ones overwrite:
  // coverOf[n] indexes covers for primitive n whose hidden pixels need not be drawn, or is -1.
  // False when no primitive of the tile has any.
  bool FindCovers(const std::vector<int>& list, int tx0, int ty0, std::vector<Cover>& covers,
                  std::vector<std::int32_t>& coverOf);
  void ClearTile(const Prim& prim, int tx0, int ty0, int tx1, int ty1) const;
  static void SetPlanes(Prim& prim, std::uint32_t planeMask, const RVertex* v[3], float x0, float y0,
                        float det, const float fx[3], const float fy[3]);

  RasterState st_;  // the open draw's state, clip clamped to its target
  ColorTarget ct_;  // and its targets
  DepthTarget dt_;
  bool hasDepth_ = false;
  std::uint32_t planeMask_ = ~0u;                  // bit k: plane k is read by the open draw
  std::vector<std::unique_ptr<DrawState>> draws_;  // snapshots; the first drawCount_ are queued
  int drawCount_ = 0;
  struct ClearOp {
    ColorTarget ct;  // bits null: the colour is kept
    DepthTarget dt;  // bits null: the depth is kept
    std::uint8_t pixel[4];
    float z;
    int right, bottom;  // the rectangle's far edges, for the tile grid
  };
  std::vector<ClearOp> clears_;  // the clears queued since the last flush
  // A queue slot: the primitive and, for a triangle, what it was queued with.
  struct Slot {
    Prim prim;
    TriInput input;
  };
  static constexpr int kSlotShift = 12, kSlotBlock = 1 << kSlotShift;
  Slot& SlotAt(int i) { return slots_[static_cast<std::size_t>(i >> kSlotShift)][i & (kSlotBlock - 1)]; }

  std::vector<std::unique_ptr<Slot[]>> slots_;  // the first primCount_ slots are queued
  std::vector<TileRect> rects_;
  int primCount_ = 0, pendingCount_ = 0;
  std::vector<std::int32_t> pix_;            // x, y pairs of pixel-list primitives
  std::vector<std::vector<int>> tilePrims_;  // per tile, the primitives that reach it, in order
  int tilesX_ = 0, tilesY_ = 0;
  std::uint64_t pixels_ = 0, fusedPixels_ = 0;
  int threads_ = 1;
  bool inOrder_ = false;
  bool everyTile_ = false;
  bool drawEverything_ = false;
  PixelPath path_ = PixelPath::kAuto;
  TileWorkers* workers_ = nullptr;
  RasterRecorder* recorder_ = nullptr;
};

// A8R8G8B8 from and to the colour formats of render targets and textures.
std::uint32_t UnpackPixel(D3DFORMAT format, const std::uint8_t* p);
void PackPixel(D3DFORMAT format, std::uint32_t argb, std::uint8_t* p);
int BytesPerPixel(D3DFORMAT format);

}  // namespace pelmo_d3d8
