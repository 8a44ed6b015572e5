// Texture residency: placement in GS memory, TEX0 and the transfer descriptors, the residency states
// and re-registration after a bulk free, every CLUT form, and full GS memory.
#include "Lib/HiG/TexResidency.h"
#include "Lib/Scene/PrimitiveNode.h"
#include "Lib/HiG/ObbGen.h"
#include "Lib/HiG/PlugShadowObj.h"
#include "TextureDrawEnv.h"

namespace {

std::uint64_t Field(std::uint64_t v, int at, int bits) { return v >> at & ((1ull << bits) - 1); }

class TexResidency : public TextureDrawEnv {
 protected:
  static fixtures::Tim2Picture Direct32(int w, int h) { return fixtures::Tim2Direct32(w, h); }
  static fixtures::Tim2Picture Indexed(int imageType, int clutType, int colours) {
    fixtures::Tim2Picture s =
        imageType == TIM2_IDTEX4 ? fixtures::Tim2Indexed4(16, 16) : fixtures::Tim2Indexed8(16, 16);
    s.clutType = clutType, s.clutColors = colours;
    return s;
  }
  // One draw of a textured sprite: the per-draw residency step runs.
  static void DrawWith(TexRecord* record) {
    CPrimitiveNode node;
    node.Setup(1, 6);
    node.SetTexture(record);
    node.Draw();
  }
  static int UsedCount() {
    int n = 0;
    for (const GsMemBlock* b = g_GsMemoryMgr.UsedListHead(); b; b = b->next) ++n;
    return n;
  }
};

// State 1 -> 8 at the first draw: placed, handed to the texture manager (TEX0 then names its slot),
// the unlocked blocks dropped at once in mode 0. In mode 1, where only a forced bulk free drops
// blocks, the next draw after each bulk free registers it again without moving it.
TEST_F(TexResidency, FirstDrawPlacesThenRegistersAgainAfterEachBulkFree) {
  TexRecord* record = Record(Direct32(16, 8));
  ASSERT_EQ(record->gsState, 1u);
  DrawWith(record);
  EXPECT_EQ(record->gsState, 8u);
  EXPECT_EQ(record->imageUpload.psm, 0u);
  EXPECT_EQ(record->imageUpload.width, 16u);
  EXPECT_EQ(record->imageUpload.height, 8u);
  EXPECT_EQ(record->imageUpload.bufferWidth, 1u);
  EXPECT_EQ(record->imageUpload.data, addr32::ToAddr(record->picture.data));
  const std::uint64_t tex0 = record->regs.tex0.data;
  EXPECT_EQ(Field(tex0, 20, 6), 15u);  // a texture-manager slot now
  EXPECT_NE(CGraphic::m_Texture.GetTexInfo(static_cast<std::uint32_t>(Field(tex0, 0, 14))), nullptr);
  EXPECT_EQ(Field(tex0, 26, 4), 4u);
  EXPECT_EQ(Field(tex0, 30, 4), 3u);
  EXPECT_EQ(record->queued, 0);  // the bulk free of the placement itself
  EXPECT_EQ(UsedCount(), 0);

  g_GsMemoryMgr.SetMode(1);
  for (int round = 0; round < 2; ++round) {
    DrawWith(record);
    EXPECT_EQ(record->gsState, 8u);
    EXPECT_EQ(record->queued, 1);
    EXPECT_EQ(UsedCount(), 1);  // one empty block: the image; no CLUT
    DrawWith(record);           // queued: nothing more
    EXPECT_EQ(UsedCount(), 1);
    g_GsMemoryMgr.FreeUnlocked(true);
    EXPECT_EQ(record->queued, 0);
  }
  g_GsMemoryMgr.SetMode(0);
  EXPECT_EQ(record->regs.tex0.data, tex0);
  EXPECT_TRUE(Errors().empty());
}

// Placing the image alone writes the block into TEX0 (before the texture manager takes it).
TEST_F(TexResidency, PlacedImageNamesItsBlockAndSize) {
  TexRecord* record = Record(Direct32(100, 30));
  ASSERT_EQ(TexRecord_PlaceImage(Picture(record), record, 1), HIG_OK);
  ASSERT_NE(record->imageBlock, nullptr);
  const std::uint64_t tex0 = record->regs.tex0.data;
  EXPECT_EQ(Field(tex0, 0, 14), record->imageBlock->address / 256);
  EXPECT_EQ(Field(tex0, 14, 6), 2u);
  EXPECT_EQ(Field(tex0, 20, 6), 0u);
  EXPECT_EQ(Field(tex0, 26, 4), 7u);  // Log2Ceil(100)
  EXPECT_EQ(Field(tex0, 30, 4), 5u);  // Log2Ceil(30)
  EXPECT_EQ(record->imageUpload.block, record->imageBlock->address / 256);
  EXPECT_EQ(Field(Picture(record)->gsTex0, 20, 6), 0u);
}

// State 2 -> 4: locked blocks from the top of GS memory, kept across bulk frees; no texture-manager
// upload; later draws do nothing.
TEST_F(TexResidency, LockedPlacementKeepsItsBlocks) {
  TexRecord* record = Record(Indexed(TIM2_IDTEX8, 3, 256));
  record->gsState = 2;
  DrawWith(record);
  EXPECT_EQ(record->gsState, 4u);
  ASSERT_NE(record->imageBlock, nullptr);
  ASSERT_NE(record->clutBlock, nullptr);
  EXPECT_GT(record->imageBlock->address, CHiG::kTextureAreaSize / 2);
  EXPECT_NE(Field(record->regs.tex0.data, 20, 6), 15u);
  g_GsMemoryMgr.FreeUnlocked(false);
  EXPECT_EQ(UsedCount(), 2);
  DrawWith(record);
  EXPECT_EQ(record->gsState, 4u);
  EXPECT_EQ(UsedCount(), 2);
}

// Every CLUT form by CLUT type and image type; CLUT type 0 places nothing.
TEST_F(TexResidency, ClutTilingVariants) {
  constexpr std::uint32_t kKept = 0xDEAD;
  struct Row {
    int imageType, clutType, colours;
    bool changed;
    std::uint32_t width, height, x, y, tile;  // tile: data offset / entry size of the last tile
  } rows[] = {
      {TIM2_IDTEX4, 0x01, 16, true, 8, 2, 0, 0, 0},     // one 8 x 2 tile
      {TIM2_IDTEX8, 0x01, 256, true, 16, 16, 0, 0, 0},  // one 16 x 16 transfer
      {TIM2_IDTEX8, 0x41, 256, false, 0, 0, 0, 0, 0},   // unchanged
      {TIM2_IDTEX4, 0x43, 16, true, 16, 1, 0, 0, 0},    // single
      {TIM2_IDTEX8, 0x81, 256, true, 8, 2, 8, 14, 15},  // tiles, the last one kept
      {TIM2_IDTEX8, 0x82, 256, true, 8, 2, 8, 14, 15},  // 24-bit entries
      {TIM2_IDTEX8, 0x83, 256, true, 8, 2, 8, 14, 15},  // 32-bit entries
      {TIM2_IDTEX4, 0x81, 8, false, 0, 0, 0, 0, 0},     // tiles need 16 colours
      {TIM2_IDTEX8, 0x07, 256, false, 0, 0, 0, 0, 0},   // any other type: unchanged
  };
  for (const Row& r : rows) {
    TexRecord* record = Record(Indexed(r.imageType, r.clutType, r.colours));
    record->clutUpload.psm = kKept;
    ASSERT_EQ(TexRecord_PlaceClut(Picture(record), record, 0), HIG_OK) << r.clutType;
    const TexUpload& u = record->clutUpload;
    const std::uint64_t tex0 = record->regs.tex0.data;
    const std::uint32_t cpsm = (r.clutType & 0x3F) == 1 ? 2 : (r.clutType & 0x3F) == 2 ? 1 : 0;
    EXPECT_EQ(Field(tex0, 51, 4), cpsm) << r.clutType;
    EXPECT_EQ(Field(tex0, 61, 3), 2u);
    if (!r.changed) {
      EXPECT_EQ(u.psm, kKept) << r.clutType;
      continue;
    }
    const std::uint32_t step = (r.clutType & 0x3F) == 1 ? 32 : (r.clutType & 0x3F) == 2 ? 48 : 64;
    EXPECT_EQ(u.psm, cpsm) << r.clutType;
    EXPECT_EQ(u.block, Field(tex0, 37, 14)) << r.clutType;
    EXPECT_EQ(u.bufferWidth, 1u);
    EXPECT_EQ(u.width, r.width) << r.clutType;
    EXPECT_EQ(u.height, r.height) << r.clutType;
    EXPECT_EQ(u.x, r.x) << r.clutType;
    EXPECT_EQ(u.y, r.y) << r.clutType;
    EXPECT_EQ(u.data, addr32::ToAddr(record->clut) + r.tile * step) << r.clutType;
  }

  TexRecord* none = Record(Indexed(TIM2_IDTEX8, 0, 256));
  EXPECT_EQ(TexRecord_PlaceClut(Picture(none), none, 0), HIG_OK);
  EXPECT_EQ(none->clutUpload.data, 0u);
  EXPECT_EQ(Field(none->regs.tex0.data, 61, 3), 0u);
  EXPECT_TRUE(Errors().empty());

  fixtures::Tim2Picture direct = Direct32(4, 4);
  direct.clutType = 1, direct.clutColors = 16;
  TexRecord* wrong = Record(direct);
  EXPECT_EQ(TexRecord_PlaceClut(Picture(wrong), wrong, 0), HIG_INVALID_DATA);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("_INVALID_CLUT_FORMAT_ID"), std::string::npos);
}

