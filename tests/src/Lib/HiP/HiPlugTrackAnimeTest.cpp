// The texture-coordinate and visibility animation plug-ins on small shape images: key frames and
// the values between them, the running frame each track passes to the next, binding by name,
// refusal of other formats and damaged offsets, and the model object's longest animation.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Addr32.h"
#include "GuardedLowImage.h"
#include "HiErrorLog.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiG/PlugObj.h"
#include "Lib/HiP/HiPBaseMatrix.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/HiP/HiPlugShape.h"
#include "Lib/HiP/HiPlugShowAnime.h"
#include "Lib/HiP/HiPlugUvAnime.h"
#include "Lib/Memory/GameNew.h"
#include "PacketTestEnv.h"
#include "fixtures/ShapeData.h"
#include "fixtures/TrackData.h"

using fixtures::ShapeDesc;
using fixtures::ShapeGroupDesc;
using fixtures::ShowTrackDesc;
using fixtures::UvTrackDesc;

namespace {

constexpr std::uint32_t kMove = HIP_UVANIME_TRANSLATION, kTurn = HIP_UVANIME_ROTATION,
                        kScale = HIP_UVANIME_SCALE, kReserved = HIP_UVANIME_RESERVED;

// A shape of one triangle per texture name ("" untextured).
ShapeDesc Shape(const std::string& name, const std::vector<std::string>& textures) {
  ShapeDesc s;
  s.name = name;
  for (const std::string& t : textures)
    s.geometries.push_back({t, {ShapeGroupDesc{4, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {}}}});
  return s;
}

// A track that moves x from 0 to its last key frame, so that the translation names the frame played.
UvTrackDesc Ramp(const std::string& target, std::uint32_t last) {
  const float l = static_cast<float>(last);
  return {target, {0, last}, {0, 0, 0, l, 0, 0}};
}

class TrackAnimeTest : public PacketTestEnv {
 protected:
  void SetUp() override {
    PacketTestEnv::SetUp();
    HiPlugCache_ClearAll();
    HiPlugCache_Select(0);
    HiShape_ResetForTest();
    HiUvAnime_ResetForTest();
    HiShowAnime_ResetForTest();
    HiP_RegisterPlugins();
    args_ = GAME_NEW HiPTrackArgs{};
  }
  void TearDown() override {
    End();
    delete args_;
    HiPlugCache_ClearAll();
    PacketTestEnv::TearDown();
  }
  void End() {
    if (anime_ && anime_->work) HiGGetPlugFunc(anime_)(anime_, HIG_PROCESS_END);
    if (shape_ && shape_->work) HiPlugShape(shape_, HIG_PROCESS_END);
    anime_ = shape_ = nullptr;
  }
  // Sets up the shapes and then the plug of `entry`; returns the plug's set-up result.
  int Load(const std::vector<ShapeDesc>& shapes, const fixtures::Bytes& payload, const char* entry) {
    End();
    fixtures::ShapeModel model = fixtures::MakeShapeModel(shapes);
    if (std::string(entry) == "UvAnime")
      fixtures::AddUvAnimePlug(model.image, payload);
    else
      fixtures::AddShowAnimePlug(model.image, payload);
    image_ = std::make_unique<GuardedLowImage>(model.image.Build());
    EXPECT_EQ(HiGParseData(image_->data(), image_->size()), HIG_OK);
    EXPECT_EQ(HiGFindEntry(image_->data(), "Shape", &shape_), HIG_OK);
    EXPECT_EQ(HiGFindEntry(image_->data(), entry, &anime_), HIG_OK);
    EXPECT_EQ(HiPlugShape(shape_, HIG_PROCESS_INIT), HIG_OK);
    anime_->args = addr32::ToAddr(args_);
    return HiGGetPlugFunc(anime_)(anime_, HIG_PROCESS_INIT);
  }
  int LoadUv(const std::vector<ShapeDesc>& shapes, const std::vector<UvTrackDesc>& tracks,
             std::uint32_t format = 2) {
    return Load(shapes, fixtures::UvAnimeDataPayload(tracks, format), "UvAnime");
  }
  int LoadShow(const std::vector<ShapeDesc>& shapes, const std::vector<ShowTrackDesc>& tracks,
               std::uint32_t format = 1) {
    return Load(shapes, fixtures::ShowAnimeDataPayload(tracks, format), "ShowAnime");
  }
  void Play(std::uint32_t frame) {
    *args_ = {frame, 1, 0};
    EXPECT_EQ(HiGGetPlugFunc(anime_)(anime_, HIG_PROCESS_PRE_CALC), HIG_OK);
  }
  Matrix4& TexMatrix(int shape, int geometry = 0) {
    return HiShape_GetGeometry(HiShape_GetShape(shape_, shape), geometry)->texMatrix;
  }
  std::uint8_t State(int shape) {
    return static_cast<HiPBaseMatrixRecord*>(addr32::FromAddr(HiShape_GetShape(shape_, shape)->baseMatrix))
        ->culling;
  }

