// The Tim2 plug-in on small models: pictures placed in GS memory and registered with the texture
// manager, the texture registers it writes, mipmaps, the size limit, upload modes, CLUT animation,
// the chain of plugs, name look-ups and refusal of damaged entries, images and animation data.
#include "Lib/HiP/HiPlugTim2.h"

#include <d3d8.h>
#include <d3d8seam.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Addr32.h"
#include "GuardedLowImage.h"
#include "HiErrorLog.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiG/HiTim2.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "Lib/Memory/MainHeap.h"
#include "PacketTestEnv.h"
#include "fixtures/ModelImage.h"
#include "fixtures/Tim2File.h"
#include "fixtures/Tim2PlugData.h"
#include "qmk/Graphic/Graphic.h"
#include "qmk/qmkTexture/Texture.h"

using fixtures::Bytes;
using fixtures::Tim2EntryDesc;

namespace {

// Region size in bytes that SetUp hands to ResetGsMemory. The test of full memory replaces it with
// 8192.
constexpr std::uint32_t kPlain = 1900544;

// The global GS memory manager as new, with one plain region of `size` bytes from address 0.
void ResetGsMemory(std::uint32_t size) {
  // The manager is a global that other code reaches by name, so it is destroyed and built again in
  // place. This drops the blocks earlier tests left in its lists; Init has to come before the
  // region is added.
  g_GsMemoryMgr.~CGsMemoryMgr();
  new (&g_GsMemoryMgr) CGsMemoryMgr();
  g_GsMemoryMgr.Init();
  g_GsMemoryMgr.AddRegion(0, size, 1);
}

// Takes n bits starting at bit lo, with n below 64 because a shift by 64 is undefined. Example:
// Bits(0xE0, 6, 3) shifts to 3 and masks with 7, giving 3.
std::uint64_t Bits(std::uint64_t v, int lo, int n) { return (v >> lo) & ((1ull << n) - 1); }

// Runs the plug-in against a real GS memory manager and texture manager, with a Direct3D device
// behind them. Tests load models through Load, hang images on their entries with SetImage, then
// call HiPlugTim2 and read the results back from the packets, the entries and the work record.
class Tim2Plug : public PacketTestEnv {
 protected:
  void SetUp() override {
    PacketTestEnv::SetUp();
    HiPlugCache_ClearAll();
    HiPlugCache_Select(0);
    SetHiPlugCacheMode(0);
    HiTim2_ResetErrorForTest();
    HiP_RegisterPlugins();
    ResetGsMemory(kPlain);
    d3d8seam::ResetAdapter();
    d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d_, nullptr);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 32;
    pp.BackBufferHeight = 32;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    ASSERT_EQ(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, reinterpret_cast<HWND>(0x1234), 0x44,
                                 &pp, &device_),
              D3D_OK);
    // The texture manager works through these CGraphic statics, so they are filled in by hand once
    // the device exists.
    CGraphic::m_pD3DD = device_;
    CGraphic::m_nTextureFormat = D3DFMT_A8R8G8B8;
    CGraphic::m_nMaxTextureWidth = CGraphic::m_nMaxTextureHeight = 256;
    CTexture::s_nMipmap = 1;
  }
  // The order matters. Plugs end while their images and pictures still exist, then the models and
  // heap blocks go, and the textures are released before the device that made them.
  void TearDown() override {
    for (auto& model : models_) {
      if (model->plug->work) HiPlugTim2(model->plug, HIG_PROCESS_END);
    }
    models_.clear();
    for (void* block : blocks_) MemFree(block);
    // The plug arguments belong to the fixture: END sets plug->args to 0, but the blocks are freed
    // here from their own list.
    for (void* block : hiMem_) HiMemFree(block);
    CGraphic::m_Texture.Term();
    CGraphic::m_pD3DD = nullptr;
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
    SetHiPlugCacheMode(0);
    HiPlugCache_ClearAll();
    PacketTestEnv::TearDown();
  }

  // plug points into image and goes with it. arg stays null when Load is told to give no argument.
  // Models are held by pointer, so a reference from Load stays good when a second model is loaded.
  struct Model {
    std::unique_ptr<GuardedLowImage> image;
    HiGPlugBlock* plug = nullptr;
    HiTim2Arg* arg = nullptr;
  };

  // A model with one Tim2 plug of these entries and `packets` texture-environment packets; mode < 0:
  // no plug argument.
  Model& Load(const std::vector<Tim2EntryDesc>& entries, int packets, int mode = 2, int linear = 0,
              std::uint64_t tex1 = 0x60) {
    // One plug refers to two data blocks: the picture entries and the texture-environment packets.
    // The packet count is independent of the entry count, which lets a test leave an entry without
    // its packet.
    fixtures::ModelImageBuilder b;
    const int plug = b.AddPlug(HIG_KIND_TIM2, 1);
    const int data = b.AddData(HIG_KIND_TIM2, 1, fixtures::Tim2DataPayload(entries));
    const int env = b.AddData(HIG_KIND_TEXENV, 2, fixtures::TexEnvPayload(packets, tex1));
    b.AddDataRef(plug, data);
    b.AddDataRef(plug, env);
    b.AddEntry("Tim2", plug);
    auto model = std::make_unique<Model>();
    model->image = std::make_unique<GuardedLowImage>(b.Build());
    EXPECT_EQ(HiGParseData(model->image->data(), model->image->size()), HIG_OK);
    EXPECT_EQ(HiGFindEntry(model->image->data(), "Tim2", &model->plug), HIG_OK);
    if (mode >= 0) {
      model->arg = static_cast<HiTim2Arg*>(Keep(HiMemAlloc(sizeof(HiTim2Arg), __FILE__, __LINE__), true));
      model->arg->mode = static_cast<std::uint32_t>(mode);
      model->arg->linear = static_cast<std::uint8_t>(linear);
      model->plug->args = addr32::ToAddr(model->arg);
    }
    models_.push_back(std::move(model));
    return *models_.back();
  }
  // A copy of the bytes in the game heap, freed at the end unless the plug-in frees it.
  void* Heap(const Bytes& bytes) {
    void* block = MemAlloc(bytes.size(), __FILE__, __LINE__, 16);
    std::memcpy(block, bytes.data(), bytes.size());
    return block;
  }
  // Puts the image in blocks_, so TearDown frees it. A test that has the plug-in free an image
  // must take it out of blocks_ first, or it is freed twice.
  void SetImage(Model& m, int i, const Bytes& tim2) {
    void* image = Heap(tim2);
    blocks_.push_back(image);
    ASSERT_EQ(HiTim2_SetImage(m.plug, i, image, static_cast<std::uint32_t>(tim2.size())), HIG_OK);
  }
  void* Keep(void* hiMem, bool) {
    hiMem_.push_back(hiMem);
    return hiMem;
  }
  // The kind and variant here must match those Load gave to AddData for the packets.
  static std::uint8_t* Env(Model& m) {
    return static_cast<std::uint8_t*>(HiGGetPlugData(m.plug, HiGTypeWord0(HIG_KIND_TEXENV), HiGTypeWord1(2)));
  }
  // Reads one 64-bit register value out of a packet. In these packets pair 0 is TEX1, pair 1 is
  // TEX0 and pair 2 is the first mip register. The copy avoids relying on the alignment of the
  // value.
  static std::uint64_t Reg(Model& m, int packet, int pair) {
    std::uint64_t v;
    std::memcpy(&v, Env(m) + fixtures::TexEnvValueOffset(packet, pair), 8);
    return v;
  }
  // Returns the entry inside the loaded image, not a copy, so a test can damage or set its words
  // directly.
  static HiTim2Entry* EntryOf(Model& m, int i) {
    auto* data =
        static_cast<std::uint8_t*>(HiGGetPlugData(m.plug, HiGTypeWord0(HIG_KIND_TIM2), HiGTypeWord1(1)));
    return reinterpret_cast<HiTim2Entry*>(data + fixtures::Tim2EntryOffset(i));
  }
  // Good from INIT until END, which sets work to 0. A set-up that fails on an entry still leaves
  // the record, so its descriptors can be checked.
  static HiTim2Work* WorkOf(Model& m) { return static_cast<HiTim2Work*>(addr32::FromAddr(m.plug->work)); }
  // Bytes the plug's per-frame call adds to the current half.
  static std::uint32_t FrameBytes(Model& m) {
    // The difference means something just within one half, so a test that swaps buffers does it
    // before this call.
    const std::uint8_t* before = Half().write;
    EXPECT_EQ(HiPlugTim2(m.plug, HIG_PROCESS_POST_CALC), HIG_OK);
    return static_cast<std::uint32_t>(Half().write - before);
  }

  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
  std::vector<std::unique_ptr<Model>> models_;
  std::vector<void*> blocks_;
  std::vector<void*> hiMem_;
  HiErrorLog log_;
};

}  // namespace

