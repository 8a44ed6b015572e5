// The golfer select screen.
#include "MainMenu/Main/CharSelect.h"

#include <algorithm>
#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "GameSystem/PlaySe.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Sprite/Texture.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Other/ItemTable.h"
#include "MainMenu/Other/MenuCoreThread.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MainMenu/Other/CharPreview.h"
#include "Menu/Main/MenuLayoutBuild.h"
#include "qmk/qmkBase/DebugPrint.h"

// Drives the screen where a player picks a golfer from a 17-cell grid and then fills four
// equipment slots. StartStep initialises, attaches and slides the items in; MainStep reads the
// pad, applies the change and checks for leaving; EndStep slides everything out, and Draw then
// hands over to the next menu through Finish. The mode and m_nCurrent steer it all: m_nCurrent is
// a grid position while a golfer is chosen and a slot number during equipment, when m_nCursor3
// keeps the grid position. Choices go to the game state, and cursors and colour variants to the
// shared menu state, so that Init can restore them.
const MenuLayoutEntry CharSelectLayout[77] = {
    {"02_075_golferselect", 24, 44, 256, 32, 2.0f, 0, 0, 10, 0, {255, 255, 255, 255}},
    {"01_005_parts_c01", 0, 36, 640, 48, 1.0f, 0, 0, 10, 0, {255, 255, 255, 200}},
    {"01_012_parts_f01", 28, 142, 460, 6, 1.0f, 2, 0, 10, 0, {255, 255, 255, 255}},
    {"same", 28, 236, 460, 6, 1.0f, 2, 0, 10, 0, {255, 255, 255, 255}},
    {"01_013_parts_f02", 28, 142, 6, 100, 1.0f, 2, 0, 10, 0, {255, 255, 255, 255}},
    {"same", 482, 142, 6, 100, 1.0f, 2, 0, 10, 0, {255, 255, 255, 255}},
    {"01_014_parts_f03", 30, 144, 456, 96, 0.5f, 2, 0, 10, 0, {38, 38, 38, 160}},
    {"same", 28, 142, 8, 8, 1.1f, 2, 0, 10, 0, {255, 255, 255, 255}},
    {"same", 480, 142, 8, 8, 1.1f, 2, 0, 10, 0, {255, 255, 255, 255}},
    {"same", 28, 234, 8, 8, 1.1f, 2, 0, 10, 0, {255, 255, 255, 255}},
    {"same", 480, 234, 8, 8, 1.1f, 2, 0, 10, 0, {255, 255, 255, 255}},
    {"01_015_parts_f04", 36, 150, 48, 41, 1.0f, 3, 0, 12, 0, {255, 255, 255, 153}},
    {"same", 86, 150, 48, 41, 1.0f, 3, 0, 12, 0, {255, 255, 255, 153}},
    {"same", 136, 150, 48, 41, 1.0f, 3, 0, 12, 0, {255, 255, 255, 153}},
    {"same", 186, 150, 48, 41, 1.0f, 3, 0, 12, 0, {255, 255, 255, 153}},
    {"same", 236, 150, 48, 41, 1.0f, 3, 0, 12, 0, {255, 255, 255, 153}},
    {"same", 286, 150, 48, 41, 1.0f, 3, 0, 12, 0, {255, 255, 255, 153}},
    {"same", 336, 150, 48, 41, 1.0f, 3, 0, 12, 0, {255, 255, 255, 153}},
    {"same", 386, 150, 48, 41, 1.0f, 3, 0, 12, 0, {255, 255, 255, 153}},
    {"same", 436, 150, 48, 41, 1.0f, 3, 0, 12, 0, {255, 255, 255, 153}},
    {"same", 86, 193, 48, 41, 1.0f, 3, 0, 12, 0, {255, 255, 255, 153}},
    {"same", 136, 193, 48, 41, 1.0f, 3, 0, 12, 0, {255, 255, 255, 153}},
    {"same", 186, 193, 48, 41, 1.0f, 3, 0, 12, 0, {255, 255, 255, 153}},
    {"same", 236, 193, 48, 41, 1.0f, 3, 0, 12, 0, {255, 255, 255, 153}},
    {"same", 286, 193, 48, 41, 1.0f, 3, 0, 12, 0, {255, 255, 255, 153}},
    {"same", 336, 193, 48, 41, 1.0f, 3, 0, 12, 0, {255, 255, 255, 153}},
    {"same", 386, 193, 48, 41, 1.0f, 3, 0, 12, 0, {255, 255, 255, 153}},
    {"same", 436, 193, 48, 41, 1.0f, 3, 0, 12, 0, {255, 255, 255, 153}},
    {"01_016_parts_f05", 38, 152, 44, 37, 1.2f, 3, 0, 12, 0, {38, 38, 38, 255}},
    {"same", 88, 152, 44, 37, 1.2f, 3, 0, 12, 0, {38, 38, 38, 255}},
    {"same", 138, 152, 44, 37, 1.2f, 3, 0, 12, 0, {38, 38, 38, 255}},
    {"same", 188, 152, 44, 37, 1.2f, 3, 0, 12, 0, {38, 38, 38, 255}},
    {"01_017_parts_f06", 38, 152, 44, 37, 1.2f, 3, 0, 12, 0, {38, 38, 38, 255}},
    {"same", 88, 152, 44, 37, 1.2f, 3, 0, 12, 0, {38, 38, 38, 255}},
    {"same", 138, 152, 44, 37, 1.2f, 3, 0, 12, 0, {38, 38, 38, 255}},
    {"same", 188, 152, 44, 37, 1.2f, 3, 0, 12, 0, {38, 38, 38, 255}},
    {"01_018_parts_f07", 238, 152, 44, 37, 1.3f, 3, 0, 12, 0, {38, 38, 38, 255}},
    {"same", 288, 152, 44, 37, 1.3f, 3, 0, 12, 0, {38, 38, 38, 255}},
    {"same", 338, 152, 44, 37, 1.3f, 3, 0, 12, 0, {38, 38, 38, 255}},
    {"same", 388, 152, 44, 37, 1.3f, 3, 0, 12, 0, {38, 38, 38, 255}},
    {"same", 438, 152, 44, 37, 1.3f, 3, 0, 12, 0, {38, 38, 38, 255}},
    {"same", 88, 195, 44, 37, 1.3f, 3, 0, 12, 0, {38, 38, 38, 255}},
    {"same", 138, 195, 44, 37, 1.3f, 3, 0, 12, 0, {38, 38, 38, 255}},
    {"same", 188, 195, 44, 37, 1.3f, 3, 0, 12, 0, {38, 38, 38, 255}},
    {"same", 238, 195, 44, 37, 1.3f, 3, 0, 12, 0, {38, 38, 38, 255}},
    {"same", 288, 195, 44, 37, 1.3f, 3, 0, 12, 0, {38, 38, 38, 255}},
    {"same", 338, 195, 44, 37, 1.3f, 3, 0, 12, 0, {38, 38, 38, 255}},
    {"same", 388, 195, 44, 37, 1.3f, 3, 0, 12, 0, {38, 38, 38, 255}},
    {"same", 438, 195, 44, 37, 1.3f, 3, 0, 12, 0, {38, 38, 38, 255}},
    {"08", 240, 154, 40, 33, 1.2f, 3, 0, 12, 0, {255, 255, 255, 255}},
    {"01", 290, 154, 40, 33, 1.2f, 3, 0, 12, 0, {255, 255, 255, 255}},
    {"09", 340, 154, 40, 33, 1.2f, 3, 0, 12, 0, {255, 255, 255, 255}},
    {"10", 390, 154, 40, 33, 1.2f, 3, 0, 12, 0, {255, 255, 255, 255}},
    {"11", 440, 154, 40, 33, 1.2f, 3, 0, 12, 0, {255, 255, 255, 255}},
    {"03", 90, 197, 40, 33, 1.2f, 3, 0, 12, 0, {255, 255, 255, 255}},
    {"06", 140, 197, 40, 33, 1.2f, 3, 0, 12, 0, {255, 255, 255, 255}},
    {"12", 190, 197, 40, 33, 1.2f, 3, 0, 12, 0, {255, 255, 255, 255}},
    {"04", 240, 197, 40, 33, 1.2f, 3, 0, 12, 0, {255, 255, 255, 255}},
    {"05", 290, 197, 40, 33, 1.2f, 3, 0, 12, 0, {255, 255, 255, 255}},
    {"13", 340, 197, 40, 33, 1.2f, 3, 0, 12, 0, {255, 255, 255, 255}},
    {"07", 390, 197, 40, 33, 1.2f, 3, 0, 12, 0, {255, 255, 255, 255}},
    {"02", 440, 197, 40, 33, 1.2f, 3, 0, 12, 0, {255, 255, 255, 255}},
    {"01_060_waku", 220, 116, 180, 26, 2.1f, 4, 0, 12, 0, {255, 255, 255, 255}},
    {"01_006_parts_d01", 220, 116, 180, 26, 2.1f, 4, 0, 12, 0, {255, 255, 255, 255}},
    {"01_062_sitaji", 222, 118, 176, 22, 2.0f, 4, 0, 12, 0, {255, 255, 255, 153}},
    {"01_007_parts_d02", 222, 118, 176, 22, 2.0f, 4, 0, 12, 0, {255, 255, 255, 153}},
    {"01_061_waku", 220, 116, 180, 26, 2.0f, 4, 0, 12, 0, {255, 255, 255, 255}},
    {"01_055_kasan", 29, 143, 62, 54, 1.5f, 0, 0, 0, 0, {255, 255, 255, 0}},
    {"01_011_parts_e03", 484, 88, 152, 56, 1.0f, 4, 0, 12, 0, {255, 255, 255, 255}},
    {"01_010_parts_e02l", 484, 88, 16, 56, 1.1f, 4, 0, 12, 0, {255, 255, 255, 255}},
    {"01_010_parts_e02r", 620, 88, 16, 56, 1.1f, 4, 0, 12, 0, {255, 255, 255, 255}},
    {"01_008_parts_e01", 500, 96, 64, 16, 1.2f, 4, 0, 12, 0, {255, 255, 255, 255}},
    {"01_009_parts_e01", 564, 96, 64, 16, 1.2f, 4, 0, 12, 0, {255, 255, 255, 255}},
    {"ColorNo1", 0, 0, 16, 16, 2.5f, 4, 0, 12, 0, {255, 255, 255, 255}},
    {"ColorNo2", 0, 0, 16, 16, 2.5f, 4, 0, 12, 0, {255, 255, 255, 255}},
    {"ColorNo3", 0, 0, 16, 16, 2.5f, 4, 0, 12, 0, {255, 255, 255, 255}},
    {"ColorNo4", 0, 0, 16, 16, 2.5f, 4, 0, 12, 0, {255, 255, 255, 255}},
};