  HiErrorLog log_;
  std::unique_ptr<GuardedLowImage> image_;
  HiGPlugBlock* shape_ = nullptr;
  HiGPlugBlock* anime_ = nullptr;
  HiPTrackArgs* args_ = nullptr;
};

// Keys (0, 0, 0) and (1, 0, 0) at frames 0 and 60: 0.5 at frame 30, 0 again at 60 (the frame wraps),
// 0.75 at 105; the played frame is reported.
TEST_F(TrackAnimeTest, UvTranslationBetweenKeysAndWrapped) {
  ASSERT_EQ(LoadUv({Shape("shape_a", {"water"})}, {{"water", {0, 60}, {0, 0, 0, 1, 0, 0}}}), HIG_OK);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_UVANIME), anime_);
  for (auto [frame, x] : {std::pair{30u, 0.5f}, {60u, 0.0f}, {105u, 0.75f}, {0u, 0.0f}}) {
    Play(frame);
    EXPECT_FLOAT_EQ(TexMatrix(0).m[3][0], x) << frame;
    EXPECT_EQ(TexMatrix(0).m[3][1], 0.0f);
    EXPECT_EQ(TexMatrix(0).m[3][3], 1.0f);
    EXPECT_EQ(args_->outFrame, frame);
  }
  // Without the use flag the plug counts on from the last frame played.
  *args_ = {0, 0, 0};
  HiPlugUvAnime(anime_, HIG_PROCESS_PRE_CALC);
  EXPECT_EQ(args_->outFrame, 1u);
  EXPECT_EQ(log_.Size(), 0u);
}

// Two tracks whose last keys are 40 and 100, at frame 130: the first plays 10 and the second starts
// from 10 (not 30). A first track whose last key is 0 makes the later ones play frame 0.
TEST_F(TrackAnimeTest, UvTracksPassTheirFrameOn) {
  const std::vector<ShapeDesc> shapes = {Shape("shape_a", {"a", "b"})};
  ASSERT_EQ(LoadUv(shapes, {Ramp("a", 40), Ramp("b", 100)}), HIG_OK);
  Play(130);
  EXPECT_FLOAT_EQ(TexMatrix(0, 0).m[3][0], 10.0f);
  EXPECT_FLOAT_EQ(TexMatrix(0, 1).m[3][0], 10.0f);

  ASSERT_EQ(LoadUv(shapes, {{"a", {0}, {7, 0, 0}}, Ramp("b", 100)}), HIG_OK);
  Play(130);
  EXPECT_FLOAT_EQ(TexMatrix(0, 1).m[3][0], 0.0f);
  EXPECT_EQ(log_.Size(), 0u);
}

// Keys on one frame (a track of length 0, or two keys at 5) and frames before the first key play a
// key's value: every element stays a number.
TEST_F(TrackAnimeTest, UvLengthZeroAndRepeatedKeysDivideByNothing) {
  const std::vector<ShapeDesc> shapes = {Shape("shape_a", {"a", "b"})};
  ASSERT_EQ(LoadUv(shapes, {{"a", {0, 0}, {0, 0, 0, 1, 2, 3}}, {"b", {5, 5}, {0, 0, 0, 1, 2, 3}}}), HIG_OK);
  for (std::uint32_t frame : {0u, 3u, 5u, 17u}) {
    Play(frame);
    for (int g = 0; g < 2; ++g)
      for (int k = 0; k < 16; ++k) EXPECT_TRUE(std::isfinite(TexMatrix(0, g).Data()[k])) << frame;
    EXPECT_EQ(TexMatrix(0, 0).m[3][0], 0.0f);
    EXPECT_EQ(TexMatrix(0, 1).m[3][0], 0.0f);
  }
}

