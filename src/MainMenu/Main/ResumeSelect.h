#pragma once
// The resume screen (menu id 37): the score card of the suspended round of the chosen mode and the
// question whether to resume it. Yes leads into the round with the resume flag set, no to the set-up
// of a new round (the suspended one stays stored), back to the top menu. A round whose custom golfer
// or course is gone says so and offers only a new round or back.
#include <cstdint>

#include "MainMenu/Main/MenuScreen.h"
#include "MainMenu/Main/ResumeCard.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

struct TexRecord;

class CResumeSelect : public CMenuScreen {
 public:
  static constexpr int kSprites = 8;
  static constexpr int kCardItems = 12;
  static constexpr int kCardTextures = 20;
  enum Answer : std::int32_t { kNewRound = -1, kResume = 0, kBack = 1 };

  CResumeSelect();
  ~CResumeSelect() override;

  void StartStep() override;
  void MainStep() override;
  void EndStep() override;
  void Draw() override;

  std::int32_t GetNextMenu() const;
  // The card's texts of golfer n as drawn: name, the mode's score line (empty when none) and the
  // four equipment lines (kinds with equipment only).
  struct GolferLines {
    char name[40];
    char score[16];
    const char* items[4];
  };
  GolferLines Lines(int golfer) const;

  std::int32_t m_nAnswer = kNewRound;
  std::uint8_t m_bCursor = 0;  // 1 "はい", 0 "いいえ"
  std::int32_t m_nKind = -1;
  std::int32_t m_nBlink = 0;
  std::uint8_t m_bValid = 1;
  std::uint8_t m_bMissingGolfer = 0;
  ResumeRound m_Round;
  bool m_bHaveRound = false;

  CMenuSprite m_aSprite[kSprites];
  TexRecord* m_apTexture[kSprites] = {};
  CMenuTextEx m_Text;
  // 0 title, 1-3 unused places, 4-7 windows, 8-11 faces; the big letters have their own quads.
  CMenuSprite m_aCard[kCardItems];
  CMenuSprite m_aBig[kResumeCardBigQuads];
  int m_nBigUsed = 0;
  TexRecord* m_apCardTexture[kResumeCardKinds][kCardTextures] = {};
  float m_afSpriteOffset[kSprites] = {};
  float m_fTextOffset = 0.0f;
  float m_afCardOffset[kCardItems] = {};
  std::int16_t m_asSpriteStep[kSprites] = {};
  std::int16_t m_sTextStep = 0;
  std::int16_t m_asCardStep[kCardItems] = {};
  float m_fTextRemaining = 0.0f;

 protected:
  virtual void Sound(int bank, int id);

 private:
  void Setup();
  void ResetLayout();
  void SetGuideEntries();
  void LoadTextures();
  void SetupScoreCard();
  void Slide(int direction);
  void UpdateInput();
  void UpdateCursor();
  bool Toggles(int controller, int button);
  void BeginClose();
  void PlaceSprites();
  void DrawMessage();
  void DrawScoreCard();
  void Leave();
  void AttachItems();
  void DetachItems();
  bool m_bAttached = false;
  bool m_bCloseArmed = false;
};

extern const MenuLayoutEntry ResumeSelectLayout[CResumeSelect::kSprites];
