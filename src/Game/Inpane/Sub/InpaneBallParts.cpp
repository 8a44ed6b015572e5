// The lie pane's parts, refreshed every frame: the lie, tee and ball models with the lie's tilt, the
// impact point and its ring, the percentage and the spread fan.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraRound.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Inpane/Sub/InpaneBall.h"
#include "Game/Inpane/Sub/InpaneClubFont.h"
#include "Game/Inpane/Sub/InpaneMatrix.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Utillty/MatrixRotation.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Rebuilds what the lie pane displays from the current round: lie, shot aim, spin, club kind and
// ball position. Visibility is cleared or set again on each call, so models and sprites carry
// little state between frames; the exceptions are the current lie kind with its model pointer and
// the cached lie matrix, which is keyed on ball position and aim. The impact ring and the
// percentage both depend on m_nBallPercent, where -1 means that no result has been reached yet.
constexpr float kPi = 3.1415927f;
constexpr int kTee = 0;
constexpr int kKindPutt = 3;
constexpr int kNoLie = 24;
// This is 14 / sqrt(2), so a diagonal impact point lies as far from the centre as the straight
// offsets of 14.
constexpr float kDiagonal = 9.899495f;

// g_pGameState is dereferenced without a check, so a game state must exist before these parts are
// refreshed.
CRoundState& Round() { return g_pGameState->m_Round; }

int CurrentLie() { return Round().GetCurrentPlayer().m_nLie; }

// Unit vector, a zero vector left as it is.
Vector4 Unit(const Vector4& v) {
  Vector4 out;
  VecNormalize(out, v);
  return out;
}

Vector4 Cross(const Vector4& a, const Vector4& b) {
  Vector4 out;
  VecOuterProduct(out, a, b);
  return out;
}

}  // namespace

// Only the signs of the inputs count, not their size: side 0.2 with top -0.7 gives (9.9, -9.9),
// and side 0.2 alone gives (14, 0).
InpaneVec2 CInpaneBall::ImpactOffset(float s, float t) {
  const float sign = s > 0.0f ? 1.0f : -1.0f;
  if (s == 0.0f) return {0.0f, t < 0.0f ? -14.0f : t > 0.0f ? 14.0f : 0.0f};
  if (t < 0.0f) return {sign * kDiagonal, -kDiagonal};
  if (t > 0.0f) return {sign * kDiagonal, kDiagonal};
  return {sign * 14.0f, 0.0f};
}

float CInpaneBall::RingScale(int frame) { return 1.5f * std::sin(static_cast<float>(frame) * kPi / 180.0f); }

// Scales up to 1 are fully transparent. With RingScale the ring therefore stays unseen through
// frame 41, appears almost opaque at frame 42 (scale about 1.004, alpha 0.99) and fades towards 0
// as the scale nears 1.5 at frame 89.
float CInpaneBall::RingAlpha(float k) { return k > 1.0f ? 1.0f - 2.0f * (k - 1.0f) : 0.0f; }

// Turns the ground normal into the aim's frame, then builds an orthonormal basis around it with
// two cross products. A level normal (0, 1, 0) gives R = (1, 0, 0) and F2 = (0, 0, 1), so flat
// ground yields the identity scaled by 5.
void CInpaneBall::BuildLieMatrix(const Vector4& normal, float a) {
  Matrix4 rot;
  MatUnit(rot);
  MatRotY(rot, rot, -a);
  Vector4 n;
  MatApply(n, rot, normal);
  n.w = 0.0f;
  n = Unit(n);
  n.x = -n.x;
  n.z = -n.z;
  const Vector4 F{0.0f, 0.0f, 1.0f, 0.0f};
  const Vector4 R = Unit(Cross(n, F));
  const Vector4 F2 = Unit(Cross(R, n));
  MatSetRow(m_LieMatrix, 0, Vector4{R.x, R.y, R.z, 0.0f});
  MatSetRow(m_LieMatrix, 1, Vector4{n.x, n.y, n.z, 0.0f});
  MatSetRow(m_LieMatrix, 2, Vector4{F2.x, F2.y, F2.z, 0.0f});
  MatSetRow(m_LieMatrix, 3, Vector4{0.0f, 0.0f, 0.0f, 1.0f});
  Matrix4 scale;
  MatSetScale(scale, 5.0f, 5.0f, 5.0f);
  // The scale is uniform and the translation zero, so the order of this product does not matter.
  MatMulSelf(m_LieMatrix, scale);
  // Remembering the aim lets CalcLieMatrix skip the rebuild until the aim changes.
  m_fLieAim = a;
}

