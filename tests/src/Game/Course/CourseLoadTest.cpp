#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <memory>
#include <string>

#include "CourseRoundStub.h"
#include "CourseTestEnv.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "LogTail.h"
#include "fixtures/CourseHole.h"
#include "fixtures/DiskArchive.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

using L = fixtures::CourseHoleLayout;

class CourseLoad : public CourseTestEnv {
 protected:
  void SetUp() override {
    CourseTestEnv::SetUp();
    m_state = std::make_unique<CGameState>();
    g_pGameState = m_state.get();
    m_log = (Dir().UseAsDataHome() / "QUELLMARK/Pelmo21t/log.txt").string();
    AppLogRestartForTest();
    m_round = std::make_unique<CourseRoundStub>(fixtures::CourseMainPack());
  }
  void TearDown() override {
    m_course.reset();
    m_round.reset();
    g_pGameState = nullptr;
    CourseTestEnv::TearDown();
  }
  bool Load(const fixtures::CourseHoleDesc& desc = {}) {
    m_course = std::make_unique<Course>();
    m_course->m_nCourse = desc.course;
    m_course->m_nHole = desc.hole;
    m_course->m_nLayout = desc.layout;
    return m_course->Load();
  }
  CCollisionResult Result() {
    CCollisionResult r;
    CollisionHits_Clear(r);
    CollisionResult_Prepare(r);
    return r;
  }
  // A small sphere swept along z at (x, y) from z0 to z1 against the trees and piles.
  bool SweepObjects(float x, float y, float z0, float z1) {
    Vector4 a{x, y, z0, 1}, b{x, y, z1, 1};
    float radius = 0.05f;
    CSphere sphere{&a, &radius};
    CSegmentPtrs segment{&a, &b};
    CCollisionResult r = Result();
    return m_course->TestObjects(sphere, segment, r);
  }

  std::unique_ptr<CGameState> m_state;
  std::unique_ptr<CourseRoundStub> m_round;
  std::unique_ptr<Course> m_course;
  std::string m_log;
};

TEST_F(CourseLoad, AGeneratedHoleStandsWithItsModelsTreesPilesAndCollision) {
  fixtures::WriteCourseHole(Dir().Path());
  LogTail log(m_log);
  ASSERT_TRUE(Load());
  EXPECT_TRUE(log.Take().empty());
  Course& c = *m_course;
  ASSERT_NE(c.GetCourseModel(), nullptr);
  EXPECT_EQ(c.GetCourseModel()->m_Model.GetFailedPlugCount(), 0);
  EXPECT_EQ(c.GetCourseModel()->GetMode(), 7);
  EXPECT_EQ(c.GetCourseModel()->GetParent(), m_round->m_camera[0].get());
  ASSERT_NE(c.m_pSky, nullptr);
  EXPECT_EQ(c.m_pSky->GetParent(), c.m_pDepthNode[0]);
  // The sky and the obstacle kinds draw with the fog-and-colour micro program.
  EXPECT_EQ(c.m_pSky->m_Model.GetMicro(), 16);
  ASSERT_NE(c.m_ppObstacles[0]->m_pModel, nullptr);
  EXPECT_EQ(c.m_ppObstacles[0]->m_pModel->m_Model.GetMicro(), 16);
  ASSERT_NE(c.m_pCloud, nullptr);
  EXPECT_EQ(c.m_pDepthNode[0]->GetParent(), m_round->m_camera[0].get());
  EXPECT_EQ(c.m_nObstacleCount, 1);
  EXPECT_EQ(c.m_nTreeCount, 1);
  EXPECT_EQ(c.m_nObstacleKindsInUse, 1);
  EXPECT_EQ(c.m_nOBPileCount, 1);
  EXPECT_EQ(c.m_pOBPiles[0].GetCount(), 4);
  EXPECT_TRUE(m_round->m_intro->HasPlugCamera());
  // Every pack but the course pack is given back once the load is done.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(c.m_Archive[i].IsLoaded(), i == Course::SLOT_COURSE) << i;

  // The ground answers rays and heights; the tree stands in the way of a line across it.
  Vector4 normal{};
  EXPECT_TRUE(c.CastRay({0, 10, 50, 1}, {0, -10, 50, 1}, &normal));
  EXPECT_NEAR(normal.y, 1.0f, 1e-5f);
  EXPECT_FALSE(c.CastRay({0, 10, 500, 1}, {0, -10, 500, 1}, &normal));
  EXPECT_FALSE(c.IsLineClear({L::kTreeX, 5, L::kTreeZ - 5, 1}, {L::kTreeX, 5, L::kTreeZ + 5, 1}));
  EXPECT_TRUE(c.IsLineClear({30, 5, L::kTreeZ - 5, 1}, {30, 5, L::kTreeZ + 5, 1}));
  EXPECT_TRUE(SweepObjects(L::kTreeX, 5, L::kTreeZ - 5, L::kTreeZ + 5));
  Vector4 min, max;
  ASSERT_TRUE(c.GetModelBox(min, max));
  EXPECT_FLOAT_EQ(min.x, L::kGroundMinX);
  EXPECT_FLOAT_EQ(max.z, L::kGroundMaxZ);
}

