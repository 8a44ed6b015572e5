// Tracing the outline of a stock hole's ground into boundary walls: two sides scanned row by row
// across the model's box, two ends joining them, and a wall quad raised on every segment.
#include <cmath>
#include <vector>

#include "Game/Course/BoundaryWalls.h"
#include "Lib/Collision/CollisionComponent.h"
#include "Lib/Scene/ModelNode.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

constexpr float kWallHalfHeight = 200.0f;
constexpr int kWaterKind = 45;

struct ScanSetting {
  int samples = 4;
  bool ray = false;
};

// Sides 0 and 1, ends 0 and 1.
struct TraceSettings {
  ScanSetting side[2];
  ScanSetting end[2];
};

TraceSettings SettingsFor(int courseId, int hole) {
  TraceSettings s;
  if (courseId != 6 || hole < 9 || hole > 17) return s;
  // Per hole 9-17: side 0, side 1, end 0, end 1 (samples, ray test).
  static const ScanSetting kTable[9][4] = {
      {{100, true}, {4, false}, {100, false}, {4, false}},
      {{30, true}, {30, true}, {20, false}, {4, false}},
      {{4, false}, {30, true}, {4, false}, {4, false}},
      {{30, true}, {4, false}, {4, false}, {4, false}},
      {{4, false}, {30, true}, {4, false}, {4, false}},
      {{30, true}, {4, false}, {100, true}, {100, false}},
      {{40, true}, {4, false}, {4, false}, {20, false}},
      {{4, false}, {30, true}, {30, false}, {30, false}},
      {{4, false}, {20, true}, {20, false}, {20, false}},
  };
  const ScanSetting* row = kTable[hole - 9];
  s.side[0] = row[0];
  s.side[1] = row[1];
  s.end[0] = row[2];
  s.end[1] = row[3];
  return s;
}

// Points along a span: 1 + floor(span / 30) beyond 500 units, 1 + floor(span / 20) otherwise, at
// least 8.
int SpanCount(float span) {
  const float k = span > 500.0f ? -0.033333335f : -0.05f;
  const int n = 1 - static_cast<int>(std::trunc(span * k));
  return n < 8 ? 8 : n;
}

class Tracer {
 public:
  Tracer(CCollisionNode& ground, const Vector4& boxMin, const Vector4& boxMax)
      : m_ground(ground), m_min(boxMin), m_max(boxMax) {
    CollisionResult_Prepare(m_result);
  }

  // The ground height at (x, z) when the position counts for the scan.
  bool Probe(float x, float z, bool ray, bool skipWater, float& y) {
    if (!ray) {
      y = m_ground.GetHeightAt(x, z);
      return y != kNoHit;
    }
    m_result.Init();
    const CSegment down{Vector4{x, m_max.y + 1.0f, z, 1.0f}, Vector4{x, m_min.y - 1.0f, z, 1.0f}};
    if (!m_ground.CollectFaces(down, m_result)) return false;
    if (skipWater && m_result.m_attribute == kWaterKind) return false;
    y = m_result.m_position.y;
    return true;
  }

  // Scans a row at z along x from `from` by `step` (1 or -1); the position where the count of
  // positions with ground reaches the sample count.
  bool ScanRow(float z, float from, float step, int columns, const ScanSetting& s, Vector4& out) {
    int count = 0;
    for (int c = 0; c < columns; ++c) {
      const float x = from + step * static_cast<float>(c);
      float y;
      if (!Probe(x, z, s.ray, true, y)) continue;
      if (++count >= s.samples) {
        out = Vector4{x, y, z, 1.0f};
        return true;
      }
    }
    return false;
  }

  // The same along z at x, for the ends (every ray hit counts).
  bool ScanColumn(float x, float from, float step, int rows, const ScanSetting& s, Vector4& out) {
    int count = 0;
    for (int c = 0; c < rows; ++c) {
      const float z = from + step * static_cast<float>(c);
      float y;
      if (!Probe(x, z, s.ray, false, y)) continue;
      if (++count >= s.samples) {
        out = Vector4{x, y, z, 1.0f};
        return true;
      }
    }
    return false;
  }

