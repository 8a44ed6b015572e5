// The editor's model manager rebuilds the hole being edited: after an edit of the same hole it
// copies the unchanged blocks of the shown images, and the hole counts the polygons and shows the
// terrain a full build gives.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EditedHole.h"
#include "Game/GameData/GameState.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/command/HoleEditCommand.h"
#include "HoleEdit/geom/TileTables.h"
#include "HoleEdit/queue/HoleEditModelMgr.h"
#include "Lib/Scene/ModelNode.h"
#include "ModelDrawEnv.h"
#include "fixtures/Tim2File.h"

namespace {

using fixtures::EditHole;

TEST(ModelRebuild, AnEditOfTheSameHoleRebuildsToWhatAFullBuildGives) {
  support::ModelDrawEnv env;
  ASSERT_TRUE(env.Start()) << env.Failure();
  for (int m = 0; m < MATERIAL_COUNT; ++m) {
    fixtures::Tim2Picture picture = fixtures::Tim2Direct32(16, 16);
    picture.data = {fixtures::Bytes(16 * 16 * 4, 0x60)};
    env.WriteFile(std::string("Chip/") + MaterialName(m) + ".tm2", fixtures::Tim2File(picture));
  }
  // The hole is the holder's current one, as while it is edited.
  auto state = std::make_unique<CGameState>();
  g_pGameState = state.get();
  state->m_pEditCourseSet = new EditCourseSet;
  state->m_pEditCourseSet->m_nCourse = 0;
  state->m_pEditCourseSet->m_nHole = 0;
  const Vector4 sun{0.5f, -0.7f, 0.5f, 1.0f};
  EditedHole hole(EditHole::Varied());
  hole->AnalyseRegions();
  hole->m_bCreated = 1;
  const Vector4 at = CellCentre(12, 30);
  struct Run {
    bool edit;
    bool full;
  } const runs[] = {{false, true}, {true, false}, {false, true}};
  int polygons[3] = {};
  std::size_t shapes[3] = {};
  for (int k = 0; k < 3; ++k) {
    {
      HoleEditModelMgr models(nullptr, nullptr, nullptr, &sun, nullptr);
      if (k == 1) {
        ASSERT_TRUE(models.Rebuild(*hole, 0, 0, 0, true));
        HoleEditCommandPaint(at, at, SURFACE_BANKER, true).Exec(*hole);
      }
      ASSERT_TRUE(models.Rebuild(*hole, 0, 0, 0, runs[k].full));
      ASSERT_TRUE(models.ModelsShown());
      polygons[k] = hole->m_nPolygonCount;
      shapes[k] = static_cast<std::size_t>(models.Terrain()->m_Model.GetShapeCount());
    }
  }
  // Run 0: the hole before the paint; run 1: the paint rebuilt from the shown images; run 2: the
  // painted hole built in full.
  EXPECT_NE(polygons[0], polygons[2]);
  EXPECT_EQ(polygons[1], polygons[2]);
  EXPECT_EQ(shapes[1], shapes[2]);
  delete state->m_pEditCourseSet;
  g_pGameState = nullptr;
  env.Stop();
}

}  // namespace
