// The adapter's answers, device creation and loss, resources, presentation and the call log.
#include <dxerr8.h>

#include <cstring>
#include <functional>

#include "DeviceFixture.h"

namespace {

// Checks how a Direct3D 8 implementation answers its callers, from adapter queries through device
// loss to drawn pixels. The d3d8seam functions set what the adapter reports and arm failures, and
// the tests then make the ordinary interface calls and compare the results. AdapterTest creates
// the IDirect3D8 object itself and leaves device creation to the test body, because adapter
// settings have to be in place before CreateDevice. DeviceTest starts with a device from its
// fixture and draws through the fixture's helpers, reading pixels back. Adapter settings live
// outside the objects, so AdapterTest resets them before creating its object and again after
// releasing it.
class AdapterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d3d8seam::ResetAdapter();
    d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
  }
  void TearDown() override {
    // A test that creates no device leaves the pointer null. The device goes before the object
    // that created it, and the settings are reset last, when neither is in use.
    if (device) device->Release();
    d3d->Release();
    d3d8seam::ResetAdapter();
  }
  // Windowed keeps the zero of the value-initialisation, which asks for full screen, so size and
  // format must be given and match a display mode. The structure is returned by value because
  // CreateDevice and Reset take it by pointer and may write to it, as the back buffer test relies
  // on.
  D3DPRESENT_PARAMETERS FullScreen(UINT backBuffers = 1) {
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 640;
    pp.BackBufferHeight = 480;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = backBuffers;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    return pp;
  }
  IDirect3D8* d3d = nullptr;
  // Null until a test's CreateDevice succeeds. TearDown releases it, so tests must not release it
  // themselves.
  IDirect3DDevice8* device = nullptr;
};

TEST_F(AdapterTest, WrongSdkVersionGivesNoObject) { EXPECT_EQ(Direct3DCreate8(120), nullptr); }

TEST_F(AdapterTest, DefaultCapsAreThoseOfACapableDevice) {
  D3DCAPS8 c;
  ASSERT_EQ(d3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &c), D3D_OK);
  EXPECT_GE(c.MaxTextureWidth, 1024u);
  EXPECT_GE(c.MaxTextureHeight, 1024u);
  EXPECT_TRUE(c.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
  EXPECT_TRUE(c.DevCaps & D3DDEVCAPS_PUREDEVICE);
  EXPECT_TRUE(c.TextureCaps & D3DPTEXTURECAPS_ALPHAPALETTE);
  // The low word holds the version as major and minor bytes, so 0x0101 is 1.1. The high word is a
  // marker for vertex shaders and would make the comparison pass for any version if it were not
  // masked off.
  EXPECT_GE(c.VertexShaderVersion & 0xFFFF, 0x0101u);
  EXPECT_TRUE(c.Caps2 & D3DCAPS2_FULLSCREENGAMMA);
  EXPECT_TRUE(c.TextureOpCaps & D3DTEXOPCAPS_MODULATE2X);
  EXPECT_TRUE(c.TextureOpCaps & D3DTEXOPCAPS_MODULATE4X);
  EXPECT_TRUE(c.PrimitiveMiscCaps & D3DPMISCCAPS_COLORWRITEENABLE);
  // A test can take capabilities away.
  d3d8seam::Caps().MaxTextureWidth = 512;
  // The structure is a copy filled in by the call, so it has to be fetched again. The new limit is
  // expected from an object created before the change.
  ASSERT_EQ(d3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &c), D3D_OK);
  EXPECT_EQ(c.MaxTextureWidth, 512u);
}

