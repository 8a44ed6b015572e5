/*
 * Holds the default values and the rules for changing the game's central records: players, round
 * and the 18 holes. Player and round methods reach each other through g_pGameState, so a stroke or
 * a holed ball on a player also reads or changes the round. A shot is framed by SaveShotStart
 * before the ball moves and SavePreviousShot after it has stopped; in team play SwitchTeam then
 * picks who is next. Hole conditions are reset together and drawn hole by hole, each draw
 * depending on the hole before it. Plain copies of the stored part of a player carry it to and
 * from a save.
 */
#include "Game/GameData/GameState.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "Game/GameData/MasterData.h"
#include "Game/GameData/RoundCourse.h"
#include "Lib/Utillty/MathUtil.h"

#include <cmath>
#include "GameRand.h"

// The methods that use it do so without a null test, so it must be set before they run. The
// constructors here do not read it themselves, since it is still null while the first instance is
// being built.
CGameState* g_pGameState = nullptr;

namespace {

// Indexed by GameMode, so the order must follow the enum. Modes 11 and 12 have no entry and get
// null.
const char* const s_apszModeName[11] = {
    "ストローク",        "マッチプレイ", "ベストボールマッチ",
    "2ボールフォアサム", "サドンデス",   "スキンズマッチモード",
    "トーナメント",      "ミッション",   "サバイバル",
    "トレーニング",      "VTR再生",
};

// Statistics class of a club: woods 0-2, irons 3-10, wedges 11-12, putter 13.
int ClubClass(int club) {
  if (club <= 2) return 0;
  if (club <= 10) return 1;
  if (club <= 12) return 2;
  return 3;
}

Vector4 Sub(const Vector4& a, const Vector4& b) { return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, 1.0f}; }

void Vec4_ZeroPoint(Vector4& out) { out = Vector4{0.0f, 0.0f, 0.0f, 1.0f}; }

}  // namespace

const char* GetGameModeName(int mode) { return (mode >= 0 && mode < 11) ? s_apszModeName[mode] : nullptr; }

// ---------------------------------------------------------------------------------------------
// HoleInfo

HoleInfo::HoleInfo()
    : m_nWeather(GameRand() % 4),
      m_fWindDir(0.0f),
      m_ucPin(0),
      m_ucWindSpeed(0),
      m_ucPar(4),
      m_usLength(300) {}

// ---------------------------------------------------------------------------------------------
// CPlayerState

CPlayerState::CPlayerState() {
  // Has to come first, as it wipes the whole object. It also gives a start value of zero to
  // members that Reset leaves alone, such as the good-shot run and the play-off count.
  std::memset(static_cast<void*>(this), 0, sizeof(*this));
  Vec4_ZeroPoint(m_vBallPos);
  MatUnit(m_mBall);
  Vec4_ZeroPoint(m_vShotStart);
  Vec4_ZeroPoint(m_vShotEnd);
  Vec4_ZeroPoint(m_vThirdPos);
  Reset();
}

// Returns the player to the defaults of a new round. Members not set here, among them m_nAttribute
// and m_nGoodShotRun, keep their values.
void CPlayerState::Reset() {
  m_sCharaId = 0;
  m_sVariant = 0;
  m_sPad = 0;
  m_nLie = 0;
  m_fGauge = 100.0f;
  m_fGaugeMax = 100.0f;
  Vec4_ZeroPoint(m_vBallPos);
  MatUnit(m_mBall);
  m_dwCounterA = 0;
  m_dwCounterB = 0;
  std::fill(std::begin(m_adwHoleWord), std::end(m_adwHoleWord), 0u);
  m_dwCounterC = 0;
  std::fill(std::begin(m_asStrokes), std::end(m_asStrokes), int16_t{0});
  std::fill(std::begin(m_asResult), std::end(m_asResult), int16_t{0});
  std::fill(std::begin(m_asPutts), std::end(m_asPutts), int16_t{0});
  m_ucCounting = 1;
  m_sTotal = 0;
  m_sAfterTotal = 0;
  m_asItem[0] = 1;
  m_asItem[1] = 40;
  m_asItem[2] = 0;
  m_asItem[3] = 0;
  m_sMinusOne = -1;
  m_ucOnTee = 1;
  m_fPinDistance = 0.0f;
  m_ucHoledOut = 0;
  m_ucLowScoreClass = 0;
  m_ucRoundFlag = 0;
  m_ucByte323 = 0;
  m_dwWord324 = 0;
  m_nSkins = 0;
  std::fill(std::begin(m_adwClubClassShots), std::end(m_adwClubClassShots), 0u);
  m_fLastShotDistance = 0.0f;
  m_fPrevDistance = 0.0f;
  Vec4_ZeroPoint(m_vShotStart);
  Vec4_ZeroPoint(m_vShotEnd);
  Vec4_ZeroPoint(m_vThirdPos);
  ClearStats();
}

