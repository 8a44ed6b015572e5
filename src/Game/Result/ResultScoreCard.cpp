// The score card screen: its items, the mode's buttons, and the card drawn each frame.
#include "Game/Result/ResultScoreCard.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/Result/ResultFaces.h"
#include "Game/Sound/RoundSoundServices.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

namespace {

// Draws the eighteen-hole score card as two halves of nine holes that slide in from opposite
// sides. Open picks the starting page, OpenTick flips between numbers and marks or leaves the
// screen, and Refresh rebuilds the card: frame, header and rows for each half, then the totals. A
// layout letter worked out from the game mode and player count decides what the rows show; layout
// 0 leaves them out. Positions start from HalfAt, which includes the current slide. One text item
// serves all printing, so code that changes its scale has to set it back.
#define WHITE \
  { 255, 255, 255, 255 }
constexpr MenuLayoutEntry kSprites[CResultScoreCard::kSpriteCount] = {
    {"Score_Title", 16, 16, 160, 32, 3.0f, 10, 30, 10, 0, WHITE},
    {"Score_Caption00", 424, 400, 200, 24, 3.0f, 30, 10, 10, 0, WHITE},
};
#undef WHITE
constexpr InpaneVec2 kSpriteStart[CResultScoreCard::kSpriteCount] = {{-600, 0}, {600, 0}};
constexpr TextLayoutEntry kTexts[1] = {{"ResultFontScore", 4.0f, 0xD9D9D9FFu}};
// Only a template: Print copies it, puts in its own alignment and colour, and passes the position
// separately.
constexpr ResultTextEntry kPrint[1] = {{0, -1, 0, 16, 28, 20, 20, 10, 0, 0xD9D9D9FFu, 0}};
constexpr InpaneVec2 kTextStart[1] = {{16, 0}};

// The card's halves: OUT above, IN below, each 588 x 144.
constexpr std::int16_t kCardX = 26, kOutY = 56, kInY = 216;
// Gives the layers of a half the same place, size and timing, so they move as one piece.
#define CARD(name, y, depth, color, count) \
  { name, kCardX, y, 588, 144, depth, 20, 20, 10, 0, color, 6, count }
// The order must agree with kBack, kFrame, kGrid, kMarkOut, kMarkIn and kStar. The first three
// layers and the stars alternate OUT and IN, but the marks are four OUT rows followed by four IN
// rows. The last number is the quad count: 12 is three band pieces for four rows, 9 one mark per
// hole, 18 two stars per hole.
constexpr PolyLayoutEntry kPolys[CResultScoreCard::kPolyCount] = {
    CARD(nullptr, kOutY, 2.0f, 0xFFFFFF99u, 12),      CARD(nullptr, kInY, 2.0f, 0xFFFFFF99u, 12),
    CARD("Score_Frame", kOutY, 2.1f, 0xFFFFFFFFu, 6), CARD("same", kInY, 2.1f, 0xFFFFFFFFu, 6),
    CARD("same", kOutY, 2.2f, 0xFFFFFFFFu, 23),       CARD("same", kInY, 2.2f, 0xFFFFFFFFu, 23),
    CARD("same", kOutY, 2.3f, 0xFFFFFFFFu, 9),        CARD("same", kOutY, 2.3f, 0xFFFFFFFFu, 9),
    CARD("same", kOutY, 2.3f, 0xFFFFFFFFu, 9),        CARD("same", kOutY, 2.3f, 0xFFFFFFFFu, 9),
    CARD("same", kInY, 2.3f, 0xFFFFFFFFu, 9),         CARD("same", kInY, 2.3f, 0xFFFFFFFFu, 9),
    CARD("same", kInY, 2.3f, 0xFFFFFFFFu, 9),         CARD("same", kInY, 2.3f, 0xFFFFFFFFu, 9),
    CARD("Score_Star", kOutY, 2.4f, 0xFFFF00FFu, 18), CARD("same", kInY, 2.4f, 0xFFFF00FFu, 18),
};
#undef CARD
// OUT comes from the right and IN from the left. The layers of one half must share their start,
// because HalfAt reads the offset of the back layer alone and places everything by it.
constexpr InpaneVec2 kPolyStart[CResultScoreCard::kPolyCount] = {
    {650, 0}, {-650, 0}, {650, 0},  {-650, 0}, {650, 0},  {-650, 0}, {650, 0}, {650, 0},
    {650, 0}, {650, 0},  {-650, 0}, {-650, 0}, {-650, 0}, {-650, 0}, {650, 0}, {-650, 0}};

constexpr float kScreenCentreX = 320.0f, kScreenCentreY = 224.0f;
// The sizes depend on each other: 112 for the names plus nine holes of 40 gives kSums, 472, and
// six rows of 24 give the height of 144. Rows 0 and 1 hold the hole numbers and pars, the other
// four the players.
constexpr float kWidth = 588.0f, kHeight = 144.0f, kRow = 24.0f, kNames = 112.0f, kSums = 472.0f;
constexpr std::uint32_t kGrey = 0xD9D9D9FFu, kBlack = 0x000000FFu;
// DrawStars looks up no stars for this course.
constexpr int kEditCourse = 7;

// Texture areas of "Score_Frame" (fractions of the 256 x 256 page): the header band and the lines.
constexpr float kBandUV[4] = {0.5f / 256, 0.5f / 256, 128.0f / 256, 128.0f / 256};
constexpr float kLineUV[4] = {128.5f / 256, 0.5f / 256, 256.0f / 256, 128.0f / 256};

// Takes corners in screen pixels and moves them to the centre-based space of primitives, so (320,
// 224) becomes (0, 0). Quad q owns vertices 2q and 2q + 1. A null `uv` leaves the texture
// coordinates as they are.
void Quad(CMenuPoly& prim, int q, float x0, float y0, float x1, float y1, const float* uv) {
  const auto i = static_cast<std::uint32_t>(q);
  const float p0[3] = {x0 - kScreenCentreX, y0 - kScreenCentreY, kInpaneDepth};
  const float p1[3] = {x1 - kScreenCentreX, y1 - kScreenCentreY, kInpaneDepth};
  prim.SetXYZ(2 * i, p0);
  prim.SetXYZ(2 * i + 1, p1);
  if (uv) {
    const float a[2] = {uv[0], uv[1]}, b[2] = {uv[2], uv[3]};
    prim.SetUV(2 * i, a);
    prim.SetUV(2 * i + 1, b);
  }
}

// Both vertices of the quad get the colour; the value 0 has zero alpha, which is how PutMark hides
// a single cell.
void Colour(CMenuPoly& prim, int q, std::uint32_t rgba) {
  const auto i = static_cast<std::uint32_t>(q);
  prim.SetColor32(2 * i, rgba);
  prim.SetColor32(2 * i + 1, rgba);
}

int Mode() { return g_pGameState->m_Round.m_nGameMode; }
int Course() { return g_pGameState->m_Round.m_ucCourse; }

// The side (0 or 1) a player plays for.
int SideOf(int player) { return g_pGameState->m_aPlayer[player].m_aucByte328[0] & 1; }

}  // namespace

