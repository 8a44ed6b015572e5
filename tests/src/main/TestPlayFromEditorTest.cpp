// The real program keyed into the hole editor on the demo folder: the default course's first hole
// opened on the edit page, the main wheel turned to test play, the hole checked and the question
// answered yes; the round of that hole starts on the edited course, its ground built from the
// record, and reaches aiming with the built terrain on the picture. With the object tool a tree is
// placed, taken again a step beside where it stands, and the tee and the pin set before the test play;
// the placed tree (the demo's picture tree with see-through edges) shows its crown in the editor in
// the colour the round gives it. A hole whose tee was deleted shows the error window and stays in the
// editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "KeyedRound.h"
#include "PlayMenuPictures.h"
#include "fixtures/HoleEditPacks.h"

namespace {

using namespace keyed_round;
using namespace play_menu_pictures;

class TestPlayFromEditor : public KeyedRound {};

// Grass of the built hole (green-led pixels) in the lower half of the picture.
int Grass(const Image& image) {
  int n = 0;
  for (int y = kTop + 240; y < kTop + 448; y += 2)
    for (int x = 0; x < 640; x += 2) {
      const std::uint32_t p = image.At(x, y);
      n += G(p) > R(p) + 20 && G(p) > B(p) + 10;
    }
  return n;
}

// The demo sky's wall (blue leading clearly) along the top of the view, above the far edge of the
// ground as the edit page's camera first looks at the hole; without a sky the clear grey is there.
int Sky(const Image& image) {
  int n = 0;
  for (int y = kTop; y < kTop + 20; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::uint32_t p = image.At(x, y);
      n += B(p) > R(p) + 40 && B(p) > G(p) + 20;
    }
  return n;
}

TEST_F(TestPlayFromEditor, TheEditedHoleIsPlayedAsARoundOnTheEditCourse) {
  ASSERT_NO_FATAL_FAILURE(KeyIntoHoleEditor(PELMO21T_PATH, PELMO_DEMO_DATAT));
  const unsigned long window = window_;
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("hole editor: editing course A hole 1\n"); }))
      << Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(3000));
  // Short lefts turn the main wheel from its tools to test play (a held key would repeat), each turn
  // seen in the log; then the hole is checked.
  ASSERT_TRUE(PressUntil(
      window, "Left", [&] { return Logged("hole editor: main wheel on entry 3\n"); }, 60000, 120))
      << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] {
    return Logged("hole editor: test play checked, errors 0x00\n");
  })) << Log();
  // The question opens on yes.
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("hole editor: test play requested\n"); }))
      << Log();
  ASSERT_TRUE(WaitForLog("scene 3: round of game mode 12, course 7, hole 0, 1 player(s)\n")) << Log();
  const std::size_t round = Log().find("scene 3: round of game mode 12");
  ASSERT_TRUE(WaitForLog("round: step 10\n", round, 120000)) << Log();
  Image image;
  EXPECT_TRUE(CaptureUntil([](const Image& i) { return Grass(i) > 5000; }, &image, 60000))
      << Log() << " grass " << Grass(image);
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
  const std::string log = Log().substr(round);
  EXPECT_EQ(log.find("course:"), std::string::npos) << log;
  EXPECT_EQ(log.find("maingame/chara/c08"), std::string::npos) << log;

  // The in-play menu's last entry, up from the first, asks to go back to the editor; left answers
  // yes and confirm leaves the round for the edit page of the played hole.
  ASSERT_TRUE(OpenPlayMenu()) << Log();
  ASSERT_TRUE(CaptureUntil(TopPageShown, &image, 20000)) << Log();
  ASSERT_TRUE(PlayMenuToRow(3)) << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Sees(QuestionShown, 3000); })) << Log();
  // The question read centred inside its frame, and each answer centred on its place while the other
  // is chosen.
  // Read once the window has come to rest (the checks below name where it stands if it never does).
  CaptureUntil(QuestionCentred, &image, 10000);
  ASSERT_TRUE(QuestionShown(image)) << Log();
  EXPECT_TRUE(screen_text::Holds(ReadQuestion(image), "コースエディットに戻りますか？"))
      << ReadQuestion(image);
  EXPECT_NEAR(QuestionLine(image).Centre(), 320.0f, 4.0f) << QuestionLine(image).left;
  EXPECT_NEAR(AnswerLabel(image, 0).Centre(), 280.0f, 4.0f) << AnswerLabel(image, 0).left;
  ASSERT_TRUE(PressUntilShown(window, "Left", YesChosen)) << Log();
  ASSERT_TRUE(CaptureUntil(YesChosen, &image, 5000)) << Log();
  EXPECT_NEAR(AnswerLabel(image, 1).Centre(), 360.0f, 4.0f) << AnswerLabel(image, 1).left;
  const std::size_t asked = Log().size();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("round: step 41\n", asked); })) << Log();
  ASSERT_TRUE(WaitForLog("scene 7: hole editor\n", asked)) << Log();
  const std::size_t editor = Log().find("scene 7: hole editor\n", asked);
  ASSERT_TRUE(WaitForLog("hole editor: editing course A hole 1\n", editor)) << Log();
  EXPECT_EQ(Log().find("hole select:", editor), std::string::npos) << Log();
  // The edit page's header over the hole's built ground, under the course's sky.
  EXPECT_TRUE(Sees(
      [](const Image& i) {
        return Near(i, 20, 20, fixtures::HoleEditCardColour("25/25_015_parts_a01")) && Grass(i) > 5000;
      },
      60000))
      << Log();
  int sky = 0;
  EXPECT_TRUE(Sees(
      [&](const Image& i) {
        sky = Sky(i);
        Dump(i, "edit-page-after-test-play");
        return sky > 5000;
      },
      60000))
      << Log() << " sky " << sky;
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

}  // namespace

