// The tournament ranking pane.
#include "Game/Inpane/Ex/InpaneRanking.h"

#include <algorithm>
#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/Inpane/Ex/BoardItems.h"
#include "Game/Inpane/Ex/ScoreBoardRules.h"
#include "Game/Layout/ResultLayout.h"
#include "Game/Sound/RoundSoundServices.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

namespace {

// Shows a tournament's field as a scrolling table, beside the tournament's name and a panel with
// either the qualifying conditions or a reward. Open finds the player's entry, starts the scroll
// from it and arms the slides. OpenTick changes only the scroll, the sign animation and the
// closing state. Refresh turns these and the slide offsets into positions, then has DrawRows and
// DrawClearInfo print the values again. Positions in the table are translated by EntrantAt, whose
// -1 means an empty row.
constexpr std::uint32_t kLight = 0xD9D9D9FFu;

MenuLayoutEntry Row(const char* name, int x, int y, int w, int h, float in, float out) {
  return {name,
          static_cast<std::int16_t>(x),
          static_cast<std::int16_t>(y),
          static_cast<std::int16_t>(w),
          static_cast<std::int16_t>(h),
          3.0f,
          in,
          out,
          10,
          0,
          {255, 255, 255, 255}};
}

// Sprites 0 to 7 are the fixed parts and 8 to 22 the row bars. The methods below address them by
// these numbers, so the order must not change.
struct Layout {
  MenuLayoutEntry sprites[CInpaneRanking::kSprites];
  InpaneVec2 starts[CInpaneRanking::kSprites];
  // The bars' delays are computed: bar 0 enters at 20 and bar 5 at 25, with 31 as the limit from
  // bar 11 on. On leaving, bar 0 waits 24, bar 9 waits 15 and bar 14 waits 10.
  Layout() {
    sprites[0] = Row("Ranking_Title", 0, 32, 206, 32, 10, 30);
    sprites[1] = Row("Ranking_TourBack", 8, 104, 232, 32, 20, 20);
    sprites[2] = Row("Ranking_TourName", 8, 80, 232, 56, 20, 20);
    sprites[3] = Row("Ranking_Frame", 248, 32, 400, 32, 10, 30);
    sprites[4] = Row("Ranking_SignU", 400, 66, 16, 10, 30, 10);
    sprites[5] = Row("Ranking_SignD", 400, 424, 16, 10, 30, 10);
    sprites[6] = Row("Ranking_Caption", 8, 396, 176, 40, 30, 20);
    // Has no texture name because Load picks one of two for the current tournament.
    sprites[7] = Row(nullptr, 8, 160, 232, 128, 30, 20);
    // The rows cascade in one frame apart and leave lowest first.
    for (int k = 0; k < 15; ++k)
      sprites[8 + k] =
          Row(k == 0 ? "Ranking_RankBack" : "same", 248, 80 + 34 * k, 85, 32,
              static_cast<float>(std::min(20 + k, 31)), static_cast<float>(std::max(24 - k, 10)));
    // The title, name and panel parts come from the left and the rest from the right: a bar
    // resting at 248 starts at 848.
    for (int i = 0; i < CInpaneRanking::kSprites; ++i)
      starts[i] = {(i == 0 || i == 1 || i == 2 || i == 6 || i == 7) ? -600.0f : 600.0f, 0.0f};
  }
};
// Built on the first call and then shared, so the reference stays valid and must not depend on the
// tournament.
const Layout& Tables() {
  static const Layout layout;
  return layout;
}

// Fifteen quads each, one for every row bar, so quad k belongs to sprite 8 + k.
const PolyLayoutEntry kPolys[2] = {
    {"Ranking_RankFrame", 248, 80, 400, 32, 3.0f, 20, 15, 10, 0, 0xFFFFFFFFu, 6, 15},
    {"Ranking_Arrow", 248, 80, 16, 16, 3.0f, 20, 15, 10, 0, 0xFFFFFFFFu, 6, 15},
};
const InpaneVec2 kPolyStarts[2] = {{600, 0}, {600, 0}};

// Null for a tournament number outside the master data, so callers test the result. Without a game
// state it looks up tournament 0.
const TournamentRecord* Record() {
  const int t = g_pGameState ? g_pGameState->m_Round.m_ucTournament : 0;
  return t < MASTER_TOURNAMENTS ? MasterData::GetTournamentByte(t) : nullptr;
}

// The tournament's colour pair (vertices 0-1 and 2-3).
void TourColours(CColor out[2]) {
  const TournamentRecord* record = Record();
  // The remainder keeps the index within 0 to 6: class 9 uses pair 2. Without a record pair 0 is
  // used.
  const int c = record ? record->m_ucClass % 7 : 0;
  CResultLayout::GetPlayerColorTbl(&out[0], c, 0);
  CResultLayout::GetPlayerColorTbl(&out[1], c, 1);
}

void Tint(CMenuSprite& sprite, const CColor pair[2]) {
  // v / 2 gives 0, 0, 1, 1, so the first two vertices take one colour and the last two the other.
  for (int v = 0; v < 4; ++v) sprite.SetVertexColor(v, pair[v / 2]);
}

}  // namespace