TEST_F(Tim2Plug, SetupPlacesRegistersAndWritesTheTextureRegisters) {
  Model& m = Load({{"direct", "direct.tm2", 0}, {"indexed", "", 1}}, 2, 0);
  SetImage(m, 0, fixtures::Tim2File(fixtures::Tim2Direct32(32, 16)));
  SetImage(m, 1, fixtures::Tim2File(fixtures::Tim2Indexed8(16, 16)));
  ASSERT_EQ(HiPlugTim2(m.plug, HIG_PROCESS_INIT), HIG_OK);
  EXPECT_EQ(log_.Size(), 0u);
  EXPECT_EQ(HiTim2_GetEntryStatus(m.plug, 0), 0);
  EXPECT_EQ(HiTim2_GetEntryStatus(m.plug, 1), 0);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_TIM2), m.plug);

  // After registration the low 14 bits of TEX0 hold the texture manager's slot number, which
  // GetTexInfo takes, and the format field holds 15 as the mark.
  const std::uint64_t direct = Reg(m, 0, 1), indexed = Reg(m, 1, 1);
  EXPECT_EQ(Bits(direct, 20, 6), 15u);  // registered: the texture manager's mark
  EXPECT_NE(CGraphic::m_Texture.GetTexInfo(static_cast<std::uint32_t>(Bits(direct, 0, 14))), nullptr);
  // TEX0 stores sizes as powers of two: 32 is 2 to the 5th, 16 is 2 to the 4th.
  EXPECT_EQ(Bits(direct, 26, 4), 5u);  // TW
  EXPECT_EQ(Bits(direct, 30, 4), 4u);  // TH
  EXPECT_EQ(Bits(direct, 14, 6), 0u);  // no mip levels
  EXPECT_EQ(Bits(direct, 34, 1), 1u);  // TCC kept
  EXPECT_EQ(Bits(indexed, 20, 6), 15u);
  EXPECT_EQ(Bits(indexed, 51, 4), 0u);      // CPSM 32-bit
  EXPECT_EQ(Bits(indexed, 61, 3), 2u);      // CLD
  EXPECT_EQ(Bits(Reg(m, 1, 0), 2, 3), 0u);  // MXL
  // Mode 0 places with locked blocks: image and CLUT stay owned by the plug.
  int owned = 0;
  for (const GsMemBlock* b = g_GsMemoryMgr.UsedListHead(); b; b = b->next) {
    owned += b->owner == static_cast<std::int32_t>(addr32::ToAddr(m.plug)) && b->lock;
  }
  // One block for the direct picture, and two for the indexed one: its pixels and its CLUT.
  EXPECT_EQ(owned, 3);
  // The descriptor names the picture's level 0 and its CLUT.
  HiTim2Work* work = WorkOf(m);
  EXPECT_EQ(work->desc[1].nWidth, 16);
  auto* image = static_cast<std::uint8_t*>(HiTim2_GetImage(m.plug, 1));
  // The pixels follow the 16-byte file header and the 48-byte picture header. At one byte a pixel,
  // 16 x 16 takes 256 bytes, and the CLUT comes right after.
  EXPECT_EQ(static_cast<std::uint8_t*>(work->desc[1].pImage), image + 16 + 48);
  EXPECT_EQ(static_cast<std::uint8_t*>(work->desc[1].pClut), image + 16 + 48 + 256);

  EXPECT_STREQ(HiTim2_GetEntryName(m.plug, 1), "indexed");
  EXPECT_STREQ(HiTim2_GetEntryFile(m.plug, 0), "direct.tm2");
  EXPECT_EQ(HiTim2_GetEntryFile(m.plug, 1), nullptr);
  EXPECT_EQ(HiTim2_GetEntryCount(m.plug), 2);
  EXPECT_EQ(HiTim2_FindImage(work, "indexed"), image);
  EXPECT_EQ(HiTim2_FindTexEnv("indexed", work), Env(m) + 80);
  // Names are compared with case.
  EXPECT_EQ(HiTim2_FindTexEnv("Indexed", work), nullptr);

  // The end gives the pictures back to the texture manager and clears the plug.
  const std::uint32_t slot = static_cast<std::uint32_t>(Bits(direct, 0, 14));
  // The slot number has to be read before this call, because END clears the registered mark from
  // TEX0. Afterwards the slot is empty, and a further frame call is refused for want of a work
  // record.
  EXPECT_EQ(HiPlugTim2(m.plug, HIG_PROCESS_END), HIG_OK);
  EXPECT_EQ(CGraphic::m_Texture.GetTexInfo(slot), nullptr);
  EXPECT_EQ(Bits(Reg(m, 0, 1), 20, 6), 0u);
  EXPECT_EQ(m.plug->work, 0u);
  EXPECT_EQ(m.plug->args, 0u);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_TIM2), nullptr);
  EXPECT_EQ(HiPlugTim2(m.plug, HIG_PROCESS_POST_CALC), HIG_INVALID_DATA);
  EXPECT_EQ(log_.Count("HiP Tim2 : plug stack is broken"), 1);
}

