// The skins score pane.
#include "Game/Inpane/Ex/InpaneSkinsScore.h"

#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/Inpane/Ex/BoardItems.h"
#include "Game/Inpane/Ex/ScoreBoardRules.h"
#include "Game/Layout/ResultLayout.h"
#include "Game/Sound/RoundSoundServices.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

namespace {

// Shows the skins board: up to four windows with a face, a golfer's name and points, and the pot
// while it is above zero. Static tables hold each item's resting place, timing and start offset;
// Open loads them, Animate moves the offsets and Refresh turns the sum into positions before
// calling DrawScores. Load and DrawScores both map players to windows through Skins_Window, so a
// player's face, name and points stay together. All numbers share the third polygon item, with the
// next free quad handed from one text to the next.
constexpr std::uint32_t kLight = 0xD9D9D9FFu;

// The order is fixed by the code's indexing: 0 title, 1 pot plate, 2 to 5 windows, 6 to 9 the
// faces of those windows in the same order. Windows run upper left, lower left, upper right, lower
// right, and each face lies 24 right of and 16 below its window's corner, as 56 - 32 and 176 - 160
// show.
const MenuLayoutEntry kSpriteRows[CInpaneSkinsScore::kSprites] = {
    {"Skins_Title", 0, 32, 184, 32, 3.0f, 10, 30, 10, 0, {255, 255, 255, 255}},
    {"Skins_NextPoint", 160, 96, 320, 32, 3.0f, 10, 30, 10, 0, {255, 255, 255, 255}},
    {"Skins_Window", 32, 160, 256, 96, 3.0f, 20, 25, 10, 0, {0xC4, 0x10, 0x14, 0xFF}},
    {"same", 32, 288, 256, 96, 3.0f, 25, 20, 10, 0, {0x20, 0x80, 0xB0, 0xFF}},
    {"same", 352, 160, 256, 96, 3.0f, 20, 25, 10, 0, {0x18, 0x90, 0x50, 0xFF}},
    {"same", 352, 288, 256, 96, 3.0f, 25, 20, 10, 0, {0x90, 0x18, 0x88, 0xFF}},
    {nullptr, 56, 176, 64, 64, 3.0f, 20, 25, 10, 0, {255, 255, 255, 255}},
    {nullptr, 56, 304, 64, 64, 3.0f, 25, 20, 10, 0, {255, 255, 255, 255}},
    {nullptr, 376, 176, 64, 64, 3.0f, 20, 25, 10, 0, {255, 255, 255, 255}},
    {nullptr, 376, 304, 64, 64, 3.0f, 25, 20, 10, 0, {255, 255, 255, 255}},
};
// In the order of kSpriteRows. 600 is enough to start off screen: the left windows' right edge
// begins at 32 + 256 - 600 = -312, the right windows' left edge at 352 + 600 = 952.
const InpaneVec2 kStarts[CInpaneSkinsScore::kSprites] = {
    {-600, 0}, {600, 0}, {-600, 0}, {-600, 0}, {600, 0}, {600, 0}, {-600, 0}, {-600, 0}, {600, 0}, {600, 0}};
const PolyLayoutEntry kPolyRows[CInpaneSkinsScore::kPolys] = {
    {"Skins_DataFont", 384, 96, 256, 32, 3.0f, 20, 20, 10, 0, 0xFFFFFFFFu, 6, 18},
    {"same", 384, 96, 256, 32, 3.0f, 20, 20, 10, 0, 0x000000FFu, 6, 27},
    {"same", 384, 96, 256, 32, 3.0f, 20, 20, 10, 0, 0xD9D9D9FFu, 6, 108},
};
const InpaneVec2 kPolyStarts[CInpaneSkinsScore::kPolys] = {{-400, 0}, {-400, 0}, {-400, 0}};

struct DataGlyph {
  char code;
  int u, width;
};
// u is the glyph's left texel in the strip and width its size in texels. The point lies between 0
// and 1 in the texture, at 19 to 26, although it comes last here; the search goes by code, so
// table order does not matter.
constexpr DataGlyph kDataFont[12] = {{'0', 0, 19},   {'1', 26, 11},  {'2', 38, 19},  {'3', 57, 19},
                                     {'4', 76, 19},  {'5', 95, 19},  {'6', 114, 19}, {'7', 133, 19},
                                     {'8', 152, 19}, {'9', 171, 19}, {'P', 190, 36}, {'.', 19, 7}};

// Returns null for a character outside the font, which PutDataText skips without leaving a gap.
const DataGlyph* FindData(char c) {
  for (const DataGlyph& g : kDataFont)
    if (g.code == c) return &g;
  return nullptr;
}

// Capped at 4, the size of the face and window arrays, and 0 without a game state, so loops over
// players then do nothing.
int Players() { return g_pGameState ? std::min<int>(g_pGameState->m_Round.m_ucPlayerCount, 4) : 0; }

}  // namespace

