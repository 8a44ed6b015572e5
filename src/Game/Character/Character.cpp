// The golfer on the course: motions, the action state machine, stance, impact frames and drawing.
#include "Game/Character/Character.h"

#include <cmath>
#include <cstdio>

#include "GameRand.h"
#include "Game/Ball/Ball.h"
#include "Game/Character/CharacterModelId.h"
#include "Game/Character/CharacterRound.h"
#include "Game/Club/Club.h"
#include "Game/GameData/GameState.h"
#include "Lib/File/PackDir.h"
#include "Lib/File/Slz.h"
#include "Lib/HiG/HiBaseMatrixData.h"
#include "Lib/HiG/HiGView.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/Memory/MainHeap.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

CPackDir* g_pMotionPack = nullptr;
ICharacterRound* g_pCharacterRound = nullptr;

constexpr float kPi = 3.14159265f;
constexpr int kFirstCustom = 13;

// Impact frames by model id and club kind (wood, iron, wedge, putter).
const std::int16_t kImpactFrames[17][4] = {
    {42, 42, 53, 45}, {42, 42, 46, 50}, {42, 42, 52, 45}, {42, 42, 48, 50}, {42, 42, 44, 50},
    {42, 42, 51, 50}, {42, 42, 54, 50}, {72, 72, 60, 50}, {42, 42, 44, 45}, {72, 72, 68, 50},
    {72, 72, 59, 45}, {42, 42, 47, 50}, {52, 42, 42, 45}, {42, 42, 57, 45}, {42, 42, 57, 45},
    {72, 72, 72, 45}, {72, 72, 72, 45},
};
const std::int16_t kModel4Set26Frames[4] = {80, 89, 90, 50};

// Cuts the clubs like CClub::GetClubKind but has no -1: 13 and above count as putter, negative
// numbers as wood.
int ClubKindOf(int club) {
  if (club <= 2) return 0;
  if (club <= 10) return 1;
  if (club <= 12) return 2;
  return 3;
}

float WrapAngle(float a) {
  while (a > kPi) a -= 2.0f * kPi;
  while (a < -kPi) a += 2.0f * kPi;
  return a;
}

// The current player's first equipped item (its club set).
int FirstItem() {
  if (!g_pGameState) return -1;
  const int p = g_pGameState->m_Round.m_cCurPlayer;
  if (p < 0 || p >= 4) return -1;
  return g_pGameState->m_aPlayer[p].m_asItem[0];
}

bool HoldsSet26(int modelId) {
  const int item = FirstItem();
  return modelId == 4 && (item == 26 || item == 27);
}

float PowerRatio() { return g_pGameState ? g_pGameState->m_Round.m_Shot.m_fPowerRatio : 0.0f; }
bool ShotInputFlag() { return g_pGameState && g_pGameState->m_Round.m_ucShotInputFlag != 0; }

}  // namespace

void SetCharacterRound(ICharacterRound* round) { g_pCharacterRound = round; }
ICharacterRound* GetCharacterRound() { return g_pCharacterRound; }

void CCharacter::SetMotionPack(CPackDir* pack) { g_pMotionPack = pack; }
CPackDir* CCharacter::GetMotionPack() { return g_pMotionPack; }

CCharacter::CCharacter() {
  m_Task.m_pOwner = this;
  Reset();
}

CCharacter::~CCharacter() {
  // Unlinked first, so the task list can no longer call TaskUpdate on a golfer being destroyed.
  CPriorityList::Unlink(&m_Task);
  ReleaseModel();
}

// Puts the state back to its start but leaves the model, the motion buffer and the ball and club
// pointers alone; ReleaseModel is what frees.
void CCharacter::Reset() {
  m_nCharaId = 0;
  m_nMotionSet = 0;
  m_nMotion = -1;
  m_nVariant = 0;
  m_nAction = 0;
  m_nClubKind = -1;
  m_bImpact = 0;
  m_abSwing[0] = m_abSwing[1] = 0;
  m_fFacingOffset = 0.0f;
  m_bHideClubNear = 1;
  m_abLock[0] = m_abLock[1] = 0;
  CSceneNode::SetPriority(180);
  CModelNode::SetMode(1);
  ResetIdleTimer();
}

int CCharacter::GetModelId() const { return GetCharacterModelId(m_nCharaId); }

