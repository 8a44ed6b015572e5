#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "GraphicFixture.h"
#include "fixtures/VuVertexArray.h"
#include "qmk/Graphic/GraphicManagerCalls.h"

namespace {

using fixtures::kNoKick;
using fixtures::kWindingCw;
using fixtures::VuVertexArray;

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class VertexTest : public GraphicTest {
 protected:
  CVertex& vertex() { return CGraphic::m_Vertex; }
  const VertexModel* ModelOf(VuVertexArray& array) { return vertex().FindModel(array.Header()[kArrayModel]); }
  // The stored vertices of a model, strip after strip, read back from its buffer.
  std::vector<VSVERTEX> Stored(const VertexModel* model) {
    std::uint32_t n = 0;
    for (const VertexStrip& s : model->Prim) n += s.nCount;
    std::vector<VSVERTEX> out(n);
    BYTE* p = nullptr;
    EXPECT_EQ(model->pVertex->pD3DVB->Lock(sizeof(VSVERTEX) * model->nOffset, sizeof(VSVERTEX) * n, &p, 0),
              D3D_OK);
    if (p) std::copy_n(reinterpret_cast<const VSVERTEX*>(p), n, out.data());
    model->pVertex->pD3DVB->Unlock();
    return out;
  }
  // An array of n vertices with x = index, the given flags, and colours telling the vertices apart.
  static void Numbered(VuVertexArray& array, const std::vector<std::uint32_t>& flags) {
    for (std::size_t i = 0; i < flags.size(); ++i) {
      array.Vertex(static_cast<float>(i), 0.0f, 0.5f, flags[i]).Color(static_cast<float>(i), 0, 0, 128);
    }
  }
};

TEST_F(VertexTest, SettingsChooseThePoolAndTheResidentBuffers) {
  CVertex::m_nResident[0] = 7;
  ASSERT_TRUE(CVertex::ReadOption());  // no settings key: everything stays
  EXPECT_EQ(CVertex::m_nResident[0], 7u);
  WriteSetting("vbreside", 4);
  ASSERT_TRUE(CVertex::ReadOption());
  EXPECT_EQ(CVertex::m_nResident[0], 20u);
  EXPECT_EQ(CVertex::m_nResident[1], 0u);
  EXPECT_EQ(CVertex::m_nD3DPOOL, D3DPOOL_DEFAULT);
  WriteSetting("vbpool", 1);
  ASSERT_TRUE(CVertex::ReadOption());
  EXPECT_EQ(CVertex::m_nD3DPOOL, D3DPOOL_MANAGED);
  EXPECT_EQ(CVertex::m_nOptionPool, 1u);
  Start();
  EXPECT_EQ(vertex().FreeList(0).GetCount(), 20);
  EXPECT_EQ(static_cast<const VertexBufferRecord*>(vertex().FreeList(0).GetFirst())->nPool, 1u);
  EXPECT_EQ(d3d8seam::DefaultPoolCount(CGraphic::m_pD3DD), 2);  // only the texture manager's
}

// The strips of a console array: each drawing-kick run of three or more vertices, opened by the
// two vertices before it (carried, so stored again), with the cull mode of its first vertex.
TEST_F(VertexTest, ArraysBecomeStripsWithCarriedVerticesAndTheirWinding) {
  Start();
  struct Row {
    std::vector<std::uint32_t> flags;
    std::vector<std::vector<int>> strips;  // input indices of each stored strip
    std::vector<DWORD> culls;
  } rows[] = {
      {{kNoKick | kWindingCw, kNoKick, 0, 0, kNoKick, kNoKick, 0, 0},
       {{0, 1, 2, 3}, {4, 5, 6, 7}},
       {D3DCULL_CW, D3DCULL_CCW}},
      {{kNoKick, kNoKick, 0, 0, kNoKick, 0, 0, 0},
       {{0, 1, 2, 3}, {3, 4, 5, 6, 7}},
       {D3DCULL_CCW, D3DCULL_CCW}},
      // Two vertices between two without a kick make no strip.
      {{kNoKick, kNoKick, 0, kNoKick | kWindingCw, kNoKick, 0},
       {{0, 1, 2}, {3, 4, 5}},
       {D3DCULL_CCW, D3DCULL_CW}},
      {{0, 0, 0}, {{0, 1, 2}}, {D3DCULL_CCW}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.strips.size());
    VuVertexArray array;
    Numbered(array, row.flags);
    ASSERT_TRUE(ModelUploadMode0(array.Record()));
    EXPECT_EQ(array.Header()[kArrayTagLow] >> 16, kArrayUploaded);
    const VertexModel* model = ModelOf(array);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->Prim.size(), row.strips.size());
    std::vector<VSVERTEX> stored = Stored(model);
    std::size_t k = 0;
    for (std::size_t s = 0; s < row.strips.size(); ++s) {
      EXPECT_EQ(model->Prim[s].nD3DCull, row.culls[s]);
      ASSERT_EQ(model->Prim[s].nCount, row.strips[s].size());
      for (int index : row.strips[s]) {
        EXPECT_EQ(stored[k].x, static_cast<float>(index));
        EXPECT_EQ(stored[k].diffuse, 0xFF000000u | static_cast<std::uint32_t>(index) << 16);
        ++k;
      }
    }
    ModelRelease(array.Record());
  }
  EXPECT_EQ(vertex().ModelList().GetCount(), 0);
}

