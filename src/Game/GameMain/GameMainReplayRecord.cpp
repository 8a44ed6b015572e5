// The hole's replay record: written while a single-play stroke-play or tournament hole is played,
// read back stroke by stroke when a stored replay is watched. A stroke keeps what decides its
// outcome: the seed slots and the items' experience at its set-up, the swing and the course's
// animation clocks at its commit. The same seeds give the same shot errors, so the same rests.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/ReplayShotFields.h"
#include "Game/GameMain/AimRules.h"
#include "Game/GameMain/GameMain.h"
#include "Game/ShotInput/ShotInputMgr.h"
#include "Game/ShotInput/ShotInputVtr.h"
#include "Lib/Utillty/MathUtil.h"
#include "Lib/Utillty/RandomSeeds.h"

namespace {

// Frames the replay input waits before it swings and the swing's run to the commit, beyond the
// gauge's and the turn's steps.
constexpr int kReplayLeadFrames = 166;

std::int8_t Point(float v) { return static_cast<std::int8_t>(std::clamp(v, -128.0f, 127.0f)); }

}  // namespace

bool GameMain_RecordsReplay(int playStyle, int gameMode) {
  return playStyle == 0 && (gameMode == GAMEMODE_STROKE || gameMode == GAMEMODE_TOURNAMENT);
}

int GameMain_ReplayLeadFrames(int gaugeSteps, int turnSteps) {
  return std::max(gaugeSteps, turnSteps) + kReplayLeadFrames;
}

void CGameMain::BeginHoleReplay() {
  CGameState& state = *g_pGameState;
  const CRoundState& round = state.m_Round;
  if (!GameMain_RecordsReplay(round.m_nPlayStyle, round.m_nGameMode)) return;
  m_nReplaySlot = state.m_SaveData.ChooseReplaySlot();
  ReplayRecord::ClearScratch();
  RecordReplayHeader();
}

void CGameMain::RecordReplayHeader() {
  const CGameState& state = *g_pGameState;
  const CRoundState& round = state.m_Round;
  const CPlayerState& player = round.GetCurrentPlayer();
  const HoleInfo& hole = state.m_aHole[round.m_ucHole];
  ReplayHeader h{};
  h.m_dwHeader = std::bit_cast<std::uint32_t>(hole.m_fWindDir);
  h.m_ucCourse = round.m_ucCourse;
  h.m_ucHole = round.m_ucHole;
  h.m_ucCharacter = static_cast<std::uint8_t>(player.m_sCharaId);
  h.m_aucByte924[0] = round.m_ucCourseVariant;
  h.m_aucByte924[1] = static_cast<std::uint8_t>(round.m_cCurPlayer);
  h.m_ucByte927 = static_cast<std::uint8_t>(player.m_sVariant);
  h.m_aucByte930[0] = round.m_ucTeeChoice;
  h.m_aucByte930[1] = hole.m_ucPin;
  h.m_aucByte934[0] = hole.m_ucWindSpeed;
  h.m_aucByte934[1] = static_cast<std::uint8_t>(hole.m_nWeather);
  for (int k = 0; k < 4; ++k) h.m_ausItems[k] = static_cast<std::uint16_t>(player.m_asItem[k]);
  ReplayRecord::SetHeader(h);
}

void CGameMain::RecordStrokeStart() {
  CGameState& state = *g_pGameState;
  const CRoundState& round = state.m_Round;
  if (round.m_nPlayStyle != 0) return;
  const CPlayerState& player = round.GetCurrentPlayer();
  const int n = player.GetCurrentHoleStrokes();
  const int id = player.m_sCharaId;
  if (round.m_nGameMode == GAMEMODE_REPLAY) {
    if (const std::uint32_t* seeds = ReplayRecord::GetShotSwing(m_nReplaySlot, n))
      std::memcpy(g_RandomSeedSlots, seeds, sizeof g_RandomSeedSlots);
    if (const std::uint16_t* exp = round.GetReplayShotItems(n))
      for (int k = 0; k < 4; ++k) state.SetItemExp(id, player.m_asItem[k], exp[k]);
    RestoreReplayHeader();
    round.RestoreReplayShotCustom(n, id);  // custom golfers only
    return;
  }
  if (!GameMain_RecordsReplay(round.m_nPlayStyle, round.m_nGameMode)) return;
  ReplayRecord::SetShotSwing(n, g_RandomSeedSlots);
  std::uint16_t exp[4];
  for (int k = 0; k < 4; ++k) exp[k] = static_cast<std::uint16_t>(state.GetItemExp(id, player.m_asItem[k]));
  ReplayRecord::SetShotItems(n, exp);
  RecordReplayHeader();
  ReplayRecord::SetShotCustom(n, id);  // custom golfers only
}

