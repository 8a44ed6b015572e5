// The camera state and the camera plug-in: uploads, kept view and eye, the projection builder;
// camera selection, frames reduced per track, interpolation, the view matrix and refusal of damaged
// camera data.
#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPCamera.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/HiP/HiPlugCamera.h"
#include "Lib/Utillty/QuatToMatrix.h"
#include "fixtures/CameraData.h"
#include "Addr32.h"
#include "GuardedLowImage.h"
#include "PacketTestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "HiErrorLog.h"

using fixtures::CameraDesc;
using fixtures::CameraTrackDesc;

namespace {

constexpr std::uint32_t kLinear = HIP_CAMERA_LINEAR, kSlerp = HIP_CAMERA_SLERP;
constexpr std::uint32_t kPos = HIP_CAMERA_POSITION, kQuat = HIP_CAMERA_QUATERNION,
                        kFurther = HIP_CAMERA_FURTHER;

// A position track from (0, 0, 0) at 0 to (length, 2 length, 3 length) at `length`, so that the
// eye names the frame played.
CameraTrackDesc MoveTrack(std::uint32_t length) {
  const float l = static_cast<float>(length);
  return {kLinear, kPos, {0, length}, {{0, 0, 0, 0}, {l, 2 * l, 3 * l, 0}}};
}

// Holds one camera plug at a time, together with the image it lives in and its argument record.
// Tests call Load and then drive the plug through EyeAt or directly.
class HiPlugCameraTest : public PacketTestEnv {
 protected:
  void SetUp() override {
    PacketTestEnv::SetUp();
    HiPlugCache_ClearAll();
    // The kept eye position is shared state; the first test expects it to start at (0, 0, 0).
    HiPCamera_ResetForTest();
    // The 16 bytes after the record hold a camera name for the selection test. The record refers
    // to the name by a 32-bit address, so the text has to lie in memory that such an address can
    // reach.
    args_ = static_cast<HiPCameraArgs*>(HiMemAlloc(sizeof(HiPCameraArgs) + 16, __FILE__, __LINE__));
  }
  void TearDown() override {
    // The plug is ended while its argument record still exists, because plug_->args holds that
    // record's address.
    if (plug_ && plug_->work) HiPlugCamera(plug_, HIG_PROCESS_END);
    HiMemFree(args_);
    HiPlugCache_ClearAll();
    PacketTestEnv::TearDown();
  }

  // `expect` is the result wanted from INIT. `damaged` replaces the bytes that are loaded, while
  // model_ is still built from the intact payload. A failed ASSERT returns from Load only, and the
  // calling test goes on.
  void Load(const fixtures::Bytes& payload, int expect = HIG_OK, const fixtures::Bytes* damaged = nullptr) {
    // plug_ points into image_, so an earlier plug has to be ended before the image is replaced
    // below.
    if (plug_ && plug_->work) HiPlugCamera(plug_, HIG_PROCESS_END);
    model_ = fixtures::MakeCameraModel(payload);
    image_ = std::make_unique<GuardedLowImage>(damaged ? *damaged : model_.image.Build());
    HiP_RegisterPlugins();
    ASSERT_EQ(HiGParseData(image_->data(), image_->size()), HIG_OK);
    ASSERT_EQ(HiGFindEntry(image_->data(), "Camera", &plug_), HIG_OK);
    *args_ = HiPCameraArgs{};
    plug_->args = addr32::ToAddr(args_);
    EXPECT_EQ(HiPlugCamera(plug_, HIG_PROCESS_INIT), expect);
  }
  // Plays one frame through PRE_CALC and reads the eye back. The use flag stays set afterwards, so
  // a test that wants the plug's own counter must clear it.
  Vector4 EyeAt(std::uint32_t frame) {
    args_->frame = frame;
    args_->useFrame = 1;
    EXPECT_EQ(HiPlugCamera(plug_, HIG_PROCESS_PRE_CALC), HIG_OK);
    // Filled with -1 so that a GetEye that writes nothing is not mistaken for an eye at the
    // origin.
    Vector4 eye{-1, -1, -1, -1};
    HiPlugCamera_GetEye(plug_, eye);
    return eye;
  }
  HiErrorLog log_;
  fixtures::CameraModel model_;
  std::unique_ptr<GuardedLowImage> image_;
  HiGPlugBlock* plug_ = nullptr;
  HiPCameraArgs* args_ = nullptr;
};

void ExpectEye(const Vector4& v, float x, float y, float z, const char* what) {
  EXPECT_NEAR(v.x, x, 1e-4f) << what;
  EXPECT_NEAR(v.y, y, 1e-4f) << what;
  EXPECT_NEAR(v.z, z, 1e-4f) << what;
}

}  // namespace