// Casts a ray only when the ball's position differs from the cached one. Without a ball the cached
// position stands in for it, so the cached normal is kept. The result refers to the member matrix,
// which later calls update in place.
const Matrix4& CInpaneBall::CalcLieMatrix() {
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  const Vector4 P = ball ? ball->m_vPosition : m_LiePos;
  const float a = Round().m_Shot.m_fAimAngle;
  if (P.x == m_LiePos.x && P.y == m_LiePos.y && P.z == m_LiePos.z) {
    // Only the aim moved: the cached ground normal serves.
    if (a != m_fLieAim) BuildLieMatrix(m_LieNormal, a);
    return m_LieMatrix;
  }
  m_LiePos = Vector4{P.x, P.y, P.z, 1.0f};
  Vector4 normal{0.0f, 1.0f, 0.0f, 1.0f};
  const int lie = CurrentLie();
  // Lie kinds 0 and 2 are shown level without a ray cast; so is a lie whose ray, from 10 above the
  // ball to 10 below, hits nothing.
  if (lie != 0 && lie != 2 && round) {
    CameraHit hit;
    if (round->HitTest(Vector4{P.x, P.y + 10.0f, P.z, 1.0f}, Vector4{P.x, P.y - 10.0f, P.z, 1.0f}, &hit))
      normal = Vector4{hit.normal.x, hit.normal.y, hit.normal.z, 1.0f};
  }
  m_LieNormal = normal;
  BuildLieMatrix(normal, a);
  return m_LieMatrix;
}

void CInpaneBall::PlaceModel(CModelNodeEx& model, float scale, float raise) {
  model.m_vScale = Vector4{scale, scale, scale, 1.0f};
  model.m_vRotationDeg = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
  model.m_vTranslation = Vector4{0.0f, raise, 0.0f, 1.0f};
  Matrix4* m = model.GetMatrix();
  MatrixSetScale(m, &model.m_vScale);
  m->m[3][0] = 0.0f;
  m->m[3][1] = raise;
  m->m[3][2] = 0.0f;
}

void CInpaneBall::UpdateLieModels() {
  // The models follow the percentage's slide offset, so they move with the pane; at offset 0 they
  // rest at x = -240.
  const int x = static_cast<int>(-m_pPolyOfs[POLY_PERCENT].x - 240.0f);
  m_LieOffset.SetPos(x, -72);
  m_TeeOffset.SetPos(x, -82);
  m_BallOffset.SetPos(x, -70);
  for (CModelNode& m : m_LieModel) m.SetShown(0);
  m_TeeModel.SetShown(0);
  for (CModelNodeEx& m : m_BallModel) m.SetShown(0);
  const int lie = CurrentLie();
  if (lie != m_nLieKind) {
    // A lie without a model leaves everything hidden and keeps the previous kind and pointer, so a
    // return to that kind needs no new selection.
    if (lie == kNoLie || LieModelOf(lie) < 0) return;
    m_nLieKind = lie;
    m_pCurLieModel = &m_LieModel[LieModelOf(lie)];
    m_pCurLieModel->SetParentMatrix(&CalcLieMatrix());
  } else if (lie == kNoLie) {
    // While m_nLieKind still has its initial 24, m_pCurLieModel is null; this return keeps the
    // code below from using it.
    return;
  }
  const int player = Round().m_cCurPlayer;
  m_pCurBallModel = player >= 0 && player < kBalls ? &m_BallModel[player] : nullptr;
  m_pCurLieModel->SetShown(1);
  if (lie == kTee) m_TeeModel.SetShown(1);
  if (m_pCurBallModel) m_pCurBallModel->SetShown(1);
  // While aiming the tilt follows the aim.
  const CInpaneMgr* mgr = CInpaneMgr::GetCurrent();
  if (mgr && mgr->m_nDispMode == 1) m_pCurLieModel->SetParentMatrix(&CalcLieMatrix());
  PlaceModel(m_TeeModel, 5.0f, 0.0f);
  if (m_pCurBallModel) PlaceModel(*m_pCurBallModel, 12.0f, lie == kTee ? 0.125f : 0.0f);
}

