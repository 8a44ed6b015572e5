// The club pane: its items, the slide in from the left, and the club, its distance and the pin
// distance refreshed every frame.
#include "Game/Inpane/Sub/InpaneClub.h"

#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Inpane/Sub/InpaneClubFont.h"
#include "Game/Layout/ResultLayout.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"

namespace {

// Shows the selected club, its distance and the distance to the pin on a pane that slides in from
// the left. Load reads a picture for every club kind, Open sets the items at their starting
// offset, and Animate moves the offsets each step. Refresh adds them to the layout, rewrites both
// text strings from the round state and the manager's snapshot, and swaps the club picture. The
// text updates read m_pPolyPos, so Refresh must fill it first.
constexpr float kIn = 10.0f, kOut = 0.0f, kFrames = 10.0f;
constexpr InpaneVec2 kSlide = {-200.0f, 0.0f};
constexpr InpaneVec2 kGroupSlide = {-300.0f, 0.0f};
// Compared with the round's m_nClubKind, which is a different numbering from the KIND_ picture
// values; kPutter below is a club index.
constexpr int kKindPutt = 3;
constexpr int kPutter = 13;
// Distances arrive in metres and are multiplied by these factors: 100 m is written as 109.4 yards.
constexpr float kYards = 1.0936133f;
constexpr float kFeet = 3.28084f;

const MenuLayoutEntry kSpriteRows[CInpaneClub::kSprites] = {
    {"Inpane_ParamFrame", 16, 408, 128, 32, 3.0f, kIn, kOut, kFrames, 0.0f, {255, 255, 255, 255}},
    {"Inpane_Club_iron", 40, 364, 80, 40, 3.0f, kIn, kOut, kFrames, 0.0f, {255, 255, 255, 255}},
};

const PolyLayoutEntry kPolyRows[CInpaneClub::kPolys] = {
    {"Inpane_Font", 128, 344, 256, 64, 3.0f, kIn, kOut, kFrames, 0.0f, 0xFFFFFFFFu, 6, 8},
    {"Inpane_ClubFont", 120, 416, 384, 16, 3.0f, kIn, kOut, kFrames, 0.0f, 0x000000FFu, 6, 10},
};

// The order must follow the KIND_ values, because the kind is the index. Each name serves as the
// texture name and, with ".tm2" added, as the file name.
const char* const kPictureNames[CInpaneClub::KINDS] = {"Inpane_Club_wood", "Inpane_Club_iron",
                                                       "Inpane_Club_putter"};

// Indexed by club number; the putter has to stay at 13 to agree with kPutter, and ClubKindOf
// relies on the irons filling 3 to 12.
const char* const kClubNames[CInpaneClub::kClubs] = {"1W", "3W", "4W", "2I", "3I", "4I", "5I",
                                                     "6I", "7I", "8I", "9I", "PW", "SW", "p"};

// Needs a game state, and so do both format functions that read the units through it; Refresh
// tests for one before calling the updates.
const SaveOptions& Options() { return g_pGameState->m_SaveData.m_Options; }

}  // namespace

CInpaneCore* InpaneClub_Make() { return GAME_NEW CInpaneClub; }

const char* CInpaneClub::ClubName(int club) { return club >= 0 && club < kClubs ? kClubNames[club] : ""; }

int CInpaneClub::ClubKindOf(int club) {
  if (club >= 3 && club <= 12) return KIND_IRON;
  return club == kPutter ? KIND_PUTTER : KIND_WOOD;
}

void CInpaneClub::FormatPinDistance(char* out, int size, float d, bool putt) {
  out[0] = '\0';
  // The limit is applied in metres before the conversion, so a far pin can still read "1093.5y".
  if (d >= 1000.0f) d = 999.9f;
  if (putt) {
    // Short putts get a second decimal: 9.5 m gives "9.50m" and 12 m gives "12.0m". A unit other
    // than 1 or 2 leaves the text empty.
    if (Options().m_ucPuttUnit == 1)
      std::snprintf(out, size, d <= 10.0f ? "%.2fm" : "%.1fm", d);
    else if (Options().m_ucPuttUnit == 2)
      std::snprintf(out, size, "%.1ff", d * kFeet);
    return;
  }
  // The two options number their units differently: for shots 0 is yards and 1 metres, for putts 1
  // is metres and 2 feet.
  if (Options().m_ucShotUnit == 0)
    std::snprintf(out, size, "%.1fy", d * kYards);
  else if (Options().m_ucShotUnit == 1)
    std::snprintf(out, size, "%.1fm", d);
}