// Translation, rotation and scale read in that order from each key's block, whose size also counts
// the reserved component; interpolation 1 writes nothing.
TEST_F(TrackAnimeTest, UvComponentsAndInterpolation) {
  const float pi = 3.14159265f;
  UvTrackDesc all{"a", {0, 10}, {}, kMove | kTurn | kScale | kReserved};
  all.values = {1, 1, 1, 0, 0, 0,  0, 0, 0, 9, 9, 9,   // key 0
                3, 5, 1, 0, 0, pi, 2, 4, 6, 9, 9, 9};  // key 1
  UvTrackDesc none = Ramp("b", 10);
  none.interpolation = 1;
  ASSERT_EQ(LoadUv({Shape("shape_a", {"a", "b"})}, {all, none}), HIG_OK);
  Play(5);
  Matrix4 expected;
  MatUnit(expected);
  expected.m[3][0] = 1.0f, expected.m[3][1] = 2.0f;  // halfway from 0 to (2, 4, 0), relative to key 0
  MatRotXYZ(expected, expected, Vector4{0, 0, pi / 2, 1});
  expected.m[0][0] *= 1.0f, expected.m[1][1] *= 2.0f, expected.m[2][2] *= 3.0f;
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(TexMatrix(0, 0).Data()[k], expected.Data()[k], 1e-5f) << k;
  Matrix4 unit;
  MatUnit(unit);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(TexMatrix(0, 1).Data()[k], unit.Data()[k]) << k;
}

// Every geometry of the texture's name, in every shape, takes the track's matrix.
TEST_F(TrackAnimeTest, UvMovesEveryGeometryOfTheName) {
  ASSERT_EQ(LoadUv({Shape("shape_a", {"water", "sand"}), Shape("shape_b", {"water"})}, {Ramp("water", 60)}),
            HIG_OK);
  Play(20);
  EXPECT_FLOAT_EQ(TexMatrix(0, 0).m[3][0], 20.0f);
  EXPECT_FLOAT_EQ(TexMatrix(1, 0).m[3][0], 20.0f);
  EXPECT_EQ(TexMatrix(0, 1).m[3][0], 0.0f);
}

// A plug that names the shape data itself binds to that data with no shape plug set up (cache slot
// 3 empty), and its format is checked like any other: a wrong one is "Not Version", not "null pointer".
TEST_F(TrackAnimeTest, UvWithShapeDataOfItsOwn) {
  struct Case {
    std::uint32_t format;
    int result;
    const char* message;
  };
  const Case cases[] = {{2, HIG_OK, nullptr}, {1, HIG_INVALID_DATA, "HiP UV Anime : Not Version\n"}};
  for (const Case& c : cases) {
    End();
    HiPlugCache_ClearAll();
    fixtures::ShapeModel model = fixtures::MakeShapeModel({Shape("shape_a", {"sand", "water"})});
    const int plug =
        fixtures::AddUvAnimePlug(model.image, fixtures::UvAnimeDataPayload({Ramp("water", 60)}, c.format));
    model.image.AddDataRef(plug, model.shapeData);
    image_ = std::make_unique<GuardedLowImage>(model.image.Build());
    ASSERT_EQ(HiGParseData(image_->data(), image_->size()), HIG_OK);
    ASSERT_EQ(HiGFindEntry(image_->data(), "UvAnime", &anime_), HIG_OK);
    ASSERT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_SHAPE), nullptr);
    anime_->args = addr32::ToAddr(args_);
    EXPECT_EQ(HiPlugUvAnime(anime_, HIG_PROCESS_INIT), c.result) << c.format;
    EXPECT_EQ(log_.Count("HiP UV Anime : null pointer\n"), 0) << c.format;
    if (c.message != nullptr) {
      EXPECT_EQ(log_.Count(c.message), 1);
      continue;
    }
    Play(30);
    auto* shapes =
        static_cast<HiShapeHeader*>(HiGGetPlugData(anime_, HISHAPE_TYPE_WORD0, HISHAPE_DATA_WORD1));
    HiShapeRecord* shape = HiShapeData_GetShape(shapes, 0);
    ASSERT_NE(shape, nullptr);
    EXPECT_FLOAT_EQ(HiShape_GetGeometry(shape, 1)->texMatrix.m[3][0], 30.0f);
    EXPECT_EQ(HiShape_GetGeometry(shape, 0)->texMatrix.m[3][0], 0.0f);
  }
}

