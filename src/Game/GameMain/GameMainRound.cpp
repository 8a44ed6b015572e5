// The round's set-up before its first step: records cleared for the game mode, a replay's start read
// back from its save slot, a suspended round resumed; then step 0, which orders the players, draws the
// pins, the weather and the winds, and queues the first hole's loads.
#include <cmath>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameMain/GameMain.h"
#include "GameRand.h"
#include "Lib/Utillty/RandomSeeds.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

constexpr float kPi = 3.14159265f;

// Radians wrapped into -pi..pi.
float WrapPi(float a) {
  while (a > kPi) a -= 2.0f * kPi;
  while (a < -kPi) a += 2.0f * kPi;
  return a;
}

// The start of a watched replay as its save slot holds it. The header bytes the round's recording
// writes: 924 layout variant and current player, 927 colour variant, 930 tee choice and pin variant,
// 934 wind speed and weather class, the header word the wind direction's float; the first shot's
// swing words are the seed slots and its item words the items' experience values.
struct ReplayStart {
  int course, hole, layout, player, tee, pin, windSpeed, weather, character, variant;
  float windDir;
  std::uint16_t items[4];
  std::uint16_t itemExp[4];
  std::uint32_t seeds[kRandomSeedSlotCount];
};

// Reads the slot's start; false (one log line) when a value used as an index or in a file name lies
// outside its range: the save block is outside data.
bool ReadReplayStart(const CRoundState& round, int slot, ReplayStart* out, ReplayCustomCopy* custom) {
  ReplayHeader h;
  round.GetReplayHeader(&h, custom);
  *out = ReplayStart{};
  out->course = h.m_ucCourse;
  out->hole = h.m_ucHole;
  out->layout = h.m_aucByte924[0];
  out->player = h.m_aucByte924[1];
  out->variant = h.m_ucByte927;
  out->tee = h.m_aucByte930[0];
  out->pin = h.m_aucByte930[1];
  out->windSpeed = h.m_aucByte934[0];
  out->weather = h.m_aucByte934[1];
  out->character = h.m_ucCharacter;
  std::memcpy(&out->windDir, &h.m_dwHeader, sizeof out->windDir);
  std::memcpy(out->items, h.m_ausItems, sizeof out->items);
  if (const std::uint16_t* exp = round.GetReplayShotItems(0))
    std::memcpy(out->itemExp, exp, sizeof out->itemExp);
  if (const std::uint32_t* seeds = ReplayRecord::GetShotSwing(slot, 0))
    std::memcpy(out->seeds, seeds, sizeof out->seeds);
  bool fits = slot >= 0 && slot < SAVE_REPLAYS && out->course < 8 && out->hole < 18 && out->layout < 2 &&
              out->player < 4 && out->pin < 3 && out->windSpeed <= 10 && out->weather < 4 &&
              out->character < SAVE_CUSTOM_FIRST_ID + SAVE_CUSTOM_SLOTS && out->variant < 4 &&
              std::isfinite(out->windDir);
  for (std::uint16_t item : out->items) fits = fits && item < 100;
  if (!fits) AppLog("round: replay %d is damaged and is not played\n", slot);
  return fits;
}

}  // namespace

