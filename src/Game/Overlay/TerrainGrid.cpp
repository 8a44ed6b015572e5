// The slope grids: points, line strips, the dots that creep downhill, and the two grids' layouts.
#include "Game/Overlay/TerrainGrid.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraRound.h"
#include "Game/GameData/GameState.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/VertexArrayNode.h"
#include "Lib/Utillty/MatrixRotation.h"

namespace {

constexpr std::uint32_t kKindPoints = 0, kKindLineStrip = 2;
// Lines and dots are lifted by this much so that they do not lie exactly in the ground's surface.
constexpr float kRaise = 0.03f;
// The height of a grid A point without ground: the smallest normal float.
constexpr float kNoGroundA = 1.1754944e-38f;
// Height differences between neighbouring points beyond these limits add no more dots.
constexpr float kAcrossLimit = 0.12f, kAlongLimit = 0.33f;

// Turns the point about the world origin first and moves it afterwards, so the grid pivots on
// `origin`. Both callers pass height 0 and fill in the ground height later.
Vector4 Turned(const Matrix4& rotation, const Vector4& local, const Vector4& origin) {
  Vector4 p = local;
  Vec4_Transform(&p, &rotation);
  return Vector4{p.x + origin.x, p.y + origin.y, p.z + origin.z, 1.0f};
}

}  // namespace

// Exact comparison works because the two markers are stored as they are and never calculated with.
// A true height of 0 still counts as ground.
bool TerrainGrid_HasGround(const Vector4& point) { return point.y != kNoGroundA && point.y != FLT_MAX; }

// `sets` may be at most 2, the size of the strip arrays. Column and row counts are kept less one,
// which is also the number of steps between points.
TerrainGrid::TerrainGrid(int columns, int rows, float lateral, float forward, int sets, int dots)
    : m_Points(static_cast<std::size_t>(columns * rows), Vector4{0.0f, 0.0f, 0.0f, 1.0f}),
      m_bVisible(0),
      m_nColumns1(columns - 1),
      m_nRows1(rows - 1),
      m_fLateral(lateral),
      m_fForward(forward),
      m_fSlopeLimit(0.3f),
      m_fAlpha(0.25f),
      m_fPhase(0.0f),
      m_fReference(0.0f),
      m_nSets(sets),
      m_nDotCapacity(dots),
      m_apLines{},
      m_apDots{},
      m_anDotCount{} {
  m_Anchor.SetPriority(10000);
  // Lines across (one per row) then lines forward (one per column), as primitives between points.
  std::vector<std::uint32_t> counts;
  // The 8 x 11 grid gets 11 strips of 7 lines, then 8 strips of 10. WriteLines numbers its strips
  // in this same order, so the two must change together.
  for (int r = 0; r < rows; ++r) counts.push_back(static_cast<std::uint32_t>(columns - 1));
  for (int c = 0; c < columns; ++c) counts.push_back(static_cast<std::uint32_t>(rows - 1));
  m_aBlend[0].SetPriority(128);
  m_Anchor.AddChild(&m_aBlend[0]);
  for (int s = 0; s < sets; ++s) {
    // In the game heap: the drawing plug-ins keep the nodes' fields by 32-bit address.
    m_apLines[s] = GAME_NEW CVertexArrayNode;
    m_apLines[s]->Setup(static_cast<std::uint32_t>(counts.size()), counts.data(), kKindLineStrip, false);
    m_apLines[s]->SetPriority(129);
    m_Anchor.AddChild(m_apLines[s]);
  }
  m_aBlend[1].SetPriority(130);
  m_Anchor.AddChild(&m_aBlend[1]);
  for (int s = 0; s < sets; ++s) {
    m_apDots[s] = GAME_NEW CVertexArrayNode;
    m_apDots[s]->SetupSingle(static_cast<std::uint32_t>(dots), kKindPoints, false);
    // Dots start out transparent, so none shows before WriteDots has placed it.
    m_apDots[s]->SetColorAll(0, 0, 0, 0);
    m_apDots[s]->SetPriority(130);
    m_Anchor.AddChild(m_apDots[s]);
  }
}

