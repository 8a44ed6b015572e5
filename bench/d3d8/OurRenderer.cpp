// The scenes drawn through our Direct3D 8 device, its pixels read back by a lock.
#include "OurRenderer.h"

#include <d3d8threads.h>

#include <algorithm>
#include <cstring>

namespace peer {

// Draws the peer scenes on the Direct3D 8 device and copies the back buffer out. The constructor
// sets the states that hold for every pass, and Draw switches only those a Pass describes, so
// passes do not depend on what the one before left behind. Draw ends with Finish, which makes its
// duration include the finished pixels. Pixels and Words take their own lock and can be called
// after any Draw.
constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// Vertices go to the device as raw memory with this stride: 16 bytes of position and rhw, 4 of
// diffuse and 8 of texture coordinates, in the order kFvf implies.
static_assert(sizeof(Vertex) == 28);

OurRenderer::OurRenderer(int threads) {
  d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferWidth = kWidth;
  pp.BackBufferHeight = kHeight;
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.BackBufferCount = 1;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D24S8;
  pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp,
                     &device_);
  d3d8threads::SetRasterThreads(device_, threads);
  device_->CreateTexture(kTexSize, kTexSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture_);
  D3DLOCKED_RECT lr;
  texture_->LockRect(0, &lr, nullptr, 0);
  const auto texels = Texels();
  // Rows are copied one at a time because the locked pitch may be wider than kTexSize * 4 bytes.
  for (int y = 0; y < kTexSize; ++y)
    std::memcpy(static_cast<std::uint8_t*>(lr.pBits) + y * lr.Pitch, &texels[y * kTexSize], kTexSize * 4);
  texture_->UnlockRect(0);
  IDirect3DDevice8* d = device_;
  d->SetVertexShader(kFvf);
  d->SetTexture(0, texture_);
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // The depth, alpha and blend functions match the ones GlesRenderer uses; changing one side alone
  // would make the pictures differ.
  d->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  d->SetRenderState(D3DRS_ALPHAREF, 2);
  d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  d->SetRenderState(D3DRS_FOGCOLOR, 0xFF4060A0u);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

// Unbinding drops the device's reference to the texture before the objects are released, children
// first.
OurRenderer::~OurRenderer() {
  device_->SetTexture(0, nullptr);
  texture_->Release();
  device_->Release();
  d3d_->Release();
}

void OurRenderer::Draw(const Scene& scene) {
  IDirect3DDevice8* d = device_;
  for (const Pass& p : scene.passes) {
    if (p.clear) {
      d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
      continue;
    }
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, p.blend);
    d->SetRenderState(D3DRS_ZENABLE, p.depth);
    // Depth writes follow the depth test, as glDepthMask does on the other side.
    d->SetRenderState(D3DRS_ZWRITEENABLE, p.depth);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, p.alphaTest);
    d->SetRenderState(D3DRS_FOGENABLE, p.fog);
    const DWORD filter = p.linear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    d->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
    d->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
    const int total = static_cast<int>(p.tris.size() / 3);
    // The batches are split as in GlesRenderer::Draw, so both sides make the same number of calls:
    // 1,200 triangles in steps of 500 take three.
    const int step = p.trisPerDraw > 0 ? p.trisPerDraw : total;
    for (int first = 0; first < total; first += step)
      d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(std::min(step, total - first)),
                         &p.tris[static_cast<std::size_t>(first) * 3], sizeof(Vertex));
  }
  Finish();
}

void OurRenderer::Finish() {
  // A read-only lock is where a caller sees the pixels: everything queued lands before it.
  IDirect3DSurface8* back = nullptr;
  device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
  D3DLOCKED_RECT lr;
  if (back && back->LockRect(&lr, nullptr, D3DLOCK_READONLY) == D3D_OK) back->UnlockRect();
  if (back) back->Release();
}

std::vector<std::uint32_t> OurRenderer::Pixels() {
  // The X byte carries no colour and may hold anything, so it is cleared before pictures are
  // compared or hashed.
  auto out = Words();
  for (auto& p : out) p &= 0x00FFFFFFu;
  return out;
}

std::vector<std::uint32_t> OurRenderer::Words() {
  // The vector starts at zero, so a back buffer that cannot be fetched or locked comes back as an
  // all-black picture rather than an error.
  std::vector<std::uint32_t> out(static_cast<std::size_t>(kWidth) * kHeight);
  IDirect3DSurface8* back = nullptr;
  device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
  D3DLOCKED_RECT lr;
  if (back && back->LockRect(&lr, nullptr, D3DLOCK_READONLY) == D3D_OK) {
    for (int y = 0; y < kHeight; ++y)
      std::memcpy(&out[static_cast<std::size_t>(y) * kWidth],
                  static_cast<std::uint8_t*>(lr.pBits) + y * lr.Pitch, kWidth * 4);
    back->UnlockRect();
  }
  if (back) back->Release();
  return out;
}

}  // namespace peer