namespace {

// Rows are indexed by the set numbers ChooseGuideSet picks. Short rows are padded with zeros, but
// 0 is also a real entry in sets 0 and 3, so the length has to come from kGuideSetSize and not
// from a terminator.
constexpr std::int32_t kGuideSet[5][6] = {
    {3, 13, 0, 12, 1, 39}, {2, 26, 3, 13, 0, 14}, {3, 13}, {3, 13, 0, 14}, {2, 26, 3, 13},
};
// The used length of each row above; change both together.
constexpr int kGuideSetSize[5] = {6, 6, 2, 4, 4};

// Menu ids whose screens go when the golfer select attaches its items.
constexpr std::int32_t kReleased[15] = {1, 6, 7, 10, 12, 14, 18, 20, 22, 24, 25, 35, 36, 37, 39};
// The multi-player golfer selection keeps itself and releases the tournament screen instead.
constexpr std::int32_t kReleasedSeveral[15] = {1, 6, 7, 9, 10, 12, 18, 20, 22, 24, 25, 35, 36, 37, 39};

struct TextPlace {
  float x, y;
};
// String 0 shows a custom golfer's level and string 1 the player number, a single digit from 1 to
// 4.
constexpr std::uint32_t kStringCapacity[CCharSelect::kStrings] = {2, 1, 1};
constexpr TextPlace kHelpPlace{26, 88}, kNamePlace{310, 128};
// Slide offsets, speeds and distances share one index space: sprites first, then the glyph strings
// from kMaxSprites, then the two texts, help before name.
constexpr int kHelp = CCharSelect::kMaxSprites + CCharSelect::kStrings;
constexpr int kName = kHelp + 1;

const CColor kCellIdle(255, 255, 255, 153);
const CColor kHighlightStart(255, 255, 255, 153);

// These three accessors can return null, so callers test the result before using it.
CGameState* State() { return g_pGameState; }
CMenuGuideState* Guide() { return g_pMenuGuideState; }
MenuSharedState* Shared() { return g_pMenuSharedState; }

// Falls back to player 0 when the shared state is absent or its index is outside 0 to 3, so the
// result can index the four-player arrays directly.
int CurrentPlayer() {
  const int p = Shared() ? Shared()->m_nCurrentPlayer : 0;
  return p >= 0 && p < 4 ? p : 0;
}
// Only the game state is checked here; p must already be in range, as 0 and CurrentPlayer() are.
CPlayerState* Player(int p) { return State() ? &State()->m_aPlayer[p] : nullptr; }
// Returns a reference so that the pad code can advance the variant in place. Without shared state,
// reads and writes land in a static placeholder.
std::int16_t& SharedVariant() {
  static std::int16_t none = 0;
  return Shared() ? Shared()->m_anColorVariant[CurrentPlayer()] : none;
}

bool IsCustomInUse(int chara) { return State() && State()->m_SaveData.IsCustomIdUsed(chara); }

// Gender of a golfer: the first word of a custom golfer's look, the master data's otherwise.
int Gender(int chara) {
  // Ids 13 to 16 are the custom golfers. The look's first two bytes are read low byte first, so
  // bytes 1, 0 give 1; a missing look gives 0.
  if (chara >= 13 && chara <= 16) {
    const std::uint8_t* look = State() ? State()->m_SaveData.GetCustomLook(chara) : nullptr;
    return look ? look[0] | look[1] << 8 : 0;
  }
  return MasterData::GetCharacterGender(chara);
}

// These clubs are refused in HandleItemPad when Gender returns 0 for the selected golfer.
bool IsWomensClub(int item) { return item == 34 || item == 38 || item == 39; }

}  // namespace

// i is a save slot counted from 0, not a golfer id; an index out of range or a missing game state
// gives null.
CustomCharacter* CharSelect_GetEditChara(int i) {
  return State() && i >= 0 && i < SAVE_CUSTOM_SLOTS ? State()->m_SaveData.GetCustomCharacter(i) : nullptr;
}

// Both ends are inclusive, and each category ends just before the next begins. Slots 2 and 3 share
// the accessory range, which is why CycleItem has to keep them from holding the same item.
int CharSelect_GetItemRange(int slot, bool last) {
  switch (slot) {
    case 0:
      return last ? kMenuFirstBall - 1 : kMenuFirstClub;
    case 1:
      return last ? kMenuFirstAccessory - 1 : kMenuFirstBall;
    case 2:
    case 3:
      return last ? kMenuLastItem : kMenuFirstAccessory;
    default:
      return 0;
  }
}

