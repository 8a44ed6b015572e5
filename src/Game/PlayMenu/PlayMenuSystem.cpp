// The settings page of the in-play menu.
#include "Game/PlayMenu/PlayMenuSystem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "Game/Inpane/InpaneCore.h"
#include "Game/PlayMenu/PlayMenuFrame.h"
#include "Game/Layout/ResultLayout.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"
#include "qmk/Graphic/Graphic.h"

namespace {

// Shows five settings as rows and edits the saved options in place, so there is nothing to confirm
// or undo on leaving. OpenTick moves the selection and hands left and right to
// PlayMenuSystem_Change, which alters one option and applies music and brightness at once. Refresh
// then places the sprites, colours the selected row and prints the texts it gets from
// PlayMenuSystem_Value. Both functions switch on the same row numbers, so a new or moved row must
// be changed in each of them and in the sprite table.
enum { kSpriteAdd = 5, kSpriteFrame = 6, kSprites = 7 };
// The first five entries are the row bars, 28 pixels apart and in row order, so a row number
// indexes this table directly. The enum names the two that follow.
const MenuLayoutEntry kSpriteTable[kSprites] = {
    {"System_Back", 194, 164, 170, 28, 3.0f, 10, 10, 10, 0, {0, 0, 0, 128}},
    {"same", 194, 192, 170, 28, 3.0f, 10, 10, 10, 0, {0, 0, 0, 128}},
    {"same", 194, 220, 170, 28, 3.0f, 10, 10, 10, 0, {0, 0, 0, 128}},
    {"same", 194, 248, 170, 28, 3.0f, 10, 10, 10, 0, {0, 0, 0, 128}},
    {"same", 194, 276, 170, 28, 3.0f, 10, 10, 10, 0, {0, 0, 0, 128}},
    {"System_Add", 194, 164, 170, 28, 3.05f, 10, 10, 10, 0, {255, 255, 255, 255}},
    {"System_Frame", 192, 140, 256, 168, 2.9f, 10, 10, 10, 0, {255, 255, 255, 255}},
};
const PolyLayoutEntry kPolyTable[1] = {
    {nullptr, 0, 0, 0, 0, 3.0f, 10, 10, 10, 0, 0xFFFFFF00u, 6, 1},
};
constexpr PlayMenuSlide kSpriteSlide = {10, 10, 10, {600.0f, 0.0f}};
constexpr PlayMenuSlide kTextSlide = {10, 10, 10, {-300.0f, 0.0f}};
// Added to a row's own position: the value of row 0 is printed at 194 + 210 = 404, 164 + 6 = 170.
constexpr float kValueX = 210.0f, kValueY = 6.0f;
// Packed as red, green, blue, alpha. The plain row is the same black at alpha 128 that the table
// gives the bars.
constexpr std::uint32_t kRowSelected = 0xC2111480u, kRow = 0x00000080u;
constexpr std::int32_t kTopGuide[4] = {0, 11, 3, 10};
// Indexed by the stored unit, so the order is fixed by the save data: 0 yards, 1 metres, 2 feet.
const char* const kUnitText[3] = {"ヤード", "メートル", "フィート"};
const char* const kDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};

CColor Packed(std::uint32_t rgba) { return CColor(rgba); }

}  // namespace

// Brightness -20 gives 0.4, 0 gives 1.4 and 20 gives 2.4.
float PlayMenuSystem_Gamma(int brightness) { return static_cast<float>(brightness) * 0.05f + 1.4f; }

// The direction matters only for brightness; the other rows have two states and flip on either
// press. An unknown row returns without a sound.
void PlayMenuSystem_Change(SaveOptions& options, int row, bool right) {
  switch (row) {
    case 0:
      options.m_ucMusic = options.m_ucMusic ? 0 : 1;
      if (options.m_ucMusic)
        GameBgm_Play(-1);
      else
        GameBgm_Stop();
      break;
    case 1:
      options.m_ucSoundEffects = options.m_ucSoundEffects ? 0 : 1;
      break;
    case 2:
      // The distance unit is yards or metres; feet belong to the green.
      options.m_ucShotUnit = options.m_ucShotUnit == 0 ? 1 : 0;
      break;
    case 3:
      // The green switches between feet (2) and metres (1); a stored 0 becomes feet at the first
      // press.
      options.m_ucPuttUnit = options.m_ucPuttUnit == 2 ? 1 : 2;
      break;
    case 4: {
      int v = options.m_cBrightness;
      // One step past either end comes back to the middle.
      if (right)
        v = v >= 20 ? 0 : v + 1;
      else
        v = v <= -20 ? 0 : v - 1;
      // The steps above keep a value within -20 to 20, so it fits the signed byte.
      options.m_cBrightness = static_cast<std::int8_t>(v);
      SetDisplayGamma(PlayMenuSystem_Gamma(v));
      break;
    }
    default:
      return;
  }
  GameSe_Play(1, 4, 0);
}

