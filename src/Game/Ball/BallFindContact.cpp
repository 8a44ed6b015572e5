// The ball's contact queries: the course (flag, OB piles and trees, course faces) with the surface
// attribute derived from colours and texture checkers, and the flat ground of the prediction.
#include <cfloat>

#include "Game/Ball/Ball.h"
#include "Game/Ball/BallPlayer.h"
#include "Game/GameData/MasterData.h"

namespace {

// Checker cells of textured surfaces: some attributes change on the odd cells of an 8 x 8 grid.
int CheckerAttribute(int k, float u, float v) {
  const int cu = static_cast<int>(u * 8.0f) % 8;
  const int cv = static_cast<int>(v * 8.0f) % 8;
  const bool odd = (cu % 2 != 0) && (cv % 2 != 0);
  const int course = Ball_CourseId();
  const bool course5 = course == 5 && Ball_GameMode() != 7;
  switch (k) {
    case 4:
      return odd ? 5 : k;
    case 5:
      return odd ? 6 : k;
    case 7:
      return odd ? (course5 ? 9 : 8) : k;
    case 8:
      return odd ? (course5 ? 10 : 9) : k;
    case 9:
      return odd ? 10 : k;
    case 11:
      if (course == 0 || course == 2 || course == 3 || course == 5) return odd ? 48 : k;
      return (cu % 2 == 0 && cv % 2 == 0) ? k : 48;
    case 46:
      return 0;
    default:
      return k;
  }
}

}  // namespace

bool CBall::FindContact(CCollisionResult& result, const CSphere& sphere, const CSegmentPtrs& segment) {
  if (m_bPredicting) return FindGroundContact(result, sphere, segment);
  if (m_pFlag != nullptr && m_pFlag->IsFlagVisible()) m_pFlag->TestRay(segment, result);
  if (m_pCourse != nullptr) {
    m_pCourse->TestObjects(sphere, segment, result);
    m_pCourse->TestGround(sphere, segment, result);
  }
  if (result.m_distance == FLT_MAX) return false;
  int k = result.m_hasColour ? MasterData::FindColour(result.m_colour) : static_cast<int>(result.m_attribute);
  k = CheckerAttribute(k, result.m_u, result.m_v);
  result.m_attribute = static_cast<std::uint32_t>(k);
  return true;
}

bool CBall::FindGroundContact(CCollisionResult& result, const CSphere& sphere, const CSegmentPtrs& segment) {
  const float r = *sphere.m_radius;
  const Vector4& start = *segment.m_start;
  const Vector4& end = *segment.m_end;
  result.m_attribute = 2;
  if (!(end.y < r)) return false;
  float t = (start.y - r) / (start.y - end.y);
  if (t < 0.0f) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  result.m_position = Vector4{start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t,
                              start.z + (end.z - start.z) * t, 1.0f};
  result.m_contact = result.m_position;
  result.m_normal = Vector4{0.0f, 1.0f, 0.0f, 0.0f};
  result.m_distance = t;
  result.m_kind = 0;
  return true;
}
