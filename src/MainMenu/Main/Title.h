#pragma once
// The title screen (menu id 1): the title pictures and a blinking start prompt; start leads to the
// top menu after a quarter-sine fade.
#include <cstdint>

#include "MainMenu/Main/MenuScreen.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"

struct TexRecord;

class CTitle : public CMenuScreen {
 public:
  static constexpr int kEntries = 8;
  static constexpr int kSprites = 10;
  static constexpr int kPrompt = 2;
  static constexpr int kFadeFrames = 50;
  static constexpr int kInputFrame = 5;

  // Builds the sprites from the title's archive (the current memory pack).
  CTitle();
  ~CTitle() override;
  void Exec() override;
  void Draw() override;

  // The leaving fade's factor at fade counter n: sin(n x 0.02 x pi / 2).
  static float FadeFactor(int n);

  CMenuSprite m_aSprite[kSprites];
  TexRecord* m_apTexture[kEntries] = {};
  std::int32_t m_nBlinkState = 0;  // 0 fading out, 1 fading in
  float m_fBlinkAlpha = 255.0f;
  std::int32_t m_nBlinkCounter = 30;
  std::int32_t m_nFade = kFadeFrames;
  float m_fFadeFrom = 0.0f;  // the prompt's alpha when the fade began
  float m_fFullAlpha = 255.0f;
  bool m_bLeaving = false;
  bool m_bAttached = false;
  bool m_bFadeStarted = false;
};

extern const MenuLayoutEntry TitleLayout[CTitle::kEntries];
