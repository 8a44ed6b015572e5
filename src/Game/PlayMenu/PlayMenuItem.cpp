// The equipment page of the in-play menu.
#include "Game/PlayMenu/PlayMenuItem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "Game/GameData/GolferParam.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/SaveData.h"
#include "Game/Inpane/InpaneCore.h"
#include "Game/PlayMenu/PlayMenuFrame.h"
#include "Game/PlayMenu/PlayMenuRound.h"
#include "Game/Layout/ResultLayout.h"
#include "Lib/File/File.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/PackDir.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexSize.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

namespace {

// Shows four equipped items with icons, names, load and shot figures, and lets them be swapped in
// training. Load builds the sprites and polys and fetches icons, for four players at once or, in
// training, from an archive kept in memory; Open attaches the items and Prepare binds the current
// player's icons. OpenTick turns input into new item ids and icon reloads, DrawHook then moves a
// reloaded texture from its slot to its sprite, and Refresh lays the page out from the tables plus
// the slide offsets. Row k, icon sprite 15 + k and item slot k belong together.
enum {
  kSpriteAdd = 4,
  kSpriteDir = 9,
  kSpriteHeight = 12,
  kSpriteIcon = 15,
  kSprites = 19,
  kPolyGauge = 0,
  kPolyIconBack = 1,
  kPolyIconFrame = 2,
  kPolyNum = 3,
  kPolys = 7,
};

#define PLAYMENU_ROW(name, x, y, w, h)                            \
  {                                                               \
    name, x, y, w, h, 3.0f, 10, 10, 10, 0, { 255, 255, 255, 255 } \
  }
// The order must match the constants above, since ShowShotIcons picks sprites 9 to 14 by
// arithmetic. The last four have no name: their textures come from the icon slots.
const MenuLayoutEntry kSpriteTable[kSprites] = {
    PLAYMENU_ROW("Item_Back", 48, 106, 216, 28),
    PLAYMENU_ROW("same", 48, 134, 216, 28),
    PLAYMENU_ROW("same", 48, 162, 216, 28),
    PLAYMENU_ROW("same", 48, 190, 216, 28),
    PLAYMENU_ROW("Item_Add", 48, 106, 216, 28),
    PLAYMENU_ROW("Item_Frame", 48, 80, 256, 142),
    PLAYMENU_ROW("Item_LevelFrame", 48, 224, 208, 24),
    PLAYMENU_ROW("Item_Eqst", 312, 104, 128, 112),
    PLAYMENU_ROW("Item_DirFrame", 448, 104, 152, 88),
    PLAYMENU_ROW("Item_DirR", 448, 104, 48, 72),
    PLAYMENU_ROW("Item_DirS", 448, 104, 48, 72),
    PLAYMENU_ROW("Item_DirL", 448, 104, 48, 72),
    PLAYMENU_ROW("Item_HeightHigh", 448, 140, 48, 24),
    PLAYMENU_ROW("Item_HeightMid", 448, 140, 48, 24),
    PLAYMENU_ROW("Item_HeightLow", 448, 140, 48, 24),
    PLAYMENU_ROW(nullptr, 64, 280, 96, 80),
    PLAYMENU_ROW(nullptr, 202, 280, 96, 80),
    PLAYMENU_ROW(nullptr, 340, 280, 96, 80),
    PLAYMENU_ROW(nullptr, 478, 280, 96, 80),
};
#undef PLAYMENU_ROW
const TextLayoutEntry kTextTable[1] = {{"ItemFont", 3.1f, 0xD9D9D9FFu}};
// The last number of a row is its quad count. DrawNumber cuts text there, so four weights share 16
// quads and the other strips have 8 each.
const PolyLayoutEntry kPolyTable[kPolys] = {
    {"Item_LevelArrow", 48, 224, 16, 16, 3.1f, 10, 10, 10, 0, 0xD9B23EFFu, 6, 10},
    {"Item_IconBack", 64, 280, 96, 80, 2.9f, 10, 10, 10, 0, 0xFFFFFFFFu, 6, 4},
    {"Item_IconFrame", 64, 280, 96, 80, 3.1f, 10, 10, 10, 0, 0xFFFFFFFFu, 6, 4},
    {"Item_Num", 282, 107, 16, 24, 3.2f, 10, 10, 10, 0, 0xFFFFFFFFu, 6, 16},
    {"same", 360, 129, 16, 24, 3.2f, 10, 10, 10, 0, 0xFFFFFFFFu, 6, 8},
    {"same", 424, 186, 16, 24, 3.2f, 10, 10, 10, 0, 0xFFFFFFFFu, 6, 8},
    {"same", 584, 129, 16, 24, 3.2f, 10, 10, 10, 0, 0xFFFFFFFFu, 6, 8},
};
constexpr float kDepth = kInpaneDepth;
constexpr std::int32_t kTopGuide[4] = {0, 11, 3, 10};

struct Glyph {
  char c;
  std::int16_t u, v;
  std::uint8_t w, h;
};
// The number strip's glyphs; the letters appear twice in the table.
constexpr Glyph kGlyphs[19] = {
    {'0', 0, 0, 16, 24},   {'1', 18, 0, 12, 24},  {'2', 32, 0, 16, 24},  {'3', 48, 0, 16, 24},
    {'4', 64, 0, 16, 24},  {'5', 80, 0, 16, 24},  {'6', 96, 0, 16, 24},  {'7', 112, 0, 16, 24},
    {'8', 128, 0, 16, 24}, {'9', 144, 0, 16, 24}, {'.', 160, 0, 8, 24},  {'-', 168, 0, 13, 24},
    {'y', 180, 0, 15, 24}, {'m', 194, 0, 23, 24}, {'f', 217, 0, 21, 24}, {'y', 180, 0, 15, 24},
    {'m', 194, 0, 23, 24}, {'f', 217, 0, 21, 24}, {'_', 240, 0, 16, 24},
};

// The first match wins, so the repeated letters resolve to their earlier entries. A space gives
// null, which DrawNumber skips.
const Glyph* FindGlyph(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

bool IsTraining() { return PlayMenu_GameMode() == GAMEMODE_TRAINING; }

CPlayerState* CurrentPlayer() { return g_pGameState ? &g_pGameState->m_Round.GetCurrentPlayer() : nullptr; }

// The pointer difference counts whole players. Anything outside 0 to 3 becomes 0, so 4 * index +
// slot stays within the sixteen icons.
int CurrentPlayerIndex() {
  if (!g_pGameState) return 0;
  const CPlayerState* p = CurrentPlayer();
  const int i = static_cast<int>(p - g_pGameState->m_aPlayer);
  return i >= 0 && i < 4 ? i : 0;
}

float TexW(const TexRecord* t) { return TexRecord_GetTexWidth(t); }
float TexH(const TexRecord* t) { return TexRecord_GetTexHeight(t); }

void BindIcon(CMenuSprite& sprite, TexRecord* texture) {
  sprite.SetTexture(texture);
  const float offset[2] = {0.5f, 0.5f}, size[2] = {96.0f, 80.0f};
  sprite.SetTexRect(offset, size);
  sprite.SetColor(CColor(255, 255, 255, 255));
}

// Characters 13 to 16 are custom and map to records 0 to 3, whose first two look bytes are the
// result. A missing record counts as 1, which PlayMenuItem_Status accepts; without a game state
// the master data answers instead.
int Gender(int chara) {
  if (chara >= 13 && chara <= 16 && g_pGameState) {
    const CustomCharacter* custom = g_pGameState->m_SaveData.GetCustomCharacter(chara - 13);
    if (!custom) return 1;
    std::uint16_t word = 0;
    std::memcpy(&word, custom->m_aucLook, sizeof word);
    return word;
  }
  return MasterData::GetCharacterGender(chara);
}

}  // namespace

// Load is tested first, so a golfer who is over capacity and also holds a barred club set gets 1.
// A load equal to the capacity is still valid.
int PlayMenuItem_Status(const CPlayerState& player) {
  int load = 0;
  for (int k = 0; k < CPlayMenuItem::kSlots; ++k) load += player.GetEquippedItemWeight(k);
  if (load > player.CalcCapacity()) return 1;
  const int set = player.m_asItem[0];
  if ((set == 34 || set == 38 || set == 39) && Gender(player.m_sCharaId) == 0) return 2;
  return 0;
}

std::uint32_t PlayMenuItem_StatusColor(int status) {
  return status == 1 ? 0x808080FFu : status == 2 ? 0xC06060FFu : 0xD9D9D9FFu;
}

// Slots 0 and 1 walk one range and wrap: club set 39 steps right to 1, ball 40 steps left to 70.
// The accessory slots cycle through 0 (empty) and 71 to 99, jumping over the club and ball ids
// between them, so 71 steps left to 0 and 0 steps left towards 99.
int PlayMenuItem_Next(int slot, int id, bool right, int other) {
  if (slot <= 1) {
    const int lo = slot == 0 ? 1 : 40, hi = slot == 0 ? 39 : 70;
    // An id outside the range starts from the nearest end: stepping right from 0 in slot 0 tries 2
    // first and 1 last. If nothing is owned, the original 0 comes back, not the clamped 1.
    int n = std::clamp(id, lo, hi);
    // One pass at most: with nothing owned in the range the id stays.
    for (int step = 0; step <= hi - lo; ++step) {
      n = right ? (n >= hi ? lo : n + 1) : (n <= lo ? hi : n - 1);
      if (CSaveData::IsItemOwned(n)) return n;
    }
    return id;
  }
  int n = id;
  for (int step = 0; step < 101; ++step) {
    if (right) {
      ++n;
      if (n >= 100)
        n = 0;
      else if (n >= 1 && n <= 70)
        n = 71;
    } else {
      --n;
      if (n < 0)
        n = 99;
      else if (n >= 1 && n <= 70)
        n = 0;
    }
    // Empty needs no ownership, so an accessory can be taken off and the walk ends at 0 when
    // nothing owned lies on the way. The item in the other slot is passed over.
    if (n == 0 || n == id || (CSaveData::IsItemOwned(n) && n != other)) return n;
  }
  return id;
}

// Yards are rounded to the nearest, metres are cut: 200.9 gives 220y or 200m.
void PlayMenuItem_Distance(float metres, int unit, char* out, int size) {
  if (unit == 0)
    std::snprintf(out, size, "%3dy", static_cast<int>(metres * 1.0936133f + 0.5f));
  else
    std::snprintf(out, size, "%3dm", static_cast<int>(metres));
}

// The ramp sweeps over the n levels, and mastery m limits the gold. With n = 5, m = 3 and ramp
// 0.5, s is 2: segments 0 and 1 are gold, 2 to 4 pale. At ramp 1 segment 2 turns gold too.
std::uint32_t PlayMenuItem_SegmentColor(int i, int n, int m, float ramp) {
  const int s = static_cast<int>(static_cast<float>(n) * ramp);
  if (i < m && i < s) return 0xD9B23EFFu;
  if (i < n) return 0xFFFFFF50u;
  return 0xFFFFFF00u;
}

CPlayMenuItem::CPlayMenuItem() {
  CreateItems(kSprites, 1, kPolys, 0);
  for (int i = 0; i < kSprites; ++i) {
    const float home = i <= 6 ? -450.0f : i <= 14 ? 450.0f : 600.0f;
    m_pSlide[GROUP_SPRITE][i] = {10, 10, 10, {home, 0.0f}};
  }
  m_pSlide[GROUP_TEXT][0] = {10, 10, 10, {-300.0f, 0.0f}};
  for (int i = 0; i < kPolys; ++i)
    m_pSlide[GROUP_POLY][i] = {10, 10, 10, {i == 0 || i == 3 ? -450.0f : 450.0f, 0.0f}};
  m_Pulse.Set(80, CColor(192, 128, 128, 64), CColor(0, 0, 0, 0));
}

CPlayMenuItem::~CPlayMenuItem() {
  // The icon sprites own their textures only in training, where DrawHook hands them over; elsewhere
  // they show the icon slots' textures, released with the slots below.
  for (int i = 0; i < kSprites; ++i) {
    TexRecord* t = i < kSpriteIcon ? m_pSpriteTex[i] : m_bIconsOwned ? m_pSprite[i].GetTexture() : nullptr;
    if (t) Texture_Release(t);
    m_pSpriteTex[i] = nullptr;
  }
  for (int i = 0; i < kPolys; ++i) {
    if (m_pPolyTex[i]) Texture_Release(m_pPolyTex[i]);
    m_pPolyTex[i] = nullptr;
  }
  for (TexRecord*& icon : m_apIcon) {
    if (icon) Texture_Release(icon);
    icon = nullptr;
  }
  if (m_pArchive) MemFree(m_pArchive);
  m_pArchive = nullptr;
}

void CPlayMenuItem::Load() {
  LoadCommon();
  WithCommonPack([this] {
    CInpaneCore::SetupSprites(m_pSprite, m_pSpriteTex, kSpriteTable, 0, kSprites);
    CInpaneCore::SetupTexts(m_pText, kTextTable, 0, 1);
    CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kPolyTable, 0, kPolys);
  });
  m_pSprite[kSpriteAdd].SetDrawMode(10, 0);
  CMenuPoly& gauge = m_pPoly[kPolyGauge];
  const float g0[2] = {0.05f, 0.05f}, g1[2] = {1.0f, 1.0f};
  for (int q = 0; q < 10; ++q) {
    gauge.SetUV(2 * q, g0);
    gauge.SetUV(2 * q + 1, g1);
  }
  gauge.SetColorAll(0xD9B23EFFu);
  for (int p : {kPolyIconBack, kPolyIconFrame}) {
    const TexRecord* t = m_pPolyTex[p];
    // UVs are fractions of the whole texture, which may be larger than the 96 by 80 picture: a
    // width of 128 puts the right edge at 0.75.
    const float uv0[2] = {0.5f / TexW(t), 0.5f / TexH(t)}, uv1[2] = {96.0f / TexW(t), 80.0f / TexH(t)};
    for (int q = 0; q < kSlots; ++q) {
      m_pPoly[p].SetUV(2 * q, uv0);
      m_pPoly[p].SetUV(2 * q + 1, uv1);
    }
  }
  // Stored at load time, so the destructor judges ownership by how the icons were set up, not by
  // the mode at that moment.
  m_bIconsOwned = IsTraining();
  if (!m_bIconsOwned) {
    LoadIcons();
    return;
  }
  CFile file;
  if (!file.Open("Inpane/itemarc.arc", 0)) return;
  const std::int32_t mode = SetHeapAllocMode(0);
  const std::uint32_t capacity = file.GetSize();
  m_pArchive = static_cast<std::uint8_t*>(MemAlloc(capacity != 0 ? capacity : 1, __FILE__, __LINE__, 16));
  const int got = file.ReadSync(m_pArchive, -1);
  file.Close();
  SetHeapAllocMode(mode);
  // A failed read gives size 0, and the cap keeps the size that Attach receives within the buffer.
  m_nArchiveSize = got < 0 ? 0 : std::min(static_cast<std::uint32_t>(got), capacity);
}