// For 32-bit pictures this pins 256 x 128 as accepted and 512 x 512 as refused. INIT reports the
// failure as a whole, yet the entry placed before it keeps its status 0.
TEST_F(Tim2Plug, PicturesOverTheLevelLimitFailWithTheSizeMessage) {
  Model& m = Load({{"big", "", 0}, {"fits", "", 1}}, 2);
  SetImage(m, 0, fixtures::Tim2File(fixtures::Tim2Direct32(256, 128)));
  SetImage(m, 1, fixtures::Tim2File(fixtures::Tim2Direct32(512, 512)));
  EXPECT_EQ(HiPlugTim2(m.plug, HIG_PROCESS_INIT), HIG_INVALID_DATA);
  EXPECT_EQ(HiTim2_GetEntryStatus(m.plug, 0), 0);
  EXPECT_EQ(HiTim2_GetEntryStatus(m.plug, 1), HIG_INVALID_DATA);
  EXPECT_EQ(log_.Count("画像サイズがでかすぎます！ W[512] H[512] D[32]bit"), 1);
  EXPECT_EQ(log_.Count("tim2 error"), 1);
  EXPECT_EQ(Bits(Reg(m, 1, 1), 20, 6), 0u);  // not registered
}

// Mode 0 stops sending by itself: 61 of the 70 frames add bytes, after which the work record's
// mode reads 1. Its frame counter runs on to 70 regardless.
TEST_F(Tim2Plug, ModeZeroSendsItsPacketSixtyOneTimes) {
  Model& zero = Load({{"a", "", 0}}, 1, 0);
  SetImage(zero, 0, fixtures::Tim2File(fixtures::Tim2Direct32(8, 8)));
  ASSERT_EQ(HiPlugTim2(zero.plug, HIG_PROCESS_INIT), HIG_OK);
  const std::uint32_t idle = 0;
  int sent = 0;
  for (int frame = 0; frame < 70; ++frame) {
    // The swap comes before the measuring, so FrameBytes takes both of its write positions from
    // the same half.
    HiDma_SwapBuffer();
    sent += FrameBytes(zero) > idle;
  }
  EXPECT_EQ(sent, 61);
  EXPECT_EQ(WorkOf(zero)->mode, 1);
  EXPECT_EQ(WorkOf(zero)->frame, 70);

  Model& two = Load({{"b", "", 0}}, 1, -1);  // no argument: mode 2, every frame
  SetImage(two, 0, fixtures::Tim2File(fixtures::Tim2Direct32(8, 8)));
  ASSERT_EQ(HiPlugTim2(two.plug, HIG_PROCESS_INIT), HIG_OK);
  for (int frame = 0; frame < 70; ++frame) {
    HiDma_SwapBuffer();
    ASSERT_GT(FrameBytes(two), idle) << frame;
  }
}

