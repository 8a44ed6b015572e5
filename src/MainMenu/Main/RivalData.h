#pragma once
// The rival data screen (menu id 18): the thirteen stock golfers' faces on a grid; a golfer already
// met shows full name, birthplace, age and biography, an unknown one a mark and no profile. Confirm
// slides the biography panel away and back; cancel returns to the top menu.
#include <cstdint>

#include "MainMenu/Main/MenuViewScreen.h"
#include "MainMenu/Main/RivalDataProfile.h"
#include "MainMenu/Other/MenuGlyphString.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

struct TexRecord;

class CRivalData : public CMenuViewScreen {
 public:
  static constexpr int kTitle = 0, kFrame = 1, kCellBack = 4, kMark = 17, kFace = 30, kProfileFrame = 43,
                       kPanel = 44, kAge = 45, kCursor = 46, kLayout = 47;
  static constexpr float kPanelAway = -528.0f;
  static constexpr int kSlideFrames = 10;
  static constexpr int kHandOverFrame = 30;
  static constexpr std::int16_t kNoGolfer = -1;  // 65535 in the guide's golfer word

  CRivalData();
  ~CRivalData() override;
  void MainStep() override;
  void EndStep() override;
  void Draw() override;

  // One frame's input (public for the screen's tests).
  void ReadPads();
  // The stock golfer of the cursor cell and whether the player has met them.
  int Golfer() const;
  bool Known(int cell) const;
  // The cursor's alpha: the pulsing glow, fading out as the screen leaves.
  float CursorHighlight() const;
  // The opening or closing slide of text item 0-3 (name, birthplace, unknown, biography) or 4 (age).
  float TextSlide(int item) const;

  std::int32_t m_nMode = 0;  // 0 browsing, -1 leaving
  std::uint8_t m_bPanelShown = 1;
  std::uint8_t m_bSliding = 0;
  std::int16_t m_nSlideFrame = 0;
  std::uint8_t m_bGolferHandedOver = 0;
  float m_fPanelOffset = 0.0f;
  float m_fGlow = 0.0f;
  std::uint8_t m_bGlowFalling = 0;

  CMenuSprite m_aSprite[kLayout];
  TexRecord* m_apTexture[kLayout + 1] = {};  // the last: the age's glyph set
  CMenuTextEx m_aText[4];                    // name, birthplace, "不明", biography
  MenuGlyphSprites m_Glyphs;

 protected:
  virtual void Sound(int bank, int id);

 private:
  void Open() override;
  void LogReady() override;
  void DrawShown() override;
  bool AttachItems() override;
  void DetachItems() override;
  void SetGuide();
  void CursorChanged();
  void ShowGolferFields();
  void StepSlide();
  void PlaceItems();
};

const MenuLayoutEntry* RivalDataLayout();
