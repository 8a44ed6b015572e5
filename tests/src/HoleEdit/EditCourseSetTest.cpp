// The holder of the edit courses: the saved header, attachments, loading and storing a hole, and the
// placed objects of the current hole.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>

#include "EditedHole.h"
#include "Game/GameData/GameState.h"
#include "GameRand.h"
#include "HoleEdit/BuiltGroundHeight.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/HoleEditPlacedObject.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/DeferredDelete.h"
#include "Lib/Scene/ModelNode.h"
#include "qmk/console/ConsoleClock.h"

namespace {

using fixtures::EditHole;

struct HolderTest : testing::Test {
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    m_state = std::make_unique<CGameState>();
    g_pGameState = m_state.get();
    m_state->m_pEditCourseSet = m_set = new EditCourseSet;
    m_set->CreateCourses();
  }
  void TearDown() override {
    delete m_set;
    // Released object models go after their countdown.
    for (int frame = 0; frame < 5; ++frame) CDeferredDeleteList::Get()->Update();
    g_pGameState = nullptr;
  }
  HoleEditData& Hole(int course, int hole) { return *m_set->GetHole(course, hole); }
  void Put(int course, int hole, const EditHole& bytes) {
    std::memcpy(static_cast<void*>(&Hole(course, hole)), bytes.Bytes().data(), EditHole::kSize);
  }

  std::unique_ptr<CGameState> m_state;
  EditCourseSet* m_set = nullptr;
};

TEST_F(HolderTest, NewHolderAndItsCourses) {
  EXPECT_EQ(EditCourseSet::Get(), m_set);
  EXPECT_EQ(m_set->m_anGenerate[0], 1);
  EXPECT_EQ(m_set->m_anGenerate[3], 0);
  EXPECT_EQ(m_set->m_nObjectCount, 0);
  EXPECT_EQ(m_set->m_pCourse[0]->m_nCourseSetting, 0);
  EXPECT_EQ(m_set->m_pCourse[1]->m_nCourseSetting, 1);
  EXPECT_EQ(m_set->GetHole(2, 0), nullptr);
  EXPECT_EQ(m_set->GetHole(0, 18), nullptr);
  m_set->m_nHole = 5;
  EXPECT_EQ(m_set->GetCurrentHole(), &Hole(0, 5));
}

// The header: complete flags (all 18 holes created and valid), settings and names at their offsets;
// the area-guide byte in its reserved tail is cleared.
TEST_F(HolderTest, HeaderFromBothCourses) {
  for (int h = 0; h < 18; ++h) Put(0, h, EditHole::Varied());
  for (int h = 0; h < 18; ++h) Put(1, h, EditHole::Varied());
  Hole(1, 17).m_bValid = 0;
  m_set->m_pCourse[1]->m_nCourseSetting = 9;
  std::strcpy(m_set->m_pCourse[1]->m_szName, "B");
  m_set->m_aucHeader[EDIT_HEADER_AREA_GUIDE] = 1;
  m_set->BuildHeader();
  EXPECT_EQ(m_set->m_uCompleteMask, 1u);
  EXPECT_EQ(m_set->m_aucHeader[0], 1);
  EXPECT_EQ(m_set->m_aucHeader[1], 0);
  std::int32_t setting = 0;
  std::memcpy(&setting, m_set->m_aucHeader + 8, 4);
  EXPECT_EQ(setting, 9);
  EXPECT_STREQ(reinterpret_cast<const char*>(m_set->m_aucHeader + 12), "エディットコース１");
  EXPECT_STREQ(reinterpret_cast<const char*>(m_set->m_aucHeader + 76), "B");
  EXPECT_EQ(m_set->m_aucHeader[EDIT_HEADER_AREA_GUIDE], 0);
  // Course B complete as well; a hole not created makes a course incomplete however valid it is.
  Hole(1, 17).m_bValid = 1;
  m_set->BuildHeader();
  EXPECT_EQ(m_set->m_uCompleteMask, 3u);
  Hole(0, 0).m_bCreated = 0;
  m_set->BuildHeader();
  EXPECT_EQ(m_set->m_uCompleteMask, 2u);
  EXPECT_EQ(m_set->m_aucHeader[0], 0);
}

