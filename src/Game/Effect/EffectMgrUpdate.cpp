// The effect manager's frame: the shot reset, the ball, club, weather, shot and tree rules, then a
// step of every visible effect.
#include "Game/Ball/Ball.h"
#include "Game/Effect/BallLine.h"
#include "Game/Effect/EffectMgr.h"
#include "Game/Effect/EffectRound.h"
#include "Game/Effect/ClassEffects.h"
#include "Game/GameData/GameState.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Round steps the rules test.
enum : int {
  kStepShotSetup = 6,
  kStepAimSetup = 9,
  kStepAim = 10,
  kStepSwing = 12,
  kStepFlight = 13,
  kStepBallStop = 14,
  kStepReplaySetup = 16,
  kStepReplay = 17,
};
constexpr int kClubKindPutt = 3;
constexpr int kClubPutter = 13;

// The replay counts as a swing step, so the strike rules run there as in live play.
bool IsSwingStep(int step) { return step == kStepSwing || step == kStepFlight || step == kStepReplay; }

// An unchecked cast. It holds for the club slot because SetClubEffect uses types from 27 to 32,
// for which NewClassEffect has no class.
CEffectMain* AsMain(CEFBaseCore* effect) { return static_cast<CEffectMain*>(effect); }

// Starts and shows an effect that is hidden.
void StartIfHidden(CEFBaseCore* effect) {
  // The visibility test keeps Start from running again on each frame in which a rule still holds.
  if (effect != nullptr && !effect->IsVisible()) {
    effect->Start();
    effect->SetVisible(true);
  }
}

void ShowIfHidden(CEFBaseCore* effect) {
  // Leaves out Start, for effects that are prepared elsewhere, such as the power shot by Prepare
  // and the tree by UpdateTreeEffect.
  if (effect != nullptr && !effect->IsVisible()) effect->SetVisible(true);
}

void HideIfVisible(CEFBaseCore* effect) {
  if (effect != nullptr && effect->IsVisible()) effect->SetVisible(false);
}

// The -1 of an empty slot matches no type the rules name, so a matching type also proves the
// pointer is not null.
int TypeOf(const CEFBaseCore* effect) { return effect ? effect->m_nTypeId : -1; }

}  // namespace

bool CEffectMgr::IsPowerShot() {
  const CRoundState& round = g_pGameState->m_Round;
  // Accuracy class 1 at a ratio of 0.95 passes with club kind 1; class 2 fails even at 1.0.
  return round.m_nClubKind == 1 && round.m_nAccuracyClass <= 1 && round.m_Shot.m_fPowerRatio > 0.9f;
}

// The order matters. The reset comes first, so that a rule can start an effect again in the same
// frame: in step 9 it hides the ball effect and UpdateBallEffects then starts it. Stepping comes
// last, so an effect shown by a rule gets its first step at once. The rules that fetch the round
// again do not test it for null and rely on the return here.
void CEffectMgr::Update() {
  IEffectRound* round = GetEffectRound();
  if (round == nullptr) return;
  const int step = round->GetStep();
  if (step == kStepShotSetup || step == kStepAimSetup || step == kStepReplaySetup) ResetShotEffects();
  if (m_bBallGroup == 1) UpdateBallEffects();
  if (m_bClubGroup == 1) UpdateClubEffect();
  UpdateWeather();
  UpdateShotEffect();
  UpdateTreeEffect();
  for (CEFBaseCore* effect : m_pSlots)
    if (effect != nullptr && effect->IsVisible()) effect->Step();
}

void CEffectMgr::ResetShotEffects() {
  // Lets the impact rules fire once more for the next shot; m_bTreeArmed is not touched.
  m_bShotFired = m_bClubFired = m_bBallFired = 0;
  // Slots 3 to 13 only: weather, ripples, flying line and bounce are not stopped here, although a
  // CEFBankershot's Stop clears the bounce effect linked to it.
  for (int slot = EFSLOT_TREE; slot <= EFSLOT_BALL_LINE; ++slot) {
    if (m_pSlots[slot] == nullptr) continue;
    m_pSlots[slot]->Stop();
    m_pSlots[slot]->SetVisible(false);
  }
}