void CGameMain::InitRound() {
  CGameState& state = *g_pGameState;
  CRoundState& round = state.m_Round;
  if (round.m_ucPlayerCount < 1 || round.m_ucPlayerCount > 4) round.m_ucPlayerCount = 1;
  round.m_nSystemValue = 0;
  // The round's shot counter: its dead-centre shots.
  round.m_nCentreImpacts = 0;
  for (CPlayerState& player : state.m_aPlayer) {
    player.SetGauge(100.0f);
    player.ClearScores();
    for (std::int16_t& result : player.m_asResult) result = 0;
    player.m_nSkins = 0;
    player.ClearStats();
  }
  round.ResetHundred();
  const bool single = round.m_nPlayStyle == 0;
  if (!single && round.m_nGameMode == GAMEMODE_SUDDENDEATH) {
    for (int p = 0; p < round.m_ucPlayerCount; ++p) state.m_aPlayer[p].m_asResult[0] = 1;
    round.m_nSuddenDeathValue = round.m_ucPlayerCount;
  } else if (single && round.m_nGameMode == GAMEMODE_REPLAY) {
    m_nReplaySlot = round.m_nReplaySlot;
    ReplayStart start;
    ReplayCustomCopy custom;
    if (!ReadReplayStart(round, m_nReplaySlot, &start, &custom)) {
      // Nothing of a damaged replay is played: the round leaves for the main menu.
      m_nReplayStrokes = 0;
      NoteLoadFailure();
      return;
    }
    round.m_ucCourse = static_cast<std::uint8_t>(start.course);
    round.m_ucHole = static_cast<std::uint8_t>(start.hole);
    round.m_ucCourseVariant = static_cast<std::uint8_t>(start.layout);
    round.m_cCurPlayer = static_cast<std::int8_t>(start.player);
    round.m_ucTeeChoice = static_cast<std::uint8_t>(start.tee);
    std::memcpy(g_RandomSeedSlots, start.seeds, sizeof start.seeds);
    HoleInfo& hole = state.m_aHole[start.hole];
    hole.m_ucPin = static_cast<std::uint8_t>(start.pin);
    hole.m_fWindDir = start.windDir;
    hole.m_ucWindSpeed = static_cast<std::uint8_t>(start.windSpeed);
    hole.m_nWeather = start.weather;
    CPlayerState& player = state.m_aPlayer[0];
    player.m_sCharaId = static_cast<std::int16_t>(start.character);
    player.m_sVariant = static_cast<std::int16_t>(start.variant);
    for (int k = 0; k < 4; ++k) {
      m_SavedItems[k] = player.m_asItem[k];
      player.m_asItem[k] = static_cast<std::int16_t>(start.items[k]);
      m_SavedItemExp[k] = state.GetItemExp(start.character, start.items[k]);
      state.SetItemExp(start.character, start.items[k], start.itemExp[k]);
    }
    if (start.character >= SAVE_CUSTOM_FIRST_ID) {
      ReplayRecord::CopyCustom(start.character, &m_SavedCustom);
      if (std::uint8_t* look = state.m_SaveData.GetCustomLook(start.character)) {
        std::memcpy(m_aucSavedLook, look, sizeof m_aucSavedLook);
        std::memcpy(look, custom.m_aucLook, sizeof custom.m_aucLook);
      }
    }
    m_bReplayApplied = true;
    const SaveOptions& options = state.m_SaveData.m_Options;
    m_aucSavedOptions[0] = options.m_ucShotUnit;
    m_aucSavedOptions[1] = options.m_ucPuttUnit;
    m_nReplayStrokes =
        state.m_SaveData.GetReplayStrokes(m_nReplaySlot, MasterData::GetHolePar(start.course, start.hole));
  } else if (single &&
             (round.m_nGameMode == GAMEMODE_SURVIVAL || round.m_nGameMode == GAMEMODE_FINAL_TOURNAMENT)) {
    for (int k = 0; k < 4; ++k) m_SavedItems[k] = state.m_aPlayer[1].m_asItem[k];
  }
}

void CGameMain::InitRoundResume() {
  CGameState& state = *g_pGameState;
  CRoundState& round = state.m_Round;
  if (round.m_ucResume) {
    const bool single = round.m_nPlayStyle == 0;
    const int mode = round.m_nGameMode;
    if (single && (mode == GAMEMODE_STROKE || mode == GAMEMODE_TOURNAMENT))
      m_nReplaySlot = state.m_SaveData.ChooseReplaySlot();
    if (single && (mode == GAMEMODE_STROKE || mode == GAMEMODE_TOURNAMENT || mode == GAMEMODE_SURVIVAL ||
                   mode == GAMEMODE_REPLAY || mode == GAMEMODE_FINAL_TOURNAMENT))
      m_bItemChecks = true;
    state.ResumeSuspendedRound();
    round.m_ucResume = 0;
    m_bResumed = true;
    AppLog("round: resumed the suspended round at course %d, hole %d\n", round.m_ucCourse, round.m_ucHole);
  }
  ClearResumeRecord();
}

