// The rank-panel result screens' shared body.
#include "Game/Result/ResultRankPanels.h"

#include "Game/GameData/GameState.h"
#include "Game/Inpane/ColorFader.h"
#include "Game/Inpane/InpaneGlyphs.h"
#include "Game/Result/ResultFaces.h"
#include "Game/Sound/RoundSoundServices.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

namespace {

#define WHITE \
  { 255, 255, 255, 255 }
// Rows lie 88 apart, so the windows start at y 80, 168, 256 and 344. The two floats that depend on
// r add up to 55 in every row: 20 and 35 in row 0, 35 and 20 in row 3.
#define ROW(name, x, y, w, h, depth, r)                                                                    \
  {                                                                                                        \
    name, x, static_cast<std::int16_t>((y) + 88 * (r)), w, h, depth, 20.0f + 5 * (r), 35.0f - 5 * (r), 10, \
        0, WHITE                                                                                           \
  }
// The order must agree with kPanel, kBadge and kFace, four entries each. The null names are filled
// elsewhere: the title in Load, the faces in Open.
constexpr MenuLayoutEntry kSprites[CResultRankPanels::kSpriteCount] = {
    {nullptr, 0, 16, 160, 32, 3.0f, 10, 30, 10, 0, WHITE},
    ROW("Result_Window", 212, 80, 216, 72, 3.0f, 0),
    ROW("same", 212, 80, 216, 72, 3.0f, 1),
    ROW("same", 212, 80, 216, 72, 3.0f, 2),
    ROW("same", 212, 80, 216, 72, 3.0f, 3),
    ROW("Result_Rank", 116, 120, 64, 40, 3.1f, 0),
    ROW("same", 116, 120, 64, 40, 3.1f, 1),
    ROW("same", 116, 120, 64, 40, 3.1f, 2),
    ROW("same", 116, 120, 64, 40, 3.1f, 3),
    ROW(nullptr, 228, 80, 64, 64, 3.1f, 0),
    ROW(nullptr, 228, 80, 64, 64, 3.1f, 1),
    ROW(nullptr, 228, 80, 64, 64, 3.1f, 2),
    ROW(nullptr, 228, 80, 64, 64, 3.1f, 3),
};
#undef ROW
#undef WHITE
constexpr InpaneVec2 kSpriteStart[CResultRankPanels::kSpriteCount] = {
    {-600, 0}, {600, 0}, {600, 0}, {600, 0}, {600, 0}, {600, 0}, {600, 0},
    {600, 0},  {600, 0}, {600, 0}, {600, 0}, {600, 0}, {600, 0}};
constexpr TextLayoutEntry kTexts[1] = {{"ResultFont", 4.0f, 0xD9D9D9FFu}};
#define NAME(r) \
  { 0, CResultRankPanels::kPanel + (r), 0, 80, 24, 10, 10, 10, 0, 0xD9D9D9FFu, 0 }
#define LINE(r) \
  { 0, CResultRankPanels::kPanel + (r), 0, 200, 44, 10, 10, 10, 0, 0xD9D9D9FFu, 2 }
constexpr ResultTextEntry kPrint[CResultRankPanels::kPlacements] = {NAME(0), NAME(1), NAME(2), NAME(3),
                                                                    LINE(0), LINE(1), LINE(2), LINE(3)};
#undef NAME
#undef LINE
constexpr PolyLayoutEntry kPolys[1] = {
    {"LargeAlphabet", 0, 0, 512, 256, 4.0f, 10, 10, 80, 0, 0xFFFFFFFFu, 6, CResultRankPanels::kDigitSlots}};
// Sprites are placed from the top-left corner and primitives from the centre; subtracting these
// turns a sprite position into a primitive one.
constexpr float kScreenCentreX = 320.0f, kScreenCentreY = 224.0f;

// Records 8, 25, 28 and 29 of the big-letter cells: I, Z, 3 and 4.
constexpr int kDigitCellRecord[4] = {8, 25, 28, 29};

}  // namespace

ResultRankDigitCell ResultRank_DigitCell(int digit) {
  // Out-of-range digits take the nearest end: 0 draws as 1, and 7 draws as 4.
  const int k = digit < 1 ? 0 : digit > 4 ? 3 : digit - 1;
  const InpaneCell& c = kBigLetterCell[kDigitCellRecord[k]];
  return {c.u, c.v, c.width, c.height};
}