TEST_F(VertexTest, VertexFieldsOfBothModes) {
  Start();
  VuVertexArray full;
  for (int i = 0; i < 3; ++i) {
    full.Vertex(1.0f, 2.0f, 3.0f).Normal(0.0f, 1.0f, 0.0f).Color(300, 10, 20, 64).TexCoord(0.25f, 0.75f);
  }
  ASSERT_TRUE(ModelUploadMode0(full.Record()));
  VSVERTEX v = Stored(ModelOf(full))[2];
  EXPECT_EQ(v.ny, 1.0f);
  EXPECT_EQ(v.diffuse, 0x802C0A14u);  // alpha 64 -> 128, red 300 keeps its low 8 bits
  EXPECT_EQ(v.u, 0.25f);
  EXPECT_EQ(v.v, 0.75f);

  // Mode 2: the colour array holds {u, v, -, alpha}; the diffuse is grey. Unlike a vertex-unit draw,
  // a model does not take the normal the last draw left in the scratch area.
  for (VSVERTEX& held : CGraphic::m_VB) held.nx = held.ny = held.nz = 7.0f;
  VuVertexArray shadow;
  for (int i = 0; i < 3; ++i) shadow.Vertex(1.0f, 2.0f, 3.0f).Color(0.5f, 0.125f, 0.0f, 32.0f);
  ASSERT_TRUE(ModelUploadMode2(shadow.Record()));
  v = Stored(ModelOf(shadow))[0];
  EXPECT_EQ(v.diffuse, 0x40808080u);  // 32 * 255 / 128 = 63.75, rounded by MulDiv
  EXPECT_EQ(v.u, 0.5f);
  EXPECT_EQ(v.v, 0.125f);
  EXPECT_EQ(v.nx, 0.0f);
  EXPECT_EQ(v.ny, 0.0f);
  EXPECT_EQ(v.nz, 0.0f);
}

TEST_F(VertexTest, MarkedArraysAndPlainReleasesAreLeftAlone) {
  Start();
  VuVertexArray array;
  Numbered(array, {0, 0, 0});
  ASSERT_TRUE(ModelUploadMode0(array.Record()));
  const std::uint32_t handle = array.Header()[kArrayModel];
  ASSERT_TRUE(ModelUploadMode0(array.Record()));  // already marked
  EXPECT_EQ(vertex().ModelList().GetCount(), 1);
  EXPECT_EQ(array.Header()[kArrayModel], handle);

  VuVertexArray plain;
  Numbered(plain, {0, 0, 0});
  ModelRelease(plain.Record());
  ModelRelease(nullptr);
  EXPECT_EQ(vertex().ModelList().GetCount(), 1);

  ModelRelease(array.Record());
  EXPECT_EQ(array.Header()[kArrayTagLow], 3u);  // the marker is gone
  EXPECT_EQ(vertex().ModelList().GetCount(), 0);
  EXPECT_EQ(vertex().RestoreList().GetCount(), 0);
  EXPECT_EQ(vertex().FindModel(handle), nullptr);
  ModelRelease(array.Record());  // now plain: nothing
}

