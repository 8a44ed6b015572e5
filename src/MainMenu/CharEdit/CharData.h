#pragma once
// The saved-character screen (menu id 7): the four slots of player-made golfers with name and level;
// one is opened in the character editor, deleted after a yes/no question, or shown on the star
// score card. The status panel shows the chosen golfer beside it.
#include <cstdint>

#include "MainMenu/Main/MenuScreen.h"
#include "Menu/Main/MenuFontOut.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

struct TexRecord;

class CCharData : public CMenuScreen {
 public:
  static constexpr int kSprites = 21;
  static constexpr int kTexts = 2;
  static constexpr int kGlyphs = 5;
  static constexpr int kSlots = 4;
  enum Mode : std::int32_t { kChoosing = 0, kDeleteQuestion = 1, kBackwards = -1 };
  enum Choice : std::int32_t { kYes = 0, kNo = 1 };
  enum Row {
    kTitle = 0,
    kFrame = 1,
    kBack = 2,
    kOccupied = 6,
    kEmpty = 10,
    kNamePlate = 14,
    kLevelFrame = 15,
    kGlow = 16,
    kPrompt = 17,
    kQuestion = 18,
    kYesLight = 19,
    kNoLight = 20
  };

  CCharData();
  ~CCharData() override;

  void StartStep() override;
  void MainStep() override;
  void EndStep() override;
  void Draw() override;

  bool SlotUsed(int slot) const;
  std::int32_t NextMenu() const { return m_nMode == kBackwards ? 2 : 5; }

  std::int16_t m_nSlot = 0;
  std::int16_t m_nPrevSlot = 0;
  std::int32_t m_nMode = kChoosing;
  CMenuSprite m_aSprite[kSprites];
  TexRecord* m_apTexture[kSprites] = {};
  CMenuText m_aText[kTexts];
  CMenuFontOut m_aGlyph[kGlyphs];
  TexRecord* m_apGlyphTexture[kGlyphs] = {};
  void* m_apGlyphData[kGlyphs] = {};
  float m_afOffset[kSprites] = {};
  std::int16_t m_asStep[kSprites] = {};
  float m_fGlow = 0.0f;
  std::uint8_t m_bGlowDown = 0;
  CColor m_CursorColor;
  std::uint8_t m_bLeave = 0;
  std::int32_t m_nChoice = kNo;
  std::int32_t m_nCounter = 0;

 protected:
  virtual void Sound(int bank, int id);

 private:
  void Setup();
  void SetGuideRow(int row);
  void UpdatePictures();
  void Slide(int direction);
  bool Settled() const;
  void Input();
  void BeginLeave();
  void ShowQuestion(bool shown);
  void Attach();
  void DetachAll();
  void Leave();
  bool m_bAttached = false;
};

extern const MenuLayoutEntry CharDataLayout[CCharData::kSprites];
