// The result screens' layout helpers: primitive items from their table with a shared texture, a
// named sprite, the text entry's alignment and colour, and the player colour pairs.
#include "Game/Result/ResultCore.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "FileDeviceScope.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"
#include "PrimVertex.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/InpanePictures.h"

namespace {

// Checks the layout helpers against real texture files, with the heap as witness. SetUp notes the
// heap in use, then opens a file device, creates the texture table and writes two pictures;
// TearDown undoes this and expects the same figure. A test on this fixture must therefore release
// its textures and primitives itself.
class ResultLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    // The heap outlives a single test, so it is set up only when none exists yet.
    if (!GetMainHeap()) InitMemory();
    // Taken before the device and the table exist, so that what they allocate counts as a leak if
    // it stays.
    heapInUse_ = GetMainHeap()->GetUsedTotal();
    device_.emplace();
    Texture_CreateTable(16);
    fixtures::WriteBytes(device_->Folder() / "glyphs.tm2", fixtures::Tim2File(fixtures::DigitAtlas()));
    fixtures::WriteBytes(device_->Folder() / "face.tm2",
                         fixtures::Tim2File(fixtures::InpanePicture(64, 64, 0x204080, 0xFFFFFF)));
  }
  void TearDown() override {
    Texture_CreateTable(0);
    device_.reset();
    EXPECT_EQ(GetMainHeap()->GetUsedTotal(), heapInUse_);
  }

  // Optional, so that the device can start after the heap reading and end before the comparison,
  // not with the fixture object.
  std::optional<support::FileDeviceScope> device_;
  std::uint32_t heapInUse_ = 0;
};

}  // namespace

TEST_F(ResultLayout, SetupPolysBuildsEachEntryAndSharesTheNamedTexture) {
  const PolyLayoutEntry table[] = {
      {"glyphs", 0, 0, 256, 64, 2.5f, 0, 0, 10, 0, 0xFF000080u, 6, 4},
      {"same", 0, 0, 256, 64, 3.0f, 0, 0, 10, 0, 0x00FF00FFu, 6, 2},
      {nullptr, 0, 0, 8, 8, 1.0f, 0, 0, 10, 0, 0x0000FFFFu, 6, 1},
  };
  {
    std::vector<CMenuPoly> polys(3);
    TexRecord* textures[3] = {};
    CResultCore::SetupPolys(polys.data(), textures, table, 0, 3);
    ASSERT_NE(textures[0], nullptr);
    // The entry named "same" takes the texture of the entry before it and adds a reference, hence
    // the count of 2.
    EXPECT_EQ(textures[1], textures[0]);
    EXPECT_EQ(textures[0]->refCount, 2);
    EXPECT_EQ(textures[2], nullptr);
    EXPECT_EQ(polys[0].m_nPrimCount, 4u);
    EXPECT_EQ(polys[1].m_nPrimCount, 2u);
    // The entry's depth times 1000: 2.5 gives 2500.
    EXPECT_EQ(polys[0].GetPriority(), 2500);
    EXPECT_EQ(polys[1].GetTexture(), textures[0]);
    // Colours under a texture are kept at half strength; untextured at full.
    const support::PrimVertexValue textured = support::PrimVertex(polys[0], 7);
    EXPECT_EQ(textured.r, 0x7F);
    EXPECT_EQ(textured.a, 0x40);
    const support::PrimVertexValue plain = support::PrimVertex(polys[2], 1);
    EXPECT_EQ(plain.b, 0xFF);
    // Alpha is halved without a texture too: 0xFF becomes 0x7F here, as 0x80 became 0x40 above.
    EXPECT_EQ(plain.a, 0x7F);
    // The shared texture sits in two slots and is released twice, once per reference.
    for (TexRecord* t : textures)
      if (t) Texture_Release(t);
    for (CMenuPoly& p : polys) p.Release();
  }
}

TEST_F(ResultLayout, SetupSpriteTakesTheGivenNameForTheEntry) {
  const MenuLayoutEntry table[] = {{"other", 10, 20, 40, 30, 2.0f, 0, 0, 10, 0, {255, 255, 255, 255}}};
  CMenuSprite sprite;
  TexRecord* textures[1] = {};
  // "face" replaces the table's "other", for which no picture was written.
  CResultCore::SetupSprite(&sprite, textures, table, 0, "face");
  ASSERT_NE(textures[0], nullptr);
  EXPECT_STREQ(textures[0]->name, "face");
  EXPECT_EQ(sprite.GetWidth(), 40.0f);
  EXPECT_EQ(sprite.GetHeight(), 30.0f);
  Texture_Release(textures[0]);
  sprite.ReleasePrim();
}

TEST(ResultCore, PrintTextAppliesTheEntrysAlignmentAndColour) {
  if (!GetMainHeap()) InitMemory();
  CMenuText text;
  text.SetAlignH(0);
  text.SetColor(CColor(0x10203040u));
  // Colour 0 and alignment -1 mean "leave as is"; alignment 0 is a real value and could not serve
  // for that.
  const ResultTextEntry keep{0, -1, 0, 0, 0, 0, 0, 0, 0, 0u, -1};
  CResultCore::PrintText(nullptr, &text, &keep, 10.0f, 20.0f, "%d", 5);
  EXPECT_EQ(text.m_nAlignH, 0);
  EXPECT_EQ(text.m_Colour.ToPacked(), 0x10203040u);
  const ResultTextEntry change{0, -1, 0, 0, 0, 0, 0, 0, 0, 0xFF0000FFu, 2};
  CResultCore::PrintText(nullptr, &text, &change, 10.0f, 20.0f, "%s", "TEXT");
  EXPECT_EQ(text.m_nAlignH, 2);
  EXPECT_EQ(text.m_Colour.ToPacked(), 0xFF0000FFu);
}

TEST(ResultCore, PlayerColourPairs) {
  const struct {
    int p, v;
    std::uint32_t packed;
  } rows[] = {{0, 0, 0x2B595CCCu}, {0, 1, 0x78CCE0CCu}, {3, 1, 0xF96B19CCu}, {6, 1, 0xEE4F43CCu}};
  for (const auto& r : rows) {
    CColor c;
    CResultCore::GetPlayerColorTbl(&c, r.p, r.v);
    EXPECT_EQ(c.ToPacked(), r.packed) << r.p << " " << r.v;
  }
}
