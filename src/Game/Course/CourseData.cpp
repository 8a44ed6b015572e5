// The per-hole course data: pins, tees, the route and its points, and the out-of-bounds areas.
#include "Game/Course/CourseData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Game/GameData/GameState.h"
#include "Lib/Collision/CollisionComponent.h"
#include "Lib/HiP/HiPHrchyWork.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Utillty/HiError.h"

namespace {

// Turns a hole's description and course model into pin and tee positions, out-of-bounds areas and
// a route. Build comes first: it keeps the description's pointer, then finds the pins, the tees
// and, if asked, the areas. BuildRoute depends on those pins and tees and derives both the hole's
// length and a list of evenly spaced points. IsOB reads only the stored areas, which Release
// frees.
constexpr float kOBWallHalfHeight = 30.0f;
constexpr float kPointSpacing = 5.0f;
constexpr float kTeeRaise = 0.05f;
constexpr float kFlatTurn = 1.1920929e-7f;

Vector4 Sub(const Vector4& a, const Vector4& b) { return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, 1.0f}; }
float Length(const Vector4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
float Distance(const Vector4& a, const Vector4& b) { return Length(Sub(a, b)); }

// The world box of the first hierarchy node (depth first, over the model's hierarchy plug-ins) whose
// name contains `part`.
bool FindNodeBoxContaining(CModelNode* model, const char* part, Vector4* box) {
  HiGPlugBlock* plug = model->m_Model.GetFirstHrchyPlug();
  HiPHrchyWork* work = HiPHrchy_WorkOf(plug);
  if (work == nullptr) return false;
  HiPHrchyNode* found = nullptr;
  HiPHrchy_Walk(work->root, [&](HiPHrchyNode* node) {
    const char* name = HiPHrchy_Text(node->name);
    if (name != nullptr && std::strstr(name, part) != nullptr) found = node;
    // The walk continues while this is true, so the first match is the one kept.
    return found == nullptr;
  });
  if (found == nullptr || found->worldBox == 0) return false;
  const Vector4* world = static_cast<const Vector4*>(addr32::FromAddr(found->worldBox));
  box[0] = world[0];
  box[1] = world[1];
  return true;
}

// Signed turning of a closed outline: positive when it turns the way whose inside the test counts.
float Turning(const Vector4* p, int n) {
  float sum = 0.0f;
  // Corner i lies between the edges p[i - 1] to p[i] and p[i] to p[i + 1], and running i up to n
  // brings in corner 0. A flat square turns a quarter circle four times, giving plus or minus 2
  // pi; AddOBArea uses only the sign.
  for (int i = 1; i <= n; ++i) {
    const Vector4 a = Sub(p[i % n], p[i - 1]);
    const Vector4 b = Sub(p[(i + 1) % n], p[i % n]);
    const float la = Length(a), lb = Length(b);
    // A repeated point has no direction and adds no turn.
    if (la == 0.0f || lb == 0.0f) continue;
    float c = (a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb);
    // Skips nearly straight corners, and also a cosine that rounding has pushed above 1, for which
    // acos would return not a number. The next line guards the other end at -1.
    if (1.0f - c < kFlatTurn) continue;
    c = c < -1.0f ? -1.0f : c;
    const float theta = std::acos(c);
    sum += OBCross(a, b) < 0.0f ? theta : -theta;
  }
  return sum;
}

}  // namespace

CCourseData::CCourseData()
    : m_pHep(nullptr),
      m_aRoute{},
      m_aPoints{},
      m_nPointCount(0),
      m_bBuilt(0),
      m_bEdit(0),
      m_nOBAreaCount(0),
      m_aPin{},
      m_aTee{} {}

CCourseData::~CCourseData() { Release(); }

void CCourseData::Build(CHep* hep, CModelNode* courseModel, bool withOBAreas) {
  // The pointer is kept for BuildRoute, so hep must not be null and has to stay alive until
  // Release or the next Build.
  m_pHep = hep;
  m_Light = hep->m_Light;
  for (int i = 0; i < 4; ++i) m_aWeather[i] = hep->m_Weather[i];
  m_bBuilt = 1;
  // Edit mode is simply the absence of out-of-bounds areas; it makes BuildRoute measure to pin 0
  // instead of the pins' average.
  m_bEdit = withOBAreas ? 0 : 1;
  FindPins(courseModel);
  FindTees(courseModel);
  if (withOBAreas) BuildOBAreas();
}

void CCourseData::FindPins(CModelNode* courseModel) {
  for (int i = 0; i < 4; ++i) {
    m_aPin[i] = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    if (courseModel == nullptr) continue;
    char lower[32], upper[32];
    std::snprintf(lower, sizeof(lower), "hrchy_cupcap%02d", i);
    std::snprintf(upper, sizeof(upper), "hrchy_CupCap%02d", i);
    Vector4 box[2];
    if (!FindNodeBoxContaining(courseModel, lower, box) && !FindNodeBoxContaining(courseModel, upper, box))
      continue;
    // The pin stands at the middle of the cap's box in x and z, at the height of its second
    // corner: a box from (2, 0, 4) to (4, 1, 6) gives (3, 1, 5). A cap that is not found leaves
    // all zeros, w included.
    m_aPin[i] = Vector4{(box[0].x + box[1].x) * 0.5f, box[1].y, (box[0].z + box[1].z) * 0.5f, 1.0f};
  }
}

