// The pin: placement at the course's pin, the turn by the wind and the flag animation by wind speed.
#include "Game/Pin/Pin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "FileDeviceScope.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/RoundCourse.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "fixtures/AnimeData.h"
#include "fixtures/PackDir.h"
#include "fixtures/ShapeData.h"

namespace {

// Stands in for the course with fixed answers. The pin's place is public so that a test can move
// it between updates. No ground height is ever found, so the heights the tests expect come from
// the pin's own y.
class PinCourse : public IRoundCourse {
 public:
  Vector4 pin{10.0f, 2.0f, 30.0f, 1.0f};
  Vector4 GetPinPosition() override { return pin; }
  Vector4 GetTeePosition() override { return Vector4{0.0f, 0.0f, 0.0f, 1.0f}; }
  Vector4 GetBallPosition() override { return Vector4{0.0f, 0.0f, 0.0f, 1.0f}; }
  int GetPointCount() override { return 0; }
  Vector4 GetPoint(int) override { return Vector4{}; }
  bool CastRay(const Vector4&, const Vector4&, Vector4*) override { return false; }
  bool IsLineClear(const Vector4&, const Vector4&) override { return true; }
  bool GetGroundHeight(const Vector4&, float*) override { return false; }
};

// A flag animation of `length` frames over the flag's node.
fixtures::Bytes FlagMotion(std::uint16_t length) {
  // The track has keys at 0 and at the given length, and drives the node by its name, which must
  // match the model's node below.
  fixtures::AnimeTrackDesc wave{
      "track_flag", "shape_flag", length, {0, length}, {{2, 0x200, {0, 0, 0, 0, 0, 1}}}};
  return fixtures::MakeAnimeModel({{"shape_flag", ""}}, {wave}).image.Build();
}
// A model of one node with three points. The node's name is the caller's, so a test can tell which
// file was loaded, and the box reaches from y = 0 to y = 2.
fixtures::Bytes FlagModel(const std::string& name) {
  fixtures::ShapeDesc s;
  s.name = name;
  s.geometries = {{"", {fixtures::ShapeGroupDesc{4, 3, {0, 0, 0, 0.5f, 1, 0, 0, 2, 0}, {}}}}};
  s.box = {-0.5f, 0.0f, -0.1f, 0.5f, 2.0f, 0.1f};
  return fixtures::MakeEditorShapeModel({s}).image.Build();
}

// The pin lives in the low arena, as the round makes it.
CPin* MakePin() {
  // The fixture makes its pin while its members are initialised, before SetUp runs, so the heap
  // has to be created here and not there.
  if (!GetMainHeap()) InitMemory();
  return GAME_NEW CPin;
}

class PinTest : public testing::Test {
 protected:
  void SetUp() override {
    HiP_RegisterPlugins();
    // Cleared before and after each test, so that nothing cached by one test is met by the next.
    HiPlugCache_ClearAll();
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    SetRoundCourse(&course_);
    fixtures::PackDirBuilder tree;
    for (int i = 0; i < 4; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "flag%02d.anm", i);
      // The lengths 10, 11, 12 and 13 differ on purpose: the length alone tells which animation is
      // loaded.
      tree.File(name, FlagMotion(static_cast<std::uint16_t>(10 + i)));
    }
    // The round keeps the pack's image in the game heap: the animations are used in place there.
    const fixtures::Bytes bytes = tree.BuildPack();
    image_ =
        static_cast<std::uint8_t*>(HiMemAlloc(static_cast<std::uint32_t>(bytes.size()), __FILE__, __LINE__));
    std::memcpy(image_, bytes.data(), bytes.size());
    ASSERT_TRUE(pack_.Attach(image_, bytes.size()));
    pin_.SetFlagAnimPack(&pack_);
  }
  void TearDown() override {
    // The pin goes first, because its flag still points at animation data inside the image freed
    // next. pin_ must not be used after this.
    holder_.reset();
    HiMemFree(image_);
    SetRoundCourse(nullptr);
    g_pGameState = nullptr;
    HiPlugCache_ClearAll();
  }
  HoleInfo& Hole() { return *state_->GetCurrentHoleInfo(); }
  // Gives the address inside the pack. Comparing it with the flag's data pointer shows that the
  // animation is used in place and not copied.
  const void* Anim(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "flag%02d.anm", i);
    return pack_.GetData(name);
  }

  std::unique_ptr<CGameState> state_;
  PinCourse course_;
  std::uint8_t* image_ = nullptr;
  CPackDir pack_;
  // Must stay declared before pin_: members are initialised in order, and the reference is bound
  // to this object.
  std::unique_ptr<CPin> holder_{MakePin()};
  CPin& pin_ = *holder_;
};