void CGameMain::ClearResumeRecord() {
  const CRoundState& round = g_pGameState->m_Round;
  SuspendArea& area = g_pGameState->m_SaveData.m_Suspend;
  SuspendSlotHead* head = nullptr;
  if (round.m_nPlayStyle == 0) {
    switch (round.m_nGameMode) {
      case GAMEMODE_STROKE:
        head = &area.m_Stroke.m_Head;
        break;
      case GAMEMODE_TOURNAMENT:
      case GAMEMODE_FINAL_TOURNAMENT:
        head = &area.m_Tournament.m_Head;
        break;
      case GAMEMODE_SURVIVAL:
        head = &area.m_Survival.m_Head;
        break;
      default:
        break;
    }
  } else {
    switch (round.m_nGameMode) {
      case GAMEMODE_STROKE:
        head = &area.m_MultiStroke.m_Head;
        break;
      case GAMEMODE_MATCH:
        head = &area.m_MultiMatch.m_Head;
        break;
      case GAMEMODE_BESTBALL:
        head = &area.m_BestBall.m_Base.m_Head;
        break;
      case GAMEMODE_FOURSOME:
        head = &area.m_Foursome.m_Base.m_Head;
        break;
      case GAMEMODE_SUDDENDEATH:
        head = &area.m_SuddenDeath.m_Base.m_Head;
        break;
      case GAMEMODE_SKINS:
        head = &area.m_MultiSkins.m_Head;
        break;
      default:
        break;
    }
  }
  if (head) head->m_ucInUse = 0;
}

void CGameMain::SetUpMissionHole(int m) {
  CGameState& state = *g_pGameState;
  CRoundState& round = state.m_Round;
  const MissionRecord* mission = MasterData::GetMission(m);
  if (!mission) return;
  round.m_ucCourse = static_cast<std::uint8_t>(mission->m_nCourse);
  round.m_ucHole = static_cast<std::uint8_t>(mission->m_nHole);
  round.m_ucCourseVariant = 0;
  HoleInfo& hole = state.m_aHole[round.m_ucHole];
  hole.m_nWeather = MasterData::GetMissionWeather(m);
  hole.m_ucPin = static_cast<std::uint8_t>(mission->m_nKind);
  if (mission->m_nTeeChoice >= 0) {
    round.m_ucTeeChoice = static_cast<std::uint8_t>(mission->m_nTeeChoice);
    round.GetCurrentPlayer().m_ucOnTee = 1;
  }
  // A wind the record leaves open (-1) is drawn: speed before direction.
  const int speed = mission->m_anMinusOne[0];
  hole.m_ucWindSpeed = static_cast<std::uint8_t>(speed == -1 ? GameRand() % 11 : speed);
  const int degrees = mission->m_anMinusOne[1] == -1 ? GameRand() % 360 : mission->m_anMinusOne[1];
  hole.m_fWindDir = WrapPi(static_cast<float>(degrees) * kPi / 180.0f);
}

void CGameMain::DrawRoundWinds() {
  const CRoundState& round = g_pGameState->m_Round;
  for (std::int16_t h = 0; h < 18; ++h) {
    g_pGameState->DrawHoleWind(round.m_ucCourse, h, round.m_ucCourseVariant & 1);
    ApplyWeatherItems(h, false);
  }
}