TEST_F(AdapterTest, FormatAnswersFollowTheTableAndTheSeam) {
  // The adapter argument is the display mode's format and f is the format asked about. The two are
  // separate because the same f can be refused under one mode and accepted under another.
  auto check = [&](D3DFORMAT adapter, DWORD usage, D3DRESOURCETYPE type, D3DFORMAT f) {
    return d3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, adapter, usage, type, f);
  };
  EXPECT_EQ(check(D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_X8R8G8B8), D3D_OK);
  EXPECT_EQ(check(D3DFMT_R5G6B5, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_R5G6B5), D3D_OK);
  // A8R8G8B8 is no display format.
  EXPECT_EQ(check(D3DFMT_A8R8G8B8, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_A8R8G8B8),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(check(D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_P8), D3D_OK);
  EXPECT_EQ(check(D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8), D3D_OK);
  EXPECT_EQ(check(D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_X8R8G8B8),
            D3DERR_NOTAVAILABLE);
  // A device without 24-bit depth formats.
  for (D3DFORMAT f : {D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D24X8})
    d3d8seam::SetFormatAnswer(D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, f, D3DERR_NOTAVAILABLE);
  // The same question was answered with D3D_OK a few lines up, so the seam's answer must override
  // the table. D16 was not listed in the loop and still gets the table's answer.
  EXPECT_EQ(check(D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(check(D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16), D3D_OK);
  d3d8seam::SetDepthStencilMatch(D3DFMT_D16, D3DERR_NOTAVAILABLE);
  // Whether a depth format exists and whether it pairs with a target are separate questions. D16
  // has just been accepted as a format, and the refusal here comes from the pairing alone.
  EXPECT_EQ(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D16),
            D3DERR_NOTAVAILABLE);
}

TEST_F(AdapterTest, MultisampleTypesUpToTheSeamLimit) {
  // The sample count is cast straight to the enumeration, in which 0 is D3DMULTISAMPLE_NONE and 2
  // is D3DMULTISAMPLE_2_SAMPLES. No multisampling must work without any setting. With the limit
  // raised to 2, type 2 becomes available while 3 and 4 stay refused.
  auto ms = [&](int n) {
    return d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, FALSE,
                                           static_cast<D3DMULTISAMPLE_TYPE>(n));
  };
  EXPECT_EQ(ms(0), D3D_OK);
  EXPECT_EQ(ms(2), D3DERR_NOTAVAILABLE);
  d3d8seam::SetMaxMultiSample(D3DMULTISAMPLE_2_SAMPLES);
  EXPECT_EQ(ms(2), D3D_OK);
  EXPECT_EQ(ms(3), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(ms(4), D3DERR_NOTAVAILABLE);
}

TEST_F(AdapterTest, DisplayModesComeFromTheDefaultListWithoutADisplay) {
  UINT n = d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT);
  ASSERT_GT(n, 0u);
  bool has640 = false;
  for (UINT i = 0; i < n; ++i) {
    D3DDISPLAYMODE m;
    ASSERT_EQ(d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, i, &m), D3D_OK);
    // The flag collects over the whole list, so the mode may stand at any position. Size, format
    // and refresh rate must agree in one and the same entry.
    has640 |= m.Width == 640 && m.Height == 480 && m.Format == D3DFMT_X8R8G8B8 && m.RefreshRate == 60;
  }
  EXPECT_TRUE(has640);
  D3DDISPLAYMODE m;
  // Valid indices run from 0 to n - 1, so n is the first one that must be refused.
  EXPECT_EQ(d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, n, &m), D3DERR_INVALIDCALL);
  // The first argument replaces the list of modes and the second sets the current one. The two are
  // independent: the list holds a 640 x 480 mode at 56 Hz, while the current mode is 800 x 600 at
  // 75 Hz and is not in it.
  d3d8seam::SetDisplayModes({{640, 480, 56, D3DFMT_X8R8G8B8}}, {800, 600, 75, D3DFMT_R5G6B5});
  EXPECT_EQ(d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT), 1u);
  ASSERT_EQ(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &m), D3D_OK);
  EXPECT_EQ(m.Format, D3DFMT_R5G6B5);
  EXPECT_EQ(m.RefreshRate, 75u);
  // Without further arguments an armed failure is used up by one call, so the same request fails
  // once and then succeeds.
  d3d8seam::FailCall("EnumAdapterModes", D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, 0, &m), D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, 0, &m), D3D_OK);
}

TEST_F(AdapterTest, TooManyBackBuffersFailAndLowerTheCount) {
  d3d8seam::SetMaxBackBufferCount(2);
  D3DPRESENT_PARAMETERS pp = FullScreen(3);
  // Three back buffers are asked for with a limit of 2. The call fails but writes 2 into pp, so
  // repeating it with the same structure succeeds. Callers may depend on this retry, and it works
  // only if the count is lowered in the caller's own copy.
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x44, &pp, &device), D3DERR_INVALIDCALL);
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(pp.BackBufferCount, 2u);
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x44, &pp, &device), D3D_OK);
  IDirect3DSurface8* bb = nullptr;
  // Two back buffers have the indices 0 and 1, so 1 is the last valid index and 2 is refused.
  EXPECT_EQ(device->GetBackBuffer(1, D3DBACKBUFFER_TYPE_MONO, &bb), D3D_OK);
  if (bb) bb->Release();
  EXPECT_EQ(device->GetBackBuffer(2, D3DBACKBUFFER_TYPE_MONO, &bb), D3DERR_INVALIDCALL);
}

TEST_F(AdapterTest, InjectedCreateDeviceFailure) {
  D3DPRESENT_PARAMETERS pp = FullScreen();
  // The last argument is the number of calls that fail: with 2, the first two attempts are refused
  // and the third creates the device.
  d3d8seam::FailCall("CreateDevice", D3DERR_NOTAVAILABLE, 0, 2);
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x44, &pp, &device), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x44, &pp, &device), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x44, &pp, &device), D3D_OK);
  EXPECT_STREQ(DXGetErrorString8A(D3DERR_NOTAVAILABLE), "D3DERR_NOTAVAILABLE");
}