TEST_F(HolderTest, LoadHoleMakesTheCurrentHoleTheEditedOne) {
  EditHole varied = EditHole::Varied();
  varied.PutU8(2, 1).PutI32(EditHole::kWorkWord, 0x1000).PutU8(0x60CC, 1);
  Put(0, 3, varied);
  m_set->m_nHole = 3;
  WorkCell* stale = NewWorkGrid();
  Hole(0, 3).AttachWork(stale);
  m_set->LoadHole();
  const HoleEditData& hole = Hole(0, 3);
  EXPECT_EQ(m_set->m_nObjectCount, 3);
  EXPECT_EQ(static_cast<HoleEditPlacedObject*>(m_set->m_Objects.GetHead())->m_Object.m_nKind, 0);
  EXPECT_EQ(static_cast<HoleEditPlacedObject*>(m_set->m_Objects.GetTail())->m_Object.m_vScale.x, 1.5f);
  EXPECT_EQ(hole.m_bModified, 0);
  EXPECT_EQ(hole.m_bUndo, 0);
  EXPECT_EQ(hole.m_pWork, 0u);
  EXPECT_EQ(hole.GetWork(), nullptr);
  EXPECT_EQ(
      std::memcmp(hole.m_usCell, EditHole::Varied().Bytes().data() + EditHole::kCells, sizeof hole.m_usCell),
      0);
  DeleteWorkGrid(stale);

  // A hole not created gets the default terrain and no objects.
  EditHole painted;
  painted.Paint(10, 10, 20, 20, EditHole::kGreen).Object(3, 0, 0, 0);
  Put(0, 4, painted);
  m_set->m_nHole = 4;
  m_set->LoadHole();
  EXPECT_EQ(m_set->m_nObjectCount, 0);
  for (std::uint16_t cell : Hole(0, 4).m_usCell) ASSERT_EQ(cell, HOLE_DEFAULT_CELL);

  // A refused record (par 9, a damaged file) is edited as an empty hole.
  TestLog log;
  Put(0, 5, EditHole::Varied().PutI32(EditHole::kPar, 9));
  m_set->m_nHole = 5;
  m_set->LoadHole();
  EXPECT_EQ(log.Take().size(), 1u);
  EXPECT_EQ(Hole(0, 5).m_nPar, 4);
  EXPECT_EQ(Hole(0, 5).m_bCreated, 0);
  EXPECT_EQ(m_set->m_nObjectCount, 0);
}

// Storing keeps at most 75 of the instances, validates and packs the work grid, and stamps the date
// in BCD.
TEST_F(HolderTest, StoreHoleKeepsSeventyFiveObjects) {
  Put(0, 0, EditHole::Varied());
  m_set->LoadHole();
  m_set->ClearObjects();
  for (int i = 0; i < 80; ++i) {
    HoleEditPlacedObject* object = m_set->AddObject(nullptr, i % 22, nullptr);
    object->m_Object.m_vPos = {static_cast<float>(i), 10.0f, 0.0f, 1.0f};
  }
  EXPECT_EQ(m_set->m_nObjectCount, 80);
  m_set->m_pWork = NewWorkGrid();
  HoleEditData& hole = Hole(0, 0);
  hole.Expand(m_set->m_pWork);
  hole.AttachWork(m_set->m_pWork);
  hole.AnalyseRegions();
  m_set->m_pWork[31 + 62 * 100].m_sHeight = 1234;
  // Unmodified: nothing happens.
  m_set->StoreHole(0, 0);
  EXPECT_EQ(hole.m_nObjectCount, 3);
  EXPECT_EQ(m_set->m_bUnsaved, 0);

  hole.m_bModified = 1;
  std::uint8_t before[8], after[8];
  ConsoleClockRead(before);
  m_set->StoreHole(0, 0);
  ConsoleClockRead(after);
  EXPECT_EQ(hole.m_nObjectCount, 75);
  EXPECT_EQ(hole.m_Object[74].m_vPos.x, 74.0f);
  EXPECT_EQ(hole.m_Object[74].m_nKind, 74 % 22);
  EXPECT_EQ(hole.m_usCell[31 + 62 * 100], 1234 << 4 | SURFACE_FAIRWAY);
  EXPECT_EQ(m_set->m_bUnsaved, 1);
  EXPECT_EQ(hole.m_bValid, 1);
  // The clock's year, month and day (unless the day turned during the store).
  if (std::memcmp(before + 5, after + 5, 3) == 0) {
    EXPECT_EQ(hole.m_ucDate[0], after[7]);
    EXPECT_EQ(hole.m_ucDate[1], after[6]);
    EXPECT_EQ(hole.m_ucDate[2], after[5]);
  }
  for (std::uint8_t b : hole.m_ucDate) EXPECT_TRUE((b & 15) <= 9 && (b >> 4) <= 9) << int(b);
  EXPECT_GE(hole.m_ucDate[1], 0x01);
  EXPECT_LE(hole.m_ucDate[1], 0x12);

  // A hole stored while not created is never valid.
  m_set->ClearObjects();
  hole.m_bCreated = 0;
  hole.m_bValid = 1;
  m_set->StoreHole(0, 0);
  EXPECT_EQ(hole.m_bValid, 0);
  hole.Detach();
}

