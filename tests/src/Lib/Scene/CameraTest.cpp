/*
 * Checks the matrices CCamera computes, what it passes to its node and to HiPCamera, and how
 * CCameraCtrl moves along cameras linked by m_pNext. A test sets an eye, calls Update or
 * UpdatePlugged, then reads the translation row or sends known points through the matrices. The
 * controller tests use cameras that append their calls to a shared log, so the order of stop,
 * start and update is compared as text. Screen size, depth bits, current node and camera position
 * are globals, which the fixture sets before each test and restores or resets after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "Lib/HiG/HiG.h"
#include "Lib/HiP/HiPCamera.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/Camera.h"

namespace {

Vector4 V(float x, float y, float z) { return Vector4{x, y, z, 1.0f}; }

// Screen depth of a point: z / w of the point times the matrix.
float Depth(const Matrix4& m, const Vector4& p) {
  // Points are row vectors here: column 2 gives z, column 3 gives w, and row 3 is the translation,
  // added in full because the fourth input is 1.
  float z = 0, w = 0;
  const float in[4] = {p.x, p.y, p.z, 1.0f};
  for (int i = 0; i < 4; ++i) {
    z += in[i] * m.m[i][2];
    w += in[i] * m.m[i][3];
  }
  return z / w;
}

class Camera : public ::testing::Test {
 protected:
  void SetUp() override {
    // The heap outlives a single test, so it is set up only when none exists yet.
    if (!GetMainHeap()) InitMemory();
    m_saved = {g_HiG.m_nWidth, g_HiG.m_nHeight, g_HiG.m_nDepthBits};
    g_HiG.m_nWidth = 640;
    g_HiG.m_nHeight = 448;
    g_HiG.m_nDepthBits = 24;
    CCameraNode::ResetCurrentForTest();
    HiPCamera_ResetForTest();
  }
  void TearDown() override {
    g_HiG.m_nWidth = m_saved[0];
    g_HiG.m_nHeight = m_saved[1];
    g_HiG.m_nDepthBits = m_saved[2];
    CCameraNode::ResetCurrentForTest();
    HiPCamera_ResetForTest();
  }
  // Width, height and depth bits in that order; TearDown restores them by index.
  std::vector<std::uint32_t> m_saved;
};

TEST_F(Camera, AFreshCameraLooksFromFiftyAtTheOriginAndFeedsItsNode) {
  auto holder = std::unique_ptr<CCamera>(GAME_NEW CCamera);
  CCamera& camera = *holder;
  EXPECT_EQ(camera.m_Projection.m_fFov, 60.0f);
  EXPECT_EQ(camera.m_Projection.m_fNear, 1.0f);
  EXPECT_EQ(camera.m_Projection.m_fFar, 6500.0f);
  EXPECT_EQ(camera.m_nPlugCameraIndex, -1);
  EXPECT_EQ(camera.m_vUp.y, -1.0f);

  CCameraNode node;
  camera.SetCameraNode(&node);
  // Attaching the node is enough to make the camera's own projection current, before any Update;
  // the current pointer is to m_Projection, not to the node passed in.
  EXPECT_EQ(CCameraNode::GetCurrent(), &camera.m_Projection);
  camera.Update();

  // The origin lies 50 ahead on the view's z axis; the view's y axis is the up vector (0, -1, 0).
  Vector4 o, above;
  MatApply(o, camera.m_mView, V(0, 0, 0));
  EXPECT_NEAR(o.x, 0, 1e-4f);
  EXPECT_NEAR(o.y, 0, 1e-4f);
  EXPECT_NEAR(o.z, 50, 1e-4f);
  MatApply(above, camera.m_mView, V(0, -1, 0));
  EXPECT_NEAR(above.y, 1, 1e-4f);
  // From the eye at z 50 towards the origin the unit direction is (0, 0, -1).
  EXPECT_NEAR(camera.m_vDirection.z, -1, 1e-6f);

  // The eye in world space, handed to view-dependent drawing.
  EXPECT_NEAR(camera.m_mCameraToWorld.m[3][2], 50, 1e-4f);
  EXPECT_NEAR(HiPCamera_GetPosition().z, 50, 1e-4f);
  EXPECT_EQ(HiPCamera_GetPosition().w, 1.0f);

  // worldScreen applies the view first.
  Matrix4 expect;
  MatMul(expect, camera.m_mViewScreen, camera.m_mView);
  // Besides the product, this checks that Update copied four matrices into the attached node.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      EXPECT_FLOAT_EQ(camera.m_mWorldScreen.m[r][c], expect.m[r][c]);
      EXPECT_FLOAT_EQ(node.m_WorldScreen.m[r][c], camera.m_mWorldScreen.m[r][c]);
      EXPECT_FLOAT_EQ(node.m_WorldView.m[r][c], camera.m_mView.m[r][c]);
      EXPECT_FLOAT_EQ(node.m_WorldClip.m[r][c], camera.m_mWorldClip.m[r][c]);
      EXPECT_FLOAT_EQ(node.m_ClipScreen.m[r][c], camera.m_mClipScreen.m[r][c]);
    }
  // keptView is only taken by the per-frame update.
  EXPECT_EQ(camera.m_mKeptView.m[3][2], 0.0f);
  camera.UpdatePlugged();
  EXPECT_NEAR(camera.m_mKeptView.m[3][2], camera.m_mView.m[3][2], 1e-6f);
}

TEST_F(Camera, TheDepthRangeFollowsTheDepthBuffer) {
  struct Case {
    std::uint32_t bits;
    float zmin, zmax;
  };
  // Depth runs backwards: the near plane gets the largest value and the far plane the smallest.
  // With 16 bits, z 49 gives about 65535 and z -6450 about 0; 24 and 32 bits share one range.
  for (const Case& c : {Case{16, 0.0f, 65535.0f}, Case{24, 5.0f, 16777000.0f}, Case{32, 5.0f, 16777000.0f}}) {
    g_HiG.m_nDepthBits = c.bits;
    // The depth bits are set before the camera is built, so its construction and its Update both
    // run under the case's setting.
    auto holder = std::unique_ptr<CCamera>(GAME_NEW CCamera);
    CCamera& camera = *holder;
    camera.Update();
    // The eye is at z 50 looking down -z: the near plane is at z 49, the far one at 50 - 6500.
    EXPECT_NEAR(Depth(camera.m_mWorldScreen, V(0, 0, 49)), c.zmax, c.zmax * 1e-5f) << c.bits;
    // The far bound is absolute, the near one relative: 1e-5 of 16777000 is about 168, as floats
    // of that size are a whole unit apart.
    EXPECT_NEAR(Depth(camera.m_mWorldScreen, V(0, 0, 50 - 6500)), c.zmin, 2.0f) << c.bits;
  }
}

// A camera that records the calls of a controller and asks to switch on its second frame.
class Recorder : public CCamera {
 public:
  // The log is held by reference and must outlive the recorder; the tests declare it before the
  // cameras, so it is destroyed after them.
  Recorder(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
  void UpdatePlugged() override {
    m_log.push_back(m_name + ".update");
    CCamera::UpdatePlugged();
    // The request is raised after the base update, so the controller meets it on its next Update.
    // Testing for equality raises it once only; later frames leave the flag alone.
    if (++m_frames == 2) m_bSwitchRequest = 1;
  }
  bool Start(CCamera* previous) override {
    m_log.push_back(m_name + ".start(" + Name(previous) + ")");
    return CCamera::Start(previous);
  }
  void Stop(CCamera* next) override {
    m_log.push_back(m_name + ".stop(" + Name(next) + ")");
    CCamera::Stop(next);
  }
  // The cast is unchecked: each camera linked to or started after a Recorder must itself be a
  // Recorder, or null.
  static std::string Name(CCamera* c) { return c ? static_cast<Recorder*>(c)->m_name : "null"; }
  std::string m_name;
  std::vector<std::string>& m_log;
  int m_frames = 0;
};

TEST_F(Camera, TheControllerPlaysTheChainAndFinishesAfterTheLast) {
  std::vector<std::string> log;
  auto ha = std::unique_ptr<Recorder>(GAME_NEW Recorder("a", log));
  auto hb = std::unique_ptr<Recorder>(GAME_NEW Recorder("b", log));
  Recorder &a = *ha, &b = *hb;
  // b keeps no next camera, which makes it the end of the chain.
  a.m_pNext = &b;
  a.m_vEye = V(0, 0, 10);
  b.m_vEye = V(0, 0, 20);
  CCameraCtrl ctrl;
  EXPECT_EQ(ctrl.m_nIndex, -1);
  EXPECT_EQ(ctrl.m_bUpdateCamera, 1);
  ctrl.SetCurrent(&a);  // no previous camera: no stop
  EXPECT_EQ(ctrl.m_pPrevious, nullptr);
  ctrl.Update();
  // With the eye at (0, 0, 10) looking at the origin, the view's translation z equals the eye's
  // distance, so 10 identifies a and 20 identifies b.
  EXPECT_NEAR(ctrl.m_mView.m[3][2], 10, 1e-4f);
  ctrl.Update();  // a asks to switch
  ctrl.Update();  // switched to b, which updates the same frame
  EXPECT_EQ(ctrl.m_pCamera, &b);
  EXPECT_EQ(ctrl.m_pPrevious, &a);
  EXPECT_NEAR(ctrl.m_mView.m[3][2], 20, 1e-4f);
  ctrl.Update();  // b asks, no next
  // A request is acted on one Update later, so b's request on its second frame does not finish the
  // controller until the following call.
  EXPECT_EQ(ctrl.m_bFinished, 0);
  ctrl.Update();
  EXPECT_EQ(ctrl.m_bFinished, 1);
  EXPECT_EQ(ctrl.m_pCamera, &b);
  // The old camera stops before the new one starts, each being told of the other. b updates three
  // times because it still runs on the finishing frame, and it gets no stop.
  const std::vector<std::string> expect = {"a.start(null)", "a.update", "a.update", "a.stop(b)",
                                           "b.start(a)",    "b.update", "b.update", "b.update"};
  EXPECT_EQ(log, expect);
  // Nothing restarts b, so its request stays set after the finish.
  EXPECT_EQ(b.m_bSwitchRequest, 1);
}

TEST_F(Camera, WithoutCameraUpdatesTheControllerStillSwitchesAndCopiesTheKeptView) {
  std::vector<std::string> log;
  auto ha = std::unique_ptr<Recorder>(GAME_NEW Recorder("a", log));
  auto hb = std::unique_ptr<Recorder>(GAME_NEW Recorder("b", log));
  Recorder &a = *ha, &b = *hb;
  a.m_pNext = &b;
  // 7 is a marker: finding it in the controller's view shows the matrix was copied from b's kept
  // view and not computed.
  b.m_mKeptView.m[3][0] = 7.0f;
  CCameraCtrl ctrl;
  ctrl.m_bUpdateCamera = 0;
  ctrl.SetCurrent(&a);
  // Set by hand, since a Recorder raises its request inside UpdatePlugged, which the controller
  // does not call in this mode.
  a.m_bSwitchRequest = 1;
  a.m_bRequest2 = 1;
  ctrl.Update();
  EXPECT_EQ(ctrl.m_pCamera, &b);
  EXPECT_EQ(ctrl.m_mView.m[3][0], 7.0f);
  const std::vector<std::string> expect = {"a.start(null)", "a.stop(b)", "b.start(a)"};
  EXPECT_EQ(log, expect);
  // Start clears both requests of the camera made current.
  ctrl.SetCurrent(&a);
  EXPECT_EQ(a.m_bSwitchRequest, 0);
  EXPECT_EQ(a.m_bRequest2, 0);
}

TEST_F(Camera, AMissingCameraFileIsLoggedAndTheCameraKeepsItsOwnView) {
  auto holder = std::unique_ptr<CCamera>(GAME_NEW CCamera);
  CCamera& camera = *holder;
  const std::string out = CaptureDebug([&] { EXPECT_FALSE(camera.LoadPlug("cam/missing.anm")); });
  // The debug output arrives as UTF-8.
  EXPECT_NE(out.find(reinterpret_cast<const char*>(u8"カメラアニメ読み込み失敗 cam/missing.anm")),
            std::string::npos);
  EXPECT_FALSE(camera.HasPlugCamera());
  EXPECT_EQ(camera.SelectPlugCamera("cam0"), -1);
  EXPECT_EQ(camera.GetPlugAnimLength(), 0u);
  EXPECT_EQ(camera.GetPlugAnimLength2(), 0u);
  // With no plug camera these two setters must leave the view alone; the checks on the eye at z 30
  // below would show a disturbance.
  camera.SetPlugValue(3);
  camera.SetPlugFrame(4.9f);
  camera.m_vEye = V(0, 0, 30);
  camera.Update();
  camera.UpdatePlugged();
  EXPECT_NEAR(camera.m_mKeptView.m[3][2], 30, 1e-4f);
  EXPECT_NEAR(camera.m_mCameraToWorld.m[3][2], 30, 1e-4f);
}

}  // namespace
