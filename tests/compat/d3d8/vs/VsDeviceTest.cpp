// End to end: shaders assembled with D3DX, created on the software device and drawn through its
// clipper and rasterizer; covered pixels and interpolated colour are read back.
#include <d3d8.h>
#include <d3d8seam.h>
#include <d3d8shader.h>
#include <d3dx8mesh.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "d3dx8shader.h"
#include "fixtures/VsVertexRecord.h"
#include "vs/VsBackend.h"

namespace {

// Draws with assembled vertex shaders on the software device and reads the back buffer to see
// which pixels were covered and in what colour. The fixture creates a 32 by 32 device, passes the
// shader's diffuse output straight to the pixel and loads an identity matrix into c4 to c7, so a
// test can give positions directly in clip space. A test then creates a shader, selects it, draws
// and reads pixels. The last tests check refused input and the shader back end, which is state
// shared by the whole process.
constexpr DWORD kFvf = 0x152;  // XYZ | NORMAL | DIFFUSE | TEX1
// Black, so a cleared pixel reads as 0 once alpha is masked off, and a nonzero value means that
// something was drawn there.
constexpr D3DCOLOR kClear = 0xFF000000;

class VsDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d3d8seam::ResetAdapter();
    d3d = Direct3DCreate8(D3D_SDK_VERSION);
    // A fatal failure here skips the test body, but TearDown still runs.
    ASSERT_NE(d3d, nullptr);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = kSize;
    pp.BackBufferHeight = kSize;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    // Pixels() locks the back buffer, which needs this flag.
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, reinterpret_cast<HWND>(0x1234), 0x44, &pp,
                                &device),
              D3D_OK);
    // With culling off, the winding of a test's triangles does not matter.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // The clear below leaves the depth buffer alone, so no test may depend on its contents.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    // Colour and alpha come from the interpolated diffuse value alone, so no texture is needed.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // c4-c7: identity, so that positions are clip coordinates with w = 1.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ASSERT_EQ(device->SetVertexShaderConstant(4, identity, 4), D3D_OK);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, kClear, 1.0f, 0), D3D_OK);
  }

  // The pointers are checked because SetUp may have stopped before creating either object.
  void TearDown() override {
    if (device) device->Release();
    if (d3d) d3d->Release();
  }

  // Assembles the text and pairs it with the declaration for kFvf, which feeds position to v0 and
  // diffuse to v5. Returns 0 if the text does not assemble, so callers can test the handle.
  DWORD CreateShader(const char* text) {
    LPD3DXBUFFER code = nullptr, errors = nullptr;
    EXPECT_EQ(D3DXAssembleShader(text, static_cast<UINT>(std::strlen(text)), 0, nullptr, &code, &errors),
              D3D_OK)
        << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
    // The EXPECT above does not stop the function, so a missing buffer has to be caught here.
    if (!code) return 0;
    DWORD decl[MAX_FVF_DECL_SIZE];
    EXPECT_EQ(D3DXDeclaratorFromFVF(kFvf, decl), D3D_OK);
    DWORD handle = 0;
    EXPECT_EQ(
        device->CreateVertexShader(decl, static_cast<const DWORD*>(code->GetBufferPointer()), &handle, 0),
        D3D_OK);
    code->Release();
    return handle;
  }

  // Packs the vertices into raw records and draws them in a scene of their own. The draw's result
  // is kept so that EndScene runs even when the draw fails.
  HRESULT DrawUP(D3DPRIMITIVETYPE type, UINT count, const std::vector<fixtures::VsVertexFields>& v) {
    const auto bytes = fixtures::VsVertexRecords(v);
    device->BeginScene();
    const HRESULT hr = device->DrawPrimitiveUP(type, count, bytes.data(), fixtures::kVsVertexSize);
    device->EndScene();
    return hr;
  }

  // Copies the back buffer row by row from the top, kSize * kSize values without alpha. The result
  // is empty if the buffer cannot be fetched or locked.
  std::vector<uint32_t> Pixels() {
    std::vector<uint32_t> out;
    IDirect3DSurface8* bb = nullptr;
    EXPECT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &bb), D3D_OK);
    if (!bb) return out;
    D3DLOCKED_RECT lr;
    if (bb->LockRect(&lr, nullptr, D3DLOCK_READONLY) == D3D_OK) {
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          uint32_t v;
          // Rows are Pitch bytes apart, which may be more than kSize * 4.
          std::memcpy(&v, static_cast<const uint8_t*>(lr.pBits) + y * lr.Pitch + x * 4, 4);
          out.push_back(v & 0x00FFFFFF);
        }
      bb->UnlockRect();
    }
    bb->Release();
    return out;
  }
  uint32_t Pixel(int x, int y) {
    const auto p = Pixels();
    // The fallback has a nonzero top byte, so it can never equal a masked colour. Each call copies
    // the whole buffer, so use Pixels() for many reads.
    return p.empty() ? 0xDEADBEEF : p[y * kSize + x];
  }

  static constexpr int kSize = 32;
  IDirect3D8* d3d = nullptr;
  IDirect3DDevice8* device = nullptr;
};