int g_randValue = 0;
int FixedRand() { return g_randValue; }

TEST_F(HolderTest, NewObjectsFaceARandomYawOrTheMarkersWay) {
  const GameRandSource previous = GameRandSetSource(&FixedRand);
  struct Case {
    int kind, rand;
    float yaw;
  } const cases[] = {
      {0, 0, -180.0f}, {21, 32767, 180.0f}, {5, 16383, -0.0054931641f}, {22, 0, 180.0f}, {25, 99, 180.0f}};
  for (const Case& c : cases) {
    g_randValue = c.rand;
    HoleEditPlacedObject* object = m_set->AddObject(nullptr, c.kind, nullptr);
    EXPECT_EQ(object->m_Object.m_nKind, c.kind);
    EXPECT_NEAR(object->m_Object.m_vRot.y, c.yaw, 1e-4f) << c.kind;
    EXPECT_EQ(object->m_Object.m_vScale.z, 1.0f);
    // The model turns by the wrapped angle in radians.
    EXPECT_NEAR(object->m_pModel->m_vRotation.y, WrapDegrees(c.yaw) * 0.017453292f, 1e-6f);
  }
  GameRandSetSource(previous);
  EXPECT_EQ(m_set->m_nObjectCount, 5);
  // A record is copied as it is; the model's angle wraps into -180..180.
  HoleEditObject record{};
  record.m_nKind = 7;
  record.m_vPos = {10, 2, -30, 1};
  record.m_vRot = {0, 540, 0, 1};
  record.m_vScale = {2, 2, 2, 1};
  HoleEditPlacedObject* copy = m_set->AddObject(nullptr, 0, &record);
  EXPECT_EQ(copy->m_Object.m_vRot.y, 540.0f);
  EXPECT_FLOAT_EQ(copy->m_pModel->m_vRotation.y, 3.1415927f);
  EXPECT_FLOAT_EQ(copy->m_mMatrix.m[3][2], -30.0f);
  EXPECT_FLOAT_EQ(copy->m_mMatrix.m[1][1], 2.0f);
  m_set->RemoveObject(copy);
  EXPECT_EQ(m_set->m_nObjectCount, 5);
  m_set->ClearObjects();
  EXPECT_EQ(m_set->m_nObjectCount, 0);
  EXPECT_EQ(m_set->m_Objects.GetHead(), nullptr);
  EXPECT_EQ(WrapDegrees(1e30f) >= -180.0f && WrapDegrees(1e30f) <= 180.0f, true);
}

