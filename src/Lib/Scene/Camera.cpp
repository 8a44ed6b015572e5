// The camera object and the camera controller base.
#include "Lib/Scene/Camera.h"

#include "Lib/HiG/HiG.h"
#include "Lib/HiP/HiPCamera.h"
#include "Lib/HiP/HiPlugCamera.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

Vector4 Vec(float x, float y, float z, float w) { return Vector4{x, y, z, w}; }

}  // namespace

CCamera::CCamera() : m_pNext(nullptr), m_nSpare(0), m_bSwitchRequest(0), m_bRequest2(0), m_bActive(0) {
  MatUnit(m_mView);
  MatUnit(m_mViewScreen);
  MatUnit(m_mViewClip);
  MatUnit(m_mWorldScreen);
  MatUnit(m_mWorldClip);
  MatUnit(m_mClipScreen);
  MatUnit(m_mKeptView);
  MatUnit(m_mCameraToWorld);
  m_Projection.Init();
  CCamera::Reset();
}

CCamera::~CCamera() { m_Plug.Release(); }

// Also drops the camera node, so SetCameraNode must follow before matrices reach a node again. The
// projection, the matrices and the loaded plug are kept.
void CCamera::Reset() {
  m_vTarget = Vec(0, 0, 0, 0);
  m_vEye = Vec(0, 0, 50, 0);
  m_vDirection = Vec(0, 0, -1, 1);
  // The screen's y axis points down.
  m_vUp = Vec(0, -1, 0, 1);
  m_vSpare = Vec(0, 0, 0, 0);
  m_pCameraNode = nullptr;
  m_nPlugCameraIndex = -1;
}

void CCamera::Update() {
  // The projection comes first because the view step multiplies its matrices into the world
  // matrices.
  UpdateProjection();
  BuildView();
}

void CCamera::UpdatePlugged() {
  UpdateFromPlug();
  MatCopy(m_mKeptView, m_mView);
}

// Clearing the switch request keeps the controller from switching again on its next update.
bool CCamera::Start(CCamera*) {
  m_bSwitchRequest = 0;
  m_bRequest2 = 0;
  return false;
}

void CCamera::Stop(CCamera*) { m_bActive = 0; }

void CCamera::UpdateProjection() {
  m_Projection.SetFov(m_Projection.m_fFov);
  HiPCamera_BuildProjection(
      m_mViewScreen, m_mViewClip, m_mClipScreen, m_Projection.m_fFov * 3.14159265f / 180.0f,
      m_Projection.m_fNear, m_Projection.m_fFar, static_cast<float>(g_HiG.m_nWidth),
      static_cast<float>(g_HiG.m_nHeight), static_cast<float>(static_cast<int>(m_Projection.m_fCenterX)),
      static_cast<float>(static_cast<int>(m_Projection.m_fCenterY)));
  // The node derives its culling planes from the record when it is set, so it is handed over again
  // after each change.
  if (m_pCameraNode) m_pCameraNode->SetProjection(&m_Projection);
}

void CCamera::BuildView() {
  // Eye and target must differ, or there is no direction to normalise. Eye (0, 0, 50) and target
  // at the origin give (0, 0, -50), normalised to (0, 0, -1).
  Vector4 d = Vec(m_vTarget.x - m_vEye.x, m_vTarget.y - m_vEye.y, m_vTarget.z - m_vEye.z, 0);
  VecNormalize(m_vDirection, d);
  Matrix4 view;
  MatCamera(view, m_vEye, m_vDirection, m_vUp);
  SetViewMatrix(view);
}

void CCamera::SetViewMatrix(const Matrix4& matrix) {
  MatCopy(m_mView, matrix);
  // Row vectors: the view is applied first.
  MatMul(m_mWorldScreen, m_mViewScreen, m_mView);
  MatMul(m_mWorldClip, m_mViewClip, m_mView);
  ApplyToNode();
}

void CCamera::ApplyToNode() {
  if (m_pCameraNode) {
    m_pCameraNode->SetWorldScreen(m_mWorldScreen);
    m_pCameraNode->SetWorldView(m_mView);
    m_pCameraNode->SetWorldClip(m_mWorldClip);
    m_pCameraNode->SetClipScreen(m_mClipScreen);
  }
  // With row vectors the last row of the inverse view is the eye in world space, so the position
  // is right even when SetViewMatrix was given a matrix unrelated to m_vEye.
  MatInverse(m_mCameraToWorld, m_mView);
  const float* eye = m_mCameraToWorld.m[3];
  HiPCamera_SetPosition(Vec(eye[0], eye[1], eye[2], 1.0f));
}

