// The real program keyed into the demo round and its first hole played once, its pictures read at
// each change of view the log names: the fade and the fly-over before aiming, the view behind the
// ball with the hole's tree, the golfer holding its club and its idle motion, the two aiming views
// opened by their keys, the pin or the slope grid ahead of each later shot, the cameras that follow a
// swing to the golfer's reaction, the effects of the strike and the landing, and the putting cameras
// once the ball lies on the green. A second round chooses the fire ball on the golfer's equipment
// rows and sees its flames in flight.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ColourLeads.h"
#include "KeyedRound.h"
#include "SaveFile.h"
#include "fixtures/CourseHole.h"

namespace {

using namespace keyed_round;
using Clock = std::chrono::steady_clock;

// The 3D view's rows of the window, below the 2D screen's first line.
constexpr int kViewTop = kTop, kViewBottom = kTop + 448;

// The mean of red, green and blue over the view, every fourth pixel.
int ViewLight(const Image& image) {
  long sum = 0, n = 0;
  for (int y = kViewTop; y < kViewBottom; y += 4)
    for (int x = 0; x < 640; x += 4, ++n) sum += R(image.At(x, y)) + G(image.At(x, y)) + B(image.At(x, y));
  return static_cast<int>(sum / n);
}

// Pixels (every second one) of a box whose colour moved by more than 48 between two pictures.
int Changed(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; y += 2)
    for (int x = x0; x < x1; x += 2) {
      const std::uint32_t p = a.At(x, y), q = b.At(x, y);
      n += std::abs(R(p) - R(q)) + std::abs(G(p) - G(q)) + std::abs(B(p) - B(q)) > 48;
    }
  return n;
}
int ChangedView(const Image& a, const Image& b) { return Changed(a, b, 0, kViewTop, 640, kViewBottom); }

// Pixels (every fourth one) of the view led by a channel: blue for the sky, green for the grass.
int Leading(const Image& image, int channel, int y0 = kViewTop, int y1 = kViewBottom) {
  int n = 0;
  for (int y = y0; y < y1; y += 4)
    for (int x = 0; x < 640; x += 4) n += support::ChannelLeads(image.At(x, y) & 0xFFFFFF, channel, 30);
  return n;
}

// Golfer 0's lit shirt red (the hole's tree is a darker red), every second pixel of the view.
bool Shirt(std::uint32_t p) { return R(p) >= 190 && G(p) >= 40 && G(p) <= 95 && B(p) >= 40 && B(p) <= 95; }
int ShirtRed(const Image& image) {
  int n = 0;
  for (int y = kViewTop; y < kViewBottom; y += 2)
    for (int x = 0; x < 640; x += 2) n += Shirt(image.At(x, y));
  return n;
}
// The box round the golfer: its shirt's pixels widened to take in head, arms and legs.
struct Box {
  int x0, y0, x1, y1;
};
Box GolferBox(const Image& image) {
  Box b{640, kViewBottom, 0, kViewTop};
  for (int y = kViewTop; y < kViewBottom; y += 2)
    for (int x = 0; x < 640; x += 2)
      if (Shirt(image.At(x, y)))
        b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
  return {std::max(0, b.x0 - 60), std::max(kViewTop, b.y0 - 80), std::min(640, b.x1 + 60),
          std::min(kViewBottom, b.y1 + 200)};
}

// The percentage of pixels (every fourth one) of columns [x0, x1) led by green.
int GreenColumns(const Image& image, int x0, int x1) {
  int n = 0, all = 0;
  for (int y = kViewTop; y < kViewBottom; y += 4)
    for (int x = x0; x < x1; x += 4, ++all) n += support::ChannelLeads(image.At(x, y) & 0xFFFFFF, 1, 30);
  return 100 * n / all;
}

