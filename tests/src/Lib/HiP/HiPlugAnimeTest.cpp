// The animation plug-in on small animation images: frame reduction per track, interpolation of
// translation, scale and rotation, binding through the plug-in cache, and refusal of damaged data.
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPlugAnime.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/HiP/HiPlugHrchy.h"
#include "Lib/Memory/MainHeap.h"
#include "fixtures/AnimeData.h"
#include "Addr32.h"
#include "GuardedLowImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "HiErrorLog.h"

using fixtures::AnimeChannelDesc;
using fixtures::AnimeTrackDesc;
using fixtures::HrchyNodeDesc;

namespace {

constexpr std::uint32_t kLinear = HIP_ANIME_LINEAR, kSlerp = HIP_ANIME_SLERP;
constexpr std::uint32_t kMove = HIP_ANIME_TRANSLATION, kScale = HIP_ANIME_SCALE, kTurn = HIP_ANIME_ROTATION;

const std::vector<HrchyNodeDesc> kNodes = {{"hrchy_a", ""}, {"hrchy_b", "hrchy_a"}};

// A translation track over two keys whose x, y, z move from 0 to (length, 2 length, 3 length), so
// that the translation read back names the frame played.
AnimeTrackDesc MoveTrack(const std::string& node, std::uint16_t length) {
  const float l = length;
  return {"track_" + node, node, length, {0, length}, {{kLinear, kMove, {0, 0, 0, l, 2 * l, 3 * l}}}};
}

class HiPlugAnimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    HiPlugCache_ClearAll();
    HiPlugCache_Select(0);
    SetHiPlugCacheMode(0);
    HiPlug_SetMotionAtLoad(1);
    args_ = static_cast<HiPAnimeArgs*>(HiMemAlloc(sizeof(HiPAnimeArgs), __FILE__, __LINE__));
  }
  void TearDown() override {
    EndPlugs();
    HiMemFree(args_);
    HiPlugCache_ClearAll();
    SetHiPlugCacheMode(0);
    HiPlug_SetMotionAtLoad(1);
  }

  // Builds and parses the image; the hierarchy plug goes into `hrchySlot` (-1: none).
  void Load(const std::vector<AnimeTrackDesc>& tracks, bool ownsHrchy = true,
            int hrchySlot = HIP_CACHE_HRCHY) {
    model_ = fixtures::MakeAnimeModel(kNodes, tracks, ownsHrchy);
    LoadBytes(model_.image.Build(), hrchySlot);
  }
  void EndPlugs() {
    if (anime_ && anime_->work) HiPlugAnime(anime_, HIG_PROCESS_END);
    if (hrchy_ && hrchy_->work) HiPlugHrchy(hrchy_, HIG_PROCESS_END);
  }
  void LoadBytes(const fixtures::Bytes& bytes, int hrchySlot = HIP_CACHE_HRCHY) {
    EndPlugs();
    image_ = std::make_unique<GuardedLowImage>(bytes);
    ASSERT_NE(image_->data(), nullptr);
    ASSERT_EQ(HiGParseData(image_->data(), image_->size()), HIG_OK);
    ASSERT_EQ(HiGFindEntry(image_->data(), "Anime", &anime_), HIG_OK);
    ASSERT_EQ(HiGFindEntry(image_->data(), "Hrchy", &hrchy_), HIG_OK);
    // The model object sets the hierarchy up before the animation; the case then decides where the
    // animation finds it.
    HiPlugHrchy(hrchy_, HIG_PROCESS_INIT);
    sceHiPlugSetPluginCache(HIP_CACHE_HRCHY, nullptr);
    sceHiPlugSetPluginCache(HIP_CACHE_HRCHY_SHARED, nullptr);
    if (hrchySlot >= 0) sceHiPlugSetPluginCache(hrchySlot, hrchy_);
    *args_ = HiPAnimeArgs{};
    anime_->args = addr32::ToAddr(args_);
  }
  std::uint8_t* Payload(int block) const { return image_->data() + model_.image.Offset(block) + 16; }
  float* Node(int i) const {
    return reinterpret_cast<float*>(Payload(model_.hrchyData) + fixtures::HrchyNodeOffset(i));
  }
  float* Translation(int i) const { return Node(i); }
  float* Rotation(int i) const { return Node(i) + 4; }
  float* Scale(int i) const { return Node(i) + 8; }
  HiPAnimeTrack* Track(int i) const {
    return reinterpret_cast<HiPAnimeTrack*>(Payload(model_.animeData) + fixtures::AnimeTrackOffset(i));
  }
  HiPAnimeHeader* Header() const { return reinterpret_cast<HiPAnimeHeader*>(Payload(model_.animeData)); }
  void PlayFrame(std::uint32_t frame) {
    args_->frame = frame;
    args_->useFrame = 1;
    ASSERT_EQ(HiPlugAnime(anime_, HIG_PROCESS_PRE_CALC), HIG_OK);
  }

  HiErrorLog log_;
  fixtures::AnimeModel model_;
  std::unique_ptr<GuardedLowImage> image_;
  HiGPlugBlock* anime_ = nullptr;
  HiGPlugBlock* hrchy_ = nullptr;
  HiPAnimeArgs* args_ = nullptr;  // in the low arena, as the owner's argument records are
};