// Row 4 and any number without a case of its own are shown as brightness.
void PlayMenuSystem_Value(const SaveOptions& options, int row, char* out, int size) {
  switch (row) {
    case 0:
    case 1: {
      const int on = row == 0 ? options.m_ucMusic : options.m_ucSoundEffects;
      std::snprintf(out, size, "%s", on ? "ＯＮ" : "ＯＦＦ");
      return;
    }
    case 2:
    case 3: {
      const int unit = row == 2 ? options.m_ucShotUnit : options.m_ucPuttUnit;
      // A unit outside the table prints as empty text instead of reading past its end.
      std::snprintf(out, size, "%s", unit >= 0 && unit <= 2 ? kUnitText[unit] : "");
      return;
    }
    default: {
      const int v = options.m_cBrightness;
      std::snprintf(out, size, "%s", v == 0 ? "±" : v > 0 ? "＋" : "－");
      char digits[12];
      // The sign is already written, so only the absolute value is turned into digits: -12 becomes
      // "－", then "１" and "２". A signed byte needs three digits at most, well within the buffer.
      std::snprintf(digits, sizeof digits, "%d", std::abs(v));
      // The limit is the room left after the text so far and its terminator, so a small buffer
      // cuts the number short rather than overflowing.
      for (const char* d = digits; *d; ++d) std::strncat(out, kDigits[*d - '0'], size - std::strlen(out) - 1);
      return;
    }
  }
}

CPlayMenuSystem::CPlayMenuSystem() {
  CreateItems(kSprites, 0, 1, 1);
  for (int i = 0; i < kSprites; ++i) m_pSlide[GROUP_SPRITE][i] = kSpriteSlide;
  m_pSlide[GROUP_POLY][0] = kSpriteSlide;
  m_pSlide[GROUP_STATE][0] = kTextSlide;
  m_Pulse.Set(80, CColor(192, 128, 128, 64), CColor(0, 0, 0, 0));
}

CPlayMenuSystem::~CPlayMenuSystem() {
  for (int i = 0; i < kSprites; ++i) {
    if (m_pSpriteTex[i]) Texture_Release(m_pSpriteTex[i]);
    m_pSpriteTex[i] = nullptr;
  }
}

void CPlayMenuSystem::Load() {
  LoadCommon();
  WithCommonPack([this] {
    CInpaneCore::SetupSprites(m_pSprite, m_pSpriteTex, kSpriteTable, 0, kSprites);
    CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kPolyTable, 0, 1);
    m_pSprite[kSpriteAdd].SetDrawMode(10, 0);
  });
}

// Refresh moves and recolours these sprites, so the table's places and colours are put back here.
void CPlayMenuSystem::Prepare() {
  CPlayMenuCore::Prepare();
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& e = kSpriteTable[i];
    m_pSprite[i].SetPos(e.x, e.y);
    m_pSprite[i].SetColor(CColor(e.color[0], e.color[1], e.color[2], e.color[3]));
  }
}

void CPlayMenuSystem::OpenTick() {
  m_Pulse.Step();
  if (PlayMenu_Repeated(0) || PlayMenu_Repeated(22)) {
    // Wraps at both ends: up from row 0 goes to row 4, and down from 4 gives (4 + 1) % 5 = 0.
    m_nSelection = m_nSelection == 0 ? kRows - 1 : m_nSelection - 1;
    GameSe_Play(1, 0, 0);
  } else if (PlayMenu_Repeated(1) || PlayMenu_Repeated(23)) {
    m_nSelection = (m_nSelection + 1) % kRows;
    GameSe_Play(1, 0, 0);
  }
  if (PlayMenu_Pressed(5)) {
    Leave(PLAYMENU_MAIN, 2);
    return;
  }
  // Without a game state there are no options to edit, but moving the selection and leaving still
  // work.
  if (!g_pGameState) return;
  SaveOptions& options = g_pGameState->m_SaveData.m_Options;
  if (PlayMenu_Repeated(2))
    PlayMenuSystem_Change(options, m_nSelection, false);
  else if (PlayMenu_Repeated(3))
    PlayMenuSystem_Change(options, m_nSelection, true);
}

void CPlayMenuSystem::BeginClose() {
  CPlayMenuCore::BeginClose();
  if (!PlayMenuFrameInstance) return;
  PlayMenuFrameInstance->SetNextGuideIcons(4, kTopGuide);
  PlayMenuFrameInstance->SetGuideMode(CPlayMenuFrame::GUIDE_CROSS);
}

void CPlayMenuSystem::Refresh() {
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& e = kSpriteTable[i];
    const PlayMenuVec2 d = m_pOffset[GROUP_SPRITE][i];
    // The highlight has no row of its own: it borrows the height of the selected bar, 248 for
    // selection 3, and keeps its own slide offset.
    const float y = i == kSpriteAdd ? kSpriteTable[m_nSelection].y : e.y;
    m_pSprite[i].SetPos(e.x + d.x, y + d.y);
  }
  m_pSprite[kSpriteAdd].SetColor(m_Pulse.GetColor());
  for (int row = 0; row < kRows; ++row)
    m_pSprite[row].SetColor(Packed(row == m_nSelection ? kRowSelected : kRow));
  // The sprites are already placed by now; only the value texts need the text object and the
  // options.
  if (!PlayMenuText || !g_pGameState) return;
  const SaveOptions& options = g_pGameState->m_SaveData.m_Options;
  PlayMenuText->SetScale(16.0f);
  PlayMenuText->SetColor(Packed(0x000000FFu));
  PlayMenuText->SetAlignH(1);
  for (int row = 0; row < kRows; ++row) {
    char value[48];
    PlayMenuSystem_Value(options, row, value, sizeof value);
    const MenuLayoutEntry& e = kSpriteTable[row];
    const PlayMenuVec2 d = m_pOffset[GROUP_SPRITE][row];
    // The values ride on their rows, centred by Print; the text group's own slide only paces the page.
    PlayMenuText->Print(e.x + d.x + kValueX, e.y + d.y + kValueY, 0.0f, "%s", value);
  }
  // The text object is shared with the other pages, and the quit page's DrawTexts sets no scale of
  // its own, so the 16 used for the values must not stay behind.
  PlayMenuText->SetScale(18.0f);
}
