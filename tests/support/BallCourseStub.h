#pragma once
// A course for the ball built from collision images of the ball-world builder: the ground faces
// and the OB-pile and tree collision as two real collision components, a pin, the model's floor and
// box, an out-of-bounds predicate and the animation frames the ball sets. Also a flag model from an
// image, and recorders of the effects and of the round.
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "Game/Ball/BallSeams.h"
#include "Lib/Collision/CollisionComponent.h"

// A collision component parsed from an image that it keeps in an aligned buffer of its own.
class BallCollision {
 public:
  explicit BallCollision(const std::vector<std::uint8_t>& bytes) : m_image(bytes.size()) {
    std::memcpy(m_image.data, bytes.data(), bytes.size());
    m_ok = m_component.Parse(m_image.data, bytes.size());
  }
  BallCollision(const BallCollision&) = delete;
  BallCollision& operator=(const BallCollision&) = delete;
  bool Ok() const { return m_ok; }
  CCollisionComponent& Component() { return m_component; }

 private:
  // Freed after the component that points into it.
  struct Image {
    explicit Image(std::size_t size) : data(CCollisionComponent::AllocImage(size)) {}
    ~Image() { CCollisionComponent::FreeImage(data); }
    std::uint8_t* data;
  };
  Image m_image;
  CCollisionComponent m_component;
  bool m_ok = false;
};

class BallCourseStub : public IBallCourse {
 public:
  explicit BallCourseStub(const std::vector<std::uint8_t>& ground) : m_ground(ground) {}

  // The OB-pile and tree collision, when the course has one.
  void SetObjects(const std::vector<std::uint8_t>& objects) {
    m_objects = std::make_unique<BallCollision>(objects);
  }

  bool TestObjects(const CSphere& sphere, const CSegmentPtrs& segment, CCollisionResult& result) override {
    return m_objects ? m_objects->Component().TestSegment(sphere, segment, result)
                     : result.m_distance < FLT_MAX;
  }
  bool TestGround(const CSphere& sphere, const CSegmentPtrs& segment, CCollisionResult& result) override {
    ++groundQueries;
    return m_ground.Component().TestSegment(sphere, segment, result);
  }
  bool TestFaces(const CSegment& segment, CCollisionResult& result) override {
    ++faceQueries;
    return m_ground.Component().TestRay(segment, result);
  }
  float GetGroundHeight(float x, float z) override {
    // A vertical probe, so that faces without height maps answer too.
    CCollisionResult r;
    COctreeNode* leaves[kLeafCapacity];
    CCollisionPart* candidates[kCandidateCapacity];
    r.Init();
    r.m_leaves = leaves;
    r.m_candidates = candidates;
    r.m_name = "probe";
    CollisionHits_Clear(r);
    const CSegment probe{Vector4{x, 1000.0f, z, 1.0f}, Vector4{x, -1000.0f, z, 1.0f}};
    return m_ground.Component().TestRay(probe, r) ? r.m_position.y : FLT_MAX;
  }
  Vector4 GetPinPosition() override { return pin; }
  float GetModelY() override { return modelY; }
  bool GetModelBox(Vector4& min, Vector4& max) override {
    if (!hasBox) return false;
    min = boxMin;
    max = boxMax;
    return true;
  }
  bool IsOB(const Vector4& point) override { return isOB ? isOB(point) : false; }
  int GetAnimationFrame() override { return animationFrame; }
  void SetAttachFrame(int frame) override { attachFrames.push_back(frame); }

  bool Ok() const { return m_ground.Ok() && (!m_objects || m_objects->Ok()); }

  Vector4 pin{0.0f, 0.0f, 0.0f, 1.0f};
  float modelY = 0.0f;
  bool hasBox = false;
  Vector4 boxMin{}, boxMax{};
  std::function<bool(const Vector4&)> isOB;
  int animationFrame = 0;
  std::vector<int> attachFrames;
  int groundQueries = 0;
  int faceQueries = 0;

 private:
  BallCollision m_ground;
  std::unique_ptr<BallCollision> m_objects;
};

// The pin's flag as a collision image tested by ray.
class BallFlagStub : public IBallFlag {
 public:
  explicit BallFlagStub(const std::vector<std::uint8_t>& bytes) : m_flag(bytes) {}
  bool IsFlagVisible() override { return visible; }
  bool TestRay(const CSegmentPtrs& segment, CCollisionResult& result) override {
    ++queries;
    const CSegment s{*segment.m_start, *segment.m_end};
    return m_flag.Component().TestRay(s, result);
  }
  bool visible = true;
  int queries = 0;

 private:
  BallCollision m_flag;
};

struct BallEffectCall {
  int variant;  // -1 ripple, else the bounce variant
  Vector4 position, velocity, normal;
};

class BallEffectsRecorder : public IBallEffects {
 public:
  void StartRipple(const Vector4& position, const Vector4& velocity) override {
    calls.push_back({-1, position, velocity, Vector4{}});
  }
  void StartBounce(const Vector4& position, const Vector4& velocity, const Vector4& normal,
                   int variant) override {
    calls.push_back({variant, position, velocity, normal});
  }
  std::vector<BallEffectCall> calls;
};

class BallRoundStub : public IBallRound {
 public:
  float GetImpactFrame() override { return impactFrame; }
  int GetFrameStep() override { return frameStep; }
  void BallState(CBall&) override { ++sounds; }
  float impactFrame = 0.0f;
  int frameStep = 1;
  int sounds = 0;
};