// Player 1, slot 2 with item code 45 goes to entry 6 under the key ItemIcon01_Kind2_Item045;
// player and slot in the key keep equal items apart. No pack is current during these loads, and
// the previous one is put back afterwards.
void CPlayMenuItem::LoadIcons() {
  if (!g_pGameState) return;
  CPackDir* previous = g_FileDevice.m_pCurPack;
  g_FileDevice.m_pCurPack = nullptr;
  for (int p = 0; p < 4; ++p)
    for (int k = 0; k < kSlots; ++k) {
      const int code = MasterData::GetItemCode(g_pGameState->m_aPlayer[p].m_asItem[k]);
      char file[48], key[48];
      std::snprintf(file, sizeof file, "item/sprite/item%03d.tm2", code);
      std::snprintf(key, sizeof key, "ItemIcon%02d_Kind%d_Item%03d", p, k, code);
      if (m_apIcon[4 * p + k]) Texture_Release(m_apIcon[4 * p + k]);
      m_apIcon[4 * p + k] = Texture_Load(file, key);
    }
  g_FileDevice.m_pCurPack = previous;
}

// Fills one slot for the current player and flags it for DrawHook. Without a player, an archive or
// a successful Attach it returns before touching the slot, so callers clear the slot first.
void CPlayMenuItem::LoadIconFromArchive(int slot) {
  const CPlayerState* player = CurrentPlayer();
  if (!player || !m_pArchive) return;
  CPackDir pack;
  if (!pack.Attach(m_pArchive, m_nArchiveSize)) return;
  CPackDir* previous = g_FileDevice.m_pCurPack;
  // The pack is a local object, so the previous pointer must be restored before returning, or the
  // device would keep a dangling one.
  g_FileDevice.m_pCurPack = &pack;
  const std::int32_t mode = SetHeapAllocMode(0);
  const int code = MasterData::GetItemCode(player->m_asItem[slot]);
  char file[32], key[48];
  std::snprintf(file, sizeof file, "item%03d.lza", code);
  std::snprintf(key, sizeof key, "ItemIcon%02d_Kind%d_Item%03d", 0, slot, code);
  if (m_apIcon[slot]) Texture_Release(m_apIcon[slot]);
  m_apIcon[slot] = Texture_LoadSlz(file, key);
  m_abChanged[slot] = 1;
  SetHeapAllocMode(mode);
  g_FileDevice.m_pCurPack = previous;
}