void ExpectXyzw(const float* v, float x, float y, float z, float w, const char* what) {
  EXPECT_NEAR(v[0], x, 1e-5f) << what;
  EXPECT_NEAR(v[1], y, 1e-5f) << what;
  EXPECT_NEAR(v[2], z, 1e-5f) << what;
  EXPECT_NEAR(v[3], w, 1e-5f) << what;
}

}  // namespace

TEST_F(HiPlugAnimeTest, SetUpBindsTargetsAndRegistersInSlot7) {
  Load({MoveTrack("hrchy_a", 60), MoveTrack("hrchy_b", 8)});
  ASSERT_EQ(HiPlugAnime(anime_, HIG_PROCESS_INIT), HIG_OK);
  EXPECT_NE(anime_->work, 0u);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_ANIME), anime_);
  EXPECT_EQ(Header()->relocated, 1u);
  EXPECT_EQ(Track(0)->target, addr32::ToAddr(Node(0)));
  EXPECT_EQ(Track(1)->target, addr32::ToAddr(Node(1)));
  EXPECT_STREQ(static_cast<const char*>(addr32::FromAddr(Track(1)->name)), "track_hrchy_b");
  EXPECT_EQ(HiPlugAnime_GetLength(anime_), 60);

  sceHiPlugSetPluginCache(HIP_CACHE_ANIME, nullptr);
  EXPECT_EQ(HiPlugAnime(anime_, HIG_PROCESS_RELOAD), HIG_OK);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_ANIME), anime_);
  EXPECT_EQ(HiPlugAnime(anime_, 3), HIG_OK);
  EXPECT_EQ(HiPlugAnime(anime_, 5), HIG_OK);
  EXPECT_EQ(HiPlugAnime(anime_, 7), HIG_OK);

  EXPECT_EQ(HiPlugAnime(anime_, HIG_PROCESS_END), HIG_OK);
  EXPECT_EQ(anime_->work, 0u);
  EXPECT_EQ(anime_->args, 0u);
  EXPECT_EQ(log_.Size(), 0u);
}

TEST_F(HiPlugAnimeTest, FrameIsReducedByEachTrackInTurn) {
  Load({MoveTrack("hrchy_a", 60), MoveTrack("hrchy_b", 8)});
  ASSERT_EQ(HiPlugAnime(anime_, HIG_PROCESS_INIT), HIG_OK);
  PlayFrame(130);
  ExpectXyzw(Translation(0), 10, 20, 30, 1, "130 on 60 plays 10");
  ExpectXyzw(Translation(1), 2, 4, 6, 1, "then 10 on 8 plays 2");
  EXPECT_EQ(args_->outFrame, 130u);
}

