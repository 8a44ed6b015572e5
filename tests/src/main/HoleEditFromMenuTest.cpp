// The real program in a window under an X server on the demo folder, played by keys into the hole
// editor: the top menu's course entry leads to scene 7, which makes its markers; with no course-edit
// file on the card the initial data is offered, and yes builds the default hole, drawn turning under
// the hole-select page; circle opens the hole on the edit page, whose raise tool shows its brush
// circle round the cursor marker while it is open and lifts the ground, the marker and the circle
// standing over the rebuilt terrain, and whose paint tool lays a bunker
// that select takes back and brings again; cross stores the hole; start and yes save the course-edit
// file with valid check values and the edits in the hole's record; back returns to the top menu without
// a question. Entered again, the hole's par changed alone makes cross ask to save before leaving, yes
// writes it into the file, and the editor entered a third time shows it. Each key waits for the line
// or the picture that shows its screen ready.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <thread>

#include "HoleEdit/HoleEditData.h"
#include "KeyedRound.h"
#include "fixtures/EditCourse.h"
#include "fixtures/HoleEditPacks.h"
#include "MemoryCardEx/SaveImage.h"

namespace {

using namespace keyed_round;

class HoleEditFromMenu : public KeyedRound {
 protected:
  // On the edit page's main wheel: turned to the par entry, whose window opens at that par.
  void OpenParWindow(int at, std::size_t from) {
    ASSERT_TRUE(TurnTo("hole editor: main wheel on entry ", 1, 4, from)) << Log();
    const std::string opened = "hole editor: the par window opens at par ";
    ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged(opened, from); })) << Log();
    EXPECT_EQ(LastLine(Log(), opened, from), opened + std::to_string(at)) << Log();
  }
  // From the top menu into the editor, whose saved courses are loaded, and circle opens course A hole 1.
  void OpenSavedHole(std::size_t from) {
    ASSERT_TRUE(EnterHoleEditor()) << Log();
    ASSERT_TRUE(WaitForLog("hole select: course-edit data loaded\n", from)) << Log();
    ASSERT_TRUE(WaitForLog("hole editor: course A hole 1 built, ", from)) << Log();
    ASSERT_TRUE(PressUntil(window_, "Return", [&] {
      return Logged("hole editor: editing course A hole 1\n", from);
    })) << Log();
  }
  // On the hole-select page with nothing unsaved: cross leaves for the top menu without a question.
  void LeaveUnchanged() {
    const std::size_t from = Log().size();
    ASSERT_TRUE(PressUntil(window_, "m", [&] { return Logged("hole select: leaving\n", from); })) << Log();
    EXPECT_FALSE(Logged("hole select: question ", from)) << Log();
    ASSERT_TRUE(WaitForLog("top menu: ready\n", from)) << Log();
  }
  // Cross pressed until the hole is stored, and the hole-select page's frame stands again.
  void StoreHole(std::size_t from) {
    ASSERT_TRUE(PressUntil(window_, "m", [&] {
      return Logged("hole editor: course A hole 1 stored, back to the hole select\n", from);
    })) << Log();
    ASSERT_TRUE(
        Sees([](const Image& i) { return Near(i, 320, 60, 0x6FA7A5) && Near(i, 320, 386, 0xD9B23E); }, 60000))
        << Log();
  }
};

// The 3D view between the page's top and bottom bands.
constexpr int kViewTop = 100, kViewBottom = 390;

// Pixels of the 3D view where green clearly leads: the grass chips of the built hole.
int GrassPixels(const Image& image) {
  int n = 0;
  for (int y = kViewTop; y < kViewBottom; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t p = image.At(x, y);
      const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
      n += g > r + 40 && g > b + 40;
    }
  return n;
}

// The edit page's pictures in the demo folder are cards of a colour from their names.
constexpr const char kHeader[] = "25/25_015_parts_a01";  // the header
constexpr const char kTools[] = "04/04_086_icon";        // the main wheel's tools entry
constexpr const char kRaise[] = "04/04_092_icon";        // the tool wheel's raise-and-lower entry
constexpr const char kRaiseLabel[] = "04/04_200_waku";   // the raise tool window's first label
constexpr const char kPaint[] = "04/04_097_icon";        // the tool wheel's paint entry
constexpr const char kPaintFrame[] = "04/04_205_waku";   // the paint window's frame
constexpr const char kBunkerName[] = "15/15_202";        // the name pictures of kinds 2 and 3
std::uint32_t Card(const char* name) { return fixtures::HoleEditCardColour(name); }