// The second row has no cell in column 0, so positions from 9 on skip one place. Position 8 gives
// column 8, row 0; position 9 becomes 10 and gives column 1, row 1; position 16 becomes 17 and
// gives column 8, row 1.
void CharSelect_Cell(int position, int* column, int* row) {
  const int q = position <= 8 ? position : position + 1;
  *column = q % 9;
  *row = q / 9;
}

// The numbers are indices and counts into CharSelectLayout: 77 rows, a five-sprite name panel, the
// glow at row 67, no strength labels (-1) and the four colour badges from row 73. Inserting a
// layout row means shifting these too.
const CharSelectShape CharSelectOneShape = {
    CharSelectLayout, "CCharSelect", 77, 5, 67, -1, 73, {{388, 122}, {236, 122}, {0, 0}}, -600.0f};

CCharSelect::CCharSelect() : CCharSelect(CharSelectOneShape) {}

// m_Shape has to be set before BuildItems runs, since the sprite count, layout and special indices
// are all read from it.
CCharSelect::CCharSelect(const CharSelectShape& shape) : m_Shape(shape) {
  BuildItems();
  CharPreview_Create();
}

// Items slide in from these x offsets and out to them.
float CCharSelect::SlideDistance(int i) const {
  if (i == 0) return -238.0f;
  if (i == 1) return -224.0f;
  if (i < kPanel) return -600.0f;
  // The glow does not slide; UpdateGlow sets its offset from the cell under the cursor.
  if (i == m_Shape.glow) return 0.0f;
  if (i < m_Shape.markers) return 420.0f;
  if (i < kMaxSprites) return 600.0f;
  if (i < kMaxSprites + kStrings) return 420.0f;
  // The help text takes its distance from the shape, -600 here, so it comes in from the left while
  // the name text comes from the right.
  return i == kHelp ? m_Shape.promptSlide : 420.0f;
}

// Detaching comes first so that the sprites have left the scene before their textures are
// released; it also resets the preview before CharPreview_Destroy.
CCharSelect::~CCharSelect() {
  DetachItems();
  for (TexRecord*& t : m_apTexture) {
    if (t) Texture_Release(t);
    t = nullptr;
  }
  MenuGlyph_ReleaseFont(&m_GlyphFont);
  CharPreview_Destroy();
}

void CCharSelect::BuildItems() {
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, m_Shape.layout, m_Shape.key, 0, m_Shape.sprites);
  MenuGlyph_LoadFont("05_038_font", &m_GlyphFont);
  for (int i = 0; i < kStrings; ++i) {
    MenuGlyph_Setup(m_aString[i], m_GlyphFont, kStringCapacity[i]);
    m_aString[i].SetRGBA(217, 217, 217, 255);
    MenuItem_SetDepth(&m_aString[i], 3.0f);
    m_aString[i].SetTiming(4, 0, 12);
  }
  // Fonts come from the mounted archives, not from the screen's own pack.
  CPackDir* pack = g_FileDevice.m_pCurPack;
  // Clearing the current pack sends the font loads past it. The old pointer has to be put back
  // after the loop, so do not add an early return in between.
  g_FileDevice.m_pCurPack = nullptr;
  for (CMenuTextEx& t : m_aText) {
    t.Load("menu/font/", "SelectFont");
    t.SetDepth(3.0f);
    t.SetTiming(2, 0, 12);
  }
  g_FileDevice.m_pCurPack = pack;
  m_aSprite[m_Shape.glow + 1].SetSize(152.0f, 56.0f);
  // The glow is 62x54 around a 48x41 cell. Its layout origin of 29, 143 lies 7 units left of and
  // above the first cell at 36, 150, so it shows on every side.
  m_aSprite[m_Shape.glow].SetSize(62.0f, 54.0f);
  m_aSprite[m_Shape.glow].SetDrawMode(10, 128);
  // The custom and stock name frames start hidden; ShowNamePlate later picks one of them.
  m_aSprite[62].SetVisible(0);
  m_aSprite[63].SetVisible(0);
  // A shape with no strength labels has -1 here, which must not be used as an index.
  if (m_Shape.strength >= 0)
    for (int i = m_Shape.strength; i < m_Shape.strength + 2; ++i) m_aSprite[i].SetVisible(0);
  for (int i = m_Shape.markers; i < m_Shape.sprites; ++i) m_aSprite[i].SetVisible(0);
}

// Grid order differs from golfer id order, so a position has to pass through
// CharSelect_OrderToChara before it reaches save or master data.
int CCharSelect::GetSelectedChara() const { return CharSelect_OrderToChara(GetCursor()); }

// Only a negative point result blocks the choice; exactly zero still passes.
bool CCharSelect::IsSelectable() const {
  return MenuItem_CalcPoints(GetSelectedChara(), nullptr, 100, false) >= 0;
}

// 65535 narrowed to 16 bits is -1, meaning no equipment row is marked. It is set whenever the mode
// is neither equipment nor decided.
void CCharSelect::SetGuideItem() {
  if (!Guide()) return;
  const int mode = m_anCursorWord[0];
  Guide()->m_nEquipCursorRow =
      static_cast<std::int16_t>(mode == kEquipment || mode == kDecided ? m_nCurrent : 65535);
}

// Gives the menu id to start loading and to wait for. Modes without a following screen, such as
// golfer selection, give -1.
int CCharSelect::GetNextMenu(int mode) const {
  switch (mode) {
    case kLeaving:
      return MENU_TOP;
    case kEquipment:
      return 17;
    case kDecided: {
      const int game = State() ? State()->m_Round.m_nGameMode : 0;
      return game == GAMEMODE_TOURNAMENT ? 9 : game == GAMEMODE_MISSION ? 10 : 21;
    }
    case kEditor:
      return 5;
    default:
      return -1;
  }
}

// Takes a grid position, not a golfer id. Stock golfers (ids below 13) need their save flag set,
// while custom ones need their slot to be in use; an unmapped position counts as locked.
bool CCharSelect::IsUnlocked(int position) const {
  const int c = CharSelect_OrderToChara(position);
  if (c < 0) return false;
  return c < 13 ? CSaveData::IsFlagSet(c) != 0 : IsCustomInUse(c);
}

// Custom cells show one of two sprites, used or empty, so they have an answer in either state. A
// stock cell has a cover only while locked; otherwise, or when out of range, the result is -1 and
// callers must test it.
int CCharSelect::CellCoverSprite(int position) const {
  if (position < 0 || position > 16) return -1;
  if (position < 4) return IsCustomInUse(13 + position) ? kCustomUsed + position : kCustomEmpty + position;
  return IsUnlocked(position) ? -1 : kCovers + position - 4;
}

// Both ends of the loop are inclusive: with a panel count of 5 it colours kPanel + 2 and kPanel +
// 3, the two backgrounds inside the name frames.
void CCharSelect::ColourPanel(const CColor& colour) {
  for (int i = kPanel + 2; i <= kPanel + m_Shape.panelCount - 2; ++i) m_aSprite[i].SetColor(colour);
}

void CCharSelect::SetCellColour(int position, const CColor& colour) {
  if (position >= 0 && position <= 16) m_aSprite[kCellFrames + position].SetColor(colour);
}

// The range check protects both tables, so an unknown set leaves the guide as it was.
void CCharSelect::SetGuideMode(int set, bool detach) {
  if (!Guide() || set < 0 || set > 4) return;
  Guide()->SetRow(kGuideSet[set], kGuideSetSize[set], detach);
}

