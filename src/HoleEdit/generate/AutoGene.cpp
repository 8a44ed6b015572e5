// The run of the automatic generation: its random state, the order of its steps and the layout of
// tee, pin and targets.
#include <cfloat>
#include <cmath>

#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/generate/AutoGeneMath.h"
#include "HoleEdit/generate/HoleEditCommandAutoGene.h"
#include "Lib/Thread/JobThread.h"
#include "qmk/qmkBase/qmkDebug.h"

using namespace autogene;

namespace {

// Runs the generation of one hole from its par and the four settings. Exec fixes the random state,
// binds the hole and its grid through Begin and calls the steps in a set order, in which later
// steps build on the tee, pin, targets, surfaces and heights left by earlier ones. The random
// numbers form one sequence drawn through Rand, so adding, dropping or moving a draw changes what
// follows for the same start state.
constexpr float kPinDistance[3] = {180.0f, 350.0f, 490.0f};
constexpr float kTargetRowA[2] = {220.0f, 390.0f};
// Used instead of row A for a par 4 with the widest spread, which gets two targets.
constexpr float kTargetRowB[2] = {160.0f, 250.0f};
constexpr float kSpreadScale[3] = {0.6f, 0.8f, 1.1f};

// Limits a setting to 0..last, since the settings index tables of three entries: -1 becomes 0, and
// 5 becomes 2 when last is 2.
std::int32_t Setting(std::int32_t value, std::int32_t last) {
  return value < 0 ? 0 : value > last ? last : value;
}

}  // namespace

HoleEditCommandAutoGene::HoleEditCommandAutoGene(std::int32_t relief, std::int32_t pond, std::int32_t spread,
                                                 std::int32_t aimCamera)
    : HoleEditCommandAutoGene(relief, pond, spread, aimCamera, 0) {
  // Must follow the delegated constructor, which sets the flag to true. The 0 passed as state is
  // only a filler that Exec replaces.
  m_bOwnState = false;
}

HoleEditCommandAutoGene::HoleEditCommandAutoGene(std::int32_t relief, std::int32_t pond, std::int32_t spread,
                                                 std::int32_t aimCamera, std::uint32_t state)
    : m_nRelief(Setting(relief, 2)),
      m_nPond(Setting(pond, 2)),
      m_nSpread(Setting(spread, 2)),
      m_bAimCamera(aimCamera ? 1 : 0),
      m_bOwnState(true),
      m_uStartState(state),
      m_Rand(state) {
  for (Vector4& v : m_vLeftEdge) v = {0, 0, 0, 1};
  for (Vector4& v : m_vRightEdge) v = {0, 0, 0, 1};
  for (Vector4& v : m_vLeftOuter) v = {0, 0, 0, 1};
  for (Vector4& v : m_vRightOuter) v = {0, 0, 0, 1};
}

// With a trace attached, each value is also recorded in the order drawn.
std::int32_t HoleEditCommandAutoGene::Rand() {
  const std::int32_t value = m_Rand.Next();
  if (m_pTrace) m_pTrace->push_back(value);
  return value;
}

// The grid pointer may be null; steps that touch cells directly test m_pGrid first.
void HoleEditCommandAutoGene::Begin(HoleEditData& hole) {
  m_pHole = &hole;
  m_pGrid = hole.GetWork();
}

void HoleEditCommandAutoGene::Exec(HoleEditData& hole) {
  if (!m_bOwnState) m_uStartState = g_JobThread.m_uRandState;
  // Reset at each run, so a command with its own state repeats the same sequence when executed
  // again on the same hole.
  m_Rand.m_uState = m_uStartState;
  AppLog("hole editor: generating course %d hole %d (par %d, settings %d %d %d %d) from random state %u\n",
         m_nCourse, m_nHole + 1, hole.m_nPar, m_nRelief, m_nPond, m_nSpread, m_bAimCamera, m_uStartState);
  Begin(hole);
  m_nPlaced = 0;
  // Drawn once and shared: MakePond and MakeCartPath read it with opposite signs, which puts pond
  // and path on different sides.
  m_nSide = Rand() % 2;
  ClearGround();
  LayOut();
  MakeRelief();
  MakeTeeGround();
  MakeFairway();
  MakeBunkers();
  MakeRough();
  MakePond();
  MakeCartPath();
  MakeGreen();
  LevelRegions();
  Smooth();
  // The lowest relief setting is smoothed a second time.
  if (m_nRelief == 0) Smooth();
  // Comes after the smoothing, which covers the whole hole and would otherwise disturb the
  // levelled tee.
  LevelTeeGround();
  MakeOutOfBounds();
  RemoveBuriedObjects();
  CleanUp();
  if (hole.GetWork()) hole.AnalyseRegions();
  if (m_bAimCamera) AimCamera();
  hole.NormalizeHeights();
  // Hands the advanced state back to the job thread, so that the next borrowed run continues the
  // sequence.
  if (!m_bOwnState) g_JobThread.m_uRandState = m_Rand.m_uState;
}