TEST_F(HiPlugCameraTest, CameraStateUploadsAndKeepsTheViewAndEye) {
  const Matrix4 view = {{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}};
  HiPCamera_SetWorldView(view);
  EXPECT_EQ(std::memcmp(&HiPCamera_GetWorldView(), &view, sizeof view), 0);
  // FLUSH, then a cnt tag with UNPACK of four rows to VU1 row 20 and the rows.
  const std::uint8_t* at = Half().base + 16;
  // The tag's quadword count is the four matrix rows. In its second VIF code, 0x6C is UNPACK of
  // four 32-bit components and the low ten bits are the VU address.
  const DmaTag tag = TagAt(at);
  EXPECT_EQ(tag.Qwc(), 4u);
  EXPECT_EQ(VifCode{tag.code[1]}.Cmd(), 0x6Cu);
  EXPECT_EQ(tag.code[1] & 0x3FFu, 20u);
  EXPECT_EQ(std::memcmp(at + 16, &view, sizeof view), 0);

  // With near 10 and far 110, half the depth range is 50 and its middle is 60. The row is
  // therefore 50/2048, 50/1024, 60, 50.
  HiPCamera_SetClipParams(2048, 1024, 10, 110);
  // The parameter row is the last thing written, so it ends at the write pointer and its tag lies
  // 16 bytes before it.
  const float* row = reinterpret_cast<const float*>(Half().write - 16);
  EXPECT_FLOAT_EQ(row[0], 50.0f / 2048);
  EXPECT_FLOAT_EQ(row[1], 50.0f / 1024);
  EXPECT_FLOAT_EQ(row[2], 60.0f);
  EXPECT_FLOAT_EQ(row[3], 50.0f);
  EXPECT_EQ(TagAt(Half().write - 32).code[1] & 0x3FFu, 30u);

  ExpectEye(HiPCamera_GetPosition(), 0, 0, 0, "start");
  HiPCamera_SetPosition(Vector4{1, 2, 3, 1});
  ExpectEye(HiPCamera_GetPosition(), 1, 2, 3, "set");
  EXPECT_FLOAT_EQ(HiPCamera_GetPosition().w, 1.0f);
}

