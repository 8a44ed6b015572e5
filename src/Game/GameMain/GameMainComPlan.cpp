// The computer golfer plans its shot in the frame the shot is set up: a strength level, a target
// and club, a first aim where its stance can stand, then up to level + 6 real simulations that
// correct power, aim, club and target, a lucky hole-out spoiled, a power error by strength, and the
// final simulation as the shot's outcome. The computer input then moves gauge and aim to the plan.
#include <algorithm>
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/RandSlot.h"
#include "Game/GameMain/ComShotPlan.h"
#include "Game/GameMain/ComTargets.h"
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/RoundSeams.h"
#include "Game/GameMain/ShotLaunchMath.h"
#include "Game/Overlay/TerrainGrid.h"
#include "Game/ShotInput/ShotInputCpu.h"
#include "Game/ShotInput/ShotInputMgr.h"
#include "Lib/Collision/CollisionResult.h"
#include "Lib/Utillty/MathUtil.h"
#include "Lib/Utillty/PadManager.h"

namespace {

constexpr int kPutter = 13;
constexpr int kEditCourse = 7;
constexpr float kStanceStep = 0.09817477f;  // pi / 32
constexpr int kStanceTries = 64;
constexpr int kLegSolverStance = 7;

int ComDraw() { return RandSlot(g_RandomSeedSlots, kShotErrorSlot); }

CRoundState& Round() { return g_pGameState->m_Round; }

float Distance(const Vector4& a, const Vector4& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The heading of the horizontal direction from s to t, as the round's aim angle turns it.
float HeadingTo(const Vector4& s, const Vector4& t) { return std::atan2(t.x - s.x, t.z - s.z); }

Vector4 TurnY(const Vector4& v, float angle) {
  Matrix4 unit, turn;
  MatUnit(unit);
  MatRotY(turn, unit, angle);
  Vector4 out;
  MatApply(out, turn, v);
  out.w = 1.0f;
  return out;
}

// The course answers the target choice's queries.
class CourseWorld : public ComWorld {
 public:
  explicit CourseWorld(Course* course) : m_pCourse(course) {}
  bool Ground(float x, float z, float top, float bottom, ComGroundHit* hit) override {
    if (!m_pCourse) return false;
    CCollisionResult result;
    CollisionResult_Prepare(result);
    if (!m_pCourse->TestFaces(CSegment{{x, top, z, 1.0f}, {x, bottom, z, 1.0f}}, result)) return false;
    hit->point = Vector4{result.m_contact.x, result.m_contact.y, result.m_contact.z, 1.0f};
    hit->attribute =
        result.m_hasColour ? MasterData::FindColour(result.m_colour) : static_cast<int>(result.m_attribute);
    return true;
  }
  bool Blocked(const Vector4& from, const Vector4& to) override {
    return m_pCourse && !m_pCourse->IsLineClear(from, to);
  }

 private:
  Course* m_pCourse;
};

// A ground the planner is given instead of the loaded course's (a test's or a benchmark's), or null.
ComWorld* g_pComWorld = nullptr;

// Runs `query` on the given ground or on the course's.
template <class Query>
auto WithWorld(Course* course, Query query) {
  CourseWorld world(course);
  return query(g_pComWorld ? *g_pComWorld : static_cast<ComWorld&>(world));
}

// The round's target list and the plan's per-hole flags behind the round's seam.
class ComTargets : public IComTargets {
 public:
  void ClearComFlags() override {
    if (g_pGameMain)
      for (auto& flags : g_pGameMain->m_pComPlan->m_abLastShot) flags[0] = flags[1] = 0;
  }
  void BuildComTargets() override {
    Course* course = g_pGameMain ? g_pGameMain->m_pCourse : nullptr;
    WithWorld(course, [&](ComWorld& world) {
      if (course)
        m_List.Build(world, course->GetPinPosition(), course->m_CourseData.m_aPoints,
                     course->GetPointCount());
      else
        m_List.Build(world, Vector4{0, 0, 0, 1}, nullptr, 0);
    });
  }
  ComTargetList m_List;
};

ComTargets& Targets() {
  static ComTargets targets;
  return targets;
}

// The swing the computer input bends its forward stick point by.
float PlannedSwingError() { return g_pGameMain ? g_pGameMain->m_pComPlan->m_afSwingError[0] : 0.0f; }

// The round's swing record as a straight full swing with this sideways value, evaluated.
void EvaluateStraightSwing(float side) {
  CRoundState& round = Round();
  ShotSetting& shot = round.m_Shot;
  shot.m_afSwingA[0] = 0.0f;
  shot.m_afSwingA[1] = -120.0f;
  shot.m_afSwingB[0] = 0.0f;
  shot.m_afSwingB[1] = 120.0f;
  shot.m_afSwingS[0] = shot.m_afSwingS[1] = 0.0f;
  shot.m_afSwingC[0] = side;
  shot.m_afSwingC[1] = 0.0f;
  round.EvaluateSwing();
}

// The club whose distance first exceeds d, from the shortest up: the putter stays the putter.
int ClubFor(float d) {
  CRoundState& round = Round();
  if (round.m_nClubKind == 3) return kPutter;
  for (int club = 12; club >= 1; --club) {
    round.m_nClub = club;
    if (round.GetClubDistance() > d) return club;
  }
  return 1;
}

void HandToInput(CGameMain& game, float power, bool enabled) {
  const ComShotPlan& plan = *game.m_pComPlan;
  CShotInput* input = game.m_pShotInputMgr ? game.m_pShotInputMgr->GetActive() : nullptr;
  if (input) {
    const float pair[2] = {plan.m_fCurve, plan.m_fSpin};
    input->SetTarget(pair, power, plan.m_fAim, 0);
    input->SetEnabled(enabled);
  }
  SetPadVibration(enabled ? 1 : 0);
}

}  // namespace

IComTargets* GameMain_ComTargets() {
  ShotInputCpu_SetSwingErrorSource(PlannedSwingError);
  return &Targets();
}

const ComTargetList& GameMain_ComTargetList() { return Targets().m_List; }

void GameMain_SetComWorld(ComWorld* world) { g_pComWorld = world; }

void GameMain_BuildComTargets(ComWorld& world, const Vector4& cup, const Vector4* points, int pointCount) {
  Targets().m_List.Build(world, cup, points, pointCount);
}

Vector4 CGameMain::ComShotStart() const {
  if (m_pBall) return m_pBall->m_Info.m_vStart;
  return g_pGameState->m_Round.GetCurrentPlayer().m_vBallPos;
}

void CGameMain::PutBallAtLie() {
  const CPlayerState& player = g_pGameState->m_Round.GetCurrentPlayer();
  if (!m_pBall) return;
  m_pBall->SetPosition(player.m_vBallPos);
  m_pBall->m_mOrientation = player.m_mBall;
  m_pBall->m_Info.m_nContactCount = 0;
  m_pBall->m_nSurfaceAttribute = player.m_nAttribute;
}

bool CGameMain::TryComStance(float aim) {
  if (!m_pChara) return false;
  CCharacter& golfer = *m_pChara;
  const std::uint8_t visible = golfer.m_bVisible;
  const int mode = golfer.CCharaIK::GetMode();
  const int action = golfer.m_nAction, frame = golfer.m_nFrame;
  golfer.m_bVisible = 0;
  golfer.CCharaIK::SetMode(kLegSolverStance);
  golfer.m_nAction = golfer.m_nFrame = 0;
  golfer.CCharaIK::Update(ComShotStart(), WrapAngleRad(aim + m_fAddressAngle));
  const bool within = !golfer.IsOutOfLimits();
  golfer.m_bVisible = visible;
  golfer.CCharaIK::SetMode(mode);
  golfer.m_nAction = action;
  golfer.m_nFrame = frame;
  return within;
}

float CGameMain::ChooseComTarget(float clubDistance, Vector4* target) {
  CRoundState& round = Round();
  const ComShotPlan& plan = *m_pComPlan;
  ComTargetList::Shot shot;
  shot.start = ComShotStart();
  shot.clubDistance = clubDistance;
  shot.level = plan.m_nLevel;
  shot.lastShotFlag = plan.HasLastShotFlag(plan.m_nPlayer);
  shot.clubKind = round.m_nClubKind;
  shot.par = g_pGameState->GetCurrentHoleInfo()->GetPar();
  WithWorld(m_pCourse, [&](ComWorld& world) { return Targets().m_List.Choose(world, shot, target); });
  round.m_nClub = ClubFor(Distance(*target, shot.start));
  return HeadingTo(shot.start, *target);
}

bool CGameMain::JitterComTarget(float radius, int tries, Vector4* target) {
  const int par = g_pGameState->GetCurrentHoleInfo()->GetPar();
  return WithWorld(m_pCourse, [&](ComWorld& world) {
    return Targets().m_List.Jitter(world, radius, tries, par, target, ComDraw);
  });
}

void CGameMain::DrawComSwing() {
  ComShotPlan& plan = *m_pComPlan;
  plan.m_afSwingError[0] = plan.m_afSwingError[1] = 0.0f;
  const int u1 = ComDraw();
  const int u2 = ComDraw();
  plan.m_afSwingError[0] = ComPlan_SwingError(plan.m_nLevel, u1, u2);
  EvaluateStraightSwing(plan.m_afSwingError[0]);
}

void CGameMain::DrawComPowerError() {
  const CGameState& state = *g_pGameState;
  const CRoundState& round = state.m_Round;
  ComShotPlan& plan = *m_pComPlan;
  const int u1 = ComDraw();
  const int u2 = ComDraw();
  const bool par3 = state.m_aHole[round.m_ucHole].GetPar() == 3;
  plan.m_fPower += ComPlan_PowerError(plan.m_nLevel, u1, u2, round.m_nClubKind,
                                      round.GetCurrentPlayer().m_fPinDistance, par3, round.m_ucCourse);
  plan.m_fPower = std::max(plan.m_fPower, 0.035f);
}

void CGameMain::LaunchPlannedShot() {
  CRoundState& round = Round();
  ComShotPlan& plan = *m_pComPlan;
  const float distance = round.GetPowerDistance() * plan.m_fPowerFactor * 1.001f;
  round.m_fLiePower = plan.m_fPowerFactor;
  SolveLaunch(&plan.m_vVelocity, &plan.m_fBackSpin, round.m_Shot.m_fPowerRatio, distance);
  const float speedLoss = round.GetShotValue(CRoundState::SHOTVALUE_SPEED_LOSS);
  Vector4& v = plan.m_vVelocity;
  v = Vector4{v.x * (1.0f - speedLoss), v.y * (1.0f - speedLoss), v.z * (1.0f - speedLoss), 1.0f};
  plan.m_fBackSpin = plan.m_fBackSpin * (1.0f - round.GetShotValue(CRoundState::SHOTVALUE_BACKSPIN_LOSS));
  plan.m_fSideSpin = round.GetShotValue(CRoundState::SHOTVALUE_SIDE_SPIN);
  const float offset = ShotSwingDirOffset(round);
  v = TurnY(v, plan.m_fDirError <= 0.0f ? plan.m_fDirError - offset : plan.m_fDirError + offset);
  plan.m_fFinalCurve = std::clamp(round.CalcCurve() + plan.m_fSideSpin, -1.0f, 1.0f);
  plan.m_fFinalSpin = round.CalcSpin();
}

void CGameMain::SimulatePlannedShot() {
  const ComShotPlan& plan = *m_pComPlan;
  LaunchPlannedShot();
  PutBallAtLie();
  if (m_pBall) m_pBall->Simulate(plan.m_vVelocity, plan.m_fBackSpin, plan.m_fFinalSpin, plan.m_fFinalCurve);
  PutBallAtLie();
  TellCourseTheBall();
}

void CGameMain::PlanComShot() {
  CGameState& state = *g_pGameState;
  CRoundState& round = state.m_Round;
  const CPlayerState& player = round.GetCurrentPlayer();
  ComShotPlan& plan = *m_pComPlan;

  m_bComPlanReady = round.m_ucCourse < kEditCourse ? 1 : 0;
  if (m_pShotInputMgr) {
    m_pShotInputMgr->SelectInput(CShotInputMgr::KIND_COM);
    m_pShotInputMgr->GetActive()->ResetState();
  }
  plan.m_nBadCount = 0;
  plan.m_nPlayer = round.m_cCurPlayer & 3;

  const int holesPlayed = (round.m_ucHole - round.GetFirstHole() + 18) % 18;
  plan.m_nLevel = ComPlan_Level(player.m_sMinusOne, player.m_sTotal, player.GetCurrentHoleStrokes(),
                                holesPlayed, round.m_ucCourse, m_bExtraHoles);
  DrawComSwing();
  round.m_Shot.m_fSideSpin = round.m_Shot.m_fTopSpin = 0.0f;
  round.m_Shot.m_fPowerRatio = 0.0f;

  plan.m_fLieDraw = ShotLieDraw(state.CalcLieRateA(), state.CalcLieRateB(), ComDraw());
  plan.m_fPowerFactor =
      ComPlan_PowerFactor(plan.m_fLieDraw, plan.m_nLevel, plan.HasLastShotFlag(plan.m_nPlayer));

  const float pinDistance = player.m_fPinDistance;
  const float first = ChooseComTarget(round.GetClubDistance(), &plan.m_vTarget);
  float aim = first;
  // The first facing, in steps of pi/32 round the circle, at which the golfer's legs can stand.
  if (m_pChara) {
    m_pChara->m_vStance = ComShotStart();
    for (int i = 0; i < kStanceTries; ++i) {
      const float a = WrapAngleRad(first + static_cast<float>(i) * kStanceStep);
      if (TryComStance(a)) {
        m_bComPlanReady = 1;
        aim = a;
        break;
      }
    }
    m_pChara->SetLegRecords(&m_LegRecords[plan.m_nPlayer][0]);
    PlaceGolferAtBall(false);
  }
  // With no stance within the legs' limits (the edit course's steep ground) the golfer plays from
  // the first aim rather than waiting at address for ever.
  m_bComPlanReady = 1;
  plan.m_fAim = WrapAngleRad(aim);
  round.m_Shot.SetAimAngle(plan.m_fAim);

  if (Targets().m_List.Chosen() != 0 && pinDistance > 100.0f)
    if (!JitterComTarget(3.0f, 3, &plan.m_vTarget)) JitterComTarget(1.5f, 5, &plan.m_vTarget);
  if (m_pBall) m_pBall->m_Info.m_vStop = plan.m_vTarget;

  const Vector4 start = ComShotStart();
  const float clubDistance = round.GetClubDistance();
  plan.m_fPower = clubDistance > 0.0f ? std::min(Distance(plan.m_vTarget, start) / clubDistance, 1.0f) : 1.0f;
  plan.m_fCurve = round.CalcCurve();
  plan.m_fSpin = round.CalcSpin();
  plan.m_fDirError = ShotDirDraw(ShotDirErrorRange(round), ComDraw());

  LaunchPlannedShot();
  PutBallAtLie();
  round.m_Shot.m_fPowerRatio = 0.0f;
  HandToInput(*this, plan.m_fPower, false);
  plan.m_nTries = 0;
  plan.m_bReleased = 0;
  plan.m_nTryLimit = plan.m_nLevel + 5;
}

void CGameMain::RefineComShot() {
  CGameState& state = *g_pGameState;
  CRoundState& round = state.m_Round;
  const CPlayerState& player = round.GetCurrentPlayer();
  ComShotPlan& plan = *m_pComPlan;
  ComTargetList& list = Targets().m_List;
  if (plan.m_bReleased) return;
  const float entryAim = round.m_Shot.m_fAimAngle;
  const bool par3 = state.m_aHole[round.m_ucHole].GetPar() == 3;
  bool aimCorrection = true;
  bool holedPutter = false, holedOther = false;
  float b = 0.0f;

  for (;;) {
    // A perfect swing at the plan's power and aim.
    round.m_Shot.m_fPowerRatio = plan.m_fPower;
    round.m_Shot.SetAimAngle(plan.m_fAim);
    PutBallAtLie();
    EvaluateStraightSwing(0.0f);
    SimulatePlannedShot();

    const BallInfo* info = m_pBall ? &m_pBall->m_Info : nullptr;
    const Vector4 s = ComShotStart();
    const Vector4 e = info ? info->m_vStop : s;
    const Vector4 t = plan.m_vTarget;
    const float miss = Distance(t, e);
    b = Distance(t, s);
    const int surface = info ? info->m_nResultAttribute : 0;
    const int verdict = ComPlan_JudgeSurface(surface, round.m_nClubKind, b, miss, plan.m_nLevel, ComDraw);
    holedPutter = verdict == COMSHOT_HOLED && round.m_nClubKind == 3;
    holedOther = verdict == COMSHOT_HOLED && round.m_nClubKind != 3;
    const bool bad = ComPlan_CountsBad(
        verdict, info && (info->m_usResultFlags & (BALLRESULT_OB | BALLRESULT_WATER)), plan.m_nTries, par3);
    if (plan.m_nTries >= plan.m_nTryLimit || verdict == COMSHOT_GOOD) break;

    // The flight's first hazard (a tree, water, rock, the sea...): a tree in the way is curved round,
    // right, then left, before the shot counts as bad; any other hazard is judged at once.
    bool judge = false;
    const int obstacle = info && info->m_bHazardSet ? info->m_nHazardAttribute : -1;
    if (obstacle >= 18 && obstacle <= 23)
      judge = !ComPlan_NextTreeCurve(&plan.m_fCurve);
    else if (obstacle >= 0)
      judge = true;
    if (judge && bad && ++plan.m_nBadCount >= 2) {
      // Two bad shots at one target: the next entry of the list, aimed at straight.
      plan.m_nBadCount = 0;
      plan.m_fCurve = 0.0f;
      if (list.Chosen() < list.Count() - 2) list.SetChosen(list.Chosen() + 1);
      plan.m_vTarget = list.At(list.Chosen()).point;
      const float d = Distance(plan.m_vTarget, s);
      if (list.Chosen() != 0 && b > 100.0f) JitterComTarget(1.5f, 5, &plan.m_vTarget);
      round.m_nClub = ClubFor(d);
      const float a = HeadingTo(s, plan.m_vTarget);
      const float clubDistance = round.GetClubDistance();
      plan.m_fPower = clubDistance > 0.0f ? std::min(d / clubDistance, 1.0f) : 1.0f;
      if (TryComStance(a)) {
        m_bComPlanReady = 1;
        plan.m_fAim = a;
      }
      round.m_Shot.SetAimAngle(plan.m_fAim);
      aimCorrection = false;
    }

    // Power: the plan scaled by how far the target lies against how far the ball went.
    const Vector4 target = plan.m_vTarget;
    const float d = Distance(target, s);
    const float ux = target.x - s.x, uz = target.z - s.z, wx = e.x - s.x, wz = e.z - s.z;
    const float w = std::sqrt(wx * wx + wz * wz);
    float p = w == 0.0f ? plan.m_fPower : plan.m_fPower * std::sqrt(ux * ux + uz * uz) / w;
    p = std::min(p, 1.0f);
    if (p == 1.0f && plan.m_fPower >= 1.0f) {
      // Short at full power: more spin for a big height difference, or a longer range or club.
      const int kind = round.m_nClubKind;
      if (kind != 3) {
        const float up = target.y - s.y;
        if (up > 7.0f || up < -12.0f) plan.m_fSpin = 1.0f;
      }
      if (kind == 3) {
        if (round.m_nSubKind >= 5 && round.m_nSubKind <= 8) --round.m_nSubKind;
      } else if (kind == 2) {
        if (round.m_nSubKind == 2 || round.m_nSubKind == 3) --round.m_nSubKind;
      } else {
        const int c =
            MasterData::GetLieValue(MasterData::MapAttributeToLie(player.m_nAttribute), player.m_sCharaId);
        if (c >= round.m_nClub) {
          round.m_nClubKind = 1;
          round.m_nClub = c;
        } else if (round.m_nClub != kPutter) {
          round.m_nClub = std::max(round.m_nClub - 1, 0);
        }
      }
    }
    plan.m_fPower = p;

    // Aim: half-way back toward the target.
    if (d <= 0.5f) aimCorrection = false;
    if (aimCorrection) {
      Vector4 a{ux, 0.0f, uz, 1.0f}, bh{wx, 0.0f, wz, 1.0f}, c{e.x - target.x, 0.0f, e.z - target.z, 1.0f};
      VecNormalize(a, a);
      VecNormalize(bh, bh);
      VecNormalize(c, c);
      const float dot = a.x * bh.x + a.z * bh.z;
      float theta = dot >= 1.0f ? 0.0f : dot <= -1.0f ? 3.1415927f : std::acos(dot);
      // n = a x (0, 1, 0)
      const float nx = -a.z, nz = a.x;
      if (c.x * nx + c.z * nz < 0.0f) theta = -theta;
      const float turned = WrapAngleRad(plan.m_fAim + theta / 2.0f);
      if (TryComStance(turned)) {
        m_bComPlanReady = 1;
        plan.m_fAim = turned;
      }
    }

    if (m_pGridA) m_pGridA->Rebuild();
    HandToInput(*this, 0.0f, true);
    ++plan.m_nTries;
  }

  if (holedOther) {
    const int u = ComDraw();
    if (u % ComPlan_HoleOutModulus(b, plan.m_nLevel) != 0) {
      // Too lucky to be planned: a little off line and short.
      plan.m_fAim = plan.m_fAim + static_cast<float>(ComDraw()) * 1.2207404e-07f - 0.002f;
      const float base = b > 150.0f ? 0.95f : 0.85f;
      plan.m_fPower = plan.m_fPower * (static_cast<float>(ComDraw()) * 6.103702e-07f - 0.01f + base);
    }
  } else if (holedPutter && b > 1.0f) {
    const int strokes = player.GetCurrentHoleStrokes();
    const int par = state.m_aHole[round.m_ucHole].GetPar();
    const int m = ComPlan_PuttKeepModulus(strokes, par, plan.m_nLevel);
    if (!ComPlan_PuttKept(ComDraw(), m)) {
      const bool under = strokes - par <= -2;
      if (ComDraw() % 3 == 0)
        plan.m_fPower = plan.m_fPower * (under ? 1.15f : 1.1f);
      else
        plan.m_fPower = plan.m_fPower * (under ? 0.85f : 0.9f);
    }
  }
  if (!plan.HasLastShotFlag(plan.m_nPlayer)) DrawComPowerError();

  // The real shot: the lie draw itself, the planned swing's sideways value.
  round.m_Shot.m_fPowerRatio = plan.m_fPower;
  round.m_Shot.SetAimAngle(plan.m_fAim);
  plan.m_fPowerFactor = plan.m_fLieDraw;
  EvaluateStraightSwing(plan.m_afSwingError[0]);
  PutBallAtLie();
  plan.m_fPower = std::min(plan.m_fPower, 1.0f);
  plan.m_fAim = WrapAngleRad(plan.m_fAim);
  m_fLiePower = plan.m_fPowerFactor;
  m_fDirError = plan.m_fDirError;
  SimulateShot();
  if (m_pBall) {
    plan.m_abLastShot[plan.m_nPlayer][0] = (m_pBall->m_Info.m_usResultFlags & BALLRESULT_OB) ? 1 : 0;
    plan.m_abLastShot[plan.m_nPlayer][1] = (m_pBall->m_Info.m_usResultFlags & BALLRESULT_WATER) ? 1 : 0;
  }
  round.m_Shot.SetAimAngle(entryAim);
  HandToInput(*this, plan.m_fPower, false);
}

void CGameMain::PlanComputerShot() {
  PlanComShot();
  RefineComShot();
  g_pGameState->m_Round.m_Shot.SetAimAngle(m_pComPlan->m_fAim);
}
