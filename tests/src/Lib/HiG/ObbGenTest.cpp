// The shadow geometry generator: Jacobi, box fitting, the tree's leaf size, strips cut at 74
// vertices, the packet words of a batch and the records of the image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "Addr32.h"
#include "Lib/HiG/ObbGen.h"
#include "Lib/Memory/MainHeap.h"

namespace {

// A grid of nx x ny quads (two triangles each) in the plane z = 0, vertices shared.
struct Grid {
  std::vector<Vector4> vertices;
  std::vector<ObbTriangle> triangles;
};
// The w of 128 matters to the packing tests, where it turns up as the integer 128 in the fourth
// word of a packed vertex.
Grid MakeGrid(int nx, int ny, float w = 128.0f) {
  Grid g;
  for (int y = 0; y <= ny; ++y)
    for (int x = 0; x <= nx; ++x) g.vertices.push_back(Vector4{float(x), float(y), 0.0f, w});
  // Vertices are stored row by row with nx + 1 in each row, so for nx = 4 the vertex at (1, 2) has
  // index 2 * 5 + 1 = 11. Indices are 16 bits wide; the largest grid used here, 60 x 40, has 61 *
  // 41 = 2,501 vertices.
  auto at = [&](int x, int y) { return static_cast<std::uint16_t>(y * (nx + 1) + x); };
  for (int y = 0; y < ny; ++y)
    for (int x = 0; x < nx; ++x) {
      // Both triangles of a quad share the diagonal from (x + 1, y) to (x, y + 1) and wind the
      // same way, so neighbours can be joined into strips.
      g.triangles.push_back(ObbTriangle{1, {at(x, y), at(x + 1, y), at(x, y + 1)}, 0});
      g.triangles.push_back(ObbTriangle{1, {at(x + 1, y), at(x + 1, y + 1), at(x, y + 1)}, 0});
    }
  return g;
}

// A triangle strip of n vertices in a row, as a triangle list facing one way.
Grid MakeRibbon(int vertices) {
  Grid g;
  // Integer division and remainder make a zigzag: (0,0), (0,1), (1,0), (1,1), and so on.
  for (int i = 0; i < vertices; ++i) g.vertices.push_back(Vector4{float(i / 2), float(i % 2), 0.0f, 128.0f});
  for (int i = 2; i < vertices; ++i) {
    const auto a = static_cast<std::uint16_t>(i - 2), b = static_cast<std::uint16_t>(i - 1),
               c = static_cast<std::uint16_t>(i);
    // The winding of a strip flips with each new vertex, so the odd triangles are listed backwards
    // to make all of them face one way.
    if (i % 2 == 0)
      g.triangles.push_back(ObbTriangle{1, {a, b, c}, 0});
    else
      g.triangles.push_back(ObbTriangle{1, {c, b, a}, 0});
  }
  return g;
}

// The generator's output is reached through static calls and is therefore shared between tests. It
// is released after each one so that no image is carried into the next.
class ObbGenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
  }
  void TearDown() override { CObbGen::ReleaseOutput(); }
  static const ObbRecord* Record(const void* image, int k) {
    // Records lie back to back at the start of an image, 96 bytes each.
    return reinterpret_cast<const ObbRecord*>(static_cast<const std::uint8_t*>(image) + 96 * k);
  }
};

TEST(ObbJacobi, DiagonalMatrixConvergesAtOnceWithUnitVectors) {
  const float m[3][3] = {{3, 0, 0}, {0, 5, 0}, {0, 0, 7}};
  float v[3][3], d[3];
  ASSERT_TRUE(Obb_Jacobi(m, v, d));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(v[i][j], i == j ? 1.0f : 0.0f);
  // The eigenvalues must stay in diagonal order, unsorted, and exact, since nothing has to be
  // rotated.
  EXPECT_EQ(d[0], 3.0f);
  EXPECT_EQ(d[1], 5.0f);
  EXPECT_EQ(d[2], 7.0f);
}