void CInpaneClub::FormatClubDistance(char* out, int size, float d, bool putt) {
  out[0] = '\0';
  // Metres are cut off, yards and feet rounded.
  if (putt) {
    // A putter distance of 3 m gives "3m", or 9.84 feet rounded to "10f".
    if (Options().m_ucPuttUnit == 1)
      std::snprintf(out, size, "%dm", static_cast<int>(d));
    else if (Options().m_ucPuttUnit == 2)
      std::snprintf(out, size, "%df", static_cast<int>(d * kFeet + 0.5f));
    return;
  }
  // 150.8 m becomes 164.9 yards and is written "165y", but in metres it is cut to "150m".
  if (Options().m_ucShotUnit == 0)
    std::snprintf(out, size, "%dy", static_cast<int>(d * kYards + 0.5f));
  else if (Options().m_ucShotUnit == 1)
    std::snprintf(out, size, "%dm", static_cast<int>(d));
}

CInpaneClub::CInpaneClub() { AllocItems(kSprites, 0, kPolys, 1); }

CInpaneClub::~CInpaneClub() {
  Hide();
  ReleaseItemTextures(kSprites, kPolys);
  // These pictures are held apart from the sprites' own layout textures, so ReleaseItemTextures is
  // not given them.
  for (TexRecord*& t : m_ClubTex) {
    Texture_Release(t);
    t = nullptr;
  }
}

void CInpaneClub::Load() {
  SetupSprites(m_pSprite, m_pSpriteTex, kSpriteRows, 0, kSprites);
  CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kPolyRows, 0, kPolys);
  // All kinds are loaded up front, so a change of club only swaps a pointer and reads no file.
  for (int k = 0; k < KINDS; ++k) {
    char file[64];
    std::snprintf(file, sizeof file, "%s.tm2", kPictureNames[k]);
    m_ClubTex[k] = Texture_Load(file, kPictureNames[k]);
  }
}

void CInpaneClub::Show() {
  // Detaching first lets Show be called again on a pane that is already shown.
  Hide();
  Open();
  m_RootNode.SetPriority(4000);
  m_RootNode.Set(0, 0, 1);
  if (m_bVisible)
    if (CSceneNode* hud = GetHudNode()) hud->AddChild(&m_RootNode);
  m_SubNode.SetPriority(10000);
  m_SubNode.Set(0, 1, 2);
  m_RootNode.AddChild(&m_SubNode);
  for (int i = 0; i < kSprites; ++i) {
    m_RootNode.AddChild(&m_pSprite[i]);
    // Sprites and strings stay hidden until the first Refresh has placed and filled them.
    m_pSprite[i].SetVisible(0);
  }
  // The frame shows 120 of its picture's 128 pixels.
  m_pSprite[SPRITE_FRAME].SetSize(120.0f, 32.0f);
  for (int i = 0; i < kPolys; ++i) {
    m_RootNode.AddChild(&m_pPoly[i]);
    m_pPoly[i].CMenuItemState::SetVisible(0);
  }
}

void CInpaneClub::Hide() { DetachDrawNodes(kSprites, 0, kPolys); }

void CInpaneClub::Open() {
  m_bClosed = 0;
  m_nState = STATE_OPENING;
  m_nFrame = 0;
  m_pStateTween[0] = 10;
  for (int i = 0; i < kSprites; ++i) m_pSpriteTween[i] = 10;
  for (int i = 0; i < kPolys; ++i) m_pPolyTween[i] = 10;
  ResetSlides();
}

// Every item starts 200 to the left of its layout place; the club picture, laid out at x 40,
// begins at -160.
void CInpaneClub::ResetSlides() {
  m_pState[0].SetTiming(kIn, kOut, kFrames);
  for (int i = 0; i < kSprites; ++i) {
    PlaceSprite(static_cast<std::int16_t>(i));
    m_pSpriteOfs[i] = kSlide;
    m_pSprite[i].SetTiming(kSpriteRows[i].inStart, kSpriteRows[i].outStart, kSpriteRows[i].frames);
  }
  for (int i = 0; i < kPolys; ++i) {
    m_pPolyOfs[i] = kSlide;
    m_pPoly[i].SetTiming(kPolyRows[i].inStart, kPolyRows[i].outStart, kPolyRows[i].frames);
  }
}

void CInpaneClub::PlaceSprite(std::int16_t i) {
  const MenuLayoutEntry& row = kSpriteRows[i];
  CMenuSprite& s = m_pSprite[i];
  s.SetPos(row.x, row.y);
  s.SetColor(CColor(static_cast<int>(row.color[0]), row.color[1], row.color[2], row.color[3]));
  MenuItem_SetDepth(&s, row.depth);
}

// Only the frame count and timings start over; the offsets keep their values, unlike in
// ResetSlides.
void CInpaneClub::Close() {
  m_nFrame = 0;
  m_pState[0].SetTiming(kIn, kOut, kFrames);
  for (int i = 0; i < kSprites; ++i)
    m_pSprite[i].SetTiming(kSpriteRows[i].inStart, kSpriteRows[i].outStart, kSpriteRows[i].frames);
  for (int i = 0; i < kPolys; ++i)
    m_pPoly[i].SetTiming(kPolyRows[i].inStart, kPolyRows[i].outStart, kPolyRows[i].frames);
}

