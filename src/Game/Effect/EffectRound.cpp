// The registered round of the effects and the anchors answered from it.
#include "Game/Effect/EffectRound.h"

#include "Game/Ball/Ball.h"
#include "Lib/Effect/EffectAnchor.h"

namespace {

// Holds the one registered round and answers the scripted effects' questions about ball and club
// from it.
IEffectRound* g_pRound = nullptr;

class RoundAnchor : public IEffectAnchor {
 public:
  bool GetBallPosition(Vector4* position) override {
    CBall* ball = g_pRound ? g_pRound->GetBall() : nullptr;
    // Leaves the caller's position untouched when there is no round or no ball.
    if (ball == nullptr) return false;
    *position = *ball->GetPositionPtr();
    return true;
  }
  bool IsBallInFlight() override {
    CBall* ball = g_pRound ? g_pRound->GetBall() : nullptr;
    return ball != nullptr && ball->m_nState == BALL_FLIGHT;
  }
  bool GetClubLinkPosition(Vector4* position) override {
    return g_pRound != nullptr && g_pRound->GetClubLinkPosition(position);
  }
};

RoundAnchor g_Anchor;

}  // namespace

IEffectRound* GetEffectRound() { return g_pRound; }

void SetEffectRound(IEffectRound* round) {
  // Only the pointer is kept, so the round must stay alive until another round or null is
  // registered.
  g_pRound = round;
  SetEffectAnchor(round ? &g_Anchor : nullptr);
}
