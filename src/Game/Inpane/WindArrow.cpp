// The wind arrow's model, view and pose.
#include "Game/Inpane/WindArrow.h"

#include <cmath>

#include "Game/Course/CourseRound.h"
#include "Game/Inpane/Sub/InpaneWorldView.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Utillty/MathUtil.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kDegree = kPi / 180.0f;
constexpr int kSecondAimView = 8;

}  // namespace

// With no round the arrow gets a null light attachment and still loads. It stays hidden until
// WindArrow_Pose is given a wind above zero.
void WindArrow_Load(CModelNodeEx& model) {
  // The arrow is in the display's own pack, which is current while the panes load.
  model.LoadByName("wind.gom");
  ICourseRound* round = GetCourseRound();
  model.SetAttachA(round ? round->GetLightNode(0) : nullptr);
  model.LoadWithTextures("wind.anm");
  model.SetShown(0);
}

// The general branch turns the axis's ground direction into a heading: an axis of (0, 0, 1) gives
// atan2(-1, 0) = -90 degrees, plus 90, so heading 0, while (1, 0, 0) gives -90 degrees. The axis
// is not read at all for camera 8.
void WindArrow_View(int cameraId, float aim, const Vector4& f, float* heading, float* tilt) {
  if (cameraId == kSecondAimView) {
    *heading = -aim;
    *tilt = 90.0f * kDegree;
    return;
  }
  *heading = WrapAngleRad(-(std::atan2(-f.z, f.x) + kPi / 2.0f));
  *tilt = 30.0f * kDegree;
}

void WindArrow_CurrentView(float aim, float* heading, float* tilt) {
  const CCamera* camera = InpaneGameCamera();
  // Without a camera the +z axis gives heading 0, and the id of -1 picks the 30 degree tilt. The
  // fourth component is 0 because this is a direction, not a position.
  const Vector4 axis = camera ? Vector4{camera->m_mCameraToWorld.m[2][0], camera->m_mCameraToWorld.m[2][1],
                                        camera->m_mCameraToWorld.m[2][2], 0.0f}
                              : Vector4{0.0f, 0.0f, 1.0f, 0.0f};
  WindArrow_View(InpaneGameCameraId(), aim, axis, heading, tilt);
}

void WindArrow_Pose(CModelNodeEx& model, WindArrowAnim& anim, int speed, float direction, float heading,
                    float tilt) {
  // Subtracting the direction makes the angle relative to the view, so the arrow keeps pointing
  // along the same wind as the camera turns.
  const float a = WrapAngleRad(heading - direction);
  // At speed 5 each call adds 0.425 + 0.15 = 0.575, so the second call reaches 1.15, which steps
  // the frame and leaves 0.15. This runs before the calm check, so the counters move on while the
  // arrow is hidden.
  anim.phase += static_cast<float>(speed) * 0.85f * 0.1f + 0.15f;
  if (anim.phase >= 1.0f) {
    anim.phase -= 1.0f;
    ++anim.frame;
  }
  if (speed == 0) {
    model.SetShown(0);
    model.m_Frame.m_nState = 1;
    model.ApplyFrame();
    return;
  }
  model.SetShown(1);
  model.m_Frame.m_fCurrent = static_cast<float>(anim.frame);
  Matrix4* m = model.GetMatrix();
  // The scale of 6 goes in as the matrix to be turned, so the pose is built afresh on each call
  // and does not build up from the last one.
  Matrix4 scaled;
  MatUnit(scaled);
  scaled.m[0][0] = scaled.m[1][1] = scaled.m[2][2] = 6.0f;
  MatRotXYZ(*m, scaled, Vector4{tilt, a, 0.0f, 0.0f});
  MatTranslate(*m, *m, Vector4{0.0f, 0.0f, 0.0f, 0.0f});
  model.ApplyFrame();
}