TEST_F(HiPlugCameraTest, ProjectionMapsNearToTheFarDepthAndTheAxisToTheCentre) {
  Matrix4 screen, clip, third;
  const float fov = 1.0471976f;  // 60 degrees
  ASSERT_EQ(HiPCamera_BuildProjection(screen, clip, third, fov, 10, 1000, 640, 448, 320, 224), 0);
  // Applies the screen matrix and divides by w, as the hardware path needs screen coordinates; w
  // itself is returned undivided.
  auto project = [&](float x, float y, float z) {
    Vector4 p;
    MatApply(p, screen, Vector4{x, y, z, 1});
    return Vector4{p.x / p.w, p.y / p.w, p.z / p.w, p.w};
  };
  // The focal length in pixels: 320 / tan(30 degrees) is about 554.3.
  const float f = 320.0f / std::tan(fov / 2);
  Vector4 p = project(0, 0, 10);
  EXPECT_FLOAT_EQ(p.x, 2048.0f);
  EXPECT_NEAR(p.z, 16777000.0f, 4.0f) << "24-bit depth: near is the largest depth";
  p = project(0, 0, 1000);
  EXPECT_NEAR(p.z, 5.0f, 0.5f);
  // One unit off the axis at depth 100 moves x by 554.3 / 100, about 5.54 pixels. The y offset is
  // scaled by 448/480 as well, which gives about 5.17.
  p = project(1, 1, 100);
  EXPECT_NEAR(p.x, 2048.0f + f / 100, 1e-3f);
  EXPECT_NEAR(p.y, 2048.0f + f * (448.0f / 480) / 100, 1e-3f);
  EXPECT_FLOAT_EQ(clip.m[0][0], f / 320);
  EXPECT_FLOAT_EQ(clip.m[2][3], 1.0f);
  EXPECT_FLOAT_EQ(clip.m[3][2], -2.0f * 10 * 1000 / 990);
}

TEST_F(HiPlugCameraTest, FramesAreReducedPerTrackInTurn) {
  struct Case {
    const char* what;
    std::vector<CameraTrackDesc> tracks;
    std::uint32_t frame;
    float x;  // the eye's x names the frame the last track played
  };
  // Each track takes the frame modulo its last key and hands the remainder on. In the chained case
  // 250 on 100 leaves 50, and 50 on 30 leaves 20; taking 250 on 30 directly would give 10. The
  // first track there does not drive the eye but still reduces the frame.
  const Case cases[] = {
      {"last key 0 plays frame 0", {{kLinear, kPos, {0, 0}, {{7, 7, 7, 0}, {9, 9, 9, 0}}}}, 55, 7},
      {"250 on 100 plays 50", {MoveTrack(100)}, 250, 50},
      {"chained: 250 on 100, then 50 on 30",
       {{kLinear, kFurther, {0, 100}, {{}, {}}}, MoveTrack(30)},
       250,
       20},
      {"a track without keys is skipped", {{kLinear, kPos, {}, {}}, MoveTrack(100)}, 130, 30},
      {"a single key is held", {{kLinear, kPos, {5}, {{4, 8, 12, 0}}}}, 3, 4},
      {"a segment of length 0 plays its first key",
       {{kLinear, kPos, {5, 5, 10}, {{1, 1, 1, 0}, {2, 2, 2, 0}, {3, 3, 3, 0}}}},
       5,
       1},
  };
  for (const Case& c : cases) {
    CameraDesc camera{"cam"};
    camera.tracks = c.tracks;
    Load(fixtures::CameraDataPayload({camera}));
    const Vector4 eye = EyeAt(c.frame);
    EXPECT_NEAR(eye.x, c.x, 1e-4f) << c.what;
    // Keys {5, 5, 10} at frame 5 select a segment whose two ends are equal; dividing by its length
    // would give NaN.
    EXPECT_FALSE(std::isnan(eye.y)) << c.what;
    // The reported frame is the one asked for, not the remainder a track played.
    EXPECT_EQ(args_->outFrame, c.frame) << c.what;
  }
  // Without the use flag the plug's own frame counts on.
  args_->useFrame = 0;
  ASSERT_EQ(HiPlugCamera(plug_, HIG_PROCESS_PRE_CALC), HIG_OK);
  // The last case played frame 5, so the plug's counter goes on to 6.
  EXPECT_EQ(args_->outFrame, 6u);
}

