// Fuzz target: edit-course images taken as the memory-card load takes them (over course A, the
// attachment words cleared, the header rebuilt), or default-course archives (an input starting with
// "SLZ") taken as the editor's initial data; every hole's par and route asked for, and the holes
// the input reaches loaded into the editor, expanded into the work grid, analysed, changed by the
// commands, validated, turned into out-of-bounds areas, built into its model images and collision (which
// the engine's readers must take) and stored again. A refused hole is edited as an empty one; nothing may
// read or write outside the grid or the lists, and the courses' names and skies stay bounded.
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "CourseEdit/hep/hep.h"
#include "FuzzSupport.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/collision/HoleEditCollision.h"
#include "HoleEdit/command/HoleEditCommand.h"
#include "HoleEdit/geom/EditGroundHeight.h"
#include "HoleEdit/geom/HoleEditMakeGeom.h"
#include "Lib/Collision/CollisionComponent.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/DeferredDelete.h"

namespace {

constexpr std::size_t kHolesAt = 80;
constexpr int kMaxHoles = 3;

void Check(bool condition) {
  if (!condition) std::abort();
}

// Every playable cell of an analysed grid holds a pattern of the table and its own kind in A or B.
void CheckGrid(const HoleEditData& hole) {
  const WorkCell* grid = hole.GetWork();
  for (int r = hole.m_sGridZ; r < hole.m_sGridZ + hole.GetPlayableRows(); ++r)
    for (int c = hole.m_sGridX; c < hole.m_sGridX + hole.GetPlayableColumns(); ++c) {
      const WorkCell& cell = grid[c + GRID_COLUMNS * r];
      Check(cell.Pattern() <= EDGE_PATTERN_COUNT);
      Check(cell.Kind() < SURFACE_KIND_COUNT);
      Check(cell.m_sHeight >= 0 && cell.m_sHeight <= GRID_HEIGHT_MAX);
    }
}

// The collision built from the images is taken by the engine's reader and answers rays.
void CheckCollision(const HoleEditData& hole, const ModelImage& terrain, const ModelImage& water) {
  HoleEditCollision builder;
  std::uint8_t* image = builder.Build(terrain.m_pData, terrain.m_uSize, water.m_pData, water.m_uSize, hole);
  Check(image != nullptr);
  std::uint32_t size = 0;
  std::memcpy(&size, image + 8, 4);
  {
    CCollisionComponent component;
    Check(component.Parse(image, size));
    // A ray down meets a triangle of the parts' boxes, nowhere outside them.
    for (float z = -300.0f; z < 300.0f; z += 41.7f)
      for (float x = -100.0f; x < 100.0f; x += 23.9f) {
        CCollisionResult result;
        CollisionResult_Prepare(result);
        if (!component.TestRay(CSegment{{x, 200.0f, z, 1.0f}, {x, -200.0f, z, 1.0f}}, result)) continue;
        Check(result.m_position.y >= component.m_boxMin.y - 0.01f);
        Check(result.m_position.y <= component.m_boxMax.y + 0.01f);
      }
    component.Update();
  }
  delete[] image;
}

// The built images of the hole are whole model images; the ground height stays finite.
void BuildModels(const HoleEditData& hole) {
  const Vector4 light{0.3f, -1.0f, 0.2f, 1.0f};
  HoleEditMakeGeom geom;
  const ModelImage terrain = geom.Build(hole, true, hole.m_nPar & 3, &light);
  const ModelImage water = geom.BuildWater(hole, true);
  const ModelImage anime = water.m_pData ? geom.BuildUvAnime() : ModelImage{};
  if (terrain.m_pData) CheckCollision(hole, terrain, water);
  for (const ModelImage& image : {terrain, water, anime}) {
    if (!image.m_pData) continue;
    Check(HiGCheckData(image.m_pData, image.m_uSize) == HIG_OK);
    MemFree(image.m_pData);
  }
  for (float z = -320.0f; z < 320.0f; z += 37.3f)
    for (float x = -124.0f; x < 124.0f; x += 11.3f) {
      const float y = GetEditGroundHeight(hole, {x, 0.0f, z, 1.0f}, z > 0.0f, nullptr, x > 0.0f);
      Check(y == y);
    }
}

void EditHole(EditCourseSet& set, int course, int h) {
  set.m_nCourse = course;
  set.m_nHole = h;
  set.LoadHole();
  HoleEditData& hole = *set.GetCurrentHole();
  hole.Expand(set.m_pWork);
  hole.AttachWork(set.m_pWork);
  hole.AttachUndo(set.m_pUndo);
  hole.AnalyseRegions();
  CheckGrid(hole);
  hole.Validate();
  BuildModels(hole);
  {
    CHep hep;
    hole.BuildOBAreas(hep);
    int points = 0;
    for (CLinkNode* area = hep.m_OBList.GetHead(); area; area = area->next)
      points += static_cast<HepPolygon*>(area)->m_Points.GetCount();
    Check(points <= 250);
    hep.Release();
  }
  hole.SaveUndo();
  const Vector4 a{-20.0f, 0.0f, 100.0f, 1.0f}, b{20.0f, 0.0f, 140.0f, 1.0f};
  HoleEditCommandPaint(a, b, SURFACE_GREEN, true).Exec(hole);
  HoleEditCommandLevel(SURFACE_GREEN).Exec(hole);
  HoleEditCommandSmoothFairway().Exec(hole);
  HoleEditCommandRaise(hole.m_vPin, 16.0f, 300.0f).Exec(hole);
  HoleEditCommandUndo(false).Exec(hole);
  CheckGrid(hole);
  hole.m_bModified = 1;
  set.StoreHole(course, h);
  Check(hole.m_nObjectCount >= 0 && hole.m_nObjectCount <= HOLE_MAX_OBJECTS);
  hole.Detach();
  set.ClearObjects();
}

std::vector<std::uint8_t> EmptyCourse(int number) {
  std::vector<std::uint8_t> bytes(sizeof(EditCourse));
  EditCourse(number).StoreImage(bytes.data());
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitMemory();
  fuzz::UseScratchHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static EditCourseSet* set = [] {
    auto* made = new EditCourseSet;
    made->CreateCourses();
    made->m_pWork = NewWorkGrid();
    made->m_pUndo = NewWorkGrid();
    return made;
  }();
  static const std::vector<std::uint8_t> empty[2] = {EmptyCourse(0), EmptyCourse(1)};
  auto state = std::make_unique<CGameState>();
  state->m_pEditCourseSet = set;
  g_pGameState = state.get();
  for (int k = 0; k < 2; ++k)
    std::memcpy(static_cast<void*>(set->m_pCourse[k]), empty[k].data(), empty[k].size());
  state->m_Round.m_ucCourseVariant = 0;

  if (size >= 3 && std::memcmp(data, "SLZ", 3) == 0) {
    // The default courses: the first holes of course A and the first of course B.
    if (set->TakeDefaultCourses(data, size)) {
      set->BuildHeader();
      for (int k = 0; k < 2; ++k)
        for (int h = 0; h < EDIT_COURSE_HOLES; ++h) set->m_pCourse[k]->m_aHole[h].GetRouteLength();
      for (int h = 0; h < kMaxHoles; ++h) EditHole(*set, 0, h);
      EditHole(*set, 1, 0);
    }
  } else {
    // The image as the memory-card load leaves it.
    const std::size_t n = std::min(size, sizeof(EditCourse));
    if (n) std::memcpy(static_cast<void*>(set->m_pCourse[0]), data, n);
    set->TakeReadCourses();
    set->BuildHeader();
    for (int h = 0; h < EDIT_COURSE_HOLES; ++h) {
      MasterData::GetHolePar(7, h);
      set->m_pCourse[0]->m_aHole[h].GetRouteLength();
    }
    for (int h = 0; h < kMaxHoles && kHolesAt + sizeof(HoleEditData) * h < n; ++h) EditHole(*set, 0, h);
  }
  // Whatever was read, the names printed by the panels end inside their fields and the skies are ones
  // the sky loader has.
  for (const EditCourse* course : set->m_pCourse) {
    Check(std::memchr(course->m_szName, 0, sizeof course->m_szName) != nullptr);
    Check(course->m_nSky >= 0 && course->m_nSky <= 3);
  }
  // Released object models go after their countdown.
  for (int frame = 0; frame < 5; ++frame) CDeferredDeleteList::Get()->Update();
  g_pGameState = nullptr;
  return 0;
}
