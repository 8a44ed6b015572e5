#pragma once
// The frame of the texture-residency and node drawing tests: the software device behind the GS
// emulation, the game heap as packet memory, a fresh GS memory manager with the HiG context's
// regions, and texture records made from TIM2 images in the game heap.
#include <cstring>
#include <new>
#include <vector>

#include "GsTestEnv.h"
#include "Lib/HiG/GsState.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiError.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiG.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Memory/MemoryArena.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/Tim2.h"
#include "qmk/console/VBlankService.h"

// A TIM2 image of one picture (version 4, format id 0): header, picture header, image, CLUT.
struct Tim2Spec {
  int imageType = TIM2_RGB32;
  int width = 4, height = 4;
  int clutType = 0;
  int colours = 0;
  int levels = 1;
  std::uint64_t tex1 = 0;
  std::vector<std::uint8_t> pixels;  // level 0 (and further levels), as stored
  std::vector<std::uint8_t> clut;
};

inline std::vector<std::uint8_t> BuildTim2(const Tim2Spec& s) {
  const std::uint32_t header = s.levels > 1 ? 48 + 16 + 4 * 8 : 48;
  const auto image = static_cast<std::uint32_t>(s.pixels.size());
  const auto clut = static_cast<std::uint32_t>(s.clut.size());
  std::vector<std::uint8_t> out(16 + header + image + clut);
  std::memcpy(out.data(), "TIM2", 4);
  out[4] = 4;
  out[6] = 1;
  Tim2PictureHeader p{};
  p.totalSize = header + image + clut;
  p.clutSize = clut;
  p.imageSize = image;
  p.headerSize = static_cast<std::uint16_t>(header);
  p.clutColors = static_cast<std::uint16_t>(s.colours);
  p.mipMapTextures = static_cast<std::uint8_t>(s.levels);
  p.clutType = static_cast<std::uint8_t>(s.clutType);
  p.imageType = static_cast<std::uint8_t>(s.imageType);
  p.imageWidth = static_cast<std::uint16_t>(s.width);
  p.imageHeight = static_cast<std::uint16_t>(s.height);
  p.gsTex1 = s.tex1;
  std::memcpy(out.data() + 16, &p, sizeof p);
  if (s.levels > 1) {
    // Mipmap extension: the image bytes shared out among the levels.
    std::uint32_t levelSizes[8] = {};
    for (int k = 0; k < s.levels; ++k) levelSizes[k] = image / static_cast<std::uint32_t>(s.levels);
    std::memcpy(out.data() + 16 + 48 + 16, levelSizes, 4 * 8);
  }
  if (image) std::memcpy(out.data() + 16 + header, s.pixels.data(), image);
  if (clut) std::memcpy(out.data() + 16 + header + image, s.clut.data(), clut);
  return out;
}

// A 32-bit picture of w x h texels from a function of (x, y) giving 0xAABBGGRR.
template <class F>
std::vector<std::uint8_t> Pixels32(int w, int h, F texel) {
  std::vector<std::uint8_t> out(4 * w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = texel(x, y);
      std::memcpy(&out[4 * (y * w + x)], &c, 4);
    }
  return out;
}

class TextureDrawEnv : public GsTestEnv {
 protected:
  void SetUp() override {
    GsTestEnv::SetUp();
    if (!GetMainHeap()) InitMemory();
    // The builder's packets live in the game heap's arena: that is the console memory here.
    ASSERT_TRUE(ConsoleSetPacketMemory(GetMemoryArena(), kMemoryArenaSize));
    ResetGsMemory();
    GsState_ResetForTest();
    g_HiG.Init();
    HiSetErrorCallback(&TextureDrawEnv::OnError);
    Errors().clear();
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x000000FF, 1.0f, 0), D3D_OK);
  }
  void TearDown() override {
    HiSetErrorCallback(nullptr);
    for (void* block : blocks_) HiMemFree(block);
    CGraphic::m_Texture.Term();
    GsTestEnv::TearDown();
  }

  // A fresh manager without regions (the HiG context adds its own at Init).
  static void ResetGsMemory() {
    g_GsMemoryMgr.~CGsMemoryMgr();
    new (&g_GsMemoryMgr) CGsMemoryMgr();
    g_GsMemoryMgr.Init();
    SetVBlankServiceEnabled(1);
  }

  static std::vector<std::string>& Errors() {
    static std::vector<std::string> errors;
    return errors;
  }
  static void OnError(const char* text) { Errors().emplace_back(text); }

  // A record holding the image, in the game heap (its address goes into 32-bit fields).
  TexRecord* Record(const Tim2Spec& spec) {
    const std::vector<std::uint8_t> bytes = BuildTim2(spec);
    void* image = Keep(HiMemAlloc(static_cast<std::uint32_t>(bytes.size()), __FILE__, __LINE__));
    std::memcpy(image, bytes.data(), bytes.size());
    auto* record = static_cast<TexRecord*>(Keep(HiMemAlloc(sizeof(TexRecord), __FILE__, __LINE__)));
    TexRecord_Init(record);
    record->image = image;
    record->imageSize = static_cast<std::uint32_t>(bytes.size());
    Tim2PictureHeader* picture = Tim2GetPictureHeader(image, 0);
    TexRecord_SetImage(record, Tim2GetImageData(picture, 0), spec.width, spec.height);
    if (spec.clutType != 0) TexRecord_SetClut(record, Tim2GetClutData(picture));
    record->inUse = 1;
    return record;
  }
  static Tim2PictureHeader* Picture(TexRecord* record) { return Tim2GetPictureHeader(record->image, 0); }

  // The engine's part of one game frame: the packets of the previous frame are sent, then the other
  // half is made current for this frame's drawing.
  void Frame() {
    g_HiG.NextFrame();
    g_HiG.SwapBuffers();
    GsState_Finish();
    HiDma_Kick();
    g_HiG.ClearFbpBufAddr();
    HiDma_SwapBuffer();
  }

  void* Keep(void* block) {
    blocks_.push_back(block);
    return block;
  }

 private:
  std::vector<void*> blocks_;
};