TEST_F(Tim2Plug, MipLevelsGoToTheMipRegistersAndTheirCountToTheBufferWidth) {
  // The filter field is set to 3, NEAREST_MIPMAP_LINEAR. 0x60 already has bit 6 set, so the value
  // comes to 0xE0. INIT turns the filter into 4 for the picture with mip levels and into 1 for the
  // one without.
  Model& m = Load({{"mip", "", 0}, {"plain", "", 1}}, 2, 2, 0, 0x60 | (3ull << 6));
  SetImage(m, 0, fixtures::Tim2File(fixtures::Tim2Direct32(64, 64, 3)));
  SetImage(m, 1, fixtures::Tim2File(fixtures::Tim2Direct32(64, 64)));
  ASSERT_EQ(HiPlugTim2(m.plug, HIG_PROCESS_INIT), HIG_OK);
  // Three levels are 64, 32 and 16 pixels wide, so the highest level number is 2. Level 1 is 32
  // wide, and buffer widths count in steps of 64 pixels, which makes its width 1.
  const std::uint64_t tex1 = Reg(m, 0, 0), mip1 = Reg(m, 0, 2);
  EXPECT_EQ(Bits(tex1, 2, 3), 2u);           // MXL
  EXPECT_EQ(Bits(tex1, 6, 3), 4u);           // LINEAR_MIPMAP_NEAREST
  EXPECT_EQ(Bits(Reg(m, 0, 1), 14, 6), 2u);  // TBW carries the mip count
  EXPECT_NE(Bits(mip1, 0, 14), 0u);          // level 1 base
  EXPECT_NE(Bits(mip1, 20, 14), 0u);         // level 2 base
  EXPECT_EQ(Bits(mip1, 14, 6), 1u);          // level 1 buffer width
  EXPECT_EQ(Bits(mip1, 40, 14), 0u);         // no level 3
  EXPECT_EQ(Bits(Reg(m, 1, 0), 2, 3), 0u);
  EXPECT_EQ(Bits(Reg(m, 1, 0), 6, 3), 1u);  // a mipmap filter without mip levels becomes LINEAR
  EXPECT_EQ(Bits(Reg(m, 1, 1), 14, 6), 0u);
}