// Colours of the demo hole and golfer as the round's lighting draws them.
// The hole's tree: a dark red, darker than the shirt and the flag.
bool TreeRed(std::uint32_t p) {
  return R(p) >= 120 && R(p) <= 170 && G(p) >= 28 && G(p) <= 62 && B(p) >= 18 && B(p) <= 48;
}
// The club's shaft: a light grey with a touch of blue.
bool Shaft(std::uint32_t p) {
  return R(p) >= 170 && R(p) <= 235 && std::abs(R(p) - G(p)) <= 6 && B(p) - R(p) >= 2 && B(p) - R(p) <= 14;
}
// The golfer's face and hands, and its white gloves.
bool Skin(std::uint32_t p) { return R(p) >= 220 && G(p) >= 175 && G(p) <= 215 && B(p) >= 145 && B(p) <= 190; }
bool Glove(std::uint32_t p) { return R(p) >= 240 && G(p) >= 240 && B(p) >= 240; }
// The flag's bright red: redder than the shirt, bluer than the orange of the aiming panels.
bool FlagRed(std::uint32_t p) { return R(p) >= 200 && G(p) <= 62 && B(p) >= 35 && B(p) <= 55; }
// The fire ball's flames and fire circle, orange to yellow over the grass: neither the shirt nor the
// flag (bluer and far less green).
bool Fire(std::uint32_t p) { return R(p) >= 220 && G(p) >= 100 && B(p) <= 50; }

// The slope grid's level lines: a mid green over the green's, its red and blue taken away.
bool GridGreen(std::uint32_t p) { return R(p) <= 30 && B(p) <= 30 && G(p) >= 95; }

// Pixels (every second one) of a box that pass a colour test.
int Count(const Image& image, bool (*test)(std::uint32_t), int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; y += 2)
    for (int x = x0; x < x1; x += 2) n += test(image.At(x, y));
  return n;
}
// The view without the round's panels (the score and player boxes on the left, the gauge and the
// club rows below): where the 3D view alone draws.
int CountInView(const Image& image, bool (*test)(std::uint32_t)) {
  return Count(image, test, 130, kTop + 90, 640, kTop + 340);
}

// Fire pixels (every second one) of the view above the aiming marks, where a following camera keeps
// the flying ball.
int FireAtBall(const Image& image) { return Count(image, Fire, 130, kTop + 90, 640, kTop + 320); }

// The box of the columns and rows (every second one) of [y0, y1), right of the left panels, that hold
// at least `minimum` pixels of a colour, so that stray pixels of the panels' letters are left out;
// empty (x0 > x1) when none.
Box BoxOf(const Image& image, bool (*test)(std::uint32_t), int y0 = kViewTop, int y1 = kTop + 340,
          int minimum = 1) {
  std::vector<int> columns(640), rows(kViewBottom);
  for (int y = y0; y < y1; y += 2)
    for (int x = 130; x < 640; x += 2)
      if (test(image.At(x, y))) {
        ++columns[x];
        ++rows[y];
      }
  Box b{640, y1, 0, y0};
  for (int x = 0; x < 640; ++x)
    if (columns[x] >= minimum) {
      b.x0 = std::min(b.x0, x);
      b.x1 = std::max(b.x1, x);
    }
  for (int y = 0; y < kViewBottom; ++y)
    if (rows[y] >= minimum) {
      b.y0 = std::min(b.y0, y);
      b.y1 = std::max(b.y1, y);
    }
  return b;
}

// Shaft pixels (every second one) within reach of the golfer's hands or gloves: the club held.
int ShaftAtHands(const Image& image) {
  int n = 0;
  for (int y = kTop + 2; y < kTop + 340; y += 2)
    for (int x = 130; x < 640; x += 2) {
      if (!Shaft(image.At(x, y))) continue;
      bool hand = false;
      for (int dy = -24; dy <= 24 && !hand; dy += 3)
        for (int dx = -24; dx <= 24 && !hand; dx += 3) {
          const int u = x + dx, v = y + dy;
          if (u < 130 || u >= 640 || v < kTop || v >= kViewBottom) continue;
          hand = Skin(image.At(u, v)) || Glove(image.At(u, v));
        }
      n += hand;
    }
  return n;
}

// The lie attribute under a rest point of the demo hole, at least margin inside its area (the field's
// outside the lie areas).
std::uint32_t LieAt(float x, float z, float margin = 1) {
  for (const auto& area : fixtures::CourseHoleLayout::kLies)
    if (x > area.x0 + margin && x < area.x1 - margin && z > area.z0 + margin && z < area.z1 - margin)
      return area.attribute;
  return fixtures::CourseHoleLayout::kFieldAttribute;
}

// Where the ball first rested after from, by its log line; false when none.
bool RestPoint(const std::string& log, std::size_t from, float* x, float* z) {
  const std::size_t at = log.find(" rests at (", from);
  float y = 0;
  return at != std::string::npos && std::sscanf(log.c_str() + at, " rests at (%f, %f, %f)", x, &y, z) == 3;
}