void CCourseData::FindTees(CModelNode* courseModel) {
  for (int i = 0; i < 4; ++i) m_aTee[i] = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
  for (int i = 0; i < 2; ++i) {
    const Vector4& given = m_pHep->m_vTee[i];
    // Without ground under it the tee keeps its described position (an unset slot stays unset).
    m_aTee[i] = given;
    if (courseModel == nullptr || courseModel->m_pCollision == nullptr || CHep::IsFreeSlot(given)) continue;
    CCollisionResult result;
    CollisionResult_Prepare(result);
    // The segment runs straight down through the tee's x and z, so the described height plays no
    // part in finding the ground.
    const CSegment down{Vector4{given.x, 10000.0f, given.z, 1.0f},
                        Vector4{given.x, -10000.0f, given.z, 1.0f}};
    if (!courseModel->m_pCollision->TestRay(down, result)) continue;
    m_aTee[i] = result.m_position;
    m_aTee[i].y += kTeeRaise;
  }
}

void CCourseData::BuildOBAreas() {
  for (int i = 0; i < m_nOBAreaCount; ++i) OBArea_Release(m_aOBArea[i]);
  m_nOBAreaCount = 0;
  if (m_pHep == nullptr) return;
  std::vector<Vector4> points;
  for (CLinkNode* node = m_pHep->m_OBList.GetHead(); node != nullptr; node = node->next) {
    const auto* polygon = static_cast<const HepPolygon*>(node);
    points.clear();
    for (CLinkNode* p = polygon->m_Points.GetHead(); p != nullptr; p = p->next)
      points.push_back(static_cast<const HepOBPoint*>(p)->m_vPos);
    const int n = static_cast<int>(points.size());
    // Fewer than three points enclose nothing, and AddOBArea sizes an array by n - 2.
    if (n < 3) continue;
    if (n > INT16_MAX) {
      HiErrorPrintf("OB area of %d points skipped: at most %d points are kept", n, INT16_MAX);
      continue;
    }
    if (m_nOBAreaCount >= kMaxOBAreas) {
      HiErrorPrintf("OB areas beyond %d are ignored", kMaxOBAreas);
      return;
    }
    AddOBArea(points.data(), n);
  }
}

void CCourseData::AddOBArea(const Vector4* given, int n) {
  // The walls form a level band around the average height: corners at 10, 20 and 30 average 20, so
  // each wall runs from 50 down to -10.
  float avgY = 0.0f;
  for (int k = 0; k < n; ++k) avgY += given[k].y;
  avgY /= static_cast<float>(n);

  OBArea& area = m_aOBArea[m_nOBAreaCount];
  area = OBArea{};
  // Must be taken from the order as given. The reversal below makes the stored outlines alike, and
  // after it this flag is the only trace of which kind of area it was.
  area.m_bFlag = Turning(given, n) > 0.0f ? 1 : 0;
  // Every stored outline turns the same way, so one inside test serves both kinds of area.
  std::vector<Vector4> p(given, given + n);
  if (!area.m_bFlag) std::reverse(p.begin(), p.end());

  area.m_nVertexCount = static_cast<int16_t>(n);
  area.m_pWalls = new WallQuad[n];
  for (int k = 0; k < n; ++k) {
    const Vector4& a = p[k];
    const Vector4& b = p[(k + 1) % n];
    area.m_pWalls[k].c[0] = Vector4{a.x, avgY + kOBWallHalfHeight, a.z, 1.0f};
    area.m_pWalls[k].c[1] = Vector4{b.x, avgY + kOBWallHalfHeight, b.z, 1.0f};
    area.m_pWalls[k].c[2] = Vector4{b.x, avgY - kOBWallHalfHeight, b.z, 1.0f};
    area.m_pWalls[k].c[3] = Vector4{a.x, avgY - kOBWallHalfHeight, a.z, 1.0f};
  }
  // A polygon of n corners divides into n - 2 triangles, for example 3 for 5 corners.
  area.m_pPieces = new OBPiece[n - 2];
  std::vector<int> indices(n);
  for (int k = 0; k < n; ++k) indices[k] = k;
  IsInnerOBArea(area, area.m_pWalls, indices.data(), n);
  // Counted only once it is filled, since the other loops trust each area below the count.
  ++m_nOBAreaCount;
}

