#pragma once
// The golfer select screen (menu id 13): a grid of seventeen golfers (four custom, thirteen stock),
// the golfer under the cursor shown by the preview and the status panel, then the golfer's
// equipment; it writes the chosen golfer, colour and items into the player record and leads to the
// item select, the next screen of the round's set-up, or back to the top menu.
#include <cstdint>

#include "MainMenu/Main/MenuScreen.h"
#include "MainMenu/Other/MenuGlyphLoad.h"
#include "Menu/Main/MenuFontOut.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

struct TexRecord;
struct CustomCharacter;

// Custom slot i of the save data.
CustomCharacter* CharSelect_GetEditChara(int i);
// First (last false) or last item id of an equipment slot: clubs, balls, accessories twice; 0 above 3.
int CharSelect_GetItemRange(int slot, bool last);
// Grid position p's cell: column and row (positions 9-16 lie in columns 1-8 of row 1).
void CharSelect_Cell(int position, int* column, int* row);

// The sprite rows of a golfer grid screen: the grid rows are the same on every such screen, the
// info panel, highlight, name plate and colour badges follow in each screen's own order.
struct CharSelectShape {
  const MenuLayoutEntry* layout;
  const char* key;
  int sprites;          // layout rows
  int panelCount;       // info panel parts from CCharSelect::kPanel; those from 66 on frame a computer player
  int glow;             // the cursor highlight; the name plate follows it
  int strength;         // the normal and strong labels of a computer player, -1 none
  int markers;          // the four colour badges, the last rows
  float strings[3][2];  // places of the level, player number and third glyph strings
  float promptSlide;    // the prompt's slide start offset
};

class CCharSelect : public CMenuScreen {
 public:
  static constexpr int kMaxSprites = 80;
  static constexpr int kStrings = 3;
  static constexpr int kTexts = 2;
  static constexpr int kItems = kMaxSprites + kStrings + kTexts;
  static constexpr int kCellFrames = 11;
  static constexpr int kCustomUsed = 28;
  static constexpr int kCustomEmpty = 32;
  static constexpr int kCovers = 36;
  static constexpr int kFaces = 49;
  static constexpr int kPanel = 62;

  enum Mode : std::int32_t { kLeaving = -1, kGolfer = 0, kEquipment = 1, kDecided = 2, kEditor = 3 };

  CCharSelect();
  ~CCharSelect() override;
  const CharSelectShape& Shape() const { return m_Shape; }
  void StartStep() override;
  void MainStep() override;
  void EndStep() override;
  void Draw() override;

  // Cursor in golfer mode, the golfer cursor otherwise.
  int GetCursor() const { return m_anCursorWord[0] == kGolfer ? m_nCurrent : m_nCursor3; }
  int GetSelectedChara() const;
  bool IsSelectable() const;
  void SetGuideItem();
  virtual int GetNextMenu(int mode) const;

  // Pad handling and the changes it makes (public for the screen's tests).
  virtual void HandleGolferPad();
  virtual void HandleItemPad();
  // Steps the item of equipment slot s; false when nothing changed (nothing owned in the range).
  bool CycleItem(int slot, bool next);
  void ApplyInput();
  void CheckLeave();
  virtual void Finish();

  std::int32_t& Mode() { return m_anCursorWord[0]; }
  std::int32_t& PreviousMode() { return m_anCursorWord[1]; }

  CMenuSprite m_aSprite[kMaxSprites];
  TexRecord* m_apTexture[kMaxSprites] = {};
  CMenuFontOut m_aString[kStrings];
  MenuGlyphFont m_GlyphFont;
  CMenuTextEx m_aText[kTexts];
  float m_afOffset[kItems][2] = {};
  float m_afSpeed[kItems] = {};
  std::int32_t m_anAlphaOffset[kItems] = {};
  std::uint16_t m_anEquipPos[4] = {};
  CColor m_Highlight;
  float m_fGlow = 0.0f;
  std::uint8_t m_nGlowDirection = 0;
  float m_fGlowFadeStart = 0.0f, m_fGlowFadeRemaining = 0.0f, m_fGlowFadeLength = 0.0f;
  std::uint8_t m_bLeave = 0;
  bool m_bAttached = false;
  bool m_bFinished = false;

 protected:
  explicit CCharSelect(const CharSelectShape& shape);
  // Several players take turns (the multi-player golfer selection): the one-player set-up is left out.
  bool m_bSeveral = false;
  void Init();
  void ShowNamePlate();
  void PlaceColourMarker();
  void ChooseGuideSet();
  void SetCellColour(int position, const CColor& colour);
  // The info panel's grounds take the current player's colour.
  void ColourPanel(const CColor& colour);
  bool IsUnlocked(int position) const;

 private:
  const CharSelectShape& m_Shape;
  // Slide start offset of item i (sprites, then the glyph strings and the texts).
  float SlideDistance(int i) const;
  void AttachItems();
  void DetachItems();
  void BuildItems();
  void ResetItems();
  void ShowGridCells();
  void SetGuideMode(int set, bool detach);
  void UpdateGlow(bool moved);
  void FadeHighlight();
  void FadeGlow();
  void SlideItems(int direction);
  void BeginEnd();
  void UpdateItems();
  void DrawTexts();
  bool ItemsSettled() const;
  // The cover (locked or empty custom cell) or frame (custom in use) sprite of a cell, or -1.
  int CellCoverSprite(int position) const;
};

extern const MenuLayoutEntry CharSelectLayout[77];
extern const CharSelectShape CharSelectOneShape;