TEST_F(AdapterTest, LostDeviceWaitsThenResetsOnceDefaultPoolIsReleased) {
  D3DPRESENT_PARAMETERS pp = FullScreen();
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x44, &pp, &device), D3D_OK);
  IDirect3DTexture8* rt = nullptr;
  IDirect3DTexture8* managed = nullptr;
  IDirect3DVertexBuffer8* vb = nullptr;
  ASSERT_EQ(device->CreateTexture(128, 128, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &rt),
            D3D_OK);
  ASSERT_EQ(device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed), D3D_OK);
  ASSERT_EQ(device->CreateVertexBuffer(1024, D3DUSAGE_WRITEONLY, 0x152, D3DPOOL_DEFAULT, &vb), D3D_OK);
  device->SetTexture(0, rt);
  // The render target and the vertex buffer count, the managed texture does not. The texture is
  // also bound to stage 0 at this point. The count must still reach 0 once the test releases its
  // own references, so a binding may not hold up a reset.
  EXPECT_EQ(d3d8seam::DefaultPoolCount(device), 2);

  // The 2 is the number of TestCooperativeLevel calls that still answer DEVICELOST. The first and
  // second calls use it up and the third answers DEVICENOTRESET. The Present in between fails as
  // well but does not shorten the wait.
  d3d8seam::LoseDevice(device, 2);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  // Default-pool resources still alive: Reset refuses.
  EXPECT_EQ(device->Reset(&pp), D3DERR_INVALIDCALL);
  // A refused Reset changes nothing: the device still waits for one, and the caller can release
  // its resources and try again.
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  rt->Release();
  vb->Release();
  EXPECT_EQ(d3d8seam::DefaultPoolCount(device), 0);
  // This failure comes after the resources are gone, so it is told apart from the refusal above by
  // its code. It must not spoil the device either, since the next Reset has to succeed.
  d3d8seam::FailCall("Reset", D3DERR_DRIVERINTERNALERROR);
  EXPECT_EQ(device->Reset(&pp), D3DERR_DRIVERINTERNALERROR);
  ASSERT_EQ(device->Reset(&pp), D3D_OK);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  // The managed texture survives; states are back at their defaults.
  D3DSURFACE_DESC d;
  EXPECT_EQ(managed->GetLevelDesc(0, &d), D3D_OK);
  // Zero is not a D3DCULL value, so the check below cannot pass unless GetRenderState has written
  // to the variable.
  DWORD cull = 0;
  device->GetRenderState(D3DRS_CULLMODE, &cull);
  EXPECT_EQ(cull, static_cast<DWORD>(D3DCULL_CCW));
  managed->Release();
}

class DeviceTest : public DeviceFixture {};

TEST_F(DeviceTest, TexturesAreCountedAndKeptAliveByTheirSurfaces) {
  IDirect3DTexture8* t = nullptr;
  // Zero levels ask for the full mipmap chain. From 16 x 16 the sizes are 16, 8, 4, 2 and 1, which
  // makes five levels.
  ASSERT_EQ(device->CreateTexture(16, 16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
  EXPECT_EQ(t->GetLevelCount(), 5u);
  IDirect3DSurface8* s = nullptr;
  // Level 2 halves the size twice, so its width is 16 >> 2 = 4.
  ASSERT_EQ(t->GetSurfaceLevel(2, &s), D3D_OK);
  EXPECT_EQ(t->Release(), 1u);  // the surface holds the texture
  D3DSURFACE_DESC d;
  ASSERT_EQ(s->GetDesc(&d), D3D_OK);
  EXPECT_EQ(d.Width, 4u);
  EXPECT_EQ(d.Format, D3DFMT_A8R8G8B8);
  // This drops the last reference, so neither s nor t may be used afterwards.
  EXPECT_EQ(s->Release(), 0u);
}

TEST_F(DeviceTest, TextureCreationFollowsTheCaps) {
  IDirect3DTexture8* t = nullptr;
  // The height is fine here; the width of 2048 must exceed the limit in force. The next call stays
  // within the limits but asks for two levels at a size that is not a power of two.
  EXPECT_EQ(device->CreateTexture(2048, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->CreateTexture(100, 60, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3DERR_INVALIDCALL);
  // A non-power-of-two size is allowed with one level (a screen-sized render target).
  ASSERT_EQ(device->CreateTexture(640, 480, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &t),
            D3D_OK);
  t->Release();
  // The format is renderable, so the managed pool is the reason for the refusal. The call after it
  // has the right pool and fails on the palette format instead.
  EXPECT_EQ(device->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_P8, D3DPOOL_DEFAULT, &t),
            D3DERR_INVALIDCALL);
  d3d8seam::FailCall("CreateTexture", E_OUTOFMEMORY);
  EXPECT_EQ(device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), E_OUTOFMEMORY);
  // The variable last received a real texture, which has been released since. A failed creation
  // must leave null there, not the old address, or a caller that tests the pointer would use a
  // dead object.
  EXPECT_EQ(t, nullptr);
}

TEST_F(DeviceTest, SubRectangleLocksAddressTheRightTexels) {
  IDirect3DTexture8* t = nullptr;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &t), D3D_OK);
  D3DLOCKED_RECT lr;
  // Right and bottom are exclusive, so the rectangle covers columns 2 to 5 and rows 3 and 4.
  RECT r = {2, 3, 6, 5};
  ASSERT_EQ(t->LockRect(0, &lr, &r, 0), D3D_OK);
  EXPECT_EQ(t->LockRect(0, &lr, &r, 0), D3DERR_INVALIDCALL);  // already locked
  // For a partial lock pBits points at the rectangle's own first texel, here (2, 3), not at the
  // start of the level.
  static_cast<std::uint16_t*>(lr.pBits)[0] = 0xABCD;
  ASSERT_EQ(t->UnlockRect(0), D3D_OK);
  ASSERT_EQ(t->LockRect(0, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
  // Pitch is in bytes and a texel takes two, hence the division. With a pitch of 16 the index is 3
  // * 16 / 2 + 2 = 26, the texel at column 2 of row 3.
  EXPECT_EQ(static_cast<std::uint16_t*>(lr.pBits)[3 * lr.Pitch / 2 + 2], 0xABCD);
  t->UnlockRect(0);
  // The right edge of 9 lies beyond the texture's width of 8. A rectangle that sticks out is
  // refused, not clipped.
  RECT bad = {6, 0, 9, 2};
  EXPECT_EQ(t->LockRect(0, &lr, &bad, 0), D3DERR_INVALIDCALL);
  d3d8seam::FailCall("LockRect", D3DERR_INVALIDCALL);
  EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), D3DERR_INVALIDCALL);
  // The injected failure must not leave the level marked as locked, or this lock would be refused
  // too.
  EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
  t->UnlockRect(0);
  t->Release();
}