// Key fields are start and length in milliseconds and a palette number, and the second argument of
// Tim2ClutAnime picks blending (0) or stepping (1). The two keys make a turn of 1000 ms, or 60
// frames.
TEST_F(Tim2Plug, ClutAnimationBlendsAndSteps) {
  const std::vector<std::uint32_t> p0(16, 0x20406080u), p1(16, 0xA0C0E000u);
  Model& m = Load({{"blend", "", 0}, {"step", "", 1}}, 2);
  SetImage(m, 0, fixtures::Tim2File(fixtures::Tim2Indexed4(8, 8)));
  SetImage(m, 1, fixtures::Tim2File(fixtures::Tim2Indexed4(8, 8)));
  const Bytes blend = fixtures::Tim2ClutAnime(16, 0, {p0, p1}, {{0, 500, 0}, {500, 500, 1}});
  const Bytes step = fixtures::Tim2ClutAnime(16, 1, {p0, p1}, {{0, 500, 0}, {500, 500, 1}});
  void* blendData = Heap(blend);
  void* stepData = Heap(step);
  ASSERT_EQ(HiTim2_SetClutAnime(m.plug, 0, blendData, static_cast<std::uint32_t>(blend.size())), HIG_OK);
  ASSERT_EQ(HiTim2_SetClutAnime(m.plug, 1, stepData, static_cast<std::uint32_t>(step.size())), HIG_OK);
  ASSERT_EQ(HiPlugTim2(m.plug, HIG_PROCESS_INIT), HIG_OK);
  // The first call plays frame 0, so sixteen calls are needed to reach frame 15.
  for (int frame = 0; frame <= 15; ++frame) {
    HiDma_SwapBuffer();
    FrameBytes(m);
  }
  // Reads the CLUT from the image in main memory, where the animation writes its result.
  auto clutOf = [&](int i) {
    Tim2PictureHeader* p = nullptr;
    HiTim2_GetPicture0(HiTim2_GetImage(m.plug, i), &p);
    return static_cast<std::uint8_t*>(Tim2GetClutData(p));
  };
  // Frame 15 is 250 ms into the first key: half of each palette.
  const std::uint8_t half[4] = {0x40, 0xA0, 0x80, 0x60};
  // Checked bytewise in memory order: (0x80 + 0x00) / 2 = 0x40, (0x60 + 0xE0) / 2 = 0xA0, (0x40 +
  // 0xC0) / 2 = 0x80 and (0x20 + 0xA0) / 2 = 0x60. Offset 60 is the last of the sixteen colours.
  EXPECT_EQ(std::memcmp(clutOf(0), half, 4), 0);
  EXPECT_EQ(std::memcmp(clutOf(0) + 60, half, 4), 0);
  std::uint32_t first;
  std::memcpy(&first, clutOf(1), 4);
  // Halfway through its first key the stepping entry still shows palette 0 unmixed.
  EXPECT_EQ(first, p0[0]);
  for (int frame = 16; frame <= 45; ++frame) FrameBytes(m);  // 750 ms: the second key
  std::memcpy(&first, clutOf(1), 4);
  EXPECT_EQ(first, p1[0]);
  EXPECT_EQ(EntryOf(m, 1)->clutKey, 1u);
  for (int frame = 46; frame <= 60; ++frame) FrameBytes(m);  // frame 60 starts the turn again
  EXPECT_EQ(EntryOf(m, 1)->clutKey, 0u);
  // The animation blocks were not put in blocks_, so these calls are what releases them.
  EXPECT_EQ(HiTim2_FreeClutAnime(m.plug, 0), HIG_OK);
  EXPECT_EQ(HiTim2_FreeClutAnime(m.plug, 1), HIG_OK);
  EXPECT_EQ(EntryOf(m, 0)->clutAnime, 0u);
}

