// The score card's drawing: the frame of both blocks and the body of each game mode.
#include <algorithm>
#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/Inpane/ColorFader.h"
#include "Game/Inpane/Ex/BoardItems.h"
#include "Game/Inpane/Ex/InpaneScoreCard.h"
#include "Game/Inpane/Ex/ScoreBoardRules.h"
#include "Game/Inpane/Ex/ScoreCardLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

namespace {

// Colours are packed as 0xRRGGBBAA. The bands share the alpha 0x99, which the bodies also put on
// the player colours, and kClear is white with alpha 0.
constexpr std::uint32_t kLight = 0xD9D9D9FFu, kBlack = 0x000000FFu, kClear = 0xFFFFFF00u;
constexpr std::uint32_t kWhiteBand = 0xFFFFFF99u, kBlackBand = 0x00000099u, kRedBand = 0xC2111499u;
constexpr float kTex = 256.0f;
constexpr int kEditCourse = 7;

// g_pGameState must be set before the card is drawn, as the helpers below read through it
// directly.
CRoundState& Round() { return g_pGameState->m_Round; }
// The index is held within 0..3, so an out-of-range player number reads an end entry instead of
// memory outside the array.
CPlayerState& Player(int p) { return g_pGameState->m_aPlayer[std::clamp(p, 0, 3)]; }
int Players() { return std::clamp<int>(Round().m_ucPlayerCount, 0, 4); }
// The remainder keeps the hole within 0..17, the range the stroke and par lookups use.
int CurrentHole() { return Round().m_ucHole % 18; }
int CurrentPlayer() { return std::clamp<int>(Round().m_cCurPlayer, 0, 3); }
// The team byte the set-up wrote; the foursome's team table exists in its own mode only.
int TeamOf(int p) { return Player(p).GetTeam(); }

// The end of the shown holes of a block for a row whose player is p (-1: every row as finished).
int ShownEnd(int block, int p) {
  // Any one of the three is enough to count the current hole in: no particular player, a hole
  // already scored, or this player holed out.
  const bool finished = p < 0 || Round().m_ucHoleScored || Player(p).m_ucHoledOut;
  return ScoreCard_ShownEnd(block, CurrentHole(), finished);
}

}  // namespace

// A row owns three quads side by side, and each quad has two colours, at 2q and 2q + 1. The middle
// part of row 2 is quad 3 * 2 + 1 = 7, so colours 14 and 15 change. DrawFrame writes default
// colours into the same quads, so this must come after it.
void CInpaneScoreCard::SetStripe(int block, int r, std::uint32_t side) {
  CMenuPoly& stripes = m_pPoly[ScoreCard_StripeItem(block)];
  for (int part = 0; part < 3; ++part) {
    const std::uint32_t c = part == 1 ? kWhiteBand : side;
    stripes.SetColor32(static_cast<std::uint32_t>(2 * (3 * r + part)), c);
    stripes.SetColor32(static_cast<std::uint32_t>(2 * (3 * r + part) + 1), c);
  }
}