void CPlayMenuItem::Open() {
  AttachRoot();
  for (int i = 0; i < kSprites; ++i) m_RootNode.AddChild(&m_pSprite[i]);
  m_RootNode.AddChild(&m_pText[0]);
  m_pText[0].ClearEntries();
  for (int i = 0; i < kPolys; ++i) m_RootNode.AddChild(&m_pPoly[i]);
  Prepare();
}

void CPlayMenuItem::Close() { DetachAll(); }

// Textures are swapped, not released here: when item A gives way to B, the sprite takes B and the
// slot keeps A until a change to C releases it. If C is loaded before this runs, B is released
// unseen and the sprite still shows A.
void CPlayMenuItem::DrawHook() {
  if (!IsTraining()) return;
  for (int k = 0; k < kSlots; ++k) {
    if (!m_abChanged[k]) continue;
    CMenuSprite& sprite = m_pSprite[kSpriteIcon + k];
    // The sprite takes the new icon; the slot keeps the old one until it is released.
    TexRecord* shown = sprite.GetTexture();
    BindIcon(sprite, m_apIcon[k]);
    m_apIcon[k] = shown;
    m_abChanged[k] = 0;
  }
}

void CPlayMenuItem::Prepare() {
  CPlayMenuCore::Prepare();
  m_nStatus = 0;
  m_nStatusColor = PlayMenuItem_StatusColor(0);
  const CPlayerState* player = CurrentPlayer();
  if (!player) return;
  for (int k = 0; k < kSlots; ++k) {
    // Recording the items here keeps OpenTick from loading the same icons again on its first tick.
    m_anShown[k] = player->m_asItem[k];
    if (!IsTraining()) {
      BindIcon(m_pSprite[kSpriteIcon + k], m_apIcon[4 * CurrentPlayerIndex() + k]);
    } else {
      // The slot is nulled after the release because LoadIconFromArchive releases whatever it
      // still finds there, or may return early and leave it as it is.
      if (m_apIcon[k]) Texture_Release(m_apIcon[k]);
      m_apIcon[k] = nullptr;
      LoadIconFromArchive(k);
    }
  }
}

