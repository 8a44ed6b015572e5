// What the effects read of the round, answered from its members.
#include "Game/GameMain/GameMainEffects.h"

#include <cfloat>

#include "Game/Effect/EffectRound.h"
#include "Game/GameMain/GameMain.h"
#include "Lib/Scene/CameraNode.h"

namespace {

// Answers what the effects ask about the running round by reading the round's members at the
// moment of each call. One static instance serves the program: registering points it at a round
// and installs it as the effects' source. The getters use the round without a null test, so a
// round must be registered before the first question. Queries with an output parameter return
// false and leave it untouched when they have no answer.
class RoundEffects : public IEffectRound {
 public:
  CSceneNode* GetEffectParent() override { return m_pRound->GetCameraNode(0); }
  int GetStep() override { return m_pRound->m_nStep; }
  CBall* GetBall() override { return m_pRound->m_pBall; }
  int GetGolferAction() override { return m_pRound->m_pChara ? m_pRound->m_pChara->m_nAction : -1; }
  bool IsGolferPastImpact() override { return m_pRound->m_pChara && m_pRound->m_pChara->m_bImpact; }
  // The club effects ride the golfer's club-link point, carried by its model matrix.
  bool GetClubLinkPosition(Vector4* position) override {
    CCharacter* golfer = m_pRound->m_pChara;
    if (golfer == nullptr) return false;
    *position = golfer->GetClubLinkPosition();
    return true;
  }
  bool GetClubLinkPoint(Vector4* position) override {
    CCharacter* golfer = m_pRound->m_pChara;
    if (golfer == nullptr) return false;
    *position = golfer->GetClubLinkPoint();
    return true;
  }
  // The world pass's view, with the projection the camera node draws with.
  bool GetCameraView(Matrix4* worldView, float* focal) override {
    CCameraNode* node = m_pRound->GetCameraNode(0);
    if (node == nullptr) return false;
    *worldView = node->m_WorldView;
    *focal = CCameraNode::GetCurrent()->m_fFocal;
    return true;
  }
  bool GetGroundHeight(float x, float z, float* height) override {
    const float h = m_pRound->GetGroundHeight(x, z);
    // The round reports FLT_MAX when it has no height for the point; it becomes false here so that
    // no effect takes it for a real height.
    if (h == FLT_MAX) return false;
    *height = h;
    return true;
  }
  bool GetViewAxis(Vector4* axis) override {
    Matrix4 toWorld;
    if (!m_pRound->GetCameraToWorld(&toWorld)) return false;
    *axis = Vector4{toWorld.m[2][0], toWorld.m[2][1], toWorld.m[2][2], 1.0f};
    return true;
  }

  CGameMain* m_pRound = nullptr;
};

RoundEffects g_RoundEffects;

}  // namespace

void GameMain_RegisterEffects(CGameMain* round) {
  g_RoundEffects.m_pRound = round;
  SetEffectRound(&g_RoundEffects);
}

void GameMain_UnregisterEffects(CGameMain* round) {
  // A round may withdraw only its own registration: if another has registered since, the pointers
  // differ and the newer one stays installed.
  if (g_RoundEffects.m_pRound == round && GetEffectRound() == &g_RoundEffects) SetEffectRound(nullptr);
}