// Mode 0 needs a triangle strip; modes with bit 0 build nothing and succeed.
TEST_F(VertexTest, OnlyTriangleStripsAreBuilt) {
  Start();
  VuVertexArray triangles, strip;
  Numbered(triangles, {0, 0, 0});
  Numbered(strip, {0, 0, 0});
  EXPECT_FALSE(ModelUploadMode0(triangles.Record(3)));
  EXPECT_EQ(triangles.Header()[kArrayTagLow] >> 16, 0u);
  EXPECT_TRUE(ModelUploadMode2(triangles.Record()));
  EXPECT_TRUE(vertex().Upload(strip.Record(4), 1));
  EXPECT_EQ(vertex().ModelList().GetCount(), 0);
}

// Vertex space is handed out by bumping; a model that does not fit the current buffer takes the
// next free one; buffers fall free whole and resident ones go back to the front of the free list.
TEST_F(VertexTest, ModelsTakeBuffersFromTheFreeListAndGiveThemBack) {
  Start();
  EXPECT_EQ(vertex().FreeList(0).GetCount(), 50);
  EXPECT_EQ(vertex().FreeList(1).GetCount(), 0);
  VuVertexArray a, b, c;
  Numbered(a, std::vector<std::uint32_t>(1000, 0));
  Numbered(b, std::vector<std::uint32_t>(1000, 0));
  Numbered(c, std::vector<std::uint32_t>(500, 0));
  ASSERT_TRUE(ModelUploadMode0(a.Record()));
  ASSERT_TRUE(ModelUploadMode0(b.Record()));
  ASSERT_TRUE(ModelUploadMode0(c.Record()));
  const VertexModel* ma = ModelOf(a);
  const VertexModel* mb = ModelOf(b);
  const VertexModel* mc = ModelOf(c);
  EXPECT_NE(ma->pVertex, mb->pVertex);
  EXPECT_EQ(mc->pVertex, mb->pVertex);  // 1,000 + 500 fit one buffer
  EXPECT_EQ(mc->nOffset, 1000u);
  EXPECT_EQ(mb->pVertex->nRef, 2u);
  EXPECT_EQ(vertex().UsedList(0).GetCount(), 2);
  EXPECT_EQ(vertex().FreeList(0).GetCount(), 48);
  const VertexBufferRecord* second = mb->pVertex;
  ModelRelease(b.Record());
  EXPECT_EQ(vertex().UsedList(0).GetCount(), 2);  // c still holds it
  ModelRelease(c.Record());
  EXPECT_EQ(vertex().UsedList(0).GetCount(), 1);
  EXPECT_EQ(vertex().FreeList(0).GetFirst(), second);
  ModelRelease(a.Record());
  EXPECT_EQ(vertex().FreeList(0).GetCount(), 50);
}

// Past the resident buffers a buffer is created, and deleted again when it falls free.
TEST_F(VertexTest, BuffersBeyondTheResidentOnesAreDeletedWhenFree) {
  CVertex::m_nResident[0] = 1;
  Start();
  const int resident = d3d8seam::DefaultPoolCount(CGraphic::m_pD3DD);
  VuVertexArray a, b;
  Numbered(a, std::vector<std::uint32_t>(1500, 0));
  Numbered(b, std::vector<std::uint32_t>(1500, 0));
  ASSERT_TRUE(ModelUploadMode0(a.Record()));
  ASSERT_TRUE(ModelUploadMode0(b.Record()));
  EXPECT_EQ(d3d8seam::DefaultPoolCount(CGraphic::m_pD3DD), resident + 1);
  EXPECT_EQ(ModelOf(b)->pVertex->nIndex, 1u);
  ModelRelease(b.Record());
  EXPECT_EQ(d3d8seam::DefaultPoolCount(CGraphic::m_pD3DD), resident);
  ModelRelease(a.Record());
  EXPECT_EQ(vertex().FreeList(0).GetCount(), 1);
}

