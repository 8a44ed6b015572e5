// The round's camera manager: the cameras by id, selection, and the shot and putt cameras it
// chooses and hands over on its own.
#include "Game/Camera/GameCameraMgr.h"

#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Camera/GameCamera.h"
#include "Game/Camera/GameCameraTable.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/RandSlot.h"
#include "GameRand.h"
#include "Lib/Memory/AllocID.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Holds the game cameras by id and decides frame by frame which one shows the shot. SeedControl
// arms a choice; the next Update in a swing, flight or replay step makes it through ChooseShot or
// ChoosePutt, and WatchShot or WatchPutt then changes cameras as the ball moves. m_nIndex keeps
// the last case taken, is shared by shots and putts, and tells WatchShot which rule applies.
// m_nCountdown is -1 while unarmed, positive while counting and 0 once spent.
constexpr int kClubPutter = 13;
constexpr int kLieGreen = 2;
constexpr int kShotCases = 8;
constexpr int kPuttCases = 7;
// Round steps the manager acts in.
constexpr int kStepSwing = 12, kStepFlight = 13, kStepBallAtRest = 14, kStepReplaySetup = 16,
              kStepReplay = 17, kStepReplayPlayback = 25;

float HorizontalDistance(const Vector4& a, const Vector4& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

bool SameSpot(const Vector4& a, const Vector4& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// What the choices read of the shot's record.
struct ShotPoints {
  Vector4 start, stop, contact, highest;
  bool hasContact;
};

ShotPoints PointsOf(const CBall& ball) {
  const BallInfo& info = ball.m_Info;
  const Vector4 here = *ball.GetPositionPtr();
  ShotPoints p{here, here, here, here, false};
  if (const BallState* first = info.m_States.First()) p.start = first->m_vPosition;
  if (const BallState* last = info.m_States.Last()) p.stop = last->m_vPosition;
  if (const BallContact* contact = info.m_Contacts.First()) {
    p.contact = contact->m_vPosition;
    p.hasContact = true;
  }
  // A record without states has no highest point of its own.
  p.highest = info.m_States.Count() ? info.m_vHighest : p.start;
  return p;
}

}  // namespace

GameCameraMgr::GameCameraMgr()
    : m_apCamera{}, m_nCountdown(-1), m_bSkip(0), m_bChoose(0), m_nSavedIndex(-1), m_nIndex(-1), m_nSeed(0) {
  // The cameras are allocated under their own tag; the caller's tag is put back at the end so that
  // later allocations do not carry this one.
  const std::int32_t previousTag = SetAllocID(ID_GAME_CAMERA);
  for (int id = 0; id < GAME_CAMERA_SLOTS; ++id) m_apCamera[id] = CreateGameCamera(id);
  for (int id = 0; id < GAME_CAMERA_SLOTS; ++id) {
    CGameCamera* camera = m_apCamera[id];
    if (!camera) continue;
    camera->m_Projection.m_fNear = 0.05f;
    camera->m_Projection.m_fFar = 5000.0f;
    camera->m_Projection.SetFov(id == CAMERA_MOTION ? 60.0f : id == CAMERA_CUP ? 80.0f : 39.0f);
    camera->Update();
  }
  // Current until the round's first selection, without a Start.
  m_pCamera = m_apCamera[CAMERA_FREE];
  SetAllocID(previousTag);
}

GameCameraMgr::~GameCameraMgr() {
  if (m_pPrev || m_pNext) CPriorityList::Unlink(this);
  for (CGameCamera*& camera : m_apCamera) {
    delete camera;
    camera = nullptr;
  }
  m_pCamera = m_pPrevious = nullptr;
}

CGameCamera* GameCameraMgr::GetCamera(int id) const {
  return id >= 0 && id < GAME_CAMERA_SLOTS ? m_apCamera[id] : nullptr;
}

bool GameCameraMgr::IsCurrent(int id) const {
  const CGameCamera* camera = GetCamera(id);
  return camera && m_pCamera == camera;
}

void GameCameraMgr::SetCamera(int id) {
  CGameCamera* camera = GetCamera(id);
  if (!camera) {
    DebugPrintf("GameCameraMgr::SetCamera: no camera %d\n", id);
    return;
  }
  ICameraRound* round = GetCameraRound();
  CCameraNode* node = round ? round->GetCameraNode(0) : nullptr;
  // The node and the id word are set before SetCurrent, so they are in place when the camera is
  // started.
  camera->SetCameraNode(node);
  camera->SetIdWord(id);
  // Which view a frame comes from is otherwise hidden from anyone reading the log.
  AppLog("camera: %d\n", id);
  SetCurrent(camera);
  camera->SetSkipped(false);
  // The old camera's Stop may have handed the node its own projection.
  camera->SetCameraNode(node);
}

// Mode 0 saves the new seed and the index as it stood before the choice; mode 2 puts both back. If
// the index is 3 and the shot settles on case 4, 3 is saved, and the replay again tries case 4
// first. Any other mode only clears m_bFinished.
void GameCameraMgr::SeedControl(int mode) {
  m_bFinished = 0;
  if (mode == 0) {
    m_nSeed = static_cast<std::uint32_t>(GameRand());
    g_RandomSeedSlots[RANDSLOT_CAMERA] = m_nSeed;
    m_nSavedIndex = m_nIndex;
  } else if (mode == 2) {
    m_nIndex = m_nSavedIndex;
    g_RandomSeedSlots[RANDSLOT_CAMERA] = m_nSeed;
  } else {
    return;
  }
  m_bChoose = 1;
  m_bSkip = 0;
}

void GameCameraMgr::RequestSkip() {
  if (m_bSkip) return;
  m_bSkip = 1;
  // WatchShot reads m_bSkip and changes to camera 19 itself; only a camera 19 that already runs
  // has to be told here.
  if (IsCurrent(CAMERA_FOLLOW)) m_apCamera[CAMERA_FOLLOW]->SetSkipped(true);
}

void GameCameraMgr::Update() {
  ICameraRound* round = GetCameraRound();
  const int step = round ? round->GetStep() : -1;
  CBall* ball = round ? round->GetBall() : nullptr;
  if (ball && g_pGameState) {
    const CRoundState& state = g_pGameState->m_Round;
    if (step == kStepSwing || step == kStepFlight || step == kStepReplaySetup || step == kStepReplay) {
      const bool putt = state.m_nClub == kClubPutter && state.GetCurrentPlayer().m_nLie == kLieGreen;
      // The choice comes before the watch, so that the watch works with this shot's index and
      // countdown. Clearing the flag limits it to one choice for each arming.
      if (m_bChoose) {
        if (putt)
          ChoosePutt();
        else
          ChooseShot();
        m_bChoose = 0;
      }
      if (putt)
        WatchPutt();
      else
        WatchShot();
    } else if (step == kStepBallAtRest || step == kStepReplayPlayback) {
      SelectBallRest();
    }
  }
  if (m_pCamera) CCameraCtrl::Update();
}

void GameCameraMgr::AddressFirst() {
  if (IsCurrent(CAMERA_ADDRESS)) return;
  SetCamera(CAMERA_ADDRESS);
  // Moved at once instead of waiting for the controller's update, because ChooseShot reads this
  // camera's eye straight afterwards.
  m_apCamera[CAMERA_ADDRESS]->Move();
}

void GameCameraMgr::SelectWithOption(int id, std::int32_t option) {
  // The option is set before the camera starts. It lives only for this call, so a camera must copy
  // the value and not keep the pointer; id must name a filled slot.
  GetCamera(id)->SetOption(&option);
  SetCamera(id);
}

void GameCameraMgr::GoToFollow() {
  if (!IsCurrent(CAMERA_FOLLOW)) SetCamera(CAMERA_FOLLOW);
}

// Tries the eight cases in turn, beginning after the last one taken, until one suits the shot.
// Cases 0, 3 and 6 have no condition, so the loop ends. After case 3, a shot of total length 15
// that never left the ground fails cases 4 and 5 and takes case 6.
void GameCameraMgr::ChooseShot() {
  ICameraRound* round = GetCameraRound();
  const CBall& ball = *round->GetBall();
  const ShotPoints p = PointsOf(ball);
  const float total = HorizontalDistance(p.stop, p.start);
  const float carry = p.hasContact ? HorizontalDistance(p.contact, p.start) : 0.0f;
  // PointsOf gives the start itself as the highest point when the record has no states, so the
  // exact comparison then reads as not having left the ground.
  const bool leftGround = !SameSpot(p.start, p.highest);
  m_nCountdown = -1;
  for (;;) {
    m_nIndex = (m_nIndex + 1) % kShotCases;
    switch (m_nIndex) {
      case 0:
        AddressFirst();
        SetCamera(CAMERA_TURN);
        return;
      case 1:
      case 7:
        if (total > 40.0f && carry > 40.0f && leftGround) {
          SetCamera(m_nIndex == 1 ? CAMERA_ORBIT_RISE : CAMERA_ORBIT_SWING);
          return;
        }
        break;
      case 2: {
        AddressFirst();
        const Vector4 eye = m_apCamera[CAMERA_ADDRESS]->Eye();
        if (std::fabs(eye.y - p.start.y) < 15.0f) {
          SelectWithOption(CAMERA_CHASE, 1);
          return;
        }
        break;
      }
      case 3:
        SelectWithOption(CAMERA_LAUNCH_ORBIT, 0);
        return;
      case 4: {
        const float ground = round->GetGroundHeight(p.highest.x, p.highest.z);
        const BallInfo& info = ball.m_Info;
        // Without a water entry the limit becomes -1000 + 5 = -995, which leaves the decision to
        // the ground and stop heights.
        const float water = (info.m_usResultFlags & BALLRESULT_WATER) ? info.m_vWaterEntry.y : -1000.0f;
        const float h = p.highest.y;
        if (leftGround && h > ground + 3.0f && h > p.stop.y + 5.0f && h > water + 5.0f) {
          SetCamera(CAMERA_APEX_SIDE);
          return;
        }
        break;
      }
      case 5:
        if (total > 20.0f && carry > 20.0f) {
          SetCamera(CAMERA_LANDING);
          return;
        }
        break;
      default: {  // case 6
        // The remainder is 0 to 2, so r is 1 to 3 and differs from the 0 that case 3 passes to the
        // same camera.
        const std::int32_t r = 1 + RandSlot(g_RandomSeedSlots, RANDSLOT_CAMERA) % 3;
        SelectWithOption(CAMERA_LAUNCH_ORBIT, r);
        return;
      }
    }
  }
}

// Walks seven cases as ChooseShot walks its eight; case 6 has no condition and ends the loop.
// Because the index is shared, a putt after shot case 7 begins at (7 + 1) % 7 = 1. Cases 0 and 1
// divide at 4 units from the cup: a start at 4.5 passes over case 0 and suits case 1.
void GameCameraMgr::ChoosePutt() {
  ICameraRound* round = GetCameraRound();
  const ShotPoints p = PointsOf(*round->GetBall());
  const Vector4 cup = round->GetCupPoint();
  const float d1 = HorizontalDistance(cup, p.start);
  const float d2 = HorizontalDistance(cup, p.stop);
  const CRoundState& state = g_pGameState->m_Round;
  m_nCountdown = -1;
  for (;;) {
    m_nIndex = (m_nIndex + 1) % kPuttCases;
    switch (m_nIndex) {
      case 0:
        if (d1 < 4.0f) {
          AddressFirst();
          SetCamera(CAMERA_TURN);
          return;
        }
        break;
      case 1:
        if (d1 >= 4.0f) {
          AddressFirst();
          SelectWithOption(CAMERA_CHASE, 0);
          return;
        }
        break;
      case 2:
        if (d1 > 5.0f && d2 < 1.5f) {
          SetCamera(CAMERA_PUTT_LINE);
          return;
        }
        break;
      case 3:
        if (d2 < 3.0f) {
          SetCamera(CAMERA_CUP_BACK);
          return;
        }
        break;
      case 4:
        if (state.m_ucInstantReplay) {
          SetCamera(CAMERA_PUTT_BEHIND);
          return;
        }
        break;
      case 5:
        if (!(state.m_ucCourse == 6 && state.m_ucHole == 1) && d1 > 3.0f) {
          SetCamera(CAMERA_PUTT_SIDE);
          return;
        }
        break;
      default:  // case 6
        SetCamera(CAMERA_PUTT_FRONT);
        return;
    }
  }
}

void GameCameraMgr::WatchShot() {
  const CBall& ball = *GetCameraRound()->GetBall();
  const BallState* cursor = ball.m_pCursor;
  const bool descends = cursor && cursor->m_vVelocity.y < 0.0f;
  // A skip overrides the timed changes below, except in case 2. The flag stays set, but GoToFollow
  // does nothing once camera 19 is current, so it is not restarted every frame.
  if (m_bSkip && m_nIndex != 2) {
    GoToFollow();
    return;
  }
  switch (m_nIndex) {
    case 0:
    case 3:
    case 5:
    case 6:
    case 7: {
      // Ten frames into the descent after camera 14, two after the others.
      if (descends && m_nCountdown < 0) m_nCountdown = m_nIndex == 0 ? 10 : 2;
      if (m_nCountdown > 0 && --m_nCountdown == 0) GoToFollow();
      break;
    }
    case 1:
      // With the highest index at 100 this first holds at tick 99, just before the top. The
      // countdown serves only as a mark that the change is done.
      if (m_nCountdown < 0 && cursor && cursor->m_usTick > ball.m_Info.m_nHighestIndex - 2) {
        GoToFollow();
        m_nCountdown = 0;
      }
      break;
    case 4: {
      const bool apex = IsCurrent(CAMERA_APEX_SIDE);
      if (m_nCountdown < 0 && cursor && cursor->m_usTick >= 1) {
        if (!apex)
          m_nCountdown = 15;
        else if (descends)
          m_nCountdown = 5;
      }
      if (m_nCountdown > 0 && --m_nCountdown == 0) {
        if (!apex) {
          SetCamera(CAMERA_APEX_SIDE);
          // Back to -1 and not left at 0, so that the descent can still start its own count of
          // five under camera 21.
          m_nCountdown = -1;
        } else {
          GoToFollow();
        }
      }
      break;
    }
    default:  // case 2: camera 4 runs to the end of the shot
      break;
  }
}

void GameCameraMgr::WatchPutt() {
  ICameraRound* round = GetCameraRound();
  const Vector4 cup = round->GetCupPoint();
  const Vector4& b = *round->GetBall()->GetPositionPtr();
  const float dx = cup.x - b.x, dy = cup.y - b.y, dz = cup.z - b.z;
  const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (d < 0.3f) {
    if (!IsCurrent(CAMERA_CUP) && !IsCurrent(CAMERA_CUP_BACK) && !IsCurrent(CAMERA_PUTT_SIDE))
      SetCamera(CAMERA_CUP);
  } else if (IsCurrent(CAMERA_CUP) && m_pPrevious) {
    // The loop only finds the id for the log. SetCurrent takes the camera object directly, so
    // SetCamera's node, id word and skip steps are not repeated.
    for (int id = 0; id < GAME_CAMERA_SLOTS; ++id)
      if (m_apCamera[id] == m_pPrevious) AppLog("camera: %d\n", id);
    SetCurrent(m_pPrevious);
  }
}

void GameCameraMgr::SelectBallRest() {
  const CPlayerState& player = g_pGameState->m_Round.GetCurrentPlayer();
  const std::uint16_t flags = GetCameraRound()->GetBall()->m_Info.m_usResultFlags;
  if (player.m_ucHoledOut || (flags & (BALLRESULT_OB | BALLRESULT_WATER))) return;
  // Update calls this on every frame of these steps, so without the camera 20 test the camera
  // would be restarted each time.
  if (IsCurrent(CAMERA_MOTION) || IsCurrent(CAMERA_BALL_REST) || IsCurrent(CAMERA_CUP)) return;
  const bool afterPutt = IsCurrent(CAMERA_PUTT_LINE) || IsCurrent(CAMERA_PUTT_FRONT) ||
                         IsCurrent(CAMERA_CUP_BACK) || IsCurrent(CAMERA_PUTT_BEHIND);
  SelectWithOption(CAMERA_BALL_REST, afterPutt ? 1 : 0);
  m_apCamera[CAMERA_BALL_REST]->SetSkipped(false);
}
