// The ground height of the built terrain: inside the drawn area only, sunk bunkers, lowered ponds.
#include <gtest/gtest.h>

#include "EditedHole.h"
#include "HoleEdit/BuiltGroundHeight.h"
#include "HoleEdit/geom/EditGroundHeight.h"

namespace {

using fixtures::EditHole;

float Ground(EditedHole& hole, const Vector4& at, bool water = false, bool* inside = nullptr) {
  return GetEditGroundHeight(*hole, at, water, inside);
}

TEST(EditGroundHeight, TheDrawnAreaBeginsFourPointZeroFiveMetresInsideTheRectangle) {
  EditedHole hole;
  hole->AnalyseRegions();
  // The playable rectangle starts at grid point (2, 2): x = -116, z = -312.
  struct Case {
    float x, z;
    bool inside;
  } const cases[] = {{-116.0f + 4.05f, 0.0f, true}, {-116.0f + 4.0f, 0.0f, false},
                     {0.0f, -312.0f + 4.05f, true}, {0.0f, -312.0f + 4.0f, false},
                     {116.0f - 4.05f, 0.0f, true},  {116.0f - 4.0f, 0.0f, false}};
  for (const Case& c : cases) {
    bool inside = !c.inside;
    const float h = Ground(hole, {c.x, 0, c.z, 1}, false, &inside);
    EXPECT_EQ(inside, c.inside) << c.x << "," << c.z;
    EXPECT_FLOAT_EQ(h, c.inside ? 10.0f : 0.0f) << c.x << "," << c.z;
  }
}

TEST(EditGroundHeight, BunkersSinkAndPondsLowerTheirBedAndWater) {
  EditHole bytes;
  bytes.Paint(20, 40, 26, 46, EditHole::kBanker).Paint(34, 40, 40, 46, EditHole::kBarepond);
  EditedHole hole(bytes);
  hole->AnalyseRegions();
  EXPECT_FLOAT_EQ(Ground(hole, CellCentre(23, 43)), 9.6f);
  EXPECT_FLOAT_EQ(Ground(hole, CellCentre(37, 43)), 7.0f);
  EXPECT_FLOAT_EQ(Ground(hole, CellCentre(37, 43), true), 9.2f);
  // The edge of a bunker slopes from the grid height down to the bunker floor.
  for (int k = 0; k <= 8; ++k) {
    Vector4 at = GridPoint(20, 43);
    at.x += 0.5f * static_cast<float>(k) - 2.0f;
    at.z += 2.0f;
    const float h = Ground(hole, at);
    EXPECT_LE(h, 10.0f + 1e-4f);
    EXPECT_GE(h, 9.6f - 1e-4f);
  }
  // Away from both, the grid's height; the seam answers with the built shape.
  EXPECT_FLOAT_EQ(Ground(hole, CellCentre(30, 80)), 10.0f);
  EXPECT_FLOAT_EQ(GetBuiltGroundHeight(*hole, CellCentre(23, 43)), 9.6f);
}

TEST(EditGroundHeight, WithoutAWorkGridTheQueryAnswersZeroAndTheSeamTheRecordsGrid) {
  EditedHole hole(EditHole().Paint(20, 40, 26, 46, EditHole::kBanker), false);
  bool inside = true;
  EXPECT_EQ(Ground(hole, CellCentre(23, 43), false, &inside), 0.0f);
  EXPECT_FALSE(inside);
  EXPECT_FLOAT_EQ(GetBuiltGroundHeight(*hole, CellCentre(23, 43)), 10.0f);
}

}  // namespace
