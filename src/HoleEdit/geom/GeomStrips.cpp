// One strip per material with no-draw points in place of restarts, the normals and the cup's cap.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/geom/CellLevels.h"
#include "HoleEdit/geom/CellShape.h"
#include "HoleEdit/geom/HoleEditMakeGeom.h"

namespace {

// Collects the points of one material's strip. JoinStrips appends to it strip by strip, marking as
// no-draw the points that would otherwise close a triangle across two strips. Both collapses in
// Copy drop an even number of points, so the winding of everything after them stays as it was.
class JoinedStrip {
 public:
  std::vector<StripPoint> points;

  // The flag of the incoming point is overwritten; only the argument counts.
  void Emit(const StripPoint& point, bool noDraw) {
    StripPoint p = point;
    p.m_bNoDraw = noDraw ? 1 : 0;
    points.push_back(p);
  }

  // Copies a strip in order; repeated points that only close empty triangles collapse.
  void Copy(const std::vector<StripPoint>& in, int r) {
    // Here r is the number of coming points that must not draw: 0 at the start of a strip, 2 after
    // a cut, because a new triangle needs three points of its own.
    const std::size_t n = in.size();
    for (std::size_t k = 0; k < n;) {
      // Three equal points become one, and the point after them does not draw. 5 6 7 7 7 8 9
      // becomes 5 6 7 8 9 with 8 no-draw: triangles 5 6 7 and 7 8 9 remain. At least one point
      // must follow the run.
      if (k + 3 < n && in[k].m_nVertex == in[k + 1].m_nVertex && in[k].m_nVertex == in[k + 2].m_nVertex) {
        Emit(in[k], r > 0);
        r = std::max(r - 1, 0) + 1;
        k += 3;
      } else if (k + 4 < n && in[k].m_nVertex == in[k + 1].m_nVertex &&
                 in[k + 2].m_nVertex == in[k + 3].m_nVertex) {
        // Two pairs become two points. 5 6 7 7 8 8 9 10 becomes 5 6 7 8 9 10 with 8 and 9 no-draw,
        // which leaves 5 6 7 and 8 9 10.
        Emit(in[k], r > 0);
        Emit(in[k + 2], true);
        r = 1;
        k += 4;
      } else {
        Emit(in[k], r > 0);
        r = std::max(r - 1, 0);
        k += 1;
      }
    }
  }
};

Vector4 Unit(float x, float y, float z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  if (!(length > 0.0f)) return {0, 1, 0, 1};  // a vertex without a valid triangle faces up
  return {x / length, y / length, z / length, 1.0f};
}

}  // namespace