void CGameMain::RestoreReplayHeader() {
  CGameState& state = *g_pGameState;
  ReplayHeader h;
  state.m_Round.GetReplayHeader(&h, nullptr);
  // The round's start checked the header; the hole's wind and weather are what it names.
  if (h.m_ucHole != state.m_Round.m_ucHole || h.m_aucByte934[0] > 10 || h.m_aucByte934[1] > 3) return;
  HoleInfo& hole = state.m_aHole[h.m_ucHole];
  const float windDir = std::bit_cast<float>(h.m_dwHeader);
  if (std::isfinite(windDir)) hole.m_fWindDir = windDir;
  hole.m_ucWindSpeed = h.m_aucByte934[0];
  hole.m_nWeather = h.m_aucByte934[1];
}

void CGameMain::RecordStrokeSwing() {
  CGameState& state = *g_pGameState;
  CRoundState& round = state.m_Round;
  if (round.m_nPlayStyle != 0) return;
  const int n = round.GetCurrentPlayer().GetCurrentHoleStrokes();
  if (round.m_nGameMode == GAMEMODE_REPLAY) {
    std::uint32_t frame, sway;
    float cloud;
    round.GetReplayShotValues(n, &frame, &cloud, &sway);
    // A stroke the record does not hold leaves the course's clocks running as they are.
    if (m_pCourse && round.GetReplayShot(n))
      m_pCourse->SetClocks(static_cast<std::int32_t>(frame), cloud, static_cast<std::int32_t>(sway));
    return;
  }
  if (!GameMain_RecordsReplay(round.m_nPlayStyle, round.m_nGameMode)) return;
  const ShotSetting& shot = round.m_Shot;
  const SaveOptions& options = state.m_SaveData.m_Options;
  ReplayShotSwing swing;
  swing.power = shot.m_fPowerRatio;
  swing.aimAngle = WrapAngleRad(shot.m_fAimAngle);
  swing.gauge = round.GetCurrentPlayer().GetGauge();
  swing.a[0] = Point(shot.m_afSwingA[0]);
  swing.a[1] = Point(shot.m_afSwingA[1]);
  swing.b[0] = Point(shot.m_afSwingB[0]);
  swing.b[1] = Point(shot.m_afSwingB[1]);
  swing.c[0] = Point(shot.m_afSwingC[0]);
  swing.c[1] = Point(shot.m_afSwingC[1]);
  swing.club = round.m_nClub;
  swing.kind = round.m_nClubKind;
  swing.subKind = round.m_nSubKind;
  swing.shotUnit = options.m_ucShotUnit;
  swing.puttUnit = options.m_ucPuttUnit;
  std::uint16_t values16[4];
  std::uint32_t values32[6];
  PackReplayShotSwing(swing, values16, values32);
  // The two per-shot words: the stroke's number and its lie, for a reader of the record.
  ReplayRecord::SetShot(n, values16, values32, static_cast<std::uint16_t>(n),
                        static_cast<std::uint16_t>(round.GetCurrentPlayer().m_nLie));
  if (m_pCourse)
    ReplayRecord::SetShotValues(n, static_cast<std::uint32_t>(m_pCourse->m_nFrame), m_pCourse->m_fCloudFrame,
                                static_cast<std::uint32_t>(m_pCourse->m_nSwayFrame));
}

void CGameMain::RewindReplayClocks() {
  const CRoundState& round = g_pGameState->m_Round;
  CShotInput* active = m_pShotInputMgr ? m_pShotInputMgr->GetActive() : nullptr;
  if (!m_pCourse || !active || active->GetKind() != CShotInput::KIND_VTR) return;
  auto* input = static_cast<CShotInputVtr*>(active);
  const int n = round.GetCurrentPlayer().GetCurrentHoleStrokes();
  if (!input->m_bHaveShot || !round.GetReplayShot(n)) return;
  // Counting the gauge's steps runs the input's power: the swing itself must start from nothing.
  const float power = input->m_fPower;
  const int lead = GameMain_ReplayLeadFrames(input->GetGaugeSteps(), input->GetTurnSteps());
  input->m_fPower = power;
  std::uint32_t frame, sway;
  float cloud;
  round.GetReplayShotValues(n, &frame, &cloud, &sway);
  // The clocks start where they stood the lead's frames before the recorded commit, so that the
  // hand-over's exact values follow on without a jump.
  m_pCourse->SetClocks(static_cast<std::int32_t>(frame), cloud, static_cast<std::int32_t>(sway), lead);
}
