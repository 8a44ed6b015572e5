// The sprite and primitive layout builders: pictures read from the current memory pack and shared
// by name; a sprite run "A", "same", "same" holds one reference of A, a primitive run three.
#include <memory>

#include "Lib/File/FileDevice.h"
#include "Lib/File/PackDir.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuLayoutBuild.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "TextureDrawEnv.h"
#include "fixtures/PackDir.h"

namespace {

class MenuLayoutBuild : public TextureDrawEnv {
 protected:
  void SetUp() override {
    TextureDrawEnv::SetUp();
    Texture_CreateTable(16);
    image_ = fixtures::PackDirBuilder()
                 .File("data/A.tm2", fixtures::Tim2File(fixtures::Tim2Direct32(32, 16)))
                 .BuildPack();
    ASSERT_TRUE(pack_.Attach(image_.data(), image_.size()));
    g_FileDevice.m_pCurPack = &pack_;
  }
  // Also run by the device set-up before anything else: the table goes without touching the heap.
  void TearDown() override {
    g_FileDevice.m_pCurPack = nullptr;
    Texture_CreateTable(0);
    TextureDrawEnv::TearDown();
  }
  fixtures::Bytes image_;
  CPackDir pack_;
};

TEST_F(MenuLayoutBuild, SameEntriesShareTheNamedPicture) {
  const MenuLayoutEntry sprites[] = {{"A", 0, 0, 20, 10, 1.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
                                     {"same", 0, 0, 12, 8, 2.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
                                     {"same", 0, 0, 12, 8, 2.5f, 0, 0, 0, 0, {255, 255, 255, 255}},
                                     {nullptr, 0, 0, 7, 5, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
                                     {"missing", 0, 0, 9, 4, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}}};
  auto items = std::make_unique<CMenuSprite[]>(5);
  TexRecord* textures[5] = {};
  MenuLayout_BuildSprites(items.get(), textures, sprites, "CTest", 0, 5);
  ASSERT_NE(textures[0], nullptr);
  EXPECT_EQ(textures[0]->refCount, 1);
  EXPECT_EQ(textures[1], nullptr);  // a "same" slot takes no reference of its own
  EXPECT_EQ(textures[2], nullptr);
  for (int i : {0, 1, 2}) EXPECT_EQ(items[i].GetTexture(), textures[0]) << i;
  // Each item takes its entry's size and depth; an entry without or with a missing picture is a
  // plain quad of its size.
  EXPECT_EQ(items[1].GetWidth(), 12.0f);
  EXPECT_EQ(items[1].GetHeight(), 8.0f);
  EXPECT_EQ(items[2].GetPriority(), 2500);
  for (int i : {3, 4}) {
    EXPECT_EQ(items[i].GetTexture(), nullptr) << i;
    EXPECT_EQ(items[i].GetWidth(), sprites[i].width) << i;
  }

  const PolyLayoutEntry polys[] = {{"A", 0, 0, 0, 0, 3.0f, 0, 0, 0, 0, 0xFFFFFFFFu, 6, 4},
                                   {"same", 0, 0, 0, 0, 3.0f, 0, 0, 0, 0, 0x000000FFu, 6, 2},
                                   {"same", 0, 0, 0, 0, 3.0f, 0, 0, 0, 0, 0x000000FFu, 6, 2}};
  auto poly = std::make_unique<CMenuPoly[]>(3);
  TexRecord* polyTextures[3] = {};
  MenuLayout_BuildPolys(poly.get(), polyTextures, polys, 0, 3);
  EXPECT_EQ(polyTextures[0], textures[0]);
  EXPECT_EQ(textures[0]->refCount, 4);  // the sprites' one and the three primitive items'
  for (TexRecord* t : polyTextures) Texture_Release(t);
  EXPECT_EQ(textures[0]->refCount, 1);
  EXPECT_EQ(poly[0].m_nPrimCount, 4u);
  EXPECT_EQ(poly[0].GetPriority(), 3000);
}

}  // namespace