// During equipment the set depends on whether the points still fit (1) or not (4). In the grid it
// is 3 for the four custom cells, used or not, then 0 for an unlocked stock golfer and 2 for a
// locked one.
void CCharSelect::ChooseGuideSet() {
  const int mode = m_anCursorWord[0];
  if (mode != kGolfer)
    SetGuideMode(IsSelectable() ? 1 : 4, true);
  else if (m_nCurrent < 4)
    SetGuideMode(3, true);
  else
    SetGuideMode(IsUnlocked(m_nCurrent) ? 0 : 2, true);
}

// Each cell has two sprites in the same place and exactly one of them is made visible. Positions 0
// to 3 match custom ids 13 to 16 directly; faces and covers start at position 4, hence the p - 4.
void CCharSelect::ShowGridCells() {
  for (int i = 0; i < 4; ++i) {
    const bool used = IsCustomInUse(13 + i);
    m_aSprite[kCustomUsed + i].SetVisible(used);
    m_aSprite[kCustomEmpty + i].SetVisible(!used);
  }
  for (int p = 4; p <= 16; ++p) {
    const bool open = IsUnlocked(p);
    m_aSprite[kFaces + p - 4].SetVisible(open);
    m_aSprite[kCovers + p - 4].SetVisible(!open);
  }
}

// A control setting of -1 means a person; any other value is a computer player. The four person
// frames are hidden first and the rest of the panel follows the computer flag, so the plate is
// right whichever state came before.
void CCharSelect::ShowNamePlate() {
  const std::int16_t setting = Shared() ? Shared()->m_anPlayerControl[CurrentPlayer()] : -1;
  const bool computer = setting != -1;
  const bool custom = GetCursor() < 4;
  for (int i = kPanel; i < kPanel + 4; ++i) m_aSprite[i].SetVisible(0);
  for (int i = kPanel + 4; i < kPanel + m_Shape.panelCount; ++i) m_aSprite[i].SetVisible(computer);
  if (m_bSeveral) {
    // The name plate's caption tells a custom golfer from a stock one.
    m_aSprite[m_Shape.glow + 4].SetVisible(custom);
    m_aSprite[m_Shape.glow + 5].SetVisible(!custom);
  }
  if (m_Shape.strength >= 0) {
    // The strength label of a computer player: normal or strong play.
    m_aSprite[m_Shape.strength].SetVisible(computer && setting == 0);
    m_aSprite[m_Shape.strength + 1].SetVisible(computer && setting != 0);
  }
  // A computer player keeps the four person frames hidden, so the custom or stock pair below is
  // for people only.
  if (computer) return;
  m_aSprite[custom ? 62 : 63].SetVisible(1);
  m_aSprite[custom ? 64 : 65].SetVisible(1);
}

// Hides all the badges, then shows the one for the current variant. Custom cells and locked
// golfers have no colour choice and show none.
void CCharSelect::PlaceColourMarker() {
  for (int i = m_Shape.markers; i < m_Shape.sprites; ++i) m_aSprite[i].SetVisible(0);
  const int mode = m_anCursorWord[0];
  const int p = GetCursor();
  if (mode < 0 || p < 4 || !IsUnlocked(p)) return;
  // The variant comes from shared state and indexes four sprites, so it is clamped to 0 to 3
  // first.
  const int variant = std::clamp<int>(SharedVariant(), 0, 3);
  int column = 0, row = 0;
  CharSelect_Cell(p, &column, &row);
  const MenuLayoutEntry& face = m_Shape.layout[kFaces + p - 4];
  // The badge sits to the right of the face and towards the other row. Position 4 has its face at
  // 240, 154 and gets 292, 198; position 9, in the lower row at 90, 197, gets 142, 161.
  const float x = face.x + 52.0f, y = face.y + (row == 0 ? 44.0f : -36.0f);
  CMenuSprite& marker = m_aSprite[m_Shape.markers + variant];
  marker.SetVisible(1);
  m_afOffset[m_Shape.markers + variant][0] = 0.0f;
  marker.SetPos(x, y);
  (void)column;
}

// Puts the items at the start of the slide in: full distance, speed 10. It also restores the
// layout colours, so cell highlights must be set after it, as Init does.
void CCharSelect::ResetItems() {
  for (int i = 0; i < kItems; ++i) {
    m_afOffset[i][0] = SlideDistance(i);
    m_afOffset[i][1] = 0.0f;
    m_afSpeed[i] = 10.0f;
    m_anAlphaOffset[i] = 0;
  }
  for (int i = 0; i < m_Shape.sprites; ++i) {
    const MenuLayoutEntry& e = m_Shape.layout[i];
    m_aSprite[i].SetColor(CColor(int(e.color[0]), int(e.color[1]), int(e.color[2]), int(e.color[3])));
    m_aSprite[i].SetTiming4(e.inStart, e.outStart, e.frames, e.fourth);
  }
  for (CMenuFontOut& s : m_aString) s.SetTiming(4, 0, 12);
  for (CMenuTextEx& t : m_aText) t.SetTiming(2, 0, 12);
}

// Sets up the cursor, mode and guide for a fresh visit or a return from another screen. The mode
// and cursors are settled first, because the equipment row, highlight, name plate and guide set
// all depend on them.
void CCharSelect::Init() {
  CMenuGuideState* guide = Guide();
  MenuSharedState* shared = Shared();
  if (!m_bSeveral) {
    // The single-player form forces player 0 to be a person, whatever an earlier multi-player
    // selection left there.
    if (CPlayerState* p1 = Player(0)) p1->m_sMinusOne = -1;
    if (shared) shared->m_anPlayerControl[0] = -1;
  }
  if (guide) {
    guide->SetMode(1, shared ? shared->m_nCharSelectFrameMode : 2, 0);
    guide->SetSlide(10, 0, 10, 0);
    guide->m_bEquipCursorSwitch = 1;
    guide->m_bResetComparison = 1;
    guide->m_nEquipCursorRow = static_cast<std::int16_t>(65535);
  }
  m_fGlow = 0.0f;
  m_nGlowDirection = 0;
  for (std::uint16_t& p : m_anEquipPos) p = 0;
  m_bLeave = 0;
  // The single and multi-player forms keep separate restore flags but share the same three saved
  // cursor words.
  std::uint8_t* restore =
      shared ? (m_bSeveral ? &shared->m_bMultiSelectRestore : &shared->m_bCharSelectRestore) : nullptr;
  // The flag is cleared once used, so a later visit starts from the player's stored golfer again.
  if (restore && *restore) {
    m_nCurrent = static_cast<std::int16_t>(shared->m_anCharSelectCursor[0]);
    m_nCursor3 = static_cast<std::int16_t>(shared->m_anCharSelectCursor[1]);
    // A saved editor mode is turned back into golfer selection; otherwise the screen would come
    // back in a mode that only makes sense while leaving.
    Mode() = shared->m_anCharSelectCursor[2] == kEditor ? kGolfer : shared->m_anCharSelectCursor[2];
    *restore = 0;
  } else {
    const int who = m_bSeveral ? CurrentPlayer() : 0;
    const int c = Player(who) ? Player(who)->m_sCharaId : 0;
    m_nCurrent = 0;
    if (c >= 13 && c <= 16) {
      m_nCurrent = static_cast<std::int16_t>(c - 13);
    } else {
      // Stock ids are found by searching the grid order; if none matches, the cursor stays on
      // position 0.
      for (int p = 0; p < 17; ++p)
        if (CharSelect_OrderToChara(p) == c) m_nCurrent = static_cast<std::int16_t>(p);
    }
    Mode() = kGolfer;
  }
  // m_nCurrent is a grid position up to 16 in golfer mode and an equipment slot up to 3 otherwise.
  // The saved values are clamped because they index sprites and item slots.
  m_nCurrent = static_cast<std::int16_t>(std::clamp<int>(m_nCurrent, 0, Mode() == kGolfer ? 16 : 3));
  m_nCursor3 = static_cast<std::int16_t>(std::clamp<int>(m_nCursor3, 0, 16));
  // Matching the previous cursor and mode to the current ones keeps ApplyInput from seeing a
  // change on the first input frame.
  m_nPrevious = m_nCurrent;
  PreviousMode() = Mode();
  ResetItems();
  if (guide) {
    std::uint8_t* fromItem =
        shared ? (m_bSeveral ? &shared->m_bMultiSelectFromItem : &shared->m_bCharSelectFromItem) : nullptr;
    if (fromItem && *fromItem) {
      guide->SetEnd(1, 2, 0);
      *fromItem = 0;
    } else {
      guide->SetEnd(1, 0, 0);
    }
  }
  ShowGridCells();
  if (CPlayerState* p = Player(CurrentPlayer())) {
    for (int s = 0; s < 4; ++s) {
      const int id = p->m_asItem[s];
      // Positions count from 1 within the slot's range and 0 means empty: the first item of a
      // range gives 1, the third gives 3.
      m_anEquipPos[s] = static_cast<std::uint16_t>(id == 0 ? 0 : id - CharSelect_GetItemRange(s, false) + 1);
    }
  }
  SetGuideItem();
  m_Highlight = kHighlightStart;
  for (int p = 0; p <= 16; ++p) SetCellColour(p, kCellIdle);
  if (Mode() == kGolfer) {
    SetCellColour(m_nCurrent, m_Highlight);
  } else {
    // Returning straight into equipment mode darkens the chosen golfer's cell, the same look
    // ApplyInput gives it.
    SetCellColour(m_nCursor3, CColor(0, 0, 0, 153));
  }
  PlaceColourMarker();
  ShowNamePlate();
  char number[4];
  std::snprintf(number, sizeof number, "%d", CurrentPlayer() + 1);
  m_aString[1].SetString(number);
  if (guide) guide->m_nShownPlayer = static_cast<std::int16_t>(CurrentPlayer());
  ChooseGuideSet();
}

