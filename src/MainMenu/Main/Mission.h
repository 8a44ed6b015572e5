#pragma once
// The mission selection screen (menu id 10): the hundred missions as ten levels of ten on two
// pages, with the text, course, time limit and tries of the mission under the cursor. Choosing one
// stores it in the round record and leads into the round (27); back leads to the golfer selection.
#include <cstdint>

#include "MainMenu/Main/MenuScreen.h"
#include "MainMenu/Other/MenuColourFade.h"
#include "MainMenu/Other/MenuPulse.h"
#include "MainMenu/Main/MissionBoard.h"
#include "Menu/Main/MenuFontOut.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

struct TexRecord;

class CMission : public CMenuScreen {
 public:
  enum : int {
    kHeading = 0,
    kRowFrame = 1,
    kLevelLabel = 6,
    kNumber = 11,
    kLabelBase = 61,
    kTab = 66,
    kCellBase = 71,
    kFlag = 121,
    kPanel = 131,
    kCoursePanel = 132,
    kBanner = 133,
    kLevelCursor = 140,
    kCellCursor = 141,
    kSprites = 142,
  };
  // Glyph strings: the time limit, the tries and the five rows' level numbers.
  enum : int { kTimeGlyphs = 0, kTriesGlyphs = 1, kLevelGlyphs = 2, kGlyphStrings = 7 };

  CMission();
  ~CMission() override;

  void StartStep() override;
  void MainStep() override;
  void EndStep() override;
  void Draw() override;
  // Places, slides and tints the items for the frame (Draw does it while the items hang in the menu).
  void PlaceSprites();

  std::int32_t NextMenu() const { return m_nAnswer == -1 ? 13 : -1; }

  MissionBoard m_Board;
  std::int32_t m_nAnswer = 0;  // -1 back
  // The page switch: 1 sliding out, 2 sliding in; its direction (1 forward, -1 back) and frame.
  int m_nSwitch = 0;
  int m_nSwitchDirection = 0;
  int m_nSwitchFrame = 0;
  MenuPulse m_Pulse;
  // The cursor's highlight, faded in while the screen opens.
  MenuColourFade m_Highlight;
  // The cursor and its row's cell on the last frame: a move restarts the pulse.
  std::int16_t m_nShownCursor = 0, m_nShownCell = 0;
  // The texts of the panel as drawn on the last frame.
  char m_szTime[16] = {};
  char m_szTries[16] = {};
  const char* m_pWeather = "";
  char m_aszLevel[5][4] = {};

  CMenuSprite m_aSprite[kSprites];
  TexRecord* m_apTexture[kSprites] = {};
  CMenuTextEx m_Text;
  CMenuFontOut m_aGlyphs[kGlyphStrings];
  TexRecord* m_apGlyphTexture[kGlyphStrings] = {};
  void* m_apGlyphData[kGlyphStrings] = {};

 protected:
  virtual void Sound(int bank, int id);

 private:
  void Open();
  void ColourCells();
  void SetGuideEntries();
  void UpdateInput();
  void UpdateSwitch();
  void BeginClose();
  void DrawInfo();
  float SlideOffset(int sprite) const;
  void Attach();
  void DetachAll();
  bool m_bAttached = false;
  bool m_bClosing = false;
};
