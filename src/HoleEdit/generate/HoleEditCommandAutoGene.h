#pragma once
// The automatic generation: one edit command that lays out a whole hole from its par and four
// settings (tee, pin and targets, relief, tee ground, fairway with mounds, bunkers, hard rough with
// trees, pond, cart path, green, out-of-bounds border), then analyses the grid and normalises the
// heights. It runs on the background job thread and draws from an explicit 32-bit random state, so
// one state, hole and settings give the same hole byte for byte.
#include <cstdint>
#include <vector>

#include "HoleEdit/command/HoleEditCommand.h"
#include "qmk/console/VuMath.h"

class HoleEditData;
struct WorkCell;

// The game's linear congruential generator on a state of its own: values 0..32767.
class HoleEditRand {
 public:
  explicit HoleEditRand(std::uint32_t state) : m_uState(state) {}
  std::int32_t Next() {
    m_uState = m_uState * 214013u + 2531011u;
    return static_cast<std::int32_t>((m_uState >> 16) & 0x7FFFu);
  }
  std::uint32_t m_uState;
};

class HoleEditCommandAutoGene : public HoleEditCommand {
 public:
  static constexpr std::int32_t kMaxPlaced = 73;
  static constexpr std::int32_t kMaxEdge = 10;
  static constexpr std::int32_t kMaxOuter = 20;

  // Draws from the job thread's own state when it runs, and leaves that state advanced.
  HoleEditCommandAutoGene(std::int32_t relief, std::int32_t pond, std::int32_t spread,
                          std::int32_t aimCamera);
  // Draws from the given state; the job thread's state stays as it is.
  HoleEditCommandAutoGene(std::int32_t relief, std::int32_t pond, std::int32_t spread, std::int32_t aimCamera,
                          std::uint32_t state);

  // The whole run on the hole (its work grid and the course set's placed objects).
  void Exec(HoleEditData& hole) override;

  // The run's parts, in the order Exec runs them; Begin remembers the hole and its grid.
  void Begin(HoleEditData& hole);
  void ClearGround();
  void LayOut();
  void MakeRelief();
  void MakeTeeGround();
  void MakeFairway();
  void MakeBunkers();
  void MakeRough();
  void MakePond();
  void MakeCartPath();
  void MakeGreen();
  void LevelRegions();
  void Smooth();
  void LevelTeeGround();
  void MakeOutOfBounds();
  void RoundCorners();
  void RemoveBuriedObjects();
  void CleanUp();
  void AimCamera();

  // Helpers on the work grid: kind bits only, cells outside the grid are never written.
  void DrawLine(const Vector4& a, const Vector4& b, std::int32_t kind);
  void FillArea(const Vector4& seed, std::int32_t kind);
  void Surround(std::int32_t kind, std::int32_t border);
  void PlaceObject(const Vector4& position, std::int32_t kind, float scale);
  // One bunker shape (0-5) in an orientation (0-3) with its mask's cell (1, 1) on (column, row).
  void StampBunker(std::int32_t column, std::int32_t row, std::int32_t shape, std::int32_t orientation);

  // The next value of the run's random state.
  std::int32_t Rand();

  std::int32_t m_nRelief;
  std::int32_t m_nPond;
  std::int32_t m_nSpread;
  std::int32_t m_bAimCamera;
  std::int32_t m_nSide = 0;
  std::int32_t m_nPlaced = 0;

  Vector4 m_vTeeBoxMin{0, 0, 0, 1}, m_vTeeBoxMax{0, 0, 0, 1};
  Vector4 m_vLeftEdge[kMaxEdge];
  Vector4 m_vRightEdge[kMaxEdge];
  std::int32_t m_nLeftCount = 0, m_nRightCount = 0;
  Vector4 m_vLeftOuter[kMaxOuter];
  Vector4 m_vRightOuter[kMaxOuter];
  std::int32_t m_nLeftOuterCount = 0, m_nRightOuterCount = 0;

  bool m_bOwnState;             // the state was given with the command
  std::uint32_t m_uStartState;  // the state the run starts from (the job thread's when not given)
  HoleEditRand m_Rand;
  std::vector<std::int32_t>* m_pTrace = nullptr;  // when set, every draw is appended (tests)

  HoleEditData* m_pHole = nullptr;
  WorkCell* m_pGrid = nullptr;

 private:
  void AppendEdge(bool left, const Vector4& point);
  void AppendOuter(bool left, const Vector4& point);
  void RoughAlongEdge(bool left);
  void FixOuterLines();
  void MoundsAlong(const Vector4* points, std::int32_t count, bool left);
  void BunkersAlong(const Vector4* points, std::int32_t count, bool right);
  void SetCellKind(const Vector4& point, std::int32_t kind);
  std::int32_t KindAt(std::int32_t column, std::int32_t row) const;
};