void CCharSelect::AttachItems() {
  CMainMenu* menu = CMainMenu::GetInstance();
  // 15 is the length of both release lists and has to change with them.
  if (menu) menu->ReleaseScreens(m_bSeveral ? kReleasedSeveral : kReleased, 15);
  CSceneNode* layer = menu ? menu->GetLayer(3) : nullptr;
  if (layer) {
    for (int i = 0; i < m_Shape.sprites; ++i) {
      // Each item leaves any old parent before it gets the new one, so attaching again is possible
      // after an earlier visit.
      m_aSprite[i].Detach();
      m_aSprite[i].SetParent(layer);
    }
    for (CMenuFontOut& s : m_aString) {
      s.Detach();
      s.SetParent(layer);
    }
    for (CMenuTextEx& t : m_aText) {
      t.Detach();
      t.SetParent(layer);
    }
    m_bAttached = true;
  }
  // The screen that follows a confirmed choice is requested now, while the player is still
  // choosing, which shortens the wait in Finish. Leaving by another way makes EndStep request a
  // different one.
  StartMenu(GetNextMenu(kDecided));
  CharPreview_Setup();
}

void CCharSelect::DetachItems() {
  for (int i = 0; i < m_Shape.sprites; ++i) m_aSprite[i].Detach();
  for (CMenuFontOut& s : m_aString) s.Detach();
  for (CMenuTextEx& t : m_aText) t.Detach();
  m_bAttached = false;
  CharPreview_Reset();
}

// Moves items along a quadratic curve: the speed changes by 10 / duration per frame and the offset
// is speed squared times distance / 100. With duration 10 and distance 600, sliding in gives 486,
// 384 and so on down to 0, easing to a stop; sliding out runs from speed 0 and gives 6, 24 and so
// on up to 600.
void CCharSelect::SlideItems(int direction) {
  const float sign = direction == 0 ? 1.0f : -1.0f;
  auto step = [&](CMenuItemState& item, int i) {
    // Skips an item whose start frame has not come yet or whose slide is over. Running past the
    // end would make the squared speed grow again and push the item away.
    if (item.GetStart(direction) > static_cast<float>(m_nFrame) || item.m_fRemaining <= 0.0f) return;
    // A duration of zero is replaced by 1 to avoid a division by zero.
    const float length = item.m_fDuration > 0.0f ? item.m_fDuration : 1.0f;
    m_afSpeed[i] -= 10.0f / length * sign;
    m_afOffset[i][0] = m_afSpeed[i] * m_afSpeed[i] * SlideDistance(i) * 0.01f;
    item.m_fRemaining -= 1.0f;
  };
  for (int i = 0; i < m_Shape.sprites; ++i) step(m_aSprite[i], i);
  for (int i = 0; i < kStrings; ++i) step(m_aString[i], kMaxSprites + i);
  for (int i = 0; i < kTexts; ++i) step(m_aText[i], kHelp + i);
}

// Waits for the sprites and the guide, not for the strings and texts. Without a guide, the sprites
// alone decide.
bool CCharSelect::ItemsSettled() const {
  for (int i = 0; i < m_Shape.sprites; ++i)
    if (m_aSprite[i].m_fRemaining > 0.0f) return false;
  const CMenuGuideState* guide = Guide();
  return !guide || (guide->m_nFrameRemaining <= 0 && guide->m_bSettled);
}

// Frames 20-29 of the start: the highlight moves in ten steps from its start to the player colour.
void CCharSelect::FadeHighlight() {
  const CColor& target = m_aColor[5 + CurrentPlayer()];
  const float from[4] = {1.0f, 1.0f, 1.0f, 0.65f};
  // Each call adds a fixed tenth of the whole distance and does not stop by itself, so the caller
  // must make exactly ten calls.
  m_Highlight.r += 0.1f * (target.r - from[0]);
  m_Highlight.g += 0.1f * (target.g - from[1]);
  m_Highlight.b += 0.1f * (target.b - from[2]);
  m_Highlight.a += 0.1f * (target.a - from[3]);
  if (Mode() == kGolfer) SetCellColour(m_nCurrent, m_Highlight);
  ColourPanel(m_Highlight);
}

void CCharSelect::StartStep() {
  const int f = m_nFrame;
  // Frame 0 does the whole set-up. Init goes before AttachItems so that the items already have
  // their starting offsets and visibility when they join the layer.
  if (f == 0) {
    m_bFinished = false;
    Init();
    AttachItems();
  }
  if (CMenuGuideState* guide = Guide()) guide->m_nScreenFrame = static_cast<std::int16_t>(f);
  SlideItems(0);
  if (f >= 20 && f < 30) FadeHighlight();
  if (CMenuGuideState* guide = Guide()) {
    if (f == 1) {
      // The old golfer is kept before the new one is written, so the guide has both.
      guide->m_nPreviousChara = guide->m_nShownChara;
      guide->m_nShownChara = static_cast<std::int16_t>(GetSelectedChara());
    }
    if (f == 30) guide->m_bRefresh = 1;
  }
  ++m_nFrame;
  // The f > 0 test guarantees that the golfer hand-over of frame 1 has run before input is
  // allowed.
  if (f > 0 && ItemsSettled()) {
    m_nPhase = 1;
    AppLog("golfer select: ready\n");
  }
}