// The id of the last "camera: " line after from; -1 while none.
int LastCamera(const std::string& log, std::size_t from) {
  const std::string line = LastLine(log, "camera: ", from);
  return line.empty() ? -1 : std::atoi(line.c_str() + 8);
}

class RoundViewsByKeys : public KeyedRound {
 protected:
  // A picture of each camera the log named after from, taken once the camera has been current for
  // 400 ms (the picture lags the log), with the lightest and darkest view seen under each; captured
  // until done holds or ms pass.
  struct Views {
    std::map<int, Image> first, last;
    std::map<int, int> darkest, lightest;
    std::vector<int> order;
  };
  bool Watch(std::size_t from, const std::function<bool(const std::string&)>& done, Views* views,
             unsigned ms = 180000) {
    int current = -2;
    Clock::time_point since = Clock::now();
    const Clock::time_point end = since + std::chrono::milliseconds(ms);
    Image image;
    while (Clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      const std::string log = Log();
      if (done(log)) return true;
      const int id = LastCamera(log, from);
      if (id != current) {
        current = id;
        since = Clock::now();
        if (id >= 0) views->order.push_back(id);
      }
      if (id < 0 || Clock::now() - since < std::chrono::milliseconds(400) || !Capture(&image)) continue;
      if (!views->first.count(id)) {
        views->first[id] = image;
        views->darkest[id] = views->lightest[id] = ViewLight(image);
        Dump(image, "camera" + std::to_string(id));
      }
      views->last[id] = image;
      views->darkest[id] = std::min(views->darkest[id], ViewLight(image));
      views->lightest[id] = std::max(views->lightest[id], ViewLight(image));
    }
    return false;
  }
  // The key held briefly (under the screens' repeat delay) until the log shows the step after from;
  // each press waits for the step before the next.
  bool KeyToStep(const std::string& key, int step, std::size_t from) {
    const std::string line = "round: step " + std::to_string(step) + "\n";
    for (int tries = 0; tries < 8; ++tries) {
      if (Logged(line, from)) return true;
      Press(window_, key, 100);
      if (WaitForLog(line, from, 4000)) return true;
    }
    return false;
  }
};

