#pragma once
// The camera node: the four matrices of the current view that its draw uploads to the camera state,
// the planes of the view volume and of the GS guard band, and the sphere tests against them.
#include "Lib/HiG/HiGView.h"
#include "Lib/Scene/Projection.h"
#include "Lib/Scene/SceneNode.h"
#include "qmk/console/VuMath.h"

struct CPlane {
  float a, b, c, d;
};

// Its draw makes it the current camera of the model layer's culling as well.
class CCameraNode : public CSceneNode, public HiGViewVolume {
 public:
  CCameraNode();
  // Forgets being the current node (and the model layer's current camera).
  ~CCameraNode() override;
  void Draw() override;

  void SetWorldView(const Matrix4& m) { MatCopy(m_WorldView, m); }
  void SetWorldScreen(const Matrix4& m) { MatCopy(m_WorldScreen, m); }
  void SetWorldClip(const Matrix4& m) { MatCopy(m_WorldClip, m); }
  void SetClipScreen(const Matrix4& m) { MatCopy(m_ClipScreen, m); }
  // Null: the default record. The record becomes the current projection; the planes follow it.
  void SetProjection(CProjection* projection);

  // 0 outside, 2 inside or touching; the centre in view space.
  int TestSphere(const Vector4& centre, float radius) const override;
  // 0 outside, 1 crossing, 2 inside the guard band.
  int TestGuardBand(const Vector4& centre, float radius) const override;
  const Matrix4& WorldView() const override { return m_WorldView; }

  // The current projection record, or the default one.
  static CProjection* GetCurrent();
  // The node whose draw ran last (null before any).
  static CCameraNode* GetCurrentNode();
  // Forgets the current node and projection (a new run in the same process, as in tests).
  static void ResetCurrentForTest();

  Matrix4 m_WorldView;
  Matrix4 m_WorldScreen;
  Matrix4 m_WorldClip;
  Matrix4 m_ClipScreen;
  CPlane m_Planes[6];
  CPlane m_GuardPlanes[6];
  Vector4 m_Near;
  Vector4 m_Far;
  Vector4 m_GuardNear;
  Vector4 m_GuardFar;
};