void CPlayMenuItem::UpdateStatus() {
  const CPlayerState* player = CurrentPlayer();
  m_nStatus = player ? PlayMenuItem_Status(*player) : 0;
  m_nStatusColor = PlayMenuItem_StatusColor(m_nStatus);
}

void CPlayMenuItem::OpenTick() {
  m_Pulse.Step();
  // Filling takes 60 ticks and restarts from 0 whenever the selection moves.
  m_fRamp = std::min(m_fRamp + 1.0f / 60.0f, 1.0f);
  // Status is worked out before input is read, so back is judged on the items left by earlier
  // ticks, and a change made below recolours the names one tick later.
  UpdateStatus();
  IPlayMenuRound* round = PlayMenu_GetRound();
  if (round && round->IsPictureLoaderBusy()) return;
  if (PlayMenu_Pressed(5)) {
    // Outside training nothing can be changed here, so back is taken whatever the load.
    if (m_nStatus == 0 || !IsTraining()) {
      Leave(PLAYMENU_MAIN, 2);
    } else {
      GameSe_Play(1, 2, 0);
    }
    return;
  }
  if (PlayMenu_Repeated(0) || PlayMenu_Repeated(22)) {
    m_nSelection = m_nSelection == 0 ? kSlots - 1 : m_nSelection - 1;
    m_fRamp = 0.0f;
    GameSe_Play(1, 0, 0);
  } else if (PlayMenu_Repeated(1) || PlayMenu_Repeated(23)) {
    m_nSelection = m_nSelection == kSlots - 1 ? 0 : m_nSelection + 1;
    m_fRamp = 0.0f;
    GameSe_Play(1, 0, 0);
  }
  CPlayerState* player = CurrentPlayer();
  if (!IsTraining() || !player) return;
  const bool left = PlayMenu_Repeated(2) || PlayMenu_Repeated(20);
  const bool right = !left && (PlayMenu_Repeated(3) || PlayMenu_Repeated(21));
  if (left || right) {
    const int slot = m_nSelection;
    const int before = player->m_asItem[slot];
    // The accessory slots exclude each other's item; clubs and balls pass 0, which their search
    // ignores.
    const int other = slot == 2 ? player->m_asItem[3] : slot == 3 ? player->m_asItem[2] : 0;
    player->m_asItem[slot] = static_cast<std::int16_t>(PlayMenuItem_Next(slot, before, right, other));
    // Clubs and balls sound even if the search returned the same item, accessories only on a real
    // change.
    if (slot <= 1 || player->m_asItem[slot] != before) GameSe_Play(1, 4, 0);
  }
  // Only icons whose item differs from m_anShown are reloaded, in the same tick as the change;
  // DrawHook then puts them on their sprites.
  for (int k = 0; k < kSlots; ++k) {
    if (player->m_asItem[k] == m_anShown[k]) continue;
    m_anShown[k] = player->m_asItem[k];
    if (m_apIcon[k]) Texture_Release(m_apIcon[k]);
    m_apIcon[k] = nullptr;
    LoadIconFromArchive(k);
  }
}

