// The head-up display manager: its panes' creation, texture load and release, the main-pane switch,
// the forwarding operations and the players' snapshot.
#include "Game/Inpane/InpaneMgr.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraRound.h"
#include "Game/GameData/GameState.h"
#include "Game/Inpane/ColorFader.h"
#include "Game/Inpane/InpaneCore.h"
#include "Game/Inpane/InpaneMain.h"
#include "Game/Inpane/InpanePanes.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/PackDir.h"
#include "Lib/File/Slz.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/CameraNode.h"
#include "qmk/qmkBase/DebugPrint.h"

std::int32_t CInpaneMgr::s_nDispModeApplied = 0;
// Matches the m_nMainSet that CreatePanes stores, so no switch is pending until SelectMainPane
// asks for one.
std::int32_t CInpaneMgr::s_nMainSetRequested = 1;

namespace {

using PaneSlot = CInpaneCore* CInpaneMgr::*;
// GetPane's numbering is the order of this table, and clearing, loading, reloading and releasing
// all walk it. A pane member left out would miss all of these. The main panes are not in it, so
// each walk treats them separately.
constexpr PaneSlot kList[CInpaneMgr::kPanes] = {
    &CInpaneMgr::m_pRemain,       &CInpaneMgr::m_pPlayerList,  &CInpaneMgr::m_pCenter,
    &CInpaneMgr::m_pResult,       &CInpaneMgr::m_pTotal,       &CInpaneMgr::m_pScoreCard,
    &CInpaneMgr::m_pRanking,      &CInpaneMgr::m_pSkinsScore,  &CInpaneMgr::m_pSpare,
    &CInpaneMgr::m_pTrainingShot, &CInpaneMgr::m_pHoleSetting, &CInpaneMgr::m_pMissionWin,
    &CInpaneMgr::m_pEasyDisp,
};

// Null while there is no game state; callers have to test it, or use RoundGameMode, which then
// answers stroke play.
CRoundState* Round() { return g_pGameState ? &g_pGameState->m_Round : nullptr; }
int RoundGameMode() { return Round() ? Round()->m_nGameMode : GAMEMODE_STROKE; }

// The archive a game mode loads between archives 0 and 2; -1 for none.
int ModeArchive(int mode) {
  switch (mode) {
    case GAMEMODE_SKINS:
      return INPANE_ARC_SKINS;
    case GAMEMODE_TOURNAMENT:
      return INPANE_ARC_RANKING;
    case GAMEMODE_TRAINING:
    case GAMEMODE_TESTPLAY:
      return INPANE_ARC_TRAINING;
    default:
      return -1;
  }
}

void Link(CInpaneCore* pane) {
  if (pane) g_TaskList.Insert(pane, CInpaneMgr::kTaskPriority);
}

// The archive lines go to the debug output and to the application log.
void Report(const char* line) {
  DebugPrintf("%s", line);
  AppLog("%s", line);
}

// Height is left out: points 3 apart in x and 4 in z are 5 apart however far they differ in y.
float Horizontal(const Vector4& a, const Vector4& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

void CInpaneBeginNode::Draw() { g_GsMemoryMgr.SetSimpleAddressCalc(true); }
void CInpaneEndNode::Draw() { g_GsMemoryMgr.SetSimpleAddressCalc(false); }

namespace {
// Set by the constructor, so the newest manager is the current one.
CInpaneMgr* g_pCurrentInpaneMgr = nullptr;
}  // namespace

CInpaneMgr* CInpaneMgr::GetCurrent() { return g_pCurrentInpaneMgr; }

CInpaneMgr::CInpaneMgr() {
  g_pCurrentInpaneMgr = this;
  m_pBeginNode = GAME_NEW CInpaneBeginNode;
  m_pEndNode = GAME_NEW CInpaneEndNode;
  // The far-apart priorities place the pair at the two ends of the display node's children, so the
  // address mode is switched on and off again around whatever has a priority between them.
  m_pBeginNode->SetPriority(-100000);
  m_pEndNode->SetPriority(100000);
  if (ICameraRound* round = GetCameraRound())
    if (CSceneNode* hud = round->GetCameraNode(1)) {
      hud->AddChild(m_pBeginNode);
      hud->AddChild(m_pEndNode);
    }
  CreatePanes();
}

CInpaneMgr::~CInpaneMgr() {
  // Cleared only if it still points here, so destroying an older manager does not drop a newer
  // one.
  if (g_pCurrentInpaneMgr == this) g_pCurrentInpaneMgr = nullptr;
  CPriorityList::Unlink(this);
  ReleasePanes();
  delete m_pBeginNode;
  delete m_pEndNode;
}

// Null has two meanings here: n is out of range, or this game mode did not make the pane.
CInpaneCore* CInpaneMgr::GetPane(int n) const { return n >= 0 && n < kPanes ? this->*kList[n] : nullptr; }

// The cast holds because CreatePanes puts nothing but a CInpaneMain in slot 0.
CInpaneMain* CInpaneMgr::GetContainer() const { return static_cast<CInpaneMain*>(m_pMain[0]); }

// Only the container is tested; slot must be a valid CInpaneMain::Sub below SUB_COUNT. The result
// can still be null, as for the mission pane outside its mode.
CInpaneCore* CInpaneMgr::SubPane(int slot) const {
  CInpaneMain* container = GetContainer();
  return container ? container->m_pSub[slot] : nullptr;
}

// Every pointer is cleared before the first pane is made, so panes the mode does not use stay
// null, and the rest of the class relies on that test.
void CInpaneMgr::CreatePanes() {
  InitCycleColors();
  // Clears raw bytes, so the snapshot type has to stay plain data without constructors or virtual
  // methods.
  std::memset(static_cast<void*>(m_Snapshot), 0, sizeof m_Snapshot);
  s_nMainSetRequested = 1;
  // Set 1 has no pane behind it, since m_pMain[1] stays null: the display starts with no main
  // pane, and choosing set 1 later takes the main pane away.
  m_nMainSet = 1;
  m_pMainPane = nullptr;
  m_pMain[0] = m_pMain[1] = nullptr;
  for (PaneSlot slot : kList) this->*slot = nullptr;

  m_pMain[0] = GAME_NEW CInpaneMain;
  m_pRemain = InpaneMakers_Make(PANE_REMAIN);
  m_pCenter = InpaneMakers_Make(PANE_CENTER);
  m_pResult = InpaneMakers_Make(PANE_RESULT);
  m_pTotal = InpaneMakers_Make(PANE_TOTAL);
  m_pEasyDisp = InpaneMakers_Make(PANE_EASY_DISP);
  if (Round() && Round()->m_nPlayStyle == 1) m_pPlayerList = InpaneMakers_Make(PANE_PLAYER_LIST);
  switch (RoundGameMode()) {
    case GAMEMODE_SKINS:
      m_pSkinsScore = InpaneMakers_Make(PANE_SKINS_SCORE);
      break;
    case GAMEMODE_TOURNAMENT:
      m_pRanking = InpaneMakers_Make(PANE_RANKING);
      m_pScoreCard = InpaneMakers_Make(PANE_SCORE_CARD);
      break;
    case GAMEMODE_MISSION:
      m_pMissionWin = InpaneMakers_Make(PANE_MISSION_WIN);
      break;
    // Survival has no score board. Load still reaches its default case for this mode, where Link
    // ignores the null score card.
    case GAMEMODE_SURVIVAL:
      break;
    case GAMEMODE_TRAINING:
      m_pTrainingShot = InpaneMakers_Make(PANE_TRAINING_SHOT);
      m_pHoleSetting = InpaneMakers_Make(PANE_HOLE_SETTING);
      break;
    case GAMEMODE_TESTPLAY:
      m_pTrainingShot = InpaneMakers_Make(PANE_TRAINING_SHOT);
      break;
    default:
      m_pScoreCard = InpaneMakers_Make(PANE_SCORE_CARD);
      break;
  }
  // Display mode 0 counts as applied: it is not run at the start.
  s_nDispModeApplied = 0;
  m_nDispMode = 0;
  m_bReplayToggle = 1;
}

void CInpaneMgr::ReleasePanes() {
  // m_pMainPane only points at an entry of m_pMain, so it is hidden, unlinked and cleared here,
  // while the loop below does the deleting.
  if (m_pMainPane) {
    m_pMainPane->Hide();
    CPriorityList::Unlink(m_pMainPane);
    m_pMainPane = nullptr;
  }
  for (CInpaneCore*& main : m_pMain) {
    if (main) CPriorityList::Unlink(main);
    delete main;
    main = nullptr;
  }
  for (PaneSlot slot : kList) {
    CInpaneCore*& pane = this->*slot;
    if (!pane) continue;
    pane->Hide();
    // Unlinking comes before the delete so that the task list never holds a freed pane.
    CPriorityList::Unlink(pane);
    delete pane;
    pane = nullptr;
  }
}

// Unpacks one archive, makes it the current pack, lets the panes tagged with that archive load
// from it, then puts the former pack back. A failure on the way is reported but does not stop the
// panes from loading.
void CInpaneMgr::LoadArchivePanes(int archive) {
  std::uint32_t size = 0;
  const std::uint8_t* image = CInpaneCore::GetArchive(archive, &size);
  CPackDir pack;
  CPackDir* previous = g_FileDevice.m_pCurPack;
  void* unpacked = nullptr;
  if (image) {
    // The former allocation mode is kept and set again after unpacking, on the failing paths too,
    // so the panes' own loads run under the caller's mode.
    const std::int32_t mode = SetHeapAllocMode(1);
    SlzData slz;
    slz.Attach(image, size);
    if (!slz.IsValid()) {
      Report("This File isn't SLZ.\n");
    } else {
      // The size comes from the file: a damaged one must not exhaust the heap.
      const std::uint32_t unpackedSize = SlzData::GetHeapSize(image, size, 16);
      if (unpackedSize != 0) unpacked = MemAlloc(unpackedSize, __FILE__, __LINE__, 16);
      // The tests run in order, so decoding needs a buffer and attaching needs a decoded image. If
      // any fails, the current pack is left as it was.
      if (unpacked && SlzData::Decode(image, size, unpacked, unpackedSize, 0) &&
          pack.Attach(unpacked, unpackedSize)) {
        g_FileDevice.m_pCurPack = &pack;
      } else {
        Report("Decode miss.\n");
      }
    }
    SetHeapAllocMode(mode);
  }
  // Without the archive the panes load from whatever pack is current.
  if (archive == INPANE_ARC_SUB)
    for (CInpaneCore* main : m_pMain)
      if (main && main->m_nArchive == archive) main->Load();
  for (PaneSlot slot : kList)
    if (CInpaneCore* pane = this->*slot; pane && pane->m_nArchive == archive) pane->Load();
  // Freed only after the last pane has loaded, since the pack reads from this buffer. It stands
  // outside the success path, so a buffer whose decoding failed is freed as well.
  if (unpacked) MemFree(unpacked);
  // The pack is a local object, so the global pointer must not keep its address after the return.
  g_FileDevice.m_pCurPack = previous;
}

// All loading comes before any linking, so the task list cannot step a pane that has not loaded
// its pictures.
void CInpaneMgr::Load() {
  LoadArchivePanes(INPANE_ARC_SUB);
  const int modeArchive = ModeArchive(RoundGameMode());
  // A mode such as stroke play gets -1 and has no archive of its own to load here.
  if (modeArchive >= 0) LoadArchivePanes(modeArchive);
  LoadArchivePanes(INPANE_ARC_SCORECARD);
  // The cached raw file images have served their purpose once the panes have loaded, so their
  // memory is given back.
  CInpaneCore::FreeArchives();
  // The remaining-distance pane and the main panes are absent on purpose: ShowRemain and
  // ApplyMainPane put them in the task list when they are wanted.
  for (CInpaneCore* pane : {m_pPlayerList, m_pCenter, m_pResult, m_pTotal, m_pEasyDisp}) Link(pane);
  if (m_pEasyDisp) m_pEasyDisp->Show();
  switch (RoundGameMode()) {
    case GAMEMODE_SKINS:
      Link(m_pSkinsScore);
      break;
    case GAMEMODE_TOURNAMENT:
      Link(m_pRanking);
      Link(m_pScoreCard);
      break;
    case GAMEMODE_MISSION:
      Link(m_pMissionWin);
      break;
    case GAMEMODE_TRAINING:
      Link(m_pTrainingShot);
      Link(m_pHoleSetting);
      break;
    case GAMEMODE_TESTPLAY:
      Link(m_pTrainingShot);
      break;
    default:
      Link(m_pScoreCard);
      break;
  }
}

// Covers panes that are not in the task list too, so one shown later has been reloaded as well.
void CInpaneMgr::Reload() {
  for (CInpaneCore* main : m_pMain)
    if (main) main->Reload();
  for (PaneSlot slot : kList)
    if (CInpaneCore* pane = this->*slot) pane->Reload();
}

void CInpaneMgr::Update() {
  TickCycleColors();
  ApplyDispMode();
}

// A requested main-pane switch takes effect here, not in Update. PostDraw then goes to every main
// pane that exists, selected or not.
void CInpaneMgr::Draw() {
  ApplyMainPane();
  for (CInpaneCore* main : m_pMain)
    if (main) main->PostDraw();
}

// Only notes the request and starts the current pane closing; ApplyMainPane makes the switch in a
// later Draw. The state is set before Close because Close expects it.
void CInpaneMgr::SelectMainPane(int set) {
  if (set == m_nMainSet) return;
  s_nMainSetRequested = set;
  if (m_pMainPane) {
    m_pMainPane->m_nState = CInpaneCore::STATE_CLOSING;
    m_pMainPane->Close();
  }
}

// From the start, with set 1 and no pane, a request for set 0 finds nothing to wait for, so the
// next call links and shows the container. A request for set 1 then waits until the container
// reports closed, removes it and leaves no pane.
void CInpaneMgr::ApplyMainPane() {
  if (m_nMainSet == s_nMainSetRequested) return;
  // The pane in force finishes closing first.
  if (m_pMainPane && !m_pMainPane->m_bClosed) return;
  if (m_pMainPane) {
    CPriorityList::Unlink(m_pMainPane);
    m_pMainPane->Hide();
  }
  m_nMainSet = s_nMainSetRequested;
  // A set outside 0 and 1 is accepted and means no main pane.
  m_pMainPane = m_nMainSet >= 0 && m_nMainSet < 2 ? m_pMain[m_nMainSet] : nullptr;
  if (m_pMainPane) {
    g_TaskList.Insert(m_pMainPane, kTaskPriority);
    m_pMainPane->Show();
  }
}

// --- Forwarding ---------------------------------------------------------------------------------

void CInpaneMgr::SetPlayerListMode(int mode) {
  if (m_pPlayerList) m_pPlayerList->SetListMode(mode);
}

void CInpaneMgr::SetCenterMessage(int id) {
  if (m_pCenter) m_pCenter->SetMessage(id);
}

void CInpaneMgr::SetResultMessage(int id) {
  if (m_pResult) m_pResult->SetMessage(id);
}

// Message -1 means none is showing. A pane that was not made counts as idle, so code waiting on it
// goes on.
bool CInpaneMgr::IsResultIdle() const { return !m_pResult || m_pResult->m_nMessage == -1; }

// This pane is switched through its message id: 0 shows it, -1 hides it.
void CInpaneMgr::ShowTotal(bool on) {
  if (m_pTotal) m_pTotal->SetMessage(on ? 0 : -1);
}

bool CInpaneMgr::IsTrainingShotClosed() const { return !m_pTrainingShot || m_pTrainingShot->m_bClosed; }

int CInpaneMgr::GetTrainingShotResult() const { return m_pTrainingShot ? m_pTrainingShot->GetResult() : 0; }

bool CInpaneMgr::IsHoleSettingClosed() const { return !m_pHoleSetting || m_pHoleSetting->m_bClosed; }

bool CInpaneMgr::GetHoleSettingFlag() const { return m_pHoleSetting && m_pHoleSetting->GetChangeFlag(); }

void CInpaneMgr::SetHoleSettingFlag(bool on) {
  if (m_pHoleSetting) m_pHoleSetting->SetChangeFlag(on);
}

// A tournament has two boards, and the display mode decides which one is asked about: 7 the score
// card, 8 the ranking. In its other display modes the answer is closed, as it is for a board that
// does not exist.
bool CInpaneMgr::IsScoreBoardClosed() const {
  const auto closed = [](const CInpaneCore* pane) { return !pane || pane->m_bClosed; };
  switch (RoundGameMode()) {
    case GAMEMODE_SKINS:
      return closed(m_pSkinsScore);
    case GAMEMODE_TOURNAMENT:
      if (m_nDispMode == 7) return closed(m_pScoreCard);
      if (m_nDispMode == 8) return closed(m_pRanking);
      return true;
    default:
      return closed(m_pScoreCard);
  }
}

bool CInpaneMgr::IsScoreBoardBusy() const {
  if (RoundGameMode() != GAMEMODE_TOURNAMENT) return false;
  if (m_nDispMode == 7) return m_pScoreCard && m_pScoreCard->IsRequestSet();
  if (m_nDispMode == 8) return m_pRanking && m_pRanking->IsRequestSet();
  return false;
}

void CInpaneMgr::MarkNewStar() {
  const CRoundState* round = Round();
  // The mark is for one-player rounds only, and the next test narrows it to stroke play and
  // tournaments.
  if (!round || round->m_ucPlayerCount != 1 || !m_pScoreCard) return;
  if (round->m_nGameMode == GAMEMODE_STROKE || round->m_nGameMode == GAMEMODE_TOURNAMENT)
    m_pScoreCard->MarkNewStar();
}

void CInpaneMgr::SetPowerGauge(bool carryOnly) {
  if (CInpaneCore* gauge = SubPane(CInpaneMain::SUB_POWER_GAUGE)) gauge->SetCarryOnly(carryOnly);
}

void CInpaneMgr::SetBallPercent(int percent) {
  // Only the upper end is limited: 130 becomes 100, while a negative value passes through.
  if (CInpaneCore* ball = SubPane(CInpaneMain::SUB_BALL)) ball->SetPercent(std::min(percent, 100));
}

// The pane is in the task list only while it is on, so showing and linking go together, as do
// hiding and unlinking.
void CInpaneMgr::ShowRemain(bool on) {
  if (!m_pRemain) return;
  if (on) {
    m_pRemain->Show();
    g_TaskList.Insert(m_pRemain, kTaskPriority);
  } else {
    m_pRemain->Hide();
    CPriorityList::Unlink(m_pRemain);
  }
}

// True when there is nothing to wait for: no pane, a closed pane, or one that has been shown for
// 60 frames.
bool CInpaneMgr::IsRemainDone() const {
  return !m_pRemain || m_pRemain->m_bClosed || m_pRemain->GetShownFrames() >= 60;
}

void CInpaneMgr::ShowEasyDisp(int kind, int value) {
  if (m_pEasyDisp) m_pEasyDisp->ShowMessage(kind, value);
}

// Works on the target marker alone, leaving the container and its other small panes as they are.
void CInpaneMgr::ShowTarget(bool on) {
  CInpaneCore* target = SubPane(CInpaneMain::SUB_TARGET);
  if (!target) return;
  if (on)
    target->Show();
  else
    target->Hide();
}

void CInpaneMgr::AddItem(int slot) {
  if (CInpaneCore* items = SubPane(CInpaneMain::SUB_ITEM)) items->AddItem(slot);
}

void CInpaneMgr::ClearItems() {
  if (CInpaneCore* items = SubPane(CInpaneMain::SUB_ITEM)) items->ClearItems();
}

void CInpaneMgr::SetMissionWinMessage(int id) {
  if (m_pMissionWin) m_pMissionWin->SetMessage(id);
}

bool CInpaneMgr::IsMissionWinIdle() const { return !m_pMissionWin || m_pMissionWin->m_nMessage == -1; }

int CInpaneMgr::GetMissionWinResult() const { return m_pMissionWin ? m_pMissionWin->GetResult() : 0; }

// --- Snapshot -----------------------------------------------------------------------------------

void CInpaneMgr::SnapshotPlayers() {
  const CRoundState* round = Round();
  if (!round) return;
  m_nSnapPlayer = round->m_cCurPlayer;
  // Stops at four players, the range SnapshotPlayer accepts.
  for (int i = 0; i < round->m_ucPlayerCount && i < 4; ++i) SnapshotPlayer(i);
}

void CInpaneMgr::SnapshotPlayer(int i) {
  if (!g_pGameState || i < 0 || i >= 4) return;
  const CPlayerState& player = g_pGameState->m_aPlayer[i];
  PlayerSnapshot& s = m_Snapshot[i];
  s.m_sChara = player.m_sCharaId;
  s.m_sWord2 = player.m_sVariant;
  s.m_sPort = player.m_sPad;
  s.m_nLie = player.m_nLie;
  s.m_fGauge = player.m_fGauge;
  s.m_fGaugeMax = player.m_fGaugeMax;
  s.m_fGaugeRatio = player.GetGaugeRatio();
  // The copy length is that of the snapshot's array, so the player's array must be at least as
  // long; the same goes for the copies below.
  std::memcpy(s.m_asStrokes, player.m_asStrokes, sizeof s.m_asStrokes);
  std::memcpy(s.m_asPutts, player.m_asPutts, sizeof s.m_asPutts);
  s.m_sTotal = player.m_sTotal;
  // Stands for no earlier total until SnapshotPlayerField stores one, so that call has to come
  // after this one.
  s.m_sPrevTotal = -100;
  // Wraps the hole number into 0 to 17, so 18 becomes 0.
  const int first = g_pGameState->m_Round.m_ucFirstHole % 18;
  // The cast compares the 16-bit pattern, so a stored -1 matches 65535.
  s.m_sOutOfFirst = static_cast<std::uint16_t>(player.m_asResult[first]) == 65535 ? 1 : 0;
  std::memcpy(s.m_asItem, player.m_asItem, sizeof s.m_asItem);
  s.m_ucStatus = player.m_ucHoledOut;
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  // Without a round camera or a ball the distance is 0. A ball can only come from a round, so the
  // cup point is read through a valid pointer.
  s.m_fPinDistance = ball ? Horizontal(ball->m_vPosition, round->GetCupPoint()) : 0.0f;
  // In other modes these two fields are not written and keep the zeros from CreatePanes.
  if (g_pGameState->m_Round.m_nGameMode == GAMEMODE_SKINS) {
    s.m_nSkinsMoney = static_cast<std::uint32_t>(player.m_nSkins);
    std::memcpy(s.m_asSkins, player.m_asHoleValue, sizeof s.m_asSkins);
  }
}

// Measures over the ground from where the player's shot started to the ball. With no ball, or in a
// display mode not listed below, the stored carry stays as it was.
void CInpaneMgr::UpdateCarry(int i) {
  if (!g_pGameState || i < 0 || i >= 4) return;
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  if (!ball) return;
  const float carry = Horizontal(ball->m_vPosition, g_pGameState->m_aPlayer[i].m_vShotStart);
  float& stored = m_Snapshot[i].m_fCarry;
  switch (m_nDispMode) {
    case 0:
    case 1:
    case 12:
      stored = carry;
      break;
    case 2:
      // While the swing shows, a carry that drops to exactly 0 keeps the last one.
      if (!(stored > 0.0f && carry == 0.0f)) stored = carry;
      break;
    default:
      break;
  }
}

// Saves the total as it stands now, so that a later change can be compared with it; nothing else
// in the snapshot is touched.
void CInpaneMgr::SnapshotPlayerField(int i) {
  if (!g_pGameState || i < 0 || i >= 4) return;
  m_Snapshot[i].m_sPrevTotal = g_pGameState->m_aPlayer[i].m_sTotal;
}