// There are two kinds of bad data here. Data broken in itself is refused by HiTim2_SetClutAnime:
// 10 ms is shorter than a frame of about 16.7 ms, and palette 3 does not exist where there is one.
// Data that merely doesn't suit the picture is accepted and skipped when a frame plays.
TEST_F(Tim2Plug, ClutAnimationThatCannotPlayIsRefusedOrSkipped) {
  const std::vector<std::uint32_t> p(16, 0x11223344u);
  Model& m = Load({{"a", "", 0}, {"b", "", 1}}, 2);
  SetImage(m, 0, fixtures::Tim2File(fixtures::Tim2Indexed4(8, 8)));
  SetImage(m, 1, fixtures::Tim2File(fixtures::Tim2Direct32(8, 8)));
  struct Case {
    const char* what;
    Bytes data;
    const char* line;
  } refused[] = {
      {"no frame long", fixtures::Tim2ClutAnime(16, 0, {p}, {{0, 10, 0}}), "no frame long"},
      {"palette past the end", fixtures::Tim2ClutAnime(16, 0, {p}, {{0, 500, 3}}), "palette past the end"},
      {"too short", Bytes(12, 0), "too short"},
  };
  for (Case& c : refused) {
    SCOPED_TRACE(c.what);
    log_.Clear();
    void* data = Heap(c.data);
    // Refused data stays with the caller, so the fixture has to free it.
    blocks_.push_back(data);
    EXPECT_EQ(HiTim2_SetClutAnime(m.plug, 0, data, static_cast<std::uint32_t>(c.data.size())),
              HIG_INVALID_DATA);
    EXPECT_EQ(log_.Count(c.line), 1);
    EXPECT_EQ(EntryOf(m, 0)->clutAnime, 0u);
  }
  // Eight colours for a sixteen-colour CLUT, and a picture without CLUT: logged, the CLUT untouched.
  const Bytes eight = fixtures::Tim2ClutAnime(8, 1, {p}, {{0, 500, 0}});
  void* eightData = Heap(eight);
  // A second copy, because the two entries release their animation data separately.
  void* otherData = Heap(eight);
  ASSERT_EQ(HiTim2_SetClutAnime(m.plug, 0, eightData, static_cast<std::uint32_t>(eight.size())), HIG_OK);
  ASSERT_EQ(HiTim2_SetClutAnime(m.plug, 1, otherData, static_cast<std::uint32_t>(eight.size())), HIG_OK);
  ASSERT_EQ(HiPlugTim2(m.plug, HIG_PROCESS_INIT), HIG_OK);
  // Leaves just the lines of the one frame played next.
  log_.Clear();
  FrameBytes(m);
  EXPECT_EQ(log_.Count("!nColors"), 1);
  EXPECT_EQ(log_.Count("TIM2 : ClutAnime パレットが存在しません"), 1);
  Tim2PictureHeader* picture = nullptr;
  HiTim2_GetPicture0(HiTim2_GetImage(m.plug, 0), &picture);
  std::uint32_t color;
  std::memcpy(&color, Tim2GetClutData(picture), 4);
  // Colour 0 is still the fixture's own, so the eight-colour palette was not partly written.
  EXPECT_EQ(color, fixtures::Tim2ClutColor(0));
  HiTim2_FreeClutAnime(m.plug, 0);
  HiTim2_FreeClutAnime(m.plug, 1);
}

TEST_F(Tim2Plug, AnEntryOfAnotherKindStopsTheRelocationButNoLookUpReadsAnOffset) {
  // The fourth value gives the second entry a kind the plug-in does not take.
  Model& m = Load({{"first", "", 0}, {"odd", "", 1, 3}, {"after", "after.tm2", 2}}, 3);
  for (int i = 0; i < 3; ++i) SetImage(m, i, fixtures::Tim2File(fixtures::Tim2Direct32(8, 8)));
  // Before relocation the name word is an offset, and relocation turns it into an address. Kept
  // here to show that entries behind the odd one still hold the offset. Their look-ups return
  // null, since using an offset as an address would read stray memory.
  const std::uint32_t nameOffset = EntryOf(m, 2)->name;
  ASSERT_EQ(HiPlugTim2(m.plug, HIG_PROCESS_INIT), HIG_OK);
  EXPECT_EQ(log_.Count("HiP Tim2 : NOT VERSION \n"), 1);
  EXPECT_EQ(EntryOf(m, 0)->relocated, 1);
  EXPECT_EQ(EntryOf(m, 1)->relocated, 0);
  EXPECT_EQ(EntryOf(m, 2)->relocated, 0);
  EXPECT_EQ(EntryOf(m, 2)->name, nameOffset);
  // The upload still ran over every entry.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(HiTim2_GetEntryStatus(m.plug, i), 0) << i;
  EXPECT_STREQ(HiTim2_GetEntryName(m.plug, 0), "first");
  EXPECT_EQ(HiTim2_GetEntryName(m.plug, 2), nullptr);
  EXPECT_EQ(HiTim2_GetEntryFile(m.plug, 2), nullptr);
  EXPECT_EQ(HiTim2_FindTexEnv("after", WorkOf(m)), nullptr);
  EXPECT_EQ(HiTim2_FindImage(WorkOf(m), "after"), nullptr);
  EXPECT_NE(HiTim2_FindTexEnv("first", WorkOf(m)), nullptr);
}

