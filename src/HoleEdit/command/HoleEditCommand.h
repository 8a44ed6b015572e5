#pragma once
// The edit commands: every change of the terrain of the hole being edited is a command object that
// changes the record's attached work grid (and nothing when none is attached). The operation queue
// runs them one by one; the automatic generation runs them directly.
#include <cstdint>

#include "Lib/Utillty/LinkList.h"
#include "qmk/console/VuMath.h"

class HoleEditData;

class HoleEditCommand : public CLinkNode {
 public:
  // Snapshots the holder's current hole and course.
  HoleEditCommand();
  virtual void Exec(HoleEditData& hole) = 0;

  std::int32_t m_nHole;
  std::int32_t m_nCourse;
};

// Smooths the heights of the grid points of a rectangle (the corners of the cells from A to B).
class HoleEditCommandSmooth : public HoleEditCommand {
 public:
  HoleEditCommandSmooth(const Vector4& a, const Vector4& b) : m_vA(a), m_vB(b) {}
  void Exec(HoleEditData& hole) override;
  Vector4 m_vA, m_vB;
};

// Raises (or with a negative amount lowers) a round area with a cosine falloff.
class HoleEditCommandRaise : public HoleEditCommand {
 public:
  HoleEditCommandRaise(const Vector4& centre, float radius, float amount)
      : m_vCentre(centre), m_fRadius(radius), m_fAmount(amount) {}
  void Exec(HoleEditData& hole) override;
  Vector4 m_vCentre;
  float m_fRadius;  // metres
  float m_fAmount;  // height units
};

// Sets the grid points of a rectangle to one height.
class HoleEditCommandSetHeight : public HoleEditCommand {
 public:
  HoleEditCommandSetHeight(const Vector4& a, const Vector4& b, std::int16_t height)
      : m_vA(a), m_vB(b), m_sHeight(height) {}
  void Exec(HoleEditData& hole) override;
  Vector4 m_vA, m_vB;
  std::int16_t m_sHeight;
};

// Levels every area of one surface kind to its mean height.
class HoleEditCommandLevel : public HoleEditCommand {
 public:
  explicit HoleEditCommandLevel(std::int32_t kind) : m_nKind(kind) {}
  void Exec(HoleEditData& hole) override;
  std::int32_t m_nKind;
};

// Paints the cells of a rectangle with a surface kind, then (with the flag) analyses the regions.
class HoleEditCommandPaint : public HoleEditCommand {
 public:
  HoleEditCommandPaint(const Vector4& a, const Vector4& b, std::int32_t kind, bool analyse)
      : m_vA(a), m_vB(b), m_nKind(kind), m_bAnalyse(analyse) {}
  void Exec(HoleEditData& hole) override;
  Vector4 m_vA, m_vB;
  std::int32_t m_nKind;
  bool m_bAnalyse;
};

// Smooths every grid point that touches a fairway cell.
class HoleEditCommandSmoothFairway : public HoleEditCommand {
 public:
  void Exec(HoleEditData& hole) override;
};

// Exchanges the work and undo grids; with the clear flag there is no redo afterwards.
class HoleEditCommandUndo : public HoleEditCommand {
 public:
  explicit HoleEditCommandUndo(bool clear) : m_bClear(clear) {}
  void Exec(HoleEditData& hole) override;
  bool m_bClear;
};

// Runs the region analysis.
class HoleEditCommandUpdateRegion : public HoleEditCommand {
 public:
  void Exec(HoleEditData& hole) override;
};

// Does nothing: queued only so that the queue rebuilds and re-attaches the models.
class HoleEditCommandRefresh : public HoleEditCommand {
 public:
  void Exec(HoleEditData&) override {}
};