TEST_F(DeviceTest, VertexBufferSubRangesFeedDrawPrimitive) {
  Plain2D();
  ClearTo(0);
  IDirect3DVertexBuffer8* vb = nullptr;
  ASSERT_EQ(
      device->CreateVertexBuffer(sizeof(TLVertex) * 8, D3DUSAGE_WRITEONLY, kTLFvf, D3DPOOL_MANAGED, &vb),
      D3D_OK);
  // Pixel centres lie at whole coordinates, so corners at -0.5 and 7.5 cover exactly the pixels 0
  // to 7 on each axis.
  TLVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFF00FF00},
                      {7.5f, -0.5f, 0, 1, 0xFF00FF00},
                      {-0.5f, 7.5f, 0, 1, 0xFF00FF00},
                      {7.5f, 7.5f, 0, 1, 0xFF00FF00}};
  BYTE* p = nullptr;
  // Offset and size are in bytes. The quad goes into vertices 4 to 7 of the eight, so a draw that
  // ignored its start vertex would not find it.
  ASSERT_EQ(vb->Lock(sizeof(TLVertex) * 4, sizeof(TLVertex) * 4, &p, 0), D3D_OK);
  std::memcpy(p, quad, sizeof quad);
  ASSERT_EQ(vb->Unlock(), D3D_OK);
  // Vertices 7 and 8 are asked for, but the buffer ends with vertex 7.
  EXPECT_EQ(vb->Lock(sizeof(TLVertex) * 7, sizeof(TLVertex) * 2, &p, 0), D3DERR_INVALIDCALL);
  ASSERT_EQ(device->SetStreamSource(0, vb, sizeof(TLVertex)), D3D_OK);
  // A strip of two triangles reads 2 + 2 = 4 vertices, here 4 to 7, which ends exactly at the end
  // of the buffer. Starting at 6 would need vertices 6 to 9.
  ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 2), D3D_OK);
  EXPECT_EQ(Pixel(7, 7), 0x00FF00u);
  EXPECT_EQ(Pixel(8, 8), 0u);
  // Reading past the end of the buffer is refused.
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 6, 2), D3DERR_INVALIDCALL);
  device->SetStreamSource(0, nullptr, 0);
  vb->Release();
}