CResultScoreCard::CResultScoreCard() {
  Layout layout;
  layout.sprites = kSprites;
  layout.spriteStart = kSpriteStart;
  layout.spriteCount = kSpriteCount;
  layout.textItems = 1;
  layout.texts = kPrint;
  layout.textStart = kTextStart;
  layout.textCount = 1;
  layout.polys = kPolys;
  layout.polyStart = kPolyStart;
  layout.polyCount = kPolyCount;
  AllocItems(layout);
}

CResultScoreCard::~CResultScoreCard() {
  for (int i = 0; i < kSpriteCount; ++i) Texture_Release(m_pSpriteTex[i]);
  for (int i = 0; i < kPolyCount; ++i) Texture_Release(m_pPolyTex[i]);
}

// Clamped because the count indexes the card's rows and their mark primitives.
int CResultScoreCard::PlayerCount() const {
  return std::clamp<int>(g_pGameState->m_Round.m_ucPlayerCount, 0, kRows);
}

char CResultScoreCard::CurrentLayout() const { return ResultScoreCard_Layout(Mode(), PlayerCount()); }

void CResultScoreCard::Load() {
  CInpaneCore::SetupSprites(m_pSprite, m_pSpriteTex, kSprites, 0, kSpriteCount);
  SetupTexts(m_pText, kTexts, 0, 1);
  SetupPolys(m_pPoly, m_pPolyTex, kPolys, 0, kPolyCount);
  // The mark cells and stars keep one texture area; the frames take theirs as they are built.
  for (int row = kMarkOut; row < kStar; ++row)
    for (int c = 0; c < 9; ++c) {
      // The corners coincide, so a cell has no area until PutMark gives it a place.
      const ResultScoreMark m = ResultScoreCard_Mark(0);
      const float uv[4] = {m.u0, m.v0, m.u1, m.v1};
      Quad(m_pPoly[row], c, 0, 0, 0, 0, uv);
    }
  for (int s = kStar; s < kPolyCount; ++s)
    for (int k = 0; k < 18; ++k) {
      // Stars use the whole texture; up to 18 per half, two for each of nine holes.
      const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
      Quad(m_pPoly[s], k, 0, 0, 0, 0, uv);
    }
}

