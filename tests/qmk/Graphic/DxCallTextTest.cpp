// Failed DirectX calls of the graphics class: each writes one DXLOG block naming its source file
// relative to the tree and the call's own text, and keeps that text as the last failed call.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DxLogBlock.h"
#include "GraphicFixture.h"
#include "fixtures/VuVertexArray.h"
#include "qmk/qmkTexture/Texture.h"

namespace {

using fixtures::VuVertexArray;

// The base SetUp has to run before Start, because it puts back the options and adapter that Start
// builds its device from.
class DxCallText : public GraphicTest {
 protected:
  void SetUp() override {
    GraphicTest::SetUp();
    Start();
    // The record of the last failed call is global and outlives a test, so it is emptied here and
    // a text from an earlier test cannot satisfy the comparison.
    g_szDxFunc[0] = '\0';
  }
};

// Lays n vertices along y = 0 with a step of 0.1, so Plain(3) gives x = 0, 0.1 and 0.2.
VuVertexArray Plain(int n) {
  VuVertexArray a;
  for (int i = 0; i < n; ++i) a.Vertex(0.1f * static_cast<float>(i), 0.0f);
  return a;
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST_F(DxCallText, FailedCallsLogTheirRelativeSourceAndTheirText) {
  struct Row {
    const char* method;  // the device call made to fail
    // Returns what the call under test returned. A preparation step that fails returns true, so it
    // breaks the EXPECT_FALSE below instead of passing for the expected failure.
    std::function<bool()> run;
    const char* file;
    // Compared character by character, so spacing inside the logged call counts too.
    const char* text;
  } rows[] = {
      {"SetVertexShader",
       [] {
         VuVertexArray a = Plain(3);
         return CGraphic::DrawStrip(a.Positions(), nullptr, nullptr, nullptr, 3, 0, 0);
       },
       "qmk/Graphic/GraphicVuDraw.cpp", "m_pD3DD->SetVertexShader(m_Vertex.m_dwShaderTable[nType])"},
      {"SetRenderState",
       [] {
         VuVertexArray a = Plain(3);
         // The last argument is 1 in the rows that expect the cull mode call to fail, and 0 in
         // those that get as far as the primitive call.
         return CGraphic::DrawStrip(a.Positions(), nullptr, nullptr, nullptr, 3, 0, 1);
       },
       "qmk/Graphic/GraphicVuDraw.cpp",
       "m_pD3DD->SetRenderState(D3DRS_CULLMODE, (xyzw->w & 0x80000000) ? D3DCULL_CW : D3DCULL_CCW)"},
      {"DrawPrimitiveUP",
       [] {
         VuVertexArray a = Plain(2);
         return CGraphic::DrawLineStrip(a.Positions(), nullptr, nullptr, nullptr, 2, 0, 0);
       },
       "qmk/Graphic/GraphicVuDraw.cpp",
       "m_pD3DD->DrawPrimitiveUP(D3DPT_LINESTRIP, j - 1, m_VB, sizeof(VSVERTEX))"},
      {"DrawPrimitiveUP",
       [] {
         VuVertexArray a = Plain(2);
         return CGraphic::DrawSprites(a.Positions(), nullptr, nullptr, nullptr, 2, 0, 0);
       },
       "qmk/Graphic/GraphicVuDraw.cpp",
       "m_pD3DD->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, j / 2, m_VB, sizeof(VSVERTEX))"},
      {"SetRenderState",
       [] {
         VuVertexArray a = Plain(3);
         return CGraphic::DrawStripProjected(a.Positions(), kIdentity, 3, 0, 1);
       },
       "qmk/Graphic/GraphicVuDraw.cpp",
       "m_pD3DD->SetRenderState(D3DRS_CULLMODE, ((xyzw - j)->w & 0x80000000) ? D3DCULL_CW : D3DCULL_CCW)"},
      {"DrawPrimitiveUP",
       [] {
         VuVertexArray a = Plain(3);
         // Three vertices make a strip of one triangle, which is the j - 2 of the expected text.
         return CGraphic::DrawStripProjected(a.Positions(), kIdentity, 3, 0, 0);
       },
       "qmk/Graphic/GraphicVuDraw.cpp",
       "m_pD3DD->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, j - 2, pv - j, sizeof(VSVERTEX))"},
      {"Clear", [] { return CGraphic::ClearBorders(); }, "qmk/Graphic/GraphicRenderTarget.cpp",
       "m_pD3DD->Clear(4, d3drc, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0,0,0), 1.0f, 0)"},
      {"SetCurrentTexturePalette",
       [] {
         const std::vector<std::uint8_t> image(8 * 8, 3), clut(16 * 4, 0x40);
         // The palettised format has to be set before the upload, since the call made to fail is
         // the one that selects a palette.
         CGraphic::m_nTextureFormat = D3DFMT_P8;
         if (!CGraphic::UploadTexture(0x40, image.data(), 0, 0, 8, 8, 8)) return true;
         if (!CGraphic::UploadPalette(0x50, clut.data(), 16)) return true;
         return CGraphic::BindTexture(0x40, 0x13, 0x50, 0);
       },
       "qmk/Graphic/GraphicTexture.cpp", "m_pD3DD->SetCurrentTexturePalette(m_pPal->nD3DP)"},
      {"LockRect",
       [] {
         IDirect3DTexture8* texture = nullptr;
         if (CGraphic::m_pD3DD->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture) !=
             D3D_OK)
           return true;
         TextureRecord record{texture, 4, 4, D3DFMT_A8R8G8B8, 1, 1, kNoPalette};
         const std::vector<std::uint8_t> image(4 * 4 * 4, 0);
         // The result is kept in a local so that the texture is released whether or not the
         // conversion worked.
         const bool ok = CTexture::ConvertLevel(&record, 0, image.data(), 0, 0, 4, 4, 32, nullptr);
         texture->Release();
         return ok;
       },
       "qmk/qmkTexture/TextureConvert.cpp", "pTex->pD3DT->LockRect(nLevel, &lr, NULL , 0L)"},
      {"CreateVertexShader",
       [] {
         // Ends the running device so that Init creates the vertex shaders again. This row stands
         // last because its Init is expected to fail, which leaves no started device for a further
         // row to rely on.
         CGraphic::Term();
         return CGraphic::Init(reinterpret_cast<HWND>(0x1234));
       },
       "qmk/qmkVertex/Vertex.cpp",
       "CGraphic::m_pD3DD->CreateVertexShader(dwDecl, (LPDWORD)pCode->GetBufferPointer(), "
       "&m_dwShaderTable[i], "
       "0)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // Drops what earlier rows logged, so the block found below belongs to this row.
    TakeLog();
    d3d8seam::FailCall(row.method, D3DERR_INVALIDCALL);
    EXPECT_FALSE(row.run());
    EXPECT_STREQ(g_szDxFunc, row.text);
    EXPECT_EQ(g_hrDxResult, D3DERR_INVALIDCALL);
    const std::optional<DxLogBlock> block = FindDxLogBlock(TakeLog());
    // Must stop the test here, because the lines below read through the optional.
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(block->file, row.file);
    // Only checked to be positive, so editing the source file may move the call.
    EXPECT_GT(block->line, 0);
    // The low half is the Direct3D error number 2156, which is 0x086C.
    EXPECT_EQ(block->code, "D3DERR_INVALIDCALL(0x8876086C)");
    EXPECT_EQ(block->func, row.text);
  }
}

}  // namespace
