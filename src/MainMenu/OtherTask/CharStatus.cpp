// The character status panel.
#include "MainMenu/OtherTask/CharStatus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Other/ItemTable.h"
#include "MainMenu/Other/MenuCoreThread.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "Menu/Main/MenuLayoutBuild.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Gives all plain rows the same timing numbers, 20, 10 and 10, that the strings and the text get
// from SetTiming, so the whole panel slides as one.
constexpr MenuLayoutEntry Row(const char* name, int x, int y, int w, int h, float depth, std::uint8_t r,
                              std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
  return {name, std::int16_t(x), std::int16_t(y), std::int16_t(w), std::int16_t(h), depth, 20, 10, 10,
          0,    {r, g, b, a}};
}
constexpr MenuLayoutEntry White(const char* name, int x, int y, int w, int h, float depth) {
  return Row(name, x, y, w, h, depth, 255, 255, 255);
}

// Slide distances (x) of the items: from the left for the parameter side, from the right for the rest.
float SlideVector(int i) {
  // The tests rely on the order of the layout: everything from the grades up to the cursor belongs
  // to the parameter side. The cursor has no x slide, only a row offset and a pulsing alpha.
  if (i == 0 || (i >= CCharState::kGrades && i < CCharState::kCursor)) return -300.0f;
  if (i == 1 || (i >= CCharState::kRows && i < CCharState::kGrades)) return 652.0f;
  if (i == CCharState::kCursor) return 0.0f;
  return 546.0f;
}
// The first three strings travel with the number plate and the others with the equipment plate, so
// each uses the same distance as its background.
float StringVector(int i) { return i < 3 ? 546.0f : 652.0f; }
constexpr float kTextVector = 652.0f;

// This order is shared by the first six calculated values, the bars and the grade sprites;
// changing it here changes which line shows which parameter.
const GolferParamKind kBarKind[6] = {PARAM_POWER,   PARAM_CONTROL, PARAM_TIMING,
                                     PARAM_TROUBLE, PARAM_SPIN,    PARAM_CURVE_SKILL};

const std::uint8_t kPlayerColor[5][4] = {
    {194, 17, 20, 217}, {29, 125, 180, 217}, {24, 145, 80, 217}, {140, 22, 135, 217}, {237, 72, 34, 217}};
// Equals the colour of the row plates in CharStateLayout, because UpdateRows uses it to undo a
// highlight.
const CColor kRowColor(0, 0, 0, 153);

struct StringPlace {
  int font;  // 0 "05_038_font", 1 "00_076_font"
  float x, y;
  std::uint8_t grey;
};
// Strings 0 to 2 are distance, capacity and total points; 3 to 6 are the points of the four
// equipment slots, 28 apart like the row plates.
const StringPlace kStringPlace[CCharState::kStrings] = {
    {0, 546, 363, 217}, {0, 587, 338, 38}, {0, 531, 338, 38}, {1, 427, 276, 38},
    {1, 427, 304, 38},  {1, 427, 332, 38}, {1, 427, 360, 38},
};
const char* const kGlyphFontName[2] = {"05_038_font", "00_076_font"};
constexpr float kTextX = 229.0f, kTextY = 275.0f;
// The scale of the distance, capacity and item-point numbers when loaded and once drawn.
constexpr float kNumberLoadScale = 1.25f, kNumberScale = 1.1f;

CSaveData* Save() { return g_pGameState ? &g_pGameState->m_SaveData : nullptr; }

// Gender of a golfer: the first word of a custom golfer's look, the master data's for stock golfers.
int Gender(int chara) {
  // Ids 13 to 16 are custom golfers. The word is stored low byte first, so bytes 1, 0 give 1;
  // without a save or a look the result is 0.
  if (chara >= 13 && chara <= 16) {
    CSaveData* save = Save();
    const std::uint8_t* look = save ? save->GetCustomLook(chara) : nullptr;
    return look ? look[0] | look[1] << 8 : 0;
  }
  return MasterData::GetCharacterGender(chara);
}

// Takes the item id as the player record holds it, before kMenuFirstClub is subtracted.
bool IsWomensClub(int item) { return item == 34 || item == 38 || item == 39; }

}  // namespace