TEST_F(DeviceTest, ClearRectanglesAreClippedToTheViewport) {
  ClearTo(0);
  // The viewport covers rows 4 to 27. The first rectangle spans rows 0 to 7 and is cut to 4 to 7;
  // the second spans 26 to 31 and is cut to 26 and 27. The pixels checked below sit on either side
  // of those edges.
  D3DVIEWPORT8 vp = {0, 4, 32, 24, 0.0f, 1.0f};
  ASSERT_EQ(device->SetViewport(&vp), D3D_OK);
  D3DRECT r[2] = {{0, 0, 32, 8}, {0, 26, 32, 32}};
  ASSERT_EQ(device->Clear(2, r, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0), D3D_OK);
  EXPECT_EQ(Pixel(0, 3), 0u);
  EXPECT_EQ(Pixel(0, 4), 0xFFFFFFu);
  EXPECT_EQ(Pixel(0, 7), 0xFFFFFFu);
  EXPECT_EQ(Pixel(0, 8), 0u);
  EXPECT_EQ(Pixel(0, 27), 0xFFFFFFu);
  EXPECT_EQ(Pixel(0, 28), 0u);
  // A new render target brings a full viewport.
  IDirect3DSurface8* bb = nullptr;
  IDirect3DSurface8* z = nullptr;
  device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &bb);
  device->GetDepthStencilSurface(&z);
  // This sets the back buffer that is already the target, and the viewport must still return to
  // the full 32 rows.
  ASSERT_EQ(device->SetRenderTarget(bb, z), D3D_OK);
  device->GetViewport(&vp);
  EXPECT_EQ(vp.Y, 0u);
  EXPECT_EQ(vp.Height, 32u);
  bb->Release();
  z->Release();
}

TEST_F(DeviceTest, RenderToTextureIsReadBackWithCopyRects) {
  IDirect3DTexture8* target = nullptr;
  IDirect3DTexture8* copy = nullptr;
  ASSERT_EQ(
      device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target),
      D3D_OK);
  ASSERT_EQ(device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &copy), D3D_OK);
  IDirect3DSurface8* rt = nullptr;
  IDirect3DSurface8* z = nullptr;
  ASSERT_EQ(target->GetSurfaceLevel(0, &rt), D3D_OK);
  ASSERT_EQ(device->GetDepthStencilSurface(&z), D3D_OK);
  // The automatic depth buffer (32 x 32) serves the smaller target too.
  ASSERT_EQ(device->SetRenderTarget(rt, z), D3D_OK);
  Plain2D();
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  // The clear comes after SetRenderTarget, so it reaches the texture. Depth starts at 1.0, which
  // lets both rectangles through where nothing nearer has been drawn.
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
  // Drawn first and nearer, this covers pixels 4 to 11 at depth 0.5. The second rectangle at 0.9
  // fails the depth test there, so (5, 5) keeps this colour, alpha 0x80 included, and (1, 1) takes
  // the other.
  ASSERT_EQ(Rect(4, 4, 12, 12, 0x80FF8000, 0.5f), D3D_OK);
  ASSERT_EQ(Rect(0, 0, 16, 16, 0xFF0000FF, 0.9f), D3D_OK);  // behind: only the border
  // Render-target levels cannot be locked; they are copied into a lockable texture.
  D3DLOCKED_RECT lr;
  EXPECT_EQ(rt->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3DERR_INVALIDCALL);
  IDirect3DSurface8* dst = nullptr;
  ASSERT_EQ(copy->GetSurfaceLevel(0, &dst), D3D_OK);
  ASSERT_EQ(device->CopyRects(rt, nullptr, 0, dst, nullptr), D3D_OK);
  ASSERT_EQ(dst->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
  // Valid only while dst is locked, because it reads through lr. Pitch is in bytes and is divided
  // by 4 to count 32-bit texels.
  auto at = [&](int x, int y) { return static_cast<const std::uint32_t*>(lr.pBits)[y * lr.Pitch / 4 + x]; };
  EXPECT_EQ(at(5, 5), 0x80FF8000u);
  EXPECT_EQ(at(1, 1), 0xFF0000FFu);
  dst->UnlockRect();
  // The copied texture samples what was rendered.
  IDirect3DSurface8* bb = nullptr;
  device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &bb);
  // The back buffer becomes the target again before anything is drawn from the copy, and the same
  // depth buffer goes with it.
  ASSERT_EQ(device->SetRenderTarget(bb, z), D3D_OK);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->SetTexture(0, copy);
  // The texture colour is taken as it is and the white of the rectangle plays no part, so the
  // pixel checked is the rendered 0xFF8000.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  ClearTo(0);
  ASSERT_EQ(Rect(0, 0, 16, 16, 0xFFFFFFFF), D3D_OK);
  EXPECT_EQ(Pixel(8, 8), 0xFF8000u);
  // Copies between different formats are refused.
  IDirect3DSurface8* img = nullptr;
  ASSERT_EQ(device->CreateImageSurface(16, 16, D3DFMT_R5G6B5, &img), D3D_OK);
  EXPECT_EQ(device->CopyRects(rt, nullptr, 0, img, nullptr), D3DERR_INVALIDCALL);
  img->Release();
  device->SetTexture(0, nullptr);
  for (auto* s : {rt, z, dst, bb}) s->Release();
  target->Release();
  copy->Release();
}

