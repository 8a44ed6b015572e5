#pragma once
// The item data viewer (menu id 20): a category list (clubs, balls, accessories, back) and each
// category's items on a grid of two pages; an owned item shows its picture, name, description,
// points and grade gauge. The pictures beyond each category's first come from three archives loaded
// in the background. Leaving returns to the top menu.
#include <cstdint>

#include "MainMenu/Main/ItemDataGrid.h"
#include "MainMenu/Main/ItemDataTurn.h"
#include "MainMenu/Main/MenuViewScreen.h"
#include "MainMenu/Other/MenuGlyphString.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

struct TexRecord;

class CItemData : public CMenuViewScreen {
 public:
  // Layout rows.
  static constexpr int kTitle = 0, kCategoryPanel = 1, kRowBack = 4, kRowLabel = 8, kGridFrame = 12,
                       kCellBack = 15, kCover = 36, kMark = 57, kTabNext = 78, kTabBack = 79, kDescBox = 80,
                       kPictureFrame = 81, kNameFrame = 82, kGaugeFrame = 83, kSegment = 84,
                       kCategoryCursor = 94, kCellCursor = 95, kLayout = 96;
  static constexpr int kTextures = 294;
  static constexpr int kIcons = 40;

  CItemData();
  ~CItemData() override;
  void MainStep() override;

  // One frame's input of each mode (public for the screen's tests).
  void ReadCategoryPads();
  void ReadGridPads();
  // The item index under the grid cursor (-1 on a tab).
  int Index() const { return ItemData_CellIndex(m_nPage, m_nCell); }
  bool Owned(int category, int index) const;
  // The selected item is shown (owned, in the grid) and its picture (loaded or not waiting).
  bool ItemShown() const;
  bool PictureShown() const { return ItemShown() && !m_bPicturePending; }
  int LitSegments() const;
  // Sets every item's place, size, colour and visibility for the frame.
  void PlaceItems();
  // The category cursor's alpha: the pulsing glow, fading out as the screen leaves.
  float CursorHighlight() const;

  std::int32_t m_nMode = 0;  // 0 category list, 1 item grid, -1 leaving
  std::int32_t m_nPreviousMode = 0;
  std::int16_t m_nCell = 0, m_nPreviousCell = 0;
  std::uint8_t m_nPage = 0, m_nPreviousPage = 0;
  std::uint8_t m_bTurning = 0;
  std::int16_t m_nTurnFrame = 0;
  std::uint8_t m_nPageBeforeTurn = 0;
  std::int16_t m_nArchivesLoaded = -1;
  std::int16_t m_nArchiveRequested = -1;  // the archive the loader is reading
  std::uint16_t m_bPicturePending = 0;
  std::uint8_t m_bLeaveRequested = 0;
  float m_fGlow = 0.0f;
  std::uint8_t m_bGlowFalling = 0;
  std::int16_t m_nPictureSlide = 0;  // frames left of the picture's slide, signed by its side
  ItemDataTurn m_Turn;
  bool m_abIconShown[kIcons] = {};  // owned and on the grid's page

  CMenuSprite m_aSprite[kLayout];
  CMenuSprite m_aIcon[kIcons];
  // The selected item's picture and the one it replaces, sliding past each other.
  CMenuSprite m_aPicture[2];
  std::uint8_t m_nPictureFront = 0;
  std::uint8_t m_bPictureBackShown = 0;
  TexRecord* m_apTexture[kTextures] = {};
  TexRecord* m_pGlyphTexture = nullptr;  // the points' glyph set
  CMenuTextEx m_aText[2];
  MenuGlyphSprites m_Glyphs;

 protected:
  virtual void Sound(int bank, int id);

 private:
  void Open() override;
  void LogReady() override;
  void DrawShown() override;
  bool AttachItems() override;
  void DetachItems() override;
  void LoadArchives();
  void MoveCell(int direction);
  void StepTurn();
  void Refresh();
  void ShowGrid();
  void SetGuide();
  void PlaceCellsTurning();
  // The opening or closing slide of layout sprite i this frame.
  float SlideOffset(int i) const;
  std::int16_t m_nShownCategory = -2;
};

extern const MenuLayoutEntry* ItemDataLayout();
extern const MenuGlyph ItemDataGlyphs[10];