void CPlayMenuItem::BeginClose() {
  CPlayMenuCore::BeginClose();
  if (!PlayMenuFrameInstance) return;
  PlayMenuFrameInstance->SetNextGuideIcons(4, kTopGuide);
  PlayMenuFrameInstance->SetGuideMode(CPlayMenuFrame::GUIDE_CROSS);
}

// Six icons are hidden first, then one of each three is shown. Curve above 0, 0 and below 0 pick
// sprites 9, 10 and 11. Height 98 picks sprite 14, 99 to 101 sprite 13 and 102 sprite 12. Without
// a player none shows.
void CPlayMenuItem::ShowShotIcons() {
  for (int i = kSpriteDir; i < kSpriteIcon; ++i) m_pSprite[i].SetVisible(0);
  const CPlayerState* player = CurrentPlayer();
  if (!player) return;
  const int curve = player->CalcParamWithItems(PARAM_NATURAL_CURVE);
  m_pSprite[kSpriteDir + (curve > 0 ? 0 : curve == 0 ? 1 : 2)].SetVisible(1);
  const int height = player->CalcHeightParam();
  m_pSprite[kSpriteHeight + (height < 99 ? 2 : height <= 101 ? 1 : 0)].SetVisible(1);
}

void CPlayMenuItem::Refresh() {
  ShowShotIcons();
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& e = kSpriteTable[i];
    const PlayMenuVec2 d = m_pOffset[GROUP_SPRITE][i];
    // One highlight sprite serves the four rows: selection 2 moves it to y 162.
    const float y = i == kSpriteAdd ? kSpriteTable[m_nSelection].y : e.y;
    m_pSprite[i].SetPos(e.x + d.x, y + d.y);
  }
  m_pSprite[kSpriteAdd].SetColor(m_Pulse.GetColor());
  for (int k = 0; k < kSlots; ++k)
    m_pSprite[k].SetColor(CColor(k == m_nSelection ? 0xC2111480u : 0x00000080u));
  const CPlayerState* player = CurrentPlayer();
  if (player) {
    CMenuText& text = m_pText[0];
    text.SetColor(CColor(m_nStatusColor));
    text.SetAlignH(0);
    const PlayMenuVec2 t = m_pOffset[GROUP_TEXT][0];
    for (int k = 0; k < kSlots; ++k) {
      const int id = player->m_asItem[k];
      const char* name = "なし";
      if (id != 0) {
        // Each name table starts at index 0, so the first id of its kind is taken off: club set 1,
        // ball 40 and accessory 71 become 0.
        name = k == 0   ? MasterData::GetClubSetName(id - 1)
               : k == 1 ? MasterData::GetBallName(id - 40)
                        : MasterData::GetAccessoryName(id - 71);
      }
      text.DrawString(kSpriteTable[k].x + t.x + 16.0f, kSpriteTable[k].y + t.y + 4.0f, 0.0f, name ? name : "",
                      nullptr);
    }
  }
  DrawInfo();
}

