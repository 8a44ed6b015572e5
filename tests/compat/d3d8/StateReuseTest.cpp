// A draw with nothing set since the last one reuses that draw's state: every setter, and every
// change of a bound texture's texels, between two draws must reach the second draw exactly as if
// the state were built again at every draw.
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "DeviceFixture.h"
#include "d3dx8shader.h"

namespace {

// Checks that a draw which reuses device state gives the same pixels as one that builds the state
// afresh. A table of named changes feeds one parameterised test, and each entry is rendered three
// times: with reuse, with a rebuild at every draw, and with a rebuild but no change. The runs
// share one drawing routine, which sets a base state, lets the entry prepare it, draws a quad,
// applies the change and draws a second, overlapping quad. The changes reach the bound texture
// through the fixture, so they must run before that routine releases it.
class StateReuseTest;

struct Change {
  // Also becomes the test's name suffix, so it has to be unique and made of letters and digits.
  const char* name;
  std::function<void(StateReuseTest&)> prepare;  // before the first draw (may be empty)
  std::function<void(StateReuseTest&)> change;   // between the two draws
};

// GoogleTest finds this overload through the namespace of Change; without it a failing case would
// print its parameter as raw bytes.
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class StateReuseTest : public DeviceFixture, public ::testing::WithParamInterface<Change> {
 public:
  using DeviceFixture::device;
  using DeviceFixture::MakeTexture;

  // Two overlapping quads from a vertex buffer: the second is farther and half transparent.
  static std::vector<TLVertex> Quads(DWORD second) {
    // u and v run to 2, so the 8 texels repeat and wrap differs from clamp; 16 texels across 20
    // pixels make linear differ from point filtering.
    auto quad = [](float x0, float y0, float x1, float y1, float z, DWORD c) {
      return std::vector<TLVertex>{
          {x0, y0, z, 1, c, 0, 0}, {x1, y0, z, 1, c, 2, 0}, {x0, y1, z, 1, c, 0, 2}, {x1, y1, z, 1, c, 2, 2}};
    };
    // The quads overlap from 9.5 to 21.5 in x and y, where the second at 0.6 lies behind the first
    // at 0.5. Depth changes show there, blend and texture changes where the second quad is alone.
    auto v = quad(1.5f, 1.5f, 21.5f, 21.5f, 0.5f, 0xFFC08040);
    const auto w = quad(9.5f, 9.5f, 29.5f, 29.5f, 0.6f, second);
    v.insert(v.end(), w.begin(), w.end());
    return v;
  }

  IDirect3DVertexBuffer8* Buffer(const std::vector<TLVertex>& v) {
    IDirect3DVertexBuffer8* vb = nullptr;
    const UINT bytes = static_cast<UINT>(v.size() * sizeof(TLVertex));
    EXPECT_EQ(device->CreateVertexBuffer(bytes, 0, kTLFvf, D3DPOOL_MANAGED, &vb), D3D_OK);
    BYTE* p = nullptr;
    EXPECT_EQ(vb->Lock(0, bytes, &p, 0), D3D_OK);
    std::memcpy(p, v.data(), bytes);
    vb->Unlock();
    return vb;
  }

  static std::vector<std::uint32_t> Texels(std::uint32_t salt) {
    std::vector<std::uint32_t> t(8 * 8);
    // Bit 15 keeps alpha on in each A1R5G5B5 texel. 0x0421 adds one to all three 5-bit channels
    // per step: with salt 0, i = 31 gives 0x7FFF, while i = 32 gives 0x8420, masked to 0x0420, so
    // the carry tints the later rows.
    for (std::uint32_t i = 0; i < t.size(); ++i) t[i] = 0x8000u | ((i * 0x0421u + salt) & 0x7FFFu);
    return t;
  }

  // The picture of: the base state, prepare, the first quad, change (or nothing), the second quad.
  std::vector<std::uint32_t> Run(const Change& c, bool changed, bool rebuildEveryDraw) {
    // Run sets only the states below. Others that a change alters, such as ZFUNC or
    // COLORWRITEENABLE, are not put back at the end, so each run relies on Create for a fresh
    // start.
    Create(32, 32, D3DFMT_X8R8G8B8);
    d3d8seam::RebuildStateEveryDraw(device, rebuildEveryDraw);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    texture = MakeTexture(8, 8, D3DFMT_A1R5G5B5, Texels(0));
    device->SetTexture(0, texture);
    vb = Buffer(Quads(0x80FFFFFF));
    device->SetStreamSource(0, vb, sizeof(TLVertex));
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0), D3D_OK);
    if (c.prepare) c.prepare(*this);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    // Nothing else may be set or drawn around this call: the first draw has fixed the state that
    // the second could wrongly reuse.
    if (changed) c.change(*this);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 2), D3D_OK);
    auto picture = Pixels();
    // Unbinding makes the device drop its references, including those to a texture or buffer that
    // a change bound and already released.
    device->SetTexture(0, nullptr);
    device->SetStreamSource(0, nullptr, 0);
    texture->Release();
    vb->Release();
    return picture;
  }

  // A paletted texture bound with palette 1 current (palette 2 set as well).
  void Paletted() {
    PALETTEENTRY pal[256];
    for (int i = 0; i < 256; ++i)
      pal[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 255};
    device->SetPaletteEntries(1, pal);
    // Palette 2 differs from palette 1 only in green, which is enough for the CurrentPalette entry
    // to show.
    for (auto& e : pal) e.peGreen = 10;
    device->SetPaletteEntries(2, pal);
    device->SetCurrentTexturePalette(1);
    std::vector<std::uint32_t> indices(8 * 8);
    for (std::uint32_t i = 0; i < indices.size(); ++i) indices[i] = i * 3;
    paletted = MakeTexture(8, 8, D3DFMT_P8, indices);
    device->SetTexture(0, paletted);
    paletted->Release();  // the device holds it while bound
  }

  // A vertex shader that maps the quads' pixel positions to clip space and multiplies their
  // colour by c0.
  void Shaded() {
    // c1 scales and c2 shifts the position: x = 16 gives 16 * 2/32 - 1 = 0, y = 8 gives -0.5 + 1 =
    // 0.5, and w becomes 0 + 1. The quads keep their places, and the halved green of c0 marks the
    // shader's work.
    const char text[] = "vs.1.1\nmul r0, v0, c1\nadd oPos, r0, c2\nmul oD0, v5, c0\nmov oT0, v7\n";
    LPD3DXBUFFER code = nullptr;
    LPD3DXBUFFER errors = nullptr;
    ASSERT_EQ(D3DXAssembleShader(text, sizeof text - 1, 0, nullptr, &code, &errors), D3D_OK)
        << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
    // Registers 0, 5 and 7 are the v0, v5 and v7 of the shader; order and sizes follow the fields
    // of TLVertex: position with rhw, colour, texture coordinates.
    const DWORD decl[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT4), D3DVSD_REG(5, D3DVSDT_D3DCOLOR),
                          D3DVSD_REG(7, D3DVSDT_FLOAT2), D3DVSD_END()};
    DWORD handle = 0;
    ASSERT_EQ(
        device->CreateVertexShader(decl, static_cast<const DWORD*>(code->GetBufferPointer()), &handle, 0),
        D3D_OK);
    code->Release();
    const float c[3][4] = {{1, 0.5f, 1, 1}, {2.0f / 32, -2.0f / 32, 1, 0}, {-1, 1, 0, 1}};
    device->SetVertexShaderConstant(0, c, 3);
    device->SetVertexShader(handle);
  }

  // Expects an unlocked 8 by 8 surface with 16-bit texels. XOR with 0x7FFF flips the colour bits
  // and leaves the alpha bit; Pitch counts bytes, so the row is found before the cast to 16 bits.
  void Invert(IDirect3DSurface8* level) {
    D3DLOCKED_RECT lr;
    ASSERT_EQ(level->LockRect(&lr, nullptr, 0), D3D_OK);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(lr.pBits) + y * lr.Pitch)[x] ^= 0x7FFF;
    level->UnlockRect();
  }

  IDirect3DTexture8* texture = nullptr;
  IDirect3DTexture8* paletted = nullptr;
  IDirect3DVertexBuffer8* vb = nullptr;
};

