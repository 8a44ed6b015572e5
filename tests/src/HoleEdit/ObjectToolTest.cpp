// The edit page's object tool on the laid-out test hole: the footprint and the highlight strip,
// placing by a fresh circle press, scaling within the kind's volume limits, turning, choosing a kind
// by triangle, deleting objects and targets, and the refusals for a full hole.
#include <cfloat>
#include <cmath>
#include <set>
#include <utility>

#include "CourseEdit/treeanime/BoundBox.h"
#include "EditPageEnv.h"
#include "HoleEdit/EditorParts.h"
#include "HoleEdit/HoleEditPlacedObject.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/ModelNode.h"

namespace {

// Every kind's model is a box 2 m across and 4 m high standing on its origin (16 m3 at scale 1);
// every marker's a box 2 m across and 1 m high.
CModelNode* g_pModel = nullptr;
HoleEditPlacedObject* g_pMarkers = nullptr;

CModelNode* ObjectModel(int) { return g_pModel; }
HoleEditPlacedObject* Marker(int index) { return index >= 0 && index < 7 ? &g_pMarkers[index] : nullptr; }
const HoleEditPartHooks kHooks = {nullptr, nullptr, nullptr, ObjectModel, Marker};

void SetBounds(CModelNode& model, float halfWidth, float height) {
  model.m_vBounds[0] = Vector4{-halfWidth, 0, -halfWidth, 1};
  model.m_vBounds[1] = Vector4{halfWidth, height, halfWidth, 1};
}

class ObjectTool : public EditPageTest {
 protected:
  void SetUp() override {
    EditPageTest::SetUp();
    // In the game heap, as the editor's models are; the kind's model is a clone base.
    m_model = GAME_NEW CModelNodeEx;
    m_model->SetPlugState(1);
    m_model->SetCloneMode(1);
    SetBounds(*m_model, 1.0f, 4.0f);
    g_pModel = m_model;
    m_markers = GAME_NEW HoleEditPlacedObject[7];
    for (int k = 0; k < 7; ++k) {
      m_markers[k].m_pModel = GAME_NEW CModelNodeEx;
      SetBounds(*m_markers[k].m_pModel, 1.0f, 1.0f);
      m_markers[k].m_Object.m_nKind = k == 0 ? 0 : 22 + k;
    }
    g_pMarkers = m_markers;
    HoleEditParts::SetHooks(&kHooks);
    // The hole's three trees as the editor loads them: (-30, -150), kind 11 at (30, 0), (-40, 120).
    for (std::int32_t i = 0; i < Hole()->m_nObjectCount; ++i)
      m_set->AddObject(m_model, Hole()->m_Object[i].m_nKind, &Hole()->m_Object[i])->UpdateTransform(true);
    Open();
    OpenTool(3);
    // Over open fairway, 30 m from the nearest tree.
    SetCursor(Vector4{0, 0, 0, 1});
  }
  void TearDown() override {
    HoleEditParts::SetHooks(nullptr);
    EditPageTest::TearDown();
    for (int k = 0; k < 7; ++k) delete m_markers[k].m_pModel;
    delete[] m_markers;
    delete m_model;
  }
  HoleEditPlacedObject* Last() { return static_cast<HoleEditPlacedObject*>(m_set->m_Objects.GetTail()); }
  // Circle down over the cursor for frames; it stays down.
  void HoldCircle(int frames) {
    Hold(PAD_CIRCLE);
    for (int i = 0; i < frames; ++i) Frame();
  }
  void LetGo() {
    Let(PAD_CIRCLE);
    Frame();
  }