  std::vector<Vector4> Side(int which, const ScanSetting& s) {
    std::vector<Vector4> points;
    const float depth = m_max.z - m_min.z;
    const int rows = SpanCount(depth);
    const float rowStep = depth / static_cast<float>(rows - 1);
    const int columns = static_cast<int>(std::trunc(m_max.x - m_min.x));
    for (int r = 0; r < rows; ++r) {
      const float z =
          which == 0 ? m_min.z + rowStep * static_cast<float>(r) : m_max.z - rowStep * static_cast<float>(r);
      Vector4 p;
      const bool found =
          which == 0 ? ScanRow(z, m_min.x, 1.0f, columns, s, p) : ScanRow(z, m_max.x, -1.0f, columns, s, p);
      if (found) {
        points.push_back(p);
      } else if (!points.empty()) {
        break;
      }
    }
    return points;
  }

  // End 0 joins the last point of side 0 to the first of side 1 along the far edge (z from the box's
  // top down); end 1 joins the last of side 1 to the first of side 0 along the near edge.
  std::vector<Vector4> End(int which, const Vector4& first, const Vector4& last, float span,
                           const ScanSetting& s) {
    std::vector<Vector4> points{first};
    const int count = SpanCount(span);
    const int rows = static_cast<int>(std::trunc(m_max.z - m_min.z));
    for (int i = 1; i < count - 1; ++i) {
      const float x = first.x + (last.x - first.x) * static_cast<float>(i) / static_cast<float>(count - 1);
      Vector4 p;
      const bool found =
          which == 0 ? ScanColumn(x, m_max.z, -1.0f, rows, s, p) : ScanColumn(x, m_min.z, 1.0f, rows, s, p);
      if (found) points.push_back(p);
    }
    points.push_back(last);
    return points;
  }

 private:
  CCollisionNode& m_ground;
  Vector4 m_min, m_max;
  CCollisionResult m_result;
};

bool SameXYZ(const Vector4& a, const Vector4& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Quads of a polyline, walked from its last segment to its first, so that each wall faces the
// inside of the outline.
void AddWalls(std::vector<WallQuad>& walls, const std::vector<Vector4>& line) {
  for (int k = static_cast<int>(line.size()) - 2; k >= 0; --k) {
    const Vector4& p = line[k + 1];
    const Vector4& q = line[k];
    const WallQuad quad{{{p.x, p.y + kWallHalfHeight, p.z, 1.0f},
                         {q.x, q.y + kWallHalfHeight, q.z, 1.0f},
                         {q.x, q.y - kWallHalfHeight, q.z, 1.0f},
                         {p.x, p.y - kWallHalfHeight, p.z, 1.0f}}};
    if (SameXYZ(quad.c[0], quad.c[1]) || SameXYZ(quad.c[2], quad.c[3])) continue;
    walls.push_back(quad);
  }
}

}  // namespace

void CBoundaryWalls::Build(CModelNode* courseModel, int courseId, int hole) {
  Release();
  if (courseModel == nullptr) return;
  const Vector4 boxMin = courseModel->m_vBounds[0];
  const Vector4 boxMax = courseModel->m_vBounds[1];
  // A model without a box (never loaded) has nothing to trace.
  if (!(boxMin.x <= boxMax.x && boxMin.z <= boxMax.z)) return;
  // Also keeps every span below the int range of the scan's counts (and refuses infinities).
  if (!(boxMax.x - boxMin.x <= kMaxTraceSpan && boxMax.z - boxMin.z <= kMaxTraceSpan)) {
    AppLog("course: the course model's box (%g by %g) is wider than a hole; no boundary walls\n",
           static_cast<double>(boxMax.x - boxMin.x), static_cast<double>(boxMax.z - boxMin.z));
    return;
  }
  const TraceSettings settings = SettingsFor(courseId, hole);
  Tracer tracer(*courseModel, boxMin, boxMax);
  const std::vector<Vector4> side0 = tracer.Side(0, settings.side[0]);
  const std::vector<Vector4> side1 = tracer.Side(1, settings.side[1]);
  // Without both sides there is no outline to close.
  if (side0.empty() || side1.empty()) return;
  const std::vector<Vector4> end0 =
      tracer.End(0, side0.back(), side1.front(), side1.front().x - side0.back().x, settings.end[0]);
  const std::vector<Vector4> end1 =
      tracer.End(1, side1.back(), side0.front(), side1.back().x - side0.front().x, settings.end[1]);

  std::vector<WallQuad> walls;
  AddWalls(walls, side0);
  AddWalls(walls, end1);
  AddWalls(walls, side1);
  AddWalls(walls, end0);
  SetWalls(walls.data(), static_cast<int>(walls.size()));
}