void CResultScoreCard::Open() {
  StandardOpen();
  // Page 0 shows numbers, page 1 marks. The page is chosen anew at each opening, so a switch made
  // earlier does not carry over.
  m_nPage = ResultScoreCard_MarksOnly(Mode()) ? 1 : 0;
  // The caption names the page switch; there is none where the card only shows marks.
  const char layout = CurrentLayout();
  m_pSprite[1].SetVisible(layout != 0 && Mode() != GAMEMODE_MATCH && Mode() != GAMEMODE_SUDDENDEATH ? 1 : 0);
}

void CResultScoreCard::OpenTick() {
  const int mode = Mode(), players = PlayerCount();
  // A lone stroke player answers on their own controller.
  const bool own = mode == GAMEMODE_STROKE && players <= 1;
  // Comparing with 1 takes the first frame of a press, so holding the button does not repeat the
  // action.
  const bool confirm = own ? GetPadButtonFrames(7) == 1 : AnyPadPressed(7) == 1;
  const bool toggle = own ? GetPadButtonFrames(4) == 1 : AnyPadPressed(4) == 1;
  // Handled before the confirm test: when both buttons arrive in one tick, the page flips and the
  // card still closes.
  if (toggle && !ResultScoreCard_MarksOnly(mode)) m_nPage ^= 1;
  if (!confirm) return;
  m_nState = STATE_CLOSING;
  Close();
  // The mode, player count, course and whether this is the first showing together decide where the
  // card leads.
  m_nNextScreen = ResultScoreCard_NextScreen(mode, players, Course(), m_bFirstShow != 0);
  GameSe_Play(1, 3, 0);
}

// With OUT's start offset of 650 the half begins at x = 676, beyond the right edge of the 640 wide
// screen.
CResultScoreCard::Half CResultScoreCard::HalfAt(int h) const {
  const PolyLayoutEntry& e = kPolys[kBack + h];
  return Half{h, e.x + m_pPolyOfs[kBack + h].x, e.y + m_pPolyOfs[kBack + h].y};
}

void CResultScoreCard::Print(float x, float y, int align, std::uint32_t color, const char* format, ...) {
  char buffer[128];
  va_list args;
  va_start(args, format);
  // Longer text is cut to the buffer.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  ResultTextEntry entry = kPrint[0];
  entry.align = align;
  entry.color = color;
  // The finished text goes through "%s", so a percent sign in a name is not read as a format
  // again.
  PrintText(this, &m_pText[0], &entry, x, y, "%s", buffer);
}

