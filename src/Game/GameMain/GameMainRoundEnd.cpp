// The end of a round: what it won (items, golfer and mission bits, a course), the course record of a
// stroke or tournament round, the result screens' load and the golfer on the trophy platform.
#include <algorithm>
#include <cstdio>

#include "Game/Ball/Ball.h"
#include "Game/Camera/GameCamera.h"
#include "Game/Camera/GameCameraMgr.h"
#include "Game/Club/Club.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/RoundSeams.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Overlay/ScreenFade.h"
#include "Game/Pin/Pin.h"
#include "Game/Sound/RoundSoundServices.h"
#include "Game/Result/ResultGet.h"
#include "Game/Result/ResultMgr.h"
#include "GameSystem/GameSystem.h"
#include "Lib/HiG/FrameCounter.h"
#include "Lib/Scene/PlugNode.h"

namespace {

// Save bits are found by adding an index to a base: course 6 is bit 30 + 6 = 36 and item 70 is bit
// 170 + 70 = 240.
constexpr int kBitCourseOpen = 30;
constexpr int kBitItemOwned = 170;
constexpr int kCentreImpactItem = 70;
constexpr int kResultCamera = 36;
constexpr int kPlatformCamera = 35;
constexpr int kTrophyMusic = 35;

CSaveData& Save() { return g_pGameState->m_SaveData; }

// Modes whose round ends in result screens.
bool HasResults(int mode) {
  return (mode >= GAMEMODE_STROKE && mode <= GAMEMODE_SURVIVAL) || mode == GAMEMODE_FINAL_TOURNAMENT;
}

// True only when the play style is 0 and the mode matches, so the same mode under another play
// style does not count.
bool IsSingle(int mode) {
  const CRoundState& round = g_pGameState->m_Round;
  return round.m_nPlayStyle == 0 && round.m_nGameMode == mode;
}

}  // namespace

// Queues an item for the result screens without touching the save. Item 0 marks an empty slot and
// is refused, as are a fifth entry and an item already owned. The loop is needed because a queued
// item has no save bit yet, so the ownership test alone would let it in twice.
bool CGameMain::AddAcqItem(int item) {
  if (item == 0 || m_nAcqItems >= 4 || Save().TestBit(kBitItemOwned + item)) return false;
  for (int i = 0; i < m_nAcqItems; ++i)
    if (m_AcqItems[i] == item) return false;
  m_AcqItems[m_nAcqItems++] = static_cast<std::int16_t>(item);
  return true;
}

// Works like AddAcqItem, but the empty value is -1, since 0 is a usable bit number.
bool CGameMain::AddAcqBit(int bit) {
  if (bit == -1 || m_nAcqBits >= 4 || Save().TestBit(bit)) return false;
  for (int i = 0; i < m_nAcqBits; ++i)
    if (m_AcqBits[i] == bit) return false;
  m_AcqBits[m_nAcqBits++] = bit;
  return true;
}

// Turns the queued rewards into save bits. It walks the whole arrays rather than the counts, so
// unused slots must hold 0 for items and -1 for bits. Each slot is reset after use, and a second
// call therefore sets nothing.
void CGameMain::CommitAcquisitions() {
  CSaveData& save = Save();
  if (m_nAcqCourse >= 0) {
    save.SetBit(kBitCourseOpen + m_nAcqCourse, 1);
    m_nAcqCourse = -1;
  }
  for (std::int16_t& item : m_AcqItems) {
    if (item != 0) save.SetBit(kBitItemOwned + item, 1);
    item = 0;
  }
  for (std::int32_t& bit : m_AcqBits) {
    if (bit != -1) save.SetBit(bit, 1);
    bit = -1;
  }
  m_nAcqItems = 0;
  m_nAcqBits = 0;
}

// May put course 6 in m_nAcqCourse. A place worse than the qualifying places leaves it as it was:
// with 3 places, fourth returns here. A course that is already open is dropped back to -1, so it
// is not announced again.
void CGameMain::CheckTournamentCourse() {
  const CRoundState& round = g_pGameState->m_Round;
  const int t = round.m_ucTournament;
  if (MasterData::GetTournamentQualifyPlaces(t) < round.GetPlayerPlace()) return;
  if (t == 30 || t == 38) m_nAcqCourse = 6;
  if (m_nAcqCourse >= 0 && CSaveData::IsCourseOpen(m_nAcqCourse)) m_nAcqCourse = -1;
}

// Ten missions share one reward list: mission ids 40 to 49 all divide to list 4.
void CGameMain::AddMissionReward() {
  if (!IsSingle(GAMEMODE_MISSION)) return;
  AddAcqItem(Save().GetListReward(g_pGameState->m_Round.GetMissionId() / 10));
}