void CPlayerState::UpdateLie() {
  if (m_ucOnTee) {
    m_nLie = 0;
    return;
  }
  const int lie = MasterData::MapAttributeToLie(m_nAttribute);
  if (lie != 25)  // 25: the surface has no lie of its own, keep the previous one
    m_nLie = lie;
  // Catches a kept lie that is out of range, since the branch above may have left the old value in
  // place.
  if (m_nLie > 24) m_nLie = 0;
}

float CPlayerState::GetGaugeRatio() const {
  // The ratio is full from 70% of the maximum upwards and never drops below one half. With a
  // maximum of 100, a gauge of 35 gives 0.5 + 0.5 * 0.5 = 0.75, and an empty one 0.5.
  const float ratio = m_fGauge / (m_fGaugeMax * 0.7f);
  return 0.5f + 0.5f * std::min(1.0f, ratio);
}

void CPlayerState::SetHoledOut(uint8_t holed) {
  m_ucHoledOut = holed;
  CRoundState& round = g_pGameState->m_Round;
  // The flag goes to the team whose turn it is, and only while it is still zero. Passing 0 for a
  // partner thus cannot undo a team's holed ball; ResetTeamFlags does that.
  if (round.m_aucTeamHoled[round.m_dwCurTeam] == 0) round.m_aucTeamHoled[round.m_dwCurTeam] = holed;
}

void CPlayerState::AddStroke(int hole) {
  // A player who is not counting keeps both strokes and putts unchanged.
  if (!m_ucCounting) return;
  if (m_asStrokes[hole] < 99) ++m_asStrokes[hole];
  if (g_pGameState->m_Round.m_nClubKind == 3 && m_asPutts[hole] < 99) ++m_asPutts[hole];
}

void CPlayerState::RemoveStroke(int hole) {
  --m_asStrokes[hole];
  if (m_nAttribute == 2)  // on the green the stroke was a putt
    --m_asPutts[hole];
}

void CPlayerState::ClearHoleScore(int hole) {
  m_asStrokes[hole] = 0;
  m_asPutts[hole] = 0;
}

void CPlayerState::ClearScores() {
  std::fill(std::begin(m_asStrokes), std::end(m_asStrokes), int16_t{0});
  std::fill(std::begin(m_asPutts), std::end(m_asPutts), int16_t{0});
  m_sTotal = 0;
}

int CPlayerState::GetCurrentHoleStrokes() const { return m_asStrokes[g_pGameState->m_Round.m_ucHole]; }

// Turns the current hole's strokes into a result class by the distance from par. A par 4 in 3
// gives d = 1 and class 4 or 5, depending on m_ucLowScoreClass.
int CPlayerState::GetHoleScoreClass() const {
  const CRoundState& round = g_pGameState->m_Round;
  const int par = MasterData::GetHolePar(round.m_ucCourse, round.m_ucHole);
  const int strokes = m_asStrokes[round.m_ucHole];
  // Tested before par is compared, so one stroke gives class 0 on a hole of any par.
  if (strokes == 1) return 0;  // hole in one
  const int d = par - strokes;
  switch (d) {
    case 3:
      return 1;
    case 2:
      return m_ucLowScoreClass ? 2 : 3;
    case 1:
      return m_ucLowScoreClass ? 4 : 5;
    case 0:
      return 6;
    case -1:
      return 7;
    case -2:
      return 8;
    case -3:
      return 9;
    default:
      // Four over gives 7 + 4 = 11, five over 12. More than three under gives -1, as on a par 4
      // with no stroke played yet.
      return d < -3 ? 7 - d : -1;
  }
}