// Boxes of the window, [x0, x1) x [y0, y1), round the free camera's ground point: the brush circle's
// ring round the cursor's foot, and the cursor marker.
struct Box {
  int x0, y0, x1, y1;
};
constexpr Box kBrushBox{250, 225, 390, 268}, kCursorBox{280, 170, 360, 260};
int CountIn(const Image& image, const Box& box, bool (*test)(std::uint32_t)) {
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) n += test(image.At(x, y));
  return n;
}
// The brush circle's line: white at the console's full alpha, so drawn opaque; no ground, water or
// path of the hole is as light.
bool LineWhite(std::uint32_t p) { return R(p) >= 240 && G(p) >= 240 && B(p) >= 240; }
bool Yellowish(std::uint32_t p) { return R(p) > 200 && G(p) > 200 && B(p) < 150; }

// Course A in the course-edit file, its hole records and a record's cells.
constexpr std::size_t kCourseA = 1032, kHoleRecords = 80, kCellsOffset = 0x70;

// Pixels of the 3D view that differ between two pictures.
int ViewChanges(const Image& a, const Image& b) {
  int n = 0;
  for (int y = kViewTop; y < kViewBottom; ++y)
    for (int x = 0; x < a.width; ++x) n += a.At(x, y) != b.At(x, y);
  return n;
}

// The par of course A's hole in the course-edit file.
int ParOfHole(const std::string& edit, int hole) {
  const std::size_t at =
      kCourseA + kHoleRecords + sizeof(HoleEditData) * hole + offsetof(HoleEditData, m_nPar);
  std::int32_t par = 0;
  std::memcpy(&par, edit.data() + at, sizeof par);
  return par;
}