// Works out what the finished round won. It must run before CommitAcquisitions, because the Add
// methods compare with the bits already saved. Each list holds four entries and later ones are
// refused, so the order of the checks below decides which rewards keep a slot.
void CGameMain::BuildAcquisitionLists() {
  m_nAcqItems = 0;
  m_nAcqBits = 0;
  std::fill(std::begin(m_AcqItems), std::end(m_AcqItems), std::int16_t{0});
  std::fill(std::begin(m_AcqBits), std::end(m_AcqBits), -1);
  const CRoundState& round = g_pGameState->m_Round;
  // For other play styles both lists stay empty, which the reset above has already ensured.
  if (round.m_nPlayStyle != 0) return;
  const int mode = round.m_nGameMode;
  const CPlayerState* players = g_pGameState->m_aPlayer;
  if (mode == GAMEMODE_SURVIVAL) {
    // The length of the stroke log is the number of opponents beaten. At exactly 70, save bit 1 is
    // queued on top of the survival item.
    const int beaten = round.m_nStrokeLogCount;
    AddAcqItem(Save().GetSurvivalReward(beaten));
    if (beaten == 70) AddAcqBit(1);
  }
  if (mode == GAMEMODE_TOURNAMENT) CheckTournamentCourse();
  if (mode == GAMEMODE_TOURNAMENT || mode == GAMEMODE_FINAL_TOURNAMENT) {
    const int t = round.m_ucTournament;
    const int s = round.m_usTournamentValue;
    // Tournaments other than 41 go by the final place: first earns the item and the golfer bit,
    // second and third the bit alone. Tournament 41 compares the two players' totals, where the
    // higher one wins, and gives its item only when s is 11.
    if (t != 41) {
      const int place = round.GetPlayerPlace();
      if (place == 1) AddAcqItem(Save().FindNewReward(t));
      if (place < 4) AddAcqBit(Save().GetGolferUnlockBit(t, s));
    } else if (players[0].m_sTotal > players[1].m_sTotal) {
      AddAcqBit(Save().GetGolferUnlockBit(t, s));
      if (s == 11) AddAcqItem(Save().FindNewReward(t));
    }
  }
  if (mode == GAMEMODE_STROKE || mode == GAMEMODE_TOURNAMENT)
    AddAcqItem(Save().GetCourseScoreReward(round.m_ucCourse, round.GetCurrentPlayer().m_sTotal));
  // The counter stays at 100 or more in later rounds too; the ownership test in AddAcqItem is what
  // stops the item from being won again.
  if ((mode == GAMEMODE_STROKE || mode == GAMEMODE_TOURNAMENT || mode == GAMEMODE_SURVIVAL ||
       mode == GAMEMODE_FINAL_TOURNAMENT) &&
      Save().GetCounter() >= 100)
    AddAcqItem(kCentreImpactItem);
}

// Folds the current player's round into the saved record of its course. It adds to both the
// player's stats and the record, so it must run once per round: a second call would count the same
// strokes twice.
void CGameMain::UpdateCourseRecord() {
  const CRoundState& round = g_pGameState->m_Round;
  CPlayerState& player = round.GetCurrentPlayer();
  CourseRecord stats = player.GetStats();
  for (int i = 0; i < round.m_ucHoleCount; ++i) {
    // Wraps past the last hole: with first hole 9, i = 8 gives hole 17 and i = 9 gives hole 0.
    const int h = (round.m_ucFirstHole + i) % 18;
    stats.m_nStrokes += player.m_asStrokes[h];
    stats.m_nPutts += player.m_asPutts[h];
  }
  player.SetStats(stats);
  CourseRecord& record = *Save().GetRecord(round.m_ucCourse);
  // Must be read before m_nRounds grows. On a first round the best values are stored outright,
  // since comparing with an unused record could keep a best that nobody played.
  const bool first = record.m_nRounds == 0;
  const int total = player.m_sTotal;
  record.m_nRounds += 1;
  record.m_nHoles += round.m_ucHoleCount;
  record.m_nStrokes += stats.m_nStrokes;
  record.m_nPutts += stats.m_nPutts;
  record.m_nCount4 += stats.m_nCount4;
  record.m_nBestTotal = first ? total : std::min(record.m_nBestTotal, total);
  record.m_nTotalSum += total;
  // Taken from the running sum, not from the old average, so rounding does not build up: a sum of
  // -3 over 2 rounds gives -1.5. The increment above keeps the divisor from being 0.
  record.m_fAverageTotal = static_cast<float>(record.m_nTotalSum) / static_cast<float>(record.m_nRounds);
  record.m_fPuttsPerHole =
      record.m_nHoles ? static_cast<float>(record.m_nPutts) / static_cast<float>(record.m_nHoles) : 0.0f;
  // For these three statistics the larger value is the better one. Index 1 is a distance, where
  // smaller is better, and is handled below.
  for (int k : {0, 2, 3})
    record.m_afStat[k] = first ? stats.m_afStat[k] : std::max(record.m_afStat[k], stats.m_afStat[k]);
  // The nearest approach reads 0 while a round has none: it never replaces a kept one.
  const float nearest = stats.m_afStat[1];
  // A kept 0 means no approach yet, so a positive value replaces it. A kept 3.5 gives way to 2.0
  // but not to 0. The first round stores its value even when that is 0.
  if (first || (nearest > 0.0f && (record.m_afStat[1] == 0.0f || nearest < record.m_afStat[1])))
    record.m_afStat[1] = nearest;
  for (int k = 0; k < 12; ++k) record.m_anStatSum[k] += stats.m_anStatSum[k];
}