TEST_F(RoundViewsByKeys, TheFirstHolesViewsAndEffectsFollowTheLogOnThePicture) {
  KeyIntoRound(PELMO21T_PATH, PELMO_DEMO_DATAT);
  if (HasFatalFailure()) return;
  const std::size_t scene = Log().find(kRoundScene);
  auto stepAfter = [](std::size_t from, int step) {
    return [from, step](const std::string& log) {
      return log.find("round: step " + std::to_string(step) + "\n", from) != std::string::npos;
    };
  };

  // Before aiming: the fly-over moving along the hole while the round fades in, one picture darker
  // than a later one.
  Views before;
  ASSERT_TRUE(Watch(scene, stepAfter(scene, 10), &before)) << Log();
  ASSERT_TRUE(before.first.count(11)) << Log();
  EXPECT_LT(before.darkest[11] * 4, before.lightest[11] * 3)
      << before.darkest[11] << " " << before.lightest[11];
  EXPECT_GT(ChangedView(before.first[11], before.last[11]), 10000);

  // Aiming: camera 2 behind the ball with the golfer at it; with no key pressed its idle motion starts
  // and moves it on the picture.
  const std::size_t aiming = Log().find("round: step 10\n", scene);
  ASSERT_EQ(LastCamera(Log(), scene), 2) << Log();
  ASSERT_TRUE(WaitForLog("golfer: idle motion ", aiming, 120000)) << Log();
  Image address, idle;
  ASSERT_TRUE(CaptureUntil([](const Image& i) { return ShirtRed(i) > 300; }, &address, 20000))
      << ShirtRed(address);
  Dump(address, "address");
  // The hole's tree stands beyond the golfer from the ground (a little below the horizon) up past the
  // view's top, as wide as camera 2 shows its panel (x 1 to 7 at z 40) from 5.25 behind the ball on
  // the tee, looking down the hole with +x to the left, and about where it puts it. The golfer holds
  // the club, its shaft reaching from the hands to the ball.
  using L = fixtures::CourseHoleLayout;
  const float focal = 320.0f / std::tan(19.5f * 3.14159265f / 180.0f), depth = L::kTreeZ - L::kTeeZ + 5.25f;
  const int left = 320 - static_cast<int>(focal * (L::kTreeX + L::kTreeHalfWidth) / depth);
  const int right = 320 - static_cast<int>(focal * (L::kTreeX - L::kTreeHalfWidth) / depth);
  const Box tree = BoxOf(address, TreeRed, kViewTop, kViewBottom, 10);
  EXPECT_GT(Count(address, TreeRed, 130, kViewTop, 640, kViewBottom), 3000);
  EXPECT_LE(tree.y0, kViewTop + 4) << tree.y0;
  EXPECT_TRUE(tree.y1 > kTop + 170 && tree.y1 < kTop + 260) << tree.y1;
  EXPECT_NEAR(tree.x1 - tree.x0, right - left, 8);
  // The aim starts a few degrees off the hole's line, by the round's conditions (80 pixels is 5°).
  EXPECT_NEAR(tree.x0, left, 80);
  // (the aiming panel's tint may cover the hands)
  EXPECT_GT(ShaftAtHands(address), 6) << ShaftAtHands(address);
  EXPECT_GT(CountInView(address, Shaft), 40) << CountInView(address, Shaft);
  // No grid off the green with a wood.
  EXPECT_LT(CountInView(address, GridGreen), 50);
  std::printf("address: tree %d %d %d %d, shaft at hands %d, grid %d\n", tree.x0, tree.y0, tree.x1, tree.y1,
              ShaftAtHands(address), CountInView(address, GridGreen));
  EXPECT_GT(Leading(address, 2), 2000);
  EXPECT_GT(Leading(address, 1), 2000);
  const Box golfer = GolferBox(address);
  EXPECT_TRUE(CaptureUntil(
      [&](const Image& i) { return Changed(address, i, golfer.x0, golfer.y0, golfer.x1, golfer.y1) > 150; },
      &idle, 20000))
      << Changed(address, idle, golfer.x0, golfer.y0, golfer.x1, golfer.y1);

  // The course view (its stick beyond 0.3), the overhead view from it, and back to the ball: the
  // course view leaves the view behind the ball; the overhead one looks down on the fairway's strip
  // along the aim, up the picture, with the field's edges beside it.
  std::size_t from = Log().size();
  ASSERT_TRUE(KeyToStep("w", 29, from)) << Log();
  EXPECT_EQ(LastCamera(Log(), from), 7) << Log();
  Image course, overhead;
  EXPECT_TRUE(CaptureUntil([&](const Image& i) { return ChangedView(address, i) > 2500; }, &course, 10000))
      << ChangedView(address, course);
  Dump(course, "camera7");
  from = Log().size();
  ASSERT_TRUE(KeyToStep("z", 30, from)) << Log();
  EXPECT_EQ(LastCamera(Log(), from), 8) << Log();
  EXPECT_TRUE(CaptureUntil(
      [](const Image& i) {
        return GreenColumns(i, 290, 350) > 50 && GreenColumns(i, 0, 120) < 10 &&
               GreenColumns(i, 520, 640) < 10;
      },
      &overhead, 10000))
      << GreenColumns(overhead, 290, 350) << " " << GreenColumns(overhead, 0, 120) << " "
      << GreenColumns(overhead, 520, 640);
  Dump(overhead, "camera8");
  from = Log().size();
  ASSERT_TRUE(KeyToStep("Return", 10, from)) << Log();
  EXPECT_EQ(LastCamera(Log(), from), 2) << Log();

  // The shots, each swung once aiming stands and watched until the next aiming or the hole-out.
  std::set<int> cameras;
  std::size_t lastShot = 0;
  bool putt = false;
  for (int shot = 0; !Logged("round: step 19\n", scene); ++shot) {
    ASSERT_LT(shot, 12) << Log();
    ASSERT_TRUE(WaitForLog("round: step 10\n", from, 180000)) << Log();
    const std::size_t aimed = Log().size();
    float x = 0, z = 0;
    const std::uint32_t lie = shot == 0 || !RestPoint(Log(), lastShot, &x, &z) ? 0 : LieAt(x, z);
    lastShot = aimed;
    const bool onGreen = shot > 0 && LieAt(x, z, 4) == 2;
    putt = putt || onGreen;
    // From the second shot on camera 2 looks along the aim: off the green at the pin, its flag flying
    // in the middle column, above the horizon (the aiming panels that slide over it at first gone); with
    // the putter (the flag out of the cup) over the slope grid, whose level lines darken the flat green.
    // Near the green's edge either may be chosen.
    if (shot > 0) {
      Image aim;
      auto centred = [](const Box& b) {
        return b.x0 <= b.x1 && b.x0 > 280 && b.x1 < 360 && b.y1 < kTop + 220;
      };
      auto flagSeen = [&](const Image& i) { return centred(BoxOf(i, FlagRed)); };
      auto gridSeen = [&](const Image& i) { return CountInView(i, GridGreen) > 300; };
      // The rest point is read from the log's rounded figures against the fixture's rectangle, and
      // the game may give the putter on the fringe: within 3 of the green's edge either view counts.
      const bool offGreen = LieAt(x, z, -3) != 2;
      const bool seen = CaptureUntil(
          [&](const Image& i) {
            return onGreen ? gridSeen(i) : offGreen ? flagSeen(i) : flagSeen(i) || gridSeen(i);
          },
          &aim, 20000);
      Dump(aim, "shot" + std::to_string(shot) + "_aim");
      const Box flag = BoxOf(aim, FlagRed);
      std::printf("shot %d aim on green %d, off green %d: flag %d %d %d %d, grid %d\n", shot, onGreen,
                  offGreen, flag.x0, flag.y0, flag.x1, flag.y1, CountInView(aim, GridGreen));
      EXPECT_TRUE(seen) << "shot " << shot << " on green " << onGreen << ", off green " << offGreen
                        << ": flag " << flag.x0 << " " << flag.x1 << " " << flag.y1 << ", grid "
                        << CountInView(aim, GridGreen);
    }
    // The tee shot held back long enough for the burst's power; the others shorter, to reach the
    // green and putt.
    const std::string back = shot == 0 ? "1.05" : "0.8";
    ASSERT_TRUE(SwingUntilLaunched(aimed, back)) << Log();
    Views views;
    EXPECT_TRUE(Watch(
        aimed, [&](const std::string& log) { return stepAfter(aimed, 9)(log) || stepAfter(aimed, 19)(log); },
        &views))
        << Log();
    const std::string log = Log();
    for (int id : views.order) cameras.insert(id);
    std::printf("shot %d from lie %u, cameras:", shot, lie);
    for (int id : views.order) std::printf(" %d", id);
    std::printf("\n");
    for (auto& [id, image] : views.first)
      Dump(image, "shot" + std::to_string(shot) + "_camera" + std::to_string(id));
    if (shot == 0) {
      // The first shot: camera 14 turns up after the ball from the address point, camera 19 takes it
      // beside its stop, camera 20 looks over the resting ball, down on the ground toward the pin.
      ASSERT_TRUE(views.first.count(14) && views.first.count(19) && views.first.count(20)) << log;
      EXPECT_GT(ChangedView(address, views.first[14]), 2000);
      EXPECT_GT(ChangedView(views.first[14], views.first[19]), 10000);
      // Through the swing the club stays in the golfer's hands; a plain ball flies without fire.
      EXPECT_GT(ShaftAtHands(views.first[14]), 20) << ShaftAtHands(views.first[14]);
      EXPECT_LT(FireAtBall(views.first[19]), 4);
      std::printf("swing: shaft at hands %d, fire %d\n", ShaftAtHands(views.first[14]),
                  FireAtBall(views.first[19]));
      EXPECT_GT(Leading(views.first[20], 1), Leading(views.first[20], 2));
      // The strike's effects fire at the impact: a clean and strong enough tee shot's burst; dust
      // where the ball lands.
      const std::string strike = LastLine(log, "effect: shot from lie ", aimed);
      int lieKind = -1, onTee = 0, accuracy = 9;
      float power = 0;
      ASSERT_EQ(std::sscanf(strike.c_str(), "effect: shot from lie %d, on tee %d, accuracy %d, power %f",
                            &lieKind, &onTee, &accuracy, &power),
                4)
          << log;
      EXPECT_EQ(onTee, 1);
      if (accuracy <= 2 && power > 0.7f)
        EXPECT_NE(log.find("effect: shot slot 4\n", aimed), std::string::npos) << log;
      EXPECT_NE(log.find("effect: bounce ", aimed), std::string::npos) << log;
    }
    // A shot off the fairway, rough or bunker throws its ground's spray.
    const int ground = lie == 3 ? 6 : lie == 7 ? 7 : lie == 11 ? 8 : -1;
    if (ground >= 0)
      EXPECT_NE(log.find("effect: shot slot " + std::to_string(ground) + "\n", aimed), std::string::npos)
          << "shot " << shot << " from lie " << lie << "\n"
          << log;
    // The putting cameras look along the green, low over the ball: seen on the last frame kept while
    // each was the log's camera (a slow frame can still show the previous view 400 ms after the line).
    for (auto& [id, image] : views.last)
      if (id == 25 || (id >= 27 && id <= 30)) EXPECT_GT(Leading(image, 1), 4000) << id;
    from = log.find("round: step 9\n", aimed);
    if (from == std::string::npos) from = log.size();
  }
  // A shot from well inside the green is a putt, seen by a putting camera or, dropping, by the cup's.
  if (putt) {
    EXPECT_TRUE(cameras.count(25) || cameras.count(26) || cameras.count(27) || cameras.count(28) ||
                cameras.count(29) || cameras.count(30))
        << Log();
  }

  // Holed out: camera 34 shows the golfer's reaction along the camera path of its hole-out motion,
  // which loads.
  const std::size_t holed = Log().find("round: step 19\n", scene);
  Views end;
  EXPECT_TRUE(Watch(holed, stepAfter(holed, 22), &end)) << Log();
  ASSERT_TRUE(end.first.count(34)) << Log();
  EXPECT_GT(ShirtRed(end.first[34]), 300) << ShirtRed(end.first[34]);
  // (load failures go to standard error)
  const std::string errors = game_->ErrorText();
  for (std::size_t at = errors.find("error: "); at != std::string::npos;
       at = errors.find("error: ", at + 1)) {
    const std::string line = errors.substr(at, errors.find('\n', at) - at);
    EXPECT_EQ(line.find(".cam"), std::string::npos) << line;
  }
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
  EXPECT_EQ(Log().find("is missing"), std::string::npos) << Log();
}