const char kTransform[] = "vs.1.1\nm4x4 oPos, v0, c4\nmov oD0, v5\n";

// A vertex with a fixed normal and zero texture coordinates, for shaders that use position and
// colour.
fixtures::VsVertexFields V(float x, float y, float z, D3DCOLOR c) { return {x, y, z, 0, 0, 1, c, 0, 0}; }

// The lower-left half of the screen: red at the top left, green at the bottom left, blue at the
// bottom right.
TEST_F(VsDeviceTest, TriangleThroughTransformShaderCoversAndInterpolates) {
  const DWORD shader = CreateShader(kTransform);
  ASSERT_NE(shader, 0u);
  ASSERT_EQ(device->SetVertexShader(shader), D3D_OK);
  ASSERT_EQ(DrawUP(D3DPT_TRIANGLELIST, 1,
                   {V(-1, 1, 0.5f, 0xFFFF0000), V(-1, -1, 0.5f, 0xFF00FF00), V(1, -1, 0.5f, 0xFF0000FF)}),
            D3D_OK);
  const auto p = Pixels();
  ASSERT_EQ(p.size(), static_cast<size_t>(kSize * kSize));
  int covered = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const bool inside = x + 0.5f < y + 0.5f;  // strictly below the diagonal (pixel centres)
      const bool onDiagonal = x == y;
      // Centres on the diagonal lie exactly on the triangle's edge, where the fill rule decides,
      // so they are left out.
      if (onDiagonal) continue;
      EXPECT_EQ(p[y * kSize + x] != 0, inside) << x << "," << y;
      covered += p[y * kSize + x] != 0;
    }
  // The pixels strictly below the diagonal: 32 * 31 / 2 = 496.
  EXPECT_EQ(covered, kSize * (kSize - 1) / 2);
  // Near each corner its own colour leads; at the centroid the three are about equal.
  const uint32_t topLeft = p[2 * kSize + 0], bottomLeft = p[31 * kSize + 0], bottomRight = p[31 * kSize + 29];
  EXPECT_GT(topLeft >> 16 & 0xFF, 200u);
  EXPECT_GT(bottomLeft >> 8 & 0xFF, 200u);
  EXPECT_GT(bottomRight & 0xFF, 200u);
  // The weights at this centre are 10.5, 11 and 10.5 of 32, so each channel is near a third of
  // 255.
  const uint32_t centroid = p[21 * kSize + 10];
  for (int shift : {16, 8, 0}) EXPECT_NEAR(static_cast<int>(centroid >> shift & 0xFF), 85, 14) << shift;
  EXPECT_EQ(device->DeleteVertexShader(shader), D3D_OK);
}