CInpaneCore* InpaneRanking_Make() { return GAME_NEW CInpaneRanking; }

CInpaneRanking::CInpaneRanking() {
  m_nArchive = INPANE_ARC_RANKING;
  AllocItems(kSprites, 2, 2, 0);
}

CInpaneRanking::~CInpaneRanking() {
  Hide();
  ReleaseItemTextures(kSprites, 2);
}

// Zero without a game state, which leaves loops over the field with nothing to do.
int CInpaneRanking::FieldSize() { return g_pGameState ? g_pGameState->m_Round.GetFieldSize() : 0; }

// Translates a table position into an index of m_aField. Both the position and the stored index
// are checked against the field size, and a size of 0 also keeps the missing game state from being
// read.
int CInpaneRanking::EntrantAt(int i) {
  const int n = FieldSize();
  if (i < 0 || i >= n) return -1;
  const int e = g_pGameState->m_Round.m_aucEntrantFlag[i];
  return e < n ? e : -1;
}

void CInpaneRanking::Load() {
  const Layout& t = Tables();
  SetupSprites(m_pSprite, m_pSpriteTex, t.sprites, 0, 7);
  SetupSprites(m_pSprite, m_pSpriteTex, t.sprites, 8, kSprites);
  const int tour = g_pGameState ? g_pGameState->m_Round.m_ucTournament : 0;
  // Decided here, once, from the tournament current at load time. DrawClearInfo repeats the test
  // when it prints, so the tournament must be set before Load for the picture and its numbers to
  // match.
  CResultLayout::SetupSprite(m_pSprite, m_pSpriteTex, t.sprites, 7,
                             Ranking_ShowsConditions(tour) ? "Ranking_ClearInfo1" : "Ranking_ClearInfo2");
  const float at[2] = {0.5f, 0.5f}, size[2] = {232.0f, 128.0f};
  m_pSprite[7].SetTexRect(at, size);
  Board_LoadFont(m_pText[0], "result/", "ResultFont", kLight, 3.1f);
  Board_LoadFont(m_pText[1], "result/", "ResultFontScore", kLight, 3.1f);
  CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kPolys, 0, 2);
}

void CInpaneRanking::Show() {
  // Has to precede Open, which overwrites the closed flag and the closing state that Hide sets.
  Hide();
  Open();
  m_RootNode.SetPriority(5000);
  m_RootNode.Set(0, 0, 1);
  if (m_bVisible)
    if (CSceneNode* hud = GetHudNode()) hud->AddChild(&m_RootNode);
  m_SubNode.SetPriority(10000);
  m_SubNode.Set(0, 1, 2);
  m_RootNode.AddChild(&m_SubNode);
  for (int i = 0; i < kSprites; ++i) m_RootNode.AddChild(&m_pSprite[i]);
  for (int i = 0; i < 2; ++i) {
    m_pText[i].ClearEntries();
    m_RootNode.AddChild(&m_pText[i]);
    m_RootNode.AddChild(&m_pPoly[i]);
  }
}

void CInpaneRanking::Hide() {
  m_bClosed = 1;
  m_nState = STATE_CLOSING;
  DetachDrawNodes(kSprites, 2, 2);
}