// The order of the rows is what the k... constants and the literal indexes in Draw refer to, so a
// row cannot be moved or inserted alone. Rows without a name are the plain bars. The second bar
// set lies 5 lower and at a smaller depth value than the first. The last row, the cursor, has
// alpha 0 and shows only through its alpha offset.
const MenuLayoutEntry CharStateLayout[CCharState::kItems] = {
    White("01_001_parts_a01", 0, 244, 216, 144, 0.0f),
    White("01_004_parts_b01", 220, 244, 232, 144, 2.0f),
    White("05_029_parts_c01", 454, 314, 128, 56, 0.0f),
    White("CharSetup_FontNum", 576, 354, 256, 24, 0.0f),
    White("05_030_parts_c02", 454, 314, 40, 56, 1.0f),
    White("05_032_parts_c04", 454, 314, 40, 56, 1.0f),
    White("05_031_parts_c03", 454, 314, 40, 56, 1.0f),
    White("05_033_parts_c05", 454, 342, 40, 16, 1.0f),
    White("05_034_parts_c06", 454, 342, 40, 16, 1.0f),
    White("05_035_parts_c07", 454, 342, 40, 16, 1.0f),
    Row("01_004_parts_b02", 220, 271, 190, 32, 0.0f, 0, 0, 0, 153),
    Row("same", 220, 299, 190, 32, 0.0f, 0, 0, 0, 153),
    Row("same", 220, 327, 190, 32, 0.0f, 0, 0, 0, 153),
    Row("same", 220, 355, 190, 32, 0.0f, 0, 0, 0, 153),
    Row("01_056_rank", 190, 249, 18, 16, 1.0f, 38, 38, 38),
    Row("same", 190, 272, 18, 16, 1.0f, 38, 38, 38),
    Row("same", 190, 295, 18, 16, 1.0f, 38, 38, 38),
    Row("same", 190, 318, 18, 16, 1.0f, 38, 38, 38),
    Row("same", 190, 341, 18, 16, 1.0f, 38, 38, 38),
    Row("same", 190, 364, 18, 16, 1.0f, 38, 38, 38),
    Row("01_002_parts_a02", 60, 249, 8, 16, 1.1f, 217, 178, 62),
    Row("same", 60, 272, 8, 16, 1.1f, 217, 178, 62),
    Row("same", 60, 295, 8, 16, 1.1f, 217, 178, 62),
    Row("same", 60, 318, 8, 16, 1.1f, 217, 178, 62),
    Row("same", 60, 341, 8, 16, 1.1f, 217, 178, 62),
    Row("same", 60, 364, 8, 16, 1.1f, 217, 178, 62),
    Row("same", 60, 254, 8, 16, 1.0f, 111, 167, 165),
    Row("same", 60, 277, 8, 16, 1.0f, 111, 167, 165),
    Row("same", 60, 300, 8, 16, 1.0f, 111, 167, 165),
    Row("same", 60, 323, 8, 16, 1.0f, 111, 167, 165),
    Row("same", 60, 346, 8, 16, 1.0f, 111, 167, 165),
    Row("same", 60, 369, 8, 16, 1.0f, 111, 167, 165),
    Row(nullptr, 60, 250, 120, 10, 1.1f, 217, 178, 62),
    Row(nullptr, 60, 273, 120, 10, 1.1f, 217, 178, 62),
    Row(nullptr, 60, 296, 120, 10, 1.1f, 217, 178, 62),
    Row(nullptr, 60, 319, 120, 10, 1.1f, 217, 178, 62),
    Row(nullptr, 60, 342, 120, 10, 1.1f, 217, 178, 62),
    Row(nullptr, 60, 365, 120, 10, 1.1f, 217, 178, 62),
    Row(nullptr, 60, 255, 120, 10, 1.0f, 111, 167, 165),
    Row(nullptr, 60, 278, 120, 10, 1.0f, 111, 167, 165),
    Row(nullptr, 60, 301, 120, 10, 1.0f, 111, 167, 165),
    Row(nullptr, 60, 324, 120, 10, 1.0f, 111, 167, 165),
    Row(nullptr, 60, 347, 120, 10, 1.0f, 111, 167, 165),
    Row(nullptr, 60, 370, 120, 10, 1.0f, 111, 167, 165),
    {"05_079_kasan", 212, 265, 90, 40, 1.0f, 0, 0, 0, 0, {255, 255, 255, 0}},
};

// Turns a parameter into a bar length: 100 gives 80, anything up to about 33 gives 0, and 130 or
// more stays at the full 116.
float CharState_BarTarget(float value) { return std::clamp(value * 1.2f - 40.0f, 0.0f, 116.0f); }

int CharState_DistanceShown(float metres, int unit) {
  // The fraction is dropped before the conversion, so yards follow from the metres that would be
  // shown: 200.9 becomes 200 m, or 219 yards after rounding.
  const int m = static_cast<int>(metres);
  return unit == 1 ? m : static_cast<int>(std::lround(static_cast<double>(m) * 1.0936133));
}

bool CharState_IsAvailable(int chara, bool showAll) {
  // A negative id means no golfer and fails even when everything is to be shown. Below 13 the
  // unlock flag decides, from 13 up whether the save uses the custom id.
  if (chara < 0) return false;
  if (showAll) return true;
  if (chara < 13) return CSaveData::IsFlagSet(chara) != 0;
  const CSaveData* save = Save();
  return save && save->IsCustomIdUsed(chara);
}

// Picks the four item ids to calculate with. A preview wins over the player number, players 0 to 3
// use their own record, and from 4 up the default club and ball of entry player - 4 apply with
// both accessories empty. Whatever has no source stays 0.
void CharState_Items(const CMenuGuideState& record, int player, bool equip, bool preview,
                     std::int16_t items[4]) {
  for (int i = 0; i < 4; ++i) items[i] = 0;
  if (!equip) return;
  if (preview) {
    for (int i = 0; i < 4; ++i) items[i] = record.m_anPreviewItem[i];
  } else if (player >= 0 && player < 4) {
    if (g_pGameState)
      for (int i = 0; i < 4; ++i) items[i] = g_pGameState->m_aPlayer[player].m_asItem[i];
  } else if (player >= 4) {
    items[0] = static_cast<std::int16_t>(MenuDefaultClub(player - 4));
    items[1] = static_cast<std::int16_t>(MenuDefaultBall(player - 4));
  }
}