// The game's path: a vertex buffer, a strip, a matrix with w = 2 (the perspective divide halves the
// square) and a constant that changes between draws.
TEST_F(VsDeviceTest, StripFromVertexBufferWithPerspectiveDivide) {
  const DWORD shader = CreateShader("vs.1.1\nm4x4 oPos, v0, c4\nmov oD0, c10\n");
  ASSERT_NE(shader, 0u);
  // Replaces the matrix's last row, c7, so that w is 2 for every vertex. The corners land at -0.5
  // and 0.5 after the divide, which is pixels 8 to 23 both ways.
  const float w2[4] = {0, 0, 0, 2};
  ASSERT_EQ(device->SetVertexShaderConstant(7, w2, 1), D3D_OK);
  const auto bytes =
      fixtures::VsVertexRecords({V(-1, 1, 0.5f, 0), V(1, 1, 0.5f, 0), V(-1, -1, 0.5f, 0), V(1, -1, 0.5f, 0)});
  IDirect3DVertexBuffer8* vb = nullptr;
  // Holds exactly four vertices. Two strip triangles starting at vertex 1 would need a fifth,
  // which is what the refused draw at the end relies on.
  ASSERT_EQ(device->CreateVertexBuffer(static_cast<UINT>(bytes.size()), D3DUSAGE_WRITEONLY, kFvf,
                                       D3DPOOL_MANAGED, &vb),
            D3D_OK);
  BYTE* data = nullptr;
  ASSERT_EQ(vb->Lock(0, static_cast<UINT>(bytes.size()), &data, 0), D3D_OK);
  std::memcpy(data, bytes.data(), bytes.size());
  vb->Unlock();
  ASSERT_EQ(device->SetVertexShader(shader), D3D_OK);
  ASSERT_EQ(device->SetStreamSource(0, vb, fixtures::kVsVertexSize), D3D_OK);
  const float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1};
  device->SetVertexShaderConstant(10, red, 1);
  device->BeginScene();
  ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  // Read before the constant changes, so each draw is seen with its own colour. The probes lie at
  // the centre, on the square's first and last pixels and just outside it.
  EXPECT_EQ(Pixel(16, 16), 0xFF0000u);
  EXPECT_EQ(Pixel(8, 8), 0xFF0000u);
  EXPECT_EQ(Pixel(23, 23), 0xFF0000u);
  EXPECT_EQ(Pixel(6, 16), 0u);
  EXPECT_EQ(Pixel(25, 25), 0u);
  device->SetVertexShaderConstant(10, green, 1);
  ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  device->EndScene();
  EXPECT_EQ(Pixel(16, 16), 0x00FF00u);
  // Drawing past the buffer's end is refused.
  EXPECT_NE(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 2), D3D_OK);
  // Unbinds the buffer so that the device no longer uses it when the test gives up its reference.
  device->SetStreamSource(0, nullptr, 0);
  vb->Release();
}

// A triangle far larger than the view volume is cut to it; one entirely outside draws nothing.
TEST_F(VsDeviceTest, ClipsAgainstTheViewVolume) {
  ASSERT_EQ(device->SetVertexShader(CreateShader(kTransform)), D3D_OK);
  // The long edge runs far beyond the corner at (1, 1), so the part left after clipping is the
  // whole screen.
  ASSERT_EQ(DrawUP(D3DPT_TRIANGLELIST, 1,
                   {V(-1, -1, 0.5f, 0xFFFFFFFF), V(50, -1, 0.5f, 0xFFFFFFFF), V(-1, 50, 0.5f, 0xFFFFFFFF)}),
            D3D_OK);
  for (uint32_t v : Pixels()) EXPECT_EQ(v, 0xFFFFFFu);
  // Cleared once for the three draws that follow; the single read at the end shows that none of
  // them left a pixel. They must still return D3D_OK, since being outside the view is no error.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, kClear, 1.0f, 0);
  ASSERT_EQ(DrawUP(D3DPT_TRIANGLELIST, 1,
                   {V(2, -1, 0.5f, 0xFFFFFFFF), V(3, -1, 0.5f, 0xFFFFFFFF), V(2, 1, 0.5f, 0xFFFFFFFF)}),
            D3D_OK);
  // Behind the near plane (z < 0) or beyond the far plane (z > w).
  ASSERT_EQ(DrawUP(D3DPT_TRIANGLELIST, 1,
                   {V(-1, -1, -0.5f, 0xFFFFFFFF), V(1, -1, -0.5f, 0xFFFFFFFF), V(-1, 1, -0.5f, 0xFFFFFFFF)}),
            D3D_OK);
  ASSERT_EQ(DrawUP(D3DPT_TRIANGLELIST, 1,
                   {V(-1, -1, 1.5f, 0xFFFFFFFF), V(1, -1, 1.5f, 0xFFFFFFFF), V(-1, 1, 1.5f, 0xFFFFFFFF)}),
            D3D_OK);
  for (uint32_t v : Pixels()) EXPECT_EQ(v, 0u);
}