TEST(ObbJacobi, SymmetricMatrixGivesItsEigenpairs) {
  // The eigenvalues are 1, 3 and 4. Each column is checked against its own d[k], so the test does
  // not depend on the order in which they come out.
  const float m[3][3] = {{2, 1, 0}, {1, 2, 0}, {0, 0, 4}};
  float v[3][3], d[3];
  ASSERT_TRUE(Obb_Jacobi(m, v, d));
  for (int k = 0; k < 3; ++k) {
    // m x column k == d[k] x column k
    for (int i = 0; i < 3; ++i) {
      const float mv = m[i][0] * v[0][k] + m[i][1] * v[1][k] + m[i][2] * v[2][k];
      EXPECT_NEAR(mv, d[k] * v[i][k], 1e-5f);
    }
  }
}

TEST(ObbFit, FlatSetHasOneZeroHalfSizeAndARightHandedFrame) {
  const Grid g = MakeGrid(4, 2);
  ObbBox box;
  Obb_Fit(g.vertices.data(), g.triangles.data(), static_cast<int>(g.triangles.size()), &box);
  const float h[3] = {box.half.x, box.half.y, box.half.z};
  int zeros = 0;
  // The grid lies in z = 0, so exactly one half size vanishes, but which axis gets it is left
  // open. The centre expected below is half of the 4 x 2 extent.
  for (float v : h) zeros += std::fabs(v) < 1e-6f;
  EXPECT_EQ(zeros, 1);
  EXPECT_NEAR(box.frame.m[3][0], 2.0f, 1e-5f);
  EXPECT_NEAR(box.frame.m[3][1], 1.0f, 1e-5f);
  EXPECT_NEAR(box.frame.m[3][2], 0.0f, 1e-5f);
  const float* a = box.frame.m[0];
  const float* b = box.frame.m[1];
  const float* c = box.frame.m[2];
  // This is the triple product (a x b) . c of the three axes: +1 for a right-handed frame of unit
  // axes, -1 for a mirrored one.
  const float det = (a[1] * b[2] - a[2] * b[1]) * c[0] + (a[2] * b[0] - a[0] * b[2]) * c[1] +
                    (a[0] * b[1] - a[1] * b[0]) * c[2];
  EXPECT_NEAR(det, 1.0f, 1e-5f);
}

// The second strip repeats the last two vertices of the first, so that the triangles across the
// cut are kept: 80 - 74 + 2 = 8 vertices, and 72 + 6 = 78 triangles, as many as the uncut strip
// has.
TEST(ObbStrips, EightyVertexStripIsCutInto74And8) {
  const Grid g = MakeRibbon(80);
  const auto strips = Obb_MakeStrips(g.vertices.data(), g.triangles);
  ASSERT_EQ(strips.size(), 2u);
  EXPECT_EQ(strips[0].size(), 74u);
  EXPECT_EQ(strips[1].size(), 8u);
  EXPECT_EQ(strips[1][0], strips[0][72]);
  EXPECT_EQ(strips[1][1], strips[0][73]);
}

TEST(ObbStrips, FewerThanTwoTrianglesMakeNoStrips) {
  // Three vertices give a single triangle.
  const Grid g = MakeRibbon(3);
  EXPECT_TRUE(Obb_MakeStrips(g.vertices.data(), g.triangles).empty());
}

TEST(ObbStrips, SeparateTrianglesBecomeStripsOfThree) {
  Grid g;
  // The points lie on a parabola, so no three are in line, and the two triangles share no vertex
  // that could join them.
  for (int i = 0; i < 6; ++i) g.vertices.push_back(Vector4{float(i), float(i * i), 0, 128});
  g.triangles = {ObbTriangle{1, {0, 1, 2}, 0}, ObbTriangle{1, {3, 4, 5}, 0}};
  const auto strips = Obb_MakeStrips(g.vertices.data(), g.triangles);
  ASSERT_EQ(strips.size(), 2u);
  EXPECT_EQ(strips[0], (std::vector<std::uint16_t>{0, 1, 2}));
  EXPECT_EQ(strips[1], (std::vector<std::uint16_t>{3, 4, 5}));
}

