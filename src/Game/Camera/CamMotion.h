#pragma once
// Camera 34: plays the camera path authored for the golfer's current motion (its reaction after a
// shot, the holed-out celebration, the replay playback) around the golfer, with the golfer and club
// drawn however close it comes. Without a path it keeps a framing of the golfer.
#include <cstdint>

#include "Game/Camera/GameCamera.h"

class CCamMotion : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  void Stop(CCamera* next) override;
  void Move() override;
  bool CanFollow(CGameCamera*) override { return true; }
  int GetId() const override { return 34; }

  // The round writes the golfer's four motion numbers just before selecting the camera; the option
  // slot stays unused, so a caller that went through it would load a path of motions 0.
  void SetMotionNumbers(const std::int32_t values[4]);

  // "c%02d_%01d%02d_%01d.cam": the golfer's file number and the last three motion numbers.
  static void MakePathName(int characterId, const std::int32_t motion[4], char* buffer, int size);

  std::int32_t m_anMotion[4] = {};  // written by the round; the first becomes the character id
  float m_fSavedFar = 0.0f;
  std::int32_t m_nLength = 0;  // frames of the path
  char m_szPath[32] = {};      // the path last asked for
};