// Before this step a record's strip numbers index m_Items, afterwards block.m_Strips, so it can
// run only once on a block. A material without strips loses its cells as well.
void HoleEditMakeGeom::JoinStrips(GeomBlock& block) {
  std::vector<StripEntry> joined;
  for (std::int32_t m = 0; m < MATERIAL_COUNT; ++m) {
    MaterialRecord& record = block.m_Material[m];
    if (record.m_nStrips <= 0) {
      record.m_Cells.clear();
      record.m_nStrips = 0;
      continue;
    }
    JoinedStrip out;
    for (std::int32_t s = 0; s < record.m_nStrips; ++s) {
      const StripEntry& strip = m_Items[record.m_nFirstStrip + s];
      const std::vector<StripPoint>& in = strip.m_Points;
      std::vector<StripPoint>& o = out.points;
      if (s == 0) {
        // Doubling the first point shifts the strip by one place, which reverses the winding of
        // all its triangles.
        if (strip.m_bWinding) out.Emit(in[0], true);
        out.Copy(in, 0);
        continue;
      }
      const std::size_t size = o.size();
      // The next cell must start on the edge where the strip ends and carry the marker coordinates
      // -7 and -6 of tile pattern 0. The fairway begins a new strip once u has reached 8.
      if (size >= 2 && in.size() >= 3 && o[size - 2].m_nVertex == in[0].m_nVertex &&
          o[size - 1].m_nVertex == in[1].m_nVertex && in[0].m_fU == -7.0f && in[2].m_fU == -6.0f &&
          !(m == SURFACE_FAIRWAY && o[size - 1].m_fU >= 8.0f)) {
        // A row of plain cells continues one strip, its texture running on.
        const float du = o[size - 2].m_fU - in[0].m_fU, dv = o[size - 2].m_fV - in[0].m_fV;
        // The two shared points are already there, so only the rest is added. If the strip ends at
        // u = -6, du is 1 and the new points at -6 come to -5.
        for (std::size_t k = 2; k < in.size(); ++k) {
          StripPoint p = in[k];
          p.m_fU += du;
          p.m_fV += dv;
          out.Emit(p, false);
        }
        continue;
      }
      // A strip appended at an odd place has its winding reversed, so one extra point is needed
      // exactly when that disagrees with what the strip asks for.
      const bool odd = size % 2 == 1;
      if (!strip.m_bWinding && odd) {
        // With an odd number of points, running the strip backwards reverses the winding too and
        // saves the extra point. The first two points still do not draw.
        if (in.size() % 2 == 1) {
          int r = 2;
          for (std::size_t k = in.size(); k-- > 0;) {
            out.Emit(in[k], r > 0);
            r = std::max(r - 1, 0);
          }
          continue;
        }
        out.Emit(in[0], true);
      } else if (strip.m_bWinding && !odd) {
        out.Emit(in[0], true);
      }
      out.Copy(in, 2);
    }
    // The first two points of a strip close no triangle.
    if (out.points.size() > 2) out.points[0].m_bNoDraw = out.points[1].m_bNoDraw = 1;
    StripEntry entry;
    // The winding is now settled by the doubled points, so the joined strip starts normally.
    entry.m_bWinding = 0;
    entry.m_bPlain = 0;
    entry.m_Points = std::move(out.points);
    record.m_nFirstStrip = static_cast<std::int32_t>(joined.size());
    record.m_nStrips = 1;
    joined.push_back(std::move(entry));
  }
  block.m_Strips = std::move(joined);
}

// Gives each valid triangle a unit normal, then each run of vertices at one position the mean
// direction of its triangles. It needs the vertices sorted into runs with m_RunLength filled to
// match.
void HoleEditMakeGeom::ComputeNormals(GeomBlock& block) {
  std::vector<TerrainVertex>& vertices = block.m_Vertices;
  for (TerrainTriangle& t : m_Triangles) {
    const std::int32_t c0 = t.m_nVertex[0], c1 = t.m_nVertex[1], c2 = t.m_nVertex[2];
    t.m_bValid = 0;
    if (c1 == c0 || c2 == c1) continue;
    const Vector4& p0 = vertices[c0].m_vPos;
    const Vector4& p1 = vertices[c1].m_vPos;
    const Vector4& p2 = vertices[c2].m_vPos;
    const float ax = p1.x - p0.x, ay = p1.y - p0.y, az = p1.z - p0.z;
    const float bx = p2.x - p1.x, by = p2.y - p1.y, bz = p2.z - p1.z;
    // Cross product of two successive edges. For (0,0,0), (0,0,4), (4,0,0) it is (0,16,0), facing
    // up.
    const float nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    // Drops triangles without area, including one whose first and last vertex are the same, which
    // the index test above lets through.
    if (!(nx * nx + ny * ny + nz * nz > 0.0f)) continue;
    t.m_vNormal = Unit(nx, ny, nz);
    t.m_bValid = 1;
  }
  const auto light = [&](Vector4 n) {
    if (m_bLit) {
      const float dot = n.x * m_vLight.x + n.y * m_vLight.y + n.z * m_vLight.z;
      // The factor runs from 0.5, facing away from the light, to 1. A dot product of 0.5 gives
      // 0.76; 1 would give 1.02 and is capped.
      n.w = std::min(1.0f, std::max(0.0f, dot) * 0.52f + 0.5f);
    }
    return n;
  };
  for (std::size_t k = 0; k < vertices.size(); ++k) {
    const std::int32_t run = m_RunLength[k];
    if (run <= 0) continue;
    float sum[2][3] = {};
    int counted[2] = {0, 0};
    for (std::int32_t j = 0; j < run; ++j) {
      const TerrainTriangle& t = m_Triangles[vertices[k + j].m_nTriangle];
      if (!t.m_bValid) continue;
      // Cup triangles are summed apart, so the cup wall does not tilt the normals of the ground at
      // the rim.
      const int group = m_bBlockHasCup && vertices[k + j].m_nTriangle >= m_nFirstCupTriangle ? 1 : 0;
      sum[group][0] += t.m_vNormal.x;
      sum[group][1] += t.m_vNormal.y;
      sum[group][2] += t.m_vNormal.z;
      ++counted[group];
    }
    vertices[k].m_vNormal = light(counted[0] ? Unit(sum[0][0], sum[0][1], sum[0][2]) : Vector4{0, 1, 0, 1});
    if (run > 1) {
      // The second vertex of a run holds the cup's normal, or repeats the first when no valid cup
      // triangle meets there. Further vertices of the run are left untouched.
      vertices[k + 1].m_vNormal =
          counted[1] ? light(Unit(sum[1][0], sum[1][1], sum[1][2])) : vertices[k].m_vNormal;
    }
  }
}