TEST_F(HiPlugAnimeTest, OwnCounterRunsWithoutTheUseFlag) {
  Load({MoveTrack("hrchy_a", 60)});
  ASSERT_EQ(HiPlugAnime(anime_, HIG_PROCESS_INIT), HIG_OK);
  for (std::uint32_t expected : {0u, 1u, 2u}) {
    ASSERT_EQ(HiPlugAnime(anime_, HIG_PROCESS_PRE_CALC), HIG_OK);
    EXPECT_EQ(args_->outFrame, expected);
    EXPECT_NEAR(Translation(0)[0], static_cast<float>(expected), 1e-5f);
  }
  PlayFrame(59);  // the use flag sets the counter, which then counts on from there
  args_->useFrame = 0;
  ASSERT_EQ(HiPlugAnime(anime_, HIG_PROCESS_PRE_CALC), HIG_OK);
  EXPECT_EQ(args_->outFrame, 60u);
  EXPECT_NEAR(Translation(0)[0], 0.0f, 1e-5f);
}

TEST_F(HiPlugAnimeTest, FrameZeroIsTheFirstKey) {
  Load({{"t", "hrchy_a", 30, {0, 10, 30}, {{kLinear, kScale, {2, 3, 4, 5, 6, 7, 8, 9, 10}}}}});
  ASSERT_EQ(HiPlugAnime(anime_, HIG_PROCESS_INIT), HIG_OK);
  PlayFrame(0);
  ExpectXyzw(Scale(0), 2, 3, 4, 1, "frame 0");
  PlayFrame(20);  // halfway through the second segment
  ExpectXyzw(Scale(0), 6.5f, 7.5f, 8.5f, 1, "frame 20");
  ExpectXyzw(Translation(0), 0, 0, 0, 1, "translation untouched");
}

TEST_F(HiPlugAnimeTest, TrackWithoutKeysIsSkippedAndDoesNotReduceTheFrame) {
  Load({{"idle", "hrchy_b", 7, {}, {}}, MoveTrack("hrchy_a", 60)});
  ASSERT_EQ(HiPlugAnime(anime_, HIG_PROCESS_INIT), HIG_OK);
  PlayFrame(130);
  ExpectXyzw(Translation(0), 10, 20, 30, 1, "the keyed track sees 130");
  ExpectXyzw(Translation(1), 0, 0, 0, 1, "the idle track's node is untouched");
}

TEST_F(HiPlugAnimeTest, QuaternionsAreSlerpedOverTheShorterArc) {
  const float h = std::sqrt(0.5f);
  // The second key is the negated quarter turn about z: the same rotation by the shorter arc.
  Load({{"spin", "hrchy_a", 10, {0, 10}, {{kSlerp, kTurn, {0, 0, 0, 1, 0, 0, -h, -h}}}}});
  ASSERT_EQ(HiPlugAnime(anime_, HIG_PROCESS_INIT), HIG_OK);
  PlayFrame(5);
  const float s = std::sin(0.3926991f), c = std::cos(0.3926991f);  // an eighth turn
  ExpectXyzw(Rotation(0), 0, 0, s, c, "halfway");
}

TEST_F(HiPlugAnimeTest, UnsupportedChannelsGiveTheirMessagesEveryFrame) {
  Load({{"t",
         "hrchy_a",
         10,
         {0, 10},
         {{kLinear, kTurn, {1, 0, 0, 0, 0, 1, 0, 0}},
          {kSlerp, kMove, {1, 1, 1, 1, 2, 2, 2, 2}},
          {4, kMove, {}}}}});
  ASSERT_EQ(HiPlugAnime(anime_, HIG_PROCESS_INIT), HIG_OK);
  PlayFrame(5);
  PlayFrame(6);
  EXPECT_EQ(log_.Count("死"), 4);
  EXPECT_EQ(log_.Count("非対応"), 2);
  ExpectXyzw(Rotation(0), 0, 0, 0, 1, "rotation unchanged");
  ExpectXyzw(Translation(0), 0, 0, 0, 1, "translation unchanged");
}