namespace {

using namespace keyed_round;

// The edit page's pictures in the demo folder are cards of a colour from their names.
constexpr const char kRaise[] = "04/04_092_icon";    // the tool wheel's raise-and-lower entry
constexpr const char kObjects[] = "04/04_095_icon";  // the tool wheel's object entry
constexpr const char kMessage[] = "04/04_015_waku";  // the message window's frame
std::uint32_t Card(const char* name) { return fixtures::HoleEditCardColour(name); }

// The placed tree's pink (the demo's picture tree of kind 1) at any light: red and blue over green,
// red leading; the markers' red and magenta and the panes' orange are not.
bool TreePink(std::uint32_t p) { return R(p) > G(p) + 40 && B(p) > G(p) + 20 && R(p) > B(p) + 15; }

// The commonest colour of the tree's pink pixels in the 3D view between columns x0 and x1, each
// channel to 4 levels: its crown's colour as lit and fogged, and how many pixels have it.
struct Crown {
  std::uint32_t colour = 0;
  int pixels = 0;
};
Crown CrownOf(const Image& image, int x0, int x1) {
  std::map<std::uint32_t, int> counts;
  for (int y = kTop + 60; y < kTop + 400; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = image.At(x, y);
      if (TreePink(p)) ++counts[p & 0xFCFCFC];
    }
  const auto best = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  return best == counts.end() ? Crown{} : Crown{best->first, best->second};
}

// The two crowns' colours are alike, channel by channel.
bool SameCrown(std::uint32_t a, std::uint32_t b) {
  return std::abs(R(a) - R(b)) <= 8 && std::abs(G(a) - G(b)) <= 8 && std::abs(B(a) - B(b)) <= 8;
}

class ObjectsInEditor : public KeyedRound {
 protected:
  struct Point {
    float x = 0, z = 0;
  };

