// Splitting an out-of-bounds polygon into convex pieces, and the inside tests of pieces and areas.
#include "Game/Course/IsInnerOBArea.h"

#include <cmath>
#include <vector>

#include "Lib/Collision/Triangle.h"
#include "Lib/Utillty/HiError.h"

namespace {

constexpr float kPieceRaise = 60.0f;

Vector4 Sub(const Vector4& a, const Vector4& b) { return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, 1.0f}; }
float Distance(const Vector4& a, const Vector4& b) {
  const Vector4 d = Sub(a, b);
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// True when the segment from..to passes through either triangle (corners 0 1 3, 1 2 3) of the quad.
bool SegmentHitsWall(const WallQuad& quad, const Vector4& from, const Vector4& to, CCollisionResult& result) {
  const CTriangle first{{&quad.c[0], &quad.c[1], &quad.c[3]}};
  const CTriangle second{{&quad.c[1], &quad.c[2], &quad.c[3]}};
  const CSegment segment{from, to};
  result.Init();
  if (Triangle_TestSegment(first, segment, result)) return true;
  result.Init();
  return Triangle_TestSegment(second, segment, result);
}

class Splitter {
 public:
  Splitter(OBArea& area, const WallQuad* quads) : m_area(area), m_quads(quads) {
    CollisionResult_Prepare(m_result);
  }

  // Splits with an explicit work list, in the order a depth-first recursion would give the pieces;
  // every split makes both halves smaller, so the work ends.
  void Run(const int* indices, int n) {
    std::vector<std::vector<int>> work;
    work.emplace_back(indices, indices + n);
    while (!work.empty()) {
      std::vector<int> poly = std::move(work.back());
      work.pop_back();
      int lo = 0, hi = 0;
      if (!FindSplit(poly, lo, hi)) {
        AddPiece(poly);
        continue;
      }
      std::vector<int> first(poly.begin() + lo, poly.begin() + hi + 1);
      std::vector<int> second(poly.begin(), poly.begin() + lo + 1);
      second.insert(second.end(), poly.begin() + hi, poly.end());
      work.push_back(std::move(second));
      work.push_back(std::move(first));
    }
  }

 private:
  const Vector4& P(const std::vector<int>& poly, int k) const {
    const int n = static_cast<int>(poly.size());
    return m_quads[poly[((k % n) + n) % n]].c[0];
  }

  // The diagonal from the first reflex vertex; false when the polygon is convex.
  bool FindSplit(const std::vector<int>& poly, int& lo, int& hi) {
    const int n = static_cast<int>(poly.size());
    if (n <= 3) return false;
    int i = 0;
    for (; i < n; ++i) {
      const int b = (i + 1) % n;
      if (OBCross(Sub(P(poly, b), P(poly, i)), Sub(P(poly, b + 1), P(poly, b))) > 0.0f) break;
    }
    if (i == n) return false;
    const int b = (i + 1) % n;
    int j = Nearest(poly, i, b, n >= 5);
    // No diagonal passes the wall tests (a self-touching outline): the nearest vertex still splits
    // the polygon into two smaller ones rather than leaving the reflex corner unsplit.
    if (j < 0) {
      HiErrorPrintf("OB area: no clear diagonal from a reflex corner, split at the nearest vertex");
      j = Nearest(poly, i, b, false);
    }
    lo = b < j ? b : j;
    hi = b < j ? j : b;
    return true;
  }

  int Nearest(const std::vector<int>& poly, int i, int b, bool checked) {
    const int n = static_cast<int>(poly.size());
    int best = -1;
    float bestDistance = 0.0f;
    for (int j = 0; j < n; ++j) {
      const int gap = j > b ? j - b : b - j;
      if (!(gap > 1 && gap < n - 1)) continue;
      if (checked && !Qualifies(poly, i, b, j)) continue;
      const float dist = Distance(P(poly, j), P(poly, b));
      if (best < 0 || dist < bestDistance) {
        best = j;
        bestDistance = dist;
      }
    }
    return best;
  }

  bool Qualifies(const std::vector<int>& poly, int i, int b, int j) {
    const int n = static_cast<int>(poly.size());
    if (OBCross(Sub(P(poly, i + 2), P(poly, i)), Sub(P(poly, j), P(poly, i))) > 0.0f) return false;
    const int skip[4] = {b, (b + n - 1) % n, j, (j + n - 1) % n};
    for (int k = 0; k < n; ++k) {
      if (k == skip[0] || k == skip[1] || k == skip[2] || k == skip[3]) continue;
      const WallQuad& wall = m_quads[poly[k]];
      if (SegmentHitsWall(wall, P(poly, j), P(poly, b), m_result)) return false;
      if (SegmentHitsWall(wall, P(poly, b), P(poly, j), m_result)) return false;
    }
    return true;
  }

  void AddPiece(const std::vector<int>& poly) {
    const int n = static_cast<int>(poly.size());
    // Room was made for n - 2 pieces of the whole polygon, which every split keeps to.
    if (m_area.m_nPieceCount >= m_area.m_nVertexCount - 2) return;
    OBPiece& piece = m_area.m_pPieces[m_area.m_nPieceCount++];
    piece.m_pVertex = new Vector4[n];
    piece.m_nCount = static_cast<int16_t>(n);
    for (int k = 0; k < n; ++k) {
      piece.m_pVertex[k] = P(poly, k);
      piece.m_pVertex[k].y += kPieceRaise;
    }
  }

  OBArea& m_area;
  const WallQuad* m_quads;
  CCollisionResult m_result;
};

}  // namespace

void IsInnerOBArea(OBArea& area, const WallQuad* quads, const int* indices, int n) {
  if (n < 3) return;
  Splitter(area, quads).Run(indices, n);
}

bool OBPiece_Contains(const OBPiece& piece, const Vector4& p) {
  const int n = piece.m_nCount;
  for (int k = 0; k < n; ++k) {
    const Vector4& v0 = piece.m_pVertex[k];
    const Vector4& v1 = piece.m_pVertex[(k + 1) % n];
    if (OBCross(Sub(v1, v0), Sub(p, v1)) > 0.0f) return false;
  }
  return true;
}

bool OBArea_Test(const OBArea& area, const Vector4& p) {
  bool inside = false;
  for (int i = 0; i < area.m_nPieceCount && !inside; ++i) inside = OBPiece_Contains(area.m_pPieces[i], p);
  return area.m_bFlag ? inside : !inside;
}

void OBArea_Release(OBArea& area) {
  for (int i = 0; i < area.m_nPieceCount; ++i) delete[] area.m_pPieces[i].m_pVertex;
  delete[] area.m_pPieces;
  delete[] area.m_pWalls;
  area = OBArea{};
}
