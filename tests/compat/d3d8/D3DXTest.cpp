// The D3DX helpers and the error texts.
#include <d3dx8mesh.h>
#include <d3dx8tex.h>
#include <dxerr8.h>

#include <cstring>

#include "DeviceFixture.h"

namespace {

class D3DXTest : public DeviceFixture {};

TEST_F(D3DXTest, TextureRequirementsRoundToPowersOfTwoAndClamp) {
  // Each row holds the requested size and format, then the expected ones: 100x60 rounds up to
  // 128x64, while 3000 is cut to 1024 and its height of 2 stays.
  struct Case {
    UINT w, h;
    D3DFORMAT f;
    UINT ew, eh;
    D3DFORMAT ef;
  } cases[] = {{100, 60, D3DFMT_A8R8G8B8, 128, 64, D3DFMT_A8R8G8B8},
               {64, 64, D3DFMT_P8, 64, 64, D3DFMT_P8},
               {3000, 2, D3DFMT_A4R4G4B4, 1024, 2, D3DFMT_A4R4G4B4},
               {256, 256, D3DFMT_R8G8B8, 256, 256, D3DFMT_X8R8G8B8},
               {256, 256, D3DFMT_UNKNOWN, 256, 256, D3DFMT_A8R8G8B8}};
  for (const Case& c : cases) {
    UINT w = c.w, h = c.h;
    D3DFORMAT f = c.f;
    EXPECT_EQ(D3DXCheckTextureRequirements(device, &w, &h, nullptr, 0, &f, D3DPOOL_MANAGED), D3D_OK);
    EXPECT_EQ(w, c.ew);
    EXPECT_EQ(h, c.eh);
    EXPECT_EQ(f, c.ef);
  }
  // Without palettized textures P8 becomes a format with alpha; render targets are never P8.
  d3d8seam::SetFormatAnswer(0, D3DRTYPE_TEXTURE, D3DFMT_P8, D3DERR_NOTAVAILABLE);
  // A level count of 0 asks for the full mipmap chain: 16, 8, 4, 2 and 1 make the 5 levels
  // expected below.
  UINT w = 16, h = 16, levels = 0;
  D3DFORMAT f = D3DFMT_P8;
  EXPECT_EQ(D3DXCheckTextureRequirements(device, &w, &h, &levels, 0, &f, D3DPOOL_MANAGED), D3D_OK);
  EXPECT_EQ(f, D3DFMT_A8R8G8B8);
  EXPECT_EQ(levels, 5u);
  // The call above replaced the format, so P8 has to be set again before the render-target case.
  f = D3DFMT_P8;
  D3DXCheckTextureRequirements(device, &w, &h, nullptr, D3DUSAGE_RENDERTARGET, &f, D3DPOOL_DEFAULT);
  EXPECT_EQ(f, D3DFMT_A8R8G8B8);
  // The lowered limit applies to the device that already exists. 1024 is a power of two, so only
  // the clamp can turn it into 256; the null format pointer is accepted too.
  d3d8seam::Caps().MaxTextureWidth = 256;
  w = 1024;
  D3DXCheckTextureRequirements(device, &w, &h, nullptr, 0, nullptr, D3DPOOL_MANAGED);
  EXPECT_EQ(w, 256u);
}

TEST(D3DXDeclarator, BuildsTheDeclarationOfTheModelVertex) {
  DWORD decl[MAX_FVF_DECL_SIZE];
  ASSERT_EQ(D3DXDeclaratorFromFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1, decl), D3D_OK);
  const DWORD expect[] = {D3DVSD_STREAM(0),
                          D3DVSD_REG(D3DVSDE_POSITION, D3DVSDT_FLOAT3),
                          D3DVSD_REG(D3DVSDE_NORMAL, D3DVSDT_FLOAT3),
                          D3DVSD_REG(D3DVSDE_DIFFUSE, D3DVSDT_D3DCOLOR),
                          D3DVSD_REG(D3DVSDE_TEXCOORD0, D3DVSDT_FLOAT2),
                          D3DVSD_END()};
  // Only the tokens up to and including the end marker are compared; the rest of the buffer was
  // never initialised.
  EXPECT_EQ(std::memcmp(decl, expect, sizeof expect), 0);
  // Checks the header's macro against a literal: stream-data token 2 << 29, type FLOAT3 as 2 << 16
  // and register 0 add up to 0x40020000.
  EXPECT_EQ(expect[1], 0x40020000u);
  // 0x0F00 fills the texture-count field with 15, more than the eight coordinate sets a vertex
  // format can have.
  EXPECT_EQ(D3DXDeclaratorFromFVF(0x0F00 | D3DFVF_XYZ, decl), D3DERR_INVALIDCALL);
}

TEST(DXErrorText, NamesEveryResultTheSubstitutesReturn) {
  struct Case {
    HRESULT hr;
    const char* name;
  } cases[] = {{D3D_OK, "S_OK"},
               {static_cast<HRESULT>(0x8876086C), "D3DERR_INVALIDCALL"},
               {D3DERR_DEVICELOST, "D3DERR_DEVICELOST"},
               {D3DERR_DEVICENOTRESET, "D3DERR_DEVICENOTRESET"},
               {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE"},
               {D3DERR_NOTFOUND, "D3DERR_NOTFOUND"},
               {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY"},
               {D3DXERR_INVALIDDATA, "D3DXERR_INVALIDDATA"},
               {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
               {E_FAIL, "E_FAIL"},
               {static_cast<HRESULT>(0x8004022A), "VFW_E_TYPE_NOT_ACCEPTED"},
               {static_cast<HRESULT>(0x80040227), "VFW_E_WRONG_STATE"}};
  for (const Case& c : cases) {
    EXPECT_STREQ(DXGetErrorString8A(c.hr), c.name);
    // The wording of a description is left open; it only has to differ from the fallback for
    // unknown codes, which the last line checks.
    EXPECT_STRNE(DXGetErrorDescription8A(c.hr), "n/a") << c.name;
  }
  EXPECT_STREQ(DXGetErrorString8A(0x12345678), "Unknown");
  EXPECT_STREQ(DXGetErrorDescription8A(0x12345678), "n/a");
}

}  // namespace