TEST_F(HiPlugCameraTest, SelectionByIndexAndByName) {
  CameraDesc a{"cam_a", 7, {1, 2, 3, 4}, {0, 0, 0, 1}, {0, 0, 10, 1}};
  CameraDesc b{"cam_b", 9, {5, 6, 7, 8}, {0, 0, 0, 1}, {10, 0, 0, 1}};
  b.tracks = {MoveTrack(10)};
  Load(fixtures::CameraDataPayload({a, b}));
  EXPECT_EQ(HiPlugCamera_GetCount(plug_), 2);
  // The lookup answers the number stored with the camera, here 9, and not its position in the
  // data, which is 1.
  EXPECT_EQ(HiPlugCamera_FindByName(plug_, "cam_b"), 9);
  EXPECT_EQ(HiPlugCamera_FindByName(plug_, "cam_c"), -1);
  // The first camera is selected after set-up and has no tracks, so its length is 0; the length
  // over both cameras is cam_b's 10.
  EXPECT_EQ(HiPlugCamera_GetLength(plug_), 0);
  EXPECT_EQ(HiPlugCamera_GetLengthAll(plug_), 10);
  float p[4];
  ASSERT_EQ(HiPlugCamera_GetParams(plug_, &p[0], &p[1], &p[2], &p[3]), HIG_OK);
  EXPECT_FLOAT_EQ(p[3], 4.0f);
  // A camera without tracks keeps its base view: looking along +z from the origin.
  ASSERT_EQ(HiPlugCamera(plug_, HIG_PROCESS_PRE_CALC), HIG_OK);
  Matrix4 view;
  HiPlugCamera_GetViewMatrix(plug_, view);
  Vector4 ahead;
  MatApply(ahead, view, Vector4{0, 0, 10, 1});
  EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);

  static const char kName[] = "cam_b";
  // The name goes right behind the argument record, into the spare bytes allocated in SetUp;
  // sizeof includes the terminator.
  std::memcpy(args_ + 1, kName, sizeof kName);
  args_->name = addr32::ToAddr(args_ + 1);
  args_->matchName = 1;
  ExpectEye(EyeAt(5), 5, 10, 15, "the named camera plays");
  // Matching by name also writes the position of the camera found back into the record.
  EXPECT_EQ(args_->index, 1);
  ASSERT_EQ(HiPlugCamera_GetParams(plug_, &p[0], &p[1], &p[2], &p[3]), HIG_OK);
  EXPECT_FLOAT_EQ(p[0], 5.0f);

  args_->matchName = 0;
  // Valid positions are 0 and 1, so 2 is the first one refused.
  args_->index = 2;  // the number of cameras
  EyeAt(6);
  EXPECT_EQ(log_.Count("index over"), 1);
  ASSERT_EQ(HiPlugCamera_GetParams(plug_, &p[0], &p[1], &p[2], &p[3]), HIG_OK);
  EXPECT_FLOAT_EQ(p[0], 5.0f) << "the previous camera stays";
}

TEST_F(HiPlugCameraTest, QuaternionsTakeTheShorterArcAndTurnTheView) {
  const float h = std::sqrt(0.5f);
  CameraDesc camera{"cam"};
  // The second key is the negated quarter turn about z: the same rotation by the shorter arc.
  camera.tracks = {{kLinear, kPos, {0, 10}, {{1, 2, 3, 0}, {1, 2, 3, 0}}},
                   {kSlerp, kQuat, {0, 10}, {{0, 0, 0, 1}, {0, 0, -h, -h}}}};
  Load(fixtures::CameraDataPayload({camera}));
  // Frame 5 is halfway between no turn and a quarter turn. Both position keys are equal, so the
  // eye stays at (1, 2, 3) and only the rotation changes.
  EyeAt(5);
  Matrix4 view;
  HiPlugCamera_GetViewMatrix(plug_, view);
  // The eighth turn about z, then the camera's quarter turn about x; the view is its inverse.
  const float s = std::sin(0.3926991f), c = std::cos(0.3926991f), k = h;
  // The quaternion product of (0, 0, s, c) and (k, 0, 0, k), with the zero terms written out. It
  // comes to about (0.653, 0.271, 0.271, 0.653).
  const Vector4 turned = {k * 0 + k * c, k * 0 + k * s, k * s - k * 0, k * c - k * 0};
  Matrix4 rotation;
  QuatToMatrix(rotation, turned);
  Vector4 eye;
  MatApply(eye, view, Vector4{1, 2, 3, 1});
  ExpectEye(eye, 0, 0, 0, "the eye is the view's origin");
  // The inverse of a pure rotation is its transpose, hence the swapped indices.
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 3; ++col) EXPECT_NEAR(view.m[r][col], rotation.m[col][r], 1e-5f) << r << col;
  EXPECT_EQ(log_.Size(), 0u);
}