void CInpaneRanking::Open() {
  m_bBusy = 0;
  const int n = FieldSize();
  // A field below ten rows does not scroll.
  m_nScrollMax = std::max(n - kRows, 0);
  int position = -1;
  // The player is the last entrant, n - 1, and this finds where the table lists him. Position
  // stays -1 if he is not listed.
  for (int i = 0; i < n; ++i)
    if (EntrantAt(i) == n - 1) position = i;
  m_nScroll = Ranking_StartScroll(position, n);
  m_nBlink = 0;
  m_bBoardSwitch = 0;
  m_bClosed = 0;
  m_nState = STATE_OPENING;
  m_nFrame = 0;
  const Layout& t = Tables();
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& row = t.sprites[i];
    m_pSpriteTween[i] = 10;
    m_pSpriteOfs[i] = t.starts[i];
    m_pSprite[i].SetPos(row.x, row.y);
    m_pSprite[i].SetColor(CColor(255, 255, 255, 255));
    MenuItem_SetDepth(&m_pSprite[i], row.depth);
    m_pSprite[i].SetTiming(row.inStart, row.outStart, row.frames);
  }
  m_pSprite[1].SetColor(CColor(0x00000099u));
  for (int k = 0; k < 15; ++k) m_pSprite[8 + k].SetColor(CColor(0x00000066u));
  for (int i = 0; i < 2; ++i) {
    m_pPolyTween[i] = 10;
    m_pPolyOfs[i] = kPolyStarts[i];
    m_pPoly[i].SetTiming(20, 15, 10);
  }
  CColor pair[2];
  TourColours(pair);
  for (int i : {1, 4, 5}) Tint(m_pSprite[i], pair);
  for (int i : {3, 4, 5}) m_pSprite[i].SetVisible(1);
  // Unused bars are only hidden. They still slide with the others, so their delays count in
  // IsAnimDone.
  for (int k = kRows; k < 15; ++k) m_pSprite[8 + k].SetVisible(0);
}

void CInpaneRanking::OpeningStep() {
  Animate(false);
  ++m_nFrame;
  if (!IsAnimDone()) return;
  m_nState = STATE_OPEN;
  m_nFrame = 0;
}

// Rearms the delays used up by the opening, so that the closing slide has frames to play. The
// state is set by the caller.
void CInpaneRanking::Close() {
  m_nFrame = 0;
  const Layout& t = Tables();
  for (int i = 0; i < kSprites; ++i) m_pSprite[i].SetTiming(t.sprites[i].inStart, t.sprites[i].outStart, 10);
  for (int i = 0; i < 2; ++i) m_pPoly[i].SetTiming(20, 15, 10);
}

void CInpaneRanking::Animate(bool closing) {
  Board_Tween(m_pSprite, m_pSpriteTween, m_pSpriteOfs, Tables().starts, kSprites, m_nFrame, closing);
  Board_Tween(m_pPoly, m_pPolyTween, m_pPolyOfs, kPolyStarts, 2, m_nFrame, closing);
}

bool CInpaneRanking::IsAnimDone() { return Board_Done(m_pSprite, kSprites) && Board_Done(m_pPoly, 2); }

// A closing button returns at once, so a scroll in the same frame is ignored.
void CInpaneRanking::OpenTick() {
  if (Board_Pressed(14) || Board_Pressed(7) || Board_Pressed(5)) {
    m_nState = STATE_CLOSING;
    Close();
    GameSe_Play(1, 2, 0);
    return;
  }
  if (Board_Pressed(12)) {
    m_nState = STATE_CLOSING;
    Close();
    // Tells this way of closing from the plain one above. The flag lasts until the next Open
    // clears it.
    m_bBoardSwitch = 1;
    GameSe_Play(1, 1, 0);
    return;
  }
  if (GetPadTrigger2(0) || GetPadTrigger2(22)) {
    // At the end of the list the scroll stays put and no sound is played.
    if (m_nScroll - 1 < 0) {
      m_nScroll = 0;
    } else {
      --m_nScroll;
      GameSe_Play(1, 4, 0);
    }
  } else if (GetPadTrigger2(1) || GetPadTrigger2(23)) {
    if (m_nScroll + 1 > m_nScrollMax) {
      m_nScroll = m_nScrollMax;
    } else {
      ++m_nScroll;
      GameSe_Play(1, 4, 0);
    }
  }
  // Runs from 0 to 59 and drives the movement of the scroll signs in Refresh.
  m_nBlink = (m_nBlink + 1) % 60;
}