// The fire ball, owned in the save, chosen by keys on the golfer's equipment rows: the tee shot's
// flight shows its fire and fire circle round the ball.
TEST_F(RoundViewsByKeys, TheFireBallChosenInTheEquipmentFliesInFlames) {
  auto save = std::make_unique<CSaveData>();
  save->SetDefaults();
  constexpr int kFireBall = 48;
  save->SetBit(170 + kFireBall, 1);
  save_file::Write(home_.root(), *save);
  const std::string chosen = "golfer select: slot 1 holds item " + std::to_string(kFireBall);
  KeyIntoRound(PELMO21T_PATH, PELMO_DEMO_DATAT, {}, kStrokeEntry, [&] {
    // Down to the ball's row, then right through the owned balls until the fire ball.
    ASSERT_TRUE(PressUntil(window_, "Down", [&] { return Logged("golfer select: slot 1\n"); })) << Log();
    ASSERT_TRUE(PressUntil(window_, "Right", [&] {
      return LastLine(Log(), "golfer select: slot 1 holds item ", 0) == chosen;
    })) << Log();
  });
  if (HasFatalFailure()) return;
  const std::size_t scene = Log().find(kRoundScene);
  ASSERT_TRUE(WaitForLog("round: step 10\n", scene, 180000)) << Log();
  const std::size_t aimed = Log().size();
  ASSERT_TRUE(SwingUntilTaken(aimed)) << Log();
  ASSERT_TRUE(WaitForLog("round: step 13\n", aimed, 30000)) << Log();
  // The flight, watched until the ball rests: the most fire seen on one picture of each camera, once
  // the camera has been current for 400 ms (the picture lags the log). Camera 14 turns up after the
  // ball from the address point (the launch's flames often past before its picture stands), camera 19
  // follows the ball down.
  std::map<int, int> most;
  std::map<int, Image> best;
  int current = -1;
  Clock::time_point since = Clock::now();
  Image image;
  WaitUntil(
      [&] {
        const std::string log = Log();
        const int id = LastCamera(log, aimed);
        if (id != current) {
          current = id;
          since = Clock::now();
        }
        if (Clock::now() - since > std::chrono::milliseconds(400) && Capture(&image)) {
          const int n = FireAtBall(image);
          if (n > most[id]) {
            most[id] = n;
            best[id] = image;
          }
        }
        return log.find("round: step 14\n", aimed) != std::string::npos;
      },
      60000);
  for (auto& [id, picture] : best) Dump(picture, "fire_camera" + std::to_string(id));
  std::printf("fire: camera 14 %d, camera 19 %d\n", most[14], most[19]);
  EXPECT_GT(most[19], 10) << Log();
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

}  // namespace