  CModelNodeEx* m_model = nullptr;
  HoleEditPlacedObject* m_markers = nullptr;
};

TEST_F(ObjectTool, TheFootprintIsTheBottomFaceWithItsEdgesInside) {
  CBoundBox box;
  const auto turn = [&](float degrees) {
    Matrix4 m;
    MatUnit(m);
    MatRotY(m, m, degrees * 0.017453292f);
    box.Set(Vector4{-1, 0, -1, 1}, Vector4{1, 4, 1, 1}, m);
    return &box;
  };
  const struct {
    float turn, x, z;
    bool inside;
  } cases[] = {
      {0, 0, 0, true},        {0, 1, 0, true},         {0, 1, 1, true},          {0, -1, -1, true},
      {0, 1.01f, 0, false},   {0, 0, -1.01f, false},   {0, -1.01f, 0.5f, false}, {45, 1.3f, 0, true},
      {45, 1.0f, 0.4f, true}, {45, 1.0f, 0.5f, false}, {45, 0, -1.45f, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HoleEditPageEdit::InFootprint(*turn(c.turn), Vector4{c.x, 50, c.z, 1}), c.inside)
        << c.turn << " (" << c.x << ", " << c.z << ")";
  // The box of a model without bounds (empty bounds run to infinity) takes the cursor in nowhere.
  Matrix4 unit;
  MatUnit(unit);
  box.Set(Vector4{FLT_MAX, FLT_MAX, FLT_MAX, 1}, Vector4{-FLT_MAX, -FLT_MAX, -FLT_MAX, 1}, unit);
  box.m_vCorner[1].x = INFINITY;
  EXPECT_FALSE(HoleEditPageEdit::InFootprint(box, Vector4{0, 0, 0, 1}));
  // A box shrunk to a point takes the cursor in on that point only.
  box.Set(Vector4{0, 0, 0, 1}, Vector4{0, 0, 0, 1}, unit);
  EXPECT_TRUE(HoleEditPageEdit::InFootprint(box, Vector4{0, 3, 0, 1}));
  EXPECT_FALSE(HoleEditPageEdit::InFootprint(box, Vector4{30, 0, 0, 1}));
}

TEST_F(ObjectTool, TheHighlightStripRunsOverAllTwelveEdgesOfTheBox) {
  CBoundBox box;
  Matrix4 m;
  MatUnit(m);
  box.Set(Vector4{-1, 0, -2, 1}, Vector4{1, 4, 2, 1}, m);
  Vector4 strip[HoleEditPageEdit::kBoxVertices];
  HoleEditPageEdit::BoxStrip(box, strip);
  const auto corner = [&](const Vector4& v) {
    for (int k = 0; k < 8; ++k)
      if (v.x == box.m_vCorner[k].x && v.y == box.m_vCorner[k].y && v.z == box.m_vCorner[k].z) return k;
    return -1;
  };
  EXPECT_EQ(corner(strip[0]), 6);
  EXPECT_EQ(corner(strip[19]), 3);
  std::set<std::pair<int, int>> edges;
  for (int i = 0; i + 1 < HoleEditPageEdit::kBoxVertices; ++i) {
    const int a = corner(strip[i]), b = corner(strip[i + 1]);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    const Vector4 &p = strip[i], &q = strip[i + 1];
    // Each step runs along one axis: an edge of the box.
    EXPECT_EQ((p.x != q.x) + (p.y != q.y) + (p.z != q.z), 1) << i;
    edges.insert({std::min(a, b), std::max(a, b)});
  }
  EXPECT_EQ(edges.size(), 12u);
}

TEST_F(ObjectTool, CircleHeldOverEmptyGroundPlacesOneObjectAndHoldsIt) {
  const struct {
    std::int32_t kind;
    float scale;
  } cases[] = {{0, 1.0f}, {4, 1.3f}, {22, 1.0f}};
  for (const auto& c : cases) {
    m_page->m_nObjectKind = c.kind;
    const std::int32_t before = m_set->m_nObjectCount;
    Hold(PAD_CIRCLE);
    Frame();
    EXPECT_EQ(m_page->m_nLastSound, 0) << c.kind;
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(m_set->m_nObjectCount, before + 1) << c.kind;
    HoleEditPlacedObject* placed = Last();
    EXPECT_EQ(m_page->m_pGrabbed, placed);
    EXPECT_EQ(placed->m_Object.m_nKind, c.kind);
    EXPECT_FLOAT_EQ(placed->m_Object.m_vScale.x, c.scale) << c.kind;
    EXPECT_FLOAT_EQ(placed->m_Object.m_vScale.z, c.scale) << c.kind;
    EXPECT_EQ(Hole()->m_bModified, 1);
    // The red box of a held object.
    EXPECT_TRUE(m_page->Markers().box.shown);
    EXPECT_EQ(m_page->Markers().box.color[1], 0);
    LetGo();
    EXPECT_EQ(m_page->m_pGrabbed, nullptr);
    // Over the new object a fresh press takes hold of it and places nothing.
    HoldCircle(3);
    EXPECT_EQ(m_set->m_nObjectCount, before + 1);
    EXPECT_EQ(m_page->m_pGrabbed, placed);
    LetGo();
    // Out of its footprint the white box is gone.
    SetCursor(Vector4{0, 0, 10, 1});
    Frame();
    EXPECT_FALSE(m_page->Markers().box.shown);
    SetCursor(Vector4{0, 0, 0, 1});
    Frame();
    EXPECT_TRUE(m_page->Markers().box.shown);
    EXPECT_EQ(m_page->Markers().box.color[1], 255);
    Hold(PAD_SQUARE);
    Frame();
    Frame();
    Let(PAD_SQUARE);
    Frame();
    EXPECT_EQ(m_set->m_nObjectCount, before);
  }
}

TEST_F(ObjectTool, ScalingKeepsATreesVolumeWithinItsKindsLimits) {
  const struct {
    std::int32_t kind;
    float largest, smallest;
  } cases[] = {{0, 15000.0f, 30.0f}, {1, 15000.0f, 3.0f}};
  for (const auto& c : cases) {
    m_page->m_nObjectKind = c.kind;
    HoldCircle(2);
    HoleEditPlacedObject* tree = m_page->m_pGrabbed;
    ASSERT_NE(tree, nullptr);
    Hold(PAD_UP);
    float volume = 0;
    for (int i = 0; i < 300; ++i) {
      Frame();
      volume = tree->m_Box.GetVolume();
      ASSERT_LE(volume, c.largest) << c.kind << " frame " << i;
    }
    // Within one step of the limit, and held there.
    EXPECT_GT(volume * std::pow((tree->m_Object.m_vScale.x + 0.1f) / tree->m_Object.m_vScale.x, 3.0f),
              c.largest);
    Let(PAD_UP);
    Hold(PAD_DOWN);
    for (int i = 0; i < 300; ++i) {
      Frame();
      volume = tree->m_Box.GetVolume();
      ASSERT_GE(volume, c.smallest) << c.kind << " frame " << i;
    }
    EXPECT_LT(volume * std::pow((tree->m_Object.m_vScale.x - 0.1f) / tree->m_Object.m_vScale.x, 3.0f),
              c.smallest);
    EXPECT_GT(tree->m_Object.m_vScale.x, 0.0f);
    Let(PAD_DOWN);
    LetGo();
    SetCursor(Vector4{0, 0, -20.0f * (c.kind + 1), 1});
  }
}

TEST_F(ObjectTool, TheTeeMarkTurnsButNeverScales) {
  m_page->m_nObjectKind = 22;
  HoldCircle(2);
  HoleEditPlacedObject* mark = m_page->m_pGrabbed;
  ASSERT_NE(mark, nullptr);
  const float yaw = mark->m_Object.m_vRot.y;
  Hold(PAD_UP);
  for (int i = 0; i < 10; ++i) Frame();
  Let(PAD_UP);
  Hold(PAD_LEFT);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FLOAT_EQ(mark->m_Object.m_vScale.x, 1.0f);
  EXPECT_FLOAT_EQ(mark->m_Object.m_vRot.y, WrapDegrees(yaw + 10.0f));
}

TEST_F(ObjectTool, TurningIsOneDegreeAFrameWrappingPast180) {
  const struct {
    float from;
    int button, frames;
    float to;
  } cases[] = {
      {179, PAD_LEFT, 2, -179}, {-179, PAD_RIGHT, 2, 179}, {0, PAD_RIGHT, 5, -5}, {90, PAD_LEFT, 1, 91}};
  HoldCircle(2);
  HoleEditPlacedObject* tree = m_page->m_pGrabbed;
  ASSERT_NE(tree, nullptr);
  for (const auto& c : cases) {
    tree->m_Object.m_vRot.y = c.from;
    Hold(c.button);
    for (int i = 0; i < c.frames; ++i) Frame();
    Let(c.button);
    EXPECT_FLOAT_EQ(tree->m_Object.m_vRot.y, c.to) << c.from;
  }
  // While an object is held, left and right turn it and leave the chosen kind.
  EXPECT_EQ(m_page->m_nObjectKind, 0);
}

TEST_F(ObjectTool, TriangleChoosesTheNearestObjectsKindAndAnyTargetGivesTwentyFive) {
  HoleEditData& hole = *Hole();
  hole.m_vTarget[2] = Vector4{0, 10, 150, 1};
  hole.m_vTarget[3] = Vector4{0, 10, 180, 1};
  const struct {
    Vector4 at;
    std::int32_t kind;
  } cases[] = {{hole.m_vTarget[0], 25},   {hole.m_vTarget[1], 25}, {hole.m_vTarget[2], 25},
               {hole.m_vTarget[3], 25},   {hole.m_vPin, 23},       {hole.m_vTee, 24},
               {Vector4{30, 0, 0, 1}, 11}};
  for (const auto& c : cases) {
    m_page->m_nObjectKind = 3;
    SetCursor(c.at);
    Press(PAD_TRIANGLE);
    EXPECT_EQ(m_page->m_nObjectKind, c.kind) << c.at.x << ", " << c.at.z;
  }
}

TEST_F(ObjectTool, DeletingATargetMovesTheLaterOnesUp) {
  const Vector4 t[4] = {{0, 0, -100, 1}, {0, 0, -50, 1}, {0, 0, 50, 1}, {0, 0, 100, 1}};
  const Vector4 unset{FLT_MAX, 0, 0, 1};
  const struct {
    int set, deleted;
    Vector4 after[4];
  } cases[] = {
      {4, 1, {t[0], t[2], t[3], unset}},
      {4, 3, {t[0], t[1], t[2], unset}},
      {1, 0, {unset, unset, unset, unset}},
  };
  for (const auto& c : cases) {
    for (int k = 0; k < 4; ++k) Hole()->m_vTarget[k] = k < c.set ? t[k] : unset;
    Hole()->m_bModified = 0;
    SetCursor(t[c.deleted]);
    Press(PAD_SQUARE);
    EXPECT_EQ(m_page->m_nLastSound, 2);
    EXPECT_EQ(Hole()->m_bModified, 1);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(Hole()->m_vTarget[k].x, c.after[k].x) << c.set << " " << c.deleted << " " << k;
      EXPECT_EQ(Hole()->m_vTarget[k].z, c.after[k].z) << c.set << " " << c.deleted << " " << k;
    }
  }
}

TEST_F(ObjectTool, TheTeeAndThePinAreSetAndClearedAndTheirMarkersHeld) {
  HoleEditData& hole = *Hole();
  const struct {
    std::int32_t kind;
    Vector4* point;
    int marker;
  } cases[] = {{23, &hole.m_vPin, 1}, {24, &hole.m_vTee, 2}};
  for (const auto& c : cases) {
    SetCursor(*c.point);
    Press(PAD_SQUARE);
    EXPECT_EQ(c.point->x, FLT_MAX) << c.kind;
    m_page->m_nObjectKind = c.kind;
    SetCursor(Vector4{8, 0, -30, 1});
    HoldCircle(1);
    EXPECT_EQ(m_page->m_pGrabbed, &m_markers[c.marker]);
    // Held, the marker and the point follow the cursor.
    SetCursor(Vector4{10, 0, -36, 1});
    Frame();
    EXPECT_FLOAT_EQ(c.point->x, 10.0f) << c.kind;
    EXPECT_FLOAT_EQ(c.point->z, -36.0f) << c.kind;
    LetGo();
  }
}

TEST_F(ObjectTool, A76thObjectAndAFifthTargetAreRefusedWithSoundSeven) {
  while (m_set->m_nObjectCount < HOLE_MAX_OBJECTS) {
    HoleEditPlacedObject* object = m_set->AddObject(m_model, 1, nullptr);
    object->m_Object.m_vPos = Vector4{100, 0, 0, 1};
    object->UpdateTransform(true);
  }
  HoldCircle(1);
  EXPECT_EQ(m_set->m_nObjectCount, HOLE_MAX_OBJECTS);
  EXPECT_EQ(m_page->m_nLastSound, 7);
  EXPECT_EQ(m_page->m_pGrabbed, nullptr);
  LetGo();
  for (int k = 0; k < 4; ++k) Hole()->m_vTarget[k] = Vector4{40, 0, -200.0f + 10 * k, 1};
  m_page->m_nObjectKind = 25;
  HoldCircle(1);
  EXPECT_EQ(m_page->m_nLastSound, 7);
  EXPECT_FLOAT_EQ(Hole()->m_vTarget[3].z, -170.0f);
  LetGo();
  // With a free place the next target takes it.
  Hole()->m_vTarget[2] = Hole()->m_vTarget[3] = Vector4{FLT_MAX, 0, 0, 1};
  HoldCircle(1);
  EXPECT_EQ(m_page->m_nLastSound, 0);
  EXPECT_FLOAT_EQ(Hole()->m_vTarget[2].z, 0.0f);
  EXPECT_EQ(m_page->m_pGrabbed, &m_markers[5]);
}

TEST_F(ObjectTool, TheKindTurnsOverTwentySixAndTheRouteShowsWithAMarkerKind) {
  const struct {
    std::int32_t from;
    int button;
    std::int32_t to;
  } cases[] = {{25, PAD_RIGHT, 0}, {0, PAD_LEFT, 25}, {24, PAD_R1, 25}, {1, PAD_L1, 0}};
  for (const auto& c : cases) {
    m_page->m_nObjectKind = c.from;
    Hold(c.button);
    Frame();
    Let(c.button);
    Frame();
    EXPECT_EQ(m_page->m_nObjectKind, c.to) << c.from;
  }
  // Kind 0: no route; a marker kind: tee, two targets and the pin joined, three lengths shown.
  m_page->m_nObjectKind = 0;
  Frame();
  EXPECT_FALSE(m_page->Markers().route.shown);
  m_page->m_nObjectKind = 23;
  Frame();
  const HoleEditMarkers& markers = m_page->Markers();
  ASSERT_TRUE(markers.route.shown);
  EXPECT_EQ(markers.route.count, 6);
  EXPECT_FLOAT_EQ(markers.route.points[0].z, -270.0f);
  EXPECT_FLOAT_EQ(markers.route.points[3].z, 230.0f);
  EXPECT_FLOAT_EQ(markers.route.points[5].z, 230.0f);
  // 170 m, 200 m and about 130.06 m in yards.
  EXPECT_STREQ(markers.labels[0].text, "186y");
  EXPECT_STREQ(markers.labels[1].text, "219y");
  EXPECT_STREQ(markers.labels[2].text, "142y");
  EXPECT_FALSE(markers.labels[3].shown);
  EXPECT_EQ(markers.labels[0].offsetY, -20);
  // Cross closes the tool back to the tool wheel.
  Press(PAD_CROSS);
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_EQ(m_page->m_nStep, 6);
}

}  // namespace