// A mipmapped picture is drawn from level 0 alone.
TEST_F(TexResidency, MipmappedPictureUsesLevelZero) {
  fixtures::Tim2Picture s = fixtures::Tim2Direct32(16, 16, 3);
  TexRecord* record = Record(s);
  record->regs.tex1.data = (4ull << 6) | (2ull << 2) | (1ull << 9) | (1ull << 5);
  ASSERT_EQ(TexRecord_PlaceImage(Picture(record), record, 0), HIG_OK);
  const std::uint64_t tex1 = record->regs.tex1.data;
  EXPECT_EQ(Field(tex1, 6, 3), 1u);  // MMIN
  EXPECT_EQ(Field(tex1, 2, 3), 0u);  // MXL
  EXPECT_EQ(Field(tex1, 9, 1), 0u);  // MTBA
  EXPECT_EQ(Field(tex1, 5, 1), 1u);  // MMAG kept

  fixtures::Tim2Picture empty = Direct32(4, 4);
  empty.levels = 0;
  TexRecord* none = Record(empty);
  EXPECT_EQ(TexRecord_PlaceImage(Picture(none), none, 0), HIG_INVALID_DATA);
  fixtures::Tim2Picture odd = Direct32(4, 4);
  odd.imageType = 6;
  TexRecord* unknown = Record(odd);
  EXPECT_EQ(TexRecord_PlaceImage(Picture(unknown), unknown, 0), HIG_INVALID_DATA);
  EXPECT_EQ(Errors().size(), 2u);
}