void CResultScoreCard::BuildFrame(const Half& half) {
  const float x = half.x, y = half.y;
  CMenuPoly& frame = m_pPoly[kFrame + half.h];
  // The first two quads are the bands behind the hole and par rows, the next four the border, two
  // pixels thick and kept inside the half's area.
  Quad(frame, 0, x, y, x + kWidth, y + kRow, kBandUV);
  Quad(frame, 1, x, y + kRow, x + kWidth, y + 2 * kRow, kBandUV);
  Quad(frame, 2, x, y, x + kWidth, y + 2, kLineUV);
  Quad(frame, 3, x, y + kHeight - 2, x + kWidth, y + kHeight, kLineUV);
  Quad(frame, 4, x, y, x + 2, y + kHeight, kLineUV);
  Quad(frame, 5, x + kWidth - 2, y, x + kWidth, y + kHeight, kLineUV);
  // The grid: the row lines, then a line after the names, each hole and the half's sum.
  CMenuPoly& grid = m_pPoly[kGrid + half.h];
  int q = 0;
  // Five lines separate the six rows.
  for (int r = 1; r < 6; ++r) Quad(grid, q++, x, y + r * kRow, x + kWidth, y + r * kRow + 1, kLineUV);
  // Ten lines for nine holes, from x + 112 after the names to x + 472 before the sums.
  for (int c = 0; c <= 9; ++c) {
    const float gx = x + kNames + 40.0f * c;
    Quad(grid, q++, gx, y, gx + 1, y + kHeight, kLineUV);
  }
  // Splits the space right of the holes: the half's sum is centred at 494, the total at 552.
  Quad(grid, q++, x + 516, y, x + 517, y + kHeight, kLineUV);
  // Only 5 + 10 + 1 = 16 of the 23 reserved quads are filled, so the count keeps the unused ones
  // from being drawn.
  grid.m_nDrawCount = q;
}

void CResultScoreCard::DrawHeader(const Half& half) {
  const float x = half.x, y = half.y;
  int parSum = 0;
  for (int c = 0; c < 9; ++c) {
    // Holes count from 0 across both halves: the first column of IN is hole 9 and is printed as
    // 10.
    const int hole = half.h * 9 + c;
    // 132 is the middle of the first hole column, 112 + 20; the ninth lies at 452.
    Print(x + 132 + 40 * c, y + 10, 1, kGrey, "%d", hole + 1);
    const int par = MasterData::GetHolePar(Course(), hole);
    parSum += par;
    Print(x + 132 + 40 * c, y + 34, 1, kBlack, "%d", par);
  }
  Print(x + 16, y + 10, 0, kGrey, "HOLE");
  Print(x + 16, y + 34, 0, kGrey, "PAR");
  Print(x + 494, y + 10, 1, kGrey, "%s", half.h == 0 ? "OUT" : "IN");
  Print(x + 494, y + 34, 1, kGrey, "%d", parSum);
}

// Writes one 16 x 16 mark centred in its hole column. `row` is a player, or a side in layout D. A
// hidden mark still takes its quad, because the row is drawn with a fixed count of nine and cells
// can only be switched off by colour.
void CResultScoreCard::PutMark(const Half& half, int row, int c, float y, const ResultScoreMark& mark,
                               bool visible) {
  CMenuPoly& cells = m_pPoly[(half.h == 0 ? kMarkOut : kMarkIn) + row];
  const float cx = half.x + 132 + 40 * c;
  const float uv[4] = {mark.u0, mark.v0, mark.u1, mark.v1};
  Quad(cells, c, cx - 8, y, cx + 8, y + 16, uv);
  Colour(cells, c, visible ? mark.color : 0u);
}