// Copies the pending rewards to the result screens. The old entries are cleared first so that an
// earlier round's wins are not shown again. The pending lists stay filled here, because
// CommitAcquisitions still needs them.
void CGameMain::HandAcquisitionsToResults() {
  ResultGet_ClearItems();
  ResultGet_ClearChars();
  ResultGet_ClearCourses();
  if (m_nAcqCourse >= 0) ResultGet_AddCourse(m_nAcqCourse);
  for (int i = 0; i < m_nAcqItems && i < 4; ++i)
    if (m_AcqItems[i] != 0) ResultGet_AddItem(m_AcqItems[i]);
  // The golfer bits are the golfers' ids.
  for (int i = 0; i < m_nAcqBits && i < 4; ++i)
    if (m_AcqBits[i] != -1) ResultGet_AddChar(m_AcqBits[i]);
}

// Closes the round and prepares the result load. It returns unchanged until the fade is over and
// the load job is idle or finished; rebuilding the load list while the job still runs would pull
// it from under the job.
void CGameMain::StepRoundEnd() {
  if (m_pFade && !m_pFade->IsFinished()) return;
  if (m_LoadJob.m_nState != JOB_IDLE && m_LoadJob.m_nState != JOB_FINISHED) return;
  CRoundState& round = g_pGameState->m_Round;
  if (round.m_nPlayStyle == 0 &&
      (round.m_nGameMode == GAMEMODE_STROKE || round.m_nGameMode == GAMEMODE_TOURNAMENT) &&
      round.m_ucCourse < 7) {
    const CPlayerState& player = round.GetCurrentPlayer();
    // Needs both scores below par: -2 now and a saved best of -1 on the other course open course
    // 6, while a saved best of 0 does not.
    if (m_nAcqCourse < 0 && !CSaveData::IsCourseOpen(6) && player.m_sTotal < 0) {
      // An under-par round here after one on another course of the edition opens course 6.
      for (int i = 0; i < 2; ++i) {
        const int c = MasterData::GetAvailableCourse(i);
        if (c == round.m_ucCourse) continue;
        const CourseRecord* record = Save().GetRecord(c);
        if (record && record->m_nRounds >= 1 && record->m_nBestTotal < 0) {
          m_nAcqCourse = 6;
          break;
        }
      }
    }
    UpdateCourseRecord();
  }
  // Comes after the course check above, which may have just set m_nAcqCourse.
  HandAcquisitionsToResults();
  if (!m_pResultMgr && HasResults(round.m_nGameMode)) m_pResultMgr = new CResultMgr;
  for (int p = 0; p < kPlayers; ++p) {
    if (CCharacter* golfer = m_pCharas[p]) {
      golfer->m_bVisible = 0;
      // The qualified name matters: the golfer also has CModelNode::SetMode, which StepResults
      // uses for something else.
      golfer->CCharaIK::SetMode(-1);
      golfer->m_nAction = 11;
    }
    if (m_pClubs[p]) m_pClubs[p]->DetachAll();
    if (m_pBalls[p]) m_pBalls[p]->Hide();
  }
  // The golfers and clubs leave the picture, so their shadows must go too. Only the pin's pole is
  // put back, as the pin stays visible.
  if (m_pShadowNode) {
    m_pShadowNode->m_Model.ClearShadowObjects();
    if (m_pPin && m_pPin->m_pPole) m_pShadowNode->m_Model.AddShadowObject(&m_pPin->m_pPole->m_Model);
  }
  if (m_pPin) m_pPin->SetVisible(1);
  ClearLoadList();
  AddLoad(LOAD_RESULT);
  AddLoad(LOAD_END);
  // StepResultLoad takes the idle state as "not started yet". Left at finished, the job would be
  // skipped and the result data never loaded.
  m_LoadJob.m_nState = JOB_IDLE;
  if (m_pCameraMgr) m_pCameraMgr->SetCamera(kResultCamera);
  RequestStep(STEP_RESULT_LOAD);
}