void CEffectMgr::UpdateBallEffects() {
  IEffectRound* round = GetEffectRound();
  const int step = round->GetStep();
  CEFBaseCore* ball = m_pSlots[EFSLOT_BALL];
  const int type = TypeOf(ball);
  if (step == kStepAimSetup || step == kStepAim || step == kStepReplaySetup) {
    // Types 18 and 22 wait for the impact below; the others show from the aim on.
    if (type != 18 && type != 22) StartIfHidden(ball);
  }
  if (IsSwingStep(step) && !m_bBallFired && round->IsGolferPastImpact()) {
    if (type == 18 || type == 22) StartIfHidden(ball);
    if (ball != nullptr) m_bBallFired = 1;
  }
  CBall* inPlay = round->GetBall();
  if (inPlay != nullptr && inPlay->m_nState == BALL_FLIGHT) {
    StartIfHidden(m_pSlots[EFSLOT_FIRE_CIRCLE]);
    // Types 16 and 17 come from items 48 and 49, which also have a fire circle, so in flight the
    // circle takes over from the ball effect.
    if ((type == 16 || type == 17) && ball->IsVisible()) {
      ball->Stop();
      ball->SetVisible(false);
    }
  }
  CEFBaseCore* line = m_pSlots[EFSLOT_BALL_LINE];
  if (line != nullptr && line->IsVisible() && inPlay != nullptr && inPlay->m_bSkipped) {
    line->Stop();
    line->SetVisible(false);
  }
}

void CEffectMgr::UpdateClubEffect() {
  CEFBaseCore* club = m_pSlots[EFSLOT_CLUB];
  if (club == nullptr) return;
  IEffectRound* round = GetEffectRound();
  const int step = round->GetStep();
  const int type = TypeOf(club);
  // Each type has its moment: 27 starts at the setup, 32 in the downswing and 28 to 31 at the
  // impact.
  if (step == kStepAimSetup || step == kStepReplaySetup) {
    if (type == 27) StartIfHidden(club);
    return;
  }
  if (!IsSwingStep(step)) return;
  const int action = round->GetGolferAction();
  if (action == GOLFER_ACTION_DOWNSWING && type == 32) StartIfHidden(club);
  if (action == GOLFER_ACTION_AFTER_IMPACT && !AsMain(club)->IsFading()) AsMain(club)->FadeOut(10);
  // Without the flag, an effect hidden later in the same swing would be started again on the next
  // frame.
  if (!m_bClubFired && round->IsGolferPastImpact()) {
    if (type >= 28 && type <= 31) StartIfHidden(club);
    m_bClubFired = 1;
  }
}

void CEffectMgr::UpdateWeather() {
  if (!m_bWeatherEnabled) return;
  // Read on every frame, so a change of hole needs no call. Any value but 2 and 3 leaves both
  // effects hidden.
  const int weather = g_pGameState->GetCurrentHoleInfo()->m_nWeather;
  // Hide first, so that drizzle and rain never show together.
  if (weather != 2) HideIfVisible(m_pSlots[EFSLOT_DRIZZLE]);
  if (weather != 3) HideIfVisible(m_pSlots[EFSLOT_RAIN]);
  if (weather == 2) ShowIfHidden(m_pSlots[EFSLOT_DRIZZLE]);
  if (weather == 3) ShowIfHidden(m_pSlots[EFSLOT_RAIN]);
}

