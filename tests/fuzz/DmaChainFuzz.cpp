// Fuzz target: DMA chains of channels 1 (VIF1) and 2 (GIF) walked through the VIF and GIF walkers,
// the GS register interpreter (drawing, image transfers into textures) and the micro-program
// emulation, on the software device. The input is a 16-byte header (the two chains' first tags as
// offsets into console memory, CHCR bits, the sends to make) followed by the console memory image,
// placed at a fixed low address so that the tags' own addresses stay valid.
#include <d3d8.h>
#include <sys/mman.h>
#include <unistd.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "fixtures/VshFile.h"
#include "qmk/Graphic/Graphic.h"
#include "qmk/Gs/GsInterpreter.h"
#include "qmk/Gs/Vu1Micro.h"
#include "qmk/console/ConsoleDma.h"
#include "qmk/console/ConsoleThread.h"
#include "qmk/console/GsEnvironment.h"
#include "qmk/console/PacketMemory.h"
#include "qmk/qmkApp/FrameSkip.h"

namespace {

std::uint8_t* g_memory = nullptr;
std::size_t g_used = 0;

struct Header {
  std::uint32_t tag1;  // offset of channel 1's first tag
  std::uint32_t tag2;  // offset of channel 2's first tag
  std::uint32_t chcr;  // CHCR bits of both channels (TTE and the like)
  // Bit 0: channel 1; bit 1: channel 2; bit 2: channel 2 first; bit 3: channel 1 again; bit 4: a
  // double buffer at the offset in bits 16-31 (in quadwords) is swapped first, half bit 5.
  std::uint32_t sends;
};

constexpr std::uint32_t kChcrBits = 0x000000C5;  // DIR, MOD (chain), TTE, TIE

void Send(int channel, std::uint32_t offset, std::uint32_t chcr) {
  DmaChannel* ch = ConsoleDmaGetChannel(channel);
  ch->CHCR.value = chcr & kChcrBits;
  ConsoleDmaSend(ch, std::uint32_t(fuzz::kConsoleBase) + (offset % fuzz::kConsoleSize));
}

void ReleaseTextures() {
  for (auto& r : CGraphic::m_riTable) {
    if (r.pD3DT) r.pD3DT->Release();
    r = TextureRecord{nullptr, 0, 0, D3DFMT_UNKNOWN, 0, 0, kNoPalette};
  }
  CGraphic::m_pTex = nullptr;
  CGraphic::m_nTexBlock = CGraphic::m_nPalBlock = kNoBlock;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::UseScratchHome();
  // The vertex manager reads the game's shader set from the working folder.
  if (chdir(fuzz::ScratchFolder().c_str()) != 0) std::abort();
  fixtures::WriteGameShaderSet(fuzz::ScratchFolder());
  void* at = reinterpret_cast<void*>(fuzz::kConsoleBase);
  if (mmap(at, fuzz::kConsoleSize, PROT_READ | PROT_WRITE,
           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE | MAP_NORESERVE, -1, 0) != at)
    std::abort();
  g_memory = static_cast<std::uint8_t*>(at);

  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferWidth = 640;
  pp.BackBufferHeight = 480;
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.Windowed = TRUE;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D24S8;
  pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  IDirect3DDevice8* device = nullptr;
  if (!d3d || d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, reinterpret_cast<HWND>(0x1234), 0x44, &pp,
                                &device) != D3D_OK)
    std::abort();
  CGraphic::m_pD3DD = device;
  CGraphic::m_Option = CGraphic::kDefaultOption;
  CGraphic::m_Option.bSnapshot = 0;
  CGraphic::m_nTextureFormat = D3DFMT_A8R8G8B8;
  CGraphic::m_nTextureModulate = D3DTOP_MODULATE2X;
  CGraphic::m_bScreenScaled = 0;
  ReleaseTextures();
  InitializeCriticalSection(&CGraphic::m_csTexture);
  if (!ConsoleSetPacketMemory(g_memory, fuzz::kConsoleSize)) std::abort();
  CVertex::m_nResident[0] = CVertex::m_nResident[1] = 0;
  if (!CGraphic::m_Vertex.Create()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(Header)) return 0;
  Header hd;
  std::memcpy(&hd, data, sizeof hd);
  const std::size_t image = std::min(size - sizeof hd, fuzz::kConsoleSize);
  // Console memory holds this input only: what the last one left is cleared.
  std::memset(g_memory, 0, g_used);
  std::memcpy(g_memory, data + sizeof hd, image);
  g_used = image;

  ConsoleDmaResetForTest();
  GsResetForTest();
  GsSwapResetForTest();
  Vu1ResetForTest();
  ConsoleIntcReset();
  ResetFramePacingForTest();
  InstallFramePacingHooks();

  if (hd.sends & 16) {
    const std::size_t at = (hd.sends >> 16) * 16;
    if (at + sizeof(GsDoubleBuffer) <= fuzz::kConsoleSize)
      sceGsSwapDBuff(reinterpret_cast<GsDoubleBuffer*>(g_memory + at), (hd.sends >> 5) & 1);
  }
  const bool twoFirst = hd.sends & 4;
  if ((hd.sends & 2) && twoFirst) Send(2, hd.tag2, hd.chcr);
  if (hd.sends & 1) Send(1, hd.tag1, hd.chcr);
  if ((hd.sends & 2) && !twoFirst) Send(2, hd.tag2, hd.chcr);
  // A second send lets a micro program started by the first continue.
  if (hd.sends & 8) Send(1, hd.tag1, hd.chcr);
  ReleaseTextures();
  return 0;
}