TEST_F(Tim2Plug, AFailedEntryIsReportedOnceAndStopsTheUpload) {
  struct Case {
    const char* what;
    // With 1, entry 0 has a packet and entry 1 has none.
    int envPackets;
    Bytes image;  // empty: none
    // Bytes taken off the size recorded in the entry; the image itself stays whole.
    std::uint32_t cut;
    const char* line;
    int status;
  } cases[] = {
      {"no image", 3, {}, 0, "HiP Tim2 : tim2 data address is NULL.\n", HIG_INVALID_DATA},
      {"no packet", 1, fixtures::Tim2File(fixtures::Tim2Direct32(8, 8)), 0, "HiP Tim2 : texenv data broken\n",
       HIG_INVALID_DATA},
      {"cut image", 3, fixtures::Tim2File(fixtures::Tim2Direct32(8, 8)), 20, "tim2 error", HIG_INVALID_DATA},
      {"CLUT of a direct picture", 3,
       [] {
         fixtures::Tim2Picture p = fixtures::Tim2Direct32(8, 8);
         // A 32-bit picture needs no CLUT; giving it a CLUT type and sixteen colours makes the
         // header contradict itself.
         p.clutType = 3;
         p.clutColors = 16;
         return fixtures::Tim2File(p);
       }(),
       0, "HiP Tim2 : invalid clut format ID\n", HIG_INVALID_DATA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the remembered error as well as the log, so a case is reported afresh whatever the
    // one before it left.
    HiTim2_ResetErrorForTest();
    log_.Clear();
    Model& m = Load({{"a", "", 0}, {"b", "", 1}, {"c", "", 2}}, c.envPackets, 0);
    SetImage(m, 0, fixtures::Tim2File(fixtures::Tim2Direct32(8, 8)));
    if (!c.image.empty()) {
      SetImage(m, 1, c.image);
      EntryOf(m, 1)->imageSize -= c.cut;
    }
    SetImage(m, 2, fixtures::Tim2File(fixtures::Tim2Direct32(8, 8)));
    // New blocks join the used list at its front, so counting from the new head up to this one
    // gives the blocks this case added.
    const GsMemBlock* usedBefore = g_GsMemoryMgr.UsedListHead();
    EXPECT_EQ(HiPlugTim2(m.plug, HIG_PROCESS_INIT), c.status);
    EXPECT_EQ(log_.Count(c.line), 1);
    EXPECT_EQ(HiTim2_GetEntryStatus(m.plug, 0), 0);
    EXPECT_EQ(HiTim2_GetEntryStatus(m.plug, 1), c.status);
    // -1 is the status of an entry the upload has not come to.
    EXPECT_EQ(HiTim2_GetEntryStatus(m.plug, 2), -1);  // not reached
    EXPECT_EQ(WorkOf(m)->desc[1].pTex0, nullptr);
    // Only entry 0's image block stayed in GS memory.
    int blocks = 0;
    for (const GsMemBlock* b = g_GsMemoryMgr.UsedListHead(); b && b != usedBefore; b = b->next) ++blocks;
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(HiPlugTim2(m.plug, HIG_PROCESS_END), HIG_OK);
    // Releases the GS blocks still held under the plug's address, so they take no room from the
    // next case.
    g_GsMemoryMgr.FreeByOwner(static_cast<int>(addr32::ToAddr(m.plug)));
  }
}

TEST_F(Tim2Plug, FullGsMemoryLeavesThePictureUnplaced) {
  // The 32 x 32 indexed picture needs 1024 bytes of pixels and a 1024-byte CLUT and fits; the 64 x
  // 64 direct one needs 16384 and can't.
  ResetGsMemory(8192);
  Model& m = Load({{"a", "", 0}, {"b", "", 1}}, 2, 0);
  SetImage(m, 0, fixtures::Tim2File(fixtures::Tim2Indexed8(32, 32)));
  SetImage(m, 1, fixtures::Tim2File(fixtures::Tim2Direct32(64, 64)));
  EXPECT_EQ(HiPlugTim2(m.plug, HIG_PROCESS_INIT), HIG_NO_MEMORY);
  EXPECT_EQ(HiTim2_GetEntryStatus(m.plug, 0), 0);
  EXPECT_EQ(HiTim2_GetEntryStatus(m.plug, 1), HIG_NO_MEMORY);
  EXPECT_GE(log_.Count("GS Memory 不足"), 1);
  EXPECT_EQ(Bits(Reg(m, 1, 1), 20, 6), 0u);

  // Linear mode: the area of the first plain region, used up the same way.
  ResetGsMemory(8192);
  log_.Clear();
  Model& linear = Load({{"a", "", 0}, {"b", "", 1}}, 2, 2, 1);
  SetImage(linear, 0, fixtures::Tim2File(fixtures::Tim2Direct32(32, 32)));
  SetImage(linear, 1, fixtures::Tim2File(fixtures::Tim2Direct32(32, 32)));
  EXPECT_EQ(HiPlugTim2(linear.plug, HIG_PROCESS_INIT), HIG_NO_MEMORY);
  EXPECT_EQ(log_.Count("GS Memory 不足 AllocSize[8192]"), 1);
  EXPECT_EQ(Bits(Reg(linear, 1, 1), 0, 14), 0u);
  // A 32-bit picture 32 pixels wide takes a 64-pixel buffer: 64 x 32 x 4 = 8192 bytes. The first
  // picture uses up the region, and the second is still subtracted although it fails: 8192 - 8192
  // - 8192 = -8192.
  EXPECT_EQ(WorkOf(linear)->linearLeft, -8192);
  EXPECT_EQ(Bits(Reg(linear, 0, 1), 20, 6), 15u);
}

TEST_F(Tim2Plug, PlugsShareOneChainWhileTheCacheModeIsOn) {
  SetHiPlugCacheMode(1);
  Model& a = Load({{"a", "", 0}}, 1, 2, 1);
  Model& b = Load({{"b", "", 0}}, 1, 2, 1);
  SetImage(a, 0, fixtures::Tim2File(fixtures::Tim2Direct32(16, 16)));
  SetImage(b, 0, fixtures::Tim2File(fixtures::Tim2Direct32(16, 16)));
  ASSERT_EQ(HiPlugTim2(a.plug, HIG_PROCESS_INIT), HIG_OK);
  ASSERT_EQ(HiPlugTim2(b.plug, HIG_PROCESS_INIT), HIG_OK);
  // The second cache slot holds the head of the chain, the first plug loaded, while the other slot
  // follows the latest one. A 16 x 16 picture takes 64 x 16 x 4 = 4096 bytes, so the shared area
  // has moved on by 8192 after both.
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_TIM2_SECOND), a.plug);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_TIM2), b.plug);
  EXPECT_EQ(WorkOf(a)->next, WorkOf(b));
  EXPECT_EQ(WorkOf(b)->chainHead, 0);
  // One linear area for both: b's picture follows a's.
  EXPECT_EQ(WorkOf(a)->linearNext, 2u * 1024u * 4u);
  // The head's frame covers both; b alone does nothing.
  EXPECT_EQ(FrameBytes(b), 0u);
  FrameBytes(a);
  // One frame and not two: b's own call before this one did not count.
  EXPECT_EQ(WorkOf(b)->frame, 1);
  // Ending the head hands the chain to the next plug, which then drives the frames itself. When
  // the last plug ends, the slot is empty.
  ASSERT_EQ(HiPlugTim2(a.plug, HIG_PROCESS_END), HIG_OK);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_TIM2_SECOND), b.plug);
  EXPECT_EQ(WorkOf(b)->chainHead, 1);
  ASSERT_EQ(HiPlugTim2(b.plug, HIG_PROCESS_END), HIG_OK);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_TIM2_SECOND), nullptr);
}