void CCharSelect::HandleGolferPad() {
  CMenuGuideState* guide = Guide();
  // Input is ignored while a warning is open, once back has been pressed and after the screen has
  // begun to leave.
  if ((guide && guide->m_bWarningRequest) || Mode() == kLeaving || m_nPhase >= 2) return;
  // Player 0's controller steers the screen, whichever player the golfer is being chosen for.
  const int pad = Player(0) ? Player(0)->m_sPad : 0;
  if (!MenuPad_IsActive(pad)) return;
  int se = -1;
  // The keys form one else-if chain, so at most one acts per frame, with confirm taking priority
  // over back, colour and movement.
  if (PadRepeat(pad, 7, 1, kFirstDelay, kRepeatDelay)) {
    if (m_nCurrent < 4 && !IsUnlocked(m_nCurrent)) {
      // An empty custom cell opens the golfer editor on that slot.
      const int p = CurrentPlayer();
      if (State()) {
        State()->m_Round.m_cCurPlayer = static_cast<std::int8_t>(p);
        State()->m_aPlayer[p].m_sCharaId = static_cast<std::int16_t>(CharSelect_OrderToChara(m_nCurrent));
        State()->m_aPlayer[p].m_sVariant = 0;
      }
      Mode() = kEditor;
      m_bLeave = 1;
      se = 1;
    } else if (IsUnlocked(m_nCurrent)) {
      const int c = CharSelect_OrderToChara(m_nCurrent);
      const int p = CurrentPlayer();
      if (State()) {
        State()->m_Round.m_cCurPlayer = static_cast<std::int8_t>(p);
        State()->m_aPlayer[p].m_sCharaId = static_cast<std::int16_t>(c);
        // Custom golfers have no colour variants and are stored with 0.
        State()->m_aPlayer[p].m_sVariant = c >= 13 ? 0 : SharedVariant();
      }
      // Equipment is a second mode of this same screen, so m_bLeave stays clear; ApplyInput makes
      // the cursor switch.
      Mode() = kEquipment;
      se = 1;
    }
  } else if (PadRepeat(pad, 5, 1, kFirstDelay, kRepeatDelay)) {
    Mode() = kLeaving;
    m_bLeave = 1;
    for (int i = m_Shape.markers; i < m_Shape.sprites; ++i) m_aSprite[i].SetVisible(0);
    se = 8;
  } else if (PadRepeat(pad, 6, 1, kFirstDelay, kRepeatDelay)) {
    if (m_nCurrent >= 4 && IsUnlocked(m_nCurrent)) {
      // Steps through the four variants and back to 0, writing straight into the current player's
      // shared entry.
      SharedVariant() = static_cast<std::int16_t>((SharedVariant() + 1) % 4);
      PlaceColourMarker();
      se = 4;
    }
  } else if (PadRepeat(pad, 0, 0, kFirstDelay, kRepeatDelay) ||
             PadRepeat(pad, 1, 0, kFirstDelay, kRepeatDelay)) {
    // Position 0 has no cell below it, so up and down do nothing there. With only two rows both
    // keys mean the same elsewhere: position 1 goes to 9 and 9 back to 1.
    if (m_nCurrent != 0) {
      m_nCurrent = static_cast<std::int16_t>(m_nCurrent <= 8 ? m_nCurrent + 8 : m_nCurrent - 8);
      se = 0;
    }
  } else if (PadRepeat(pad, 2, 0, kFirstDelay, kRepeatDelay)) {
    // Left wraps within its row: from 9 the step gives 8, which becomes 16, and from 0 it gives
    // -1, which becomes 8. The order of the tests matters, as swapping them would turn 0 into 16.
    int c = m_nCurrent - 1;
    if (c == 8) c = 16;
    if (c == -1) c = 8;
    m_nCurrent = static_cast<std::int16_t>(c);
    se = 0;
  } else if (PadRepeat(pad, 3, 0, kFirstDelay, kRepeatDelay)) {
    // Right wraps the same way: 8 goes to 0 and 16 goes to 9.
    int c = m_nCurrent + 1;
    if (c == 9) c = 0;
    if (c == 17) c = 9;
    m_nCurrent = static_cast<std::int16_t>(c);
    se = 0;
  }
  PadRepeatTick(0);
  if (se == 0) AppLog("golfer select: cursor %d\n", m_nCurrent);
  if (se >= 0) PlaySe(1, se);
}

// Steps to the next or previous owned item of a slot and stores it for the current player. Returns
// false, with nothing changed, when no candidate is accepted.
bool CCharSelect::CycleItem(int slot, bool next) {
  CPlayerState* player = Player(CurrentPlayer());
  if (!player || slot < 0 || slot > 3) return false;
  const int first = CharSelect_GetItemRange(slot, false), last = CharSelect_GetItemRange(slot, true);
  const int range = last - first + 1;
  int pos = m_anEquipPos[slot];
  int item = -1;
  // One pass over the range at most: a slot with nothing owned keeps its item.
  for (int tries = 0; tries <= range + 1 && item < 0; ++tries) {
    // From the empty position, going forward starts at the first item and going back starts at the
    // last.
    if (pos == 0)
      pos = next ? 1 : range;
    else
      pos += next ? 1 : -1;
    int candidate = first + pos - 1;
    if (candidate < first || candidate > last) {
      // Clubs and balls wrap straight round, as those slots are not emptied here. An accessory
      // slot passes through empty at either end: with 10 items, stepping on from position 10 gives
      // position 0, and the next step gives 1.
      if (slot < 2) {
        pos = next ? 1 : range;
        candidate = first + pos - 1;
      } else {
        candidate = 0;
        pos = 0;
      }
    }
    if (candidate == 0) {
      item = 0;
      break;
    }
    // An item that is not owned is skipped, but pos keeps its new value, so the next try goes on
    // from there.
    if (!CSaveData::IsItemOwned(candidate)) continue;
    // One accessory cannot be worn in both accessory slots, so the one held by the other slot is
    // skipped.
    if ((slot == 2 && candidate == player->m_asItem[3]) || (slot == 3 && candidate == player->m_asItem[2]))
      continue;
    item = candidate;
  }
  if (item < 0) return false;
  if (CMenuGuideState* guide = Guide()) {
    // The guide receives the items as they were, so this copy has to be made before the slot is
    // overwritten.
    for (int i = 0; i < 4; ++i) guide->m_anPreviewItem[i] = player->m_asItem[i];
    guide->m_nPreviewChanged = 1;
    guide->m_bRefresh = 1;
  }
  player->m_asItem[slot] = static_cast<std::int16_t>(item);
  m_anEquipPos[slot] = static_cast<std::uint16_t>(pos);
  // The new item may change whether the points fit, so the guide set is chosen again.
  SetGuideMode(IsSelectable() ? 1 : 4, true);
  return true;
}

