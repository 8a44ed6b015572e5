#pragma once
// The shadow geometry generator: a tree of oriented boxes over a triangle list, and each leaf's
// triangles as strips packed into vector-unit packets, emitted as one shadow data image (96-byte box
// records followed by the packet data). The box fitting (Jacobi eigenvectors of the corners'
// covariance), the strip making and the batch packing are callable on their own.
#include <cstdint>
#include <vector>

#include "qmk/console/VuMath.h"

// One input triangle: 12 bytes.
struct ObbTriangle {
  std::uint16_t reserved;  // 1 from the shadow builder
  std::uint16_t v[3];
  std::uint32_t link;  // chains the triangles of a leaf (index + 1; 0 ends)
};
static_assert(sizeof(ObbTriangle) == 12);

// An oriented box: rows 0-2 of the frame are the unit axes, row 3 the centre.
struct ObbBox {
  Matrix4 frame;
  Vector4 half;
};

// One record of the shadow data image.
struct ObbRecord {
  float frame[16];
  float half[3];
  float radius;
  std::uint32_t left;   // offset of the left child's record (0: none); an address once relocated
  std::uint32_t right;  // offset of the right child's record
  std::uint32_t data;   // offset of the packet data (0: none)
  std::uint16_t size;   // packet data in 16-byte units
  std::uint16_t relocated;
};
static_assert(sizeof(ObbRecord) == 96);

constexpr int kObbMaxNodes = 520;
constexpr int kObbDepth = 9;
constexpr int kObbLeafSize = 50;
constexpr int kObbBatchVertices = 74;
constexpr std::uint32_t kObbStripStart = 0x8000;

// Eigenvectors (columns of vectors) and eigenvalues of a symmetric 3 x 3 matrix by the cyclic Jacobi
// method; false when 50 sweeps did not converge (the vectors found so far are kept).
bool Obb_Jacobi(const float matrix[3][3], float vectors[3][3], float values[3]);
// The oriented box of the triangles' corners (a shared vertex counts once per triangle).
void Obb_Fit(const Vector4* vertices, const ObbTriangle* triangles, int count, ObbBox* out);

// The strips of a leaf, as vertex indices; each strip of at most 74 vertices (longer ones are cut
// into pieces that repeat the last two vertices of the previous piece). No strips below two triangles.
std::vector<std::vector<std::uint16_t>> Obb_MakeStrips(const Vector4* vertices,
                                                       const std::vector<ObbTriangle>& triangles);
// The packet data of a leaf's strips: batches of at most 74 vertices, the end words, padding to 16.
std::vector<std::uint8_t> Obb_PackStrips(const Vector4* vertices,
                                         const std::vector<std::vector<std::uint16_t>>& strips);

// Turns the offsets of an image's records into addresses (the image's address added to every non-zero
// left, right and data field of each reachable record not yet marked relocated, then marked).
void Obb_Relocate(void* image);

class CObbGen {
 public:
  CObbGen();
  virtual ~CObbGen();

  // Builds the image of the triangles; it stays in the generator's output buffer until that is
  // released. Null when nothing could be made.
  void* Generate(const Vector4* vertices, ObbTriangle* triangles, int count);
  bool IsBuilt() const { return m_Built; }

  // The global output buffer: release frees the image; a caller that keeps an image takes its pointer
  // and sets the buffer's pointer to null.
  static void ReleaseOutput();
  static void* GetOutputData();
  static void SetOutputData(void* data);
  static std::uint32_t GetOutputSize();

 private:
  struct Node {
    ObbBox box;
    int left, right;
    int first;  // first chained triangle of a leaf, -1 none
  };
  int Build(const Vector4* vertices, ObbTriangle* triangles, std::vector<int>& list, int depth);
  void Emit(const Vector4* vertices, ObbTriangle* triangles, int node);

  Node* m_Nodes;
  int m_NodeCount;
  void* m_Image;
  bool m_Built;
};