std::uint32_t ResultRank_Color(int rank) {
  // Ranks count from 0, so the first three places use cycle colours 1 to 3 and fourth place falls
  // through to grey.
  if (rank < 0 || rank > 2) return 0xD9D9D9FFu;
  CColor cycle;
  GetCycleColor(&cycle, rank + 1);
  return cycle.ToPacked();
}

// Only the title pointer is kept, so the string must live at least until Load. Ranking cannot
// happen here because RankValue and LowerWins are pure virtual and belong to the class still to be
// constructed.
CResultRankPanels::CResultRankPanels(const char* title, int titleWidth)
    : m_szTitle(title), m_nTitleWidth(titleWidth) {
  Layout layout;
  layout.sprites = kSprites;
  layout.spriteStart = kSpriteStart;
  layout.spriteCount = kSpriteCount;
  layout.textItems = 1;
  layout.texts = kPrint;
  layout.textCount = kPlacements;
  layout.polys = kPolys;
  layout.polyCount = 1;
  AllocItems(layout);
}

CResultRankPanels::~CResultRankPanels() {
  for (int i = 0; i < kSpriteCount; ++i) Texture_Release(m_pSpriteTex[i]);
  Texture_Release(m_pPolyTex[0]);
  // The faces are held in m_pFace, apart from the sprites' own texture list, so they are released
  // separately.
  for (TexRecord* face : m_pFace) Texture_Release(face);
}

int CResultRankPanels::PlayerCount() const {
  const int n = g_pGameState->m_Round.m_ucPlayerCount;
  // Keeps the count within 0 to 4, the size of the arrays that the loops over players index.
  return n < 0 ? 0 : n > kResultRankPlayers ? kResultRankPlayers : n;
}

void CResultRankPanels::Load() {
  SetupSprite(m_pSprite, m_pSpriteTex, kSprites, 0, m_szTitle);
  const float offset[2] = {0.5f, 0.5f}, size[2] = {static_cast<float>(m_nTitleWidth), 32.0f};
  // The title's table entry has no name, so its texture comes from the constructor's argument and
  // its rectangle from the width given with it.
  m_pSprite[0].SetTexRect(offset, size);
  CInpaneCore::SetupSprites(m_pSprite, m_pSpriteTex, kSprites, 1, kSpriteCount);
  SetupTexts(m_pText, kTexts, 0, 1);
  SetupPolys(m_pPoly, m_pPolyTex, kPolys, 0, 1);
  const int n = PlayerCount();
  std::int32_t values[kResultRankPlayers] = {};
  for (int i = 0; i < n; ++i) values[i] = RankValue(i);
  // The order is fixed here; a value that changes afterwards does not move the rows until Load
  // runs again.
  m_Order = ResultRank_Compute(values, n, LowerWins());
  for (int i = 0; i < n; ++i) m_pFace[i] = ResultFace_Load(g_pGameState->m_aPlayer[i]);
}

void CResultRankPanels::Open() {
  StandardOpen();
  const int n = PlayerCount();
  // Rows of n players are exactly 0 to n - 1, ties included, so hiding the rows from n on leaves
  // no gap.
  for (int row = 0; row < kResultRankPlayers; ++row) {
    const unsigned char shown = row < n ? 1 : 0;
    m_pSprite[kPanel + row].SetVisible(shown);
    m_pSprite[kBadge + row].SetVisible(shown);
    m_pSprite[kFace + row].SetVisible(shown);
  }
  for (int i = 0; i < n; ++i) {
    // The texture first: colours under a texture are stored at half strength.
    CMenuSprite& face = m_pSprite[kFace + m_Order.row[i]];
    face.SetTexture(m_pFace[i]);
    face.SetColor(CColor(255, 255, 255, 255));
    const float a[2] = {0.05f, 0.05f}, b[2] = {1.0f, 1.0f};
    face.SetUVRect(a, b);
  }
}

void CResultRankPanels::OpenTick() {
  // Nothing changes until the confirm arrives; NextScreen is asked only at that point.
  if (AnyPadPressed(7) != 1) return;
  m_nState = STATE_CLOSING;
  Close();
  m_nNextScreen = NextScreen();
  GameSe_Play(1, 3, 0);
}