// The loaded hole's course data: the pin of the hole's variant with its cup open, the round's tee,
// the route's length in the hole's record, and the out-of-bounds square.
TEST_F(CourseLoad, TheHoleKnowsItsPinTeeRouteAndOutOfBounds) {
  fixtures::WriteCourseHole(Dir().Path());
  struct Row {
    int pin, par, length;
  } rows[] = {{0, 4, 189}, {2, 3, 180}};  // tee - (30, 0, 90) - pins' middle, or straight on a par 3
  for (const Row& r : rows) {
    m_state->GetCurrentHoleInfo()->m_ucPin = static_cast<std::uint8_t>(r.pin);
    m_state->GetCurrentHoleInfo()->m_ucPar = static_cast<std::uint8_t>(r.par);
    ASSERT_TRUE(Load());
    Course& c = *m_course;
    EXPECT_NEAR(c.GetPinPosition().x, L::kPinX[r.pin], 1e-4f);
    EXPECT_NEAR(c.GetPinPosition().z, L::kPinZ, 1e-4f);
    EXPECT_NEAR(c.GetTeePosition().y, 0.05f, 1e-5f);
    EXPECT_NEAR(c.GetTeePosition().z, L::kTeeZ, 1e-5f);
    EXPECT_EQ(m_state->GetCurrentHoleInfo()->m_usLength, r.length) << r.pin;
    ASSERT_GT(c.GetPointCount(), 30);
    EXPECT_NEAR(c.GetPoint(0).x, L::kPinX[r.pin], 1e-4f);  // from the pin back to the tee
    EXPECT_NEAR(c.GetPoint(c.GetPointCount() - 1).z, L::kTeeZ, 1e-4f);
    CCollisionComponent& col = *c.GetCourseModel()->m_pCollision;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(col.m_parts[1 + i].m_collidable, i == r.pin ? 0 : 1) << i;
    EXPECT_TRUE(c.IsOB({-40, 0, 40, 1}));
    EXPECT_FALSE(c.IsOB({0, 0, 40, 1}));
    m_course.reset();
  }
}

// Of the four points of the OB square, the three flagged ones carry shown piles that the ball hits.
// Every pile is a clone of the pile model, which stands in the scene and draws them.
TEST_F(CourseLoad, PilesStandAndCollideOnlyWhereFlagged) {
  fixtures::WriteCourseHole(Dir().Path());
  ASSERT_TRUE(Load());
  CModelNode* base = m_course->m_pOBPileModel;
  EXPECT_EQ(base->GetParent(), m_round->m_camera[0].get());
  const Vector4 points[4] = {{-50, 0, 20, 1}, {-30, 0, 20, 1}, {-30, 0, 60, 1}, {-50, 0, 60, 1}};
  const bool flagged[4] = {true, true, true, false};
  int i = 0;
  for (CLinkNode* n = m_course->m_pOBPiles[0].GetHead(); n; n = n->next, ++i) {
    auto* pile = static_cast<COBPileNode*>(n);
    EXPECT_EQ(pile->m_pModel->m_bVisible, flagged[i] ? 1 : 0) << i;
    EXPECT_FLOAT_EQ(pile->m_pModel->GetMatrix()->m[3][0], points[i].x) << i;
    EXPECT_FLOAT_EQ(pile->m_pModel->GetMatrix()->m[3][2], points[i].z) << i;
    EXPECT_EQ(SweepObjects(points[i].x, 0.7f, points[i].z - 1, points[i].z + 1), flagged[i]) << i;
    EXPECT_EQ(pile->m_pModel->m_Model.GetCloneBase(), &base->m_Model) << i;
    EXPECT_EQ(pile->m_pModel->GetParent(), nullptr) << i;
  }
  EXPECT_EQ(m_course->m_pOBPileCollision->m_partCount, 3);
  EXPECT_FALSE(SweepObjects(-40, 0.7f, 0, 80));
}

TEST_F(CourseLoad, ProgressRisesToItsMarks) {
  struct Row {
    int trees;
    int progress;
  } rows[] = {{0, 55}, {1, 95}, {3, 94}};  // 45 + 10, then 40 shared out, each share cut to an integer
  for (const Row& r : rows) {
    std::filesystem::remove_all(Dir() / "maingame");
    fixtures::CourseHoleDesc desc;
    desc.trees = r.trees;
    fixtures::WriteCourseHole(Dir().Path(), desc);
    ASSERT_TRUE(Load(desc)) << r.trees;
    EXPECT_EQ(m_course->GetLoadProgress(), r.progress) << r.trees;
    EXPECT_EQ(m_course->m_nTreeCount, r.trees);
    m_course.reset();
  }
}