// Refusals: another format, a texture name no geometry has, no shape plug, offsets outside the block.
TEST_F(TrackAnimeTest, UvRefusals) {
  const std::vector<ShapeDesc> shapes = {Shape("shape_a", {"water"})};
  EXPECT_EQ(LoadUv(shapes, {Ramp("water", 60)}, 1), HIG_INVALID_DATA);
  EXPECT_EQ(log_.Count("HiP UV Anime : Not Version\n"), 1);
  EXPECT_EQ(anime_->work, 0u);

  EXPECT_EQ(LoadUv(shapes, {Ramp("lava", 60)}), HIG_INVALID_DATA);
  EXPECT_EQ(log_.Count("Uvアニメ対象のマテリアル発見できず [lava]"), 1);
  EXPECT_EQ(anime_->work, 0u);

  fixtures::Bytes damaged = fixtures::UvAnimeDataPayload({Ramp("water", 60)});
  fixtures::PutU32(damaged.data(), fixtures::TrackOffset(0) + 20, 0x7FFFFFF0u);  // key values
  EXPECT_EQ(Load(shapes, damaged, "UvAnime"), HIG_INVALID_DATA);
  EXPECT_EQ(log_.Count("HiP UV Anime : track 0 lies outside its data block\n"), 1);

  HiPlugShape(shape_, HIG_PROCESS_END);
  EXPECT_EQ(HiPlugUvAnime(anime_, HIG_PROCESS_INIT), HIG_INVALID_VALUE);
  EXPECT_EQ(log_.Count("HiP UV Anime : null pointer\n"), 1);
  EXPECT_EQ(HiPlugUvAnime(anime_, HIG_PROCESS_PRE_CALC), HIG_INVALID_DATA);
  EXPECT_EQ(HiPlugUvAnime(anime_, HIG_PROCESS_END), HIG_INVALID_DATA);
  EXPECT_EQ(log_.Count("HiP UV Anime : plug stack is null\n"), 1);  // told once
}

// Keys (0 shown, 30 hidden, 60 shown): hidden at 30, shown at 60, 120 and 0; between keys the state
// stays.
TEST_F(TrackAnimeTest, ShowKeysAndBetween) {
  ASSERT_EQ(LoadShow({Shape("shape_a", {""}), Shape("shape_b", {""})}, {{"shape_b", {0, 30, 60}, {1, 0, 1}}}),
            HIG_OK);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_SHOWANIME), anime_);
  struct Step {
    std::uint32_t frame;
    std::uint8_t state;
  };
  for (Step s : {Step{30, 0}, {45, 0}, {60, 1}, {30, 0}, {120, 1}, {90, 0}, {0, 1}, {15, 1}}) {
    Play(s.frame);
    EXPECT_EQ(State(1), s.state) << s.frame;
    EXPECT_EQ(State(0), 1) << s.frame;  // the other shape is not touched
  }
  EXPECT_EQ(log_.Size(), 0u);
}

// The running frame passes from track to track as with the texture-coordinate tracks.
TEST_F(TrackAnimeTest, ShowTracksPassTheirFrameOn) {
  const std::vector<ShapeDesc> shapes = {Shape("shape_a", {""}), Shape("shape_b", {""})};
  // At 130: the first plays 10 (hidden); the second 10 (hidden), not 30 (shown).
  ASSERT_EQ(
      LoadShow(shapes, {{"shape_a", {0, 10, 40}, {1, 0, 1}}, {"shape_b", {0, 10, 30, 100}, {1, 0, 1, 1}}}),
      HIG_OK);
  Play(130);
  EXPECT_EQ(State(0), 0);
  EXPECT_EQ(State(1), 0);
  // A first track whose last key is 0 makes the second play frame 0.
  ASSERT_EQ(LoadShow(shapes, {{"shape_a", {0}, {1}}, {"shape_b", {0, 30, 100}, {0, 1, 1}}}), HIG_OK);
  Play(130);
  EXPECT_EQ(State(0), 1);
  EXPECT_EQ(State(1), 0);
}