// Full GS memory: the texture is not made resident (state kept, nothing handed over), one line, and
// the image block taken before a failed CLUT goes back.
TEST_F(TexResidency, FullGsMemoryLeavesTheTextureUnplaced) {
  ResetGsMemory();
  g_GsMemoryMgr.AddRegion(0, 16384, 1);
  TexRecord* big = Record(Direct32(128, 128));
  DrawWith(big);
  EXPECT_EQ(big->gsState, 1u);
  EXPECT_EQ(big->imageUpload.data, 0u);
  EXPECT_NE(Field(big->regs.tex0.data, 20, 6), 15u);
  std::size_t lines = 0;
  for (const std::string& e : Errors()) lines += e.find("GS Memory") != std::string::npos;
  EXPECT_EQ(lines, 1u);

  // The image fits (8 KB), the CLUT does not: the image block is given back.
  fixtures::Tim2Picture s = Indexed(TIM2_IDTEX8, 3, 256);
  s.width = 64, s.height = 128;
  TexRecord* indexed = Record(s);
  indexed->gsState = 2;
  Errors().clear();
  DrawWith(indexed);
  EXPECT_EQ(indexed->gsState, 2u);
  EXPECT_EQ(indexed->imageBlock, nullptr);
  EXPECT_EQ(indexed->clutBlock, nullptr);
  EXPECT_EQ(UsedCount(), 0);
  EXPECT_FALSE(Errors().empty());
}