char* CCharacter::MakeMotionName(int motion, char* buffer) const {
  // A local copy, so the override below changes the file name and not m_nVariant. Model 4 with set
  // 0, motion 2 and variant 1 gives "c05_002_1.anl"; the buffer needs 32 bytes.
  int variant = m_nVariant;
  // Character 4 with the club sets 26 and 27 swings and waits with the putter its own way.
  if (m_nCharaId == 4 && m_nMotionSet == 0 && HoldsSet26(4) && (motion < 4 || motion == 7)) variant = 1;
  std::snprintf(buffer, 32, "c%02d_%01d%02d_%01d.anl", GetFileNo(), m_nMotionSet, motion, variant);
  return buffer;
}

float CCharacter::GetImpactFrame(int kind) const {
  if (kind == -1) kind = m_nMotion;
  if (kind < 0 || kind > 3) return 0.0f;
  const int model = GetModelId();
  if (model < 0 || model > 16) return 0.0f;
  const int frame = HoldsSet26(model) ? kModel4Set26Frames[kind] : kImpactFrames[model][kind];
  // Table entry 42 is returned as 41, the value Update compares with the frame counter.
  return static_cast<float>(frame - 1);
}

void CCharacter::SetMotion(int motion, int loop) {
  m_nMotion = motion;
  // Motion 8 takes the club kind as its variant: an iron plays variant 1. With the putter, motion
  // 3 in variant 0 is played instead.
  if (motion == 8) {
    if (m_nClubKind == 3) {
      m_nMotion = 3;
      m_nVariant = 0;
    } else {
      m_nVariant = m_nClubKind < 0 ? 0 : m_nClubKind;
    }
  }
  const bool custom = m_nCharaId >= kFirstCustom;
  if (custom) SetHiPlugCacheMode(1);
  // The model drops the old motion before its buffer is freed; the other way round it would still
  // refer to freed memory.
  m_Model.RemoveDataById(1);
  if (m_pMotionBuf) MemFree(m_pMotionBuf);
  m_pMotionBuf = nullptr;
  char name[32];
  MakeMotionName(m_nMotion, name);
  // m_nMotion is already set, so with a missing or damaged entry Update sees the motion as current
  // and does not try to load it again each frame.
  const void* entry = g_pMotionPack ? g_pMotionPack->GetData(name) : nullptr;
  if (entry) {
    const std::uint32_t packed = g_pMotionPack->GetFoundSize();
    // A damaged entry may claim more than the heap holds: refused rather than stopping the game.
    const std::uint32_t size = SlzData::GetHeapSize(entry, packed, 16);
    const std::int32_t mode = SetHeapAllocMode(1);
    if (size > 0) m_pMotionBuf = static_cast<std::uint8_t*>(MemAlloc(size, __FILE__, __LINE__, 16));
    SetHeapAllocMode(mode);
    if (m_pMotionBuf && SlzData::Decode(entry, packed, m_pMotionBuf, size, 0)) {
      LoadWithTextureList(m_pMotionBuf, 0, size);
      m_Frame.m_fEnd -= 2.0f;
      m_Frame.m_nLoop = loop;
    } else {
      DebugPrintf("golfer motion \"%s\" could not be unpacked\n", name);
      if (m_pMotionBuf) MemFree(m_pMotionBuf);
      m_pMotionBuf = nullptr;
    }
  }
  if (custom) SetHiPlugCacheMode(0);
}

void CCharacter::ResetAction() {
  if (m_abLock[0] || m_abLock[1]) return;
  SetHold(false);
  ResetHeadTurn();
  m_abSwing[0] = m_abSwing[1] = 0;
  m_bReplayReady = 1;
}

void CCharacter::ResetIdleTimer() {
  m_nIdleCount = 0;
  // With draws that are not negative the wait lies between 60 and 298 frames, and the sum of two
  // makes middle values likelier than the ends.
  const int a = GameRand() % 120;
  const int b = GameRand() % 120;
  m_nIdleWait = 60 + a + b;
}

void CCharacter::ResetLookAngle() {
  // The offset counts from the next UpdateStance on, since that computes m_fFacing before it calls
  // here.
  m_fFacingOffset = -kPi / 2.0f;
  if (m_pBall && m_pBall->m_nState == BALL_STOPPED) CCharaIK::Update(m_vStance, m_fFacing);
}

void CCharacter::ShowClub(std::uint8_t flag) {
  m_bHideClubNear = flag;
  // Draw leaves the club's visibility alone once the flag is 0, so a club it had hidden must be
  // shown here.
  if (!flag && m_pClub) m_pClub->SetVisible(1);
}