void CCharSelect::HandleItemPad() {
  CMenuGuideState* guide = Guide();
  if ((guide && guide->m_bWarningRequest) || Mode() == kLeaving || m_nPhase >= 2) return;
  const int pad = Player(0) ? Player(0)->m_sPad : 0;
  if (!MenuPad_IsActive(pad)) return;
  // An accessory slot sounds only when it was or becomes non-empty.
  auto Cycle = [&](bool next) {
    // m_nCurrent is a slot from 0 to 3 here and indexes m_asItem directly. The old content is
    // noted before CycleItem overwrites it.
    const int slot = m_nCurrent;
    CPlayerState* player = Player(CurrentPlayer());
    const bool wasSet = player && player->m_asItem[slot] != 0;
    if (!CycleItem(slot, next)) return -1;
    if (player) AppLog("golfer select: slot %d holds item %d\n", slot, player->m_asItem[slot]);
    return slot < 2 || wasSet || (player && player->m_asItem[slot] != 0) ? 4 : -1;
  };
  int se = -1;
  if (PadRepeat(pad, 0, 0, kFirstDelay, kRepeatDelay)) {
    m_nCurrent = static_cast<std::int16_t>(m_nCurrent - 1 < 0 ? 3 : m_nCurrent - 1);
    se = 0;
  } else if (PadRepeat(pad, 1, 0, kFirstDelay, kRepeatDelay)) {
    m_nCurrent = static_cast<std::int16_t>(m_nCurrent + 1 > 3 ? 0 : m_nCurrent + 1);
    se = 0;
  } else if (PadRepeat(pad, 2, 0, kFirstDelay, kRepeatDelay)) {
    se = Cycle(false);
  } else if (PadRepeat(pad, 3, 0, kFirstDelay, kRepeatDelay)) {
    se = Cycle(true);
  } else if (PadRepeat(pad, 7, 1, kFirstDelay, kRepeatDelay)) {
    CPlayerState* player = Player(CurrentPlayer());
    // Confirming checks the points first and the women's clubs second, so only one warning is
    // raised at a time. Either refusal leaves the mode unchanged.
    if (!IsSelectable()) {
      if (guide) {
        guide->m_bWarningRequest = 1;
        guide->m_nWarningKind = 0;
      }
      se = 2;
    } else if (player && IsWomensClub(player->m_asItem[0]) && Gender(GetSelectedChara()) == 0) {
      if (guide) {
        guide->m_bWarningRequest = 1;
        guide->m_nWarningKind = 2;
      }
      se = 2;
    } else {
      Mode() = kDecided;
      m_bLeave = 1;
      se = 3;
    }
  } else if (PadRepeat(pad, 5, 1, kFirstDelay, kRepeatDelay)) {
    // Only the mode changes here; m_nCurrent still holds a slot number until ApplyInput brings the
    // grid position back in the same frame.
    Mode() = kGolfer;
    se = 2;
  } else if (PadRepeat(pad, 4, 1, kFirstDelay, kRepeatDelay)) {
    // Leaves with the mode still at equipment, which sends Finish to menu 17 with the current
    // slot.
    m_bLeave = 1;
    se = 3;
  }
  PadRepeatTick(0);
  if (se == 0) AppLog("golfer select: slot %d\n", m_nCurrent);
  if (se >= 0) PlaySe(1, se);
}

// The glow's alpha rises and falls between 0 and 166 in steps of 4.15, about 40 frames each way. A
// cursor move restarts it from 0, and outside golfer mode it is switched off.
void CCharSelect::UpdateGlow(bool moved) {
  if (Mode() != kGolfer) {
    m_fGlow = 0.0f;
    m_anAlphaOffset[m_Shape.glow] = 0;
    m_afOffset[m_Shape.glow][0] = m_afOffset[m_Shape.glow][1] = 0.0f;
    return;
  }
  if (moved) {
    m_fGlow = 0.0f;
    m_nGlowDirection = 0;
  }
  m_fGlow += m_nGlowDirection == 0 ? 4.15f : -4.15f;
  if (m_fGlow >= 166.0f) {
    m_fGlow = 166.0f;
    m_nGlowDirection = 1;
  } else if (m_fGlow <= 0.0f) {
    m_fGlow = 0.0f;
    m_nGlowDirection = 0;
  }
  int column = 0, row = 0;
  CharSelect_Cell(m_nCurrent, &column, &row);
  m_anAlphaOffset[m_Shape.glow] = static_cast<std::int32_t>(m_fGlow);
  // 50 and 43 are the column and row spacing of the cells in the layout: 36 to 86 across, 150 to
  // 193 down.
  m_afOffset[m_Shape.glow][0] = 50.0f * static_cast<float>(column);
  m_afOffset[m_Shape.glow][1] = 43.0f * static_cast<float>(row);
}

// Turns the cursor and mode changes left by the pad handlers into visible ones, by comparing them
// with the previous frame's values.
void CCharSelect::ApplyInput() {
  CMenuGuideState* guide = Guide();
  const bool moved = m_nCurrent != m_nPrevious;
  if (moved) {
    if (Mode() == kGolfer) {
      SetCellColour(m_nPrevious, kCellIdle);
      SetCellColour(m_nCurrent, m_Highlight);
      ShowNamePlate();
      ChooseGuideSet();
      PlaceColourMarker();
    } else if (Mode() == kEquipment) {
      SetGuideItem();
    }
    if (guide) guide->m_bRefresh = 1;
  }
  if (Mode() != PreviousMode() && Mode() >= 0) {
    if (PreviousMode() == kGolfer && Mode() == kEquipment) {
      // The grid position is put aside before m_nCurrent is reused as a slot number, starting at
      // slot 0. Reversing these two lines would lose the chosen golfer.
      m_nCursor3 = m_nCurrent;
      m_nCurrent = 0;
      SetCellColour(m_nCursor3, CColor(0, 0, 0, 153));
      const int cover = CellCoverSprite(m_nCursor3);
      // A custom cell's sprite is lightened against the darkened cell; going back to the grid
      // restores the layout's dark 38, 38, 38.
      if (cover >= 0) m_aSprite[cover].SetColor(CColor(217, 217, 217, 255));
      AppLog("golfer select: equipment\n");
    } else if (PreviousMode() == kEquipment && Mode() == kGolfer) {
      m_nCurrent = m_nCursor3;
      SetCellColour(m_nCurrent, m_Highlight);
      const int cover = CellCoverSprite(m_nCurrent);
      if (cover >= 0) m_aSprite[cover].SetColor(CColor(38, 38, 38, 255));
    }
    // These refreshes come after the cursor exchange because they read the cursor and the mode.
    SetGuideItem();
    ShowNamePlate();
    ChooseGuideSet();
    PlaceColourMarker();
  }
  if (Mode() == kGolfer && guide) {
    guide->m_nPreviousChara = guide->m_nShownChara;
    // A locked cell passes 65535, which is -1 in 16 bits, so the guide gets no golfer id.
    guide->m_nShownChara =
        static_cast<std::int16_t>(IsUnlocked(m_nCurrent) ? CharSelect_OrderToChara(m_nCurrent) : 65535);
  }
  UpdateGlow(moved);
  // Stored last, after any cursor exchange, so that the exchange is not taken for a cursor move on
  // the next frame.
  m_nPrevious = m_nCurrent;
  PreviousMode() = Mode();
}

// Prepares the slide out. ResetItems leaves the items off at their full distance with speed 10, so
// speeds and offsets are set to 0 again; the glow keeps its x offset because it fades in its cell.
void CCharSelect::BeginEnd() {
  ResetItems();
  for (int i = 0; i < kItems; ++i) m_afSpeed[i] = 0.0f;
  for (int i = 0; i < kItems; ++i) m_afOffset[i][0] = i == m_Shape.glow ? m_afOffset[i][0] : 0.0f;
  m_nFrame = 0;
  if (CMenuGuideState* guide = Guide()) {
    guide->SetMode(1, 2, 1);
    guide->SetEnd(1, Mode() == kEquipment ? 2 : 0, 1);
    guide->SetTiming(0, 30, 10);
    guide->SetSlide(10, 0, 10, 1);
  }
  m_fGlowFadeStart = m_fGlow;
  m_fGlowFadeLength = 10.0f;
  m_fGlowFadeRemaining = 10.0f;
  for (int i = m_Shape.markers; i < m_Shape.sprites; ++i) m_aSprite[i].SetVisible(0);
}

// Saves both cursors and the mode, the three words Init reads back when its restore flag is set,
// and then starts the end phase.
void CCharSelect::CheckLeave() {
  if (!m_bLeave) return;
  if (MenuSharedState* shared = Shared()) {
    shared->m_anCharSelectCursor[0] = m_nCurrent;
    shared->m_anCharSelectCursor[1] = m_nCursor3;
    shared->m_anCharSelectCursor[2] = Mode();
  }
  CharPreview_Reset();
  m_nPhase = 2;
  BeginEnd();
  m_bLeave = 0;
}