void CInpaneRanking::Refresh() {
  const Layout& t = Tables();
  for (int i = 0; i < kSprites; ++i) {
    float y = t.sprites[i].y + m_pSpriteOfs[i].y;
    // The upper sign drifts down and the lower one up by almost four pixels over 60 frames, then
    // both jump back.
    if (i == 4) y += m_nBlink / 15.0f;
    if (i == 5) y -= m_nBlink / 15.0f;
    m_pSprite[i].SetPos(t.sprites[i].x + m_pSpriteOfs[i].x, y);
  }
  // Primitives count from the middle of a 640 by 448 screen, so a resting point of (248, 80)
  // becomes (-72, -144).
  for (int i = 0; i < 2; ++i)
    m_pPolyPos[i] = {kPolys[i].x + m_pPolyOfs[i].x - 320.0f, kPolys[i].y + m_pPolyOfs[i].y - 224.0f};
  if (!g_pGameState) return;
  // Scroll bounds and their signs.
  m_pSprite[4].SetVisible(m_nScroll > 0 ? 1 : 0);
  m_pSprite[5].SetVisible(m_nScroll < m_nScrollMax ? 1 : 0);
  m_nScroll = std::clamp(m_nScroll, 0, m_nScrollMax);
  CMenuText& name = m_pText[0];
  const CRoundState& round = g_pGameState->m_Round;
  const char* tour = round.m_ucTournament < MASTER_TOURNAMENTS
                         ? MasterData::GetTournamentName(round.m_ucTournament)
                         : nullptr;
  const float nx = t.sprites[2].x + m_pSpriteOfs[2].x, ny = t.sprites[2].y + m_pSpriteOfs[2].y;
  // The larger size is for the tournament name only. DrawClearInfo prints the reward with the same
  // item, so the size is set back to 18 afterwards.
  name.SetScale(20.0f);
  // A dark copy two pixels right and down serves as the shadow of the light text that follows.
  Board_Print(name, nx + 17, ny + 28, 0, 0x212121FFu, "%s", tour ? tour : "");
  Board_Print(name, nx + 15, ny + 26, 0, kLight, "%s", tour ? tour : "");
  name.SetScale(18.0f);
  DrawRows();
  DrawClearInfo();
}