void CInpaneScoreCard::DrawFrame(int block) {
  CMenuText& text = m_pText[0];
  const InpaneVec2 B = ItemPos(ScoreCard_FrameItem(block));
  // Texts are placed from the item's position itself, quads relative to the point (320, 224). An
  // item at (20, 64) gives X = -300 and Y = -160.
  const float X = B.x - 320.0f, Y = B.y - 224.0f;
  const CRoundState& round = Round();
  const bool hc = block == 0 && round.m_nGameMode == GAMEMODE_STROKE && round.m_nPlayStyle == 1;
  // The lower block always has its TOTAL column; the upper one only its handicap column.
  m_bFifth[block] = block == 1 || hc;
  const bool fifth = m_bFifth[block];

  Board_Print(text, B.x + 16, B.y + 10, 0, kLight, "HOLE");
  Board_Print(text, B.x + 16, B.y + 34, 0, kLight, "PAR");
  int parSum = 0;
  for (int i = 0; i < 9; ++i) {
    const int hole = 9 * block + i;
    const int par = MasterData::GetHolePar(round.m_ucCourse, hole);
    parSum += par;
    Board_Print(text, B.x + 132 + 40 * i, B.y + 10, 1, kLight, "%d", hole + 1);
    Board_Print(text, B.x + 132 + 40 * i, B.y + 34, 1, kBlack, "%d", par);
  }
  Board_Print(text, B.x + 494, B.y + 10, 1, kLight, block == 0 ? "OUT" : "IN");
  Board_Print(text, B.x + 494, B.y + 34, 1, kLight, "%d", parSum);
  if (hc) Board_Print(text, B.x + 552, B.y + 10, 1, kLight, "HC");
  if (block == 1) Board_Print(text, B.x + 552, B.y + 10, 1, kLight, "TOTAL");

  CMenuPoly& frame = m_pPoly[ScoreCard_FrameItem(block)];
  const std::uint32_t white = 0xFFFFFFFFu;
  Board_Quad(frame, 0, X, Y, X + 128, Y + 156, 0, 0, 0.53125f, 0.609375f, white);
  Board_Quad(frame, 1, X + 128, Y, X + 460, Y + 156, 0.5f, 0, 0.53125f, 0.609375f, white);
  Board_Quad(frame, 2, X + 460, Y, X + 516, Y + 156, 0.71875f, 0, 0.9375f, 0.609375f, white);
  Board_Quad(frame, 3, X + 132, Y, X + 276, Y + 64, 0.4375f, 0.75f, 1, 1, white);
  Board_Quad(frame, 4, X + 292, Y, X + 436, Y + 64, 0.4375f, 0.75f, 1, 1, white);
  // The texture's u runs from 0.34375 back to 0, which mirrors the piece. Without the fifth column
  // the quad is still written, with colour 0, so that nothing of it shows.
  Board_Quad(frame, 5, X + 512, Y, X + 592, Y + 156, 0.34375f, 0, 0, 0.609375f, fifth ? white : 0u);

  CMenuPoly& stripes = m_pPoly[ScoreCard_StripeItem(block)];
  // The right-hand stripe has to reach under the fifth column when there is one: 586 instead of
  // 516.
  const float right = fifth ? 586.0f : 516.0f;
  for (int r = 0; r < 4; ++r) {
    const float y0 = Y + 58 + 24 * r, y1 = Y + 82 + 24 * r;
    Board_Box(stripes, 3 * r, X + 8, y0, X + 110, y1, kBlackBand);
    Board_Box(stripes, 3 * r + 1, X + 110, y0, X + 472, y1, kWhiteBand);
    Board_Box(stripes, 3 * r + 2, X + 472, y0, X + right, y1, kBlackBand);
  }

  CMenuPoly& lines = m_pPoly[ScoreCard_SeparatorItem(block)];
  // The order of the quads matters, as DrawTeamCard recolours them by number: 0-7 are the vertical
  // lines, 8-13 the hole area's horizontal ones in pairs, 14-16 those of the names, 17-19 those of
  // the half sums and 20-22 those of the fifth column. Together they fill the item's 23 quads.
  int q = 0;
  for (int i = 0; i < 8; ++i)
    Board_Quad(lines, q++, X + 150 + 40 * i, Y + 58, X + 154 + 40 * i, Y + 154, 0.6015625f, 0.22265625f,
               0.6171875f, 0.59375f, white);
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 2; ++j)
      Board_Quad(lines, q++, X + 112 + 180 * j, Y + 78 + 24 * k, X + 292 + 180 * j, Y + 82 + 24 * k, 0,
                 0.609375f, 0.703125f, 0.625f, white);
  for (int k = 0; k < 3; ++k)
    Board_Quad(lines, q++, X, Y + 72 + 24 * k, X + 112, Y + 88 + 24 * k, 0, 0.6875f, 0.46875f, 0.75f, white);
  for (int k = 0; k < 3; ++k)
    Board_Quad(lines, q++, X + 468, Y + 72 + 24 * k, X + 516, Y + 88 + 24 * k, 0, 0.75f, 0.1875f, 0.8125f,
               white);
  for (int k = 0; k < 3; ++k)
    Board_Quad(lines, q++, X + 510, Y + 72 + 24 * k, X + 586, Y + 88 + 24 * k, 0, 0.6875f, 0.46875f, 0.75f,
               fifth ? white : 0u);

  // The symbol cells start each frame empty; the bodies fill those they show.
  for (int r = 0; r < 4; ++r) HideSymbols(block, r);
  // The stars stay hidden unless DrawStars turns them on later in the frame, which covers both the
  // modes without stars and its early return.
  m_pPoly[ScoreCard_StarItem(block)].CMenuItemState::SetVisible(0);
}