// Paints the row bands, then names and stroke indices, then the hole cells. Layout D has one line
// of scores per side and returns early; the other layouts have one line per player.
void CResultScoreCard::DrawRows(const Half& half, char layout) {
  const CGameState& state = *g_pGameState;
  const CRoundState& round = state.m_Round;
  const float x = half.x, y = half.y;
  const int players = PlayerCount();
  const int shown = ResultScoreCard_HolesShown();
  const int course = Course();
  CMenuText& text = m_pText[0];

  // Row bands: the sides of each row in its player's (or side's) colour, the middle white.
  CMenuPoly& back = m_pPoly[kBack + half.h];
  // Player rows start two rows down, below the hole numbers and pars.
  for (int i = 0; i < kRows; ++i) {
    const float top = y + (i + 2) * kRow;
    std::uint32_t side = 0x00000099u;
    // Layout A gives its first row a fixed colour and the rest a neutral one; D colours by side,
    // the other layouts by player.
    if (layout == 'A') {
      side = i == 0 ? 0xC2111499u : 0x00000099u;
    } else if (i < players) {
      side = GetPlayerColor(layout == 'D' ? SideOf(i) : i);
    }
    // Row i owns quads 3i to 3i + 2. The back layer has no texture, so no coordinates are set.
    Quad(back, 3 * i, x, top, x + kNames, top + kRow, nullptr);
    Quad(back, 3 * i + 1, x + kNames, top, x + kSums, top + kRow, nullptr);
    Quad(back, 3 * i + 2, x + kSums, top, x + kWidth, top + kRow, nullptr);
    Colour(back, 3 * i, side);
    Colour(back, 3 * i + 1, 0xFFFFFF99u);
    Colour(back, 3 * i + 2, side);
  }

  // Names, the labels of rows without a player and the stroke indices.
  for (int i = 0; i < kRows; ++i) {
    if (i < players) {
      char name[40];
      ResultFace_GolferName(state.m_aPlayer[i].m_sCharaId, name, sizeof name);
      // Names are set smaller. The scale must be in place before the measuring below and goes back
      // to 16 after the name, since later prints use the same text item.
      text.SetScale(11.0f);
      float nx = x + 16;
      if (state.m_aPlayer[i].m_sCharaId >= SAVE_CUSTOM_FIRST_ID) {
        // A long custom name gives up a little of its margin.
        const FontBox box = text.MeasureString(name, nullptr, false);
        // A width of 94 shifts the name 4 to the left, and 120 shifts it by the limit of 8.
        if (box.width > 90.0f) nx -= std::min(box.width - 90.0f, 8.0f);
      }
      Print(nx, y + kRow * (i + 2) + 14, 0, kGrey, "%s", name);
      text.SetScale(16.0f);
    } else {
      Print(x + 16, y + kRow * (i + 2) + 10, 0, kGrey, "%s", ResultScoreCard_Label(i));
    }
  }
  // The indices lie in the fourth player row, which a fourth player would need.
  if (players <= 3)
    for (int c = 0; c < 9; ++c) {
      const int index = MasterData::GetHoleHandicap(course, half.h * 9 + c);
      // Zero or less stands for no index and prints as dashes.
      if (index > 0)
        Print(x + 132 + 40 * c, y + 130, 1, kBlack, "%d", index);
      else
        Print(x + 132 + 40 * c, y + 130, 1, kBlack, "--");
    }

  // The mark rows start hidden; rows without a player stay so.
  for (int r = 0; r < kRows; ++r) {
    CMenuPoly& cells = m_pPoly[(half.h == 0 ? kMarkOut : kMarkIn) + r];
    cells.CMenuItemState::m_bVisible = 0;
    cells.m_nDrawCount = 9;
  }
  // End of the played holes within this half. With 12 shown, OUT ends at 9 and IN at 12, so holes
  // 9 to 11 count there; with 5 shown, no hole of IN passes the test.
  const int last = std::min(shown, half.h * 9 + 9);
  // Layouts C and E draw marks whichever page is selected.
  const bool marks = m_nPage != 0 || layout == 'C' || layout == 'E';

  if (layout == 'D') {
    // The number of players on each side is needed to centre a side's single score line over its
    // rows.
    int size[2] = {0, 0};
    for (int i = 0; i < players; ++i) ++size[SideOf(i)];
    for (int s = 0; s < 2; ++s) {
      if (size[s] == 0) continue;
      // With two players a side the lines lie 12 and 60 below the first player row, midway between
      // rows 0 and 1 and between rows 2 and 3. This fits the coloured bands when side 0's players
      // come first.
      const float centre = s == 0 ? 12.0f * (size[0] - 1) : 24.0f * size[0] + 12.0f * (size[1] - 1);
      const float rowY = y + 2 * kRow + centre;
      CMenuPoly& cells = m_pPoly[(half.h == 0 ? kMarkOut : kMarkIn) + s];
      cells.CMenuItemState::m_bVisible = marks ? 1 : 0;
      long long sum = 0;  // damaged side scores may be as large as their 32 bits
      for (int c = 0; c < 9; ++c) {
        const int hole = half.h * 9 + c;
        const auto score = static_cast<std::int32_t>(round.m_adwTeamHoleResult[s][hole]);
        const bool played = hole < last;
        if (played) sum += score;
        const int par = MasterData::GetHolePar(course, hole);
        // The difference is taken in 64 bits and limited before it is narrowed: 7 strokes on a par
        // 4 give 3, which becomes 2. A score of 0 shows neither mark nor number.
        PutMark(half, s, c, rowY + 4,
                ResultScoreCard_Mark(
                    static_cast<int>(std::clamp<long long>(static_cast<long long>(score) - par, -2, 2))),
                marks && played && score > 0);
        if (!marks && played && score > 0) Print(x + 124 + 40 * c, rowY + 10, 1, kBlack, "%d", score);
      }
      Print(x + 494, rowY + 10, 1, kGrey, "%lld", sum);
    }
    // The sides used at most two mark rows; the remaining ones stay hidden from the loop above.
    return;
  }

  for (int i = 0; i < players; ++i) {
    const CPlayerState& player = state.m_aPlayer[i];
    const float rowY = y + kRow * (i + 2);
    CMenuPoly& cells = m_pPoly[(half.h == 0 ? kMarkOut : kMarkIn) + i];
    cells.CMenuItemState::m_bVisible = marks ? 1 : 0;
    int sum = 0;
    for (int c = 0; c < 9; ++c) {
      const int hole = half.h * 9 + c;
      const bool played = hole < last;
      const int strokes = player.m_asStrokes[hole];
      // Holes not yet played are left out of the half's sum.
      if (played) sum += strokes;
      if (layout == 'C') {
        // Match results borrow the marks for par: result 1 takes the one for one under, -1 the one
        // for two over, anything else the one for level.
        const int r = player.m_asResult[hole];
        PutMark(half, i, c, rowY + 4, ResultScoreCard_Mark(r == 1 ? -1 : r == -1 ? 2 : 0), played);
        continue;
      }
      if (layout == 'E') {
        // The one player left with strokes on the last hole played came through the play-off.
        bool alone = strokes > 0 && hole == shown - 1;
        // Stops at the first other player who also has strokes on that hole; then nobody is
        // singled out.
        for (int j = 0; j < players && alone; ++j)
          if (j != i && state.m_aPlayer[j].m_asStrokes[hole] > 0) alone = false;
        // Negative strokes take the mark for two over, the sole remaining player the one for one
        // under, and other players the level one. Zero strokes show nothing.
        const int d = strokes < 0 ? 2 : alone ? -1 : 0;
        PutMark(half, i, c, rowY + 4, ResultScoreCard_Mark(d), played && strokes != 0);
        continue;
      }
      if (marks) {
        const int par = MasterData::GetHolePar(course, hole);
        // 3 strokes on a par 4 ask for mark -1.
        PutMark(half, i, c, rowY + 4, ResultScoreCard_Mark(strokes - par), played);
      } else {
        PutMark(half, i, c, rowY + 4, ResultScoreCard_Mark(0), false);
        if (!played) continue;
        // Strokes stand left of the column's centre and the putts right of it, smaller and 6
        // lower, so both fit into 40 pixels. The offset 58 is two header rows of 24 plus 10.
        Print(x + 124 + 40 * c, y + kRow * i + 58, 1, kBlack, "%d", strokes);
        text.SetScale(14.0f);
        Print(x + 140 + 40 * c, y + kRow * i + 64, 1, kBlack, "%d", player.GetPutts(hole));
        text.SetScale(16.0f);
      }
    }
    // Match and play-off rows have no stroke sum.
    if (layout == 'A' || layout == 'B') Print(x + 494, y + kRow * i + 58, 1, kGrey, "%d", sum);
  }
}