// Draws the visible part of the table. Bar, frame, arrow and texts of a row take their position
// from the bar's slide offset, so they move as one.
void CInpaneRanking::DrawRows() {
  const CRoundState& round = g_pGameState->m_Round;
  const TournamentRecord* record = Record();
  const int qualify = record ? record->m_ucQualifyPlace : 0;
  const int n = FieldSize();
  CColor pair[2];
  TourColours(pair);
  CMenuText& text = m_pText[1];
  CMenuPoly& frames = m_pPoly[0];
  CMenuPoly& arrows = m_pPoly[1];
  // Shrinks the quads to nothing first. The draw count below is always 15, so a row skipped by a
  // continue would otherwise keep its old frame and arrow.
  for (int q = 0; q < 15; ++q) {
    Board_Box(frames, q, 0, 0, 0, 0, 0);
    Board_Box(arrows, q, 0, 0, 0, 0, 0);
  }
  const TexRecord* tex = m_pPolyTex[0];
  // The frame covers 400 by 32 texels of its texture: in one 512 wide the right edge lies at
  // 0.78125. Without a texture the full range is used.
  const float frameU = tex ? 400.0f / TexRecord_GetTexWidth(tex, 400.0f) : 1.0f;
  const float frameV = tex ? 32.0f / TexRecord_GetTexHeight(tex, 32.0f) : 1.0f;
  for (int k = 0; k < kRows; ++k) {
    CMenuSprite& back = m_pSprite[8 + k];
    // The rows never read past the field.
    const int e = EntrantAt(m_nScroll + k);
    back.SetVisible(e >= 0 ? 1 : 0);
    if (e < 0) continue;
    const TournamentEntry& entry = round.m_aField[e];
    // Places up to the qualifying one get the tournament's colours. Without a record the limit is
    // 0.
    if (entry.m_ucPlace <= qualify)
      Tint(back, pair);
    else
      back.SetColor(m_Color[4]);
    const float rx = Tables().sprites[8 + k].x + m_pSpriteOfs[8 + k].x;
    const float ry = Tables().sprites[8 + k].y + m_pSpriteOfs[8 + k].y;
    // The first bar rests at (248, 80), so its frame runs from (-72, -144) to (328, -112).
    Board_Quad(frames, k, rx - 320, ry - 224, rx + 80, ry - 192, 0, 0, frameU, frameV, 0xFFFFFFFFu);
    // The arrow texture has four columns, each a quarter wide: column 2 spans 0.5 to 0.75.
    const float u = 0.25f * static_cast<float>(Ranking_ArrowColumn(entry.m_ucPrevPlace, entry.m_ucPlace));
    Board_Quad(arrows, k, rx + 56 - 320, ry + 8 - 224, rx + 72 - 320, ry + 24 - 224, u, 0, u + 0.25f, 1,
               0xFFFFFFFFu);
    const float x = rx + 52, y = ry + 5;
    // Skips only the texts of a row outside the screen's height; its frame and arrow are already
    // written.
    if (y < -34 || y > 448) continue;
    Board_Print(text, x, y, 2, kLight, "%d%s", entry.m_ucPlace, Ranking_Suffix(entry.m_ucPlace));
    char who[40];
    std::uint32_t colour;
    // The last entrant is the player, as in Open, and takes the name of the current player's
    // character. The others are named from the master data.
    if (e == n - 1) {
      Board_GolferName(g_pGameState->m_Round.GetCurrentPlayer().m_sCharaId, who, sizeof who);
      colour = 0xA00000FFu;
    } else {
      const char* opponent = MasterData::GetOpponentName(entry.m_ucOpponent);
      std::snprintf(who, sizeof who, "%s", opponent ? opponent : "");
      colour = entry.m_ucOpponent < 13 ? 0x2020E0FFu : 0x000000FFu;
    }
    Board_Print(text, x + 44, y, 0, colour, "%s", who);
    char value[16];
    Ranking_ScoreText(value, sizeof value, entry.m_sTotal);
    Board_Print(text, x + 252, y, 2, colour, "%s", value);
    Ranking_HolesText(value, sizeof value, entry.m_ucHolesPlayed);
    Board_Print(text, x + 316, y, 2, colour, "%s", value);
  }
  frames.m_nDrawCount = 15;
  arrows.m_nDrawCount = 15;
}

// Prints into the panel that Load chose: the field size in both cases, then either the qualifying
// place or the reward's name.
void CInpaneRanking::DrawClearInfo() {
  const CRoundState& round = g_pGameState->m_Round;
  const TournamentRecord* record = Record();
  CMenuText& text = m_pText[1];
  const float px = Tables().sprites[7].x + m_pSpriteOfs[7].x, py = Tables().sprites[7].y + m_pSpriteOfs[7].y;
  constexpr std::uint32_t kInfo = 0xD9D9D8FFu;
  Board_Print(text, px + 174, py + 29, 2, kInfo, "%d", FieldSize());
  if (Ranking_ShowsConditions(round.m_ucTournament)) {
    Board_Print(text, px + 174, py + 62, 2, kInfo, "%d", record ? record->m_ucQualifyPlace : 0);
    return;
  }
  // One number covers three kinds of reward, each range starting again from index 0: 1 to 39 are
  // club sets, 40 to 70 balls and 71 to 99 accessories. Reward 45 is ball 5. A number outside them
  // keeps the default text.
  const int reward = g_pGameState->m_SaveData.FindNewReward(round.m_ucTournament);
  const char* what = "なし";
  if (reward >= 1 && reward <= 39)
    what = MasterData::GetClubSetName(reward - 1);
  else if (reward >= 40 && reward <= 70)
    what = MasterData::GetBallName(reward - 40);
  else if (reward >= 71 && reward <= 99)
    what = MasterData::GetAccessoryName(reward - 71);
  Board_Print(m_pText[0], px + 44, py + 78, 0, kInfo, "%s", what ? what : "");
}
