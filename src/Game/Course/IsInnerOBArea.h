#pragma once
// An out-of-bounds area: a polygon of the course description with its wall quads, split into
// convex pieces so that the inside test is a few cross products.
#include <cstdint>

#include "Game/Course/WallQuad.h"
#include "qmk/console/VuMath.h"

struct OBPiece {
  Vector4* m_pVertex = nullptr;  // owned
  int16_t m_nCount = 0;
};

struct OBArea {
  OBPiece* m_pPieces = nullptr;  // owned, room for n - 2 pieces
  int16_t m_nPieceCount = 0;
  int16_t m_nVertexCount = 0;
  WallQuad* m_pWalls = nullptr;  // owned, one per vertex
  uint8_t m_bFlag = 0;           // 1: the inside is out of bounds; 0: the outside is
};

// The y component of a x b on the ground.
inline float OBCross(const Vector4& a, const Vector4& b) { return a.z * b.x - a.x * b.z; }

// Splits the polygon of the given vertex indices (their positions are the first corners of the
// area's wall quads) into convex pieces appended to the area.
void IsInnerOBArea(OBArea& area, const WallQuad* quads, const int* indices, int n);

// True when p lies in the piece (on its edges counts as in).
bool OBPiece_Contains(const OBPiece& piece, const Vector4& p);
// Flagged area: p inside some piece; unflagged area: p inside none.
bool OBArea_Test(const OBArea& area, const Vector4& p);
// Frees the pieces and walls and empties the area.
void OBArea_Release(OBArea& area);