// Runs the load in two phases: idle after eight frames starts the list, and finished resets the
// job and moves on. In between, each call simply returns.
void CGameMain::StepResultLoad() {
  if (m_nStepFrame < 8) return;
  if (m_LoadJob.m_nState == JOB_IDLE) {
    m_LoadJob.m_nState = JOB_RUN_LIST;
    return;
  }
  if (m_LoadJob.m_nState != JOB_FINISHED) return;
  m_LoadJob.m_nState = JOB_IDLE;
  ClearLoadList();
  if (m_pFade) m_pFade->Start(2, 60, 0, 0);
  RequestStep(STEP_RESULTS);
  if (IRoundSound* sound = GetRoundSound()) {
    // Banks 0 and 1 are left out and may keep sounding.
    for (int bank = 2; bank <= 13; ++bank) sound->StopBank(bank);
    sound->StopMusic();
  }
}

// Polls the result screens and reacts to two of them: the winner screen sets up the trophy
// platform, and the finished state commits the rewards and picks the next step by mode.
void CGameMain::StepResults() {
  if (m_nStepFrame < 15 || (m_pFade && !m_pFade->IsFinished())) return;
  const int screen = ResultMgr_CurrentScreen(m_pResultMgr);
  CRoundState& round = g_pGameState->m_Round;
  if (screen == RESULT_WINNER) {
    if (m_pChara) {
      m_pChara->m_bVisible = 1;
      m_pChara->CModelNode::SetMode(3);
      m_pChara->m_nActionParam = 4;
      m_pChara->m_nActionWord2 = 0;
      m_pChara->SetMotion(0, 0);
      m_pChara->m_Frame.m_nState = CFrameCounter::kPlaying;
    }
    if (m_pCourse) m_pCourse->SetVisible(false);
    if (m_pPin) m_pPin->SetVisible(0);
    const TournamentRecord* record = MasterData::GetTournamentByte(round.m_ucTournament);
    // The camera path belongs to the tournament's trophy, numbered like its model.
    const int p = record ? static_cast<std::uint8_t>(record->m_cOrder) : 0;
    char path[64];
    std::snprintf(path, sizeof path, "result/platform/t_%02d/t_%02d.cam", p, p);
    if (m_pCameraMgr) {
      if (CCamera* camera = m_pCameraMgr->GetCamera(kPlatformCamera)) camera->LoadPlug(path);
      m_pCameraMgr->SetCamera(kPlatformCamera);
    }
    GameBgm_Stop();
    GameBgm_Play(kTrophyMusic);
    RequestStep(STEP_CHARA_SHOW);
    return;
  }
  if (screen != RESULT_FINISHED) return;
  // Done before the branches below, so each of those exits finds the new bits already set.
  CommitAcquisitions();
  const int mode = round.m_nGameMode;
  if (round.m_nPlayStyle == 0 && (mode == GAMEMODE_TOURNAMENT || mode == GAMEMODE_FINAL_TOURNAMENT)) {
    RequestStep(STEP_TOURNAMENT_NEXT);
  } else if (round.m_nPlayStyle == 0 && mode == GAMEMODE_MISSION) {
    if (m_pInpaneMgr) m_pInpaneMgr->SetResultMessage(-1);
    // Mission 99 ends the hole through a fade, while the others go on to the mission result step.
    if (round.GetMissionId() == 99) {
      // The last mission is done.
      if (m_pInpaneMgr) m_pInpaneMgr->SetDispMode(0);
      m_bHoleDecided = true;
      if (m_pFade) m_pFade->Start(1, 60, 0, 0);
      RequestStep(STEP_HOLE_END);
    } else {
      if (m_pInpaneMgr) m_pInpaneMgr->SetMissionWinMessage(2);
      RequestStep(STEP_MISSION_RESULT);
    }
  } else if (round.m_nPlayStyle == 0 && mode == GAMEMODE_SURVIVAL) {
    if (m_pFade) m_pFade->Start(1, 60, 0, 0);
    RequestStep(STEP_SURVIVAL_NEXT);
  } else {
    if (m_pFade) m_pFade->Start(1, 60, 0, 0);
    m_nExitScene = SCENE_MAIN_MENU;
  }
}

// Holds the golfer on the platform until the result screens finish. The matrix is set to identity
// on each call, which keeps the golfer at the origin whatever moved it in between.
void CGameMain::StepCharaShow() {
  if (m_pChara) {
    Matrix4& m = *m_pChara->GetMatrix();
    MatUnit(m);
  }
  if (m_nStepFrame < 15 || ResultMgr_CurrentScreen(m_pResultMgr) != RESULT_FINISHED) return;
  // StepRoundEnd had set this mode to -1 for the golfers.
  for (CCharacter* golfer : m_pCharas)
    if (golfer) golfer->CCharaIK::SetMode(7);
  RequestStep(STEP_TOURNAMENT_NEXT);
}
