#pragma once
// Scene 1, the first scene shown: two full-screen notice pictures faded in and out, skippable with
// confirm once they are fully shown, then the main menu.
#include <cstdint>

#include "Lib/Form/Form.h"

class CCameraNode;
class CMenuSprite;
struct TexRecord;

// Logo scene visits (calls of its Init) since start-up.
extern std::int32_t g_nLogoVisits;

class CCorpLogo : public CForm {
 public:
  enum : int { kPhaseBlack = 0, kPhasePictures = 1, kPhaseDone = 4 };

  int Init(CForm* previous) override;
  void Update() override;
  void Term(CForm* next) override;

  // One frame of the fade sequence (phase change, skip, alpha, next requests).
  void Step();
  // Alpha 0-255 of the pictures at a frame of phase 1.
  static int PictureAlpha(int frames);

  int m_nPhase = 0;
  int m_nRequested = -1;
  int m_nFrames = 0;
  TexRecord* m_apPicture[4] = {};
  CCameraNode* m_pCameraNode = nullptr;
  CMenuSprite* m_apSprite[2] = {};
};