TEST_F(TrackAnimeTest, ShowRefusals) {
  const std::vector<ShapeDesc> shapes = {Shape("shape_a", {""})};
  EXPECT_EQ(LoadShow(shapes, {{"shape_a", {0, 30}, {1, 0}}}, 2), HIG_INVALID_DATA);
  EXPECT_EQ(log_.Count("HiP ShowAnime : Not Version\n"), 1);
  EXPECT_EQ(LoadShow(shapes, {{"shape_x", {0, 30}, {1, 0}}}), HIG_INVALID_DATA);
  EXPECT_EQ(log_.Count("showanime 対象オブジェクトを発見できませんでした[shape_x]"), 1);
  EXPECT_EQ(LoadShow(shapes, {}), HIG_INVALID_VALUE);
  EXPECT_EQ(log_.Count("HiP ShowAnime : null pointer\n"), 1);
  fixtures::Bytes damaged = fixtures::ShowAnimeDataPayload({{"shape_a", {0, 30}, {1, 0}}});
  fixtures::PutU32(damaged.data(), fixtures::TrackOffset(0) + 12, 0x10000000u);  // keys
  EXPECT_EQ(Load(shapes, damaged, "ShowAnime"), HIG_INVALID_DATA);
  EXPECT_EQ(log_.Count("HiP ShowAnime : track 0 lies outside its data block\n"), 1);
  EXPECT_EQ(HiPlugShowAnime(anime_, HIG_PROCESS_PRE_CALC), HIG_INVALID_DATA);
  EXPECT_EQ(log_.Count("HiP ShowAnime : plug stack is null\n"), 1);
  EXPECT_EQ(HiPlugShowAnime(anime_, 5), HIG_OK);
  EXPECT_EQ(log_.Count("想定外"), 1);
}

// The model object finds both kinds by their entries, reports their longest animation and drives
// them with its frame records.
TEST_F(TrackAnimeTest, ModelObjectDrivesBothKinds) {
  fixtures::ShapeModel model =
      fixtures::MakeShapeModel({Shape("shape_a", {"water"}), Shape("shape_b", {""})});
  fixtures::AddUvAnimePlug(model.image, fixtures::UvAnimeDataPayload({Ramp("water", 80), Ramp("water", 20)}));
  fixtures::AddShowAnimePlug(model.image,
                             fixtures::ShowAnimeDataPayload({{"shape_b", {0, 30, 90}, {1, 0, 1}}}));
  image_ = std::make_unique<GuardedLowImage>(model.image.Build());
  auto* obj = GAME_NEW CPlugObj;
  obj->Attach(image_->data(), "model", false, 1, image_->size());
  EXPECT_EQ(obj->GetFailedPlugCount(), 0);
  EXPECT_EQ(obj->GetUvAnimeMaxFrame(), 80u);
  EXPECT_EQ(obj->GetShowAnimeMaxFrame(), 90u);
  obj->SetUvAnimeFrame(50);
  obj->SetUvAnimeUseFrame(1);
  obj->SetShowAnimeFrame(30);
  obj->SetShowAnimeUseFrame(1);
  obj->Process(HIG_PROCESS_PRE_CALC);
  HiGPlugBlock* shape = obj->GetFirstShapePlug();
  EXPECT_FLOAT_EQ(HiShape_GetGeometry(HiShape_GetShape(shape, 0), 0)->texMatrix.m[3][0],
                  10.0f);  // 50 % 80 % 20
  auto* record = static_cast<HiPBaseMatrixRecord*>(addr32::FromAddr(HiShape_GetShape(shape, 1)->baseMatrix));
  EXPECT_EQ(record->culling, 0);
  delete obj;
  EXPECT_EQ(HiUvAnime_GetLength(nullptr), 0);
  EXPECT_EQ(HiShowAnime_GetLength(nullptr), 0);
}

}  // namespace