void CInpaneBall::UpdateImpact() {
  CMenuSprite& impact = m_pSprite[SPRITE_IMPACT];
  CMenuSprite& ring = m_pSprite[SPRITE_RING];
  if (Round().m_nClubKind == kKindPutt) {
    impact.SetVisible(0);
    ring.SetVisible(0);
    return;
  }
  const InpaneVec2 d = ImpactOffset(Round().m_Shot.m_fSideSpin, Round().m_Shot.m_fTopSpin);
  const float lift = CurrentLie() == kTee ? 12.0f : 0.0f;
  impact.SetVisible(1);
  impact.SetPos(544.0f + m_pSpriteOfs[SPRITE_IMPACT].x + d.x,
                348.0f + m_pSpriteOfs[SPRITE_IMPACT].y - lift + d.y);
  // A reached percentage ends the pulsing, but the impact point itself stays visible.
  if (m_nBallPercent != -1) {
    ring.SetVisible(0);
    return;
  }
  const float x = 544.0f + m_pSpriteOfs[SPRITE_RING].x + d.x;
  const float y = 348.0f + m_pSpriteOfs[SPRITE_RING].y - lift + d.y;
  ring.SetVisible(1);
  ring.SetPos(x, y);
  // A uniform scale about the ring's centre, which SetPos put in the translation.
  const float k = RingScale(m_nRingFrame);
  ring.m_Matrix.m[0][0] = k;
  ring.m_Matrix.m[1][1] = k;
  ring.SetAlpha(RingAlpha(k));
}

void CInpaneBall::FormatPercent(char* out, int size, int percent, int a, int b) {
  if (percent == -1)
    std::snprintf(out, size, "%d~%d%%", a, b);
  else
    std::snprintf(out, size, "%d%%", percent);
}

void CInpaneBall::UpdatePercent() {
  char text[32];
  FormatPercent(text, sizeof text, m_nBallPercent, static_cast<std::int16_t>(g_pGameState->CalcLieRateA()),
                static_cast<std::int16_t>(g_pGameState->CalcLieRateB()));
  PutClubText(&m_pPoly[POLY_PERCENT], m_pPolyPos[POLY_PERCENT].x, m_pPolyPos[POLY_PERCENT].y, text, 0, 1,
              1.0f, false);
  m_pPoly[POLY_PERCENT].CMenuItemState::SetVisible(1);
  // One line each time the shown text changes, so that what the pane says can be followed in the log.
  if (std::strncmp(text, m_szShownPercent, sizeof m_szShownPercent) != 0) {
    std::snprintf(m_szShownPercent, sizeof m_szShownPercent, "%s", text);
    AppLog("inpane: lie pane shows \"%s\"\n", m_szShownPercent);
  }
}

void CInpaneBall::UpdateFan() {
  const int lie = CurrentLie();
  const float v = lie >= 0 && lie < kLieKinds ? MasterData::GetLieFactor(lie) : 0.0f;
  // The fan's edges lean 2v radians to either side of the vertical over a height of 64. For v =
  // 0.1 the half width is 64 * tan(0.2), about 13; an out-of-range lie gives 0 and a fan without
  // width.
  const float w = 64.0f * std::tan(2.0f * v);
  CMenuPoly& fan = m_pPoly[POLY_FAN];
  float x = m_pPolyPos[POLY_FAN].x, y = m_pPolyPos[POLY_FAN].y;
  if (lie == kTee) {
    y -= 12.0f;
    // The raised position is written back, so m_pPolyPos has to be set afresh before each call, or
    // the fan would climb by 12 every time.
    m_pPolyPos[POLY_FAN].y = y;
  }
  fan.CMenuItemState::SetVisible(1);
  const float p0[3] = {x - w, y - 64.0f, 0.0f}, p1[3] = {x, y, 0.0f}, p2[3] = {x + w, y - 64.0f, 0.0f};
  fan.SetXYZ(0, p0);
  fan.SetXYZ(1, p1);
  fan.SetXYZ(2, p2);
}

int CInpaneBall::PutClubText(CMenuPoly* poly, float x, float y, const char* text, int first, int align,
                             float scale, bool fixedOne) {
  return PutSpriteText(poly, kClubFontStyle, x, y, text, first, align, scale, fixedOne ? 1 : 0);
}