void CInpaneScoreCard::HideSymbols(int block, int r) {
  CMenuPoly& cells = m_pPoly[ScoreCard_CellItem(block, r)];
  // Nine cells of two colours each make 18. Colour 0 has alpha 0, so a cell stays invisible until
  // PutSymbol writes it again.
  for (std::uint32_t v = 0; v < 18; ++v) cells.SetColor32(v, 0);
}

// Fills cell i (0-8) of a row with the symbol for d, moved down by o. The symbols lie side by
// side, 16 texels each: d = -2 takes u 176..192, d = 0 takes 208..224 and d = 2 takes 240..256,
// the texture's right edge. A d outside -2..2 would therefore pick something other than a symbol.
void CInpaneScoreCard::PutSymbol(int block, int r, int i, int d, std::uint32_t rgba, float o) {
  const InpaneVec2 M = ItemPos(ScoreCard_CellItem(block, r));
  const float u0 = (208.0f + 16.0f * d) / kTex, u1 = (224.0f + 16.0f * d) / kTex;
  Board_Quad(m_pPoly[ScoreCard_CellItem(block, r)], i, M.x - 324 + 40 * i, M.y - 228 + o, M.x - 300 + 40 * i,
             M.y - 204 + o, u0, 176.0f / kTex, u1, 192.0f / kTex, rgba);
}

void CInpaneScoreCard::DrawNames(int rows) {
  CMenuText& text = m_pText[0];
  const CRoundState& round = Round();
  for (int block = 0; block < 2; ++block) {
    const InpaneVec2 B = ItemPos(ScoreCard_FrameItem(block));
    for (int r = 0; r < rows; ++r) {
      // In the team card the rows list team 0's players first.
      int p = r;
      if (round.m_nGameMode == GAMEMODE_BESTBALL || round.m_nGameMode == GAMEMODE_FOURSOME) {
        int k = 0;
        // The k++ runs only for players of the team of this pass, so k is a player's place in the
        // team order. With teams 0, 1, 0, 1 the rows 0 to 3 show players 0, 2, 1 and 3.
        for (int pass = 0; pass < 2; ++pass)
          for (int q = 0; q < rows; ++q)
            if (TeamOf(q) == pass && k++ == r) p = q;
      }
      char name[40];
      const int id = Player(p).m_sCharaId;
      Board_GolferName(id, name, sizeof name);
      // The scale is set before the name is measured, so that the width belongs to the size drawn.
      // The old scale is put back after printing because the text item is shared with the rest of
      // the card.
      const float previous = text.SetScale(11.0f);
      int shift = 0;
      if (id >= SAVE_CUSTOM_FIRST_ID && id <= SAVE_CUSTOM_FIRST_ID + 3) {
        FontBox box = {};
        text.MeasureString(name, &box, false);
        shift = ScoreCard_NameShift(static_cast<int>(box.width));
      }
      // The HOLE and PAR lines take the first two places of 24 units each, hence r + 2.
      Board_Print(text, B.x + 16 - shift, B.y + 14 + 24 * (r + 2), 0, kLight, "%s", name);
      text.SetScale(previous);
    }
  }
}

