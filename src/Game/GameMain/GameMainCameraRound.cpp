// What the game cameras and the aiming grids read of the round: the golfer's matrix and the hole's
// ground, collision, cup, tee, route and the trees that turn see-through around a camera, the
// golfer's box and near-camera hiding, and the round's effects.
#include <cfloat>

#include "Game/Camera/GameCameraMgr.h"
#include "Game/Character/Character.h"
#include "Game/Course/Course.h"
#include "Game/GameMain/GameMain.h"
#include "Lib/Collision/CollisionResult.h"
#include "Lib/Scene/LightNode.h"

namespace {

CCourseModelHolder* TreeAt(Course* course, int i) {
  if (!course || i < 0) return nullptr;
  for (CLinkNode* n = course->m_TreeList.GetHead(); n; n = n->next)
    if (i-- == 0) return static_cast<CCourseModelHolder*>(n);
  return nullptr;
}

}  // namespace

bool CGameMain::GetGolferMatrix(Matrix4* matrix) {
  if (!m_pChara) return false;
  *matrix = *m_pChara->GetMatrix();
  return true;
}

bool CGameMain::GetGolferBox(Vector4* min, Vector4* max) {
  if (!m_pChara) return false;
  const Vector4* box = m_pChara->m_Model.GetBounds();
  // A golfer whose box was never measured has none.
  if (box[0].x > box[1].x || box[0].y > box[1].y || box[0].z > box[1].z) return false;
  *min = box[0];
  *max = box[1];
  return true;
}

void CGameMain::SetGolferNearHiding(bool on) {
  if (m_pChara) m_pChara->ShowClub(on ? 1 : 0);
}

float CGameMain::GetGroundHeight(float x, float z) {
  return m_pCourse ? m_pCourse->GetGroundHeight(x, z) : FLT_MAX;
}

bool CGameMain::HitTest(const Vector4& from, const Vector4& to, CameraHit* hit) {
  if (!m_pCourse) return false;
  CSegment segment{from, to};
  CCollisionResult result;
  CollisionResult_Prepare(result);
  if (!m_pCourse->TestFaces(segment, result)) return false;
  hit->point = result.m_contact;
  hit->attribute = static_cast<int>(result.m_attribute);
  hit->normal = result.m_normal;
  return true;
}


Vector4 CGameMain::GetCupPoint() { return m_pCourse ? m_pCourse->GetPinPosition() : Vector4{0, 0, 0, 1}; }
Vector4 CGameMain::GetTeePoint() { return m_pCourse ? m_pCourse->GetTeePosition() : Vector4{0, 0, 0, 1}; }
int CGameMain::GetRoutePointCount() { return m_pCourse ? m_pCourse->GetPointCount() : 0; }
Vector4 CGameMain::GetRoutePoint(int i) { return m_pCourse ? m_pCourse->GetPoint(i) : Vector4{0, 0, 0, 1}; }

int CGameMain::GetOccluderCount() { return m_pCourse ? m_pCourse->m_TreeList.GetCount() : 0; }

void CGameMain::GetOccluderBox(int i, Vector4* min, Vector4* max) {
  if (CCourseModelHolder* tree = TreeAt(m_pCourse, i)) {
    *min = tree->m_vBox[0];
    *max = tree->m_vBox[1];
  }
}

void CGameMain::SetOccluderAlpha(int i, float alpha) {
  // A see-through tree is lit by the weather's tree light with alpha, light set 9, instead of set 4.
  if (CCourseModelHolder* tree = TreeAt(m_pCourse, i))
    tree->m_Model.SetAttachA(m_pLightNodes[alpha < 1.0f ? 9 : 4]);
}

bool CGameMain::HitWalls(const Vector4& from, const Vector4& to, float radius, CameraWallHit* hit) {
  if (!m_pCourse) return false;
  Vector4 centre = from, start = from, end = to;
  float r = radius;
  CSphere sphere{&centre, &r};
  CSegmentPtrs move{&start, &end};
  CCollisionResult result;
  CollisionResult_Prepare(result);
  if (!m_pCourse->HitTest(sphere, move, result)) return false;
  hit->centre = result.m_position;
  hit->normal = result.m_normal;
  hit->fraction = result.m_distance;
  return true;
}

bool CGameMain::GetCourseBox(Vector4* min, Vector4* max) {
  return m_pCourse && m_pCourse->GetModelBox(*min, *max);
}

bool CGameMain::IsEditCourse() { return m_pCourse && m_pCourse->m_bEdit; }

void CGameMain::SetLensFlareShown(bool shown) {
  if (shown)
    ShowLensFlare();
  else
    HideLensFlare();
}

CCamera* CGameMain::GetCurrentCamera() { return m_pCameraMgr ? m_pCameraMgr->m_pCamera : nullptr; }