// The anchor leaves the world pass and lets go of its children before the strips are deleted, so
// the scene tree never holds a pointer to a freed node. The task list is touched only if the grid
// is linked into it.
TerrainGrid::~TerrainGrid() {
  if (m_pPrev || m_pNext) CPriorityList::Unlink(this);
  m_Anchor.Detach();
  m_Anchor.DetachChildren();
  for (int s = 0; s < m_nSets; ++s) {
    delete m_apLines[s];
    delete m_apDots[s];
  }
}

void TerrainGrid::SetVisible(bool visible) {
  if (visible == IsVisible()) return;
  if (visible) {
    ICameraRound* round = GetCameraRound();
    CCameraNode* world = round ? round->GetCameraNode(0) : nullptr;
    // Without a world pass the flag stays unset, so a later call tries again instead of being
    // taken as unchanged.
    if (!world) return;
    world->AddChild(&m_Anchor);
  } else {
    m_Anchor.Detach();
  }
  m_bVisible = visible ? 1 : 0;
}

void TerrainGrid::EnableSet(int set, bool enabled) {
  m_apLines[set]->m_bVisible = enabled ? 1 : 0;
  m_apDots[set]->m_bVisible = enabled ? 1 : 0;
}

void TerrainGrid::WriteSet(int set) {
  WriteLines(m_apLines[set]);
  m_anDotCount[set] = WriteDots(m_apDots[set]);
}

// Each point is written twice, once in the strip of its row and once in that of its column. `line`
// runs on through both passes to match the strip order set up in the constructor.
void TerrainGrid::WriteLines(CVertexArrayNode* node) const {
  const int columns = Columns(), rows = Rows();
  const std::uint8_t alpha = static_cast<std::uint8_t>(static_cast<int>(m_fAlpha * 255.0f));
  std::uint32_t line = 0;
  // Across-lines run along a row, forward-lines along a column.
  for (int pass = 0; pass < 2; ++pass) {
    const int lines = pass == 0 ? rows : columns;
    const int length = pass == 0 ? columns : rows;
    for (int l = 0; l < lines; ++l, ++line) {
      for (int i = 0; i < length; ++i) {
        const Vector4& p = pass == 0 ? Point(i, l) : Point(l, i);
        const bool ground = TerrainGrid_HasGround(p);
        const float xyzw[4] = {p.x, ground ? p.y + kRaise : p.y, p.z, 1.0f};
        node->SetSegXYZ(line, static_cast<std::uint32_t>(i), xyzw);
        // Colour depends on the height above or below the reference, not on the steepness between
        // points. At 0.15 above, t is 0.5, so red and green are both 0.25 (stored as about 63) and
        // blue is 0. Beyond 0.3 the colour is pure red or pure blue. The clamp also keeps a
        // missing point's FLT_MAX from overflowing the colour bytes.
        const float d = std::clamp(p.y - m_fReference, -m_fSlopeLimit, m_fSlopeLimit);
        const float t = std::fabs(d) / m_fSlopeLimit;
        const float red = d > 0.0f ? t * 0.5f : 0.0f;
        const float green = (1.0f - t) * 0.5f;
        const float blue = d > 0.0f ? 0.0f : t * 0.5f;
        // A point without ground, or next to one on the line, leaves a gap.
        bool gap = !ground;
        // Colour is blended between vertices, so hiding only the missing point would leave a
        // fading line running towards its marker height. With point 3 missing, points 2, 3 and 4
        // all get alpha 0, and the segments 2-3 and 3-4 disappear.
        for (int k : {i - 1, i + 1}) {
          if (k < 0 || k >= length) continue;
          if (!TerrainGrid_HasGround(pass == 0 ? Point(k, l) : Point(l, k))) gap = true;
        }
        node->SetSegRGBA(line, static_cast<std::uint32_t>(i),
                         static_cast<std::uint8_t>(static_cast<int>(red * 255.0f)),
                         static_cast<std::uint8_t>(static_cast<int>(green * 255.0f)),
                         static_cast<std::uint8_t>(static_cast<int>(blue * 255.0f)), gap ? 0 : alpha);
      }
    }
  }
}