// Picks the body by game mode and then sets the two caption sprites. A mode without a case draws
// no body and hides both captions. The bodies rely on m_bFifth, the stripes and the emptied cells
// that DrawFrame leaves for each block.
void CInpaneScoreCard::DrawBody() {
  const CRoundState& round = Round();
  const int mode = round.m_nGameMode;
  const bool several = Players() > 1;
  bool guide = true, ranking = false;
  switch (mode) {
    case GAMEMODE_STROKE:
      DrawSingleCard(several);
      break;
    case GAMEMODE_MATCH:
    case GAMEMODE_FINAL_TOURNAMENT:
      // The match card has result symbols only and no figures to switch to, so the mark view is
      // forced on.
      m_bMarkView = 1;
      DrawMatchCard();
      guide = false;
      break;
    case GAMEMODE_BESTBALL:
    case GAMEMODE_FOURSOME:
      DrawTeamCard();
      break;
    case GAMEMODE_SUDDENDEATH:
      m_bMarkView = 1;
      DrawSuddenDeathCard();
      guide = false;
      break;
    case GAMEMODE_SKINS:
      DrawSingleCard(true);
      break;
    case GAMEMODE_TOURNAMENT:
      // The tournament uses the single card whatever the number of players, and it alone shows the
      // second caption.
      DrawSingleCard(false);
      ranking = true;
      break;
    default:
      guide = false;
      break;
  }
  m_pSprite[1].SetVisible(guide ? 1 : 0);
  m_pSprite[2].SetVisible(ranking ? 1 : 0);
}

// Draws one row per player, either as strokes with putts or as symbols. With `several` each row
// follows its own player's progress and colour. Without it the first row is red, the free rows get
// labels, and the stars are added.
void CInpaneScoreCard::DrawSingleCard(bool several) {
  CMenuText& text = m_pText[0];
  const CRoundState& round = Round();
  const int players = Players();
  const int cur = CurrentPlayer();
  for (int block = 0; block < 2; ++block)
    for (int r = 0; r < 4; ++r) {
      std::uint32_t side = kBlackBand;
      // The player's colour keeps its red, green and blue and takes the bands' alpha: 0x1D7DB4A0
      // becomes 0x1D7DB499.
      if (several ? r < players : r == 0)
        side = several ? (GetPlayerColor(r) & 0xFFFFFF00u) | 0x99u : kRedBand;
      SetStripe(block, r, side);
    }
  DrawNames(players);
  for (int block = 0; block < 2; ++block) {
    const InpaneVec2 B = ItemPos(ScoreCard_FrameItem(block));
    if (several) {
      if (players < 4) Board_Print(text, B.x + 16, B.y + 10 + 24 * 5, 0, kLight, "HDCP");
    } else {
      static const char* const kLabels[4] = {"", "BIRDIE", "EAGLE", "HDCP"};
      // The labels start below the last player, so one player leaves rows 1 to 3 for BIRDIE, EAGLE
      // and HDCP. The star items lie on the first two of these.
      for (int r = players; r < 4; ++r)
        Board_Print(text, B.x + 16, B.y + 10 + 24 * (r + 2), 0, kLight, "%s", kLabels[r]);
    }
    // The hole handicaps stand in row 3 (130 = 58 + 24 * 3), which a fourth player needs for
    // himself.
    if (players < 4)
      for (int i = 0; i < 9; ++i) {
        char hcp[8];
        ScoreCard_HandicapText(hcp, sizeof hcp, MasterData::GetHoleHandicap(round.m_ucCourse, 9 * block + i));
        Board_Print(text, B.x + 132 + 40 * i, B.y + 130, 1, kBlack, "%s", hcp);
      }
    for (int r = 0; r < players; ++r) {
      const CPlayerState& player = Player(r);
      const int end = ShownEnd(block, several ? r : cur);
      int half = 0;
      for (int h = 9 * block; h < end; ++h) {
        const int i = h - 9 * block;
        const int s = player.m_asStrokes[h];
        // Among several players a hole with no positive stroke count is neither summed nor drawn.
        // The single card takes each hole up to `end` as it is stored.
        if (several && s <= 0) continue;
        half += s;
        if (m_bMarkView) {
          const int d = ScoreCard_SymbolDiff(s, MasterData::GetHolePar(round.m_ucCourse, h));
          PutSymbol(block, r, i, d, ScoreCard_SymbolColor(d));
        } else {
          // Strokes and putts share one cell: strokes go 8 to the left of its centre, putts 8 to
          // the right, lower and at scale 14.
          Board_Print(text, B.x + 132 + 40 * i - 8, B.y + 58 + 24 * r, 1, kBlack, "%d", s);
          const float previous = text.SetScale(14.0f);
          Board_Print(text, B.x + 132 + 40 * i + 8, B.y + 64 + 24 * r, 1, kBlack, "%d", player.GetPutts(h));
          text.SetScale(previous);
        }
      }
      Board_Print(text, B.x + 494, B.y + 58 + 24 * r, 1, kLight, "%d", half);
      // The course select keeps each golfer's handicap where the total after it would stand.
      if (block == 0 && m_bFifth[0])
        Board_Print(text, B.x + 552, B.y + 58 + 24 * r, 1, kLight, "%d", player.m_sAfterTotal);
      if (block == 1) {
        char total[16];
        // The total is the player's stored one, not the sum of the two halves added up here.
        ScoreCard_TotalText(total, sizeof total, player.m_sTotal);
        Board_Print(text, B.x + 552, B.y + 58 + 24 * r, 1, kLight, "%s", total);
      }
    }
  }
  if (!several) DrawStars();
}