// The order matters: the pad handler changes the raw cursor and mode, ApplyInput brings the screen
// into line, and CheckLeave saves the settled values.
void CCharSelect::MainStep() {
  if (Mode() == kGolfer || Mode() == kLeaving)
    HandleGolferPad();
  else
    HandleItemPad();
  ApplyInput();
  CheckLeave();
  const int c = GetSelectedChara();
  CharPreview_Update(c, static_cast<std::uint32_t>(SharedVariant()),
                     c < 13 ? CSaveData::IsFlagSet(c) != 0 : true);
}

void CCharSelect::FadeGlow() {
  if (m_fGlowFadeRemaining <= 0.0f) return;
  // Equal steps over ten frames, stopped at 0: a glow that starts at 166 loses 16.6 per frame.
  m_fGlow = std::max(0.0f, m_fGlow - m_fGlowFadeStart / m_fGlowFadeLength);
  m_anAlphaOffset[m_Shape.glow] = static_cast<std::int32_t>(m_fGlow);
  m_fGlowFadeRemaining -= 1.0f;
}

void CCharSelect::EndStep() {
  if (CMenuGuideState* guide = Guide()) guide->m_nScreenFrame = static_cast<std::int16_t>(m_nFrame);
  SlideItems(1);
  FadeGlow();
  ++m_nFrame;
  // While the loader is busy with the golfer preview, the next menu is not requested and the
  // screen does not end, even when the slide has finished.
  const bool previewLoading = MenuLoader && MenuLoader->Mode() == MENU_LOAD_CHARA_PREVIEW;
  if (!previewLoading) StartMenu(GetNextMenu(Mode()));
  CharPreview_Rotate();
  if (!ItemsSettled()) return;
  // The guide is hidden when going back or on with a decided golfer, but stays for the item list
  // and the editor.
  if (CMenuGuideState* guide = Guide())
    if (Mode() == kLeaving || Mode() == kDecided) guide->m_bHide = 1;
  CharPreview_Detach();
  if (previewLoading) return;
  StartMenu(GetNextMenu(Mode()));
  m_bEnd = 1;
}

void CCharSelect::UpdateItems() {
  for (int i = 0; i < m_Shape.markers; ++i) {  // the badges are placed by PlaceColourMarker
    const MenuLayoutEntry& e = m_Shape.layout[i];
    m_aSprite[i].SetPos(e.x + m_afOffset[i][0], e.y + m_afOffset[i][1]);
    if (i == m_Shape.glow) {
      // The glow's layout alpha is 0, so its visible strength comes entirely from the offset; the
      // clamp keeps the sum within a byte.
      const int alpha = std::clamp(int(e.color[3]) + m_anAlphaOffset[i], 0, 255);
      m_aSprite[i].SetAlpha8(static_cast<std::uint8_t>(alpha));
    }
  }
}

void CCharSelect::DrawTexts() {
  CMenuTextEx& help = m_aText[0];
  help.GetColor() = CColor(166, 166, 166, 255);
  const CColor shadow(38, 38, 38, 255);
  const bool items = Mode() == kEquipment || Mode() == kDecided;
  help.PrintShadow(shadow, kHelpPlace.x + m_afOffset[kHelp][0], kHelpPlace.y + m_afOffset[kHelp][1], "%s",
                   items ? "使用するアイテムを\n選択してください" : "使用するゴルファーを\n選択してください");
  const int p = GetCursor();
  const int c = CharSelect_OrderToChara(p);
  // Only a custom slot in use counts, so an empty one shows neither a level nor a name.
  const bool custom = p < 4 && IsCustomInUse(c);
  // With several players a computer player's number moves left for its strength label, and only a
  // person's custom golfer shows its level.
  const bool computer = m_bSeveral && Shared() && Shared()->m_anPlayerControl[CurrentPlayer()] != -1;
  if (custom && !computer) {
    const CustomCharacter* chara = CharSelect_GetEditChara(p);
    char text[8];
    std::snprintf(text, sizeof text, "%d", chara ? chara->GetLevel() : 1);
    m_aString[0].SetString(text);
    m_aString[0].SetVisible(1);
  } else {
    m_aString[0].SetVisible(0);
  }
  for (int i = 0; i < kStrings; ++i)
    m_aString[i].SetPos(
        m_Shape.strings[i][0] + m_afOffset[kMaxSprites + i][0] - (i == 1 && computer ? 29.0f : 0.0f),
        m_Shape.strings[i][1] + m_afOffset[kMaxSprites + i][1], 1);
  const char* name = nullptr;
  if (custom)
    name = MasterData::GetCharacterFullNameAny(c);
  else if (p >= 4 && IsUnlocked(p))
    name = MasterData::GetCharacterName(c);
  // Locked golfers and empty custom cells leave name null and draw nothing.
  if (name && *name) {
    CMenuTextEx& plate = m_aText[1];
    plate.GetColor() = CColor(217, 217, 217, 255);
    FontBox box{};
    // The width is measured first to centre the name on x 310: a name 100 wide starts at 260.
    plate.MeasureString(name, &box, false);
    plate.PrintShadow(shadow, kNamePlace.x + m_afOffset[kName][0] - box.width / 2.0f,
                      kNamePlace.y + m_afOffset[kName][1], "%s", name);
  }
}

// Draw calls this every frame after the end, and until the next menu is ready it returns without
// touching MenuCurrentId.
void CCharSelect::Finish() {
  const int mode = Mode();
  if (!IsMenuReady(GetNextMenu(mode))) return;
  const int p = CurrentPlayer();
  switch (mode) {
    case kDecided: {
      const int game = State() ? State()->m_Round.m_nGameMode : 0;
      if (State()) {
        CPlayerState& player = State()->m_aPlayer[p];
        // By now m_nCurrent is a slot number, so the golfer is taken from m_nCursor3.
        player.m_sCharaId = static_cast<std::int16_t>(CharSelect_OrderToChara(m_nCursor3));
        player.m_sVariant = m_nCursor3 < 4 ? 0 : SharedVariant();
        State()->m_Round.m_cCurPlayer = 0;
      }
      MenuCurrentId = game == GAMEMODE_TOURNAMENT ? 9
                      : game == GAMEMODE_MISSION  ? 10
                      : game == GAMEMODE_SURVIVAL ? MENU_VERSUS
                                                  : 21;
      break;
    }
    case kEquipment:
      MenuCurrentId = 17;
      if (MenuSharedState* shared = Shared()) {
        // Tells the item list which slot to fill and which menu id to return to.
        shared->m_nItemSelectSlot = m_nCurrent;
        shared->m_nItemSelectReturn = 13;
      }
      break;
    case kEditor:
      MenuCurrentId = 5;
      break;
    case kLeaving:
      // Back always reaches the top menu, whatever the play style, so the player is never stuck here.
      MenuCurrentId = MENU_TOP;
      if (MenuSharedState* shared = Shared()) shared->m_bBarsShown = 1;
      break;
    default:
      break;
  }
  // Finish can run for several frames, so the flag limits the log to one line per visit; StartStep
  // clears it.
  if (!m_bFinished) AppLog("golfer select: mode %d, next menu id %d\n", mode, MenuCurrentId);
  m_bFinished = true;
}

void CCharSelect::Draw() {
  // Once the screen has ended, the items are detached a single time and Finish is tried on each
  // call.
  if (m_bEnd) {
    if (m_bAttached) DetachItems();
    Finish();
    return;
  }
  // Nothing is drawn before the first StartStep, because Init has not yet set the offsets and
  // visibility.
  if (m_nPhase == 0 && m_nFrame == 0) return;
  UpdateItems();
  DrawTexts();
}