TEST(ObbStrips, EveryTriangleOfAGridIsCoveredOnce) {
  const Grid g = MakeGrid(5, 4);
  const auto strips = Obb_MakeStrips(g.vertices.data(), g.triangles);
  int triangles = 0;
  // A strip of n vertices holds n - 2 triangles. The sum must be 5 * 4 * 2 = 40; a triangle left
  // out or sent twice would change it.
  for (const auto& s : strips) triangles += static_cast<int>(s.size()) - 2;
  EXPECT_EQ(triangles, static_cast<int>(g.triangles.size()));
  EXPECT_LT(strips.size(), g.triangles.size());  // neighbours were joined
}

TEST(ObbPack, BatchWordsAndStripStartFlags) {
  const Grid g = MakeRibbon(5);
  const std::vector<std::vector<std::uint16_t>> strips = {{0, 1, 2, 3, 4}, {2, 3, 4}};
  const auto bytes = Obb_PackStrips(g.vertices.data(), strips);
  std::vector<std::uint32_t> w(bytes.size() / 4);
  std::memcpy(w.data(), bytes.data(), bytes.size());
  // Both strips fit in one batch: 5 + 3 vertices.
  const std::uint32_t n = 8;
  // Ten words precede the vertices: two codes and two four-word rows. The count in the second word
  // includes those rows, so it is n + 2 = 10 and the word is 0x6C0A8000.
  const std::vector<std::uint32_t> head = {
      0x01000102, 0x6C008000 + ((n + 2) << 16), 0x8000 + n, 0x302E4004, 0x412, 0, 0x8000, 0x302EC000, 0x412,
      0};
  ASSERT_GE(w.size(), 10 + 4 * n + 3);
  EXPECT_EQ(std::vector<std::uint32_t>(w.begin(), w.begin() + 10), head);
  // The first two vertices of a strip carry 0x8000 on top of the 128 from w, giving 0x8080. With
  // strips of 5 and 3 these are vertices 0, 1, 5 and 6.
  const std::uint32_t flags[8] = {0x8080, 0x8080, 128, 128, 128, 0x8080, 0x8080, 128};
  for (std::uint32_t v = 0; v < n; ++v) EXPECT_EQ(w[10 + 4 * v + 3], flags[v]) << v;
  // Three closing words follow the vertices, making 10 + 32 + 3 = 45 words or 180 bytes, so
  // padding is needed to reach a multiple of 16.
  EXPECT_EQ(w[10 + 4 * n], 0x17000000u);
  EXPECT_EQ(w[11 + 4 * n], 0x11000000u);
  EXPECT_EQ(w[12 + 4 * n], 0x01000404u);
  EXPECT_EQ(bytes.size() % 16, 0u);
}

TEST(ObbPack, AStripThatWouldPass74VerticesOpensANewBatch) {
  const Grid g = MakeRibbon(80);
  // Together the strips have 75 vertices, one more than a batch may hold. A strip is not split
  // here: the second moves whole into its own batch.
  const std::vector<std::vector<std::uint16_t>> strips = {std::vector<std::uint16_t>(70, 0),
                                                          std::vector<std::uint16_t>(5, 1)};
  const auto bytes = Obb_PackStrips(g.vertices.data(), strips);
  std::uint32_t first[2];
  std::memcpy(first, bytes.data(), 8);
  EXPECT_EQ(first[1], 0x6C008000u + (72u << 16));
  std::uint32_t second[2];
  // The first batch takes 40 bytes of head, 70 vertices of 16 bytes and one closing word, so the
  // next begins at 1,164. Its count is 5 + 2 = 7.
  std::memcpy(second, bytes.data() + 40 + 70 * 16 + 4, 8);
  EXPECT_EQ(second[0], 0x01000102u);
  EXPECT_EQ(second[1], 0x6C008000u + (7u << 16));
}