// Align 0 starts at x, 1 centres on it and 2 ends at it: "12" is 12 + 16 = 28 wide, so align 2 at
// x 300 starts the pen at 272. To put several strings in one strip, pass each result on as the
// next `first`.
int CPlayMenuItem::DrawNumber(int poly, float x, float y, const char* text, int first, int align,
                              float scale) {
  CMenuPoly& strip = m_pPoly[poly];
  const TexRecord* t = m_pPolyTex[poly];
  const int room = static_cast<int>(kPolyTable[poly].count);
  float width = 0.0f;
  for (const char* c = text; *c; ++c)
    if (const Glyph* g = FindGlyph(*c)) width += g->w * scale;
  float pen = align == 1 ? x - width / 2 : align == 2 ? x - width : x;
  int q = first;
  for (const char* c = text; *c; ++c) {
    const Glyph* g = FindGlyph(*c);
    // Characters without a glyph (the padding spaces of a short number) take no room.
    if (!g) continue;
    // The strip's own quads only: a longer text is cut.
    if (q >= room) break;
    const float p0[3] = {pen - 320.0f, y - 224.0f, kDepth};
    const float p1[3] = {pen + g->w * scale - 320.0f, y + g->h * scale - 224.0f, kDepth};
    const float uv0[2] = {(g->u + 0.5f) / TexW(t), (g->v + 0.5f) / TexH(t)};
    const float uv1[2] = {(g->u + g->w) / TexW(t), (g->v + g->h) / TexH(t)};
    strip.SetXYZ(2 * q, p0);
    strip.SetXYZ(2 * q + 1, p1);
    strip.SetUV(2 * q, uv0);
    strip.SetUV(2 * q + 1, uv1);
    pen += g->w * scale;
    ++q;
  }
  // The count runs from quad 0, so earlier strings in the strip stay visible and leftovers of a
  // longer old text do not.
  strip.m_nDrawCount = q;
  return q;
}