CInpaneCore* InpaneSkinsScore_Make() { return GAME_NEW CInpaneSkinsScore; }

// This writes to the shared round state, so merely creating the pane can change the round's hole
// count.
CInpaneSkinsScore::CInpaneSkinsScore() {
  m_nArchive = INPANE_ARC_SKINS;
  AllocItems(kSprites, 1, kPolys, 0);
  if (g_pGameState) {
    CRoundState& round = g_pGameState->m_Round;
    round.m_ucHoleCount = static_cast<std::uint8_t>(Skins_HoleCount(round.m_ucHoleCount));
  }
}

CInpaneSkinsScore::~CInpaneSkinsScore() {
  Hide();
  ReleaseItemTextures(kSprites, kPolys);
  // The faces are held per player in m_pFaceTex, apart from the item textures, and need their own
  // release. It comes after Hide, when the sprites are no longer attached for drawing.
  for (TexRecord*& face : m_pFaceTex) {
    Texture_Release(face);
    face = nullptr;
  }
}

void CInpaneSkinsScore::Load() {
  SetupSprites(m_pSprite, m_pSpriteTex, kSpriteRows, 0, kSprites);
  Board_LoadFont(m_pText[0], "result/", "ResultFontScore", kLight, 3.1f);
  CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kPolyRows, 0, kPolys);
  if (!g_pGameState) return;
  // The faces come from the mounted archives, not from the board's own pack.
  CPackDir* previous = g_FileDevice.m_pCurPack;
  // The current pack is global, so the old one must be put back after the loop; an early return in
  // between would leave later loads without it.
  g_FileDevice.m_pCurPack = nullptr;
  for (int p = 0; p < Players(); ++p) {
    CPlayerState& player = g_pGameState->m_aPlayer[p];
    char file[64], name[32];
    if (player.m_sCharaId >= SAVE_CUSTOM_FIRST_ID) {
      const std::uint8_t* look = g_pGameState->m_SaveData.GetCustomLook(player.m_sCharaId);
      // A custom golfer's face number is the first byte of the look; a missing look falls back to
      // face 0.
      const int v = look ? look[0] : 0;
      std::snprintf(file, sizeof file, "%se%02d.tm2", "inpane/face/tm2/", v);
      std::snprintf(name, sizeof name, "ResultFace_e%02d", v);
    } else {
      // Ids and variants count from 0 but file names from 1: character 0 with variant 1 loads
      // face_01_02.tm2.
      std::snprintf(file, sizeof file, "%sface_%02d_%02d.tm2", "inpane/face/tm2/", player.m_sCharaId + 1,
                    player.m_sVariant + 1);
      std::snprintf(name, sizeof name, "ResultFace_%02d_%02d", player.m_sCharaId + 1, player.m_sVariant + 1);
    }
    const int window = Skins_Window(p, Players());
    m_pFaceTex[p] = Texture_Load(file, name);
    // The texture is stored by player but shown by window, so the two indices can differ.
    CMenuSprite& face = m_pSprite[6 + window];
    if (m_pFaceTex[p]) {
      face.SetTexture(m_pFaceTex[p]);
      const float at[2] = {0.5f, 0.5f}, size[2] = {64.0f, 64.0f};
      face.SetTexRect(at, size);
    }
  }
  g_FileDevice.m_pCurPack = previous;
}

void CInpaneSkinsScore::Show() {
  Hide();
  // Open rewrites every sprite's colour from the table, so the two-player recolouring below has to
  // come after it.
  Open();
  m_RootNode.SetPriority(5000);
  m_RootNode.Set(0, 0, 1);
  if (m_bVisible)
    if (CSceneNode* hud = GetHudNode()) hud->AddChild(&m_RootNode);
  m_SubNode.SetPriority(10000);
  m_SubNode.Set(0, 1, 2);
  m_RootNode.AddChild(&m_SubNode);
  for (int i = 0; i < kSprites; ++i) m_RootNode.AddChild(&m_pSprite[i]);
  m_pText[0].ClearEntries();
  m_RootNode.AddChild(&m_pText[0]);
  for (int i = 0; i < kPolys; ++i) m_RootNode.AddChild(&m_pPoly[i]);
  // Two players sit side by side in the upper row, the second in the second window's blue.
  if (Players() == 2) m_pSprite[4].SetColor(CColor(0x2080B0FFu));
}