void CharState_CalcValues(const CMenuGuideState& record, int player, int chara, bool equip, bool preview,
                          float out[CHARSTATE_VALUES]) {
  for (int i = 0; i < CHARSTATE_VALUES; ++i) out[i] = 0.0f;
  // An unavailable golfer leaves every value at 0; Draw recognises this by the zero points and
  // hides grades, numbers and marks.
  if (!CharState_IsAvailable(chara, record.m_bShowAll != 0)) return;
  std::int16_t items[4];
  CharState_Items(record, player, equip, preview, items);
  for (int k = 0; k < 6; ++k) out[k] = CPlayerState::CalcParam(kBarKind[k], chara, items, 4, 0, 0);
  out[CHARSTATE_CAPACITY] = CPlayerState::CalcParam(PARAM_CAPACITY, chara, items, 4, 0, 0);
  out[CHARSTATE_DIRECTION] = CPlayerState::CalcParam(PARAM_NATURAL_CURVE, chara, items, 4, 1, 0);
  out[CHARSTATE_DISTANCE] = CPlayerState::CalcPowerDistance(chara, items, 4, 0);
  out[CHARSTATE_HEIGHT] = CPlayerState::CalcHeight(chara, items, 4, 1);
  out[CHARSTATE_POINTS] = MenuItem_CalcPoints(chara, items, player, true);
  out[11] = 1.0f;
}

CCharState::CCharState() : m_Text() {
  // The state pointer is taken once, here. If it is null Exec and Draw return at once, so the
  // shared state has to exist before the panel is made.
  m_pState = g_pMenuGuideState;
  Reset();
  Load();
}

CCharState::~CCharState() {
  // Everything leaves the scene before the textures and glyph fonts are released.
  for (CMenuSprite& s : m_aSprite) s.Detach();
  for (CMenuFontOut& s : m_aString) s.Detach();
  m_Text.Detach();
  for (TexRecord*& t : m_apTexture) {
    if (t) Texture_Release(t);
    t = nullptr;
  }
  for (MenuGlyphFont& f : m_aGlyphFont) MenuGlyph_ReleaseFont(&f);
}

void CCharState::Reset() {
  for (int i = 0; i < CHARSTATE_VALUES; ++i) m_afValue[i] = m_afOld[i] = m_afNew[i] = 0.0f;
  for (int i = 0; i < kBars; ++i)
    m_afBarPlain[i] = m_afBarEquip[i] = m_afStartPlain[i] = m_afStartEquip[i] = 0.0f;
  for (float& n : m_afShown) n = 0.0f;
  m_nNumberCounter = 0;
  // -2 is neither a golfer id nor the -1 that marks no golfer, so the next comparison always
  // counts as new.
  m_anCompared[0] = m_anCompared[1] = -2;
  m_fPulse = 0.0f;
  m_nPulseDirection = 0;
  m_nCursorFade = 0;
  m_nLastCursorRow = -1;
  for (int i = 0; i < kSprites; ++i) m_afOffset[i][0] = m_afOffset[i][1] = m_afAlphaOffset[i] = 0.0f;
  m_fRefreshFrames = kRefreshFrames;
  m_fRefreshCountdown = 0.0f;
}

// Builds the panel from its archive. While the items are made, the file device points at a pack
// object on this stack frame; the order below, build, clear the pointer, free the image, has to
// stay.
void CCharState::Load() {
  char path[64];
  std::snprintf(path, sizeof path, "%sCharState.lza", MenuGetDataPath());
  std::uint8_t* image = nullptr;
  const std::uint32_t size = MenuLoadArchive(path, &image);
  CPackDir pack;
  if (!image || !pack.Attach(image, size)) AppLog("status panel: \"%s\" is missing or damaged\n", path);
  // A missing or damaged archive leaves no current pack, and building still goes on.
  g_FileDevice.m_pCurPack = image && pack.IsValid() ? &pack : nullptr;
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, CharStateLayout, "CCharState", 0, kItems);
  for (int i = 0; i < kItems; ++i) {
    const MenuLayoutEntry& e = CharStateLayout[i];
    m_aSprite[i].SetColor(CColor(int(e.color[0]), int(e.color[1]), int(e.color[2]), int(e.color[3])));
    m_aSprite[i].SetPos(e.x, e.y);
    m_aSprite[i].SetTiming4(e.inStart, e.outStart, e.frames, e.fourth);
    // The number plate and the marks are enlarged by a quarter, for example 40 x 56 to 50 x 70;
    // their layout positions stay unchanged.
    if (i == 2 || (i >= kMarks && i < kRows)) m_aSprite[i].SetSize(e.width * 1.25f, e.height * 1.25f);
  }
  m_aSprite[kCursor].SetTiming(0, 0, 0);
  // The layout's 90 is widened to 196 to suit the 190 wide row plates.
  m_aSprite[kCursor].SetSize(196.0f, 40.0f);
  m_aSprite[kCursor].SetDrawMode(10, 128);
  for (int f = 0; f < 2; ++f) MenuGlyph_LoadFont(kGlyphFontName[f], &m_aGlyphFont[f]);
  for (int i = 0; i < kStrings; ++i) {
    CMenuFontOut& s = m_aString[i];
    MenuGlyph_Setup(s, m_aGlyphFont[kStringPlace[i].font], 8);
    const std::uint8_t g = kStringPlace[i].grey;
    s.SetRGBA(g, g, g, 255);
    MenuItem_SetDepth(&s, i < 3 ? 3.0f : 3.0f);
    s.SetTiming(20, 10, 10);
    // The three numbers stand out larger than the item points; the first draw settles them at 1.1.
    if (i < 3) s.SetScale(kNumberLoadScale);
  }
  // The pack and its image end with this function, so the device must let go of them first.
  g_FileDevice.m_pCurPack = nullptr;
  if (image) MemFree(image);
  m_Text.Load("menu/font/", "EquipFont");
  m_Text.SetDepth(3.0f);
  m_Text.GetColor() = CColor(217, 217, 217, 255);
  m_Text.SetTiming(20, 10, 10);
  // Nothing shows until ApplyPanelRequest makes the panel visible and Draw turns the items on.
  for (CMenuSprite& s : m_aSprite) s.SetVisible(0);
  for (CMenuFontOut& s : m_aString) s.SetVisible(0);
}