// Segments across are served before those forward, and all draw on one capacity. Once it is used
// up, the remaining segments get no dots.
int TerrainGrid::WriteDots(CVertexArrayNode* node) const {
  const int columns = Columns(), rows = Rows();
  int used = 0;
  auto segment = [&](const Vector4& a, const Vector4& b, float limit, float density, float spacing) {
    if (!TerrainGrid_HasGround(a) || !TerrainGrid_HasGround(b)) return;
    const float h = std::min(std::fabs(a.y - b.y), limit);
    // Level ground: no step, no dots.
    if (h == 0.0f) return;
    // The step is a fraction of the segment and shrinks as the slope grows. Across, a drop of 0.12
    // gives 1/8, so about eight dots, and a drop of 0.06 gives 1/4, so about four.
    const float step = limit / (h * density);
    // Slopes too gentle get no dots: with a spacing of 1, a segment across needs a drop of more
    // than 0.015 and one forward more than 0.11.
    if (step >= spacing) return;
    // Dots are placed from the high end to the low one, which is why a growing phase always moves
    // them downhill.
    const Vector4& high = a.y >= b.y ? a : b;
    const Vector4& low = a.y >= b.y ? b : a;
    // With phase 0.30 and step 0.25 the dots stand at 0.05, 0.30, 0.55 and 0.80. When the first
    // reaches a full step it wraps to 0 just as its place is taken, so the flow looks unbroken.
    for (float u = std::fmod(m_fPhase, step); u < 1.0f && used < m_nDotCapacity; u += step) {
      const float xyzw[4] = {high.x + (low.x - high.x) * u, high.y + (low.y - high.y) * u + kRaise,
                             high.z + (low.z - high.z) * u, 1.0f};
      node->SetXYZ(static_cast<std::uint32_t>(used), xyzw);
      node->SetRGBA(static_cast<std::uint32_t>(used), 160, 255, 160, 128);
      ++used;
    }
  };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c + 1 < columns; ++c)
      segment(Point(c, r), Point(c + 1, r), kAcrossLimit, 8.0f, m_fLateral);
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r + 1 < rows; ++r) segment(Point(c, r), Point(c, r + 1), kAlongLimit, 3.0f, m_fForward);
  // Dots left from a fuller write keep their old positions, so they are made transparent here.
  for (int i = used; i < m_nDotCapacity; ++i) node->SetRGBA(static_cast<std::uint32_t>(i), 0, 0, 0, 0);
  return used;
}

// Set 0 is current at first and set 1 is off; the first visible Update swaps them.
TerrainGridA::TerrainGridA()
    : TerrainGrid(8, 11, 1.0f, 1.0f, 2, 300), m_vOrigin{0.0f, 0.0f, 0.0f, 1.0f}, m_nSet(0) {
  EnableSet(1, false);
}

// Changes only the points and the reference height. The strips follow in Update, so Rebuild has to
// run first for a new aim to show in the same frame. Without a round, ball or game state the old
// points stay.
void TerrainGridA::Rebuild() {
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  if (!ball || !g_pGameState) return;
  m_vOrigin = *ball->GetPositionPtr();
  m_vOrigin.w = 1.0f;
  const float ground = round->GetGroundHeight(m_vOrigin.x, m_vOrigin.z);
  // FLT_MAX means no ground was found under the ball; the ball's own height then serves as the
  // reference.
  if (ground != FLT_MAX) m_vOrigin.y = ground;
  m_fReference = m_vOrigin.y;

  Matrix4 rotation;
  float aim = g_pGameState->m_Round.m_Shot.m_fAimAngle;
  MatrixMulRotY(&rotation, &aim, ROTMODE_REPLACE);
  // Half of 7 steps of 1 is 3.5, so the columns run from -3.5 to 3.5 with the ball centred between
  // them, and the rows from 0 to 10 ahead.
  const float half = static_cast<float>(m_nColumns1) * 0.5f * m_fLateral;
  for (int r = 0; r < Rows(); ++r)
    for (int c = 0; c < Columns(); ++c) {
      Vector4 p = Turned(
          rotation,
          Vector4{-half + static_cast<float>(c) * m_fLateral, 0.0f, static_cast<float>(r) * m_fForward, 1.0f},
          Vector4{m_vOrigin.x, 0.0f, m_vOrigin.z, 1.0f});
      const float height = round->GetGroundHeight(p.x, p.z);
      p.y = height == FLT_MAX ? kNoGroundA : height;
      Point(c, r) = p;
    }
}