// oFog reaches the rasterizer: a fog factor of 0 gives the fog colour.
TEST_F(VsDeviceTest, FogOutputReachesTheRasterizer) {
  ASSERT_EQ(
      device->SetVertexShader(CreateShader("vs.1.1\nm4x4 oPos, v0, c4\nmov oD0, v5\nmov oFog.x, c0.x\n")),
      D3D_OK);
  // The x component goes to oFog as the fog factor. c0 lies outside c4 to c7, so the matrix stays
  // whole.
  const float zero[4] = {0, 0, 0, 1};
  device->SetVertexShaderConstant(0, zero, 1);
  device->SetRenderState(D3DRS_FOGENABLE, TRUE);
  device->SetRenderState(D3DRS_FOGCOLOR, 0xFF3366CC);
  // The vertices are red, so a fog output that was ignored would show as red instead of the fog
  // colour.
  ASSERT_EQ(DrawUP(D3DPT_TRIANGLESTRIP, 2,
                   {V(-1, 1, 0.5f, 0xFFFF0000), V(1, 1, 0.5f, 0xFFFF0000), V(-1, -1, 0.5f, 0xFFFF0000),
                    V(1, -1, 0.5f, 0xFFFF0000)}),
            D3D_OK);
  EXPECT_EQ(Pixel(16, 16), 0x3366CCu);
}

TEST_F(VsDeviceTest, RefusesBadShadersAndHandles) {
  DWORD decl[MAX_FVF_DECL_SIZE];
  ASSERT_EQ(D3DXDeclaratorFromFVF(kFvf, decl), D3D_OK);
  // Uses opcode 18, which has no row in the assembler's opcode test.
  const DWORD badFunction[] = {0xFFFE0101, 18, 0x800F0000, 0x90E40000, 0x90E40000, 0x90E40000, 0x0000FFFF};
  DWORD handle = 0;
  EXPECT_EQ(device->CreateVertexShader(decl, badFunction, &handle, 0), D3DERR_INVALIDCALL);
  // Register 20 is past v15, the last input register.
  const DWORD badDecl[] = {D3DVSD_STREAM(0), D3DVSD_REG(20, D3DVSDT_FLOAT3), D3DVSD_END()};
  const DWORD good[] = {0xFFFE0101, 1, 0xC00F0000, 0x90E40000, 0x0000FFFF};
  EXPECT_EQ(device->CreateVertexShader(badDecl, good, &handle, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->CreateVertexShader(decl, nullptr, &handle, 0), D3DERR_INVALIDCALL);
  // The same declaration is accepted with a valid function, so the first refusal was due to the
  // function.
  ASSERT_EQ(device->CreateVertexShader(decl, good, &handle, 0), D3D_OK);
  EXPECT_EQ(device->SetVertexShader(handle), D3D_OK);
  // The shader is deleted while still selected; afterwards its handle must be refused both for
  // deleting and for selecting.
  EXPECT_EQ(device->DeleteVertexShader(handle), D3D_OK);
  EXPECT_EQ(device->DeleteVertexShader(handle), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetVertexShader(handle), D3DERR_INVALIDCALL);
}

// The device runs shaders through the interpreter without being told to; a back end set in its
// place (here none) takes over, and installing gives the interpreter back.
TEST(VsBackendTest, InterpreterIsTheDefaultBackEnd) {
  EXPECT_EQ(d3d8shader::GetBackend(), vs::VertexShaderBackend());
  d3d8shader::SetBackend(nullptr);
  EXPECT_EQ(d3d8shader::GetBackend(), nullptr);
  // Also puts the shared back end back, without which later device tests in this process would
  // have none.
  vs::InstallVertexShaderBackend();
  EXPECT_EQ(d3d8shader::GetBackend(), vs::VertexShaderBackend());
}

}  // namespace