  // The last position the object tool logged after from (an object placed or let go); false when none.
  bool LastPosition(std::size_t from, Point* at, int* kind) const {
    const std::string log = Log();
    std::size_t best = std::string::npos;
    for (const char* what : {" placed at (", " let go at ("}) {
      const std::size_t p = log.rfind(what);
      if (p != std::string::npos && p >= from && (best == std::string::npos || p > best)) best = p;
    }
    if (best == std::string::npos) return false;
    const std::size_t line = log.rfind("hole editor: object kind ", best);
    const std::size_t open = log.find('(', best);
    return line != std::string::npos &&
           std::sscanf(log.c_str() + line, "hole editor: object kind %d", kind) == 1 &&
           std::sscanf(log.c_str() + open, "(%f, %f)", &at->x, &at->z) == 2;
  }
  // Circle pressed and let go: the chosen kind is placed at the cursor, or what lies under the cursor
  // is taken and let go; where it stands is logged.
  bool Probe(Point* at, int* kind) {
    const std::size_t from = Log().size();
    return PressUntil(window_, "Return", [&] { return Logged(" let go at (", from); }) &&
           LastPosition(from, at, kind);
  }
  // The stick key held for ms (with L2 for three times the speed).
  void Move(const char* key, unsigned ms, bool fast) {
    if (ms == 0) return;
    display_.XdoTool("windowactivate --sync " + std::to_string(window_));
    display_.XdoTool((fast ? "keydown z " : "") + std::string("keydown ") + key + " sleep " +
                     std::to_string(ms / 1000.0) + " keyup " + key + (fast ? " keyup z" : ""));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  // The object tool's kind (its line "hole editor: object kind N chosen").
  bool ChooseKind(int kind) {
    for (int tries = 0; tries < 16; ++tries) {
      const std::string log = Log();
      const std::size_t p = log.rfind(" chosen\n");
      int now = 0;
      if (p != std::string::npos)
        std::sscanf(log.c_str() + log.rfind("hole editor: object kind ", p), "hole editor: object kind %d",
                    &now);
      if (now == kind) return true;
      const int forward = (kind - now + 26) % 26;
      Press(window_, forward <= 13 ? "Right" : "Left", 100);
      WaitForLog(" chosen\n", log.size(), 8000);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return false;
  }
  // Moves the cursor until a probe with the chosen kind lands within reach of (x, z). The stick's right
  // key is measured once for the view's heading (its back key moves at right angles to it); the
  // speed, which the frame rate under load changes, is measured again on every move, and each move
  // covers most of what is left along one of the two keys.
  bool MoveTo(int kind, float x, float z, float reach) {
    Point at;
    int logged = -1;
    if (!Probe(&at, &logged)) return false;
    for (int tries = 0; !m_bMeasured; ++tries) {
      if (tries == 3) return false;
      // Held twice as long at each try: a machine slow enough to draw few frames moves it little.
      Point before = at;
      const unsigned held = kMeasure << tries;
      Move("d", held, true);
      if (!Probe(&at, &logged)) return false;
      const float dx = at.x - before.x, dz = at.z - before.z, length = std::hypot(dx, dz);
      if (length < 5.0f) continue;
      m_vRight = {dx / length, dz / length};
      m_vBack = {-m_vRight.z, m_vRight.x};
      m_fSpeed = length / static_cast<float>(held);
      m_bMeasured = true;
    }
    for (int tries = 0; tries < 16; ++tries) {
      const float dx = x - at.x, dz = z - at.z;
      if (logged == kind && std::hypot(dx, dz) <= reach) return true;
      const float back = dx * m_vBack.x + dz * m_vBack.z, right = dx * m_vRight.x + dz * m_vRight.z;
      const bool alongBack = std::fabs(back) >= std::fabs(right);
      const float way = alongBack ? back : right;
      // Long ways at three times the speed; near, at the stick's own speed for a finer stop.
      const bool fast = std::fabs(way) > 40.0f;
      const float speed = fast ? m_fSpeed : m_fSpeed / 3.0f;
      const unsigned ms = static_cast<unsigned>(std::min(0.8f * std::fabs(way) / speed, 2500.0f)) + 40;
      Move(alongBack ? (way > 0 ? "x" : "w") : (way > 0 ? "d" : "a"), ms, fast);
      const Point before = at;
      if (!Probe(&at, &logged)) return false;
      const Point& unit = alongBack ? m_vBack : m_vRight;
      const float moved = std::fabs((at.x - before.x) * unit.x + (at.z - before.z) * unit.z);
      if (moved > 2.0f) m_fSpeed = 0.5f * m_fSpeed + 0.5f * moved / ms * (fast ? 1.0f : 3.0f);
    }
    return false;
  }
  // How long a stick key is held at its own speed to move the cursor about metres.
  unsigned SlowMs(float metres) const { return static_cast<unsigned>(metres / (m_fSpeed / 3.0f)) + 20; }
  // Into the editor, the default course's first hole opened on the edit page, and its object tool.
  void ObjectToolOnTheFirstHole() {
    ASSERT_NO_FATAL_FAILURE(KeyIntoHoleEditor(PELMO21T_PATH, PELMO_DEMO_DATAT));
    ASSERT_TRUE(PressUntil(window_, "Return", [&] {
      return Logged("hole editor: editing course A hole 1\n");
    })) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    ASSERT_NO_FATAL_FAILURE(OpenObjectTool());
  }
  // From the main wheel: the tool wheel, turned to the object tool, which opens.
  void OpenObjectTool() {
    ASSERT_TRUE(PressUntil(window_, "Return", [&] {
      Image i;
      return Capture(&i) && Near(i, 537, 356, Card(kRaise));
    })) << Log();
    ASSERT_TRUE(TurnTo("hole editor: tool wheel on entry ", 3, 6)) << Log();
    ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("hole editor: the object tool opens\n"); }))
        << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  }
  // Cross closes the object tool and the tool wheel; left turns the main wheel to test play and
  // circle checks the hole.
  void CheckForTestPlay() {
    ASSERT_TRUE(PressUntil(window_, "m", [&] {
      Image i;
      return Capture(&i) && !Near(i, 537, 356, Card(kObjects));
    })) << Log();
    ASSERT_FALSE(Logged("back to the hole select")) << Log();
    ASSERT_TRUE(TurnTo("hole editor: main wheel on entry ", 3, 4)) << Log();
    ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("hole editor: test play checked, "); }))
        << Log();
  }

  // A short measuring move stays inside the hole from wherever the cursor starts.
  static constexpr unsigned kMeasure = 400;
  bool m_bMeasured = false;
  Point m_vBack, m_vRight;  // unit ways of the back and right keys
  float m_fSpeed = 0.1f;    // metres per millisecond held at three times the speed
};