TEST_F(HiPlugAnimeTest, HierarchyComesFromTheOwnItemOrTheCache) {
  struct Case {
    const char* what;
    bool ownsHrchy;
    std::uint8_t mode;
    int slot;  // where the hierarchy plug is cached (-1: nowhere)
    int result;
  };
  const Case cases[] = {
      {"own item", true, 0, -1, HIG_INVALID_DATA},  // found, but the targets need a cached hierarchy
      {"own item and slot 5", true, 0, HIP_CACHE_HRCHY, HIG_OK},
      {"slot 5", false, 0, HIP_CACHE_HRCHY, HIG_OK},
      {"nothing", false, 0, -1, HIG_INVALID_VALUE},
      {"mode: slot 6", false, 1, HIP_CACHE_HRCHY_SHARED, HIG_OK},
      {"mode: own item ignored", true, 1, HIP_CACHE_HRCHY, HIG_INVALID_VALUE},
  };
  for (const Case& c : cases) {
    HiPlugCache_ClearAll();
    SetHiPlugCacheMode(c.mode);
    Load({MoveTrack("hrchy_b", 10)}, c.ownsHrchy, c.slot);
    const int result = HiPlugAnime(anime_, HIG_PROCESS_INIT);
    if (c.slot < 0 && c.ownsHrchy) {
      // With the hierarchy known but not cached, the targets stay for the owner to give.
      EXPECT_EQ(result, HIG_OK) << c.what;
      EXPECT_EQ(log_.Count("Not Plugin"), 1) << c.what;
      EXPECT_EQ(Track(0)->target, 0u) << c.what;
    } else {
      EXPECT_EQ(result, c.result) << c.what;
    }
    if (result == HIG_OK && c.slot >= 0) {
      EXPECT_EQ(Track(0)->target, addr32::ToAddr(Node(1))) << c.what;
      PlayFrame(3);
      EXPECT_NEAR(Translation(1)[0], 3.0f, 1e-5f) << c.what;
    }
    if (anime_->work) HiPlugAnime(anime_, HIG_PROCESS_END);
    log_.Clear();
  }
}

TEST_F(HiPlugAnimeTest, TargetsFromTheOwnerWhenMotionAtLoadIsOff) {
  HiPlug_SetMotionAtLoad(0);
  Load({MoveTrack("missing", 10), MoveTrack("hrchy_b", 10)});
  ASSERT_EQ(HiPlugAnime(anime_, HIG_PROCESS_INIT), HIG_OK);
  EXPECT_EQ(Track(0)->target, 0u);
  PlayFrame(4);  // no target: nothing moves, nothing is written anywhere
  ExpectXyzw(Translation(1), 0, 0, 0, 1, "no target yet");
  ASSERT_EQ(HiPlugAnime_SetTarget(anime_, Node(1)), HIG_OK);
  PlayFrame(4);
  ExpectXyzw(Translation(1), 4, 8, 12, 1, "set target");
}

TEST_F(HiPlugAnimeTest, NoTargetOutlivesASetUp) {
  Load({MoveTrack("hrchy_b", 10)});
  ASSERT_EQ(HiPlugAnime(anime_, HIG_PROCESS_INIT), HIG_OK);
  EXPECT_EQ(Track(0)->target, addr32::ToAddr(Node(1)));
  ASSERT_EQ(HiPlugAnime(anime_, HIG_PROCESS_END), HIG_OK);
  // Set up again on the relocated data without resolving: the earlier target is gone.
  HiPlug_SetMotionAtLoad(0);
  ASSERT_EQ(HiPlugAnime(anime_, HIG_PROCESS_INIT), HIG_OK);
  EXPECT_EQ(Track(0)->target, 0u);
}