void CInpaneSkinsScore::Hide() {
  m_bClosed = 1;
  m_nState = STATE_CLOSING;
  DetachDrawNodes(kSprites, 1, kPolys);
}

void CInpaneSkinsScore::Open() {
  m_bClosed = 0;
  m_nState = STATE_OPENING;
  m_nFrame = 0;
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& row = kSpriteRows[i];
    m_pSpriteTween[i] = 10;
    m_pSpriteOfs[i] = kStarts[i];
    m_pSprite[i].SetPos(row.x, row.y);
    m_pSprite[i].SetColor(CColor(static_cast<int>(row.color[0]), row.color[1], row.color[2], row.color[3]));
    MenuItem_SetDepth(&m_pSprite[i], row.depth);
    m_pSprite[i].SetTiming(row.inStart, row.outStart, row.frames);
  }
  m_pTextTween[0] = 10;
  m_pText[0].SetTiming(20, 20, 10);
  for (int i = 0; i < kPolys; ++i) {
    m_pPolyTween[i] = 10;
    m_pPolyOfs[i] = kPolyStarts[i];
    m_pPoly[i].SetTiming(20, 20, 10);
    // Drops the quads of an earlier showing until DrawScores lays out new ones.
    m_pPoly[i].m_nDrawCount = 0;
  }
}

void CInpaneSkinsScore::OpeningStep() {
  Animate(false);
  ++m_nFrame;
  if (!IsAnimDone()) return;
  m_nState = STATE_OPEN;
  // Restarts the count so that OpenTick's 240 ticks are measured from the fully open board.
  m_nFrame = 0;
}

// The rows leave in reverse order: upper windows enter at frame 20 and lower ones at 25, while on
// closing the lower ones go at 20 and the upper at 25.
void CInpaneSkinsScore::Close() {
  m_nFrame = 0;
  for (int i = 0; i < kSprites; ++i)
    m_pSprite[i].SetTiming(kSpriteRows[i].inStart, kSpriteRows[i].outStart, 10);
  m_pText[0].SetTiming(20, 20, 10);
  for (int i = 0; i < kPolys; ++i) m_pPoly[i].SetTiming(20, 20, 10);
}

void CInpaneSkinsScore::Animate(bool closing) {
  Board_Tween(m_pSprite, m_pSpriteTween, m_pSpriteOfs, kStarts, kSprites, m_nFrame, closing);
  const InpaneVec2 still = {};
  Board_Tween(m_pText, m_pTextTween, m_pTextOfs, &still, 1, m_nFrame, closing);
  Board_Tween(m_pPoly, m_pPolyTween, m_pPolyOfs, kPolyStarts, kPolys, m_nFrame, closing);
}

bool CInpaneSkinsScore::IsAnimDone() {
  return Board_Done(m_pSprite, kSprites) && Board_Done(m_pText, 1) && Board_Done(m_pPoly, kPolys);
}

void CInpaneSkinsScore::OpenTick() {
  m_nFrame = m_nFrame >= 65534 ? 0 : m_nFrame + 1;
  bool close = Board_Pressed(14) || Board_Pressed(7) || Board_Pressed(5);
  // Without a button press the board closes itself only after 240 ticks, with the hole scored, the
  // current player holed out and no player on a pad.
  if (!close && m_nFrame >= 240 && g_pGameState) {
    const CRoundState& round = g_pGameState->m_Round;
    bool computersOnly = true;
    for (int p = 0; p < Players(); ++p)
      if (g_pGameState->m_aPlayer[p].m_sPad != -1) computersOnly = false;
    close = round.m_ucHoleScored && round.GetCurrentPlayer().m_ucHoledOut && computersOnly;
  }
  if (!close) return;
  m_nState = STATE_CLOSING;
  Close();
  GameSe_Play(1, 2, 0);
}

void CInpaneSkinsScore::Refresh() {
  for (int i = 0; i < kSprites; ++i)
    m_pSprite[i].SetPos(kSpriteRows[i].x + m_pSpriteOfs[i].x, kSpriteRows[i].y + m_pSpriteOfs[i].y);
  for (int i = 0; i < kPolys; ++i)
    m_pPolyPos[i] = {kPolyRows[i].x + m_pPolyOfs[i].x - 320.0f, kPolyRows[i].y + m_pPolyOfs[i].y - 224.0f};
  if (g_pGameState) DrawScores();
}