TEST_F(ObjectsInEditor, ATreeTheTeeAndThePinSetByKeysArePlayedInTheTestPlay) {
  ASSERT_NO_FATAL_FAILURE(ObjectToolOnTheFirstHole());
  // The tee taken 70 m short of its ground first, a tree placed beside it, then the tee set on its
  // ground (columns 27-34, rows 10-15: x -16..12, z -280..-260) and the pin on the green's middle.
  ASSERT_TRUE(ChooseKind(24)) << Log();
  ASSERT_TRUE(MoveTo(24, -2.0f, -200.0f, 6.0f)) << Log();
  ASSERT_TRUE(ChooseKind(1)) << Log();
  // A few metres aside, off the tee's marker, circle places the tree instead of taking the tee (a
  // step the loaded machine cut short, which takes the tee and lets it go where it was, is taken again).
  Point tree;
  int kind = 24;
  for (int tries = 0; tries < 4 && kind == 24; ++tries) {
    Move("d", std::max(150u, SlowMs(4.0f)), false);
    ASSERT_TRUE(Probe(&tree, &kind)) << Log();
  }
  ASSERT_EQ(kind, 1) << Log();
  // A metre or two on (the stick's own speed is only estimated), inside the tree's 6 m box however it
  // was turned: circle takes the tree, which is let go where it stood, instead of placing another.
  Move("d", SlowMs(1.0f), false);
  const std::size_t near = Log().size();
  Point taken;
  ASSERT_TRUE(Probe(&taken, &kind)) << Log();
  EXPECT_EQ(kind, 1) << Log();
  EXPECT_FALSE(Logged(" placed at (", near)) << Log();
  EXPECT_NEAR(taken.x, tree.x, 0.15f) << Log();
  EXPECT_NEAR(taken.z, tree.z, 0.15f) << Log();
  // The cursor a few metres off, the placed tree stands clear in the editor's view, its crown in the
  // trees' light and the fog; the object window's preview on the right and the page's cards on the
  // left are left out.
  Move("x", SlowMs(8.0f), false);
  Crown editor;
  Image image;
  EXPECT_TRUE(Sees(
      [&](const Image& i) {
        editor = CrownOf(i, 60, 480);
        image = i;
        return editor.pixels > 60;
      },
      20000))
      << Log() << " crown pixels " << editor.pixels;
  Dump(image, "placed-tree-in-editor");
  ASSERT_TRUE(ChooseKind(24)) << Log();
  ASSERT_TRUE(MoveTo(24, -2.0f, -270.0f, 5.0f)) << Log();
  ASSERT_TRUE(ChooseKind(23)) << Log();
  ASSERT_TRUE(MoveTo(23, 0.0f, 228.0f, 6.0f)) << Log();
  ASSERT_NO_FATAL_FAILURE(CheckForTestPlay());
  ASSERT_TRUE(Logged("hole editor: test play checked, errors 0x00\n")) << Log();
  ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("hole editor: test play requested\n"); }))
      << Log();
  ASSERT_TRUE(WaitForLog("scene 3: round of game mode 12, course 7, hole 0, 1 player(s)\n")) << Log();
  const std::size_t round = Log().find("scene 3: round of game mode 12");
  ASSERT_TRUE(WaitForLog("round: step 10\n", round, 120000)) << Log();
  // From the new tee the terrain and, 70 m ahead, the tree, its crown in the colour the editor drew.
  Crown played;
  EXPECT_TRUE(CaptureUntil(
      [&](const Image& i) {
        played = CrownOf(i, 0, 640);
        return Grass(i) > 5000 && played.pixels > 300 && SameCrown(played.colour, editor.colour);
      },
      &image, 60000))
      << Log() << " grass " << Grass(image) << " crown " << std::hex << played.colour << " in the round, "
      << editor.colour << " in the editor";
  Dump(image, "placed-tree-in-round");
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
  const std::string log = Log().substr(round);
  EXPECT_EQ(log.find("course:"), std::string::npos) << log;
}