TEST_F(DeviceTest, CallLogRecordsTheCallsAsText) {
  d3d8seam::EnableCallLog(device, true);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
  device->SetVertexShader(kTLFvf);
  device->BeginScene();
  Rect(0, 0, 4, 4, 0xFFFFFFFF);
  device->EndScene();
  // Taking the log also empties it, which the second call below confirms.
  auto log = d3d8seam::TakeCallLog(device);
  // Values appear as numbers: 1 is D3DCULL_NONE and the first 5 is D3DTOP_MODULATE2X. 0x144
  // combines D3DFVF_XYZRHW (0x004), D3DFVF_DIFFUSE (0x040) and D3DFVF_TEX1 (0x100). Rect shows up
  // as one draw of a strip (5) with two triangles and a stride of 28 bytes: 16 for the position, 4
  // for the colour and 8 for the texture coordinates.
  std::vector<std::string> expect = {"SetRenderState(D3DRS_CULLMODE, 1)",
                                     "SetTextureStageState(0, D3DTSS_COLOROP, 5)",
                                     "SetVertexShader(0x144)",
                                     "BeginScene()",
                                     "DrawPrimitiveUP(5, 2, 28)",
                                     "EndScene()"};
  EXPECT_EQ(log, expect);
  EXPECT_TRUE(d3d8seam::TakeCallLog(device).empty());
  EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);  // not in a scene
}

TEST_F(DeviceTest, VertexShaderCallsNeedABackEnd) {
  DWORD decl[] = {D3DVSD_STREAM(0), D3DVSD_REG(D3DVSDE_POSITION, D3DVSDT_FLOAT3), D3DVSD_END()};
  DWORD handle = 0;
  EXPECT_EQ(device->CreateVertexShader(decl, nullptr, &handle, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetVertexShader(0x1235), D3DERR_INVALIDCALL);  // odd: a shader handle never made
  float c[4] = {0, 0, 0, 1};
  EXPECT_EQ(device->SetVertexShaderConstant(0, c, 1), D3D_OK);
  // Registers 0 to 95 exist, so two registers from 95 run one past the end. The array holds data
  // for a single register, so the range has to be checked before anything is copied.
  EXPECT_EQ(device->SetVertexShaderConstant(95, c, 2), D3DERR_INVALIDCALL);
  float back[4] = {};
  ASSERT_EQ(device->GetVertexShaderConstant(0, back, 1), D3D_OK);
  EXPECT_EQ(back[3], 1.0f);
  // Transformed vertices without a shader are not drawn.
  device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  // Three vertices of 16 bytes, a three-float position and a colour each, fill the 48 bytes
  // exactly. The draw is thus refused for its vertex format and not for its data.
  float v[12] = {};
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, 16), D3DERR_INVALIDCALL);
}

}  // namespace