void TerrainGridA::Update() {
  // While hidden, the phase stands still as well, so the dots resume where they stopped.
  if (!IsVisible()) return;
  // A set is never rewritten in the frame after it was drawn.
  m_nSet ^= 1;
  EnableSet(m_nSet, true);
  EnableSet(m_nSet ^ 1, false);
  WriteSet(m_nSet);
  // The phase is a fraction of a segment, so a dot needs 100 updates to cross one whatever its
  // slope; steeper ground shows more dots, not faster ones.
  m_fPhase += 0.01f;
}

// One set is enough here because the lines are written only by Build, and Update rewrites just the
// dots.
TerrainGridB::TerrainGridB()
    : TerrainGrid(10, 10, 2.0f, 2.0f, 1, 600), m_vCentre{0.0f, 0.0f, 0.0f, 1.0f}, m_bBuilt(0) {}

// Nothing here checks m_bBuilt, so another call lays the grid out again for the current pin and
// ball. Without a round it returns with the flag untouched.
void TerrainGridB::Build() {
  ICameraRound* round = GetCameraRound();
  if (!round) return;
  m_vCentre = round->GetCupPoint();
  m_vCentre.w = 1.0f;
  const float ground = round->GetGroundHeight(m_vCentre.x, m_vCentre.z);
  if (ground != FLT_MAX) m_vCentre.y = ground;
  m_fReference = m_vCentre.y;

  // Facing away from the ball.
  float heading = 0.0f;
  // The angle is measured from +z towards +x: a pin 10 along x from the ball gives 90 degrees.
  // Without a ball the grid follows the world axes.
  if (const CBall* ball = round->GetBall()) {
    const Vector4& b = *ball->GetPositionPtr();
    heading = std::atan2(m_vCentre.x - b.x, m_vCentre.z - b.z);
  }
  Matrix4 rotation;
  MatrixMulRotY(&rotation, &heading, ROTMODE_REPLACE);
  for (int r = 0; r < Rows(); ++r)
    for (int c = 0; c < Columns(); ++c) {
      // Ten points 2 apart run from -9 to 9, so the pin lies in the middle of the central cell,
      // not on a grid point.
      Vector4 p = Turned(rotation, Vector4{-9.0f + 2.0f * c, 0.0f, -9.0f + 2.0f * r, 1.0f},
                         Vector4{m_vCentre.x, 0.0f, m_vCentre.z, 1.0f});
      CameraHit hit{};
      float height = FLT_MAX;
      // The test runs straight down from 25 above the pin's height to 25 below it. A miss, or a
      // surface with another attribute, leaves FLT_MAX, and the lines show a gap there.
      if (round->HitTest(Vector4{p.x, m_vCentre.y + 25.0f, p.z, 1.0f},
                         Vector4{p.x, m_vCentre.y - 25.0f, p.z, 1.0f}, &hit)) {
        // Only the green's surfaces count; plain ground takes the course's height.
        if (hit.attribute == 2 || hit.attribute == 3)
          height = hit.point.y;
        else if (hit.attribute == 0)
          height = round->GetGroundHeight(p.x, p.z);
      }
      p.y = height;
      Point(c, r) = p;
    }
  // This must wait until every point is set, because the lines look at neighbouring points to find
  // gaps and the dots need both ends of a segment.
  WriteSet(0);
  m_bBuilt = 1;
}

void TerrainGridB::Update() {
  // Before Build the points are only the constructor's zeros, so the dots wait for the flag.
  if (!IsVisible() || !m_bBuilt) return;
  m_anDotCount[0] = WriteDots(m_apDots[0]);
  m_fPhase += 0.01f;
}