TEST_F(HiPlugCameraTest, UnsupportedInterpolationsAndLinearQuaternionsSayTheirMessage) {
  CameraDesc camera{"cam"};
  // One track for each refused combination. The position keys are all 5, so an eye still at 0
  // shows that none of them was applied.
  camera.tracks = {{HIP_CAMERA_CONSTANT, kPos, {0, 10}, {{5, 5, 5, 0}, {5, 5, 5, 0}}},
                   {HIP_CAMERA_HERMITE, kPos, {0, 10}, {{5, 5, 5, 0}, {5, 5, 5, 0}}},
                   {HIP_CAMERA_BEZIER, kPos, {0, 10}, {{5, 5, 5, 0}, {5, 5, 5, 0}}},
                   {HIP_CAMERA_BSPLINE, kPos, {0, 10}, {{5, 5, 5, 0}, {5, 5, 5, 0}}},
                   {kLinear, kQuat, {0, 10}, {{0, 0, 0, 1}, {0, 0, 0, 1}}}};
  Load(fixtures::CameraDataPayload({camera}));
  ExpectEye(EyeAt(4), 0, 0, 0, "the eye is left as it was");
  EyeAt(5);
  // Two frames were played, and each message is given on each of them.
  for (const char* m : {"CONSTANT 非対応", "HERMITE 非対応", "BEZIER 非対応", "BSPLINE 非対応",
                        "クオータニオンですが補間方法が線形です！ 球面線形に切り替えて"})
    EXPECT_EQ(log_.Count(m), 2) << m;
}

TEST_F(HiPlugCameraTest, EulerRotationsKeepTheViewWithOneLine) {
  CameraDesc camera{"cam", 0, {}, {0, 0, 0, 1}, {0, 0, 10, 1}};
  camera.tracks = {{kLinear, 0x400, {0, 10}, {{0.1f, 0.2f, 0.3f, 0}, {0.4f, 0.5f, 0.6f, 0}}}};
  Load(fixtures::CameraDataPayload({camera}));
  Matrix4 before, after;
  HiPlugCamera_GetViewMatrix(plug_, before);
  // Two frames but one line in the log, unlike the interpolation messages above, which repeat.
  EyeAt(3);
  EyeAt(4);
  HiPlugCamera_GetViewMatrix(plug_, after);
  // Compared bit for bit: the matrix must be left alone, not rebuilt to nearly the same values.
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  EXPECT_EQ(log_.Count("Euler rotations are not supported"), 1);
}

TEST_F(HiPlugCameraTest, ArraysSharedBetweenCamerasAreRelocatedOnce) {
  CameraDesc a{"cam_a"}, b{"cam_b"};
  a.tracks = b.tracks = {MoveTrack(100)};
  const fixtures::Bytes payload = fixtures::CameraDataPayload({a, b}, 1, true);
  // Checks the fixture first: both cameras must really refer to the same key array, or the test
  // would prove nothing about sharing.
  ASSERT_EQ(fixtures::GetU32(payload.data(), fixtures::CameraOffset(0) + 84),
            fixtures::GetU32(payload.data(), fixtures::CameraOffset(1) + 84));
  Load(payload);
  // The second camera reaches the arrays after the first; adding the base address twice would send
  // it to the wrong place.
  args_->index = 1;
  ExpectEye(EyeAt(50), 50, 100, 150, "the second camera plays through the shared arrays");
  HiPlugCamera(plug_, HIG_PROCESS_END);
  // Set up again on the relocated data: nothing is relocated twice.
  ASSERT_EQ(HiPlugCamera(plug_, HIG_PROCESS_INIT), HIG_OK);
  plug_->args = addr32::ToAddr(args_);
  ExpectEye(EyeAt(50), 50, 100, 150, "again");
}