// Sums from zero each time, so repeated calls do not add up. Results 1, 1, 0 and -1 give a total
// of 1.
void CPlayerState::CountHoleResults() {
  int total = 0;
  for (int16_t result : m_asResult) {
    if (result == 1)
      ++total;
    else if (result == -1)
      --total;
  }
  m_sTotal = static_cast<int16_t>(total);
}

// Must run before the ball moves: SavePreviousShot measures the shot from the position kept here.
void CPlayerState::SaveShotStart() {
  m_vShotStart = m_vBallPos;
  m_nShotStartAttribute = m_nAttribute;
  m_dwAfterShotStart = 0;
}

// Must run after the ball has stopped and while the round still holds the club and accuracy class
// of that shot, since the run and the club count are taken from them.
void CPlayerState::SavePreviousShot() {
  const CRoundState& round = g_pGameState->m_Round;
  m_vShotEnd = m_vBallPos;
  m_nShotEndAttribute = m_nAttribute;
  m_fLastShotDistance = Vec3_Length(Sub(m_vShotEnd, m_vShotStart));
  m_fPrevDistance = Vec3_Length(Sub(m_vThirdPos, m_vShotEnd));
  if (m_asItem[0] != 2) {  // the beginner set keeps no good-shot run
    // A putt or any accuracy class other than 0 ends the run.
    if (round.m_nClubKind == 3 || round.m_nAccuracyClass != 0)
      m_nGoodShotRun = 0;
    else
      ++m_nGoodShotRun;
  }
  ++m_adwClubClassShots[ClubClass(round.m_nClub)];
}

void CPlayerState::ClearShotCounts() {
  std::fill(std::begin(m_adwClubClassShots), std::end(m_adwClubClassShots), 0u);
  m_fLastShotDistance = 0.0f;
  m_fPrevDistance = 0.0f;
}

void CPlayerState::ClearStats() { std::memset(m_aucStats, 0, sizeof(m_aucStats)); }

CourseRecord CPlayerState::GetStats() const {
  CourseRecord stats;
  // Both copies move raw bytes, so the build has to fail if CourseRecord and the byte block ever
  // differ in size.
  static_assert(sizeof(stats) == sizeof(m_aucStats));
  std::memcpy(&stats, m_aucStats, sizeof stats);
  return stats;
}

void CPlayerState::SetStats(const CourseRecord& stats) { std::memcpy(m_aucStats, &stats, sizeof m_aucStats); }

// The assignment copies only the StoredPlayer base; members declared in CPlayerState itself are
// not stored.
void CPlayerState::StoreTo(StoredPlayer* s) const {
  *s = *this;
  // Reserved bytes are stored as zeros, whatever a loaded record held.
  std::memset(s->m_aucReserved6, 0, sizeof(s->m_aucReserved6));
  s->m_ucReserved293 = 0;
  std::memset(s->m_aucReserved310, 0, sizeof(s->m_aucReserved310));
  std::memset(s->m_aucReserved330, 0, sizeof(s->m_aucReserved330));
}

// Replaces the stored base only. Shot positions, statistics and the other memory-only members keep
// what they held before.
void CPlayerState::LoadFrom(const StoredPlayer* s) { static_cast<StoredPlayer&>(*this) = *s; }

// ---------------------------------------------------------------------------------------------
// ShotSetting and CRoundState

void ShotSetting::SetAimAngle(float angle) {
  // The angle is stored before ComputeShot runs, so that the target is worked out from the new
  // aim.
  m_fAimAngle = WrapAngleRad(angle);
  g_pGameState->m_Round.ComputeShot();
}