// Flagged areas are out of bounds inside, and one hit settles it. Unflagged ones mark the ground
// in play, so a point is out only when it lies outside all of them; being inside one of two is
// enough to be in bounds.
bool CCourseData::IsOB(const Vector4& p) const {
  if (m_nOBAreaCount == 0) return false;
  bool anyUnflagged = false;
  for (int i = 0; i < m_nOBAreaCount; ++i) {
    if (m_aOBArea[i].m_bFlag) {
      if (OBArea_Test(m_aOBArea[i], p)) return true;
    } else {
      anyUnflagged = true;
    }
  }
  if (!anyUnflagged) return false;
  for (int i = 0; i < m_nOBAreaCount; ++i)
    if (!m_aOBArea[i].m_bFlag && !OBArea_Test(m_aOBArea[i], p)) return false;
  return true;
}

void CCourseData::BuildRoute(int r, int teeIndex, int pinVariant, bool par3, HoleInfo* hole) {
  if (m_pHep == nullptr || r < 0 || r >= kRouteCount) return;
  Vector4* route = m_aRoute[r];
  const Vector4 tee = m_aTee[teeIndex < 0 || teeIndex > 3 ? 0 : teeIndex];
  int n = 0;
  // The shot points end at the first free slot. With the tee and seven of them n reaches 8, so the
  // pin stored at route[n] later needs a ninth entry.
  if (!CHep::IsFreeSlot(tee)) {
    route[n++] = tee;
    for (int k = 0; k < 7 && !CHep::IsFreeSlot(m_pHep->m_vShotPoint[r][k]); ++k)
      route[n++] = m_pHep->m_vShotPoint[r][k];
  }
  if (n == 0) {
    if (hole != nullptr) hole->m_usLength = 0;
    return;
  }

  // The length is measured to the average of three pins, so it does not change with the pin chosen
  // for the round.
  Vector4 target = m_aPin[0];
  if (!m_bEdit) {
    target = Vector4{(m_aPin[0].x + m_aPin[1].x + m_aPin[2].x) / 3.0f,
                     (m_aPin[0].y + m_aPin[1].y + m_aPin[2].y) / 3.0f,
                     (m_aPin[0].z + m_aPin[1].z + m_aPin[2].z) / 3.0f, 1.0f};
  }
  float length = 0.0f;
  // A par 3 is measured straight from tee to target, ignoring any shot points; other holes add up
  // the legs.
  if (par3) {
    length = Distance(route[0], target);
  } else {
    for (int k = 1; k < n; ++k) length += Distance(route[k - 1], route[k]);
    length += Distance(route[n - 1], target);
  }
  if (hole != nullptr) {
    // Kept within the field; a route through unusable positions (not a number) measures 0.
    const float metres = std::trunc(length);
    hole->m_usLength = metres >= 65535.0f ? 65535 : (metres > 0.0f ? static_cast<uint16_t>(metres) : 0);
  }

  // The chosen pin joins the route only after the length is taken, and serves the point list
  // alone.
  route[n] = m_aPin[pinVariant < 0 || pinVariant > 3 ? 0 : pinVariant];
  m_nPointCount = 0;
  bool cut = false;
  auto add = [&](const Vector4& v) {
    if (m_nPointCount < kMaxPoints) {
      m_aPoints[m_nPointCount++] = v;
    } else if (!cut) {
      cut = true;
      HiErrorPrintf("Route points beyond %d are dropped", kMaxPoints);
    }
  };
  // Points run from the pin back to the tee. Each leg lays its later end but not its earlier one,
  // which is the next leg's first point; the tee is added after the loop.
  for (int k = n; k >= 1; --k) {
    const Vector4& later = route[k];
    const Vector4 d = Sub(route[k - 1], later);
    const float len = Length(d);
    // The factor 0.2 is one over kPointSpacing, and the two must change together. A leg of 12
    // gives floor(2.4) = 2 steps, so 3 points, at 0, 5 and 10 from its later end.
    const float steps = std::floor(len * 0.2f);
    // More steps than the list holds are cut below; a length that is not a number lays one point.
    const int count =
        (steps >= static_cast<float>(kMaxPoints) ? kMaxPoints
                                                 : (steps > 0.0f ? static_cast<int>(steps) : 0)) +
        1;
    // Two equal positions have no direction; the zero step avoids a division by zero and the leg
    // lays one point.
    const Vector4 step = len > 0.0f ? Vector4{d.x / len * kPointSpacing, d.y / len * kPointSpacing,
                                              d.z / len * kPointSpacing, 1.0f}
                                    : Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    for (int m = 0; m < count && !cut; ++m) {
      add(Vector4{later.x + step.x * m, later.y + step.y * m, later.z + step.z * m, 1.0f});
    }
    if (cut) break;
  }
  add(route[0]);
}

// Pins, tees and the point list keep their values. With m_pHep null, BuildRoute returns at once
// until the next Build.
void CCourseData::Release() {
  for (int i = 0; i < m_nOBAreaCount; ++i) OBArea_Release(m_aOBArea[i]);
  m_nOBAreaCount = 0;
  m_pHep = nullptr;
  m_bBuilt = 0;
}
