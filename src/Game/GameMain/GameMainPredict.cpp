// What the simulated flight of a committed shot settles before the player watches it: the drop point
// of a ball in water, an unplayable lie, giving up the hole, the chip-in and long-putt marks, who plays
// next and what the background job loads for that player.
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameMain/AimRules.h"
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/RoundSeams.h"
#include "Game/GameMain/ShotOutcomeRules.h"
#include "Lib/Collision/CollisionResult.h"
#include "Lib/Thread/JobThread.h"
#include "Lib/Utillty/MathUtil.h"

namespace {

// Settles a shot's consequences from its simulated flight, before it is shown. PredictShotOutcome
// drives the rest: it finds a drop point or tests the lie, updates the pin distance, decides on
// giving up, sets the putt marks, and then picks the next player and the background load. The
// order matters, because IsGiveUp reads the unplayable flag that IsUnplayable leaves behind, and
// the choice of player depends on the distance and the holed-out flag. The Outcome functions hold
// the bare rules and touch no round state.
constexpr int kFaceWater = 24;

struct Probe {
  bool hit = false;
  Vector4 point{0, 0, 0, 1};
  Vector4 normal{0, 1, 0, 0};
  int surface = 0;
};

// A vertical probe through the whole course at the point's x and z.
Probe ProbeCourse(Course* course, const Vector4& at) {
  Probe probe;
  if (!course) return probe;
  CCollisionResult result;
  CollisionResult_Prepare(result);
  // The height of the given point is ignored; faces above 1000 or below -1000 are not found.
  const CSegment segment{{at.x, 1000.0f, at.z, 1.0f}, {at.x, -1000.0f, at.z, 1.0f}};
  if (!course->TestFaces(segment, result)) return probe;
  probe.hit = true;
  probe.point = result.m_contact;
  probe.normal = result.m_normal;
  // A face with a colour gets its surface from the master data, otherwise its own attribute is the
  // surface.
  probe.surface =
      result.m_hasColour ? MasterData::FindColour(result.m_colour) : static_cast<int>(result.m_attribute);
  return probe;
}

float Dist3Sq(const Vector4& a, const Vector4& b) {
  const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return x * x + y * y + z * z;
}

}  // namespace

// For a unit normal, 0.965 allows a slope of about 15 degrees.
bool Outcome_DropSurfaceTaken(int surface, float normalY) {
  return surface >= 1 && surface <= 8 && normalY > 0.965f;
}

// The 20 is a difference of squared distances, not a length. With the start 10 from the cup, a
// drop at 8.9 passes (100 - 79.21 = 20.79) and one at 9 does not (100 - 81 = 19).
bool Outcome_DropNearer(const Vector4& cup, const Vector4& start, const Vector4& drop) {
  return Dist3Sq(cup, start) - Dist3Sq(cup, drop) > 20.0f;
}

// When decided comes back false the surface settles nothing and the caller must test the stance.
// Surface 17 is decided as playable, 18 as unplayable, and 5 is left undecided.
bool Outcome_UnplayableSurface(int surface, bool* decided) {
  *decided = true;
  if (surface == 17) return false;
  if (surface >= 18 && surface <= 23) return true;
  switch (surface) {
    case 25:
    case 26:
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
    case 34:
    case 36:
    case 40:
    case 41:
    case 51:
      return true;
    default:
      break;
  }
  *decided = false;
  return false;
}

// The stroke count is raised by what is still to come before it meets three times par. On a par 4
// the limit is 12: a counted shot gives up from 11 strokes, one with a penalty or a stop flag from
// 10, and an uncounted one from 12.
bool Outcome_GiveUp(int strokes, int par, bool counted, bool penalty, bool stopFlagged) {
  const int limit = 3 * par;
  if (!counted) return strokes >= limit;
  if (penalty) return strokes + 2 >= limit;
  return (stopFlagged ? strokes + 2 : strokes + 1) >= limit;
}

bool Outcome_LongPutt(float distance) { return distance >= 8.0f; }

float CGameMain::DistXZ(const Vector4& point) const {
  const Vector4 pin = m_pCourse ? m_pCourse->GetPinPosition() : Vector4{0, 0, 0, 1};
  // The marker for no point is passed through as the distance instead of being measured.
  if (point.x == DropPoint::kNone) return DropPoint::kNone;
  const float x = pin.x - point.x, z = pin.z - point.z;
  return std::sqrt(x * x + z * z);
}

