#pragma once
// The camera object: eye, target and up, the projection record, the view matrix and the projection
// matrices the renderer needs; it hands them to a camera node, which uploads them when drawn.
#include <cstdint>

#include "Lib/HiG/PlugObj.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/Projection.h"
#include "qmk/console/VuMath.h"

// The common base of the camera objects; only the destructor is virtual.
class CCameraObject {
 public:
  virtual ~CCameraObject() = default;
};

class CCamera : public CCameraObject {
 public:
  CCamera();
  ~CCamera() override;

  virtual void Reset();
  // Projection, then the view from eye, target and up.
  virtual void Update();
  // Once per frame through the controller: the view (or the plug camera's), then kept for the
  // controller.
  virtual void UpdatePlugged();
  // Made current by a controller; returns false.
  virtual bool Start(CCamera* previous);
  // Left by a controller for next.
  virtual void Stop(CCamera* next);
  // Overridden by the derived cameras.
  virtual bool Query(int) { return false; }
  virtual void Notify(int) {}

  void UpdateProjection();
  void BuildView();
  void SetViewMatrix(const Matrix4& matrix);
  void ApplyToNode();
  void UpdateFromPlug();
  // A non-null node receives the projection record at once.
  void SetCameraNode(CCameraNode* node);

  // The animated camera of a model file; without one the camera uses its own eye, target and up.
  bool LoadPlug(const char* path);
  void ReleasePlug() { m_Plug.Release(); }
  bool HasPlugCamera() { return CameraPlug() != nullptr; }
  // -1 without a camera.
  int SelectPlugCamera(const char* name);
  std::uint32_t GetPlugFrame() const { return m_Plug.GetCameraOutFrame(); }
  void SetPlugFrame(float frame) {
    m_Plug.SetCameraFrame(static_cast<std::uint32_t>(static_cast<int>(frame)));
  }
  void SetPlugMode(std::uint8_t b) { m_Plug.SetCameraUseFrame(b); }
  void SetPlugValue(int index);
  // The largest last key frame over the camera plugs: of the current camera, or of all cameras.
  std::uint32_t GetPlugAnimLength() { return PlugLength(false); }
  std::uint32_t GetPlugAnimLength2() { return PlugLength(true); }

  CCamera* m_pNext;
  std::uint32_t m_nSpare;
  std::uint8_t m_bSwitchRequest;
  std::uint8_t m_bRequest2;
  std::uint8_t m_bActive;
  std::int32_t m_nPlugCameraIndex;
  Vector4 m_vTarget;
  Vector4 m_vEye;
  Vector4 m_vDirection;
  Vector4 m_vUp;
  Vector4 m_vSpare;
  Matrix4 m_mView;
  Matrix4 m_mViewScreen;
  Matrix4 m_mViewClip;
  Matrix4 m_mWorldScreen;
  Matrix4 m_mWorldClip;
  Matrix4 m_mClipScreen;
  Matrix4 m_mKeptView;
  Matrix4 m_mCameraToWorld;
  CProjection m_Projection;
  CPlugObj m_Plug;
  CCameraNode* m_pCameraNode;

 private:
  // The first camera plug-in of the plug object, null without one.
  HiGPlugBlock* CameraPlug() const;
  std::uint32_t PlugLength(bool all) const;
};

// The base of the camera controllers: one current camera driven per frame, the switch along the
// cameras' next chain on request, and a copy of the current camera's kept view.
class CCameraCtrl {
 public:
  CCameraCtrl();
  virtual ~CCameraCtrl() = default;

  // Once per frame; needs a current camera.
  virtual void Update();
  virtual void Hook() {}
  virtual void Hook2(int) {}
  virtual void SetCurrent(CCamera* camera);
  virtual int Query() { return 0; }

  Matrix4 m_mMatrix;
  CCamera* m_pCamera;
  CCamera* m_pPrevious;
  Matrix4 m_mView;
  std::int32_t m_nIndex;
  std::uint8_t m_bFinished;
  std::uint8_t m_bUpdateCamera;
};
