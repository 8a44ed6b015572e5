// The tournament ranking screen.
#include "Game/Result/ResultRanking.h"

#include <algorithm>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/MasterRecords.h"
#include "Game/Result/ResultTournament.h"
#include "Game/Sound/RoundSoundServices.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

namespace {

// Shows the tournament field first as a roll that travels from the last places up to the leader,
// then as a ten-row list that can be scrolled, with a result banner over it. Open picks the mode,
// OpenTick advances the roll or reads the list's input, and Refresh does the drawing. Refresh must
// run StepRows first, because it moves the window, ends the roll and sets the row offsets that the
// sprites, texts and primitives then share. Row r stands for position m_nWindowStart + r in all
// three, with RowEntrant turning that position into an entrant.
constexpr int kRows = CResultRanking::kRows;
constexpr int kFirstRow = CResultRanking::kFirstRowSprite;
constexpr int kPitch = CResultRanking::kRowPitch;
constexpr int kScreenHeight = 448;
constexpr int kClasses = 7;
constexpr int kJingleBank = 12;

#define WHITE \
  { 255, 255, 255, 255 }
#define ROW(r) \
  { "same", 4, 80 + 34 * (r), 85, 32, 3.0f, 10, 10, 10, 0, WHITE }
// Entries 6 and 7 have no name because Load chooses the banner and the information plate by result
// and tournament. The fifteen row plates follow from entry 8, so inserting a sprite before them
// shifts kFirstRow and the indices used below.
constexpr MenuLayoutEntry kSprites[CResultRanking::kSpriteCount] = {
    {"Ranking_Title", 0, 16, 160, 32, 3.0f, 10, 10, 10, 0, WHITE},
    {"Ranking_TourBack", 176, 16, 232, 32, 3.0f, 10, 10, 10, 0, WHITE},
    {"Ranking_TourName", 180, 20, 56, 24, 3.1f, 10, 10, 10, 0, WHITE},
    // The head-up display's ranking board loads these names first and the texture table shares
    // them: the list's frame is the board's 400 x 32 header, over the first row.
    {"Ranking_Frame", 4, 46, 400, 32, 2.8f, 10, 10, 10, 0, WHITE},
    {"Ranking_SignU", 196, 58, 16, 16, 3.2f, 10, 10, 10, 0, WHITE},
    {"Ranking_SignD", 196, 422, 16, 16, 3.2f, 10, 10, 10, 0, WHITE},
    {nullptr, 64, 138, 280, 124, 5.0f, 0, 0, 0, 0, WHITE},
    {nullptr, 408, 80, 232, 128, 3.0f, 10, 10, 10, 0, WHITE},
    {"Ranking_RankBack", 4, 80, 85, 32, 3.0f, 10, 10, 10, 0, WHITE},
    ROW(1),
    ROW(2),
    ROW(3),
    ROW(4),
    ROW(5),
    ROW(6),
    ROW(7),
    ROW(8),
    ROW(9),
    ROW(10),
    ROW(11),
    ROW(12),
    ROW(13),
    ROW(14),
};
#undef ROW
#undef WHITE
constexpr InpaneVec2 kLeft{-600, 0}, kRight{600, 0}, kStay{0, 0};
constexpr InpaneVec2 kSpriteStart[CResultRanking::kSpriteCount] = {
    kLeft,  kLeft,  kLeft,  kRight, kRight, kRight, kStay,  kLeft,  kRight, kRight, kRight, kRight,
    kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight};
constexpr TextLayoutEntry kTexts[CResultRanking::kTextItems] = {{"ResultFont", 4.0f, 0x262626FFu},
                                                                {"ResultFontScore", 4.0f, 0xD9D9D9FFu}};
// Anchored to the row's plate, so the texts follow it through the roll. Colour 0 and alignment -1
// are never printed as they stand; PrintTexts sets both on a copy.
#define ROWTEXT(r) \
  { 1, kFirstRow + (r), 0, 30, 7, 10, 10, 10, 0, 0, -1 }
constexpr ResultTextEntry kPrint[CResultRanking::kTextCount] = {
    {0, 1, 0, 66, 6, 10, 10, 10, 0, 0x000000FFu, 0},
    {0, 1, 0, 64, 4, 10, 10, 10, 0, 0xFFFFFFFFu, 0},
    ROWTEXT(0),
    ROWTEXT(1),
    ROWTEXT(2),
    ROWTEXT(3),
    ROWTEXT(4),
    ROWTEXT(5),
    ROWTEXT(6),
    ROWTEXT(7),
    ROWTEXT(8),
    ROWTEXT(9),
    ROWTEXT(10),
    ROWTEXT(11),
    ROWTEXT(12),
    ROWTEXT(13),
    ROWTEXT(14),
};
#undef ROWTEXT
// The plates are built from two triangles a row so that each corner can carry its own colour;
// frames and arrows need only one two-corner primitive a row.
constexpr PolyLayoutEntry kPolys[CResultRanking::kPolyCount] = {
    {"Ranking_RankBack", 0, 0, 85, 32, 2.9f, 10, 10, 10, 0, 0xFFFFFFFFu, 3, 2 * kRows},
    {"Ranking_RankFrame", 0, 0, 400, 32, 3.1f, 10, 10, 10, 0, 0xFFFFFFFFu, 6, kRows},
    {"Ranking_Arrow", 0, 0, 64, 16, 3.2f, 10, 10, 10, 0, 0xFFFFFFFFu, 6, kRows},
};
constexpr InpaneVec2 kPolyStart[CResultRanking::kPolyCount] = {kRight, kRight, kRight};
constexpr std::uint32_t kPlateText = 0xD9D9D8FFu;
// Primitive items are placed about the screen's centre, sprites from its top-left corner.
constexpr float kCentreX = 320.0f, kCentreY = 224.0f;
constexpr std::uint32_t kPlaceText = 0xD9D9D9FFu;

float TextureWidth(const CMenuPoly& poly, float fallback) {
  const TexRecord* t = poly.GetTexture();
  return TexRecord_GetTexWidth(t, fallback);
}
float TextureHeight(const CMenuPoly& poly, float fallback) {
  const TexRecord* t = poly.GetTexture();
  return TexRecord_GetTexHeight(t, fallback);
}

// Stores primitive q as two opposite corners, which occupy vertices 2q and 2q + 1.
void SetPair(CMenuPoly& poly, int q, float x0, float y0, float x1, float y1) {
  const float p0[3] = {x0, y0, kInpaneDepth};
  const float p1[3] = {x1, y1, kInpaneDepth};
  poly.SetXYZ(2 * q, p0);
  poly.SetXYZ(2 * q + 1, p1);
}

}  // namespace