void CGameMain::FindDropPoint() {
  DropPoint& record = *m_pDropPoint;
  record.ClearDrop();
  if (!m_pBall) return;
  const Vector4 c = m_pCourse ? m_pCourse->GetPinPosition() : Vector4{0, 0, 0, 1};
  const Vector4 s = m_pBall->m_Info.m_vStart;
  const Vector4 e = record.m_vStop;
  // Halve the way along the flight line, closing in on the water's edge from the dry side.
  Vector4 p = s;
  Vector4 d{e.x - s.x, e.y - s.y, e.z - s.z, 0.0f};
  Vector4 candidate{0, 0, 0, 1};
  bool haveCandidate = false, water = false;
  // Once water and a dry point are both known, each pass starts again from the last dry point with
  // half the step. On a line of 100 with water from 60, the probes fall at 50, 75, 62.5, 56.25 and
  // 59.375, nearing 60 from below.
  for (int i = 0; i < 10; ++i) {
    if (water && haveCandidate) p = candidate;
    d = Vector4{d.x * 0.5f, d.y * 0.5f, d.z * 0.5f, 0.0f};
    p = Vector4{p.x + d.x, p.y + d.y, p.z + d.z, 1.0f};
    const Probe probe = ProbeCourse(m_pCourse, p);
    if (!probe.hit) continue;
    if (probe.surface == kFaceWater) {
      water = true;
    } else {
      // The small lift keeps the point just above the face it was found on.
      candidate = Vector4{probe.point.x, probe.point.y + 0.001f, probe.point.z, 1.0f};
      haveCandidate = true;
    }
  }
  // Without both a wet and a dry probe there is no edge, and the record stays cleared.
  if (!water || !haveCandidate) return;
  // Then away from the cup, to a flat dry lie.
  Vector4 u{p.x - c.x, p.y - c.y, p.z - c.z, 0.0f};
  const float length = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
  // A point exactly on the cup has no direction, and dividing by its length would fail.
  if (length != 0.0f) u = Vector4{u.x / length, u.y / length, u.z / length, 0.0f};
  // The first spot lies 2 units back from the edge; while the probes hit, the next ones follow at
  // 2.5, 3 and 3.5.
  p = Vector4{p.x + 2.0f * u.x, p.y + 2.0f * u.y, p.z + 2.0f * u.z, 1.0f};
  u = Vector4{u.x * 0.5f, u.y * 0.5f, u.z * 0.5f, 0.0f};
  for (int i = 0; i < 4; ++i) {
    const Probe probe = ProbeCourse(m_pCourse, p);
    const bool ob = probe.hit && m_pCourse && m_pCourse->IsOB(probe.point);
    if (probe.hit && !ob && Outcome_DropSurfaceTaken(probe.surface, probe.normal.y)) {
      // The first acceptable lie ends the search even when it is too little nearer to the cup than
      // the start, and then no drop is recorded.
      if (!Outcome_DropNearer(c, s, p)) return;
      record.m_vDrop = Vector4{probe.point.x, probe.point.y + 0.001f, probe.point.z, 1.0f};
      record.m_nDropSurface = probe.surface;
      return;
    }
    if (probe.hit) p = Vector4{p.x + u.x, p.y + u.y, p.z + u.z, 1.0f};
  }
}

bool CGameMain::IsUnplayable(const Vector4& position) {
  bool decided = false;
  // The surface is where the ball came to rest, whichever position is passed in; the position
  // serves only the stance test.
  const int stopSurface = m_pBall ? m_pBall->m_Info.m_nResultAttribute : 0;
  bool unplayable = Outcome_UnplayableSurface(stopSurface, &decided);
  if (!decided) {
    unplayable = false;
    if (m_pChara) {
      // The golfer tries eight facings around the spot; one its legs can stand in makes it playable.
      CCharacter& golfer = *m_pChara;
      // The real golfer serves as the probe, so it is hidden here and its visibility put back
      // last.
      const std::uint8_t visible = golfer.m_bVisible;
      golfer.m_bVisible = 0;
      golfer.SetMode(7);
      golfer.UpdatePose();
      // The trial uses leg record 1, and record 0 is selected again before the golfer returns to
      // the ball.
      golfer.SetLegRecords(&m_LegRecords[m_nActivePlayer][1]);
      SettleGolferFeet(position);
      golfer.m_vStance = position;
      unplayable = true;
      for (int i = 1; i <= 8; ++i) {
        // Steps of 45 degrees, from 45 up to a full turn, which is wrapped.
        const float a = WrapAngleRad(0.7853982f * static_cast<float>(i));
        golfer.m_fFacing = a;
        golfer.CCharaIK::Update(position, a);
        if (!golfer.IsOutOfLimits()) {
          unplayable = false;
          break;
        }
      }
      golfer.SetLegRecords(&m_LegRecords[m_nActivePlayer][0]);
      PlaceGolferAtBall(false);
      golfer.SetMode(8);
      golfer.m_bVisible = visible;
    }
  }
  // Kept in the round as well as returned, because IsGiveUp counts it as a penalty.
  m_bUnplayable = unplayable;
  return unplayable;
}