TEST_F(VertexTest, DefaultPoolFailureFallsBackToManagedOnce) {
  d3d8seam::FailCall("CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY, 3, 1);
  Start();
  EXPECT_EQ(CVertex::m_nD3DPOOL, D3DPOOL_MANAGED);
  int managed = 0, lines = 0;
  for (const CIntrusiveNode* n = vertex().FreeList(0).GetFirst(); n; n = n->next)
    managed += static_cast<const VertexBufferRecord*>(n)->nPool == D3DPOOL_MANAGED;
  EXPECT_EQ(managed, 47);  // the first three were made before the failure
  std::istringstream text(home.Read(home.LogPath()));
  for (std::string line; std::getline(text, line);) {
    line += "\n";
    if (line.rfind("CVertex::CreateVertexBuffer: nType = 0, nFree = ", 0) == 0) {
      ++lines;
      EXPECT_NE(line.find("MB, m_nD3DPOOL = D3DPOOL_DEFAULT -> D3DPOOL_MANAGED\n"), std::string::npos)
          << line;
    }
  }
  EXPECT_EQ(lines, 1);
}

// A device reset deletes the models of the default pool and builds them again from the arrays.
TEST_F(VertexTest, ModelsAreRebuiltAfterADeviceReset) {
  Start();
  VuVertexArray array;
  Numbered(array, {kNoKick, kNoKick, 0, 0, kNoKick, 0, 0});
  ASSERT_TRUE(ModelUploadMode0(array.Record()));
  const std::uint32_t before = array.Header()[kArrayModel];
  const std::vector<VSVERTEX> stored = Stored(ModelOf(array));
  EXPECT_EQ(vertex().RestoreList().GetCount(), 1);

  d3d8seam::LoseDevice(CGraphic::m_pD3DD, 0);
  ASSERT_TRUE(CGraphic::Reset());
  const VertexModel* model = ModelOf(array);
  ASSERT_NE(model, nullptr);
  EXPECT_NE(array.Header()[kArrayModel], before);
  EXPECT_EQ(vertex().FindModel(before), nullptr);
  EXPECT_EQ(vertex().ModelList().GetCount(), 1);
  EXPECT_EQ(vertex().RestoreList().GetCount(), 1);
  const std::vector<VSVERTEX> again = Stored(model);
  ASSERT_EQ(again.size(), stored.size());
  for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].diffuse, stored[i].diffuse);
  for (DWORD handle : vertex().m_dwShaderTable) EXPECT_NE(handle, 0u);

  ModelRelease(array.Record());
  EXPECT_EQ(vertex().RestoreList().GetCount(), 0);
}

// With managed buffers ("vbpool" 1) nothing is registered and the model survives the reset.
TEST_F(VertexTest, ManagedModelsSurviveAReset) {
  CVertex::m_nD3DPOOL = D3DPOOL_MANAGED;
  CVertex::m_nOptionPool = 1;
  Start();
  VuVertexArray array;
  Numbered(array, {0, 0, 0, 0});
  ASSERT_TRUE(ModelUploadMode0(array.Record()));
  const std::uint32_t handle = array.Header()[kArrayModel];
  EXPECT_EQ(vertex().RestoreList().GetCount(), 0);
  d3d8seam::LoseDevice(CGraphic::m_pD3DD, 0);
  ASSERT_TRUE(CGraphic::Reset());
  EXPECT_EQ(array.Header()[kArrayModel], handle);
  EXPECT_NE(vertex().FindModel(handle), nullptr);
  ModelRelease(array.Record());
}

// The fixed scratch area and strip tables are guarded: a larger model is dropped with one line.
TEST_F(VertexTest, OversizedModelsAreDroppedWithOneLine) {
  Start();
  struct Row {
    std::vector<std::uint32_t> flags;
    const char* line;
  };
  std::vector<std::uint32_t> every4th(1800, 0), alternate(1300, 0);
  for (std::size_t i = 0; i < every4th.size(); i += 4) every4th[i] = kNoKick;
  for (std::size_t i = 1; i < alternate.size(); i += 2) alternate[i] = kNoKick;
  const Row rows[] = {
      {std::vector<std::uint32_t>(1821, 0), "CVertex::BuildStrips: nCount = 1821 -> model dropped\n"},
      // Strips of 5 stored for every 4 input vertices: the carries overflow one buffer.
      {every4th, "CVertex::BuildStrips: nVertCount = 2249, nStripCount = 450 -> model dropped\n"},
      // A strip of three for every two input vertices: 649 strips.
      {alternate, "CVertex::BuildStrips: nVertCount = 1947, nStripCount = 649 -> model dropped\n"},
  };
  for (const Row& row : rows) {
    VuVertexArray array;
    Numbered(array, row.flags);
    EXPECT_FALSE(ModelUploadMode0(array.Record()));
    EXPECT_EQ(array.Header()[kArrayTagLow] >> 16, 0u);
    EXPECT_EQ(log.Take(), std::vector<std::string>{row.line});
  }
  EXPECT_EQ(vertex().ModelList().GetCount(), 0);
  EXPECT_EQ(vertex().UsedList(0).GetCount(), 0);
}