void CCharacter::UpdatePose() {
  MatUnit(*GetMatrix());
  SetParentMatrix(GetMatrix());
  SetFrameInt(0);
  UpdateMotion();
  BindSolver();
  CapturePose();
  GetScaledBounds(m_nCharaId == 11 ? Vector4{1.5f, 1.0f, 1.5f, 1.0f} : Vector4{1.1f, 1.0f, 1.1f, 1.0f});
  ++m_nPoseSetups;
}

void CCharacter::StartIdle() {
  SetMode(8);
  ResetIdleTimer();
  // The putter uses idle variant 0, the other kinds 0 or 1; the motion is 4 plus the kind, so an
  // iron idles with motion 5.
  m_nVariant = m_nClubKind == 3 ? 0 : GameRand() % 2;
  SetMotion(4 + (m_nClubKind < 0 ? 0 : m_nClubKind), 0);
  m_Frame.m_fCurrent = 0.0f;
  m_Frame.m_nState = CFrameCounter::kPlaying;
  m_nAction = 4;
  AppLog("golfer: idle motion %d, variant %d\n", m_nMotion, m_nVariant);
}

void CCharacter::Update() {
  const int club = g_pGameState ? g_pGameState->m_Round.m_nClub : 0;
  const int kind = ClubKindOf(club);
  m_bKindChanged = kind != m_nClubKind;
  m_nClubKind = kind;
  const std::uint32_t play = m_Frame.m_nState;
  const bool ended =
      play == CFrameCounter::kHeld || play == CFrameCounter::kWrapped || play == CFrameCounter::kBound;
  switch (m_nAction) {
    case 2:
      SetMode(8);
      break;
    case 3:
      m_Frame.m_fCurrent = 0.0f;
      SetMode(7);
      break;
    case 4:
      if (!ended && !IsInputActive() && !m_bKindChanged) break;
      // -1 matches no club kind, so action 5, entered in the same frame, loads the club's motion
      // anew.
      m_nMotion = -1;
      m_nVariant = 0;
      m_Frame.m_fCurrent = m_Frame.m_fEnd;
      m_Frame.m_nState = CFrameCounter::kPlaying;
      m_nAction = 5;
      m_nIdleCount = 0;
      ResetIdleTimer();
      [[fallthrough]];
    case 5:
      if (GetHold()) {
        SetHold(false);
        ResetHeadTurn();
      }
      // Motions 0-3 carry the numbers of the club kinds, so a mismatch means this club's motion is
      // not the current one, as after an idle motion or a change of club. The new motion is set to
      // frame 0 and evaluated before the rest pose is captured again, or the capture would take
      // the old pose.
      if (m_nMotion != m_nClubKind) {
        SetMode(7);
        SetMotion(m_nClubKind, 0);
        SetFrameInt(0);
        UpdateMotion();
        RecaptureRest();
        m_Frame.m_fCurrent = 0.0f;
        m_Frame.m_nState = CFrameCounter::kPlaying;
      } else {
        const ICharacterRound* round = g_pCharacterRound;
        const bool controller = round && g_pCharacterRound->HasController();
        bool counting;
        if (controller)
          counting = PowerRatio() <= 0.03f && !ShotInputFlag();
        else
          counting = !IsInputActive() && !ShotInputFlag();
        if (!counting) {
          // An input frame starts the wait from zero. With a wait of 60, the 61st quiet frame in a
          // row starts the idle motion.
          m_nIdleCount = 0;
        } else if (++m_nIdleCount > m_nIdleWait) {
          StartIdle();
        }
      }
      break;
    case 6:
      SetMode(8);
      if (m_Frame.m_fCurrent >= GetImpactFrame(-1)) {
        m_bImpact = 1;
        // After a putt the hold makes UpdateStance turn the torso to the ball; actions 5, 8, 9 and
        // 10 lift it.
        if (g_pGameState && ClubKindOf(g_pGameState->m_Round.m_nClub) == 3) SetHold(true);
        m_nAction = 7;
      }
      break;
    case 7:
      if (play == CFrameCounter::kWrapped || play == CFrameCounter::kBound) {
        m_Frame.m_fCurrent = m_Frame.m_fEnd;
        m_Frame.m_nState = CFrameCounter::kHeld;
        m_nAction = 0;
      }
      break;
    case 8:
    case 9:
      if (GetHold()) {
        SetHold(false);
        ResetHeadTurn();
      }
      m_nAction = 0;
      break;
    case 10:
      SetHold(false);
      break;
    case 11:
      // Action 11 restarts its motion at each end and runs until m_nAction is set from elsewhere.
      if (ended) {
        m_Frame.m_fCurrent = 0.0f;
        m_Frame.m_nState = CFrameCounter::kPlaying;
      }
      break;
    default:
      break;
  }
}