TEST_F(ObbGenTest, FiftyTrianglesOrFewerMakeOneNode) {
  Grid g = MakeGrid(5, 5);  // 50 triangles
  CObbGen gen;
  void* image = gen.Generate(g.vertices.data(), g.triangles.data(), static_cast<int>(g.triangles.size()));
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(gen.IsBuilt());
  const ObbRecord* r = Record(image, 0);
  EXPECT_EQ(r->left, 0u);
  EXPECT_EQ(r->right, 0u);
  EXPECT_EQ(r->data, 96u);
  // The size is counted in units of 16 bytes. With one node the data begins right behind the
  // single record, at 96, and runs to the end of the image.
  EXPECT_EQ(96u + 16u * r->size, CObbGen::GetOutputSize());
  EXPECT_NEAR(r->radius,
              std::sqrt(r->half[0] * r->half[0] + r->half[1] * r->half[1] + r->half[2] * r->half[2]), 1e-5f);
}

TEST_F(ObbGenTest, ALeafWithOneTriangleHasNoData) {
  Grid g = MakeRibbon(3);
  CObbGen gen;
  // One triangle yields no strips, so the image is the bare 96-byte record.
  void* image = gen.Generate(g.vertices.data(), g.triangles.data(), 1);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Record(image, 0)->data, 0u);
  EXPECT_EQ(Record(image, 0)->size, 0u);
  EXPECT_EQ(CObbGen::GetOutputSize(), 96u);
}

TEST_F(ObbGenTest, LargerMeshSplitsInDepthFirstOrderWithDataBehindTheRecords) {
  Grid g = MakeGrid(12, 6);  // 144 triangles
  CObbGen gen;
  void* image = gen.Generate(g.vertices.data(), g.triangles.data(), static_cast<int>(g.triangles.size()));
  ASSERT_NE(image, nullptr);
  const ObbRecord* root = Record(image, 0);
  // Links are byte offsets from the start of the image until it is relocated, and 0 means no
  // child, which is unambiguous because the root itself is at 0.
  ASSERT_EQ(root->left, 96u);  // record 1 is the left child
  ASSERT_NE(root->right, 0u);
  EXPECT_EQ(root->data, 0u);
  // Every triangle is sent once in the leaves' packets (non-restart vertices close one each).
  const auto* bytes = static_cast<const std::uint8_t*>(image);
  int vertices = 0, triangles = 0, nodes = 0;
  // Walks the tree from a record's offset and counts what the packets hold. It is a std::function
  // so that the lambda can call itself by name.
  std::function<void(std::uint32_t)> visit = [&](std::uint32_t offset) {
    const ObbRecord* r = reinterpret_cast<const ObbRecord*>(bytes + offset);
    ++nodes;
    for (std::uint32_t at = r->data; r->size && at < r->data + 16u * r->size;) {
      std::uint32_t w[2];
      std::memcpy(w, bytes + at, 8);
      // A first word that does not open a batch means the closing words or padding have been
      // reached, so this leaf is done.
      if (w[0] != 0x01000102) break;
      // Undoes the n + 2 of the packing: a count of 10 stands for 8 vertices.
      const std::uint32_t n = ((w[1] >> 16) & 0xFF) - 2;
      for (std::uint32_t v = 0; v < n; ++v) {
        std::uint32_t flag;
        std::memcpy(&flag, bytes + at + 40 + 16 * v + 12, 4);
        ++vertices;
        // The first two vertices of a strip carry 0x8000 and close no triangle; each later one
        // closes one.
        if ((flag & 0x8000) == 0) ++triangles;
      }
      // Steps over the head, the vertices and the one closing word that lies between batches; 8
      // vertices make 172 bytes.
      at += 40 + 16 * n + 4;
    }
    if (r->left) visit(r->left);
    if (r->right) visit(r->right);
  };
  visit(0);
  // 144 triangles exceed the 50 a leaf may hold, so there are at least a root and two children.
  EXPECT_GE(nodes, 3);
  EXPECT_GT(vertices, 0);
  EXPECT_EQ(triangles, 144);
}