// Gives every item its full timing back, so that MoveItems can run a slide again after the last
// one used up the frames.
void CCharState::SetInTiming() {
  for (int i = 0; i < kItems; ++i) {
    const MenuLayoutEntry& e = CharStateLayout[i];
    m_aSprite[i].SetTiming4(e.inStart, e.outStart, e.frames, e.fourth);
  }
  m_aSprite[kCursor].SetTiming(0, 0, 0);
  for (CMenuFontOut& s : m_aString) s.SetTiming(20, 10, 10);
  m_Text.SetTiming(20, 10, 10);
}

void CCharState::Attach() {
  CMainMenu* menu = CMainMenu::GetInstance();
  CSceneNode* layer = menu ? menu->GetLayer(3) : nullptr;
  if (!layer) return;
  for (int i = 0; i < kItems; ++i) {
    // Attach runs again on each request that shows the panel, so every item leaves its old parent
    // before it gets the layer.
    m_aSprite[i].Detach();
    m_aSprite[i].SetParent(layer);
  }
  for (CMenuFontOut& s : m_aString) {
    s.Detach();
    s.SetParent(layer);
  }
  m_Text.Detach();
  m_Text.SetParent(layer);
}

// One frame of the slide of every item that has started for the direction: from its vector to 0 on
// a parabola when coming in, the other way when going out.
void CCharState::MoveItems(int direction) {
  // Coming in, the slide value runs from 10 down to 0; going out, from 0 up to 10.
  const float sign = direction == 0 ? 1.0f : -1.0f;
  const int frame = m_pState->m_nScreenFrame;
  auto step = [&](CMenuItemState& item, float& slide, float& offset, float vector) {
    // Waits for the item's start frame and stops when its frames are used up; each item keeps its
    // own count.
    if (item.GetStart(direction) > static_cast<float>(frame) || item.m_fRemaining <= 0.0f) return;
    const float duration = item.m_fDuration > 0.0f ? item.m_fDuration : 1.0f;
    // Over 10 frames the slide changes by 1 a frame. With a vector of -300 the offset goes from
    // -300 to -243, -192 and so on to 0, quick at first and slow at the end.
    slide -= 10.0f / duration * sign;
    offset = vector * 0.01f * slide * slide;
    item.m_fRemaining -= 1.0f;
  };
  for (int i = 0; i < kItems; ++i) step(m_aSprite[i], m_afSlide[i], m_afOffset[i][0], SlideVector(i));
  for (int i = 0; i < kStrings; ++i)
    step(m_aString[i], m_afStringSlide[i], m_afStringOffset[i][0], StringVector(i));
  step(m_Text, m_fTextSlide, m_afTextOffset[0], kTextVector);
}