TEST_F(HolderTest, PickTakesTheNearestAndKeepsTheEarlierOnATie) {
  HoleEditData& hole = Hole(0, 0);
  EXPECT_EQ(m_set->PickObject({0, 0, 0, 1}, hole), nullptr);
  HoleEditPlacedObject* a = m_set->AddObject(nullptr, 1, nullptr);
  a->m_Object.m_vPos = {10, 50, 0, 1};  // height does not count
  HoleEditPlacedObject* b = m_set->AddObject(nullptr, 2, nullptr);
  b->m_Object.m_vPos = {-10, 0, 0, 1};
  EXPECT_EQ(m_set->PickObject({0, 0, 0, 1}, hole), a);
  EXPECT_EQ(m_set->PickObject({-6, 0, 1, 1}, hole), b);
  // The pin at the same distance as the object stays behind it; nearer, its marker is returned there.
  hole.m_vPin = {0, 3, 10, 1};
  EXPECT_EQ(m_set->PickObject({0, 0, 0, 1}, hole), a);
  HoleEditPlacedObject* marker = m_set->PickObject({0, 0, 8, 1}, hole);
  ASSERT_NE(marker, nullptr);
  EXPECT_NE(marker, a);
  EXPECT_EQ(marker->m_Object.m_vPos.z, 10.0f);
  hole.m_vTarget[1] = {0, 0, 20, 1};  // after an unset first target, still a candidate
  HoleEditPlacedObject* target = m_set->PickObject({0, 0, 19, 1}, hole);
  EXPECT_EQ(target->m_Object.m_vPos.z, 20.0f);
  EXPECT_NE(target, marker);
}

float Ground(const HoleEditData&, const Vector4& p) { return p.x * 0.5f; }

TEST_F(HolderTest, DroppedObjectsFollowTheBuiltGround) {
  HoleEditPlacedObject* object = m_set->AddObject(nullptr, 3, nullptr);
  object->m_Object.m_vPos = {8, 99, 4, 1};
  const BuiltGroundHeightQuery previous = SetBuiltGroundHeightQuery(&Ground);
  // A hole not created: nothing moves.
  m_set->DropObjects();
  EXPECT_EQ(object->m_Object.m_vPos.y, 99.0f);
  Hole(0, 0).m_bCreated = 1;
  m_set->DropObjects();
  EXPECT_EQ(object->m_Object.m_vPos.y, 4.0f);
  EXPECT_EQ(object->m_pModel->m_vTranslation.y, 4.0f);
  EXPECT_FLOAT_EQ(object->m_mMatrix.m[3][1], 4.0f);
  SetBuiltGroundHeightQuery(previous);
}

TEST_F(HolderTest, ClearAttachmentsDetachesEveryRecord) {
  WorkCell* grid = NewWorkGrid();
  Hole(1, 17).AttachWork(grid);
  Hole(0, 2).AttachUndo(grid);
  Hole(1, 17).m_pWork = 0xDEAD;
  Hole(0, 2).m_pUndo = 0xBEEF;
  m_set->ClearAttachments();
  EXPECT_EQ(Hole(1, 17).GetWork(), nullptr);
  EXPECT_EQ(Hole(0, 2).GetUndo(), nullptr);
  EXPECT_EQ(Hole(1, 17).m_pWork, 0u);
  EXPECT_EQ(Hole(0, 2).m_pUndo, 0u);
  DeleteWorkGrid(grid);
}

// Courses read from a file: a name that fills its field is ended inside it, a sky the loader does not
// have is sky 0, and sound fields stay as they were.
TEST_F(HolderTest, ReadCoursesHaveTheirNamesEndedAndTheirSkiesBounded) {
  EditCourse& a = *m_set->m_pCourse[0];
  EditCourse& b = *m_set->m_pCourse[1];
  std::memset(a.m_szName, 'N', sizeof a.m_szName);
  const struct { std::int32_t read, taken; } skies[] = {{-1, 0}, {0, 0}, {3, 3}, {4, 0}, {0x7FFFFFFF, 0}};
  for (const auto& sky : skies) {
    a.m_nSky = sky.read;
    b.m_nSky = 2;
    m_set->TakeReadCourses();
    EXPECT_EQ(a.m_nSky, sky.taken) << sky.read;
    EXPECT_EQ(b.m_nSky, 2);
  }
  EXPECT_EQ(std::strlen(a.m_szName), sizeof a.m_szName - 1);
  EXPECT_STREQ(b.m_szName, EditCourse(1).m_szName);
}

// A record made where an earlier one lived starts unattached.
TEST_F(HolderTest, ANewRecordIsNotAttached) {
  WorkCell* grid = NewWorkGrid();
  alignas(HoleEditData) static unsigned char storage[sizeof(HoleEditData)];
  auto* first = new (storage) HoleEditData;
  first->AttachWork(grid);
  auto* second = new (storage) HoleEditData;
  EXPECT_EQ(second->GetWork(), nullptr);
  DeleteWorkGrid(grid);
}

}  // namespace