CResultRanking::CResultRanking() {
  Layout layout;
  layout.sprites = kSprites;
  layout.spriteStart = kSpriteStart;
  layout.spriteCount = kSpriteCount;
  layout.textItems = kTextItems;
  layout.texts = kPrint;
  layout.textCount = kTextCount;
  layout.polys = kPolys;
  layout.polyStart = kPolyStart;
  layout.polyCount = kPolyCount;
  AllocItems(layout);
}

CResultRanking::~CResultRanking() {
  for (int i = 0; i < kSpriteCount; ++i) Texture_Release(m_pSpriteTex[i]);
  for (int i = 0; i < kPolyCount; ++i) Texture_Release(m_pPolyTex[i]);
}

int CResultRanking::FieldSize() const { return g_pGameState->m_Round.GetFieldSize(); }

int CResultRanking::PlayerPlace() const { return g_pGameState->m_Round.GetPlayerPlace(); }

int CResultRanking::QualifyPlace() const {
  const int t = g_pGameState->m_Round.m_ucTournament;
  // A tournament number outside the master table gives 0 here instead of reading past the table.
  return t < MasterData::GetTournamentCount() ? MasterData::GetTournamentQualifyPlaces(t) : 0;
}

int CResultRanking::TournamentClass() const {
  const int t = g_pGameState->m_Round.m_ucTournament;
  // An unknown tournament falls back to class 0, and classes above 6 are held at 6.
  if (t >= MasterData::GetTournamentCount()) return 0;
  // The colour table has seven pairs.
  return std::min<int>(MasterData::GetTournamentByte(t)->m_ucClass, kClasses - 1);
}

