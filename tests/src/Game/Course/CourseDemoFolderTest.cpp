// The demo data folder's hole, as the game reads it: from the main game archive it mounts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CourseRoundStub.h"
#include "CourseTestEnv.h"
#include "DataSets.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Lib/File/ReadWholeFile.h"
#include "Lib/File/Slz.h"
#include "WriteDemoFolder.h"

namespace {

class CourseDemoFolder : public CourseTestEnv {};

TEST_F(CourseDemoFolder, TheFirstHoleLoadsFromTheMountedArchive) {
  std::string error;
  ASSERT_TRUE(demo::WriteDemoFolder(Dir() / "datat", error)) << error;
  Dir().EnterAsWorkingFolder("datat");
  ASSERT_GE(g_FileDevice.MountArc("DIMG0/MAINGAME0"), 0);
  // The out-of-bounds pile comes from the round's common pack.
  std::size_t size = 0;
  std::unique_ptr<std::uint8_t[]> common = ReadWholeFile(demo::kRoundCommonPack, &size);
  ASSERT_TRUE(common);
  std::vector<std::uint8_t> main(SlzData::GetSize(common.get(), size, 0));
  ASSERT_TRUE(SlzData::Decode(common.get(), size, main.data(), main.size(), 0));
  CGameState state;
  g_pGameState = &state;
  {
    CourseRoundStub round(main);
    Course course;
    course.m_nCourse = 6;
    EXPECT_TRUE(course.Load());
    EXPECT_EQ(course.GetLoadProgress(), 95);
    EXPECT_EQ(course.m_nTreeCount, 1);
    EXPECT_EQ(course.m_pOBPileCollision->m_partCount, 3);
    // Its piles are clones of the pile model, which stands in the scene to draw them.
    ASSERT_GT(course.m_nOBPileCount, 0);
    auto* pile = static_cast<COBPileNode*>(course.m_pOBPiles[0].GetHead());
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(pile->m_pModel->m_Model.GetCloneBase(), &course.m_pOBPileModel->m_Model);
    EXPECT_EQ(course.m_pOBPileModel->GetParent(), round.m_camera[0].get());
    EXPECT_TRUE(round.m_intro->HasPlugCamera());
  }
  g_pGameState = nullptr;
}

}  // namespace