// A missing or damaged file fails the load with one line naming it.
TEST_F(CourseLoad, MissingOrDamagedArchivesFailTheLoadWithOneLine) {
  const std::string stem = fixtures::CourseHoleStem(6, 0, 0);
  const std::string folder = "maingame/course/" + stem + "/";
  struct Row {
    std::string file;
    bool damage;  // else removed
    const char* says;
  } rows[] = {
      {"maingame/hep/course07_01_a.hep", false, "is missing"},
      {folder + stem + ".lza", false, "is missing"},
      {folder + stem + ".lza", true, "is damaged"},
      {folder + stem + "_tm2.lza", true, "is damaged"},
      {folder + stem + "_pld.ala", false, "is missing"},
      {folder + stem + "_pld.ala", true, "is damaged"},
      {folder + stem + "_obj.ala", false, "is missing"},
      {folder + stem + ".col", false, "is missing"},
      {folder + stem + ".col", true, "is damaged"},
      {"maingame/tree/tree_anm.lza", false, "is missing"},
      {"maingame/tree/tree_anm.lza", true, "is damaged"},
  };
  for (const Row& r : rows) {
    std::filesystem::remove_all(Dir() / "maingame");
    fixtures::WriteCourseHole(Dir().Path());
    if (r.damage) {
      fixtures::Bytes bytes = fixtures::ReadBytes(Dir() / r.file);
      bytes.resize(bytes.size() / 2);
      bytes[1] ^= 0x55;
      fixtures::WriteBytes(Dir() / r.file, bytes);
    } else {
      std::filesystem::remove(Dir() / r.file);
    }
    LogTail log(m_log);
    EXPECT_FALSE(Load()) << r.file;
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u) << r.file;
    EXPECT_EQ(lines[0], "course: \"" + r.file + "\" " + r.says + "\n");
    m_course.reset();
  }
}

// A course pack whose model box is ten million units wide (one damaged float) loads without its
// boundary walls, with one line, instead of tracing for hours; a pack that claims more than the heap
// can give for its unpacked image is refused with one line instead of stopping the game.
TEST_F(CourseLoad, AHugeBoxOrUnpackedSizeInTheCoursePackIsRefusedWithOneLine) {
  fixtures::CourseHoleDesc wide;
  wide.boxWidth = 1e7f;
  fixtures::WriteCourseHole(Dir().Path(), wide);
  LogTail log(m_log);
  ASSERT_TRUE(Load(wide));
  std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "course: the course model's box (1e+07 by 220) is wider than a hole; no boundary walls\n");
  EXPECT_EQ(m_course->m_Walls.GetCount(), 0);
  m_course.reset();

  std::filesystem::remove_all(Dir() / "maingame");
  fixtures::WriteCourseHole(Dir().Path());
  const std::string pack = "maingame/course/c07_h01_a/c07_h01_a.lza";
  fixtures::Bytes bytes = fixtures::ReadBytes(Dir() / pack);
  fixtures::PutU32(bytes.data(), 8, 0x7FFFFFF0u);  // block 0's unpacked size
  fixtures::WriteBytes(Dir() / pack, bytes);
  EXPECT_FALSE(Load());
  lines = log.Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "course: \"" + pack + "\" is damaged\n");
}

TEST_F(CourseLoad, AModelListNamingAMissingEntryFailsTheLoad) {
  fixtures::WriteCourseHole(Dir().Path());
  // The hep names a list the pack does not hold.
  const std::string hep = "maingame/hep/course07_01_a.hep";
  fixtures::Bytes text = fixtures::ReadBytes(Dir() / hep);
  std::string s(text.begin(), text.end());
  s.replace(s.find("c07_h01_a.txt"), 13, "c07_h01_x.txt");
  fixtures::WriteBytes(Dir() / hep, fixtures::Bytes(s.begin(), s.end()));
  LogTail log(m_log);
  EXPECT_FALSE(Load());
  const std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("c07_h01_x.txt"), std::string::npos);
}

TEST_F(CourseLoad, TheEditCourseNeedsTheHoleEditor) {
  LogTail log(m_log);
  fixtures::CourseHoleDesc desc;
  desc.course = 7;
  EXPECT_FALSE(Load(desc));
  const std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "course: the edit course cannot be built without the hole editor\n");
}

TEST_F(CourseLoad, OtherCoursesLoadNoIntroCamera) {
  fixtures::CourseHoleDesc desc;
  desc.course = 2;
  fixtures::WriteCourseHole(Dir().Path(), desc);
  ASSERT_TRUE(Load(desc));
  EXPECT_FALSE(m_round->m_intro->HasPlugCamera());
}

}  // namespace