TEST_F(HoleEditFromMenu, CourseEntryOpensTheEditorWithTheDefaultCoursesAndBackLeaves) {
  ASSERT_NO_FATAL_FAILURE(KeyIntoHoleEditor(PELMO21T_PATH, PELMO_DEMO_DATAT));
  const unsigned long window = window_;
  Image image;

  // Behind the page the built hole shows in its chips' colours, and the turntable camera turns it.
  ASSERT_TRUE(Sees([](const Image& i) { return GrassPixels(i) > 40000; }, 60000)) << Log();
  Image first;
  ASSERT_TRUE(Capture(&first));
  EXPECT_TRUE(Sees([&](const Image& i) { return ViewChanges(first, i) > 20000; }, 30000)) << Log();

  // Circle on hole 1 opens the edit page over the free camera's view: its header picture at the top
  // left and the main wheel's front entry (the tools) in the bottom-left corner.
  const std::size_t opening = Log().size();
  ASSERT_TRUE(PressUntil(window, "Return", [&] {
    return Logged("hole editor: editing course A hole 1\n", opening);
  })) << Log();
  ASSERT_TRUE(
      Sees([](const Image& i) { return Near(i, 20, 20, Card(kHeader)) && Near(i, 103, 356, Card(kTools)); },
           60000))
      << Log();
  // Circle on the tools brings the tool wheel (its front entry raise and lower, bottom right), circle
  // there the raise tool's window.
  ASSERT_TRUE(PressUntil(window, "Return", [&] {
    Image i;
    return Capture(&i) && Near(i, 537, 356, Card(kRaise));
  })) << Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Image wheel;
  ASSERT_TRUE(Capture(&wheel));
  ASSERT_TRUE(PressUntil(window, "Return", [&] {
    Image i;
    return Capture(&i) && Near(i, 476, 80, Card(kRaiseLabel));
  })) << Log();
  // The brush circle lies round the edit cursor's foot in its line's white, which the view had
  // nowhere there before the tool opened, under the cursor marker's yellow (the other markers stand
  // where the free camera's hand-over from the turning view leaves them).
  const int before = CountIn(wheel, kBrushBox, LineWhite);
  int ring = 0, cursor = 0;
  Image brush;
  EXPECT_TRUE(Sees(
      [&](const Image& i) {
        ring = CountIn(i, kBrushBox, LineWhite);
        cursor = CountIn(i, kCursorBox, Yellowish);
        brush = i;
        return ring > before + 80 && cursor > 400;
      },
      60000))
      << Log() << " ring " << ring << " (before the tool " << before << "), cursor " << cursor;
  Dump(wheel, "brush-before");
  Dump(brush, "brush");

  // Circle raises the ground under the cursor; the rebuilt hole shows a changed view.
  Image still, still2;
  ASSERT_TRUE(Capture(&still));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(Capture(&still2));
  const int noise = ViewChanges(still, still2);
  const std::size_t raising = Log().size();
  ASSERT_TRUE(PressUntil(window, "Return", [&] {
    return Logged("hole editor: course A hole 1 built, ", raising);
  })) << Log();
  EXPECT_TRUE(Sees([&](const Image& i) { return ViewChanges(still, i) > noise + 2000; }, 30000)) << Log();
  // The rebuilt terrain is hung anew under the 3D layer, and the cursor marker on the raised ground
  // and the brush round it still show over it.
  EXPECT_TRUE(Sees(
      [&](const Image& i) {
        ring = CountIn(i, kBrushBox, LineWhite);
        cursor = CountIn(i, kCursorBox, Yellowish);
        Dump(i, "brush-raised");
        return ring > before + 80 && cursor > 400;
      },
      30000))
      << Log() << " after the raise: ring " << ring << ", cursor " << cursor;

  // Cross closes the tool, and the brush circle goes with it; left turns the tool wheel back to its
  // last entry, painting, and circle opens its window with the first kind, fairway; right twice
  // chooses the bunker.
  ASSERT_TRUE(PressUntil(window, "m", [&] {
    Image i;
    return Capture(&i) && !Near(i, 476, 80, Card(kRaiseLabel));
  })) << Log();
  int left = 0;
  EXPECT_TRUE(Sees(
      [&](const Image& i) {
        left = CountIn(i, kBrushBox, LineWhite);
        Dump(i, "brush-after");
        return left < before + 20;
      },
      30000))
      << Log() << " ring after the tool " << left << " (before " << before << ")";
  auto shows = [&](int x, int y, const char* name) {
    Image i;
    return Capture(&i) && Near(i, x, y, Card(name));
  };
  ASSERT_TRUE(Sees([&](const Image& i) { return Near(i, 537, 356, Card(kRaise)); }, 30000)) << Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // A short press turns the wheel (or changes the kind) by one; one the game took twice only means
  // another round, so each is pressed until its entry shows.
  auto pressUntil = [&](const char* key, int x, int y, const char* name, int tries) {
    for (int t = 0; t < tries; ++t) {
      if (shows(x, y, name)) return true;
      Press(window, key);
      std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    }
    return shows(x, y, name);
  };
  ASSERT_TRUE(pressUntil("Left", 537, 356, kPaint, 14)) << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return shows(507, 98, kPaintFrame); })) << Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(pressUntil("Right", 507, 64, kBunkerName, 20)) << Log();

  // Circle held while the cursor moves diagonally marks a rectangle; its release paints the bunker.
  Image unpainted;
  ASSERT_TRUE(Capture(&unpainted));
  const std::size_t painting = Log().size();
  display_.XdoTool("windowactivate --sync " + std::to_string(window));
  display_.XdoTool(
      "keydown Return sleep 0.4 keydown d keydown x sleep 0.7 keyup d keyup x sleep 0.3 keyup Return");
  ASSERT_TRUE(WaitForLog("hole editor: course A hole 1 built, ", painting)) << Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  Image painted, painted2;
  ASSERT_TRUE(Capture(&painted));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(Capture(&painted2));
  const int settled = ViewChanges(painted, painted2);

  // Select takes the paint back, a second select brings it again. Each is tapped once: a second tap
  // while a slow machine still rebuilds would toggle it back.
  const std::size_t undoing = Log().size();
  Press(window, "space");
  ASSERT_TRUE(WaitForLog("hole editor: course A hole 1 built, ", undoing)) << Log();
  int undone = 0;
  EXPECT_TRUE(Sees(
      [&](const Image& i) {
        undone = ViewChanges(painted, i);
        return undone > settled + 300;
      },
      30000))
      << Log();
  const std::size_t redoing = Log().size();
  Press(window, "space");
  ASSERT_TRUE(WaitForLog("hole editor: course A hole 1 built, ", redoing)) << Log();
  EXPECT_TRUE(Sees([&](const Image& i) { return ViewChanges(painted, i) < undone / 2; }, 30000)) << Log();

  // Cross closes the paint tool, then the tool wheel, then stores the hole and returns to the hole
  // select.
  ASSERT_TRUE(PressUntil(window, "m", [&] { return !shows(507, 98, kPaintFrame); })) << Log();
  ASSERT_TRUE(PressUntil(window, "m", [&] { return !shows(537, 356, kPaint); })) << Log();
  ASSERT_NO_FATAL_FAILURE(StoreHole(raising));

  // Start asks to save; yes saves the course-edit file through the memory-card screen.
  ASSERT_NO_FATAL_FAILURE(SaveCourseEdit());

  // The course-edit file on the card, with valid check values.
  std::string edit;
  ASSERT_NO_FATAL_FAILURE(ReadCourseEdit(&edit, COURSE_EDIT_SAVE_SIZE));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(edit.data());
  EXPECT_TRUE(IsCourseEditHeaderIntact(bytes));
  EXPECT_TRUE(IsCourseEditBodyIntact(bytes));
  // Course A hole 1 holds the raised ground round the cursor, nothing lower than before, and the
  // bunker painted over its rectangle.
  const auto original = fixtures::EditHole::Varied().Bytes();
  int raised = 0, lowered = 0, bunker = 0;
  for (int i = 0; i < 62 * 160; ++i) {
    const std::size_t at = kCellsOffset + 2 * static_cast<std::size_t>(i);
    const int before = (original[at] | original[at + 1] << 8) >> 4;
    const std::size_t file = kCourseA + kHoleRecords + at;
    const int after = (bytes[file] | bytes[file + 1] << 8) >> 4;
    raised += after >= before + 150;
    lowered += after < before;
    bunker += (bytes[file] & 15) == 2 && (original[at] & 15) != 2;
  }
  EXPECT_GE(bunker, 4) << "the painted rectangle\n" << Log();
  EXPECT_GE(raised, 1);
  EXPECT_LE(raised, 49) << "a brush of 12 m reaches three points either way";
  EXPECT_EQ(lowered, 0);

  // Back leaves the saved courses for the top menu without a question.
  ASSERT_NO_FATAL_FAILURE(LeaveUnchanged());

  // The par alone changed on the hole loaded again: its window opens at par 4 and right makes it 5;
  // cross closes the window, a second one stores the hole.
  const std::size_t par = Log().size();
  ASSERT_NO_FATAL_FAILURE(OpenSavedHole(par));
  ASSERT_NO_FATAL_FAILURE(OpenParWindow(4, par));
  ASSERT_TRUE(PressUntil(window, "Right", [&] {
    return LastLine(Log(), "hole editor: par ", par) == "hole editor: par 5";
  })) << Log();
  Press(window, "m");
  ASSERT_NO_FATAL_FAILURE(StoreHole(par));
  // Cross asks whether to save the changed courses before leaving, and yes saves and leaves.
  const std::size_t leaving = Log().size();
  ASSERT_TRUE(PressUntil(window, "m", [&] {
    return Logged("hole select: question 4\n", leaving) || Logged("hole select: leaving\n", leaving);
  })) << Log();
  ASSERT_FALSE(Logged("hole select: leaving\n", leaving)) << "left without the save question\n" << Log();
  ASSERT_TRUE(PressUntil(window, "Left", [&] {
    return LastLine(Log(), "hole select: answer ", leaving) == "hole select: answer yes";
  })) << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("hole select: saved\n", leaving); })) << Log();
  ASSERT_TRUE(WaitForLog("hole editor: back to the menu\n", leaving)) << Log();
  ASSERT_TRUE(WaitForLog("top menu: ready\n", leaving)) << Log();
  ASSERT_NO_FATAL_FAILURE(ReadCourseEdit(&edit, COURSE_EDIT_SAVE_SIZE));
  EXPECT_EQ(ParOfHole(edit, 0), 5) << "the saved record of course A hole 1";

  // Back in the editor the loaded hole has the new par.
  const std::size_t again = Log().size();
  ASSERT_NO_FATAL_FAILURE(OpenSavedHole(again));
  ASSERT_NO_FATAL_FAILURE(OpenParWindow(5, again));
  Press(window, "m");
  ASSERT_NO_FATAL_FAILURE(StoreHole(again));
  ASSERT_NO_FATAL_FAILURE(LeaveUnchanged());
  const std::string log = Log();
  std::size_t at = 0;
  for (const char* line :
       {"menu: leaving for scene 7\n", "scene 7: hole editor\n",
        "hole editor: the edit cursor and the pin, tee and target markers are made\n",
        "hole select: the default courses are the initial data\n", "hole editor: course A hole 1 built",
        "hole select: saved\n", "hole editor: back to the menu\n", "scene 2: "}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << log;
  }
  // Every marker found its model in the demo's object pack.
  EXPECT_EQ(log.find("the marker model"), std::string::npos) << log;
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

}  // namespace
