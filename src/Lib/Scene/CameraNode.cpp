// The camera node: its draw (the uploads of the view matrices), the view-volume and guard-band planes
// and the sphere tests against them.
#include "Lib/Scene/CameraNode.h"

#include <cmath>

#include "Lib/HiP/HiPCamera.h"

namespace {

CCameraNode* g_pCurrentNode = nullptr;
CProjection* g_pCurrentProjection = nullptr;

constexpr float kPi = 3.14159265f;

// The plane through the origin and the points p and q.
CPlane PlaneThrough(const Vector4& p, const Vector4& q) {
  Vector4 n{p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x, 0.0f};
  if (n.x != 0.0f || n.y != 0.0f || n.z != 0.0f) {
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    n.x /= length;
    n.y /= length;
    n.z /= length;
  }
  return CPlane{n.x, n.y, n.z, 0.0f};  // d = -(n . origin)
}

// The four side planes of a view of w x h at field of view f (degrees).
void SidePlanes(CPlane* planes, float f, float w, float h) {
  const float focal = (w / 2.0f) / std::tan(f * kPi / 360.0f);
  const float v = f * (h / w) * kPi / 360.0f;
  const float y = std::tan(v) * focal;
  const float x = std::tan(v) * focal * (w / h);
  planes[0] = PlaneThrough({x, -y, focal, 1}, {-x, -y, focal, 1});
  planes[1] = PlaneThrough({-x, y, focal, 1}, {x, y, focal, 1});
  planes[2] = PlaneThrough({-x, -y, focal, 1}, {-x, y, focal, 1});
  planes[3] = PlaneThrough({x, y, focal, 1}, {x, -y, focal, 1});
}

// Side values: b.y + c.z for the planes 0 and 1, a.x + c.z for 2 and 3.
void SideValues(const CPlane* planes, const Vector4& c, float out[4]) {
  out[0] = planes[0].b * c.y + planes[0].c * c.z;
  out[1] = planes[1].b * c.y + planes[1].c * c.z;
  out[2] = planes[2].a * c.x + planes[2].c * c.z;
  out[3] = planes[3].a * c.x + planes[3].c * c.z;
}

}  // namespace

CCameraNode::CCameraNode() {
  MatUnit(m_WorldView);
  MatUnit(m_WorldScreen);
  MatUnit(m_WorldClip);
  MatUnit(m_ClipScreen);
  for (CPlane& p : m_Planes) p = CPlane{0, 0, 0, 1};
  for (CPlane& p : m_GuardPlanes) p = CPlane{0, 0, 0, 1};
  m_Near = m_Far = m_GuardNear = m_GuardFar = Vector4{0, 0, 0, 1};
  SetProjection(nullptr);
}

void CCameraNode::SetProjection(CProjection* projection) {
  CProjection* p = projection ? projection : CProjection::GetDefault();
  g_pCurrentProjection = p;
  const float w = p->m_fWidth;
  const float h = p->m_fHeight == 448.0f ? 480.0f : p->m_fHeight;
  SidePlanes(m_Planes, p->m_fFov, w, h);
  m_Near = Vector4{0, 0, p->m_fNear, 1};
  m_Far = Vector4{0, 0, p->m_fFar, 1};
  // The guard band: a square 4096 x 4096 view at the same focal length, through (+-2048, +-2048, F).
  const float focal = (w / 2.0f) / std::tan(p->m_fFov * kPi / 360.0f);
  const float guardFov = 2.0f * std::atan(2048.0f / focal) * 180.0f / kPi;
  SidePlanes(m_GuardPlanes, guardFov, 4096.0f, 4096.0f);
  m_GuardNear = m_Near;
  m_GuardFar = m_Far;
}

void CCameraNode::Draw() {
  HiPCamera_SetWorldScreen(m_WorldScreen);
  HiPCamera_SetWorldView(m_WorldView);
  HiPCamera_SetWorldClip(m_WorldClip);
  HiPCamera_SetClipScreen(m_ClipScreen);
  g_pCurrentNode = this;
  HiGView_SetCamera(this);
}

int CCameraNode::TestSphere(const Vector4& centre, float radius) const {
  if (m_Near.z > centre.z + radius || m_Far.z < centre.z - radius) return kOutside;
  float side[4];
  SideValues(m_Planes, centre, side);
  for (float s : side) {
    if (s > radius) return kOutside;
  }
  return kInside;
}

int CCameraNode::TestGuardBand(const Vector4& centre, float radius) const {
  if (centre.z + radius < m_GuardNear.z || centre.z - radius > m_GuardFar.z) return kOutside;
  float side[4];
  SideValues(m_GuardPlanes, centre, side);
  bool inside = centre.z + radius <= m_GuardFar.z && centre.z - radius >= m_GuardNear.z;
  for (float s : side) {
    if (s > radius) return kOutside;
    if (s > -radius) inside = false;
  }
  return inside ? kInside : kCrossing;
}

CProjection* CCameraNode::GetCurrent() {
  return g_pCurrentProjection ? g_pCurrentProjection : CProjection::GetDefault();
}

CCameraNode* CCameraNode::GetCurrentNode() { return g_pCurrentNode; }

void CCameraNode::ResetCurrentForTest() {
  g_pCurrentNode = nullptr;
  g_pCurrentProjection = nullptr;
  HiGView_SetCamera(nullptr);
}

CCameraNode::~CCameraNode() {
  if (g_pCurrentNode != this) return;
  g_pCurrentNode = nullptr;
  HiGView_SetCamera(nullptr);
}
