#pragma once
// The slope grids of the aiming views: coloured lines laid on the ground (level mid green, rising
// red, falling blue) with dots that creep downhill along them. Grid A lies in front of the ball,
// turned by the aim, and is rebuilt every frame of the aim steps; grid B lies around the pin for the
// putting view and is built once. Both are task-list nodes whose strips hang under the round's
// world pass while they are visible.
#include <cstdint>
#include <vector>

#include "Lib/Scene/SceneNode.h"
#include "Lib/Scene/StateNodes.h"
#include "qmk/Thread/PriorityList.h"
#include "qmk/console/VuMath.h"

class CVertexArrayNode;

// A point without ground: its height is the smallest normal float (grid A) or FLT_MAX (grid B).
bool TerrainGrid_HasGround(const Vector4& point);

class TerrainGrid : public CPriorityNode {
 public:
  // A grid of columns x rows points (stored column by column), with `sets` sets of line strips and
  // a dot strip of `dots` points each.
  TerrainGrid(int columns, int rows, float lateral, float forward, int sets, int dots);
  ~TerrainGrid() override;
  TerrainGrid(const TerrainGrid&) = delete;
  TerrainGrid& operator=(const TerrainGrid&) = delete;

  // Hangs the grid under the round's world pass, or takes it off; nothing when unchanged.
  void SetVisible(bool visible);
  bool IsVisible() const { return m_bVisible != 0; }

  Vector4& Point(int column, int row) { return m_Points[static_cast<std::size_t>(column * Rows() + row)]; }
  const Vector4& Point(int column, int row) const {
    return m_Points[static_cast<std::size_t>(column * Rows() + row)];
  }
  int Columns() const { return m_nColumns1 + 1; }
  int Rows() const { return m_nRows1 + 1; }
  CVertexArrayNode* Lines(int set) const { return m_apLines[set]; }
  CVertexArrayNode* Dots(int set) const { return m_apDots[set]; }
  // Dots placed by the last write of a set.
  int DotCount(int set) const { return m_anDotCount[set]; }

  CSceneNode m_Anchor;
  CBlendStateNode m_aBlend[2];
  std::vector<Vector4> m_Points;
  std::uint8_t m_bVisible;
  std::int32_t m_nColumns1;  // columns less one
  std::int32_t m_nRows1;     // rows less one
  float m_fLateral;
  float m_fForward;
  float m_fSlopeLimit;
  float m_fAlpha;
  float m_fPhase;
  float m_fReference;  // the height the colours are measured from

 protected:
  // Writes the lines and the dots of a set from the points.
  void WriteSet(int set);
  void EnableSet(int set, bool enabled);

  int m_nSets;
  int m_nDotCapacity;
  CVertexArrayNode* m_apLines[2];
  CVertexArrayNode* m_apDots[2];
  int m_anDotCount[2];

  void WriteLines(CVertexArrayNode* node) const;
  // Returns the dots placed.
  int WriteDots(CVertexArrayNode* node) const;
};

class TerrainGridA : public TerrainGrid {
 public:
  TerrainGridA();
  // The 88 points in front of the current ball, turned by the round's aim angle.
  void Rebuild();
  // While visible: the other set of strips enabled and rewritten from the points, the dots moved on.
  void Update() override;

  Vector4 m_vOrigin;
  std::int32_t m_nSet;
};

class TerrainGridB : public TerrainGrid {
 public:
  TerrainGridB();
  // The 100 points around the pin, facing away from the ball, and their strips, once.
  void Build();
  // While visible: the dots moved on.
  void Update() override;

  Vector4 m_vCentre;
  std::uint8_t m_bBuilt;
};