TEST_F(HiPlugAnimeTest, UnresolvedNodeFailsTheSetUp) {
  Load({MoveTrack("hrchy_zz", 10)});
  EXPECT_EQ(HiPlugAnime(anime_, HIG_PROCESS_INIT), HIG_INVALID_DATA);
  EXPECT_EQ(log_.Count("anime: 階層参照情報を発見できません anime[track_hrchy_zz] refH[hrchy_zz]"), 1);
  EXPECT_EQ(log_.Count("anime:ERROR"), 1);
  EXPECT_EQ(anime_->work, 0u);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_ANIME), nullptr);
  // Without a work record the per-frame and end codes answer the plug-stack error.
  EXPECT_EQ(HiPlugAnime(anime_, HIG_PROCESS_PRE_CALC), HIG_INVALID_DATA);
  EXPECT_EQ(HiPlugAnime(anime_, HIG_PROCESS_END), HIG_INVALID_DATA);
  EXPECT_LE(log_.Count("HiP Anime : plug stack is null"), 1);
  EXPECT_EQ(HiPlugAnime_SetTarget(anime_, Node(0)), HIG_INVALID_VALUE);
}

TEST_F(HiPlugAnimeTest, WrongVersionOrNoTracksIsRefused) {
  model_ = fixtures::MakeAnimeModel(kNodes, {});
  LoadBytes(model_.image.Build());
  EXPECT_EQ(HiPlugAnime(anime_, HIG_PROCESS_INIT), HIG_INVALID_VALUE);
  EXPECT_EQ(HiPlugAnime_GetLength(anime_), 0);

  fixtures::AnimeModel old;
  old.hrchy = old.image.AddPlug(HIG_KIND_HRCHY);
  old.anime = old.image.AddPlug(HIG_KIND_ANIME);
  old.hrchyData = old.image.AddData(HIG_KIND_HRCHY, 1, fixtures::HrchyDataPayload(kNodes));
  old.animeData =
      old.image.AddData(HIG_KIND_ANIME, 1, fixtures::AnimeDataPayload({MoveTrack("hrchy_a", 5)}, 1));
  old.image.AddDataRef(old.hrchy, old.hrchyData);
  old.image.AddDataRef(old.anime, old.animeData);
  old.image.AddEntry("Hrchy", old.hrchy);
  old.image.AddEntry("Anime", old.anime);
  model_ = old;
  LoadBytes(model_.image.Build());
  EXPECT_EQ(HiPlugAnime(anime_, HIG_PROCESS_INIT), HIG_INVALID_DATA);
  EXPECT_EQ(log_.Count("anime バージョン違う!"), 1);
  EXPECT_EQ(Header()->relocated, 0u);
}

// Keys that cannot hold every frame: named once at set-up, then played without dividing by zero
// or searching for ever.
TEST_F(HiPlugAnimeTest, KeysThatDoNotCoverTheLengthArePlayedSafely) {
  Load({{"zero", "hrchy_a", 0, {0, 10}, {{kLinear, kMove, {1, 1, 1, 9, 9, 9}}}},
        {"short", "hrchy_b", 60, {0, 30}, {{kLinear, kMove, {0, 0, 0, 30, 30, 30}}}}});
  ASSERT_EQ(HiPlugAnime(anime_, HIG_PROCESS_INIT), HIG_OK);
  EXPECT_EQ(log_.Count("track [zero] has keys but no length"), 1);
  EXPECT_EQ(log_.Count("keys of track [short] do not cover"), 1);
  log_.Clear();
  // The length-0 track plays frame 0 and hands frame 0 on, so "short" plays its first key.
  PlayFrame(45);
  ExpectXyzw(Translation(0), 1, 1, 1, 1, "length 0 plays frame 0");
  ExpectXyzw(Translation(1), 0, 0, 0, 1, "frame 0 of short");
  EXPECT_EQ(log_.Size(), 0u);
}