TEST_F(ObbGenTest, AnImageSetTwiceIsRelocatedOnce) {
  Grid g = MakeGrid(12, 6);
  CObbGen gen;
  void* image = gen.Generate(g.vertices.data(), g.triangles.data(), static_cast<int>(g.triangles.size()));
  ASSERT_NE(image, nullptr);
  const std::uint32_t base = addr32::ToAddr(image);
  // Relocation rewrites the records in place, so copies of the offsets are taken first.
  const ObbRecord before = *Record(image, 0);
  const ObbRecord leftBefore = *Record(image, 1);
  Obb_Relocate(image);
  const ObbRecord once = *Record(image, 0);
  EXPECT_EQ(once.left, before.left + base);
  EXPECT_EQ(once.right, before.right + base);
  EXPECT_EQ(once.relocated, 1);
  EXPECT_EQ(Record(image, 1)->relocated, 1);
  if (leftBefore.data) EXPECT_EQ(Record(image, 1)->data, leftBefore.data + base);
  // The second call must notice the relocated mark; adding the base again would push the links
  // outside the image. A data offset of 0 stays 0 instead of becoming the base address.
  Obb_Relocate(image);
  EXPECT_EQ(std::memcmp(Record(image, 0), &once, sizeof once), 0);
  EXPECT_EQ(Record(image, 1)->data, leftBefore.data ? leftBefore.data + base : 0u);
}

TEST_F(ObbGenTest, ImagesLargerThanAGrowthStepAreWhole) {
  Grid g = MakeGrid(60, 40);  // 4,800 triangles: far more than 32,768 bytes of records and packets
  CObbGen gen;
  void* image = gen.Generate(g.vertices.data(), g.triangles.data(), static_cast<int>(g.triangles.size()));
  ASSERT_NE(image, nullptr);
  // More than 98,304 bytes means the buffer had to grow several times, and earlier contents must
  // survive each growth.
  ASSERT_GT(CObbGen::GetOutputSize(), 3u * 32768u);
  const auto* bytes = static_cast<const std::uint8_t*>(image);
  int triangles = 0;
  std::function<void(std::uint32_t)> visit = [&](std::uint32_t offset) {
    // Bounds are checked before the record is read. A failed ASSERT leaves only this call of the
    // lambda, which must return void for it to compile.
    ASSERT_LE(offset + 96, CObbGen::GetOutputSize());
    const ObbRecord* r = reinterpret_cast<const ObbRecord*>(bytes + offset);
    if (r->size) ASSERT_LE(r->data + 16u * r->size, CObbGen::GetOutputSize());
    for (std::uint32_t at = r->data; r->size && at < r->data + 16u * r->size;) {
      std::uint32_t w[2];
      std::memcpy(w, bytes + at, 8);
      if (w[0] != 0x01000102) break;
      const std::uint32_t n = ((w[1] >> 16) & 0xFF) - 2;
      for (std::uint32_t v = 0; v < n; ++v) {
        std::uint32_t flag;
        std::memcpy(&flag, bytes + at + 40 + 16 * v + 12, 4);
        if ((flag & 0x8000) == 0) ++triangles;
      }
      at += 40 + 16 * n + 4;
    }
    if (r->left) visit(r->left);
    if (r->right) visit(r->right);
  };
  visit(0);
  EXPECT_EQ(triangles, 4800);
}

TEST_F(ObbGenTest, TakingTheImageOutKeepsItThroughARelease) {
  Grid g = MakeGrid(2, 2);
  CObbGen gen;
  void* image = gen.Generate(g.vertices.data(), g.triangles.data(), static_cast<int>(g.triangles.size()));
  ASSERT_EQ(CObbGen::GetOutputData(), image);
  // Clearing the static pointer hands the image to the caller: the release that follows no longer
  // finds it, and the test must free it itself.
  CObbGen::SetOutputData(nullptr);
  CObbGen::ReleaseOutput();
  EXPECT_EQ(Record(image, 0)->data, 96u);
  MemFree(image);
}

}  // namespace