TEST_F(Tim2Plug, ReloadPlacesAgainAndFreeImageClearsTheEntry) {
  Model& m = Load({{"a", "", 0}}, 1, 0);
  SetImage(m, 0, fixtures::Tim2File(fixtures::Tim2Direct32(16, 16)));
  ASSERT_EQ(HiPlugTim2(m.plug, HIG_PROCESS_INIT), HIG_OK);
  const std::uint64_t before = Reg(m, 0, 1);
  EXPECT_EQ(HiPlugTim2(m.plug, HIG_PROCESS_RELOAD), HIG_OK);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_TIM2), m.plug);
  // The old blocks are given back by owner before the reload places the picture again.
  g_GsMemoryMgr.FreeByOwner(static_cast<int>(addr32::ToAddr(m.plug)));
  EXPECT_EQ(HiTim2_Reload(m.plug), HIG_OK);
  EXPECT_EQ(Bits(Reg(m, 0, 1), 20, 6), 15u);
  EXPECT_EQ(Bits(before, 20, 6), 15u);
  // The reload starts the countdown anew, so the mode 0 packet is sent again for the newly placed
  // picture.
  EXPECT_EQ(WorkOf(m)->countdown, 60);
  EXPECT_EQ(HiTim2_Refresh(m.plug), HIG_OK);

  void* image = HiTim2_GetImage(m.plug, 0);
  // HiTim2_FreeImage is about to free this block, so it leaves the list TearDown frees from.
  blocks_.erase(std::find(blocks_.begin(), blocks_.end(), image));
  EXPECT_EQ(HiTim2_FreeImage(m.plug, 0), HIG_OK);
  EXPECT_EQ(HiTim2_GetImage(m.plug, 0), nullptr);
  EXPECT_EQ(HiTim2_FindImage(WorkOf(m), "a"), nullptr);
  EXPECT_EQ(log_.Count("HiP Tim2 : tim2 data address is NULL.\n"), 1);
  // The model has one entry, so index 5 is out of range and is refused.
  EXPECT_EQ(HiTim2_FreeImage(m.plug, 5), HIG_INVALID_DATA);
}

TEST_F(Tim2Plug, AnImageWordNotSetThroughTheModelObjectIsNeverRead) {
  Model& m = Load({{"a", "", 0}}, 1);
  // Words the model object never set: an address with no size, and animation data the same way.
  EntryOf(m, 0)->image = 0x10;
  EntryOf(m, 0)->clutAnime = 0x20;
  // The image word is set but its size is not, so the entry is refused without following the word;
  // 0x10 is no readable address.
  EXPECT_EQ(HiPlugTim2(m.plug, HIG_PROCESS_INIT), HIG_INVALID_DATA);
  EXPECT_EQ(log_.Count("tim2 error"), 1);
  EXPECT_EQ(HiTim2_GetEntryStatus(m.plug, 0), HIG_INVALID_DATA);
  FrameBytes(m);  // no animation of a picture that failed
  // The made-up words go back to 0 before TearDown runs END on this plug.
  EntryOf(m, 0)->image = 0;
  EntryOf(m, 0)->clutAnime = 0;
}