// Linear mode: state-8 records after the bulk free get new blocks one after the other in their
// descriptors; when the linear space is used up the descriptor keeps its block and one line is logged.
TEST_F(TexResidency, LinearModeRegistersAgainWithNewBlocks) {
  TexRecord* a = Record(Direct32(64, 64));
  TexRecord* b = Record(Direct32(64, 64));
  DrawWith(a);
  DrawWith(b);
  ASSERT_EQ(b->gsState, 8u);
  g_GsMemoryMgr.SetMode(1);
  g_GsMemoryMgr.SetSimpleAddressCalc(true);
  for (int round = 0; round < 2; ++round) {
    DrawWith(a);
    DrawWith(b);
    EXPECT_EQ(a->queued, 1);
    EXPECT_EQ(b->queued, 1);
    EXPECT_EQ(a->imageUpload.block, 0u);
    EXPECT_EQ(b->imageUpload.block, 64u);  // 64 x 64 x 4 bytes after the first
    g_GsMemoryMgr.FreeUnlocked(true);
    EXPECT_EQ(a->queued, 0);
  }

  ResetGsMemory();
  g_GsMemoryMgr.AddRegion(0, 4096, 1);
  g_GsMemoryMgr.SetMode(1);
  g_GsMemoryMgr.SetSimpleAddressCalc(true);
  b->queued = 0;
  Errors().clear();
  DrawWith(b);
  EXPECT_EQ(b->imageUpload.block, 64u);
  EXPECT_EQ(Errors().size(), 1u);
  EXPECT_EQ(b->gsState, 8u);
  g_GsMemoryMgr.SetMode(0);
}

// The shadow's geometry target is held from one frame to the next: the bulk free of unlocked blocks
// that a texture's draw makes leaves it in place, and the object's own release gives it back once.
TEST_F(TexResidency, TheGeometryTargetOutlivesABulkFreeAndIsGivenBackOnce) {
  const auto usedBlocks = [] {
    int n = 0;
    for (const GsMemBlock* b = g_GsMemoryMgr.UsedListHead(); b; b = b->next) ++n;
    return n;
  };
  std::vector<Vector4> vertices = {{0, 0, 0, 128}, {1, 0, 0, 128}, {0, 1, 0, 128}, {1, 1, 0, 128}};
  std::vector<ObbTriangle> triangles = {ObbTriangle{1, {0, 1, 2}, 0}, ObbTriangle{1, {1, 3, 2}, 0}};
  g_GsMemoryMgr.FreeUnlocked(false);
  const int before = usedBlocks();
  CObbGen generator;
  void* image = generator.Generate(vertices.data(), triangles.data(), 2);
  ASSERT_NE(image, nullptr);
  {
    CPlugShadowObj object;
    object.SetShadowData(image);
    ASSERT_EQ(usedBlocks(), before + 1);
    g_GsMemoryMgr.FreeUnlocked(false);
    EXPECT_EQ(usedBlocks(), before + 1);
    object.ReleaseShadow();
    EXPECT_EQ(usedBlocks(), before);
  }
  CObbGen::ReleaseOutput();
}

}  // namespace