TEST_F(ObjectsInEditor, AHoleWhoseTeeWasDeletedShowsTheErrorWindowAndStays) {
  ASSERT_NO_FATAL_FAILURE(ObjectToolOnTheFirstHole());
  // The tee brought to the cursor, and square deletes it there.
  ASSERT_TRUE(ChooseKind(24)) << Log();
  Point at;
  int kind = -1;
  ASSERT_TRUE(Probe(&at, &kind)) << Log();
  ASSERT_TRUE(PressUntil(window_, "h", [&] { return Logged("hole editor: object kind 24 deleted\n"); }))
      << Log();
  ASSERT_NO_FATAL_FAILURE(CheckForTestPlay());
  ASSERT_TRUE(Logged("hole editor: test play checked, errors 0x01\n")) << Log();
  // The message window over the view; circle closes it and the editor stays on its main wheel.
  EXPECT_TRUE(Sees([](const Image& i) { return Near(i, 80, 175, Card(kMessage)); }, 30000)) << Log();
  const std::size_t closing = Log().size();
  ASSERT_TRUE(PressUntil(window_, "Return", [&] {
    Image i;
    return Capture(&i) && !Near(i, 80, 175, Card(kMessage));
  })) << Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_FALSE(Logged("hole editor: test play requested\n", closing)) << Log();
  EXPECT_FALSE(Logged("scene 3: ", closing)) << Log();
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

}  // namespace
