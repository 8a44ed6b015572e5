/*
 * Runs a loaded course frame by frame and checks what Update, ApplyWeather, SaveState,
 * RestoreState and PlaceObjects do to it. The fixture writes a generated hole to a scratch folder,
 * loads it, and stands in for the round with a stub that owns the cameras, lights and fogs. Tests
 * set wind in the current hole's record or move the stub's view, step the course, then read its
 * fields and scene nodes. The game state and the round must exist before the course loads and
 * outlive it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CourseRoundStub.h"
#include "CourseTestEnv.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "fixtures/CourseHole.h"
#include "fixtures/HepText.h"

namespace {

using L = fixtures::CourseHoleLayout;

class CourseFrame : public CourseTestEnv {
 protected:
  // The course number is set before Load because the file names derive from it; 6 matches the hole
  // that WriteCourseHole generates by default. A failed ASSERT here makes gtest skip the test
  // body, so the tests can use the course's models unchecked.
  void SetUp() override {
    CourseTestEnv::SetUp();
    m_state = std::make_unique<CGameState>();
    g_pGameState = m_state.get();
    m_round = std::make_unique<CourseRoundStub>(fixtures::CourseMainPack());
    fixtures::WriteCourseHole(Dir().Path());
    m_course = std::make_unique<Course>();
    m_course->m_nCourse = 6;
    ASSERT_TRUE(m_course->Load());
  }
  // The course goes first, since its nodes hang under the stub's camera and point at its lights
  // and fogs. The base class comes last because it checks the heap's use, which must not still
  // include the course.
  void TearDown() override {
    m_course.reset();
    m_round.reset();
    g_pGameState = nullptr;
    CourseTestEnv::TearDown();
  }
  HoleInfo& Hole() { return *m_state->GetCurrentHoleInfo(); }
  // Points into the first holder of the course's tree list, so it is valid only while m_course
  // lives.
  CModelNode* Tree() { return &static_cast<CCourseModelHolder*>(m_course->m_TreeList.GetHead())->m_Model; }

  std::unique_ptr<CGameState> m_state;
  std::unique_ptr<CourseRoundStub> m_round;
  std::unique_ptr<Course> m_course;
};

TEST_F(CourseFrame, CloudDriftsWithTheWindAndTheFrameAdvances) {
  Hole().m_ucWindSpeed = 5;
  Hole().m_fWindDir = 0.5f;
  Course& c = *m_course;
  EXPECT_EQ(c.m_nFrame, 0);
  c.Update();
  EXPECT_EQ(c.m_nFrame, 1);
  // The wind direction is in radians and the cloud's in degrees with the sign turned: 0.5 becomes
  // about -28.65.
  EXPECT_FLOAT_EQ(c.m_fCloudDirection, 0.5f * -57.29578f);
  EXPECT_FLOAT_EQ(c.m_fCloudSpeed, 5.0f);
  // At wind speed 5 one update adds half a cloud frame, so the ten updates of this test end at
  // 5.0.
  EXPECT_FLOAT_EQ(c.m_fCloudFrame, 0.5f);
  EXPECT_FLOAT_EQ(c.m_pCloud->m_Frame.m_fSpeed, 0.5f);
  // The cloud is turned about y by the direction (in degrees).
  const float a = c.m_fCloudDirection * 0.017453292f;
  EXPECT_NEAR(c.m_pCloud->GetMatrix()->m[0][0], std::cos(a), 1e-5f);
  EXPECT_NEAR(std::fabs(c.m_pCloud->GetMatrix()->m[0][2]), std::fabs(std::sin(a)), 1e-5f);
  for (int i = 0; i < 9; ++i) c.Update();
  EXPECT_EQ(c.m_nFrame, 10);
  EXPECT_NEAR(c.m_fCloudFrame, 5.0f, 1e-4f);
}

// The sway phase gains speed x 0.085 + 0.15 a frame; each whole turn is one sway frame.
TEST_F(CourseFrame, SwayFramesFollowTheWind) {
  // Wind 2 shows that the remainder is carried over: ten steps of 0.32 make 3.2, hence three sway
  // frames. Restarting the phase at zero would need four updates a turn and give only two. Wind 0
  // lies on the edge, as twenty steps of 0.15 come to a nominal 3.0 but count as two turns, so a
  // change in how the phase is summed can alter that row.
  struct Row {
    int wind;
    int frames;
    int swayFrames;
  } rows[] = {{0, 20, 2}, {10, 10, 10}, {2, 10, 3}};  // 0.15, 1.0, 0.32 a frame
  for (const Row& r : rows) {
    Hole().m_ucWindSpeed = static_cast<std::uint8_t>(r.wind);
    // The rows share one course, so phase and count both start again from zero.
    m_course->m_fSwayPhase = 0.0f;
    m_course->m_nSwayFrame = 0;
    for (int i = 0; i < r.frames; ++i) m_course->Update();
    EXPECT_EQ(m_course->m_nSwayFrame, r.swayFrames) << r.wind;
  }
}

TEST_F(CourseFrame, WithoutWindTheObstaclesHoldTheirFrameAndTheCloudStands) {
  Hole().m_ucWindSpeed = 3;
  for (int i = 0; i < 10; ++i) m_course->Update();
  const float cloud = m_course->m_fCloudFrame;
  // The trees are clones of the obstacle model, which carries the sway for all of them.
  const float obstacle = m_course->m_ppObstacles[0]->m_pModel->m_Frame.m_fCurrent;
  EXPECT_GT(obstacle, 0.0f);
  Hole().m_ucWindSpeed = 0;
  // The phase still gains 0.15 an update without wind, about 4.5 over these thirty, which carries
  // the sway count past the frame the obstacle holds.
  for (int i = 0; i < 30; ++i) m_course->Update();
  EXPECT_FLOAT_EQ(m_course->m_fCloudFrame, cloud);
  EXPECT_FLOAT_EQ(m_course->m_ppObstacles[0]->m_pModel->m_Frame.m_fCurrent, obstacle);
  EXPECT_GT(m_course->m_nSwayFrame, static_cast<int>(obstacle));  // the phase ran on
}

TEST_F(CourseFrame, RestoreStateReturnsToTheSavedFrames) {
  Hole().m_ucWindSpeed = 4;
  for (int i = 0; i < 7; ++i) m_course->Update();
  // Seven updates at wind 4 add 0.49 each, 3.43 in all, so the saved sway frame is 3 and a restore
  // cannot be mistaken for a reset to zero.
  m_course->SaveState();
  const int frame = m_course->m_nFrame, sway = m_course->m_nSwayFrame;
  const float cloud = m_course->m_fCloudFrame;
  for (int i = 0; i < 25; ++i) m_course->Update();
  EXPECT_NE(m_course->m_nFrame, frame);
  m_course->RestoreState();
  EXPECT_EQ(m_course->m_nFrame, frame);
  EXPECT_EQ(m_course->m_nSwayFrame, sway);
  EXPECT_FLOAT_EQ(m_course->m_fCloudFrame, cloud);
}

// Weathers 2 and 3 use records 3 and 2; the lights and fogs take the record's colours.
TEST_F(CourseFrame, ApplyWeatherMapsRecordsLightsAndFogs) {
  const CHep& hep = *m_course->m_pHep;
  const int records[4] = {0, 1, 3, 2};
  for (int w = 0; w < 4; ++w) {
    m_course->ApplyWeather(w);
    const CourseWeatherValues& v = m_course->GetWeatherValues();
    const int rec = records[w];
    EXPECT_EQ(v.record, rec);
    EXPECT_EQ(m_course->m_nWeatherRecord, rec);
    const HepWeatherEnv& env = hep.m_Weather[rec];
    // Colour bytes are scaled to 0..1 and alpha is set to 1, so lights with another alpha are
    // adjusted by hand below.
    auto colour = [](const HepColor& c) { return Vector4{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f}; };
    auto expectNear = [](const Vector4& a, const Vector4& b, const char* what) {
      EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
      EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
      EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
      EXPECT_NEAR(a.w, b.w, 1e-5f) << what;
    };
    expectNear(v.light1.colour, colour(env.m_Ambient[1].m_Color), "light 1");
    expectNear(v.light1.colour2, colour(env.m_Ambient[5].m_Color), "light 1 second");
    // Light 11 is light 1's colour times 0.9, alpha included.
    const Vector4 c11 = colour(env.m_Ambient[1].m_Color);
    expectNear(v.light11.colour, {c11.x * 0.9f, c11.y * 0.9f, c11.z * 0.9f, 0.9f}, "light 11");
    expectNear(v.light2, colour(env.m_Ambient[0].m_Color), "light 2");
    expectNear(v.light3, colour(env.m_Ambient[3].m_Color), "light 3");
    expectNear(v.light4, colour(env.m_Ambient[2].m_Color), "light 4");
    // Light 9 shares light 4's colour and differs only in its alpha of 0.4.
    Vector4 tree = colour(env.m_Ambient[2].m_Color);
    tree.w = 0.4f;
    expectNear(v.light9, tree, "light 9");
    // The light stands at the hep's position and points along it.
    EXPECT_FLOAT_EQ(v.light1.position.x, 100.0f);
    // The direction is the position (100, 200, 100) made unit length: the length is about 244.9,
    // so y is about 0.816 and x about 0.408.
    const float n = std::sqrt(100.0f * 100 + 200 * 200 + 100 * 100);
    EXPECT_NEAR(v.light1.direction.y, 200.0f / n, 1e-5f);
    // The round's light nodes take them.
    expectNear(m_round->m_light[2]->m_vAmbient, v.light2, "node 2");
    expectNear(m_round->m_light[9]->m_vAmbient, v.light9, "node 9");
    expectNear(m_round->m_light[1]->m_vAmbient, v.light1.colour, "node 1");
    // A node's ambient takes the first colour and its first light the second; swapping them would
    // fail here.
    expectNear(m_round->m_light[1]->m_Light[0].colour, v.light1.colour2, "node 1 light");
    expectNear(m_round->m_light[11]->m_Light[0].colour, v.light11.colour2, "node 11 light");
    EXPECT_NEAR(m_round->m_light[11]->m_Light[0].direction.x, 100.0f / n, 1e-5f);
    for (int f = 0; f < 2; ++f) {
      const CFogNode& fog = *m_round->m_fog[f];
      EXPECT_EQ(fog.m_r, env.m_Fog[f].m_Color.r) << w << f;
      EXPECT_EQ(fog.m_g, env.m_Fog[f].m_Color.g) << w << f;
      EXPECT_FLOAT_EQ(fog.m_fNear, env.m_Fog[f].m_fStart) << w << f;
      EXPECT_FLOAT_EQ(fog.m_fFar, env.m_Fog[f].m_fFar) << w << f;
    }
  }
  // The fixture gives each record its own fog colour, so the exchange shows.
  m_course->ApplyWeather(2);
  // The loop ended on weather 3, so this value also shows that a later call replaces the earlier
  // fog.
  EXPECT_EQ(m_round->m_fog[0]->m_r, 153);
}

TEST_F(CourseFrame, PlacedObjectsHideInRain) {
  auto* object = new CPlacedObject;
  m_course->m_PlacedObjects.Append(object);
  for (int w : {0, 1, 2, 3}) {
    m_course->ApplyWeather(w);
    // Visibility is read after both calls, so the test does not fix which of them changes it.
    m_course->Update();
    EXPECT_EQ(object->m_Model.m_bVisible, w < 2 ? 1 : 0) << w;
  }
}

TEST_F(CourseFrame, ATreeInFrontOfTheViewIsDrawnLast) {
  // The view stands 2 units before the tree, then 20 units away further down, which moves the tree
  // between its two ways of being drawn.
  m_round->SetView({L::kTreeX, 5, L::kTreeZ - 2, 1});
  m_course->Update();
  EXPECT_EQ(Tree()->GetPriority(), 256);
  // Near the view the second attachment is light node 9, the one with alpha 0.4, in place of the
  // fog node used at a distance.
  EXPECT_EQ(Tree()->m_pAttachA, m_round->m_light[4].get());
  EXPECT_EQ(Tree()->m_pAttachB, m_round->m_light[9].get());
  // Drawn on its own; far again, by its obstacle model, which stands in the scene for its trees.
  CModelNode* obstacle = m_course->m_ppObstacles[0]->m_pModel;
  EXPECT_EQ(Tree()->GetParent(), m_round->m_camera[0].get());
  // The same tree must also switch back: its parent is cleared again, so that it is not drawn both
  // by itself and through the obstacle model.
  m_round->SetView({L::kTreeX, 5, L::kTreeZ - 20, 1});
  m_course->Update();
  EXPECT_EQ(Tree()->GetPriority(), 160);
  EXPECT_EQ(Tree()->m_pAttachB, m_round->m_fog[0].get());
  EXPECT_EQ(Tree()->GetParent(), nullptr);
  EXPECT_EQ(obstacle->GetParent(), m_round->m_camera[0].get());
}

TEST_F(CourseFrame, PlaceObjectsPutsPilesBackOnTheirPoints) {
  auto* pile = static_cast<COBPileNode*>(m_course->m_pOBPiles[0].GetHead());
  // Moving the pile away first makes sure that PlaceObjects does the work, since loading has
  // already put it on its point at x -50, z 20.
  COBPile::MovePile(pile, {1, 2, 3, 1});
  EXPECT_FLOAT_EQ(pile->m_pModel->GetMatrix()->m[3][0], 1.0f);
  m_course->PlaceObjects();
  EXPECT_FLOAT_EQ(pile->m_pModel->GetMatrix()->m[3][0], -50.0f);
  EXPECT_FLOAT_EQ(pile->m_pModel->GetMatrix()->m[3][2], 20.0f);
}

}  // namespace
