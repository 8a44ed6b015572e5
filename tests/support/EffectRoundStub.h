#pragma once
// A round for the effect tests: the world pass node, the step, the ball, the golfer's swing and club
// head, the ground and the camera's viewing axis as plain fields (the view from the harness's camera);
// registers itself while it lives.
#include "Game/Effect/EffectRound.h"
#include "Lib/Scene/CameraNode.h"

class EffectRoundStub : public IEffectRound {
 public:
  explicit EffectRoundStub(CSceneNode* parent) : parent(parent) { SetEffectRound(this); }
  ~EffectRoundStub() override {
    if (GetEffectRound() == this) SetEffectRound(nullptr);
  }
  EffectRoundStub(const EffectRoundStub&) = delete;
  EffectRoundStub& operator=(const EffectRoundStub&) = delete;

  CSceneNode* GetEffectParent() override { return parent; }
  int GetStep() override { return step; }
  CBall* GetBall() override { return ball; }
  int GetGolferAction() override { return action; }
  bool IsGolferPastImpact() override { return pastImpact; }
  bool GetClubLinkPosition(Vector4* position) override {
    *position = clubLink;
    return true;
  }
  bool GetClubLinkPoint(Vector4* position) override {
    *position = clubPoint;
    return true;
  }
  // The camera node's view and projection, as the harness draws with them.
  bool GetCameraView(Matrix4* worldView, float* focal) override {
    auto* node = dynamic_cast<CCameraNode*>(parent);
    if (node == nullptr) return false;
    *worldView = node->m_WorldView;
    *focal = CCameraNode::GetCurrent()->m_fFocal;
    return true;
  }
  bool GetGroundHeight(float, float, float* height) override {
    *height = ground;
    return hasGround;
  }
  bool GetViewAxis(Vector4* axis) override {
    *axis = viewAxis;
    return true;
  }

  CSceneNode* parent = nullptr;
  int step = 0;
  CBall* ball = nullptr;
  int action = 0;
  bool pastImpact = false;
  Vector4 clubLink{0, 0, 0, 1};
  Vector4 clubPoint{0, 0, 0, 1};
  Vector4 viewAxis{0, 0, 1, 1};
  bool hasGround = false;
  float ground = 0.0f;
};
