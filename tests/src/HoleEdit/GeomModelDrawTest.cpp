// The built terrain and water images are taken by the engine's model object like model files, with
// their chip textures, shapes, hierarchy and water scroll set up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EditedHole.h"
#include "HoleEdit/geom/HoleEditMakeGeom.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/ModelNode.h"
#include "ModelDrawEnv.h"
#include "fixtures/Tim2File.h"

namespace {

using fixtures::EditHole;

// A chip texture of one colour (RGBA).
fixtures::Bytes Chip(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  fixtures::Tim2Picture picture = fixtures::Tim2Direct32(16, 16);
  fixtures::Bytes texels;
  for (int k = 0; k < 16 * 16; ++k) texels.insert(texels.end(), {r, g, b, 0x80});
  picture.data = {texels};
  return fixtures::Tim2File(picture);
}

// The chips of every material in the folder: water blue, green green, the rest olive.
void WriteChips(const support::ModelDrawEnv& env) {
  for (int m = 0; m < MATERIAL_COUNT; ++m) {
    const bool water = m == MATERIAL_WATER, green = m == SURFACE_GREEN;
    env.WriteFile(std::string("Chip/") + MaterialName(m) + ".tm2",
                  Chip(water || green ? 0 : 120, water ? 0 : 120, water ? 120 : 0));
  }
}

TEST(GeomModelDraw, TheBuiltImagesLoadAsModelsWithEveryPlugSetUp) {
  support::ModelDrawEnv env;
  ASSERT_TRUE(env.Start()) << env.Failure();
  WriteChips(env);
  EditedHole hole(
      EditHole().Paint(20, 70, 42, 90, EditHole::kGreen).Paint(24, 60, 38, 66, EditHole::kBarepond));
  hole->AnalyseRegions();
  HoleEditMakeGeom geom;
  const ModelImage terrain = geom.Build(*hole, false, 0, nullptr);
  const ModelImage water = geom.BuildWater(*hole, false);
  const ModelImage anime = geom.BuildUvAnime();
  ASSERT_NE(terrain.m_pData, nullptr);
  ASSERT_NE(water.m_pData, nullptr);
  ASSERT_NE(anime.m_pData, nullptr);

  auto* ground = GAME_NEW CModelNode;
  ground->LoadFromPack(terrain.m_pData, 0, terrain.m_uSize);
  EXPECT_EQ(ground->m_Model.GetFailedPlugCount(), 0);
  EXPECT_EQ(ground->m_Model.GetShapeCount(), 24);
  env.Adopt(ground);
  auto* pond = GAME_NEW CModelNode;
  pond->LoadFromPack(water.m_pData, 0, water.m_uSize);
  pond->LoadWithTextureList(anime.m_pData, 0, anime.m_uSize);
  EXPECT_EQ(pond->m_Model.GetFailedPlugCount(), 0);
  env.Adopt(pond);

  EXPECT_TRUE(env.Errors().empty()) << env.Errors().front();
  env.Clear(0);
  env.DrawFrame();
  env.Stop();
  for (const ModelImage& image : {terrain, water, anime}) MemFree(image.m_pData);
}

// The built hole is drawn: seen from behind the tee and above, with the sun the editor and the round
// build with, its ground covers much of the picture and the painted green and the pond show in their
// chips' colours, in the editor's build and in the play build alike.
TEST(GeomModelDraw, TheBuiltHoleShowsItsChipsOnThePicture) {
  const Vector4 sun{0.3f, 0.9f, -0.3f, 1.0f};
  for (const bool play : {false, true}) {
    SCOPED_TRACE(play ? "play" : "editor");
    support::ModelDrawEnv env;
    ASSERT_TRUE(env.Start()) << env.Failure();
    WriteChips(env);
    if (play) {
      std::filesystem::create_directories(env.Folder() / "he");
      std::filesystem::rename(env.Folder() / "Chip", env.Folder() / "he" / "Chip");
    }
    EditedHole hole(
        EditHole().Paint(20, 70, 42, 90, EditHole::kGreen).Paint(24, 40, 38, 50, EditHole::kBarepond));
    hole->AnalyseRegions();
    HoleEditMakeGeom geom;
    const ModelImage terrain = geom.Build(*hole, play, 0, &sun);
    const ModelImage water = geom.BuildWater(*hole, play);
    const ModelImage anime = geom.BuildUvAnime();
    ASSERT_NE(terrain.m_pData, nullptr);
    ASSERT_NE(water.m_pData, nullptr);
    auto* ground = GAME_NEW CModelNode;
    ground->LoadFromPack(terrain.m_pData, 0, terrain.m_uSize);
    env.Adopt(ground);
    auto* pond = GAME_NEW CModelNode;
    pond->LoadFromPack(water.m_pData, 0, water.m_uSize);
    pond->LoadWithTextureList(anime.m_pData, 0, anime.m_uSize);
    env.Adopt(pond);
    env.Camera().m_vEye = Vector4{0, 200, -300, 1};
    env.Camera().m_vTarget = Vector4{0, 10, 0, 1};
    env.Clear(0);
    // The packets one frame builds are sent by the next.
    env.DrawFrame();
    env.DrawFrame();
    EXPECT_TRUE(env.Errors().empty()) << env.Errors().front();
    EXPECT_GT(env.CountNot(0), 100000);
    // The green lies beyond the pond as seen from the tee: higher on the picture.
    float greenX = 0, greenY = 0, pondX = 0, pondY = 0;
    int greenCount = 0, pondCount = 0;
    EXPECT_TRUE(env.Centroid(0x00A000, 0x20, &greenX, &greenY, &greenCount));
    EXPECT_TRUE(env.Centroid(0x000070, 0x20, &pondX, &pondY, &pondCount));
    EXPECT_GT(greenCount, 3000);
    EXPECT_GT(pondCount, 3000);
    EXPECT_LT(greenY, pondY);
    env.Stop();
    for (const ModelImage& image : {terrain, water, anime}) MemFree(image.m_pData);
  }
}

}  // namespace