int CResultRanking::RowEntrant(int r) const {
  const int at = m_nWindowStart + r;
  // A field smaller than the rows leaves the rows past it empty.
  if (at < 0 || at >= FieldSize()) return -1;
  // Despite its name, the array is read as a list of entrant indices in display order. The index
  // is checked against the field size too, since callers use it on m_aField; they must test for -1
  // first.
  const int e = g_pGameState->m_Round.m_aucEntrantFlag[at];
  return e < FieldSize() ? e : -1;
}

float CResultRanking::RowOffset() const {
  if (m_nListMode != 0) return 0.0f;
  // With the table's pitch of 34 and first row at 80, the roll starts at 0 - 15 * 34 - 80 = -590.
  // That puts the fifteenth row at 556 - 590 = -34, just above the screen. An offset of 0 means
  // the rows stand at their table positions.
  return static_cast<float>(m_nRoll - (m_nRowsPassed + kRows) * kPitch - kFirstRowY);
}

void CResultRanking::Load() {
  // Loads entries 0 to 5 and then the rows, skipping 6 and 7, which are set up below once the
  // verdict is known.
  CInpaneCore::SetupSprites(m_pSprite, m_pSpriteTex, kSprites, 0, 6);
  CInpaneCore::SetupSprites(m_pSprite, m_pSpriteTex, kSprites, kFirstRow, kSpriteCount);
  const int t = g_pGameState->m_Round.m_ucTournament;
  const bool final = ResultTournament_IsFinal(t);
  m_nVerdict = ResultTournament_Verdict(final, PlayerPlace(), QualifyPlace());
  // Without a banner name, sprite 6 gets no texture here, which is what Show tests for.
  if (const char* banner = ResultTournament_BannerName(static_cast<ResultVerdict>(m_nVerdict))) {
    SetupSprite(m_pSprite, m_pSpriteTex, kSprites, 6, banner);
    const float offset[2] = {0.5f, 0.5f};
    // The winner's banner is 280 by 124 and the others 256 by 64; the sprite is resized to match,
    // and PlaceSprites centres it from that size.
    const float size[2] = {m_nVerdict == VERDICT_WINNER ? 280.0f : 256.0f,
                           m_nVerdict == VERDICT_WINNER ? 124.0f : 64.0f};
    m_pSprite[6].SetTexRect(offset, size);
    m_pSprite[6].SetSize(size[0], size[1]);
  }
  SetupSprite(m_pSprite, m_pSpriteTex, kSprites, 7, final ? "Ranking_ClearInfo1" : "Ranking_ClearInfo2");
  SetupTexts(m_pText, kTexts, 0, kTextItems);
  SetupPolys(m_pPoly, m_pPolyTex, kPolys, 0, kPolyCount);
  SetRowUVs();
  // The bank is needed by the cues played later: 0 when the opening ends, 1 when the roll ends and
  // 2 for a good result.
  GameSe_LoadBank(kJingleBank, -1);
  GameSe_SetBank(kJingleBank);
}