// The data entry of the flag's animation (load id 1).
const void* AnimData(CModelNode& node) {
  // Walks the linked list of loaded data. A flag without an animation gives null.
  for (const PlugObjEntry* e = node.m_Model.GetDataList(); e; e = e->next)
    if (e->id == 1) return e->data;
  return nullptr;
}

TEST_F(PinTest, FlagAnimationByWindSpeed) {
  // Both ends of the bands are tried: 0, then 1 to 3, 4 to 6, and 7 or more. Wind 6 gives
  // animation 2 with length 12. The last case drops from 3 back to 0, so a falling wind changes
  // the animation too.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}, {30, 3}, {0, 0}};
  for (const auto& [wind, anim] : cases) {
    Hole().m_ucWindSpeed = static_cast<uint8_t>(wind);
    pin_.Update();
    EXPECT_EQ(pin_.m_sAnim, anim) << wind;
    EXPECT_EQ(AnimData(pin_.m_Flag), Anim(anim)) << wind;
    EXPECT_EQ(pin_.m_Flag.GetAnimLength(), 10u + anim) << wind;
  }
  EXPECT_EQ(g_FileDevice.m_pCurPack, nullptr);  // the pack is current only while the flag loads
  // Speeds are not rounded to the nearest whole number: 3.99 is still in the band of 1 to 3. Only
  // the chosen number is checked, as the test sets no current pack around these direct calls.
  const float fractions[][2] = {{0.99f, 0}, {3.99f, 1}, {6.99f, 2}, {7.0f, 3}};
  for (const auto& f : fractions) {
    pin_.LoadFlagAnim(f[0], false);
    EXPECT_EQ(pin_.m_sAnim, static_cast<int>(f[1])) << f[0];
  }
}

TEST_F(PinTest, SameAnimationIsNotReloadedUnlessForced) {
  Hole().m_ucWindSpeed = 5;
  pin_.Update();
  // Speeds 5 and 6 share animation 2, so this frame must survive the unforced call. A reload would
  // put the frame back to -2, as the forced one below does.
  pin_.m_Flag.m_Frame.m_fCurrent = 12.0f;
  Hole().m_ucWindSpeed = 6;
  pin_.LoadFlagAnim(6.0f, false);
  EXPECT_EQ(pin_.m_Flag.m_Frame.m_fCurrent, 12.0f);
  // Update makes the pack current for its own load. A direct forced load needs the test to do so,
  // and to clear it afterwards.
  g_FileDevice.m_pCurPack = &pack_;
  pin_.LoadFlagAnim(6.0f, true);
  g_FileDevice.m_pCurPack = nullptr;
  EXPECT_EQ(pin_.m_Flag.m_Frame.m_fCurrent, -2.0f);
  EXPECT_EQ(AnimData(pin_.m_Flag), Anim(2));
}