TEST_F(HiPlugCameraTest, MissingWrongOrDamagedDataIsRefused) {
  struct Case {
    const char* what;
    std::uint32_t at;  // byte in the payload (camera 0 at 16)
    std::uint32_t value;
    const char* message;
  };
  const std::uint32_t cam = fixtures::CameraOffset(0);
  // Every case overwrites one 32-bit word. Some values are chosen to wrap in 32-bit arithmetic: 1
  // << 30 entries of four bytes come to 2^32, which is 0, and a small size added to 0xFFFFFFF0
  // passes zero. Offsets count from the block's start, so 3 falls inside its 16-byte header.
  const Case cases[] = {
      {"version", 4, 2, "HiP Camera : Not Version"},
      {"camera count", 12, 1000, "outside its data block"},
      {"no cameras", 12, 0, "index over"},
      {"name", cam, 0x7FFFFFF0u, "outside its data block"},
      {"track count", cam + 80, 1u << 30, "outside its data block"},
      {"key array", cam + 84, 0xFFFFFFF0u, "outside its data block"},
      {"value array", cam + 88, 3, "outside its data block"},
  };
  CameraDesc camera{"cam"};
  camera.tracks = {MoveTrack(10), MoveTrack(20)};
  for (const Case& c : cases) {
    const fixtures::Bytes payload = fixtures::CameraDataPayload({camera});
    fixtures::CameraModel m = fixtures::MakeCameraModel(payload);
    fixtures::Bytes bytes = m.image.Build();
    // The patch goes into the built image; 16 steps over the block header to the payload.
    fixtures::PutU32(bytes.data(), m.image.Offset(m.cameraData) + 16 + c.at, c.value);
    Load(payload, HIG_INVALID_DATA, &bytes);
    EXPECT_EQ(plug_->work, 0u) << c.what;
    EXPECT_GE(log_.Count(c.message), 1) << c.what;
    log_.Clear();
  }
  // A key count past the block, and a key entry past it.
  for (std::uint32_t which : {0u, 1u}) {
    const fixtures::Bytes payload = fixtures::CameraDataPayload({camera});
    // Stored offsets include the 16-byte block header, so 16 is taken off to index the payload.
    // The key array holds one offset per track, and the first leads to the first track's keys.
    const std::uint32_t keyArray = fixtures::GetU32(payload.data(), cam + 84) - 16;
    const std::uint32_t keys = fixtures::GetU32(payload.data(), keyArray) - 16;
    fixtures::CameraModel m = fixtures::MakeCameraModel(payload);
    fixtures::Bytes bytes = m.image.Build();
    const std::uint32_t base = m.image.Offset(m.cameraData) + 16;
    // The first round damages the key count of track 0, the second the array entry of track 1. The
    // check therefore has to follow the array into every entry.
    if (which == 0)
      fixtures::PutU32(bytes.data(), base + keys + 12, 100000);
    else
      fixtures::PutU32(bytes.data(), base + keyArray + 4, 0x10000);
    Load(payload, HIG_INVALID_DATA, &bytes);
    EXPECT_GE(log_.Count("outside its data block"), 1) << which;
    log_.Clear();
  }
  // Without the camera item: "can't find CAMERA_DATA"; without a work record the queries say so.
  fixtures::ModelImageBuilder empty;
  // The plug gets no data reference, so set-up has nothing to find.
  const int plug = empty.AddPlug(0x07);
  empty.AddEntry("Camera", plug);
  image_ = std::make_unique<GuardedLowImage>(empty.Build());
  ASSERT_EQ(HiGParseData(image_->data(), image_->size()), HIG_OK);
  ASSERT_EQ(HiGFindEntry(image_->data(), "Camera", &plug_), HIG_OK);
  EXPECT_EQ(HiPlugCamera(plug_, HIG_PROCESS_INIT), HIG_INVALID_DATA);
  EXPECT_EQ(log_.Count("HiP Camera : can't find CAMERA_DATA"), 1);
  EXPECT_EQ(HiPlugCamera(plug_, HIG_PROCESS_PRE_CALC), HIG_INVALID_DATA);
  EXPECT_EQ(HiPlugCamera(plug_, HIG_PROCESS_END), HIG_INVALID_DATA);
  EXPECT_EQ(log_.Count("HiP Camera : plug stack is null"), 2) << "printed every time";
  // With no work record each query has its own failure answer: -1 for the count and the name, 0
  // for the length and an error code for the parameters.
  EXPECT_EQ(HiPlugCamera_GetCount(plug_), -1);
  EXPECT_EQ(HiPlugCamera_FindByName(plug_, "cam"), -1);
  EXPECT_EQ(HiPlugCamera_GetLengthAll(plug_), 0);
  float p[4];
  EXPECT_EQ(HiPlugCamera_GetParams(plug_, &p[0], &p[1], &p[2], &p[3]), HIG_NO_MEMORY);
  // An unexpected process code is logged but still answers OK.
  EXPECT_EQ(HiPlugCamera(plug_, 5), HIG_OK);
  EXPECT_EQ(log_.Count("想定外"), 1);
  EXPECT_EQ(HiPlugCamera(plug_, HIG_PROCESS_RELOAD), HIG_OK);
  // RELOAD leaves the plug in the camera slot even though it has no work record.
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_CAMERA), plug_);
}