void CResultRanking::SetRowUVs() {
  const float pw = TextureWidth(m_pPoly[0], 128.0f), ph = TextureHeight(m_pPoly[0], 32.0f);
  const float fw = TextureWidth(m_pPoly[1], 512.0f), fh = TextureHeight(m_pPoly[1], 32.0f);
  // Coordinates start half a texel in. On a page 128 wide, the plate's right edge is 85 / 128,
  // about 0.66.
  const float u0 = 0.5f / pw, v0 = 0.5f / ph, u1 = 85.0f / pw, v1 = 32.0f / ph;
  // Two triangles a plate: top-left, bottom-left, top-right; top-right, bottom-left, bottom-right.
  const float plate[6][2] = {{u0, v0}, {u0, v1}, {u1, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
  const float frame0[2] = {0.5f / fw, 0.5f / fh};
  const float frame1[2] = {400.0f / fw, 32.0f / fh};
  // Arrows are left out because their part of the texture depends on each entrant's movement,
  // which FillPolys looks up.
  for (int r = 0; r < kRows; ++r) {
    for (int v = 0; v < 6; ++v) m_pPoly[0].SetUV(static_cast<std::uint32_t>(6 * r + v), plate[v]);
    m_pPoly[1].SetUV(static_cast<std::uint32_t>(2 * r), frame0);
    m_pPoly[1].SetUV(static_cast<std::uint32_t>(2 * r + 1), frame1);
  }
}

void CResultRanking::Show() {
  StandardShow();
  // A missed regular tournament has no banner.
  if (!m_pSprite[6].GetTexture()) m_pSprite[6].Detach();
}

void CResultRanking::Open() {
  const int n = FieldSize();
  m_nListMode = m_bFirstShow ? 0 : 1;
  // A field of 30 gives 15 for the roll and 20 for the list. The value goes negative for a short
  // field, so code using it as a position has to clamp it.
  m_nWindowMax = n - (m_nListMode == 0 ? kRows : kListRows);
  // A field smaller than the rows starts at its first place.
  m_nWindowStart = std::max(m_nWindowMax, 0);
  m_nBob = m_nRoll = m_nRowsPassed = m_nBanner = 0;
  m_bBannerShown = 1;
  // Kept as a one-time flag: StepRows plays the cue in list mode and clears it.
  m_bGoodResult = ResultTournament_GoodResult(ResultTournament_IsFinal(g_pGameState->m_Round.m_ucTournament),
                                              PlayerPlace(), QualifyPlace());
  m_nVoiceDelay = -1;
  StandardOpen();
  if (m_nListMode == 0) {
    // The rows come down from above the screen: their texts, frames and arrows do not slide in.
    for (int i = 2; i < kTextCount; ++i) m_pTextState[i].SetRemaining(0.0f);
    for (int i = 0; i < kPolyCount; ++i) {
      m_pPoly[i].SetRemaining(0.0f);
      m_pPolyOfs[i] = InpaneVec2{};
    }
  }
  CColor top, bottom;
  GetPlayerColorTbl(&top, TournamentClass(), 0);
  GetPlayerColorTbl(&bottom, TournamentClass(), 1);
  // The name plate and both scroll signs take the tournament class's two colours, the first on
  // vertices 0 and 1 and the second on 2 and 3.
  for (int s : {1, 4, 5}) {
    m_pSprite[s].SetVertexColor(0, top);
    m_pSprite[s].SetVertexColor(1, top);
    m_pSprite[s].SetVertexColor(2, bottom);
    m_pSprite[s].SetVertexColor(3, bottom);
  }
  const bool list = m_nListMode == 1;
  // The frame, signs and banner belong to the list, while row plates 10 to 14 are needed only by
  // the roll.
  for (int s : {3, 4, 5, 6}) m_pSprite[s].SetVisible(list ? 1 : 0);
  for (int r = kListRows; r < kRows; ++r) m_pSprite[kFirstRow + r].SetVisible(list ? 0 : 1);
}

void CResultRanking::OpeningStep() {
  Animate(0);
  ++m_nFrame;
  // The jingle starts and the state changes only once the slide-in has finished.
  if (!IsAnimDone()) return;
  GameSe_Play(kJingleBank, 0, 0);
  m_nState = STATE_OPEN;
  m_nFrame = 0;
}

void CResultRanking::OpenTick() {
  // Returning here keeps the banner, closing and scrolling out of reach until StepRows has ended
  // the roll.
  if (m_nListMode == 0) {
    // Hurrying doubles the roll's speed; nothing ends it.
    m_nRoll = ResultTournament_RollStep(m_nRoll, GetPadTrigger0(7) || GetPadTrigger0(5));
    return;
  }
  if (m_bBannerShown) {
    // The banner counter climbs to 60 and stays there; presses before that are ignored. Dismissing
    // only clears the flag, so closing is first considered on a later tick.
    if (m_nBanner + 1 > 60) {
      m_nBanner = 60;
      // The banner goes only once it is fully in.
      if (GetPadButtonFrames(7) == 1 || GetPadButtonFrames(5) == 1) m_bBannerShown = 0;
    } else {
      ++m_nBanner;
    }
  } else {
    // The banner fades while the list already accepts input, so the player need not wait for it to
    // vanish.
    if (m_nBanner > 0) --m_nBanner;
    if (GetPadButtonFrames(7) == 1) {
      m_nState = STATE_CLOSING;
      Close();
      // The first showing goes on to the record screen, later ones to the acquired items.
      m_nNextScreen = m_bFirstShow ? RESULT_RECORD : RESULT_GET;
      GameSe_Play(1, 3, 0);
    }
    int move = 0;
    if (GetPadTrigger2(0) || GetPadTrigger2(22)) move = -1;
    if (GetPadTrigger2(1) || GetPadTrigger2(23)) move = 1;
    if (move != 0) {
      const int next = m_nWindowStart + move;
      // A step past either end is dropped without a sound. When the field fits in ten rows,
      // m_nWindowMax is 0 or less and no step passes.
      if (next >= 0 && next <= m_nWindowMax) {
        m_nWindowStart = next;
        GameSe_Play(1, 4, 0);
      }
    }
  }
  m_nBob = (m_nBob + 1) % 60;
}

void CResultRanking::ClosingStep() {
  CResultCore::ClosingStep();
  if (m_nBanner > 0) --m_nBanner;
}

void CResultRanking::EndRoll() {
  m_nListMode = 1;
  // The limit is worked out again because the list shows ten rows where the roll used fifteen; for
  // a field of 30 it goes from 15 to 20. The window is already at 0 when the roll ends.
  m_nWindowMax = FieldSize() - kListRows;
  m_pSprite[3].SetVisible(1);
  m_pSprite[6].SetVisible(1);
  // The signs are hidden only for the moment: the list part of StepRows sets them from the
  // window's position in the same call.
  m_pSprite[4].SetVisible(0);
  m_pSprite[5].SetVisible(0);
  for (int r = kListRows; r < kRows; ++r) m_pSprite[kFirstRow + r].SetVisible(0);
  GameSe_StopBank(kJingleBank);
  GameSe_Play(kJingleBank, 1, 0);
}

void CResultRanking::StepRows() {
  if (m_nListMode == 0) {
    if (m_nWindowStart > 0) {
      // True once the lowest row has left the bottom of the screen. Raising m_nRowsPassed lifts
      // all rows by one pitch while the window moves back one place, so each visible entrant stays
      // where it was and a new one enters at the top.
      if (m_nRoll > (m_nRowsPassed + 1) * kPitch + kScreenHeight) {
        ++m_nRowsPassed;
        --m_nWindowStart;
      }
    } else if (RowOffset() >= 0.0f) {
      EndRoll();
    }
  }
  // Tested separately rather than as an else, so the frame that ends the roll also runs the list's
  // work.
  if (m_nListMode == 1) {
    // The inner max keeps the upper bound from falling below the lower one when the field has
    // fewer than ten entrants.
    m_nWindowStart = std::clamp(m_nWindowStart, 0, std::max(m_nWindowMax, 0));
    m_pSprite[4].SetVisible(m_nWindowStart > 0 ? 1 : 0);
    m_pSprite[5].SetVisible(m_nWindowStart < m_nWindowMax ? 1 : 0);
    // The voice counts from the frame after the jingle.
    const int t = g_pGameState->m_Round.m_ucTournament;
    // The count starts at 70 below and reaches 0 on the seventieth later pass. Values of 0 and -1
    // both mean idle, as the first test stops the decrement, so the voice is asked for once.
    if (m_nVoiceDelay > 0 && --m_nVoiceDelay == 0 && t < MasterData::GetTournamentCount())
      GameVoice_TournamentResult(t, PlayerPlace());
    if (m_bGoodResult) {
      GameSe_Play(kJingleBank, 2, 0);
      m_nVoiceDelay = 70;
      m_bGoodResult = 0;
    }
  }
  const float y = RowOffset();
  // This one offset moves everything in the row, since texts and primitives read their position
  // from the row sprite.
  for (int r = 0; r < kRows; ++r) m_pSpriteOfs[kFirstRow + r].y = y;
}

void CResultRanking::RowColours(int place, CColor* top, CColor* bottom) const {
  // Rows that ResultTournament_RowTinted accepts get the class's two colours; the rest get one
  // flat colour.
  if (ResultTournament_RowTinted(place, QualifyPlace())) {
    GetPlayerColorTbl(top, TournamentClass(), 0);
    GetPlayerColorTbl(bottom, TournamentClass(), 1);
  } else {
    *top = *bottom = m_Color[4];
  }
}

void CResultRanking::PlaceSprites() {
  for (int i = 0; i < kFirstRow; ++i) PlaceSprite(i);
  const float bob = static_cast<float>(m_nBob) / 15.0f;
  // Replaces the position PlaceSprite has just set, so it must come after that loop. The bob grows
  // from 0 to 59 / 15, just under 4 pixels, then jumps back; the upper sign moves down and the
  // lower one up.
  m_pSprite[4].SetPos(SpriteX(4) + m_pSpriteOfs[4].x, SpriteY(4) + m_pSpriteOfs[4].y + bob);
  m_pSprite[5].SetPos(SpriteX(5) + m_pSpriteOfs[5].x, SpriteY(5) + m_pSpriteOfs[5].y - bob);
  // The banner stands centred over the list whatever its size.
  const float bw = m_pSprite[6].GetWidth(), bh = m_pSprite[6].GetHeight();
  // The centre is 204, 200: the 280 by 124 banner starts at 64, 138, and a 256 by 64 one at 76,
  // 168.
  m_pSprite[6].SetPos(204.0f - bw * 0.5f, 200.0f - bh * 0.5f);
  for (int r = 0; r < kRows; ++r) {
    const int s = kFirstRow + r;
    PlaceSprite(s);
    if (!m_pSprite[s].IsVisible()) continue;
    const int e = RowEntrant(r);
    CColor top, bottom;
    // An empty row has no place of its own, so a very large number stands in for it.
    RowColours(e >= 0 ? g_pGameState->m_Round.m_aField[e].m_ucPlace : 0x7FFF, &top, &bottom);
    m_pSprite[s].SetVertexColor(0, top);
    m_pSprite[s].SetVertexColor(1, top);
    m_pSprite[s].SetVertexColor(2, bottom);
    m_pSprite[s].SetVertexColor(3, bottom);
  }
  // The counter maps to alpha at 4.25 a step: 30 gives 127 and 60 gives 255. During the opening
  // the banner is held clear.
  const int alpha =
      m_nState == STATE_OPENING ? 0 : static_cast<int>(static_cast<float>(m_nBanner) * 4.25f) & 0xFF;
  m_pSprite[6].SetColor(CColor(255, 255, 255, alpha));
}

void CResultRanking::PrintTexts() {
  const CRoundState& round = g_pGameState->m_Round;
  const int t = round.m_ucTournament;
  const char* tournament = t < MasterData::GetTournamentCount() ? MasterData::GetTournamentName(t) : nullptr;
  m_pText[0].SetScale(20.0f);
  // The name is printed twice, black first and then white two pixels up and to the left, which
  // leaves the black as a shadow.
  for (int i = 0; i < 2; ++i) {
    const int anchor = kPrint[i].anchor;
    const float x = SpriteX(anchor) + m_pSpriteOfs[anchor].x + kPrint[i].x;
    const float y = SpriteY(anchor) + m_pSpriteOfs[anchor].y + kPrint[i].y;
    PrintText(this, &m_pText[0], &kPrint[i], x, y, "%s", tournament ? tournament : "");
  }
  m_pText[0].SetScale(18.0f);
  m_pText[1].SetScale(18.0f);
  const int n = FieldSize();
  const int rows = m_nListMode == 0 ? kRows : kListRows;
  for (int r = 0; r < rows; ++r) {
    const ResultTextEntry& entry = kPrint[2 + r];
    const int anchor = entry.anchor;
    const float rowY = SpriteY(anchor) + m_pSpriteOfs[anchor].y;
    // Rows wholly above or below the screen are skipped, which matters during the roll, when many
    // of the fifteen are outside it.
    if (rowY < -kPitch || rowY >= kScreenHeight) continue;
    const int e = RowEntrant(r);
    if (e < 0) continue;
    const TournamentEntry& entrant = round.m_aField[e];
    const float x = SpriteX(anchor) + m_pSpriteOfs[anchor].x + entry.x;
    const float y = rowY + entry.y;
    char text[16];
    ResultTournament_PlaceText(text, sizeof text, entrant.m_ucPlace);
    // The table entry is constant, so colour and alignment are changed on a copy, which then
    // serves the row's other texts.
    ResultTextEntry print = entry;
    print.color = kPlaceText;
    print.align = 0;
    PrintText(this, &m_pText[entry.text], &print, x, y, "%s", text);
    const char* name;
    // The last entrant index is the player, whose name comes from the chosen character; all others
    // are looked up by opponent id.
    if (e == n - 1) {
      print.color = 0xA00000FFu;
      name = MasterData::GetCharacterName(round.GetCurrentPlayer().m_sCharaId);
    } else {
      print.color = entrant.m_ucOpponent < 13 ? 0x2020E0FFu : 0x000000FFu;
      // An opponent id from a damaged suspended field names nobody.
      name = entrant.m_ucOpponent < MASTER_OPPONENTS ? MasterData::GetOpponentName(entrant.m_ucOpponent) : "";
    }
    // The name uses text item 0, while place, score and progress use the row's own item 1, hence a
    // second copy.
    ResultTextEntry nameEntry = print;
    nameEntry.text = 0;
    // Custom names fill their 32 bytes without an end.
    PrintText(this, &m_pText[0], &nameEntry, x + 44.0f, y, "%.32s", name ? name : "");
    print.align = 2;
    ResultTournament_ScoreText(text, sizeof text, entrant.m_sTotal);
    PrintText(this, &m_pText[entry.text], &print, x + 252.0f, y, "%s", text);
    ResultTournament_ProgressText(text, sizeof text, entrant.m_ucHolesPlayed);
    PrintText(this, &m_pText[entry.text], &print, x + 316.0f, y, "%s", text);
  }
}

void CResultRanking::FillPolys() {
  const CRoundState& round = g_pGameState->m_Round;
  const bool list = m_nListMode == 1;
  for (int r = 0; r < kRows; ++r) {
    const int s = kFirstRow + r;
    // Row 0 at rest starts at 4 - 320 = -316 and 80 - 224 = -144 about the centre.
    const float ax = SpriteX(s) + m_pSpriteOfs[s].x + m_pPolyOfs[0].x - kCentreX;
    const float ay = SpriteY(s) + m_pSpriteOfs[s].y - kCentreY;
    const int e = RowEntrant(r);
    CColor top, bottom;
    RowColours(e >= 0 ? round.m_aField[e].m_ucPlace : 0x7FFF, &top, &bottom);
    // The corners must keep the order of the texture coordinates in SetRowUVs, or the plate's
    // picture would be twisted.
    const float corner[6][2] = {{0, 0}, {0, 32}, {85, 0}, {85, 0}, {0, 32}, {85, 32}};
    for (int v = 0; v < 6; ++v) {
      const auto i = static_cast<std::uint32_t>(6 * r + v);
      const float xyz[3] = {ax + corner[v][0], ay + corner[v][1], kInpaneDepth};
      m_pPoly[0].SetXYZ(i, xyz);
      m_pPoly[0].SetColor32(i, (v == 0 || v == 2 || v == 3 ? top : bottom).ToPacked());
    }
    const float fx = SpriteX(s) + m_pSpriteOfs[s].x + m_pPolyOfs[1].x - kCentreX;
    SetPair(m_pPoly[1], r, fx, ay, fx + 400.0f, ay + 32.0f);
    // The arrow is 16 by 16, set 56 pixels into the row and centred in its height of 32 by the
    // 8-pixel margins.
    const float wx = SpriteX(s) + m_pSpriteOfs[s].x + m_pPolyOfs[2].x + 56.0f - kCentreX;
    SetPair(m_pPoly[2], r, wx, ay + 8.0f, wx + 16.0f, ay + 24.0f);
    float u = 0.25f;
    if (e >= 0) {
      // Going from 5th to 3rd gives 5 - 3 = 2, a rise, and picks the first quarter of the texture.
      // No change picks the second quarter and a fall the third; an empty row keeps the second but
      // is made clear below.
      const int moved = round.m_aField[e].m_ucPrevPlace - round.m_aField[e].m_ucPlace;
      u = moved > 0 ? 0.0f : moved == 0 ? 0.25f : 0.5f;
    }
    const float uv0[2] = {u, 0.0f};
    const float uv1[2] = {u + 0.25f, 1.0f};
    m_pPoly[2].SetUV(static_cast<std::uint32_t>(2 * r), uv0);
    m_pPoly[2].SetUV(static_cast<std::uint32_t>(2 * r + 1), uv1);
    // The list's rows past the tenth, and rows past the field, stay clear.
    const bool hidden = (list && r >= kListRows) || e < 0;
    const std::uint32_t colour = hidden ? 0x00000000u : 0xFFFFFFFFu;
    // Starts at 1 because the plates already have their colours from above; in list mode the draw
    // count cuts off their extra rows instead.
    for (int k = 1; k < kPolyCount; ++k) {
      m_pPoly[k].SetColor32(static_cast<std::uint32_t>(2 * r), colour);
      m_pPoly[k].SetColor32(static_cast<std::uint32_t>(2 * r + 1), colour);
    }
  }
  // Counted in triangles, two a row: 20 for the list and 30 for the roll.
  m_pPoly[0].m_nDrawCount = list ? 2 * kListRows : 2 * kRows;
}

void CResultRanking::PrintPlate() {
  const int t = g_pGameState->m_Round.m_ucTournament;
  const float x = SpriteX(7) + m_pSpriteOfs[7].x;
  const float y = SpriteY(7) + m_pSpriteOfs[7].y;
  // Borrows the first row's entry as a template; position, colour and alignment are all given
  // here.
  ResultTextEntry print = kPrint[2];
  print.color = kPlateText;
  print.align = 2;
  PrintText(this, &m_pText[1], &print, x + 174.0f, y + 29.0f, "%d", FieldSize());
  // A final shows the place needed to qualify; other tournaments show the name of the reward found
  // for them in the save data.
  if (ResultTournament_IsFinal(t)) {
    PrintText(this, &m_pText[1], &print, x + 174.0f, y + 62.0f, "%d", QualifyPlace());
    return;
  }
  print.align = 0;
  const int reward = g_pGameState->m_SaveData.FindNewReward(t);
  PrintText(this, &m_pText[0], &print, x + 44.0f, y + 78.0f, "%s", ResultTournament_PrizeName(reward));
}

void CResultRanking::Refresh() {
  if (!m_bAttached) return;
  // Has to come first: the three drawing steps after it read the window, mode and row offsets it
  // sets, and would otherwise lag a frame behind.
  StepRows();
  PlaceSprites();
  PrintTexts();
  FillPolys();
  PrintPlate();
}