namespace {

// Every call whose failure the platform layer handles can be made to fail once.
TEST_F(DeviceTest, InjectedFailuresReachEachCall) {
  IDirect3DTexture8* t = nullptr;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
  IDirect3DVertexBuffer8* vb = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(256, D3DUSAGE_WRITEONLY, kTLFvf, D3DPOOL_MANAGED, &vb), D3D_OK);
  PALETTEENTRY pal[256] = {};
  struct Case {
    // The name under which FailCall knows the method. It must match the call beside it, or the
    // failure stays armed and the case fails.
    const char* method;
    // A std::function lets calls on different interfaces, and the Rect helper, share one table.
    // The lambdas capture by reference, so the variables they use must be declared before the
    // table and outlive it.
    std::function<HRESULT()> call;
  };
  D3DVIEWPORT8 vp = {0, 0, 8, 8, 0.0f, 1.0f};
  IDirect3DSurface8* s = nullptr;
  D3DLOCKED_RECT lr;
  D3DSURFACE_DESC desc;
  D3DCAPS8 caps;
  D3DDISPLAYMODE mode;
  BYTE* bytes = nullptr;
  IDirect3DVertexBuffer8* other = nullptr;
  const Case cases[] = {
      {"GetDeviceCaps", [&] { return d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps); }},
      {"GetAdapterDisplayMode", [&] { return d3d->GetAdapterDisplayMode(0, &mode); }},
      {"TestCooperativeLevel", [&] { return device->TestCooperativeLevel(); }},
      {"SetRenderState", [&] { return device->SetRenderState(D3DRS_DITHERENABLE, TRUE); }},
      {"SetTextureStageState",
       [&] { return device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE); }},
      {"SetTexture", [&] { return device->SetTexture(0, t); }},
      {"SetPaletteEntries", [&] { return device->SetPaletteEntries(0, pal); }},
      {"SetCurrentTexturePalette", [&] { return device->SetCurrentTexturePalette(0); }},
      {"SetViewport", [&] { return device->SetViewport(&vp); }},
      {"Clear", [&] { return device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0); }},
      {"BeginScene", [&] { return device->BeginScene(); }},
      {"EndScene", [&] { return device->EndScene(); }},
      {"Present", [&] { return device->Present(nullptr, nullptr, nullptr, nullptr); }},
      {"GetBackBuffer", [&] { return device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &s); }},
      {"GetDepthStencilSurface", [&] { return device->GetDepthStencilSurface(&s); }},
      {"GetSurfaceLevel", [&] { return t->GetSurfaceLevel(0, &s); }},
      {"GetLevelDesc", [&] { return t->GetLevelDesc(0, &desc); }},
      {"LockRect", [&] { return t->LockRect(0, &lr, nullptr, 0); }},
      {"CreateVertexBuffer", [&] { return device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &other); }},
      {"Lock", [&] { return vb->Lock(0, 0, &bytes, 0); }},
      {"SetStreamSource", [&] { return device->SetStreamSource(0, vb, sizeof(TLVertex)); }},
      {"SetVertexShader", [&] { return device->SetVertexShader(kTLFvf); }},
      {"DrawPrimitive", [&] { return device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1); }},
      {"DrawPrimitiveUP", [&] { return Rect(0, 0, 2, 2, 0); }},
      {"SetVertexShaderConstant", [&] { return device->SetVertexShaderConstant(0, &vp, 1); }},
  };
  for (const Case& c : cases) {
    // Each failure is armed directly before its call. It has to win over the ordinary checks: the
    // BeginScene case fails, so no scene is open when EndScene is called, yet the injected code is
    // expected and not D3DERR_INVALIDCALL. The failing calls hand out no objects, so nothing from
    // the table needs releasing.
    d3d8seam::FailCall(c.method, D3DERR_DRIVERINTERNALERROR);
    EXPECT_EQ(c.call(), D3DERR_DRIVERINTERNALERROR) << c.method;
  }
  // An injected unlock failure still unlocks.
  ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
  d3d8seam::FailCall("UnlockRect", D3DERR_INVALIDCALL);
  EXPECT_EQ(t->UnlockRect(0), D3DERR_INVALIDCALL);
  EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
  t->UnlockRect(0);
  // Direct3DCreate8 returns a pointer and no HRESULT, so the injected code itself is lost and the
  // caller sees null.
  d3d8seam::FailCall("Direct3DCreate8", E_FAIL);
  EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION), nullptr);
  device->SetTexture(0, nullptr);
  device->SetStreamSource(0, nullptr, 0);
  t->Release();
  vb->Release();
}

}  // namespace

namespace {

// The screen effect's copy: a screen-sized render target drawn back as a quad whose corners sit
// half a pixel out reaches the back buffer unchanged with point sampling.
TEST_F(DeviceTest, ScreenSizedTargetCopiesBackPixelForPixel) {
  // Replaces the fixture's small device with one whose back buffer is as large as the texture, so
  // each texel has one pixel to land on.
  Create(640, 480, D3DFMT_X8R8G8B8);
  IDirect3DTexture8* target = nullptr;
  ASSERT_EQ(
      device->CreateTexture(640, 480, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &target),
      D3D_OK);
  IDirect3DSurface8* rt = nullptr;
  IDirect3DSurface8* z = nullptr;
  IDirect3DSurface8* bb = nullptr;
  target->GetSurfaceLevel(0, &rt);
  device->GetDepthStencilSurface(&z);
  device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &bb);
  ASSERT_EQ(device->SetRenderTarget(rt, z), D3D_OK);
  Plain2D();
  ClearTo(0xFF000000);
  // A pattern with a different colour in every column and row.
  for (int i = 0; i < 40; ++i)
    Draw(D3DPT_TRIANGLELIST, 1,
         {{i * 17.3f, i * 3.1f, 0, 1, 0xFF000000u | static_cast<DWORD>(i * 0x060504)},
          {640.0f - i * 5.0f, i * 11.0f, 0, 1, 0xFF00FF00u ^ static_cast<DWORD>(i * 0x1)},
          {i * 7.0f, 480.0f - i * 2.0f, 0, 1, 0xFF0000FFu + static_cast<DWORD>(i << 16)}});
  // The texture must stop being the render target before it is bound for sampling below.
  ASSERT_EQ(device->SetRenderTarget(bb, z), D3D_OK);
  // The lambda runs at once, and its result is the reference picture. Rows are copied one at a
  // time because the surface's pitch may be larger than the 640 * 4 = 2560 bytes of a packed row.
  auto expect = [&] {
    // What was rendered, read back through a lockable copy.
    IDirect3DSurface8* img = nullptr;
    device->CreateImageSurface(640, 480, D3DFMT_X8R8G8B8, &img);
    device->CopyRects(rt, nullptr, 0, img, nullptr);
    D3DLOCKED_RECT lr;
    img->LockRect(&lr, nullptr, D3DLOCK_READONLY);
    std::vector<std::uint32_t> px(640 * 480);
    for (int y = 0; y < 480; ++y)
      std::memcpy(&px[y * 640], static_cast<const std::uint8_t*>(lr.pBits) + y * lr.Pitch, 640 * 4);
    img->UnlockRect();
    img->Release();
    return px;
  }();
  device->SetTexture(0, target);
  // Multiplying by the white diffuse colour leaves the texel unchanged, so a difference can only
  // come from the wrong texel being read. With the corners half a pixel out, pixel i samples at (i
  // + 0.5) / 640, the centre of texel i.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
  device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
  ClearTo(0);
  ASSERT_EQ(Rect(0, 0, 640, 480, 0xFFFFFFFF), D3D_OK);
  auto got = Pixels();
  int differ = 0;
  // The top byte of X8R8G8B8 carries no colour and is masked off. Differences are counted, so a
  // broken copy gives one failure and not one for each of 307,200 pixels.
  for (std::size_t i = 0; i < got.size(); ++i) differ += (got[i] & 0xFFFFFF) != (expect[i] & 0xFFFFFF);
  EXPECT_EQ(differ, 0);
  device->SetTexture(0, nullptr);
  for (auto* s : {rt, z, bb}) s->Release();
  target->Release();
}

}  // namespace