TEST_F(PinTest, StandsOnThePinTurnedAgainstTheWind) {
  // The fixture loads no model, so the box is written by hand before the update that places it.
  pin_.m_Flag.m_vBounds[0] = Vector4{-0.5f, 0.0f, -0.1f, 1.0f};
  pin_.m_Flag.m_vBounds[1] = Vector4{0.5f, 2.0f, 0.1f, 1.0f};
  Hole().m_fWindDir = 0.5f;
  pin_.Update();
  EXPECT_EQ(pin_.m_vPosition.x, 10.0f);
  // The yaw is the wind's direction with its sign turned: 0.5 gives -0.5.
  EXPECT_EQ(pin_.m_fYaw, -0.5f);
  const Matrix4& m = *pin_.m_Flag.GetMatrix();
  // Row 3 of the matrix is the position, and rows 0 to 2 are the turned axes.
  EXPECT_EQ(m.m[3][0], 10.0f);
  EXPECT_EQ(m.m[3][1], 2.0f);
  EXPECT_EQ(m.m[3][2], 30.0f);
  EXPECT_NEAR(m.m[0][0], std::cos(-0.5f), 1e-6f);
  EXPECT_NEAR(m.m[2][0], std::sin(-0.5f), 1e-6f);  // the forward axis turned by -0.5
  EXPECT_NEAR(m.m[1][1], 1.0f, 1e-6f);
  // The pole follows the flag; the box is the model's box where the flag stands.
  EXPECT_EQ(std::memcmp(pin_.m_pPole->GetMatrix(), &m, sizeof m), 0);
  // The box's heights 0 and 2 are raised by the pin's height 2, giving 2 and 4. The turn is about
  // the vertical axis and leaves them alone.
  EXPECT_NEAR(pin_.m_vBoxMax.y, 4.0f, 1e-6f);
  EXPECT_NEAR(pin_.m_vBoxMin.y, 2.0f, 1e-6f);

  // Only x and z count as a move; a forced placement takes the new height.
  course_.pin.y = 5.0f;
  // The course's pin is now at height 5, but its x and z are as before, so the update keeps the
  // old height.
  pin_.Update();
  EXPECT_EQ(pin_.m_vPosition.y, 2.0f);
  pin_.SetPosition(course_.pin, true);
  EXPECT_EQ(pin_.m_vPosition.y, 5.0f);
}

TEST_F(PinTest, VisibilityOfFlagAndPole) {
  // Each node has a visible and a hidden flag with opposite meanings, and one call has to set both
  // on the flag and on the pole.
  pin_.SetVisible(0);
  EXPECT_EQ(pin_.m_Flag.m_bVisible, 0);
  EXPECT_EQ(pin_.m_Flag.m_bHidden, 1);
  EXPECT_EQ(pin_.m_pPole->m_bVisible, 0);
  EXPECT_EQ(pin_.m_pPole->m_bHidden, 1);
  pin_.SetVisible(1);
  EXPECT_EQ(pin_.m_Flag.m_bHidden, 0);
  EXPECT_EQ(pin_.m_pPole->m_bVisible, 1);
  EXPECT_EQ(pin_.m_pPole->m_bHidden, 0);
}

TEST(PinPoleTest, LowerPoleIsNamedAfterTheFlag) {
  HiP_RegisterPlugins();
  support::FileDeviceScope device;
  std::filesystem::create_directories(device.Folder() / "pin");
  // The extra dot in the name matters: only the last extension is replaced by the pole's ending.
  // Cutting at the first dot would look for pin/flag_poul_under.gom, which is not written.
  const std::pair<const char*, const char*> files[] = {{"pin/flag.v2.gom", "shape_flag"},
                                                       {"pin/flag.v2_poul_under.gom", "shape_pole"}};
  for (const auto& [name, shape] : files) {
    const fixtures::Bytes bytes = FlagModel(shape);
    FILE* f = std::fopen((device.Folder() / name).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  std::unique_ptr<CPin> pin(MakePin());
  EXPECT_TRUE(pin->LoadPole("pin/flag.v2.gom"));
  EXPECT_NE(pin->m_Flag.FindNode("shape_flag"), nullptr);
  EXPECT_NE(pin->m_pPole->FindNode("shape_pole"), nullptr);
  EXPECT_FLOAT_EQ(pin->m_Flag.m_vBounds[1].y, 2.0f);
  std::unique_ptr<CPin> missing(MakePin());
  // Neither a flag nor a pole exists under this name, and the load reports it by returning false.
  EXPECT_FALSE(missing->LoadPole("pin/other.gom"));
  // Both pins release their models before the cache is emptied.
  pin.reset();
  missing.reset();
  HiPlugCache_ClearAll();
}

}  // namespace