// Appends a separate block with a single green strip over the hole. The hole must be attached and
// m_nCupCell must be a real cell.
void HoleEditMakeGeom::AddCupCap() {
  const CellCorners k = GetCellCorners(m_pHole->GetWork(), m_nCupCell);
  const float h00 = k.h00, h10 = k.h10, h01 = k.h01, h11 = k.h11;
  GeomBlock cap;
  cap.m_Name = "cupcap00";
  cap.m_vMin = {FLT_MAX, FLT_MAX, FLT_MAX, 1.0f};
  cap.m_vMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX, 1.0f};
  // The cell is 4 wide, so this is the cross product of its edges h00-h01 and h01-h11. A flat cell
  // gives straight up; h11 lying 4 above h01 leans it 45 degrees.
  const Vector4 normal = Unit(-4.0f * (h11 - h01), 16.0f, -4.0f * (h01 - h00));
  StripEntry strip{0, 0, {}};
  for (const std::int32_t rim : kCupCapRim) {
    const TilePoint& t = OrientedPoint(0, rim);
    TerrainVertex v{};
    v.Reset();
    // The rim follows the slope of the ground, and the texture coordinates below span 0 to 1 over
    // the cell.
    v.m_vPos = {k.cx + t.x, CellHeight(t.x, t.z, h00, h10, h01, h11), k.cz + t.z, 1.0f};
    v.m_vNormal = normal;
    v.m_ucE = 255;
    v.m_cMembers = 1;
    strip.m_Points.push_back({static_cast<std::int32_t>(cap.m_Vertices.size()), 0, t.x * 0.25f, t.z * 0.25f});
    cap.m_Vertices.push_back(v);
    cap.m_vMin = {std::min(cap.m_vMin.x, v.m_vPos.x), std::min(cap.m_vMin.y, v.m_vPos.y),
                  std::min(cap.m_vMin.z, v.m_vPos.z), 1};
    cap.m_vMax = {std::max(cap.m_vMax.x, v.m_vPos.x), std::max(cap.m_vMax.y, v.m_vPos.y),
                  std::max(cap.m_vMax.z, v.m_vPos.z), 1};
  }
  MaterialRecord& green = cap.m_Material[SURFACE_GREEN];
  green.m_Cells.push_back(m_nCupCell);
  green.m_nFirstStrip = 0;
  green.m_nStrips = 1;
  cap.m_Strips.push_back(std::move(strip));
  m_bUsed[SURFACE_GREEN] = 1;
  m_Blocks.push_back(std::move(cap));
}