void HoleEditCommandAutoGene::ClearGround() {
  if (m_pGrid) {
    for (std::int32_t i = 0; i < GRID_CELLS; ++i) {
      m_pGrid[i].SetKind(SURFACE_ROUGH);
      m_pGrid[i].m_sHeight = 0;
    }
  }
  if (EditCourseSet* set = EditCourseSet::Get()) set->ClearObjects();
}

void HoleEditCommandAutoGene::LayOut() {
  HoleEditData& hole = *m_pHole;
  const std::int32_t W = hole.m_sWidth, L = hole.m_sLength;
  // FLT_MAX in x marks a target as unused; only the first count entries are overwritten below.
  for (Vector4& target : hole.m_vTarget) target = {FLT_MAX, 0.0f, 0.0f, 1.0f};
  float minX = FLT_MAX, minZ = FLT_MAX, maxX = -FLT_MAX, maxZ = -FLT_MAX;
  const auto grow = [&](const Vector4& p) {
    minX = std::fmin(minX, p.x), maxX = std::fmax(maxX, p.x);
    minZ = std::fmin(minZ, p.z), maxZ = std::fmax(maxZ, p.z);
  };
  // The tee starts near the +z end and the hole runs toward -z: a length of 600 puts it at z =
  // 250.
  Vector4 tee = V(2.0f, static_cast<float>(L / 2 - 50));
  grow(tee);
  const std::int32_t par = hole.m_nPar < 3 ? 3 : hole.m_nPar > 5 ? 5 : hole.m_nPar;
  Vector4 pin{0, 0, 0, 1};
  // The offset is -15 to 14, so a par 4 measures 335 to 364 from tee to pin in z.
  const float d = kPinDistance[par - 3] + static_cast<float>(Rand() % 30 - 15);
  pin.z = tee.z - d;
  // Within an eighth of the width either side: a width of 240 gives -30 to 29. The width must be
  // at least 4, or the remainder divides by zero.
  pin.x = static_cast<float>(Rand() % (W / 4) - W / 8);
  grow(pin);
  std::int32_t count = par - 3;
  const float* distance = kTargetRowA;
  if (par == 4 && m_nSpread == 2) count = 2, distance = kTargetRowB;
  for (std::int32_t i = 0; i < count; ++i) {
    float z = (tee.z - distance[i]) + static_cast<float>(Rand() % 100 - 50);
    const float x = static_cast<float>(Rand() % (W / 2) - W / 4) * kSpreadScale[m_nSpread];
    if (i == 1) {
      const Vector4& first = hole.m_vTarget[0];
      // Keeps the second target at least 20 farther down the hole than the first. With the first
      // at z = 30, a draw of z = 20 is moved to 10; one already past that limit but closer than 30
      // overall is pushed 30 farther.
      if (z > first.z - 20.0f) {
        z = first.z - 20.0f;
      } else if (Length(Sub(V(x, z), first)) < 30.0f) {
        z -= 30.0f;
      }
    }
    hole.m_vTarget[i] = V(x, z);
    grow(hole.m_vTarget[i]);
  }
  // Centred on the middle of the layout; the tee snaps onto the tee ground's grid (toward zero).
  const float mx = (minX + maxX) / 2.0f, mz = (minZ + maxZ) / 2.0f;
  tee.x -= mx, tee.z -= mz;
  // A tee at x = 9.3 becomes 8 + 2 = 10, and one at -9.3 becomes -8 + 2 = -6.
  tee.x = tee.x - std::fmod(tee.x, 4.0f) + 2.0f;
  tee.z = tee.z - std::fmod(tee.z, 4.0f) + 3.5f;
  pin.x -= mx, pin.z -= mz;
  // Stops at count, so unused targets keep their FLT_MAX mark.
  for (std::int32_t i = 0; i < count; ++i) hole.m_vTarget[i].x -= mx, hole.m_vTarget[i].z -= mz;
  hole.m_vTee = tee;
  hole.m_vPin = pin;
}

void HoleEditCommandAutoGene::LevelRegions() {
  HoleEditCommandLevel(SURFACE_GREEN).Exec(*m_pHole);
  HoleEditCommandLevel(SURFACE_BAREPOND).Exec(*m_pHole);
}

void HoleEditCommandAutoGene::Smooth() {
  const float hw = static_cast<float>(m_pHole->m_sWidth / 2), hl = static_cast<float>(m_pHole->m_sLength / 2);
  HoleEditCommandSmooth(V(-hw, -hl), V(hw, hl)).Exec(*m_pHole);
  HoleEditCommandSmoothFairway().Exec(*m_pHole);
}

void HoleEditCommandAutoGene::LevelTeeGround() { HoleEditCommandLevel(SURFACE_TEEGROUND).Exec(*m_pHole); }