void ShotSetting::ClearSwing() {
  m_fPowerRatio = 0.0f;
  for (float* pair : {m_afSwingA, m_afSwingB, m_afSwingS, m_afSwingC}) pair[0] = pair[1] = 0.0f;
  m_fSideSpin = m_fTopSpin = 0.0f;
}

CRoundState::CRoundState() {
  // Clears everything first; the lines after it set just the members whose default is not zero.
  std::memset(static_cast<void*>(this), 0, sizeof(*this));
  m_ucFirstHole = 18;
  m_ucPlayerCount = 1;
  Vec4_ZeroPoint(m_vTarget);
  Vec4_ZeroPoint(m_vSecond);
  m_fGaugeSpeed = 0.018f;
  Vec4_ZeroPoint(m_avTeamBall[0]);
  Vec4_ZeroPoint(m_avTeamBall[1]);
  MatUnit(m_amTeamBall[0]);
  MatUnit(m_amTeamBall[1]);
  m_adwTeamValue[0] = 1;
  m_adwTeamValue[1] = 1;
  m_nSkinsWinner = -1;
  m_nEpisode = 1;
  m_nMovie = -1;
  ClearStrokeLog();
  ResetHundred();
}

bool CRoundState::IsNotInTeam0(int player) const {
  const uint32_t p = static_cast<uint32_t>(player);
  return m_adwTeam[0][0] != p && m_adwTeam[0][1] != p;
}

int CRoundState::GetTeamPlayer(int t) const {
  // -1 stands for the team whose turn it is.
  if (t == -1) t = static_cast<int>(m_dwCurTeam);
  return static_cast<int>(m_adwTeam[t][m_adwCurMember[t]]);
}

// The current team's member is the one playing now, so its next player is the partner. The other
// team's index was already flipped by SwitchTeam after its last shot and names the next player
// directly.
int CRoundState::GetTeamNextPlayer(int t) const {
  if (static_cast<uint32_t>(t) == m_dwCurTeam) return static_cast<int>(m_adwTeam[t][m_adwCurMember[t] ^ 1u]);
  return static_cast<int>(m_adwTeam[t][m_adwCurMember[t]]);
}

int CRoundState::GetOtherTeamNextPlayer() const {
  const uint32_t other = m_dwCurTeam ^ 1u;
  return static_cast<int>(m_adwTeam[other][m_adwCurMember[other] ^ 1u]);
}

// Ends a team's turn: its members alternate, then the team to play is chosen. A team that has
// holed out drops out, and otherwise the ball farther from the pin goes first.
void CRoundState::SwitchTeam() {
  // Flipped before any return, so the partners alternate even when the same team plays again.
  m_adwCurMember[m_dwCurTeam] ^= 1u;
  if (m_aucTeamHoled[0] && m_aucTeamHoled[1]) return;
  if (m_aucTeamHoled[m_dwCurTeam]) {
    m_dwCurTeam ^= 1u;
    return;
  }
  if (m_aucTeamHoled[m_dwCurTeam ^ 1u]) return;
  // The team whose ball lies farther from the pin plays.
  const Vector4 pin = RoundCourse_GetPinPosition();
  const float d0 = Vec3_Length(Sub(m_avTeamBall[0], pin));
  const float d1 = Vec3_Length(Sub(m_avTeamBall[1], pin));
  // Balls 12 and 8 metres from the pin give the turn to team 0. At equal distances the teams
  // simply change over.
  if (d1 > d0)
    m_dwCurTeam = 1;
  else if (d1 < d0)
    m_dwCurTeam = 0;
  else
    m_dwCurTeam ^= 1u;
}

void CRoundState::ShareTeamStroke() {
  CPlayerState& a = g_pGameState->m_aPlayer[m_adwTeam[m_dwCurTeam][0]];
  CPlayerState& b = g_pGameState->m_aPlayer[m_adwTeam[m_dwCurTeam][1]];
  if (!a.m_ucCounting && !b.m_ucCounting) return;
  // The first member's count is the master and overwrites the partner's: 3 strokes become 4 for
  // both.
  const int16_t strokes = static_cast<int16_t>(a.m_asStrokes[m_ucHole] + 1);
  a.m_asStrokes[m_ucHole] = strokes;
  b.m_asStrokes[m_ucHole] = strokes;
}