TEST_F(HiPlugAnimeTest, FramesOutsideTheKeysAreSkipped) {
  Load({{"short", "hrchy_a", 60, {0, 30}, {{kLinear, kMove, {0, 0, 0, 30, 30, 30}}}},
        {"single", "hrchy_b", 5, {5}, {{kLinear, kMove, {7, 8, 9}}}}});
  ASSERT_EQ(HiPlugAnime(anime_, HIG_PROCESS_INIT), HIG_OK);
  PlayFrame(20);
  ExpectXyzw(Translation(0), 20, 20, 20, 1, "inside the keys");
  ExpectXyzw(Translation(1), 7, 8, 9, 1, "a single key is held");
  PlayFrame(45);
  ExpectXyzw(Translation(0), 20, 20, 20, 1, "outside the keys: unchanged");
}

// Every offset of the data must lie inside its block; a damaged one refuses the set-up before
// anything is relocated. The image ends at a guard page, so a read past it would fault.
TEST_F(HiPlugAnimeTest, DamagedOffsetsAreRefused) {
  struct Case {
    const char* what;
    std::uint32_t at;  // byte in the animation payload (track 0 starts at 16)
    std::uint32_t value;
  };
  const Case cases[] = {
      {"track count", 12, 1000},
      {"name offset", 16 + 4, 0xFFFFFF00u},
      {"node name offset", 16 + 8, 1u << 20},
      {"key offset", 16 + 16, 0x7FFFFFF0u},
      {"key count", 16 + 0, 60000},
      {"channel count", 16 + 20, 1u << 28},
      {"channel offset", 16 + 24, 0xFFFFFFF0u},
      {"odd key offset", 16 + 16, 0},  // replaced below by the real offset plus one
  };
  for (const Case& c : cases) {
    model_ = fixtures::MakeAnimeModel(kNodes, {MoveTrack("hrchy_a", 60), MoveTrack("hrchy_b", 8)});
    fixtures::Bytes bytes = model_.image.Build();
    const std::uint32_t payload = model_.image.Offset(model_.animeData) + 16;
    std::uint32_t value = c.value;
    if (value == 0) value = fixtures::GetU32(bytes.data(), payload + c.at) + 1;
    if (c.at == 16) {
      bytes[payload + c.at] = static_cast<std::uint8_t>(value);
      bytes[payload + c.at + 1] = static_cast<std::uint8_t>(value >> 8);
    } else {
      fixtures::PutU32(bytes.data(), payload + c.at, value);
    }
    LoadBytes(bytes);
    EXPECT_EQ(HiPlugAnime(anime_, HIG_PROCESS_INIT), HIG_INVALID_DATA) << c.what;
    EXPECT_EQ(Header()->relocated, 0u) << c.what;
    EXPECT_EQ(anime_->work, 0u) << c.what;
    EXPECT_GE(log_.Count("outside its data block") + log_.Count("do not fit the data block"), 1) << c.what;
    log_.Clear();
  }
}

TEST_F(HiPlugAnimeTest, ValuesPastTheBlockAreRefused) {
  Load({MoveTrack("hrchy_a", 60)});
  // Point the first channel's values at the block's last row: two keys of three floats do not fit.
  auto* track = Track(0);
  auto* channel = reinterpret_cast<HiPAnimeChannel*>(Payload(model_.animeData) + track->channelArray - 16);
  const std::uint32_t blockBytes = reinterpret_cast<HiGDataBlock*>(Payload(model_.animeData) - 16)->rows * 16;
  channel->values = blockBytes - 16;
  EXPECT_EQ(HiPlugAnime(anime_, HIG_PROCESS_INIT), HIG_INVALID_DATA);
  channel->values = blockBytes - 24;  // exactly fits
  EXPECT_EQ(HiPlugAnime(anime_, HIG_PROCESS_INIT), HIG_OK);
}