void CPlayMenuItem::DrawInfo() {
  const CPlayerState* player = CurrentPlayer();
  if (!player) return;
  PlayMenuVec2 pos[kPolys];
  for (int p = 0; p < kPolys; ++p)
    pos[p] = {kPolyTable[p].x + m_pOffset[GROUP_POLY][p].x, kPolyTable[p].y + m_pOffset[GROUP_POLY][p].y};
  const int slot = m_nSelection;
  const int n = std::min(player->GetEquippedItemLevels(slot), 10);
  const int m = player->GetEquippedItemMastery(slot);
  CMenuPoly& gauge = m_pPoly[kPolyGauge];
  for (int i = 0; i < 10; ++i) {
    const float x = pos[kPolyGauge].x + 42.0f + 16.0f * i, y = pos[kPolyGauge].y + 4.0f;
    const float p0[3] = {x - 320.0f, y - 224.0f, kDepth},
                p1[3] = {x + 16.0f - 320.0f, y + 16.0f - 224.0f, kDepth};
    gauge.SetXYZ(2 * i, p0);
    gauge.SetXYZ(2 * i + 1, p1);
    const std::uint32_t color = PlayMenuItem_SegmentColor(i, n, m, m_fRamp);
    gauge.SetColor32(2 * i, color);
    gauge.SetColor32(2 * i + 1, color);
  }
  // Backs and frames use the icon sprites' offsets, not their own, so they slide together with the
  // icons.
  for (int p : {kPolyIconBack, kPolyIconFrame})
    for (int k = 0; k < kSlots; ++k) {
      const MenuLayoutEntry& e = kSpriteTable[kSpriteIcon + k];
      const PlayMenuVec2 d = m_pOffset[GROUP_SPRITE][kSpriteIcon + k];
      const float p0[3] = {e.x + d.x - 320.0f, e.y + d.y - 224.0f, kDepth};
      const float p1[3] = {e.x + d.x + 96.0f - 320.0f, e.y + d.y + 80.0f - 224.0f, kDepth};
      m_pPoly[p].SetXYZ(2 * k, p0);
      m_pPoly[p].SetXYZ(2 * k + 1, p1);
    }
  char text[32];
  int q = 0, load = 0;
  // The weights share one strip through q: 12, 5, an empty slot and 8 take 2 + 1 + 2 + 1 = 6
  // quads.
  for (int k = 0; k < kSlots; ++k) {
    const int weight = player->GetEquippedItemWeight(k);
    load += weight;
    if (player->m_asItem[k] == 0)
      std::snprintf(text, sizeof text, "--");
    else
      std::snprintf(text, sizeof text, "%d", weight);
    q = DrawNumber(kPolyNum, pos[kPolyNum].x, pos[kPolyNum].y + 28.0f * k, text, q, 1, 1.0f);
  }
  // Load and capacity share the next strip, 64 pixels apart. A fraction in the capacity is cut on
  // screen only; PlayMenuItem_Status compares the uncut value.
  std::snprintf(text, sizeof text, "%d", load);
  q = DrawNumber(kPolyNum + 1, pos[kPolyNum + 1].x, pos[kPolyNum + 1].y, text, 0, 2, 1.0f);
  std::snprintf(text, sizeof text, "%d", static_cast<int>(player->CalcCapacity()));
  DrawNumber(kPolyNum + 1, pos[kPolyNum + 1].x + 64.0f, pos[kPolyNum + 1].y, text, q, 2, 1.0f);
  // 1.25 becomes " 1.25_": the space has no glyph, so five quads are laid out, ending at x.
  std::snprintf(text, sizeof text, "%5.2f_", player->GetGauge());
  DrawNumber(kPolyNum + 2, pos[kPolyNum + 2].x, pos[kPolyNum + 2].y, text, 0, 2, 1.0f);
  const float metres = CPlayerState::CalcPowerDistance(player->m_sCharaId, player->m_asItem, 4, 1);
  const int unit = g_pGameState ? g_pGameState->m_SaveData.m_Options.m_ucShotUnit : 0;
  PlayMenuItem_Distance(metres, unit, text, sizeof text);
  DrawNumber(kPolyNum + 3, pos[kPolyNum + 3].x, pos[kPolyNum + 3].y, text, 0, 2, 1.0f);
}