void CRoundState::SetTeamBalls(const Vector4& a, const Vector4& b) {
  m_avTeamBall[0] = a;
  m_avTeamBall[1] = b;
  m_adwTeamWord[0] = 0;
  m_adwTeamWord[1] = 0;
  MatUnit(m_amTeamBall[0]);
  MatUnit(m_amTeamBall[1]);
}

void CRoundState::SetTeamBall(int t, float x, float y, float z, float w) {
  m_avTeamBall[t] = Vector4{x, y, z, w};
}

void CRoundState::ResetTeamFlags() {
  m_aucTeamHoled[0] = 0;
  m_aucTeamHoled[1] = 0;
  m_adwTeamValue[0] = 1;
  m_adwTeamValue[1] = 1;
}

void CRoundState::ClearTeamHoleResults(int t) {
  std::fill(std::begin(m_adwTeamHoleResult[t]), std::end(m_adwTeamHoleResult[t]), 0u);
}

// Starts from player number order and sorts by strokes on the given hole, fewest first. Strokes 5,
// 3, 4 give the order 1, 2, 0. A negative hole keeps the number order.
void CRoundState::SetTurnOrder(int hole) {
  m_ucTurnPos = 0;
  const int count = m_ucPlayerCount;
  if (count <= 1) {
    m_aucTurnOrder[0] = 0;
    return;
  }
  for (int i = 0; i < count; ++i) m_aucTurnOrder[i] = static_cast<uint8_t>(i);
  if (hole < 0) return;
  const CPlayerState* players = g_pGameState->m_aPlayer;
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      // Only strictly fewer strokes cause a swap, yet a swap can carry a player past an equal one:
      // 5, 5, 4 ends as 2, 1, 0.
      if (players[m_aucTurnOrder[j]].m_asStrokes[hole] < players[m_aucTurnOrder[i]].m_asStrokes[hole])
        std::swap(m_aucTurnOrder[i], m_aucTurnOrder[j]);
    }
  }
}

void CRoundState::ClearTryResults() {
  std::fill(std::begin(m_anTryResult), std::end(m_anTryResult), 0);
  m_nMissionState = 0;
}

void CRoundState::SetMission(int id) {
  // Results and state of the former mission go first, so the new one starts with no try done.
  ClearTryResults();
  m_nMissionTries = 0;
  m_nMission = id;
}

void CRoundState::SetGatedValue(int v) {
  // While the gate flag is 0 the new value is dropped and the old one stays.
  if (m_ucGateFlag) m_nGatedValue = v;
}

void CRoundState::ClearStrokeLog() {
  m_nStrokeLogCount = 0;
  std::memset(m_aucStrokeLog, 0xFF, sizeof(m_aucStrokeLog));
}

void CRoundState::AppendStrokeLog(uint8_t value) {
  // A full log (or a count restored from a damaged save) takes no more entries.
  if (m_nStrokeLogCount < 0 || m_nStrokeLogCount >= static_cast<int>(sizeof(m_aucStrokeLog))) return;
  m_aucStrokeLog[m_nStrokeLogCount++] = value;
}

// ---------------------------------------------------------------------------------------------
// CGameState

CGameState::CGameState() : m_nLieColumn(0), m_pEditCourseSet(nullptr) {
  // The hole table was constructed with the other members; finish what InitHoles does after that.
  FinishHoleTable();
  for (int i = 0; i < 8; ++i) m_anCardWord[i] = i < 4 ? -1 : 0;
  std::memset(m_aucEditHeader, 0, sizeof(m_aucEditHeader));
}

void CGameState::InitHoles() {
  // Each new HoleInfo draws a random weather that FinishHoleTable then sets to 0. The 18 draws
  // still advance the random sequence.
  for (HoleInfo& hole : m_aHole) hole = HoleInfo();
  FinishHoleTable();
}