// Highlights the equipment row under the cursor in the current player's colour and drives the
// pulse. m_abMarkedRow remembers which plates were coloured, so only those are reset.
void CCharState::UpdateRows() {
  CMenuGuideState& st = *m_pState;
  const int r = st.m_nEquipCursorRow;
  CMenuSprite& cursor = m_aSprite[kCursor];
  // A row outside 0 to 3 means no cursor; forgetting the last row makes the pulse start afresh
  // when one returns.
  if (r < 0 || r > 3) {
    cursor.SetVisible(0);
    for (int k = 0; k < 4; ++k) {
      if (m_abMarkedRow[k]) m_aSprite[kRows + k].SetColor(kRowColor);
      m_abMarkedRow[k] = 0;
    }
    m_nLastCursorRow = -1;
    return;
  }
  for (int k = 0; k < 4; ++k)
    if (m_abMarkedRow[k] && k != r) {
      m_aSprite[kRows + k].SetColor(kRowColor);
      m_abMarkedRow[k] = 0;
    }
  // The colour table has five entries, so the player number is clamped to 0 to 4.
  const int p = g_pMenuSharedState ? std::clamp(g_pMenuSharedState->m_nCurrentPlayer, 0, 4) : 0;
  const std::uint8_t* c = kPlayerColor[p];
  m_aSprite[kRows + r].SetColor(CColor(int(c[0]), int(c[1]), int(c[2]), int(c[3])));
  m_abMarkedRow[r] = 1;
  if (m_bVisible) cursor.SetVisible(1);
  // On a new row the glow starts again from dark.
  if (r != m_nLastCursorRow) {
    m_fPulse = 0.0f;
    m_nPulseDirection = 0;
  }
  m_nLastCursorRow = static_cast<std::int16_t>(r);
  // The pulse runs only while the panel is not leaving; on the way out Exec's fade controls the
  // same alpha offset.
  if (st.m_bEquipCursorSwitch && st.m_nPanelDirection == 0) {
    // 4.15 a frame reaches the peak of 166 in about 40 frames, and takes as long to fall back.
    m_fPulse += m_nPulseDirection == 0 ? 4.15f : -4.15f;
    if (m_fPulse >= 166.0f) {
      m_fPulse = 166.0f;
      m_nPulseDirection = 1;
    } else if (m_fPulse <= 0.0f) {
      m_fPulse = 0.0f;
      m_nPulseDirection = 0;
    }
    m_afAlphaOffset[kCursor] = m_fPulse;
    // 28 is the distance between the row plates, at y 271, 299, 327 and 355, so row 2 moves the
    // cursor down by 56.
    m_afOffset[kCursor][1] = static_cast<float>(r) * 28.0f;
  }
}

// Carries out one show or hide request and clears it. Direction 1 sends the panel out and starts
// the cursor's fade; any other direction shows it. Mode 0 runs the full slide, mode 2 puts
// everything at rest at once.
void CCharState::ApplyPanelRequest() {
  CMenuGuideState& st = *m_pState;
  if (!st.m_bPanelRequest) return;
  const int mode = st.m_nPanelMode;
  if (st.m_nPanelDirection == 1) {
    m_nCursorFade = 10;
    // The step is a tenth of the present alpha, so the fade ends at 0 after 10 frames wherever the
    // pulse stood.
    m_fCursorFadeStep = m_afAlphaOffset[kCursor] / 10.0f;
  } else {
    if (mode == 0) {
      // Coming in afresh, all values are cleared and each item is set to its full distance at
      // once; otherwise it would show at its resting place until its start frame.
      Reset();
      for (float& s : m_afSlide) s = 10.0f;
      for (float& s : m_afStringSlide) s = 10.0f;
      m_fTextSlide = 10.0f;
      for (int i = 0; i < kItems; ++i) m_afOffset[i][0] = SlideVector(i);
      for (int i = 0; i < kStrings; ++i) m_afStringOffset[i][0] = StringVector(i);
      m_afTextOffset[0] = kTextVector;
    }
    m_bVisible = 1;
    Attach();
  }
  if (mode == 0) SetInTiming();
  if (mode == 2) {
    for (int i = 0; i < kItems; ++i) {
      // The bar ends are left out because their x offset holds the bar length from StepRefresh,
      // not a slide.
      if (i < kGoldEnds || i >= kGoldBars) m_afOffset[i][0] = 0.0f;
      m_afSlide[i] = 0.0f;
      // With no frames remaining MoveItems skips the item, and Exec can report the panel as
      // settled.
      m_aSprite[i].SetRemaining(0.0f);
    }
    for (int i = 0; i < kStrings; ++i) {
      m_afStringSlide[i] = 0.0f;
      m_afStringOffset[i][0] = m_afStringOffset[i][1] = 0.0f;
      m_aString[i].SetRemaining(0.0f);
    }
    m_fTextSlide = 0.0f;
    m_afTextOffset[0] = m_afTextOffset[1] = 0.0f;
    m_Text.SetRemaining(0.0f);
  }
  st.m_bPanelRequest = 0;
}

// Moves the bars to the shown golfer's values over m_fRefreshFrames frames. A refresh request
// stores the present lengths as start, and each frame adds an equal share of the way, so a request
// in mid-move carries on from where the bars are.
void CCharState::StepRefresh() {
  CMenuGuideState& st = *m_pState;
  if (st.m_bRefresh) {
    for (int k = 0; k < kBars; ++k) {
      m_afStartPlain[k] = m_afBarPlain[k];
      m_afStartEquip[k] = m_afBarEquip[k];
    }
    m_fRefreshCountdown = m_fRefreshFrames;
    st.m_bRefresh = 0;
  }
  if (m_fRefreshCountdown < 1.0f) return;
  float v[CHARSTATE_VALUES];
  const float d = m_fRefreshFrames;
  // The plain bars are worked out without equipment, the others below with the player's items; the
  // difference between the two is what the equipment does.
  CharState_CalcValues(st, st.m_nShownPlayer, st.m_nShownChara, false, false, v);
  for (int k = 0; k < kBars; ++k)
    m_afBarPlain[k] =
        std::clamp(m_afBarPlain[k] + (v[k] * 1.2f - 40.0f - m_afStartPlain[k]) / d, 0.0f, 116.0f);
  CharState_CalcValues(st, st.m_nShownPlayer, st.m_nShownChara, true, false, v);
  for (int k = 0; k < kBars; ++k)
    m_afBarEquip[k] =
        std::clamp(m_afBarEquip[k] + (v[k] * 1.2f - 40.0f - m_afStartEquip[k]) / d, 0.0f, 116.0f);
  for (int k = 0; k < kBars; ++k) {
    m_afOffset[kGoldEnds + k][0] = m_afBarEquip[k];
    m_afOffset[kTealEnds + k][0] = m_afBarPlain[k];
  }
  m_fRefreshCountdown -= 1.0f;
}

