#pragma once
// The drawing both set-up screens share: the cursor marker, the seven columns with their numbers,
// backgrounds, frames and three-tier bars, the shot-parameter bars and grades, the points, level and
// name, the equipment against the capacity, the drive distance, the curve and height icons and the
// explanation pictures. Each screen lays out, slides and prompts on its own and hands its items and
// this frame's offsets in.
#include <cstdint>

#include "Game/Growth/CharSetupModel.h"
#include "Lib/Utillty/Color.h"

class CGameState;
class CMenuPoly;
class CMenuSprite;
class CMenuText;
class CPlayerState;
class CSaveData;
struct MenuLayoutEntry;
struct PolyLayoutEntry;
struct TexRecord;

// The items of both screens' tables in one order: sprites 0-16, polys 0-10.
enum CharSetupSprite {
  CHARSETUP_TITLE = 0,
  CHARSETUP_STAR_FRAME,
  CHARSETUP_NAME_FRAME,
  CHARSETUP_MARKER,
  CHARSETUP_CAPTION,  // the seven explanation pictures
  CHARSETUP_PARAM_FRAME = CHARSETUP_CAPTION + CharSetupModel::kColumns,
  CHARSETUP_ITEM_FRAME,
  CHARSETUP_WEIGHT_FRAME,
  CHARSETUP_DIR_ICON,
  CHARSETUP_HEIGHT_ICON,
  CHARSETUP_END_FRAME,
  CHARSETUP_SPRITES
};
enum CharSetupPoly {
  CHARSETUP_BARS = 0,
  CHARSETUP_BACKS,
  CHARSETUP_PIECES,
  CHARSETUP_PARAM_PLAIN,
  CHARSETUP_PARAM_PLAIN_TIP,
  CHARSETUP_PARAM_ITEMS,
  CHARSETUP_PARAM_ITEMS_TIP,
  CHARSETUP_NUMBERS,
  CHARSETUP_RANKS,
  CHARSETUP_VALUES,
  CHARSETUP_CHOICE_BAR,
  CHARSETUP_POLYS
};

struct CharSetupItems {
  CMenuSprite* sprite = nullptr;  // CHARSETUP_SPRITES of them
  CMenuPoly* poly = nullptr;      // CHARSETUP_POLYS of them
  TexRecord* const* polyTexture = nullptr;
  CMenuText* text = nullptr;
  const MenuLayoutEntry* spriteLayout = nullptr;
  const PolyLayoutEntry* polyLayout = nullptr;
  TexRecord* const* icon = nullptr;  // CharSetupModel::kIcons of them
};

// What differs between the screens in one frame: the slide offsets (x), where the columns stand,
// the depth of the quads, the cursor column's background and the ink of the names.
struct CharSetupPlacement {
  float sprite[CHARSETUP_SPRITES] = {};
  float column[CharSetupModel::kColumns] = {};
  float columnY = 58.0f;
  float depth = 65535.0f;
  std::uint32_t cursorBack = 0xC2111466u;
  CColor ink;
};

// The golfer whose set-up shows: the round record's current player (null outside players 0-3).
const CPlayerState* CharSetup_CurrentPlayer(const CGameState& state);

// The equipment rows as drawn: weights ("--" when empty), item names, the sum against capacity.
struct CharSetupEquipment {
  char weight[4][8];
  const char* name[4];
  int sum, capacity;
  bool over;
};
CharSetupEquipment CharSetup_Equipment(const CPlayerState* player, int capacity);

// The six icon pictures, "<folder><name>.tm2" each, registered under their plain names.
void CharSetup_LoadIcons(TexRecord* icons[CharSetupModel::kIcons], const char* folder);
// The fixed texture coordinates of polys 0-6: whole pictures for bars, backgrounds and parameter
// quads; the frame, the header and each column's label from the stature picture.
void CharSetup_SetFixedUVs(CMenuPoly* poly);
// One sprite primitive (two corner vertices) in screen pixels, and its colour.
void CharSetup_SetRect(CMenuPoly& poly, int quad, float x, float y, float w, float h, float depth);
void CharSetup_SetColour(CMenuPoly& poly, int quad, std::uint32_t rgba);
// Everything but the prompt, from the model of this frame (its pictures' tweens advance).
void CharSetup_Draw(const CharSetupItems& items, const CharSetupPlacement& at, CharSetupModel& model,
                    const CSaveData& save, const CPlayerState* player);