void CGameState::FinishHoleTable() {
  m_nLieColumn = 0;
  ClearWeather();
  ClearWind();
  SetPinVariants(0);
  SetHolePars(0);
}

void CGameState::ClearWeather() {
  for (HoleInfo& hole : m_aHole) hole.m_nWeather = 0;
}

void CGameState::ClearWind() {
  for (HoleInfo& hole : m_aHole) {
    hole.m_fWindDir = 0.0f;
    hole.m_ucWindSpeed = 0;
  }
}

void CGameState::SetPinVariants(uint8_t random) {
  // Only the value 1 draws pins; any other argument puts all holes on variant 0.
  for (HoleInfo& hole : m_aHole) hole.m_ucPin = random == 1 ? static_cast<uint8_t>(GameRand() % 3) : 0;
}

void CGameState::SetHolePars(int course) {
  for (int h = 0; h < 18; ++h) m_aHole[h].m_ucPar = static_cast<uint8_t>(MasterData::GetHolePar(course, h));
}

// Draws weather and wind for one hole. Holes must be drawn in ascending order, because the weather
// is tied to that of the hole before.
void CGameState::DrawHoleWind(int course, int hole, int table) {
  const WeatherWindRow* row = MasterData::GetWeatherWind(course, hole, table);
  int r = GameRand() % 100;
  // Lowers the roll by up to 39 on the first hole, which favours the fine end of the table. A
  // negative roll simply stops at the first entry.
  if (hole == 0) r -= GameRand() % 40;
  int w = 0;
  // Subtracts the chances until the roll is used up. With chances 50, 30 and 15, a roll of 70 goes
  // to 20, then -10, and stops at w = 1. If all three are passed, w is 3.
  while (w < 3) {
    r -= row->m_ausChance[w];
    if (r < 1) break;
    ++w;
  }
  if (hole > 0) {
    // The weather changes by at most one step from the previous hole.
    if (w > 0 && GameRand() % 3 == 0) --w;
    const int c = m_aHole[hole - 1].m_nWeather;
    // After a fine hole (0) a drawn 3 is cut to 1; after rain (3) a drawn 0 is raised to 2.
    if (w > c + 1) w = c + 1;
    if (w < c - 1) w = c - 1;
    w = std::clamp(w, 0, 3);
  }
  HoleInfo& info = m_aHole[hole];
  info.m_nWeather = w;
  info.m_ucWindSpeed =
      static_cast<uint8_t>(row->m_usSpeedLo + GameRand() % (row->m_usSpeedHi - row->m_usSpeedLo));
  // The upper bound is exclusive and must differ from the lower one, or the remainder would divide
  // by zero; the same holds for the speed above.
  const int tenths = GameRand() % (row->m_usDirHi - row->m_usDirLo) + row->m_usDirLo;
  // Tenths of a degree become radians: 900 is 90 degrees, about 1.571.
  info.m_fWindDir = WrapAngleRad(static_cast<float>(tenths) * 0.1f * 0.017453292f);
}

// Ids from SAVE_CUSTOM_FIRST_ID on are custom golfers with their own storage. Unused custom ids
// and negative ids read as 0.
int CGameState::GetItemExp(int id, int item) const {
  if (id >= SAVE_CUSTOM_FIRST_ID)
    return m_SaveData.IsCustomIdUsed(id) ? m_SaveData.GetCustomExp(id, item) : 0;
  if (id >= 0) return m_SaveData.GetExp(id, item);
  return 0;
}

// Splits the ids as GetItemExp does; a write to an unused custom id or a negative id is dropped
// silently.
void CGameState::SetItemExp(int id, int item, int value) {
  if (id >= SAVE_CUSTOM_FIRST_ID) {
    if (m_SaveData.IsCustomIdUsed(id)) m_SaveData.SetCustomExp(id, item, value);
    return;
  }
  if (id >= 0) m_SaveData.SetExp(id, item, value);
}