void CInpaneScoreCard::DrawStars() {
  const CRoundState& round = Round();
  const CPlayerState& player = Player(CurrentPlayer());
  const int id = player.m_sCharaId;
  // Only the four custom golfers have stars, and course kEditCourse has none. Returning here
  // leaves both star items hidden.
  if (id < SAVE_CUSTOM_FIRST_ID || id > SAVE_CUSTOM_FIRST_ID + 3 || round.m_ucCourse == kEditCourse) return;
  const int hole = CurrentHole();
  const int par = MasterData::GetHolePar(round.m_ucCourse, hole);
  const int strokes = player.m_asStrokes[hole];
  for (int block = 0; block < 2; ++block) {
    CMenuPoly& stars = m_pPoly[ScoreCard_StarItem(block)];
    const InpaneVec2 S = ItemPos(ScoreCard_StarItem(block));
    bool any = false;
    for (int i = 0; i < 9; ++i)
      for (int k = 0; k < 2; ++k) {
        const int h = 9 * block + i;
        std::uint32_t rgba = 0;
        if (g_pGameState->m_SaveData.GetCustomGrid(id, round.m_ucCourse, h, round.m_ucCourseVariant, k)) {
          any = true;
          rgba = 0xA06020B2u;
          // The upper star (k = 0) asks for exactly one under par, the lower for two or more
          // under. On a par 4, three strokes earn only the upper star and two strokes only the
          // lower.
          const bool earned = k == 0 ? strokes == par - 1 : strokes <= par - 2;
          if (m_bNewStar && h == hole && earned) {
            CColor cycle;
            GetCycleColor(&cycle, 1);
            // A star just won is invisible while m_bStarJingle is set and then runs through the
            // cycling colour. The mask clears low bits of red and green, so they reach at most
            // 0xE0 and 0xC0, and leaves blue and alpha alone.
            rgba = m_bStarJingle ? 0u : cycle.ToPacked() & 0xE0C0FFFFu;
          }
        }
        // Stars not held are written too, with colour 0, so that no quad keeps its colour from an
        // earlier frame.
        Board_Quad(stars, 2 * i + k, S.x - 320 + 40 * i, S.y - 224 + 24 * k, S.x - 298 + 40 * i,
                   S.y - 200 + 24 * k, 0.05f, 0.05f, 0.6875f, 0.6875f, rgba);
      }
    stars.CMenuItemState::SetVisible(any ? 1 : 0);
  }
}