void CEffectMgr::UpdateShotEffect() {
  IEffectRound* round = GetEffectRound();
  const int step = round->GetStep();
  CRoundState& record = g_pGameState->m_Round;
  auto* power = static_cast<CPowerShot*>(m_pSlots[EFSLOT_POWER_SHOT]);
  if (IsSwingStep(step) && round->GetGolferAction() == GOLFER_ACTION_DOWNSWING && IsPowerShot() && power) {
    power->Prepare();
    ShowIfHidden(power);
  }
  if (step == kStepBallStop) HideIfVisible(power);

  if (m_bShotFired || !IsSwingStep(step) || !round->IsGolferPastImpact()) return;
  // Set before the putter test, so that a putt is settled for the whole shot too.
  m_bShotFired = 1;
  if (record.m_nClubKind == kClubKindPutt || record.m_nClub == kClubPutter) return;
  // Started even if already visible, so that the line begins anew with each strike.
  if (CEFBaseCore* line = m_pSlots[EFSLOT_BALL_LINE]) {
    line->Start();
    line->SetVisible(true);
  }
  const CPlayerState& player = record.GetCurrentPlayer();
  // What picks the strike's effect, for anyone reading the log beside the picture.
  AppLog("effect: shot from lie %d, on tee %d, accuracy %d, power %.2f\n", player.m_nLie, player.m_ucOnTee,
         record.m_nAccuracyClass, record.m_Shot.m_fPowerRatio);
  // The first match wins and returns even if its slot is empty. With club kind 1 and accuracy
  // class 1, a tee shot at 0.95 is a power shot and one at 0.8 a normal shot; at 0.6 the lie
  // decides.
  if (IsPowerShot()) {
    if (power) {
      power->Fire();
      power->SetVisible(true);
      AppLog("effect: shot slot %d\n", EFSLOT_POWER_SHOT);
    }
    return;
  }
  if (player.m_ucOnTee && record.m_nAccuracyClass <= 2 && record.m_Shot.m_fPowerRatio > 0.7f) {
    if (auto* normal = static_cast<CNormalShot*>(m_pSlots[EFSLOT_NORMAL_SHOT])) {
      normal->Fire();
      normal->SetVisible(true);
      AppLog("effect: shot slot %d\n", EFSLOT_NORMAL_SHOT);
    }
    return;
  }
  const int slot = EffectMgr_GroundSlot(player.m_nLie);
  if (slot < 0 || m_pSlots[slot] == nullptr) return;
  auto* ground = static_cast<CEFCommonShot*>(m_pSlots[slot]);
  ground->m_nClubIndex = record.m_nClub;
  CBall* ball = round->GetBall();
  const Vector4 at = ball ? *ball->GetPositionPtr() : Vector4{0, 0, 0, 1};
  // With no ball the launch is zero, which EmitParticles turns into a spray without speed.
  const Vector4 launch = ball ? ball->m_Info.m_vLaunchVelocity : Vector4{0, 0, 0, 1};
  ground->Fire(at, launch);
  ground->Start();
  ground->SetVisible(true);
  AppLog("effect: shot slot %d\n", slot);
}

void CEffectMgr::UpdateTreeEffect() {
  IEffectRound* round = GetEffectRound();
  CBall* ball = round->GetBall();
  if (ball == nullptr || ball->m_pCursor == nullptr || !ball->m_pCursor->m_ucContact) return;
  CEFBaseCore* tree = m_pSlots[EFSLOT_TREE];
  const int step = round->GetStep();
  if (step == kStepSwing || step == kStepBallStop || step == kStepReplay) {
    // The flag limits Start to one call until a hit in flight clears it; the next contact in one
    // of these steps starts the effect again.
    if (!m_bTreeArmed && tree) {
      tree->Start();
      m_bTreeArmed = 1;
    }
    return;
  }
  if (step != kStepFlight) return;
  const int attribute = ball->m_pCursor->m_nAttribute;
  // Attributes 19 to 22, both ends included, count as a tree hit.
  if (attribute < 19 || attribute > 22 || tree == nullptr) return;
  static_cast<CEFTree*>(tree)->AddHit(*ball->GetPositionPtr(), attribute);
  ShowIfHidden(tree);
  m_bTreeArmed = 0;
}