// Measures the text first, then lays one quad per known glyph. align 0 starts at x, 1 centres on
// it and 2 ends at it: "21P" with fixedOne at scale 1 is 19 + 19 + 36 = 74 wide, so right-aligned
// at 140 it starts at 66.
int CInpaneSkinsScore::PutDataText(CMenuPoly* prim, float x, float y, const char* text, int first, int align,
                                   float scale, bool fixedOne) {
  const float W = TexRecord_GetTexWidth(m_pPolyTex[2], 256.0f);
  // fixedOne gives the narrow 1 the full digit width of 19, so numbers keep their width when
  // digits change.
  const auto advance = [&](const DataGlyph& g) {
    return (fixedOne && g.code == '1' ? 19.0f : static_cast<float>(g.width)) * scale;
  };
  float width = 0.0f;
  for (const char* c = text; *c; ++c)
    if (const DataGlyph* g = FindData(*c)) width += advance(*g);
  float pen = align == 1 ? x - width / 2.0f : align == 2 ? x - width : x;
  int q = first;
  for (const char* c = text; *c; ++c) {
    const DataGlyph* g = FindData(*c);
    if (!g) continue;
    // Stops when the primitive has no quad left; the rest of the text is dropped rather than
    // written past its end.
    if (q >= static_cast<int>(prim->m_nPrimCount)) break;
    // Pushes the 11 wide glyph 8 to the right, so it ends flush with its 19 wide cell.
    const float inset = fixedOne && g->code == '1' ? (19.0f - g->width) * scale : 0.0f;
    // The left edge is sampled half a texel in to keep the neighbouring glyph out, and 0.59375 is
    // 19 / 32, the glyph height over a 32 high texture.
    Board_Quad(*prim, q++, pen + inset, y, pen + advance(*g), y + 19.0f * scale, (g->u + 0.5f) / W, 0.005f,
               (g->u + g->width) / W, 0.59375f, 0xD9D9D9FFu);
    pen += advance(*g);
  }
  // Draws everything from quad 0 up to here, so texts sharing a primitive must be laid out in
  // rising order.
  prim->m_nDrawCount = q;
  return q;
}

void CInpaneSkinsScore::DrawScores() {
  const int players = Players();
  bool used[4] = {};
  for (int p = 0; p < players; ++p) used[Skins_Window(p, players)] = true;
  for (int w = 0; w < 4; ++w) {
    m_pSprite[2 + w].SetVisible(used[w] ? 1 : 0);
    m_pSprite[6 + w].SetVisible(used[w] ? 1 : 0);
  }
  CMenuPoly& digits = m_pPoly[2];
  int q = 0;
  digits.m_nDrawCount = 0;
  const int pot = g_pGameState->m_Round.m_nSkinsPot;
  m_pSprite[1].SetVisible(pot > 0 ? 1 : 0);
  char text[24];
  if (pot > 0) {
    std::snprintf(text, sizeof text, "%dP", pot);
    // Adding the pot plate's offset makes the number slide along with it.
    q = PutDataText(&digits, 460 + m_pSpriteOfs[1].x - 320, 102 + m_pSpriteOfs[1].y - 224, text, 0, 2, 1.0f,
                    true);
  }
  CMenuText& names = m_pText[0];
  for (int p = 0; p < players; ++p) {
    const int w = Skins_Window(p, players);
    const float wx = kSpriteRows[2 + w].x + m_pSpriteOfs[2 + w].x,
                wy = kSpriteRows[2 + w].y + m_pSpriteOfs[2 + w].y;
    const CPlayerState& player = g_pGameState->m_aPlayer[p];
    std::snprintf(text, sizeof text, "%dP", player.m_nSkins);
    // Continues at q, since starting at 0 again would overwrite the pot's glyphs. Quads need
    // centre-based coordinates: at rest, the upper right window gives 352 + 200 - 320 = 232 and
    // 160 + 54 - 224 = -10.
    q = PutDataText(&digits, wx + 200 - 320, wy + 54 - 224, text, q, 2, 1.0f, true);
    char name[40];
    Board_GolferName(player.m_sCharaId, name, sizeof name);
    // Names are printed at scale 15, and the shared text item is set to 18 again afterwards. Their
    // positions stay in top-left screen coordinates, without the subtraction the quads need.
    names.SetScale(15.0f);
    Board_Print(names, wx + 96, wy + 32, 0, kLight, "%s", name);
    names.SetScale(18.0f);
  }
}