void CCharacter::UpdateStance() {
  // Actions 0, 6 and 7 keep the stance taken at address, so the golfer stays put while the ball
  // moves off; actions 3 to 5 take it from the ball each frame.
  switch (m_nAction) {
    case 0:
    case 7:
      if (GetHold() && m_pBall) SetTorsoTarget(m_pBall->m_vPosition);
      [[fallthrough]];
    case 6:
      CapturePose();
      CCharaIK::Update(m_vStance, m_fFacing);
      break;
    case 3:
    case 4:
    case 5: {
      if (m_pBall) m_vStance = m_pBall->m_vPosition;
      const float aim = g_pGameState ? g_pGameState->m_Round.m_Shot.m_fAimAngle : 0.0f;
      m_fLastAim = aim;
      m_fFacing = WrapAngle(aim + m_fFacingOffset);
      CapturePose();
      ResetLookAngle();
      break;
    }
    default:
      break;
  }
}

void CCharacter::TaskUpdate() {
  if (!m_Model.GetFirstHrchyPlug()) return;
  // The order counts: the state machine may change the motion and the action, the stance depends
  // on that action, and the animation frame is applied last.
  Update();
  UpdateStance();
  ApplyFrame();
}

bool CCharacter::IsInputActive() const {
  ICharacterRound* round = g_pCharacterRound;
  if (!round) return false;
  const int step = round->GetStep();
  if (step < 9 || step > 30) return false;
  float x = 0.0f, y = 0.0f;
  switch (step) {
    case 9:
    case 10:
    case 16:
      round->GetStick(&x, &y);
      // The second axis counts both ways from 0.1, the first only below -0.7, so a push to its
      // positive side is no input.
      return PowerRatio() >= 0.03f || std::fabs(y) > 0.1f || x < -0.7f || ShotInputFlag();
    case 11:
      return round->IsComputerInputActive();
    case 29:
    case 30:
      round->GetStick(&x, &y);
      return std::fabs(y) > 0.1f;
    default:
      return false;
  }
}

void CCharacter::ReleaseModel() {
  const bool custom = m_nCharaId >= kFirstCustom;
  if (custom) SetHiPlugCacheMode(1);
  Unload();
  if (custom) SetHiPlugCacheMode(0);
  if (m_pMotionBuf) MemFree(m_pMotionBuf);
  m_pMotionBuf = nullptr;
}

void CCharacter::Draw() {
  if (m_bHideClubNear) {
    bool near = false;
    if (const HiGViewVolume* camera = HiGView_GetCamera()) {
      // The eye of a rigid view: -t times the transposed rotation.
      const Matrix4& v = camera->WorldView();
      float eye[3];
      for (int j = 0; j < 3; ++j)
        eye[j] = -(v.m[3][0] * v.m[j][0] + v.m[3][1] * v.m[j][1] + v.m[3][2] * v.m[j][2]);
      const Matrix4& m = *GetMatrix();
      const float dx = eye[0] - m.m[3][0], dy = eye[1] - m.m[3][1], dz = eye[2] - m.m[3][2];
      // The squared distance is compared, so golfer and club vanish within 2 units of the golfer's
      // origin.
      near = dx * dx + dy * dy + dz * dz < 4.0f;
    }
    if (near) {
      if (m_pClub && m_pClub->IsVisible()) m_pClub->SetVisible(0);
      return;
    }
    // The club comes back only with a visible golfer, so a hidden golfer does not leave a floating
    // club.
    if (m_pClub && !m_pClub->IsVisible() && m_bVisible) m_pClub->SetVisible(1);
  }
  CModelNode::Draw();
}

const Matrix4* CCharacter::FindBone(const char* name) {
  HiPBaseMatrixRecord* record = FindMatrix(name);
  // A pointer into the record and not a copy; CClub::Select hands it on as the parent matrix of
  // the club.
  return record ? &record->world : nullptr;
}

void CCharacter::SetGrip(const Vector4& grip, int kind) { CCharaIK::SetGrip(grip, kind); }