#include <time.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// A movie-style writer fills a texture from its own thread while the device draws with it; as in
// the game, a lock of the caller's own keeps a frame from being drawn half written.
TEST_F(DeviceTest, TextureWrittenFromAnotherThreadWhileDrawing) {
  Plain2D();
  IDirect3DTexture8* t = nullptr;
  ASSERT_EQ(device->CreateTexture(64, 64, 1, 0, D3DFMT_A1R5G5B5, D3DPOOL_MANAGED, &t), D3D_OK);
  device->SetTexture(0, t);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  // The main thread sets stop to ask the writer to end; the writer sets done when it has left its
  // loop, whether asked to or because a lock or unlock failed.
  std::atomic<bool> stop{false}, done{false};
  std::atomic<int> frames{0};
  // Guards the texels: the writer holds it from lock to unlock, the main thread for the length of
  // one draw. The flags and the frame counter are atomic and are read without it.
  std::mutex textureLock;
  std::thread writer([&] {
    while (!stop) {
      std::lock_guard<std::mutex> hold(textureLock);
      D3DLOCKED_RECT lr;
      if (t->LockRect(0, &lr, nullptr, 0) != D3D_OK) break;
      // The whole level gets one value: the alpha bit 0x8000 plus the frame number in the five
      // blue bits. Frame 33, for example, writes 0x8001. Two different levels in one picture would
      // therefore show a frame drawn half written.
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
          static_cast<std::uint16_t*>(lr.pBits)[y * lr.Pitch / 2 + x] =
              static_cast<std::uint16_t>(0x8000 | (frames & 31));
      // The counter rises after a successful unlock and still under the mutex, so it counts
      // finished frames and keeps its value while a frame is being filled.
      if (t->UnlockRect(0) != D3D_OK) break;
      ++frames;
    }
    done = true;
  });
  // Draw until the writer has delivered a few frames (or it gave up).
  for (int i = 0; (i < 200 || frames < 5) && !done && i < 200000; ++i) {
    // Taken anew for each draw and dropped at the end of the pass, which gives the writer its
    // turns. The loop makes at least 200 draws and goes on until five frames are written, but
    // stops early if the writer ends and gives up after 200,000 draws.
    std::lock_guard<std::mutex> hold(textureLock);
    EXPECT_EQ(Rect(0, 0, 32, 32, 0xFFFFFFFF), D3D_OK);
  }
  // The mutex is free here, so a writer waiting for it can finish its frame and then see the flag.
  stop = true;
  // Wait at most 30 s for the writer, so a deadlock fails instead of hanging.
  for (int ms = 0; ms < 30000 && !done; ++ms) {
    // One million nanoseconds is 1 ms, so 30,000 passes make up the 30 s.
    timespec ts = {0, 1000000};
    nanosleep(&ts, nullptr);
  }
  ASSERT_TRUE(done) << "writer thread did not end";
  // The writer has already left its loop, so the join returns promptly. From here on the texture
  // belongs to this thread alone.
  writer.join();
  EXPECT_GT(frames.load(), 0);
  // Every pixel shows one whole frame: a blue level the writer wrote.
  auto px = Pixels();
  // Which frame was drawn last depends on timing, so the first pixel serves as the reference and
  // the others must equal it.
  const std::uint32_t first = px[0] & 0xFFFFFF;
  for (UINT y = 0; y < 32; ++y)
    for (UINT x = 0; x < 32; ++x) EXPECT_EQ(px[y * width + x] & 0xFFFFFF, first);
  device->SetTexture(0, nullptr);
  t->Release();
}

}  // namespace
