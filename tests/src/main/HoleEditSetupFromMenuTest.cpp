// The real program in a window under an X server on the demo folder, played by keys into the hole
// editor's set-up of a new hole: down on the hole select reaches the empty hole 10, circle opens its
// set-up on the par window, right makes it par 5, circle brings the generation settings, down and
// right set the pond to 2, triangle lays the hole out from the job thread's random state (named in
// the log) and circle starts editing. The free camera's view then shows other surfaces where the
// default terrain was rough alone; cross and a save leave a course-edit file whose record holds the
// tee on tee ground and the pin on green, and the generation run here from the logged state on the
// same hole gives the same record.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Game/GameData/GameState.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/queue/HoleEditModelMgr.h"
#include "HoleEdit/queue/HoleEditOperation.h"
#include "KeyedRound.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Thread/JobThread.h"
#include "MemoryCardEx/SaveImage.h"
#include "fixtures/EditCourse.h"
#include "fixtures/HoleEditPacks.h"

namespace {

using namespace keyed_round;

class HoleEditSetupFromMenu : public KeyedRound {};

// Course A in the course-edit file and its hole records.
constexpr std::size_t kCourseA = 1032, kHoleRecords = 80;
constexpr int kHole = 9;  // hole 10, empty in the demo's courses

// The 3D view between the page's top and bottom bands.
constexpr int kViewTop = 100, kViewBottom = 390;

// Pixels of the view that turned from the rough's dark green to a clearly brighter green (fairway,
// green, tee ground) or away from green (bunker, cart path, pond, out of bounds, hard rough).
struct SurfaceChange {
  int brighter = 0, other = 0;
};
SurfaceChange Changes(const Image& rough, const Image& after) {
  SurfaceChange n;
  for (int y = kViewTop; y < kViewBottom; ++y)
    for (int x = 0; x < rough.width; ++x) {
      const std::uint32_t a = rough.At(x, y), b = after.At(x, y);
      const int r0 = R(a), g0 = G(a), b0 = B(a), r1 = R(b), g1 = G(b), b1 = B(b);
      // Only where the view showed rough: green leading clearly.
      if (!(g0 > r0 + 30 && g0 > b0 + 30)) continue;
      if (g1 > g0 * 13 / 10 && g1 > r1 + 30 && g1 > b1 + 30) ++n.brighter;
      if (r1 * 10 > g1 * 6 || b1 * 10 > g1 * 7) ++n.other;
    }
  return n;
}

// The edit page's header picture, top left, shown once editing has started.
bool HeaderShows(const Image& i) {
  return Near(i, 20, 20, fixtures::HoleEditCardColour("25/25_015_parts_a01"));
}

// The record the generation gives when run here from a state on the demo's hole 10 at par 5 with
// the settings, rebuilt like the editor's and stored.
std::vector<std::uint8_t> GenerateHere(std::uint32_t state, const std::int32_t settings[4]) {
  if (!GetMainHeap()) InitMemory();
  auto game = std::make_unique<CGameState>();
  g_pGameState = game.get();
  auto* set = new EditCourseSet;
  game->m_pEditCourseSet = set;
  set->CreateCourses();
  const fixtures::EditCourseImage image(0);
  std::memcpy(static_cast<void*>(set->m_pCourse[0]), image.Bytes().data(), image.Bytes().size());
  set->ClearAttachments();
  set->m_pWork = NewWorkGrid();
  set->m_pUndo = NewWorkGrid();
  set->m_nCourse = 0;
  set->m_nHole = kHole;
  set->LoadHole();
  HoleEditData& hole = *set->GetCurrentHole();
  hole.m_bCreated = 1;
  hole.m_bModified = 1;
  hole.m_nPar = 5;
  {
    HoleEditModelMgr models{nullptr, nullptr, nullptr, nullptr, nullptr};
    HoleEditOperation queue(&models);
    queue.QueueRegionUpdate();
    queue.Exec();
    queue.QueueAutoGenerate(settings[0], settings[1], settings[2], settings[3], state);
    queue.Exec();
  }
  set->StoreHole(0, kHole);
  std::vector<std::uint8_t> record(sizeof(HoleEditData));
  std::memcpy(record.data(), static_cast<const void*>(&hole), record.size());
  g_JobThread.SetJob(nullptr);
  delete set;
  g_pGameState = nullptr;
  return record;
}

TEST_F(HoleEditSetupFromMenu, ANewHoleIsSetUpGeneratedAndEditedAndTheStoredRecordIsTheLoggedStatesHole) {
  ASSERT_NO_FATAL_FAILURE(KeyIntoHoleEditor(PELMO21T_PATH, PELMO_DEMO_DATAT));
  const unsigned long window = window_;

  // Each arrow is tapped until the last line it gives since the start reads as wanted.
  const std::size_t start = Log().size();
  auto stepUntil = [&](const char* key, const std::string& prefix, const std::string& wanted) {
    return PressUntil(window, key, [&] { return LastLine(Log(), prefix, start) == wanted; });
  };
  // Down crosses to hole 10, which the demo leaves empty; circle opens its set-up on the par window.
  ASSERT_TRUE(stepUntil("Down", "hole select: course A hole ", "hole select: course A hole 10 loaded"))
      << Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(PressUntil(window, "Return", [&] {
    return Logged("hole editor: course A hole 10 is new, its set-up opens at par 4\n", start);
  })) << Log();
  ASSERT_TRUE(WaitForLog("hole editor: course A hole 10 built, ", start)) << Log();
  // Right makes it par 5 (once the page has opened), circle slides in the generation window.
  ASSERT_TRUE(stepUntil("Right", "hole editor: par ", "hole editor: par 5")) << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] {
    return Logged("hole editor: the generation settings of the new hole\n", start);
  })) << Log();
  // Down to the pond's row, right from 1 to 2.
  ASSERT_TRUE(stepUntil("Down", "hole editor: generation row ", "hole editor: generation row 1")) << Log();
  ASSERT_TRUE(
      stepUntil("Right", "hole editor: generation settings ", "hole editor: generation settings 1 2 1 0"))
      << Log();

  // The default terrain, rough alone, from the free camera.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  Image rough;
  ASSERT_TRUE(Capture(&rough));

  // Triangle (U) generates: the log names the state the run starts from, then the hole is built.
  const std::size_t generating = Log().size();
  ASSERT_TRUE(PressUntil(window, "u", [&] {
    return Logged("hole editor: generating course 0 hole 10 (par 5, settings 1 2 1 0) from random state ",
                  generating);
  })) << Log();
  ASSERT_TRUE(WaitForLog("hole editor: course A hole 10 built, ", generating)) << Log();
  const std::string log = Log();
  const std::size_t named = log.find("from random state ", generating);
  ASSERT_NE(named, std::string::npos);
  const std::uint32_t state = static_cast<std::uint32_t>(std::stoul(log.substr(named + 18)));

  // Circle starts editing: the page's header comes, and the view shows the laid-out surfaces.
  ASSERT_TRUE(PressUntil(window, "Return", [&] {
    return Logged("hole editor: the set-up ends, ", generating);
  })) << Log();
  ASSERT_TRUE(Sees(HeaderShows, 30000)) << Log();
  SurfaceChange change;
  EXPECT_TRUE(Sees(
      [&](const Image& i) {
        change = Changes(rough, i);
        return change.brighter > 5000 && change.other > 5000;
      },
      30000))
      << Log() << " brighter " << change.brighter << ", other " << change.other;

  // Cross stores the hole and returns to the hole select; start and yes save the course-edit file.
  ASSERT_TRUE(PressUntil(window, "m", [&] {
    return Logged("hole editor: course A hole 10 stored, back to the hole select\n", generating);
  })) << Log();
  ASSERT_NO_FATAL_FAILURE(SaveCourseEdit());
  std::string edit;
  ASSERT_NO_FATAL_FAILURE(ReadCourseEdit(&edit, COURSE_EDIT_SAVE_SIZE));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(edit.data());
  EXPECT_TRUE(IsCourseEditHeaderIntact(bytes));
  EXPECT_TRUE(IsCourseEditBodyIntact(bytes));

  // The record: created, par 5, the tee on tee ground and the pin on green.
  const std::uint8_t* saved = bytes + kCourseA + kHoleRecords + sizeof(HoleEditData) * kHole;
  auto hole = std::make_unique<HoleEditData>();
  std::memcpy(static_cast<void*>(hole.get()), saved, sizeof(HoleEditData));
  EXPECT_EQ(hole->m_bCreated, 1);
  EXPECT_EQ(hole->m_nPar, 5);
  auto kindUnder = [&](const Vector4& p) {
    const int column = static_cast<int>(p.x * 0.25f + 31.0f), row = static_cast<int>(p.z * 0.25f + 80.0f);
    return hole->m_usCell[column + GRID_COLUMNS * row] & 15;
  };
  EXPECT_EQ(kindUnder(hole->m_vTee), SURFACE_TEEGROUND);
  EXPECT_EQ(kindUnder(hole->m_vPin), SURFACE_GREEN);
  EXPECT_GT(hole->m_nObjectCount, 0);

  // The same run here, from the logged state on the same hole: the same record but for its date.
  const std::int32_t settings[4] = {1, 2, 1, 0};
  std::vector<std::uint8_t> here = GenerateHere(state, settings);
  std::vector<std::uint8_t> there(saved, saved + sizeof(HoleEditData));
  std::memset(here.data() + offsetof(HoleEditData, m_ucDate), 0, 3);
  std::memset(there.data() + offsetof(HoleEditData, m_ucDate), 0, 3);
  std::size_t first = 0;
  while (first < here.size() && here[first] == there[first]) ++first;
  EXPECT_EQ(first, here.size()) << "the records part at byte " << first;
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

}  // namespace
