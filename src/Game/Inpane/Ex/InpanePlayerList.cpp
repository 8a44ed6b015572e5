// The player list pane.
#include "Game/Inpane/Ex/InpanePlayerList.h"

#include <algorithm>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "Game/Inpane/Ex/BoardItems.h"
#include "Game/Inpane/Ex/ScoreBoardRules.h"
#include "Game/Inpane/InpaneGlyphs.h"
#include "Game/Layout/ResultLayout.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

namespace {

// Prints the standing of a round's players in a form that depends on the game mode, under a title
// built from big glyphs. SetListMode drives it: 0 goes through Show and Open, 1 through Hide.
// Refresh then rebuilds the picture from the game state, with DrawRows choosing badges and texts
// by mode and DrawTitle laying out the glyphs. Nothing moves on screen, but the title's ten frames
// still give opening and closing a length. The drawing helpers use the game state unchecked and
// rely on the test in Refresh.
constexpr std::uint32_t kLight = 0xD9D9D9FFu;

// The order is fixed: 0 to 3 are the players by number, 4 and 5 the two teams, and 6 the versus
// sign. The shared position does not matter, as PutBadge places a badge whenever it shows one.
const MenuLayoutEntry kBadgeRows[CInpanePlayerList::kBadges] = {
    {"PlayerList_1P", 200, 64, 50, 32, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
    {"PlayerList_2P", 200, 64, 50, 32, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
    {"PlayerList_3P", 200, 64, 50, 32, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
    {"PlayerList_4P", 200, 64, 50, 32, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
    {"PlayerList_TeamA", 200, 64, 113, 28, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
    {"PlayerList_TeamB", 200, 64, 113, 28, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
    {"PlayerList_VS", 200, 64, 46, 29, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
};
// The last number leaves room for 32 triangles, two for each of the 16 glyphs PutTitle accepts.
const PolyLayoutEntry kTitleRow[1] = {
    {"LargeAlphabet", 0, 0, 512, 256, 3.0f, 0, 0, 10, 0, 0xFFFFFFFFu, 3, 32},
};

// Needs a game state: it is dereferenced without a test here and in the two helpers below.
CRoundState& Round() { return g_pGameState->m_Round; }
// Capped at four because there are four player badges: a fifth player would be given the first
// team's badge.
int Players() { return std::clamp<int>(Round().m_ucPlayerCount, 0, 4); }
int TeamOf(int player) { return g_pGameState->m_aPlayer[player].GetTeam(); }

// Returns null for a character without a glyph. PutTitle drops such a character, so it takes no
// width.
const InpaneGlyph* BigGlyph(char c) {
  for (const InpaneGlyph& g : kBigLetterGlyph)
    if (g.code == c) return &g;
  return nullptr;
}

}  // namespace

CInpaneCore* InpanePlayerList_Make() { return GAME_NEW CInpanePlayerList; }

CInpanePlayerList::CInpanePlayerList() { AllocItems(kBadges, 1, 1, 0); }

CInpanePlayerList::~CInpanePlayerList() {
  Hide();
  ReleaseItemTextures(kBadges, 1);
}

void CInpanePlayerList::Load() {
  SetupSprites(m_pSprite, m_pSpriteTex, kBadgeRows, 0, kBadges);
  Board_LoadFont(m_pText[0], "Inpane/", "NameFont", kLight, 3.0f);
  CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kTitleRow, 0, 1);
  // Show links the whole set of badges, so they start hidden and appear only once DrawRows picks
  // them.
  for (int i = 0; i < kBadges; ++i) m_pSprite[i].SetVisible(0);
}

// The calls take effect at once: mode 1 unlinks the list with no closing steps, and mode 0 on a
// visible list starts its opening again.
void CInpanePlayerList::SetListMode(int mode) {
  m_nMode = mode;
  if (mode == 0) Show();
  if (mode == 1) Hide();
}

void CInpanePlayerList::Show() {
  // Must come before Open. Hide marks the pane closed and closing, and Open overwrites both; in
  // the other order the list would be shown while marked closed. It also keeps the nodes from
  // being linked twice.
  Hide();
  Open();
  m_RootNode.Set(0, 0, 1);
  // An invisible pane, or one without a HUD node, still builds its own tree but is not attached to
  // the screen.
  if (m_bVisible)
    if (CSceneNode* hud = GetHudNode()) hud->AddChild(&m_RootNode);
  m_SubNode.SetPriority(10000);
  m_SubNode.Set(0, 1, 2);
  m_RootNode.AddChild(&m_SubNode);
  for (int i = 0; i < kBadges; ++i) m_RootNode.AddChild(&m_pSprite[i]);
  m_pText[0].ClearEntries();
  m_RootNode.AddChild(&m_pText[0]);
  m_RootNode.AddChild(&m_pPoly[0]);
}

void CInpanePlayerList::Hide() {
  m_bClosed = 1;
  m_nState = STATE_CLOSING;
  DetachDrawNodes(kBadges, 1, 1);
}

void CInpanePlayerList::Open() {
  m_bClosed = 0;
  m_nState = STATE_OPENING;
  m_nFrame = 0;
  for (int i = 0; i < kBadges; ++i) {
    const MenuLayoutEntry& row = kBadgeRows[i];
    m_pSpriteTween[i] = 10;
    m_pSpriteOfs[i] = {};
    m_pSprite[i].SetPos(row.x, row.y);
    m_pSprite[i].SetColor(CColor(255, 255, 255, 255));
    MenuItem_SetDepth(&m_pSprite[i], row.depth);
    m_pSprite[i].SetTiming(0, 0, 0);
  }
  m_pTextTween[0] = m_pPolyTween[0] = 10;
  m_pTextOfs[0] = m_pPolyOfs[0] = {};
  m_pText[0].SetTiming(0, 0, 0);
  // The only item with a duration. Close must rearm it, or the closing would end on its first
  // step.
  m_pPoly[0].SetTiming(0, 0, 10);
}

void CInpanePlayerList::Close() {
  m_nFrame = 0;
  for (int i = 0; i < kBadges; ++i) m_pSprite[i].SetTiming(0, 0, 0);
  m_pText[0].SetTiming(0, 0, 0);
  m_pPoly[0].SetTiming(0, 0, 10);
}

// Mirrors the opening, then records the hidden state in m_nMode itself, since this path does not
// go through SetListMode.
void CInpanePlayerList::ClosingStep() {
  Animate(true);
  ++m_nFrame;
  if (!IsAnimDone()) return;
  m_bClosed = 1;
  m_bBusy = 0;
  m_nMode = 1;
  Hide();
}

void CInpanePlayerList::Animate(bool closing) {
  // Nothing slides: the tween only counts the frames down.
  const InpaneVec2 still[kBadges] = {};
  Board_Tween(m_pSprite, m_pSpriteTween, m_pSpriteOfs, still, kBadges, m_nFrame, closing);
  Board_Tween(m_pText, m_pTextTween, m_pTextOfs, still, 1, m_nFrame, closing);
  Board_Tween(m_pPoly, m_pPolyTween, m_pPolyOfs, still, 1, m_nFrame, closing);
}

bool CInpanePlayerList::IsAnimDone() {
  return Board_Done(m_pSprite, kBadges) && Board_Done(m_pText, 1) && Board_Done(m_pPoly, 1);
}

void CInpanePlayerList::Refresh() {
  // The one null test for the drawing below, so new drawing code should be reached from here.
  if (!g_pGameState) return;
  DrawRows();
  DrawTitle();
}

void CInpanePlayerList::PutBadge(int b, float x, float y) {
  m_pSprite[b].SetVisible(1);
  m_pSprite[b].SetPos(x, y);
}

// The name starts at x 180, ten pixels past a 50-wide badge placed at 120. Names over 39 bytes are
// cut.
void CInpanePlayerList::PutName(int p, float y) {
  char name[40];
  Board_GolferName(g_pGameState->m_aPlayer[p].m_sCharaId, name, sizeof name);
  Board_Print(m_pText[0], 180, y, 0, kLight, "%s", name);
}

// Hides the badges first because the mode or the player count may have changed since the last
// refresh. The texts are printed anew each time.
void CInpanePlayerList::DrawRows() {
  for (int i = 0; i < kBadges; ++i) m_pSprite[i].SetVisible(0);
  CMenuText& text = m_pText[0];
  const int n = Players();
  const int y0 = PlayerList_FirstRow(n);
  char line[48];
  switch (Round().m_nGameMode) {
    case GAMEMODE_STROKE:
    case GAMEMODE_SUDDENDEATH:
      for (int p = 0; p < n; ++p) {
        const float y = static_cast<float>(y0 + 40 * p);
        const CPlayerState& player = g_pGameState->m_aPlayer[p];
        PutBadge(p, 120, y);
        // Sudden death shows no score, only the name, which turns grey once the player's first
        // result is -1. The continue skips the score column.
        if (Round().m_nGameMode == GAMEMODE_SUDDENDEATH) {
          char name[40];
          Board_GolferName(player.m_sCharaId, name, sizeof name);
          Board_Print(text, 180, y, 0, player.m_asResult[0] == -1 ? 0x606060FFu : kLight, "%s", name);
          continue;
        }
        PutName(p, y);
        PlayerList_SignedText(line, sizeof line, player.m_sTotal);
        // Fixed pitch lines the digits up. The names use the same text item, so it has to be
        // switched off again after the score.
        text.SetFixedPitch(true);
        Board_Print(text, 436, y, 0, kLight, "%s", line);
        text.SetFixedPitch(false);
      }
      break;
    case GAMEMODE_MATCH:
    case GAMEMODE_FINAL_TOURNAMENT:
      for (int p = 0; p < n; ++p) {
        // Two players stand at y 184 and 264, which leaves 224 between them for the versus sign.
        const float y = static_cast<float>(184 + 80 * p);
        PutBadge(p, 120, y);
        PutName(p, y);
        // The sign selects the word and only the magnitude is printed: -2 gives "2" with DOWN, 3
        // gives "3" with UP, and 0 prints EVEN with no number. The number ends at x 468 and the
        // word begins at 478.
        const int s = g_pGameState->m_aPlayer[p].m_sTotal;
        if (s != 0) {
          PlayerList_Digits(line, sizeof line, s < 0 ? -s : s, 2);
          Board_Print(text, 468, y, 2, kLight, "%s", line);
        }
        Board_Print(text, 478, y, 0, kLight, "%s", s < 0 ? "ＤＯＷＮ" : s == 0 ? "ＥＶＥＮ" : "ＵＰ");
      }
      PutBadge(6, 320, 224);
      break;
    case GAMEMODE_BESTBALL:
    case GAMEMODE_FOURSOME:
      DrawTeamRows();
      break;
    case GAMEMODE_SKINS:
      for (int p = 0; p < n; ++p) {
        const float y = static_cast<float>(y0 + 40 * p);
        PutBadge(p, 120, y);
        PutName(p, y);
        PlayerList_PointsText(line, sizeof line, g_pGameState->m_aPlayer[p].m_nSkins);
        Board_Print(text, 580, y, 2, kLight, "%s", line);
      }
      break;
    case GAMEMODE_SURVIVAL: {
      // This mode takes its win total from the stroke log count. A total of zero prints neither
      // the number nor the word.
      const int wins = Round().m_nStrokeLogCount;
      for (int p = 0; p < n; ++p) {
        const float y = static_cast<float>(184 + 80 * p);
        PutBadge(p, 120, y);
        PutName(p, y);
      }
      if (wins != 0) {
        PlayerList_Digits(line, sizeof line, wins, 3);
        Board_Print(text, 450, 256, 2, kLight, "%s", line);
        Board_Print(text, 460, 256, 0, kLight, "ＷＩＮ");
      }
      PutBadge(6, 320, 224);
      break;
    }
    case GAMEMODE_TOURNAMENT:
    case GAMEMODE_MISSION:
    case GAMEMODE_TRAINING:
    case GAMEMODE_REPLAY:
    case GAMEMODE_TESTPLAY:
      // These modes draw player 0 alone, without looking at the player count.
      PutBadge(0, 120, 224);
      PutName(0, 224);
      PlayerList_SignedText(line, sizeof line, g_pGameState->m_aPlayer[0].m_sTotal);
      Board_Print(text, 420, 224, 2, kLight, "%s", line);
      break;
    default:
      break;
  }
}

// Works down numbered slots: first team badge, its members, versus sign, second team badge, its
// members. With two players a side the badges take slots 0 and 4, the sign 3, and the players 1,
// 2, 5 and 6.
void CInpanePlayerList::DrawTeamRows() {
  CMenuText& text = m_pText[0];
  const int n = Players();
  // Counted before drawing because the second team's slots depend on the size of the first. The
  // team number is used as an index, so it must be 0 or 1.
  int count[2] = {0, 0};
  // The team byte the set-up wrote; the foursome's team table exists in its own mode only.
  for (int p = 0; p < n; ++p) ++count[TeamOf(p)];
  const auto slot = [n](int k) { return static_cast<float>(PlayerList_TeamSlot(n, k)); };
  char line[48];
  PutBadge(4, 80, slot(0));
  // The cast makes the stored total signed, so a word of 0xFFFFFFFE prints as -2.
  PlayerList_SignedText(line, sizeof line, static_cast<std::int32_t>(Round().m_adwTeamScore[0]));
  // Moves the total down 20 pixels for each member after the first: level with a single member, 20
  // lower for two.
  Board_Print(text, 436, slot(1) + 20.0f * (count[0] - 1), 0, kLight, "%s", line);
  int k = 1;
  for (int p = 0; p < n; ++p)
    if (TeamOf(p) == 0) {
      PutBadge(p, 120, slot(k));
      PutName(p, slot(k));
      ++k;
    }
  PutBadge(6, 320, slot(count[0] + 1));
  PutBadge(5, 80, slot(count[0] + 2));
  PlayerList_SignedText(line, sizeof line, static_cast<std::int32_t>(Round().m_adwTeamScore[1]));
  Board_Print(text, 436, slot(count[0] + 3) + 20.0f * (count[1] - 1), 0, kLight, "%s", line);
  // Restarts at the second team's first member, past the sign and the team badge.
  k = count[0] + 3;
  for (int p = 0; p < n; ++p)
    if (TeamOf(p) == 1) {
      PutBadge(p, 120, slot(k));
      PutName(p, slot(k));
      ++k;
    }
}

void CInpanePlayerList::DrawTitle() {
  const char* title = PlayerList_Title(Round().m_nGameMode);
  // Cleared first, so a mode without a title does not keep the previous one.
  m_pPoly[0].m_nDrawCount = 0;
  if (title) PutTitle(title);
}

// Goes over the text twice, first collecting glyphs and total width, then placing them, because
// centring needs the width before the first glyph is written. Glyphs beyond the sixteenth are
// dropped.
int CInpanePlayerList::PutTitle(const char* text) {
  CMenuPoly& prim = m_pPoly[0];
  constexpr float kSpacing = 4.0f;
  const InpaneGlyph* glyphs[16];
  int n = 0;
  float width = 0.0f;
  for (const char* c = text; *c && n < 16; ++c)
    if (const InpaneGlyph* g = BigGlyph(*c)) {
      glyphs[n++] = g;
      // A glyph 40 wide with a trim of 3 advances the pen by 33. The pen step at the end of the
      // loop must use the same sum, or the title drifts off centre.
      width += static_cast<float>(g->width) - g->trim - kSpacing;
    }
  const TexRecord* tex = prim.GetTexture();
  const float W = TexRecord_GetTexWidth(tex, 512.0f);
  const float H = TexRecord_GetTexHeight(tex, 256.0f);
  float pen = -width / 2.0f;
  const float y = -192.0f;
  // A glyph is written only if both its triangles fit: with 32 primitives the last allowed k is
  // 15.
  for (int k = 0; k < n && 2 * k + 1 < static_cast<int>(prim.m_nPrimCount); ++k) {
    const InpaneGlyph& g = *glyphs[k];
    const float x0 = pen, x1 = pen + g.width, y1 = y + g.height;
    // The half texel at the left and top keeps filtering from picking up the neighbouring glyph.
    const float u0 = (g.u + 0.5f) / W, u1 = (g.u + g.width) / W, v0 = (g.v + 0.5f) / H,
                v1 = (g.v + g.height) / H;
    // Two triangles: top-left, top-right, bottom-left; top-right, bottom-left, bottom-right.
    const float corners[6][4] = {{x0, y, u0, v0}, {x1, y, u1, v0},  {x0, y1, u0, v1},
                                 {x1, y, u1, v0}, {x0, y1, u0, v1}, {x1, y1, u1, v1}};
    // The top corners hold exact copies of y, so the equality test that picks the colour is
    // reliable even with floats.
    for (int v = 0; v < 6; ++v) {
      // Six vertices a glyph: glyph 2 owns 12 to 17.
      const auto i = static_cast<std::uint32_t>(6 * k + v);
      const float p[3] = {corners[v][0], corners[v][1], kInpaneDepth};
      const float t[2] = {corners[v][2], corners[v][3]};
      prim.SetXYZ(i, p);
      prim.SetUV(i, t);
      // Yellow at the top, red at the bottom.
      prim.SetColor32(i, corners[v][1] == y ? 0xFFD000FFu : 0xFF0000FFu);
    }
    pen += static_cast<float>(g.width) - g.trim - kSpacing;
  }
  // Applies the same limit as the loop, so no unwritten triangle is drawn: five glyphs give 10.
  const int count = 2 * std::min(n, static_cast<int>(prim.m_nPrimCount) / 2);
  prim.m_nDrawCount = count;
  return count;
}