void CCamera::UpdateFromPlug() {
  if (!HasPlugCamera()) {
    // The camera looks from its own eye at its target.
    BuildView();
    ApplyToNode();
    return;
  }
  // The motion advances before the parameters, view and eye are read, so they belong to this
  // frame. Target and up are left alone: once the plug is released, the camera looks from the
  // plug's last eye at its old target.
  m_Plug.UpdateMotion();
  float a = 0, b = 0, c = 0, d = 0;
  HiGPlugBlock* plug = CameraPlug();
  HiPlugCamera_GetParams(plug, &a, &b, &c, &d);
  m_Projection.m_fFov = a * b;
  UpdateProjection();
  HiPlugCamera_GetViewMatrix(plug, m_mView);
  HiPlugCamera_GetEye(plug, m_vEye);
  MatMul(m_mWorldScreen, m_mViewScreen, m_mView);
  MatMul(m_mWorldClip, m_mViewClip, m_mView);
  // Cleared on each update, so a mode set through SetPlugMode lasts for one update.
  m_Plug.SetCameraUseFrame(0);
  ApplyToNode();
}

bool CCamera::LoadPlug(const char* path) {
  // The old plug goes first, so a failed load does not bring it back.
  m_Plug.Release();
  if (m_Plug.Load(path, nullptr, 0)) return true;
  DebugPrintf("カメラアニメ読み込み失敗 %s", path);
  return false;
}

int CCamera::SelectPlugCamera(const char* name) {
  HiGPlugBlock* plug = CameraPlug();
  return plug ? HiPlugCamera_FindByName(plug, name) : -1;
}

HiGPlugBlock* CCamera::CameraPlug() const {
  const PlugObjEntry* e = m_Plug.GetKindList(PLUG_CAMERA);
  return e ? static_cast<HiGPlugBlock*>(e->data) : nullptr;
}

std::uint32_t CCamera::PlugLength(bool all) const {
  std::uint32_t n = 0;
  for (const PlugObjEntry* e = m_Plug.GetKindList(PLUG_CAMERA); e; e = e->next) {
    auto* plug = static_cast<HiGPlugBlock*>(e->data);
    const int length = all ? HiPlugCamera_GetLengthAll(plug) : HiPlugCamera_GetLength(plug);
    // The sign is tested before the cast, as -1 would become 4294967295 and win. Lengths 30, -1
    // and 120 give 120; no camera plugs give 0.
    if (length > 0 && static_cast<std::uint32_t>(length) > n) n = static_cast<std::uint32_t>(length);
  }
  return n;
}

void CCamera::SetPlugValue(int index) {
  if (HasPlugCamera()) m_Plug.SetCameraIndex(index);
}

void CCamera::SetCameraNode(CCameraNode* node) {
  m_pCameraNode = node;
  // The node makes this record the current projection by pointer, so the camera must stay alive
  // while it is current.
  if (node) node->SetProjection(&m_Projection);
}

CCameraCtrl::CCameraCtrl()
    : m_pCamera(nullptr), m_pPrevious(nullptr), m_nIndex(-1), m_bFinished(0), m_bUpdateCamera(1) {
  MatUnit(m_mMatrix);
  MatUnit(m_mView);
}

// The camera must not be null. Both Stop and Start run while m_pCamera is still the old camera,
// and on the first call Start receives null.
void CCameraCtrl::SetCurrent(CCamera* camera) {
  CCamera* old = m_pCamera;
  m_pPrevious = old;
  if (old) old->Stop(camera);
  camera->Start(old);
  m_pCamera = camera;
}

void CCameraCtrl::Update() {
  // The switch precedes the update, so the new camera is already updated this frame. Without a
  // next camera the controller is marked finished but goes on driving the current one.
  if (m_pCamera->m_bSwitchRequest) {
    if (m_pCamera->m_pNext)
      SetCurrent(m_pCamera->m_pNext);
    else
      m_bFinished = 1;
  }
  // With the flag off the kept view stays frozen; a camera that was never updated still holds the
  // unit matrix there.
  if (m_bUpdateCamera) m_pCamera->UpdatePlugged();
  MatCopy(m_mView, m_pCamera->m_mKeptView);
}