// A model drawn through the pass-through shader: one DrawPrimitive per strip at its offset; with
// cull 0 both faces are drawn, with cull the winding bit of each strip decides.
TEST_F(VertexTest, ModelsAreDrawnStripByStrip) {
  Start();
  VuVertexArray array;
  // A square in clip space (screen 160..480 x 120..360), then a triangle over its left part, opened
  // by two vertices without a kick.
  const float corners[4][2] = {{-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
  for (int i = 0; i < 4; ++i) {
    array.Vertex(corners[i][0], corners[i][1], 0.5f, i < 2 ? kNoKick : 0).Color(0, 0, 255, 128);
  }
  array.Vertex(-0.5f, 0.5f, 0.5f, kNoKick | kWindingCw).Color(0, 255, 0, 128);
  array.Vertex(-0.5f, -0.5f, 0.5f, kNoKick).Color(0, 255, 0, 128);
  array.Vertex(0.0f, 0.5f, 0.5f).Color(0, 255, 0, 128);
  ASSERT_TRUE(ModelUploadMode0(array.Record()));
  const std::uint32_t handle = array.Header()[kArrayModel];
  const VertexModel* model = vertex().FindModel(handle);
  ASSERT_EQ(model->Prim.size(), 2u);

  ClearTo(0x000000);
  TakeCalls();
  ASSERT_TRUE(vertex().Draw(handle, 0, 0));
  EXPECT_EQ(TakeCalls("DrawPrimitive"),
            (std::vector<std::string>{"DrawPrimitive(5, 0, 2)", "DrawPrimitive(5, 4, 1)"}));
  EXPECT_EQ(Pixel(400, 300), 0x0000FFu);
  EXPECT_EQ(Pixel(170, 300), 0x00FF00u);
  EXPECT_EQ(Pixel(100, 100), 0x000000u);

  // With culling each strip's own mode is set before it is drawn.
  ClearTo(0x000000);
  ASSERT_TRUE(vertex().Draw(handle, 0, 1));
  std::vector<std::string> culls;
  for (const std::string& call : TakeCalls("SetRenderState(D3DRS_CULLMODE")) culls.push_back(call);
  EXPECT_EQ(culls.size(), 2u);
  const bool squareShown = Pixel(400, 300) == 0x0000FF;
  const bool greenShown = Pixel(170, 300) == 0x00FF00;
  EXPECT_NE(squareShown, greenShown);  // the same turn on screen, opposite winding bits

  EXPECT_FALSE(vertex().Draw(handle, 17, 0));
  EXPECT_TRUE(Has(log.Take(), "CVertex::Draw: nType = 17\n"));
  EXPECT_FALSE(vertex().Draw(handle + 1000, 0, 0));
  ModelRelease(array.Record());
}

// Missing or damaged shader files fail the graphics class's start.
TEST_F(VertexTest, AMissingOrInvalidShaderFailsTheStart) {
  struct Row {
    const char* file;
    const char* text;  // null: the file is removed
  } rows[] = {{"vsh/diffuse_offset.vsh", nullptr}, {"vsh/base_light.vsh", "vs.1.1\nmov oPos, v99\n"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    fixtures::WriteGameShaderSet(std::filesystem::current_path());
    if (row.text)
      fixtures::WriteVshFile(std::filesystem::current_path(), row.file, row.text);
    else
      std::filesystem::remove(std::filesystem::current_path() / row.file);
    CGraphic::m_Option.bWindowed = 1;
    EXPECT_FALSE(CGraphic::Init(window));
    EXPECT_STREQ(g_szDxFunc, "::D3DXAssembleShaderFromFile(vsh_tbl[i], 0, NULL, &pCode, NULL)");
    EXPECT_TRUE(Has(log.Take(), std::string("CVertex::CreateShaders: '") + row.file + "'\n"));
    CGraphic::Term();
  }
}

}  // namespace
