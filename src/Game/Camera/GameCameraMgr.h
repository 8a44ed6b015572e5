#pragma once
// The round's camera manager: a camera controller with 38 slots of game cameras by id (17, 31 and
// 32 empty), a node of the task list that, in the swing, flight and replay steps, chooses a flight
// or putting camera for each shot and hands it over while the ball flies, and selects the
// ball-at-rest camera when the ball stops. The round selects the cameras of its own steps by id.
#include <cstdint>

#include "Lib/Scene/Camera.h"
#include "qmk/Thread/PriorityList.h"

class CGameCamera;

enum GameCameraId {
  CAMERA_HOLD = 0,
  CAMERA_FREE = 1,
  CAMERA_ADDRESS = 2,
  CAMERA_CHASE = 4,
  CAMERA_COURSE_VIEW = 7,
  CAMERA_OVERHEAD = 8,
  CAMERA_FLYOVER = 11,
  CAMERA_COURSE_INTRO = 12,
  CAMERA_TURN = 14,
  CAMERA_LAUNCH_ORBIT = 15,
  CAMERA_CUP_HIGH = 16,
  CAMERA_GROUND_CHASE = 18,
  CAMERA_FOLLOW = 19,
  CAMERA_BALL_REST = 20,
  CAMERA_APEX_SIDE = 21,
  CAMERA_LANDING = 22,
  CAMERA_ORBIT_RISE = 23,
  CAMERA_ORBIT_SWING = 24,
  CAMERA_PUTT_SIDE = 25,
  CAMERA_CUP = 26,
  CAMERA_PUTT_LINE = 27,
  CAMERA_PUTT_FRONT = 28,
  CAMERA_CUP_BACK = 29,
  CAMERA_PUTT_BEHIND = 30,
  CAMERA_MOTION = 34,
  CAMERA_TROPHY = 35,
  CAMERA_CUP_ORBIT = 36,
  CAMERA_LOOK = 37,
  GAME_CAMERA_SLOTS = 38
};

class GameCameraMgr : public CCameraCtrl, public CPriorityNode {
 public:
  // Creates the cameras (camera 1 current, not started).
  GameCameraMgr();
  // Deletes the cameras; leaves the task list if it is still in one.
  ~GameCameraMgr() override;
  GameCameraMgr(const GameCameraMgr&) = delete;
  GameCameraMgr& operator=(const GameCameraMgr&) = delete;

  // Once per frame from the task list: the shot and putt logic of the round's step, then the
  // controller's update.
  void Update() override;
  // Makes camera id current on the round's world pass; selecting the current camera restarts it.
  void SetCamera(int id);
  // Null for the empty slots and for ids outside 0-37.
  CGameCamera* GetCamera(int id) const;
  // Arms the next shot's camera choice: 0 a new shot (a new seed), 2 an instant replay that repeats
  // the cameras of the shot.
  void SeedControl(int mode);
  // The player skips the flight: once per shot.
  void RequestSkip();

  // Whether camera id is the current one.
  bool IsCurrent(int id) const;

  CGameCamera* m_apCamera[GAME_CAMERA_SLOTS];
  std::int32_t m_nCountdown;  // frames of the shot watch's hand-over; -1 none
  std::uint8_t m_bSkip;
  std::uint8_t m_bChoose;
  std::int32_t m_nSavedIndex;
  std::int32_t m_nIndex;  // case of the last choice; -1 until the first shot
  std::uint32_t m_nSeed;

 private:
  void ChooseShot();
  void ChoosePutt();
  void WatchShot();
  void WatchPutt();
  void SelectBallRest();
  // Camera 2 made current (and moved once) unless it is, so that the next camera starts from it.
  void AddressFirst();
  void SelectWithOption(int id, std::int32_t option);
  // Selects camera 19 unless it is current.
  void GoToFollow();
};