// Runs once after both halves, as its columns belong to different ones: totals stand in the IN
// half, handicaps in the same column of the OUT half.
void CResultScoreCard::DrawTotals(char layout) {
  const CGameState& state = *g_pGameState;
  const Half out = HalfAt(0), in = HalfAt(1);
  const int players = PlayerCount();
  Print(in.x + 552, in.y + 10, 1, kGrey, "TOTAL");
  const bool handicaps = Mode() == GAMEMODE_STROKE && state.m_Round.m_nPlayStyle == 1;
  if (handicaps) Print(out.x + 552, out.y + 10, 1, kGrey, "HC");
  char line[32];
  if (layout == 'A' || layout == 'B') {
    for (int i = 0; i < players; ++i) {
      ResultScoreCard_TotalText(state.m_aPlayer[i].m_sTotal, line, sizeof line);
      Print(in.x + 552, in.y + kRow * i + 58, 1, kGrey, "%s", line);
      if (layout == 'B' && handicaps)
        Print(out.x + 552, out.y + kRow * i + 58, 1, kGrey, "%d", state.m_aPlayer[i].m_sAfterTotal);
    }
  } else if (layout == 'C') {
    // The status is seen from the first player, so the second gets it negated: 2 for one is -2 for
    // the other.
    const int status = ResultScoreCard_MatchStatus();
    for (int i = 0; i < players && i < 2; ++i) {
      ResultScoreCard_StatusText(i == 0 ? status : -status, line, sizeof line);
      Print(in.x + 552, in.y + kRow * i + 58, 1, kGrey, "%s", line);
    }
  } else if (layout == 'D') {
    int size[2] = {0, 0};
    for (int i = 0; i < players; ++i) ++size[SideOf(i)];
    for (int s = 0; s < 2; ++s) {
      if (size[s] == 0) continue;
      // The same centring as in DrawRows, so a side's total stays level with its hole scores; the
      // two must change together.
      const float centre = s == 0 ? 12.0f * (size[0] - 1) : 24.0f * size[0] + 12.0f * (size[1] - 1);
      Print(in.x + 552, in.y + 58 + centre, 1, kGrey, "%d",
            static_cast<std::int32_t>(state.m_Round.m_adwTeamScore[s]));
    }
  }
}