void CInpaneScoreCard::DrawMatchCard() {
  CMenuText& text = m_pText[0];
  const CRoundState& round = Round();
  const int players = Players();
  for (int block = 0; block < 2; ++block)
    for (int r = 0; r < 4; ++r)
      SetStripe(block, r, r < players ? (GetPlayerColor(r) & 0xFFFFFF00u) | 0x99u : kBlackBand);
  DrawNames(players);
  const int cur = CurrentPlayer();
  // The status runs on through both blocks, so it is set to zero outside their loop and printed
  // only after it.
  int status = 0;
  for (int block = 0; block < 2; ++block) {
    const InpaneVec2 B = ItemPos(ScoreCard_FrameItem(block));
    if (players < 4) Board_Print(text, B.x + 16, B.y + 10 + 24 * 5, 0, kLight, "HDCP");
    // Both rows end by the current player's progress, so they show the same holes.
    const int end = ShownEnd(block, cur);
    for (int r = 0; r < players; ++r)
      for (int h = 9 * block; h < end; ++h) {
        const int result = Player(r).m_asResult[h];
        // Results borrow the stroke symbols: a won hole uses d = -1 (red), a halved one 0 (grey)
        // and a lost one 2 (blue).
        const int d = result > 0 ? -1 : result < 0 ? 2 : 0;
        PutSymbol(block, r, h - 9 * block, d, ScoreCard_SymbolColor(d));
        // Only row 0 is counted, and the other row shows the negated value. Three holes won and
        // one lost give status 2, so row 0 reads "2UP" and row 1 "2DOWN".
        if (r == 0) status += result > 0 ? 1 : result < 0 ? -1 : 0;
      }
  }
  (void)round;
  const InpaneVec2 B = ItemPos(ScoreCard_FrameItem(1));
  for (int r = 0; r < players; ++r) {
    char word[16];
    ScoreCard_MatchText(word, sizeof word, r == 0 ? status : -status);
    Board_Print(text, B.x + 552, B.y + 58 + 24 * r, 1, kLight, "%s", word);
  }
}

void CInpaneScoreCard::DrawSuddenDeathCard() {
  CMenuText& text = m_pText[0];
  const int players = Players();
  for (int block = 0; block < 2; ++block)
    for (int r = 0; r < 4; ++r)
      SetStripe(block, r, r < players ? (GetPlayerColor(r) & 0xFFFFFF00u) | 0x99u : kBlackBand);
  DrawNames(players);
  const int cur = CurrentPlayer();
  for (int block = 0; block < 2; ++block) {
    const InpaneVec2 B = ItemPos(ScoreCard_FrameItem(block));
    if (players < 4) Board_Print(text, B.x + 16, B.y + 10 + 24 * 5, 0, kLight, "HDCP");
    const int end = ShownEnd(block, cur);
    // The last shown hole of the whole round, the same for both blocks. With currentHole 3
    // finished it is 4 - 1 = 3.
    const int last = ShownEnd(1, cur) - 1;
    for (int r = 0; r < players; ++r)
      for (int h = 9 * block; h < end; ++h) {
        const int s = Player(r).m_asStrokes[h];
        // The sign of the stored strokes decides the symbol: 0 leaves the cell empty, a negative
        // count gives the blue one, a positive count grey or red.
        if (s == 0) continue;
        int d = 0;
        if (s < 0) {
          d = 2;
        } else if (h == last) {
          // On the last shown hole a player gets the red symbol if nobody else has a positive
          // count there. With 4, -1, -1 the first row is red and the others blue; with 4, 4, -1
          // the first two stay grey.
          bool alone = true;
          for (int q = 0; q < players; ++q)
            if (q != r && Player(q).m_asStrokes[h] > 0) alone = false;
          if (alone) d = -1;
        }
        PutSymbol(block, r, h - 9 * block, d, ScoreCard_SymbolColor(d));
      }
  }
}