void CResultRankPanels::Refresh() {
  if (!m_bAttached) return;
  for (int i = 0; i < kSpriteCount; ++i) PlaceSprite(i);
  const int n = PlayerCount();
  CMenuText& text = m_pText[0];
  CMenuPoly& digits = m_pPoly[0];
  const TexRecord* page = digits.GetTexture();
  const float pw = TexRecord_GetTexWidth(page);
  const float ph = TexRecord_GetTexHeight(page);
  for (int i = 0; i < kDigitSlots; ++i) {
    const auto q = static_cast<std::uint32_t>(i);
    // Slots belong to players, not rows. Those without a player get alpha 0, because the draw
    // count at the end covers all four.
    if (i >= n) {
      digits.SetColor32(2 * q, 0xFFFFFF00u);
      digits.SetColor32(2 * q + 1, 0xFFFFFF00u);
      continue;
    }
    const int row = m_Order.row[i], rank = m_Order.rank[i];
    const std::uint32_t colour = ResultRank_Color(rank);
    CMenuSprite& badge = m_pSprite[kBadge + row];
    // The badge texture holds four equal frames side by side: rank 2 shows the strip from 0.5 to
    // 0.75. Tied players show the same frame.
    const float u0[2] = {static_cast<float>(rank) / 4.0f, 0.0f}, u1[2] = {(rank + 1) / 4.0f, 1.0f};
    badge.SetUVRect(u0, u1);
    badge.SetColor(CColor(colour));
    // The panel colour goes by player number, so it stays with the player whichever row they land
    // in.
    m_pSprite[kPanel + row].SetColor(CColor(GetPlayerColor(i)));

    // One buffer serves both texts, so the name has to be printed before SecondLine overwrites it.
    char line[64];
    ResultFace_GolferName(g_pGameState->m_aPlayer[i].m_sCharaId, line, sizeof line);
    const ResultTextEntry& nameBlock = kPrint[row];
    text.SetScale(15.0f);
    PrintText(this, &text, &nameBlock, SpriteX(nameBlock.anchor) + m_pTextOfs[row].x + nameBlock.x,
              SpriteY(nameBlock.anchor) + m_pTextOfs[row].y + nameBlock.y, "%s", line);
    // Both texts share one text item, so the scale is set again before each: 15 for the name, 18
    // for the line below.
    text.SetScale(18.0f);
    SecondLine(i, line, sizeof line);
    const ResultTextEntry& lineBlock = kPrint[4 + row];
    if (line[0] != '\0')
      PrintText(this, &text, &lineBlock, SpriteX(lineBlock.anchor) + m_pTextOfs[4 + row].x + lineBlock.x,
                SpriteY(lineBlock.anchor) + m_pTextOfs[4 + row].y + lineBlock.y, "%s", line);

    // The digit stands with its bottom-right corner on the badge's.
    const ResultRankDigitCell cell = ResultRank_DigitCell(rank + 1);
    // With row 0's badge resting at 116, 120, the digit's lower right corner is x = 116 - 320 =
    // -204 and y = 120 - 224 + 24 = -80. The badge's slide offset is added, so the digit travels
    // with it.
    const float right = SpriteX(kBadge + row) + m_pSpriteOfs[kBadge + row].x - kScreenCentreX;
    const float bottom = SpriteY(kBadge + row) + m_pSpriteOfs[kBadge + row].y - kScreenCentreY + 24.0f;
    const float p0[3] = {right - cell.width, bottom - cell.height, kInpaneDepth};
    const float p1[3] = {right, bottom, kInpaneDepth};
    // Cell positions are in page pixels and are divided by the page size to become texture
    // coordinates.
    const float uv0[2] = {cell.u / pw, cell.v / ph};
    const float uv1[2] = {(cell.u + cell.width) / pw, (cell.v + cell.height) / ph};
    digits.SetXYZ(2 * q, p0);
    digits.SetXYZ(2 * q + 1, p1);
    digits.SetUV(2 * q, uv0);
    digits.SetUV(2 * q + 1, uv1);
    digits.SetColor32(2 * q, colour);
    digits.SetColor32(2 * q + 1, colour);
  }
  digits.m_nDrawCount = kDigitSlots;
}