void CInpaneClub::Animate(bool closing) {
  // The group has its own, longer slide but shares the frame counter with the items.
  StepTween(m_pState[0], m_pStateTween[0], m_pStateOfs[0], kGroupSlide, m_nFrame, closing);
  for (int i = 0; i < kSprites; ++i)
    StepTween(m_pSprite[i], m_pSpriteTween[i], m_pSpriteOfs[i], kSlide, m_nFrame, closing);
  for (int i = 0; i < kPolys; ++i)
    StepTween(m_pPoly[i], m_pPolyTween[i], m_pPolyOfs[i], kSlide, m_nFrame, closing);
}

// One item with time remaining is enough to keep the slide going, so giving a row a longer
// duration delays the end for the whole pane.
bool CInpaneClub::IsAnimDone() {
  if (m_pState[0].m_fRemaining > 0.0f) return false;
  for (int i = 0; i < kSprites; ++i)
    if (m_pSprite[i].m_fRemaining > 0.0f) return false;
  for (int i = 0; i < kPolys; ++i)
    if (m_pPoly[i].m_fRemaining > 0.0f) return false;
  return true;
}

void CInpaneClub::Refresh() {
  for (int i = 0; i < kSprites; ++i)
    m_pSprite[i].SetPos(kSpriteRows[i].x + m_pSpriteOfs[i].x, kSpriteRows[i].y + m_pSpriteOfs[i].y);
  // String positions are measured from the middle of the screen: the pin text at 128, 344 becomes
  // -192, 120. Sprites keep layout coordinates.
  for (int i = 0; i < kPolys; ++i)
    m_pPolyPos[i] = {kPolyRows[i].x + m_pPolyOfs[i].x - 320.0f, kPolyRows[i].y + m_pPolyOfs[i].y - 224.0f};
  if (g_pGameState) {
    UpdatePinDistance();
    UpdateClubTexts();
    UpdateClubPicture();
  }
  // Done last, so items appear with this frame's positions. Without a game state they are still
  // shown, but their texts are not rewritten.
  for (int i = 0; i < kSprites; ++i) m_pSprite[i].SetVisible(1);
  for (int i = 0; i < kPolys; ++i) m_pPoly[i].CMenuItemState::SetVisible(1);
}

void CInpaneClub::UpdatePinDistance() {
  const CInpaneMgr* mgr = CInpaneMgr::GetCurrent();
  const int player = mgr ? mgr->m_nSnapPlayer : 0;
  // With no manager, or a snapshot player outside 0 to 3, the distance is 0 and the snapshot array
  // is not read.
  const float d = mgr && player >= 0 && player < 4 ? mgr->m_Snapshot[player].m_fPinDistance : 0.0f;
  char text[32];
  FormatPinDistance(text, sizeof text, d, g_pGameState->m_Round.m_nClubKind == kKindPutt);
  const InpaneVec2 p0 = m_pPolyPos[POLY_PIN];
  const auto z = static_cast<unsigned>(kInpaneDepth);
  // "r" is the label picture of the digit font.
  const int n = PutDigitText(&m_pPoly[POLY_PIN], p0.x - 40.0f, p0.y - 20.0f, "r", 0, 1, 1.0f, 1, z);
  // Continues at sprite n, after the label, because both texts live in the same string; starting
  // at 0 again would overwrite the label.
  PutDigitText(&m_pPoly[POLY_PIN], p0.x, p0.y, text, n, 2, 1.0f, 1, z);
}

void CInpaneClub::UpdateClubTexts() {
  const CRoundState& round = g_pGameState->m_Round;
  const int c = round.m_nClub;
  const InpaneVec2 p1 = m_pPolyPos[POLY_CLUB];
  // The name starts 84 to the left of the string's position, and the returned n is where the
  // distance text goes on.
  const int n = PutClubText(&m_pPoly[POLY_CLUB], p1.x - 84.0f, p1.y, ClubName(c), 0, 0, 1.0f, 0);
  char text[32];
  // The putting unit applies when the stroke is a putt or the club is the putter; the pin distance
  // goes by the stroke's kind alone.
  FormatClubDistance(text, sizeof text, round.GetClubDistance(),
                     round.m_nClubKind == kKindPutt || c == kPutter);
  PutClubText(&m_pPoly[POLY_CLUB], p1.x, p1.y, text, n, 2, 1.0f, 0);
}

void CInpaneClub::UpdateClubPicture() {
  // ClubKindOf returns one of the three kinds for any number, so the index stays inside m_ClubTex.
  m_pSprite[SPRITE_CLUB].SetTexture(m_ClubTex[ClubKindOf(g_pGameState->m_Round.m_nClub)]);
}

int CInpaneClub::PutClubText(CMenuPoly* prim, float x, float y, const char* text, int first, int align,
                             float scale, int fixedOne) {
  // Ties the shared text writer to the club font and passes on its result, which callers use as
  // the first sprite of the next text.
  return PutSpriteText(prim, kClubFontStyle, x, y, text, first, align, scale, fixedOne);
}