void CResultScoreCard::DrawStars(const Half& half) {
  CMenuPoly& stars = m_pPoly[kStar + half.h];
  int n = 0;
  const CGameState& state = *g_pGameState;
  const int id = state.m_Round.GetCurrentPlayer().m_sCharaId;
  // Only custom golfers have a star grid. For anyone else n stays 0 and no star is drawn.
  if (id >= SAVE_CUSTOM_FIRST_ID && Course() != kEditCourse) {
    for (int c = 0; c < 9; ++c)
      for (int k = 0; k < 2; ++k) {
        if (!state.m_SaveData.GetCustomGrid(id, Course(), half.h * 9 + c, state.m_Round.m_ucCourseVariant, k))
          continue;
        // Birdies in the BIRDIE row, eagles one row lower.
        const float cx = half.x + 132 + 40 * c;
        // The 22 pixel star leaves one pixel free above and below in its row of 24.
        const float top = half.y + kRow * (k == 1 ? 3 : 4) + 1;
        const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        // Stars are packed from quad 0 without gaps, so n serves as the draw count.
        Quad(stars, n++, cx - 11, top, cx + 11, top + 22, uv);
      }
  }
  stars.m_nDrawCount = n;
}

void CResultScoreCard::Refresh() {
  if (!m_bAttached) return;
  for (int i = 0; i < kSpriteCount; ++i) PlaceSprite(i);
  // Keeps the primitives' own positions in step with the slide; the quads themselves are placed
  // through HalfAt.
  for (int i = 0; i < kPolyCount; ++i) {
    m_pPolyPos[i].x = kPolys[i].x + m_pPolyOfs[i].x;
    m_pPolyPos[i].y = kPolys[i].y + m_pPolyOfs[i].y;
  }
  const char layout = CurrentLayout();
  // The print code expects this size and returns to it after each change.
  m_pText[0].SetScale(16.0f);
  for (int h = 0; h < 2; ++h) {
    const Half half = HalfAt(h);
    BuildFrame(half);
    DrawHeader(half);
    // Clears stars from an earlier refresh, since DrawStars runs for layout A alone.
    m_pPoly[kStar + h].m_nDrawCount = 0;
    // Layout 0 still has its frame, hole numbers and pars.
    if (layout == 0) continue;
    DrawRows(half, layout);
    if (layout == 'A') DrawStars(half);
  }
  DrawTotals(layout);
}