// Starts the count of distance, capacity and points towards new values. It runs when the golfer
// differs from the previous one and this pair has not been handled yet, or when a preview change
// is flagged.
void CCharState::ChangeValues() {
  CMenuGuideState& st = *m_pState;
  const bool changed = st.m_nShownChara != st.m_nPreviousChara &&
                       (m_anCompared[0] != st.m_nShownChara || m_anCompared[1] != st.m_nPreviousChara);
  if (!changed && !st.m_nPreviewChanged) return;
  // Remembering the pair keeps the count from starting again every frame while the two golfers
  // still differ.
  m_anCompared[0] = st.m_nShownChara;
  m_anCompared[1] = st.m_nPreviousChara;
  // The old side is the previous golfer, with the preview items if those changed; the new side
  // uses the items the player has now.
  CharState_CalcValues(st, st.m_nShownPlayer, st.m_nPreviousChara, true, st.m_nPreviewChanged != 0, m_afOld);
  CharState_CalcValues(st, st.m_nShownPlayer, st.m_nShownChara, true, false, m_afNew);
  const int index[3] = {CHARSTATE_DISTANCE, CHARSTATE_CAPACITY, CHARSTATE_POINTS};
  for (int i = 0; i < 3; ++i) {
    // With no count running the numbers jump to the old values. During one, the numbers on screen
    // become the start instead, so they go on without a jump.
    if (m_nNumberCounter < 1)
      m_afShown[i] = m_afOld[index[i]];
    else
      m_afOld[index[i]] = m_afShown[i];
  }
  st.m_nPreviewChanged = 0;
  m_nNumberCounter = kNumberFrames;
}

// Runs one frame of the panel. The steps build on each other: hiding comes before the panel
// request, so a show raised in the same frame wins, and drawing comes last, after offsets, bars
// and numbers are up to date.
void CCharState::Exec() {
  CMenuGuideState* st = m_pState;
  if (!st) return;
  // 1. Hide.
  if (st->m_bHide) {
    m_bVisible = 0;
    st->m_bHide = 0;
  }
  // 2, 3. Movement.
  MoveItems(st->m_nPanelDirection);
  // 4. Equipment rows and their cursor.
  UpdateRows();
  // 5. Panel request.
  ApplyPanelRequest();
  // 6. Bars.
  StepRefresh();
  // 7. Cursor fade-out.
  if (m_nCursorFade > 0 && st->m_bEquipCursorSwitch) {
    m_afAlphaOffset[kCursor] = std::max(0.0f, m_afAlphaOffset[kCursor] - m_fCursorFadeStep);
    --m_nCursorFade;
  }
  // 8. Settled.
  bool moving = false;
  // Only the sprites are asked; the strings and the text do not hold back the settled flag.
  for (int i = 0; i < kItems; ++i) moving = moving || m_aSprite[i].m_fRemaining > 0.0f;
  st->m_bSettled = moving ? 0 : 1;
  // 9. Comparison reset.
  if (st->m_bResetComparison) {
    for (float& n : m_afShown) n = 0.0f;
    m_nNumberCounter = 0;
    // Stored as -1, no golfer. The old values then come out as 0, so the next golfer's numbers
    // count up from nothing.
    st->m_nPreviousChara = static_cast<std::int16_t>(65535);
    m_anCompared[0] = m_anCompared[1] = -2;
    st->m_bResetComparison = 0;
  }
  // 10, 11. Numbers.
  ChangeValues();
  if (m_nNumberCounter > 0) {
    const int index[3] = {CHARSTATE_DISTANCE, CHARSTATE_CAPACITY, CHARSTATE_POINTS};
    // Each frame adds a twentieth of the difference: from 100 to 200 the number grows by 5 a
    // frame.
    for (int i = 0; i < 3; ++i) m_afShown[i] += 0.05f * (m_afNew[index[i]] - m_afOld[index[i]]);
    // The last frame takes the exact value, so rounding errors of the added steps do not remain.
    if (--m_nNumberCounter == 0)
      for (int i = 0; i < 3; ++i) m_afShown[i] = m_afNew[index[i]];
  }
  // 12.
  Draw();
}