bool CGameMain::IsGiveUp() {
  const CRoundState& round = g_pGameState->m_Round;
  const CPlayerState& player = round.GetCurrentPlayer();
  const int par = g_pGameState->GetCurrentHoleInfo()->GetPar();
  return Outcome_GiveUp(player.GetCurrentHoleStrokes(), par, player.m_ucCounting == 1,
                        m_bOutOfBounds || m_bWaterHazard || m_bUnplayable,
                        m_pBall && m_pBall->IsStopFlagged());
}

void CGameMain::PredictShotOutcome() {
  CGameState& state = *g_pGameState;
  CRoundState& round = state.m_Round;
  CPlayerState& player = round.GetCurrentPlayer();
  DropPoint& record = *m_pDropPoint;
  // Taken before the distance is overwritten, since the long-putt mark depends on where the putt
  // began.
  const float d0 = player.m_fPinDistance;
  m_bUnplayable = false;
  record.ClearDrop();

  const bool ob = m_pBall && (m_pBall->m_Info.m_usResultFlags & BALLRESULT_OB) != 0;
  const ::BallState* last = m_pBall ? m_pBall->m_Info.m_States.Last() : nullptr;
  if (!ob && last && last->m_ucInWater) {
    FindDropPoint();
    if (record.HasDrop()) {
      if (IsUnplayable(record.m_vDrop)) {
        // A drop the golfer cannot stand at is thrown away, and the flag is cleared so that the
        // lie is not counted as unplayable too.
        m_bUnplayable = false;
        record.ClearDrop();
      }
      record.m_fDistance = DistXZ(record.m_vDrop);
    }
    // Without a drop point the record keeps its earlier distance until the ball comes to rest.
    player.m_fPinDistance = record.m_fDistance;
  } else if (!IsUnplayable(record.m_vStop)) {
    record.m_fDistance = DistXZ(record.m_vStop);
    player.m_fPinDistance = record.m_fDistance;
  }

  m_bGiveUp = player.m_ucHoledOut ? false : IsGiveUp();
  if (player.m_ucHoledOut && !m_bGiveUp) {
    const int startSurface = m_pBall ? m_pBall->m_Info.m_nStartAttribute : 0;
    // Surface 2 separates the two marks, so one shot cannot earn both.
    if (startSurface != 2) player.SetChipIn(1);
    if (round.m_nClubKind == 3 && startSurface == 2 && Outcome_LongPutt(d0)) player.SetLongPutt(1);
  }
  if (round.m_nPlayStyle == 0 &&
      (round.m_nGameMode == GAMEMODE_TRAINING || round.m_nGameMode == GAMEMODE_TESTPLAY))
    m_bGiveUp = false;
  // Comes after the marks, so giving up ends the hole without earning a chip-in or a long putt.
  if (m_bGiveUp) player.SetHoledOut(1);

  bool change = false;
  if (round.m_nPlayStyle == 1 && round.m_nGameMode == GAMEMODE_FOURSOME) {
    const int t = static_cast<int>(round.m_dwCurTeam) & 1, o = t ^ 1;
    int team = -1;
    if (player.m_ucHoledOut) {
      if (!round.m_aucTeamHoled[o]) team = o;
    } else if (round.m_aucTeamHoled[o]) {
      team = t;
    } else {
      // The team farther from the pin plays: with this ball at 30 and the other at 20 it stays
      // with t. On equal distances the other team plays.
      team = DistXZ(round.m_avTeamBall[o]) < record.m_fDistance ? t : o;
    }
    if (team >= 0) {
      m_nNextPlayer = round.GetTeamNextPlayer(team);
      change = true;
    }
  } else {
    change = ChooseNextPlayer(true);
  }
  if (!change) m_nNextPlayer = -1;

  if (IRoundSound* sound = GetRoundSound()) sound->ShotPredicted();
  // The reaction voice comes with the round's sound; the job is told to load it either way.
  g_JobThread.SetJob(&m_LoadJob);
  if (change && m_nNextPlayer >= 0) {
    ClearLoadList();
    // Each load id is a base number plus the player's index, so the list covers that one player
    // and must be closed with LOAD_END.
    for (int id : {LOAD_CHARA, LOAD_ANIME, LOAD_CLUB, LOAD_EQUIP_EFFECTS})
      AddLoad(static_cast<std::int16_t>(id + m_nNextPlayer));
    AddLoad(LOAD_END);
    m_nPrefetchPlayer = m_nNextPlayer;
    m_LoadJob.m_nState = JOB_PREFETCH;
  } else {
    m_LoadJob.m_nState = JOB_REACTION_VOICE;
  }
}
