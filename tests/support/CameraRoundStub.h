#pragma once
// A round for the game cameras and the grids: a world camera node, a step, a ball, a golfer matrix,
// ground given by a height function (flat at 0 by default, FLT_MAX for none) or by a loaded course,
// a cup, a tee, route points, see-through boxes whose alphas it records, a golfer box, the
// golfer's near-camera hiding and the pass-by distances it records, optional effects, boundary
// walls, a course box, the edit-course and equipment answers and the lens flare and overhead
// lighting switches it records; registered while it lives.
#include <cfloat>
#include <functional>
#include <memory>
#include <vector>

#include "Game/Camera/CameraRound.h"
#include "Game/Course/Course.h"
#include "Lib/Collision/CollisionResult.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/CameraNode.h"

class CameraRoundStub : public ICameraRound {
 public:
  // world: the 3D pass's camera node, or null for one of the stub's own.
  explicit CameraRoundStub(CCameraNode* world = nullptr) : m_world(world) {
    if (!m_world) {
      m_own.reset(GAME_NEW CCameraNode);
      m_world = m_own.get();
    }
    SetCameraRound(this);
  }
  ~CameraRoundStub() override {
    SetCameraRound(nullptr);
    if (m_own) m_own->DetachChildren();
  }
  CameraRoundStub(const CameraRoundStub&) = delete;
  CameraRoundStub& operator=(const CameraRoundStub&) = delete;

  CCameraNode* GetCameraNode(int i) override { return i == 0 ? m_world : nullptr; }
  int GetStep() override { return step; }
  CBall* GetBall() override { return ball; }
  bool GetGolferMatrix(Matrix4* matrix) override {
    if (!hasGolfer) return false;
    *matrix = golfer;
    return true;
  }
  float GetGroundHeight(float x, float z) override {
    if (course) return course->GetGroundHeight(x, z);
    return ground ? ground(x, z) : FLT_MAX;
  }
  // A loaded course answers with its faces; otherwise a vertical segment meets the height function's
  // ground, with the attribute function's surface.
  bool HitTest(const Vector4& from, const Vector4& to, CameraHit* hit) override {
    ++hitTests;
    if (segment) return segment(from, to, hit);
    if (course) {
      CCollisionResult r;
      CollisionHits_Clear(r);
      CollisionResult_Prepare(r);
      if (!course->TestFaces(CSegment{from, to}, r)) return false;
      *hit = CameraHit{r.m_contact, static_cast<int>(r.m_attribute), r.m_normal};
      return true;
    }
    if (!ground) return false;
    const float g = ground(from.x, from.z);
    if (g == FLT_MAX || g > from.y || g < to.y) return false;
    *hit = CameraHit{Vector4{from.x, g, from.z, 1.0f}, attribute ? attribute(from.x, from.z) : 0};
    return true;
  }
  Vector4 GetCupPoint() override { return course ? course->GetPinPosition() : cup; }
  Vector4 GetTeePoint() override { return course ? course->GetTeePosition() : tee; }
  int GetRoutePointCount() override {
    return course ? course->GetPointCount() : static_cast<int>(route.size());
  }
  Vector4 GetRoutePoint(int i) override {
    return course ? course->GetPoint(i) : route[static_cast<std::size_t>(i)];
  }
  int GetOccluderCount() override { return static_cast<int>(occluders.size()); }
  void GetOccluderBox(int i, Vector4* min, Vector4* max) override {
    *min = occluders[static_cast<std::size_t>(i)].min;
    *max = occluders[static_cast<std::size_t>(i)].max;
  }
  void SetOccluderAlpha(int i, float alpha) override { occluders[static_cast<std::size_t>(i)].alpha = alpha; }
  bool GetGolferBox(Vector4* min, Vector4* max) override {
    if (!hasGolfer) return false;
    *min = golferBox[0];
    *max = golferBox[1];
    return true;
  }
  void SetGolferNearHiding(bool on) override { nearHiding.push_back(on); }
  CEffectMgr* GetEffects() override { return effects; }
  void TrackApproach(float distance) override { approach.push_back(distance); }
  bool HitWalls(const Vector4& from, const Vector4& to, float radius, CameraWallHit* hit) override {
    return walls ? walls(from, to, radius, hit) : false;
  }
  bool GetCourseBox(Vector4* min, Vector4* max) override {
    if (!hasBox) return false;
    *min = box[0];
    *max = box[1];
    return true;
  }
  bool IsEditCourse() override { return editCourse; }
  bool IsEquipmentChanged() override { return equipmentChanged; }
  void SetLensFlareShown(bool shown) override { lensFlare.push_back(shown); }
  void SetOverheadLighting(bool on) override { overheadLighting.push_back(on); }
  CCamera* GetCurrentCamera() override { return camera; }

  struct Occluder {
    Vector4 min, max;
    float alpha;
  };

  int step = 0;
  CBall* ball = nullptr;
  bool hasGolfer = false;
  Matrix4 golfer{};
  Vector4 golferBox[2] = {Vector4{-0.5f, 0.0f, -0.5f, 1.0f}, Vector4{0.5f, 1.8f, 0.5f, 1.0f}};
  std::vector<bool> nearHiding;  // each switch of the golfer's near-camera hiding
  CEffectMgr* effects = nullptr;
  CCamera* camera = nullptr;  // the current game camera
  std::vector<float> approach;
  // Answers every segment test when set.
  std::function<bool(const Vector4&, const Vector4&, CameraHit*)> segment;
  Course* course = nullptr;
  std::function<float(float, float)> ground = [](float, float) { return 0.0f; };
  std::function<int(float, float)> attribute;
  Vector4 cup{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 tee{0.0f, 0.0f, 0.0f, 1.0f};
  std::vector<Vector4> route;
  std::vector<Occluder> occluders;
  int hitTests = 0;
  // The boundary walls: a sphere's move from -> to answered when set.
  std::function<bool(const Vector4&, const Vector4&, float, CameraWallHit*)> walls;
  bool hasBox = false;
  Vector4 box[2] = {Vector4{-100.0f, 0.0f, -100.0f, 1.0f}, Vector4{100.0f, 10.0f, 100.0f, 1.0f}};
  bool editCourse = false;
  bool equipmentChanged = false;
  std::vector<bool> lensFlare;         // each show (true) or hide of the lens flare
  std::vector<bool> overheadLighting;  // each switch of the overhead view's lighting

 private:
  CCameraNode* m_world;
  std::unique_ptr<CCameraNode> m_own;
};