void CGameMain::StepRoundStart() {
  CGameState& state = *g_pGameState;
  CRoundState& round = state.m_Round;
  const bool single = round.m_nPlayStyle == 0;
  const int mode = round.m_nGameMode;
  if (m_bLoadFailed) {
    // Set-up found nothing to play (a damaged replay): straight on to the hole's wait, which leaves.
    ClearLoadList();
    AddLoad(LOAD_END);
    RequestStep(STEP_HOLE_WAIT);
    return;
  }
  if (!m_bResumed) {
    if (!single && mode == GAMEMODE_FOURSOME) {
      int members[2] = {0, 0};
      for (int p = 0; p < kPlayers; ++p) {
        // The team byte; players of neither team are left out.
        const int team = state.m_aPlayer[p].m_aucByte328[0];
        if ((team == 0 || team == 1) && members[team] < 2) round.SetTeamPlayer(team, members[team]++, p);
      }
      round.m_dwCurTeam = 0;
      m_nActivePlayer = round.GetTeamPlayer(0);
      round.m_cCurPlayer = static_cast<std::int8_t>(m_nActivePlayer);
    } else {
      round.SetTurnOrder(-1);
      round.m_cCurPlayer = static_cast<std::int8_t>(round.m_aucTurnOrder[0]);
      m_nActivePlayer = round.m_cCurPlayer;
      m_nNextPlayer = -1;
    }
    round.GetCurrentPlayer().ClearShotCounts();
  } else {
    m_nActivePlayer = round.m_cCurPlayer;
  }

  if (single && (mode == GAMEMODE_TRAINING || mode == GAMEMODE_TESTPLAY))
    state.SetPinVariants(0);
  else if (!(single && mode == GAMEMODE_REPLAY) && !m_bResumed)
    state.SetPinVariants(round.m_ucCourse < 7 ? 1 : 0);

  if (single && mode == GAMEMODE_MISSION) {
    SetUpMissionHole(round.GetMissionId());
  } else if (single && mode == GAMEMODE_REPLAY) {
    // The replay's own weather and wind, read at set-up.
  } else if (single && mode == GAMEMODE_TESTPLAY) {
    HoleInfo& hole = state.m_aHole[round.m_ucHole];
    hole.m_nWeather = 0;
    hole.m_ucWindSpeed = 0;
    hole.m_fWindDir = 0.0f;
  } else if (!m_bResumed) {
    DrawRoundWinds();
  }

  if (single && (mode == GAMEMODE_SURVIVAL || mode == GAMEMODE_FINAL_TOURNAMENT)) {
    // The rival plays with its own club set and ball and no accessories, whatever player slot 2 held
    // before (the set-up's defaults, a multi-player round's golfer); the round's end gives them back.
    CPlayerState& rival = state.m_aPlayer[1];
    rival.m_asItem[0] = static_cast<std::int16_t>(MasterData::GetRivalClubSet(rival.m_sCharaId));
    rival.m_asItem[1] = static_cast<std::int16_t>(MasterData::GetRivalBall(rival.m_sCharaId));
    rival.m_asItem[2] = 0;
    rival.m_asItem[3] = 0;
  }

  ClearLoadList();
  AddLoad(LOAD_HUD);
  AddLoad(LOAD_EFFECTS);
  const int a = m_nActivePlayer;
  if (round.m_ucPlayerCount <= 1) {
    for (int id : {LOAD_BALL, LOAD_CLUB, LOAD_EQUIP_EFFECTS, LOAD_CHARA, LOAD_ANIME})
      AddLoad(static_cast<std::int16_t>(id + a));
    AddLoad(LOAD_HOLE);
  } else {
    for (int p = 0; p < round.m_ucPlayerCount; ++p) AddLoad(static_cast<std::int16_t>(LOAD_BALL + p));
    AddLoad(LOAD_HOLE);
    for (int id : {LOAD_CHARA, LOAD_ANIME, LOAD_CLUB, LOAD_EQUIP_EFFECTS})
      AddLoad(static_cast<std::int16_t>(id + a));
  }
  AddLoad(LOAD_END);
  RequestStep(STEP_HOLE_WAIT);
}
