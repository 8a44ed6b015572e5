#pragma once
// The invisible walls raised along the outline of a stock hole's ground, and the moving-sphere test
// that keeps a camera inside them.
#include <cstdint>

#include "Game/Course/WallQuad.h"
#include "Lib/Collision/CollisionResult.h"

class CModelNode;

class CBoundaryWalls {
 public:
  CBoundaryWalls() = default;
  ~CBoundaryWalls();
  CBoundaryWalls(const CBoundaryWalls&) = delete;
  CBoundaryWalls& operator=(const CBoundaryWalls&) = delete;

  // The widest and deepest box traced: a hole is well under a few kilometres across. A wider box
  // comes from a damaged course model and would make the unit-by-unit scan run for hours.
  static constexpr float kMaxTraceSpan = 8192.0f;

  // Traces the course model's ground (box m_vBounds, height and collision of the node) and raises
  // the walls; course id and hole (0-based) choose the sampling. Nothing without a model; nothing,
  // with one log line, for a box wider or deeper than kMaxTraceSpan.
  void Build(CModelNode* courseModel, int courseId, int hole);
  // Takes the given quads as the walls (replacing any).
  void SetWalls(const WallQuad* quads, int count);
  // Frees the walls.
  void Release();

  // Every wall against the moving sphere; the result (Init by the caller) keeps the earliest
  // contact. True when the result holds a contact; false without walls.
  bool HitTest(const CSphere& sphere, const CSegmentPtrs& move, CCollisionResult& result) const;

  const WallQuad* GetWalls() const { return m_pWalls; }
  int GetCount() const { return m_nCount; }

 private:
  WallQuad* m_pWalls = nullptr;  // owned
  int m_nCount = 0;
};