void CInpaneScoreCard::DrawTeamCard() {
  CMenuText& text = m_pText[0];
  const CRoundState& round = Round();
  const int players = Players();
  int count[2] = {0, 0};
  // The team number is used as an index here and must be 0 or 1.
  for (int p = 0; p < players; ++p) ++count[TeamOf(p)];
  for (int block = 0; block < 2; ++block)
    for (int r = 0; r < 4; ++r) {
      // DrawNames lists team 0 first, so the first count[0] rows are its own and take its colour.
      const int team = r < count[0] ? 0 : 1;
      SetStripe(block, r, r < players ? (GetPlayerColor(team) & 0xFFFFFF00u) | 0x99u : kBlackBand);
    }
  DrawNames(players);
  // Each team's line is centred on its rows: its distance below row 0.
  const float line[2] = {12.0f * (count[0] - 1), 24.0f * count[0] + 12.0f * (count[1] - 1)};
  // With two players a side the lines are 12 and 60, halfway between rows 0 and 1 and between rows
  // 2 and 3. Team 1's symbols start from cell row 1, at 24, and are moved down by 60 - 24 = 36.
  for (int block = 0; block < 2; ++block) {
    const InpaneVec2 B = ItemPos(ScoreCard_FrameItem(block));
    if (players < 4) Board_Print(text, B.x + 16, B.y + 10 + 24 * 5, 0, kLight, "HDCP");
    // Separators between two players of one team are clear, the TOTAL/HC ones too where the block
    // has that column.
    CMenuPoly& lines = m_pPoly[ScoreCard_SeparatorItem(block)];
    for (int k = 0; k < 3; ++k) {
      // Separator k lies between rows k and k + 1. With two against two, k = 0 and k = 2 are
      // cleared and k = 1, between the teams, stays white.
      const bool same = k + 1 < players && (k < count[0]) == (k + 1 < count[0]);
      const std::uint32_t c = same ? kClear : 0xFFFFFFFFu;
      // These numbers follow the order in which DrawFrame fills the separators: for k = 1 they are
      // 10 and 11 in the hole area, 15 at the names and 18 at the half sums.
      for (int q : {8 + 2 * k, 9 + 2 * k, 14 + k, 17 + k})
        for (int v = 0; v < 2; ++v) lines.SetColor32(static_cast<std::uint32_t>(2 * q + v), c);
      if (m_bFifth[block])
        for (int v = 0; v < 2; ++v) lines.SetColor32(static_cast<std::uint32_t>(2 * (20 + k) + v), c);
    }
    // Passing -1 takes the current hole in even before it is finished. The test on value below
    // leaves it blank until the team has a result.
    const int end = ShownEnd(block, -1);
    for (int t = 0; t < 2; ++t) {
      if (count[t] == 0) continue;
      int half = 0;
      for (int h = 9 * block; h < end; ++h) {
        const auto value = static_cast<int>(round.m_adwTeamHoleResult[t][h]);
        if (value <= 0) continue;
        half += value;
        const int i = h - 9 * block;
        if (m_bMarkView) {
          const int d = ScoreCard_SymbolDiff(value, MasterData::GetHolePar(round.m_ucCourse, h));
          // Team t's own cell row, moved from its place (row t) onto the team's line.
          PutSymbol(block, t, i, d, ScoreCard_SymbolColor(d), line[t] - 24.0f * t);
        } else {
          Board_Print(text, B.x + 132 + 40 * i, B.y + 58 + line[t], 1, kBlack, "%d", value);
        }
      }
      Board_Print(text, B.x + 494, B.y + 58 + line[t], 1, kLight, "%d", half);
      if (block == 1)
        Board_Print(text, B.x + 552, B.y + 58 + line[t], 1, kLight, "%d",
                    static_cast<int>(round.m_adwTeamScore[t]));
    }
  }
}