void State(StateReuseTest& t, D3DRENDERSTATETYPE s, DWORD v) { t.device->SetRenderState(s, v); }
void Stage(StateReuseTest& t, D3DTEXTURESTAGESTATETYPE s, DWORD v) {
  t.device->SetTextureStageState(0, s, v);
}

// The third run guards the other two: if a setter had no visible effect, reused and rebuilt would
// match without proving anything.
TEST_P(StateReuseTest, AChangeBetweenTwoDrawsReachesTheSecondAsWhenTheStateIsBuiltAtEveryDraw) {
  const Change& c = GetParam();
  const auto reused = Run(c, true, false);
  const auto rebuilt = Run(c, true, true);
  const auto unchanged = Run(c, false, true);
  ASSERT_FALSE(rebuilt.empty());
  EXPECT_EQ(reused, rebuilt);
  EXPECT_NE(rebuilt, unchanged) << "the change does not show in the second draw";
}

const Change kChanges[] = {
    {"DepthCompare", nullptr, [](StateReuseTest& t) { State(t, D3DRS_ZFUNC, D3DCMP_ALWAYS); }},
    {"DepthOff", nullptr, [](StateReuseTest& t) { State(t, D3DRS_ZENABLE, D3DZB_FALSE); }},
    {"Blend", nullptr, [](StateReuseTest& t) { State(t, D3DRS_ALPHABLENDENABLE, TRUE); }},
    {"BlendFactors", [](StateReuseTest& t) { State(t, D3DRS_ALPHABLENDENABLE, TRUE); },
     [](StateReuseTest& t) { State(t, D3DRS_DESTBLEND, D3DBLEND_ONE); }},
    {"AlphaTest",
     [](StateReuseTest& t) {
       // The second quad's alpha is 0x80, which the opaque texels leave as it is, so once the test
       // is on it fails against 0x90 and the quad disappears.
       State(t, D3DRS_ALPHAREF, 0x90);
       State(t, D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
     },
     [](StateReuseTest& t) { State(t, D3DRS_ALPHATESTENABLE, TRUE); }},
    {"ColorWrite", nullptr,
     [](StateReuseTest& t) { State(t, D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED); }},
    {"Cull", nullptr, [](StateReuseTest& t) { State(t, D3DRS_CULLMODE, D3DCULL_CW); }},
    {"TextureFactor", [](StateReuseTest& t) { Stage(t, D3DTSS_COLORARG2, D3DTA_TFACTOR); },
     [](StateReuseTest& t) { State(t, D3DRS_TEXTUREFACTOR, 0xFF00FF00); }},
    {"ColorOp", nullptr, [](StateReuseTest& t) { Stage(t, D3DTSS_COLOROP, D3DTOP_SELECTARG2); }},
    {"Address", nullptr, [](StateReuseTest& t) { Stage(t, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP); }},
    {"Filter", nullptr, [](StateReuseTest& t) { Stage(t, D3DTSS_MAGFILTER, D3DTEXF_LINEAR); }},
    {"AnotherTexture", nullptr,
     [](StateReuseTest& t) {
       IDirect3DTexture8* other = t.MakeTexture(8, 8, D3DFMT_A1R5G5B5, StateReuseTest::Texels(0x1234));
       t.device->SetTexture(0, other);
       other->Release();
     }},
    {"NoTexture", nullptr, [](StateReuseTest& t) { t.device->SetTexture(0, nullptr); }},
    {"TexelsByLock", nullptr,
     [](StateReuseTest& t) {
       // The texture stays bound throughout and only its texels change, so no device setter
       // announces the change.
       IDirect3DSurface8* level = nullptr;
       t.texture->GetSurfaceLevel(0, &level);
       t.Invert(level);
       level->Release();
     }},
    {"TexelsByTextureLock", nullptr,
     [](StateReuseTest& t) {
       D3DLOCKED_RECT lr;
       ASSERT_EQ(t.texture->LockRect(0, &lr, nullptr, 0), D3D_OK);
       std::memset(lr.pBits, 0xFF, static_cast<std::size_t>(lr.Pitch) * 4);
       t.texture->UnlockRect(0);
     }},
    {"TexelsByCopy", nullptr,
     [](StateReuseTest& t) {
       IDirect3DSurface8 *image = nullptr, *level = nullptr;
       ASSERT_EQ(t.device->CreateImageSurface(8, 8, D3DFMT_A1R5G5B5, &image), D3D_OK);
       D3DLOCKED_RECT lr;
       ASSERT_EQ(image->LockRect(&lr, nullptr, 0), D3D_OK);
       // 0xE0E0 is an opaque texel with red 24, green 7 and blue 0 of 31.
       std::memset(lr.pBits, 0xE0, static_cast<std::size_t>(lr.Pitch) * 8);
       image->UnlockRect();
       t.texture->GetSurfaceLevel(0, &level);
       EXPECT_EQ(t.device->CopyRects(image, nullptr, 0, level, nullptr), D3D_OK);
       level->Release();
       image->Release();
     }},
    {"PaletteEntries", [](StateReuseTest& t) { t.Paletted(); },
     [](StateReuseTest& t) {
       PALETTEENTRY pal[256];
       for (auto& e : pal) e = {200, 30, 90, 255};
       t.device->SetPaletteEntries(1, pal);
     }},
    {"CurrentPalette", [](StateReuseTest& t) { t.Paletted(); },
     [](StateReuseTest& t) { t.device->SetCurrentTexturePalette(2); }},
    {"Viewport", nullptr,
     [](StateReuseTest& t) {
       // The vertices are already in pixels, so the narrower viewport does not scale them; it cuts
       // the second quad off at x = 16.
       const D3DVIEWPORT8 vp = {0, 0, 16, 32, 0.0f, 1.0f};
       t.device->SetViewport(&vp);
     }},
    {"TargetWithoutDepth", nullptr,
     [](StateReuseTest& t) {
       IDirect3DSurface8* back = nullptr;
       t.device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
       EXPECT_EQ(t.device->SetRenderTarget(back, nullptr), D3D_OK);
       back->Release();
     }},
    {"Clear", nullptr, [](StateReuseTest& t) { t.device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0); }},
    {"VertexFormat", nullptr,
     [](StateReuseTest& t) { t.device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE); }},
    {"StreamSource", nullptr,
     [](StateReuseTest& t) {
       IDirect3DVertexBuffer8* other = t.Buffer(StateReuseTest::Quads(0xFF40FF40));
       t.device->SetStreamSource(0, other, sizeof(TLVertex));
       other->Release();
     }},
    {"ShaderConstant", [](StateReuseTest& t) { t.Shaded(); },
     [](StateReuseTest& t) {
       // Replaces c0 alone; c1 and c2 must keep the position mapping.
       const float half[4] = {0.5f, 0.25f, 1, 1};
       t.device->SetVertexShaderConstant(0, half, 1);
     }},
    {"Shader", [](StateReuseTest& t) { t.Shaded(); },
     [](StateReuseTest& t) { t.device->SetVertexShader(kTLFvf); }},
};

INSTANTIATE_TEST_SUITE_P(Setters, StateReuseTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