// Lengths are ints to the model object: a last key frame past that range is refused with one line,
// never wrapped to a negative length; the top of the range still loads.
TEST_F(HiPlugCameraTest, KeyFramesPastTheIntRangeAreRefused) {
  // 0x7FFFFFFF is the largest int; one more would turn negative when cast.
  for (const std::uint32_t last : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
    CameraDesc camera{"cam"};
    // The out-of-range key sits in the second track, so checking only the first would miss it.
    camera.tracks = {MoveTrack(10), MoveTrack(last)};
    const bool fits = last <= 0x7FFFFFFFu;
    Load(fixtures::CameraDataPayload({camera}), fits ? HIG_OK : HIG_INVALID_DATA);
    // A refused set-up leaves no work record, and the length is then 0.
    EXPECT_EQ(HiPlugCamera_GetLengthAll(plug_), fits ? static_cast<int>(last) : 0) << last;
    EXPECT_EQ(log_.Count("HiP Camera : CAMERA_DATA has a key frame beyond the frame range"), fits ? 0 : 1)
        << last;
    log_.Clear();
  }
}

TEST(HiPlugCameraSegment, FindSegmentTable) {
  // The repeated 10 makes a segment of length 0. Frame 10 stays in segment 0, the first to hold
  // it, and 20 skips segment 1 and lands in 2.
  const std::uint32_t keys[] = {0, 10, 10, 30};
  struct Case {
    std::uint32_t t, n;
    int segment;
  };
  // Frame 31 lies past the last key and gives segment 0, where HiPlugAnime_FindKey would answer
  // -1. Fewer than two keys form no segment and give 0 too.
  const Case cases[] = {{0, 4, 0},  {5, 4, 0},  {10, 4, 0}, {20, 4, 2},
                        {30, 4, 2}, {31, 4, 0}, {5, 1, 0},  {5, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(HiPlugCamera_FindSegment(c.t, keys, c.n), c.segment) << c.t << " " << c.n;
}