// Turns the panel's state into sprites and strings. Everything is made visible first and then
// hidden piece by piece, so each block below needs to handle only its own exceptions.
void CCharState::Draw() {
  CMenuGuideState* st = m_pState;
  if (!st) return;
  if (!m_bVisible) {
    for (CMenuSprite& s : m_aSprite) s.SetVisible(0);
    for (CMenuFontOut& s : m_aString) s.SetVisible(0);
    // Leaving here also skips DrawTexts, so no item names are printed.
    return;
  }
  for (int i = 0; i < kItems; ++i) m_aSprite[i].SetVisible(1);
  for (CMenuFontOut& s : m_aString) s.SetVisible(1);
  if (st->m_nEquipCursorRow < 0 || st->m_nEquipCursorRow > 3) m_aSprite[kCursor].SetVisible(0);
  CSaveData* save = Save();
  // Without a save the panel falls back to unit 1, metres.
  const int unit = save ? save->m_Options.m_ucShotUnit : 1;

  // 1. Unit sign.
  {
    // Both unit signs are cells of one number picture: 15 wide from 192, or 22 wide from 206.
    const float offset[2] = {unit == 0 ? 192.0f : 206.0f, 0.0f};
    const float size[2] = {unit == 0 ? 15.0f : 22.0f, 24.0f};
    if (m_aSprite[kUnitSign].GetTexture()) m_aSprite[kUnitSign].SetTexRect(offset, size);
  }
  // 2. Grades and numbers.
  CharState_CalcValues(*st, st->m_nShownPlayer, st->m_nShownChara, true, false, m_afValue);
  // Zero points stands for no golfer to show; CharState_CalcValues leaves the value at 0 in that
  // case.
  const bool none = m_afValue[CHARSTATE_POINTS] == 0.0f;
  const bool over = m_afValue[CHARSTATE_POINTS] > m_afValue[CHARSTATE_CAPACITY];
  if (none) {
    for (int k = 0; k < 6; ++k) m_aSprite[kGrades + k].SetVisible(0);
    for (int i = 0; i < 3; ++i) m_aString[i].SetVisible(0);
  } else {
    for (int k = 0; k < 6; ++k) {
      const int g = GetParamGrade(static_cast<int>(m_afValue[k]));
      // The grade picks one of the 18 wide cells side by side in the picture; grade 3 starts at
      // 54.
      const float offset[2] = {18.0f * static_cast<float>(g), 0.0f}, size[2] = {18.0f, 16.0f};
      if (m_aSprite[kGrades + k].GetTexture()) m_aSprite[kGrades + k].SetTexRect(offset, size);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", CharState_DistanceShown(m_afShown[0], unit));
    m_aString[0].SetString(text);
    // The number is a sum of small float steps; adding 0.2 before cutting keeps 29.99 from showing
    // as 29.
    std::snprintf(text, sizeof text, "%d", static_cast<int>(m_afShown[1] + 0.2f));
    m_aString[1].SetString(text);
    const int points = static_cast<int>(m_afShown[2] + 0.2f);
    std::snprintf(text, sizeof text, "%d", points);
    m_aString[2].SetString(text);
    for (int i = 1; i < 3; ++i) {
      // Capacity and points turn dark red (128, 0, 0) when the items cost more than the golfer can
      // carry, and are dark grey otherwise.
      const std::uint8_t g = over ? 0 : 38;
      m_aString[i].SetRGBA(over ? 128 : g, g, g, 255);
    }
    for (int i = 0; i < 3; ++i) {
      m_aString[i].SetScale(kNumberScale);
      // A single digit total is moved right by one.
      const float nudge = i == 2 && points < 10 ? 1.0f : 0.0f;
      m_aString[i].SetPos(kStringPlace[i].x + m_afStringOffset[i][0] + nudge,
                          kStringPlace[i].y + m_afStringOffset[i][1], 1);
    }
  }
  // 3. Marks.
  for (int i = kMarks; i < kRows; ++i) m_aSprite[i].SetVisible(0);
  if (!none) {
    const int dir = static_cast<int>(m_afValue[CHARSTATE_DIRECTION]);
    m_aSprite[dir == 0 ? 4 : (dir < 0 ? 5 : 6)].SetVisible(1);
    // The class has to be 0 to 2; a larger one would reach into the row plates.
    m_aSprite[7 + ClassifyPercent(static_cast<int>(m_afValue[CHARSTATE_HEIGHT]))].SetVisible(1);
  }
  // 4. Placement.
  for (int i = 0; i < kItems; ++i) {
    const MenuLayoutEntry& e = CharStateLayout[i];
    CMenuSprite& s = m_aSprite[i];
    float x = e.x + m_afOffset[i][0], y = e.y + m_afOffset[i][1];
    if (i >= kGoldBars && i < kCursor) {
      // Each of the two sets holds its bars in the same order, so the remainder gives the
      // parameter for both.
      const int k = (i - kGoldBars) % kBars;
      const float length = i < kTealBars ? m_afBarEquip[k] : m_afBarPlain[k];
      s.SetSize(length, 10.0f);
    } else if (i >= kGoldEnds && i < kGoldBars) {
      const int k = (i - kGoldEnds) % kBars;
      const bool gold = i < kTealEnds;
      const int bar = (gold ? kGoldBars : kTealBars) + k;
      const float length = gold ? m_afBarEquip[k] : m_afBarPlain[k];
      // The end piece follows its bar's slide and length, overlapping it by one: a bar at 60 with
      // length 80 puts it at 139. The offset stored for the end itself is not used.
      x = CharStateLayout[bar].x + m_afOffset[bar][0] + length - 1.0f;
    }
    s.SetPos(x, y);
    // The layout's alpha is the base. The cursor's is 0, so its pulse alone decides, while items
    // without an offset keep theirs.
    const float alpha = std::clamp(static_cast<float>(e.color[3]) + m_afAlphaOffset[i], 0.0f, 255.0f);
    s.SetAlpha8(static_cast<std::uint8_t>(alpha));
  }
  // DrawTexts places these again with a nudge for some numbers; this placement is what remains
  // when it returns early.
  for (int i = 3; i < kStrings; ++i)
    m_aString[i].SetPos(kStringPlace[i].x + m_afStringOffset[i][0],
                        kStringPlace[i].y + m_afStringOffset[i][1], 1);
  // 5. Texts.
  DrawTexts();
}

// Prints the four equipment names and their points. It uses m_afValue, so it has to follow the
// calculation in Draw.
void CCharState::DrawTexts() {
  CMenuGuideState& st = *m_pState;
  const int p = st.m_nShownPlayer;
  const int c = st.m_nShownChara;
  std::int16_t items[4] = {};
  if (p >= 0 && p < 4 && g_pGameState)
    for (int i = 0; i < 4; ++i) items[i] = g_pGameState->m_aPlayer[p].m_asItem[i];
  const bool over = m_afValue[CHARSTATE_POINTS] > m_afValue[CHARSTATE_CAPACITY];
  // Too many points comes first and greys the names; next, a women's club held by a golfer of
  // gender 0 gives a reddish tone; otherwise they are light grey.
  if (over)
    m_nTextColor = 0x808080FFu;
  else if (IsWomensClub(items[0]) && Gender(c) == 0)
    m_nTextColor = 0xC06060FFu;
  else
    m_nTextColor = 0xD9D9D9FFu;
  if (!CharState_IsAvailable(c, st.m_bShowAll != 0)) {
    // The names are printed anew each frame and simply stay away, but the strings keep their text
    // and must be emptied.
    for (int i = 3; i < kStrings; ++i) m_aString[i].SetString("");
    return;
  }
  const CColor shadow(38, 38, 38, 255);
  auto colour = [](std::uint32_t w) {
    // The word holds red, green, blue and alpha from the top byte down: 0xC06060FF gives 192, 96,
    // 96, 255.
    return CColor(int(w >> 24), int((w >> 16) & 0xFF), int((w >> 8) & 0xFF), int(w & 0xFF));
  };
  const float x = kTextX + m_afTextOffset[0], y = kTextY + m_afTextOffset[1];
  auto pointString = [&](int slot, int points, bool empty) {
    CMenuFontOut& s = m_aString[3 + slot];
    char text[16];
    if (empty) {
      std::snprintf(text, sizeof text, "--");
    } else {
      std::snprintf(text, sizeof text, "%d", points);
    }
    s.SetString(text);
    // Numbers from 10 to 19 are moved left by 2; other numbers and the "--" of an empty slot stay
    // in place.
    const float nudge = !empty && points >= 10 && points <= 19 ? -2.0f : 0.0f;
    s.SetPos(kStringPlace[3 + slot].x + m_afStringOffset[3 + slot][0] + nudge,
             kStringPlace[3 + slot].y + m_afStringOffset[3 + slot][1], 1);
  };
  // From player 4 up there is no player record, so the default club and ball are shown in a fixed
  // colour and both accessories as none.
  if (p >= 4) {
    const int club = MenuDefaultClub(p - 4), ball = MenuDefaultBall(p - 4);
    m_Text.GetColor() = CColor(217, 217, 217, 255);
    // The master data tables count from 0 for each kind, so the first id of the kind is
    // subtracted.
    m_Text.PrintShadow(shadow, x, y, "%s", MasterData::GetClubSetName(club - kMenuFirstClub));
    m_Text.PrintShadow(shadow, x, y + 28, "%s", MasterData::GetBallName(ball - kMenuFirstBall));
    m_Text.PrintShadow(shadow, x, y + 56, "%s", "なし");
    m_Text.PrintShadow(shadow, x, y + 84, "%s", "なし");
    pointString(0, MenuItemPoints(club), false);
    pointString(1, MenuItemPoints(ball), false);
    pointString(2, 0, true);
    pointString(3, 0, true);
    return;
  }
  std::uint32_t textColor = m_nTextColor;
  for (int slot = 0; slot < 4; ++slot) {
    const int id = items[slot];
    // The same accessory in both slots greys the two of them: the colour is changed at slot 2 and
    // still holds for slot 3.
    if (slot == 2 && items[2] != 0 && items[2] == items[3]) textColor = 0x808080FFu;
    const char* name = "なし";
    int points = 0;
    // Id 0 is an empty slot and keeps the text for none; its points show as "--" instead of 0.
    if (id != 0) {
      if (slot == 0) {
        name = MasterData::GetClubSetName(id - kMenuFirstClub);
        points = MenuItemPoints_Club(id - kMenuFirstClub);
      } else if (slot == 1) {
        name = MasterData::GetBallName(id - kMenuFirstBall);
        points = MenuItemPoints_Ball(id - kMenuFirstBall);
      } else {
        name = MasterData::GetAccessoryName(id - kMenuFirstAccessory);
        points = MenuItemPoints_Accessory(id - kMenuFirstAccessory);
      }
    }
    m_Text.GetColor() = colour(textColor);
    m_Text.PrintShadow(shadow, x, y + 28.0f * static_cast<float>(slot), "%s", name ? name : "");
    pointString(slot, points, id == 0);
  }
}
