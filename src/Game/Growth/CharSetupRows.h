#pragma once
// The layout rows of the set-up editor's seventeen sprites and eleven polys, which both set-up screens
// lay out alike: the growth screen after a round has its own title row and sets most rows a few
// pixels higher; the rest (textures, sizes, depths, timings, colours) is the same.
#include <array>

#include "Game/Growth/CharSetupView.h"
#include "Menu/Main/MenuLayout.h"

// Where a screen puts the rows that differ.
struct CharSetupPlaces {
  MenuLayoutEntry title;
  int framesY;                    // the points frame and the name frame
  int markerY, markerHeight;      // the cursor marker
  int captionY;                   // the explanation pictures
  int panelsY;                    // the shot-parameter and item frames
  int weightY, heightIconY;       // the weight frame with the direction icon, the height icon
  float promptDepth;              // the leave prompt's window
  int columnsPolyY;               // the column bars, backgrounds and frame pieces
  int numbersY, ranksY, valuesY;  // the three glyph strings
  int choiceX, choiceY;           // the prompt's choice bar
  float choiceDepth;
};

constexpr std::array<MenuLayoutEntry, CHARSETUP_SPRITES> CharSetup_SpriteRows(const CharSetupPlaces& at) {
  constexpr const char* kCaption[CharSetupModel::kColumns] = {
      "CharSetup_Caption00", "CharSetup_Caption01", "CharSetup_Caption02", "CharSetup_Caption03",
      "CharSetup_Caption04", "CharSetup_Caption05", "CharSetup_Caption06"};
  constexpr int kCaptionX[CharSetupModel::kColumns] = {88, 176, 264, 352, 184, 272, 360};
  std::array<MenuLayoutEntry, CHARSETUP_SPRITES> rows{};
  rows[CHARSETUP_TITLE] = at.title;
  rows[CHARSETUP_STAR_FRAME] = MenuLayoutRow("CharSetup_Star", 456, at.framesY, 160, 56, 3.0f, 20, 0);
  rows[CHARSETUP_NAME_FRAME] = MenuLayoutRow("CharSetup_Name", 14, at.framesY, 272, 32, 3.0f, 20, 0);
  rows[CHARSETUP_MARKER] = MenuLayoutRow("CharSetup_Add", 16, at.markerY, 80, at.markerHeight, 3.1f, 10, 20);
  for (int c = 0; c < CharSetupModel::kColumns; ++c)
    rows[CHARSETUP_CAPTION + c] =
        MenuLayoutRow(kCaption[c], kCaptionX[c], at.captionY, 192, 112, 5.0f, 10, 10);
  rows[CHARSETUP_PARAM_FRAME] = MenuLayoutRow("CharSetup_ParamFrame", 0, at.panelsY, 216, 144, 3.0f, 20, 0);
  rows[CHARSETUP_ITEM_FRAME] = MenuLayoutRow("CharSetup_ItemFrame", 220, at.panelsY, 232, 142, 3.0f, 20, 0);
  rows[CHARSETUP_WEIGHT_FRAME] = MenuLayoutRow("CharSetup_EqDisFrame", 456, at.weightY, 128, 56, 3.0f, 20, 0);
  rows[CHARSETUP_DIR_ICON] = MenuLayoutRow("CharSetup_DirS", 456, at.weightY, 40, 56, 3.0f, 20, 0);
  rows[CHARSETUP_HEIGHT_ICON] =
      MenuLayoutRow("CharSetup_HeightMid", 456, at.heightIconY, 40, 16, 3.0f, 20, 0);
  rows[CHARSETUP_END_FRAME] = MenuLayoutRow("CharSetup_EndFrame", 160, 112, 320, 112, at.promptDepth, 10, 10);
  return rows;
}

constexpr std::array<PolyLayoutEntry, CHARSETUP_POLYS> CharSetup_PolyRows(const CharSetupPlaces& at) {
  const int y = at.columnsPolyY;
  return {{
      PolyLayoutRow("CharSetup_Bar", 16, y, 0, 0, 3.0f, 10, 20, 0xFFFFFFFFu, 42),
      PolyLayoutRow("CharSetup_Back", 16, y, 0, 0, 3.0f, 10, 20, 0xFFFFFFFFu, 7),
      PolyLayoutRow("CharSetup_StatureFrame", 16, y, 0, 0, 3.4f, 10, 20, 0xFFFFFFFFu, 21),
      PolyLayoutRow(nullptr, 16, 320, 0, 0, 3.4f, 10, 20, 0x6FA7A5FFu, 6),
      PolyLayoutRow("CharSetup_ParamBar", 16, 320, 0, 0, 3.4f, 10, 20, 0x6FA7A5FFu, 6),
      PolyLayoutRow(nullptr, 16, 324, 0, 0, 3.5f, 10, 20, 0xD9B23EFFu, 6),
      PolyLayoutRow("CharSetup_ParamBar", 16, 324, 0, 0, 3.5f, 10, 20, 0xD9B23EFFu, 6),
      PolyLayoutRow("CharSetup_Font", 16, at.numbersY, 0, 0, 3.6f, 10, 20, 0xFFFFFFFFu, 21),
      PolyLayoutRow("CharSetup_FontRank", 16, at.ranksY, 0, 0, 3.6f, 10, 20, 0xFFFFFFFFu, 18),
      PolyLayoutRow("CharSetup_FontNum", 16, at.valuesY, 0, 0, 3.6f, 10, 20, 0x000000FFu, 25),
      PolyLayoutRow(nullptr, at.choiceX, at.choiceY, 40, 20, at.choiceDepth, 10, 10, 0xFFFFFFFFu, 1),
  }};
}
