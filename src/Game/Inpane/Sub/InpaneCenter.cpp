// The centre message pane: loading, the timeline and its drawing.
#include "Game/Inpane/Sub/InpaneCenter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/Inpane/ColorFader.h"
#include "Game/Inpane/InpaneGlyphs.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Layout/ResultLayout.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Utillty/PadManager.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"

namespace {

// Plays a timed message from a single clock. Open picks the hold end T from the message id,
// OpenTick advances the clock and finally sets the id to -1, and Refresh redraws the whole pane
// from those two values through DrawMessage. Entry and exit are pure functions of the clock
// (WaveAlpha and WaveSlide), while the common tweens move only the two state items. The message id
// must be set before Open, since T is derived there and not revised later.
constexpr float kPi = 3.14159265f;
// Maps an alpha of 0 to 255 onto an angle of 0 to pi/2 for the easing in WaveSlide.
constexpr float kHalfPiOver255 = 0.00615999f;

const MenuLayoutEntry kSpriteRows[CInpaneCenter::kSprites] = {
    {"Inpane_CenterPlayer", 200, 160, 168, 32, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
    {"Inpane_StrokeTee", 240, 224, 80, 32, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
    {"Inpane_StrokeST", 260, 224, 64, 32, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
    {"Inpane_CenterShot", 320, 224, 128, 32, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
};

const PolyLayoutEntry kPolyRows[CInpaneCenter::kPolys] = {
    {"Inpane_PuttForWin", 0, 0, 248, 48, 3.0f, 0, 0, 0, 0, 0xFFFFFFFFu, 6, 1},
    {"Inpane_BigFont", 0, 0, 512, 64, 3.0f, 0, 0, 0, 0, 0xFFFFFFFFu, 6, 3},
    {"LargeAlphabet", 0, 0, 512, 256, 3.0f, 0, 0, 0, 0, 0xFFFFFFFFu, 3, 40},
};

constexpr InpaneVec2 kStateSlide[CInpaneCenter::kStates] = {{300, 0}, {-300, 0}};

// The order has to match the SUFFIX_ enum, because SuffixOf supplies the index.
const char* const kSuffixNames[4] = {"Inpane_StrokeST", "Inpane_StrokeND", "Inpane_StrokeRD",
                                     "Inpane_StrokeTH"};
// Message ids 5, 6 and 7 select these entries in order, and DrawPicture keeps a size table in the
// same order.
const char* const kPuttNames[3] = {"Inpane_PuttForWin", "Inpane_PuttForDraw", "Inpane_PuttForGame"};

const SpriteGlyph kBigFont[17] = {
    {'0', 0, 0, 38, 32},    {'1', 52, 0, 24, 32},   {'2', 76, 0, 38, 32},   {'3', 114, 0, 38, 32},
    {'4', 152, 0, 38, 32},  {'5', 190, 0, 38, 32},  {'6', 228, 0, 38, 32},  {'7', 266, 0, 38, 32},
    {'8', 304, 0, 38, 32},  {'9', 342, 0, 38, 32},  {'+', 0, 32, 32, 32},   {'-', 36, 32, 32, 32},
    {'@', 72, 32, 32, 32},  {'y', 108, 32, 44, 32}, {'f', 152, 32, 56, 32}, {'m', 235, 32, 54, 32},
    {'.', 242, 32, 14, 32},
};
constexpr SpriteFontStyle kBigStyle = {kBigFont, 17, 38.0f, 0.0f, false};

constexpr std::int16_t L(char c) { return static_cast<std::int16_t>(c - 'A'); }

// Each record holds cell, x, y and kind. DrawLetters negates x, so F at 83 lands left of the
// centre at -83, and the list order is also the order in which letters take off. CELL_END must
// close each list, as the drawing loop stops on nothing else.
const LetterRecord kForPar[] = {{L('F'), 83, 70, 0},  {L('O'), 56, 70, 0},  {L('R'), 29, 70, 0},
                                {L('P'), -15, 70, 0}, {L('A'), -43, 70, 0}, {L('R'), -72, 70, 0},
                                {CELL_END, 0, 0, 0}};
const LetterRecord kAlbatrossTry[] = {{L('A'), 105, 70, 2},  {L('L'), 80, 70, 2},   {L('B'), 55, 70, 2},
                                      {L('A'), 28, 70, 2},   {L('T'), 0, 70, 2},    {L('R'), -22, 70, 2},
                                      {L('O'), -52, 70, 2},  {L('S'), -79, 70, 2},  {L('S'), -106, 70, 2},
                                      {L('T'), -46, 104, 2}, {L('R'), -69, 104, 2}, {L('Y'), -98, 104, 2},
                                      {CELL_END, 0, 0, 0}};
const LetterRecord kEagleTry[] = {{L('E'), 100, 70, 3}, {L('A'), 75, 70, 3},   {L('G'), 44, 70, 3},
                                  {L('L'), 21, 70, 3},  {L('E'), -3, 70, 3},   {L('T'), -50, 70, 3},
                                  {L('R'), -74, 70, 3}, {L('Y'), -102, 70, 3}, {CELL_END, 0, 0, 0}};
const LetterRecord kBirdieTry[] = {{L('B'), 96, 70, 4},  {L('I'), 76, 70, 4},  {L('R'), 57, 70, 4},
                                   {L('D'), 30, 70, 4},  {L('I'), 10, 70, 4},  {L('E'), -10, 70, 4},
                                   {L('T'), -50, 70, 4}, {L('R'), -73, 70, 4}, {L('Y'), -100, 70, 4},
                                   {CELL_END, 0, 0, 0}};

TexRecord* LoadNamed(const char* name) {
  char file[64];
  std::snprintf(file, sizeof file, "%s.tm2", name);
  return Texture_Load(file, name);
}

}  // namespace

CInpaneCore* InpaneCenter_Make() { return GAME_NEW CInpaneCenter; }

CInpaneCenter::CInpaneCenter() { AllocItems(kSprites, 0, kPolys, kStates); }

CInpaneCenter::~CInpaneCenter() {
  // The draw nodes are detached before the textures they use are released.
  Hide();
  ReleaseItemTextures(kSprites, kPolys);
  for (TexRecord* t : m_pSuffixTex) Texture_Release(t);
  for (TexRecord* t : m_pPuttTex) Texture_Release(t);
}

void CInpaneCenter::Load() {
  SetupSprites(m_pSprite, m_pSpriteTex, kSpriteRows, 0, kSprites);
  CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kPolyRows, 0, kPolys);
  for (int i = 0; i < 4; ++i) m_pSuffixTex[i] = LoadNamed(kSuffixNames[i]);
  for (int i = 0; i < 3; ++i) m_pPuttTex[i] = LoadNamed(kPuttNames[i]);
}

void CInpaneCenter::Show() {
  // Detaching first lets Show be called again on a pane already shown: the nodes are linked afresh
  // and Open restarts the timeline.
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
  for (int i = 0; i < kPolys; ++i) m_RootNode.AddChild(&m_pPoly[i]);
}

void CInpaneCenter::Hide() { DetachDrawNodes(kSprites, 0, kPolys); }

void CInpaneCenter::ResetSprite(int i) {
  const MenuLayoutEntry& row = kSpriteRows[i];
  CMenuSprite& s = m_pSprite[i];
  s.SetPos(row.x, row.y);
  s.SetColor(CColor(static_cast<int>(row.color[0]), row.color[1], row.color[2], row.color[3]));
  MenuItem_SetDepth(&s, row.depth);
}

const LetterRecord* CInpaneCenter::Letters(int id) {
  switch (id) {
    case 1:
      return kForPar;
    case 2:
      return kAlbatrossTry;
    case 3:
      return kEagleTry;
    case 4:
      return kBirdieTry;
    default:
      return nullptr;
  }
}

void CInpaneCenter::Open() {
  m_bClosed = 0;
  m_nState = STATE_OPENING;
  m_nFrame = 0;
  int T = 40;
  if (const LetterRecord* list = Letters(m_nMessage)) {
    m_nFlyFrames = 30;
    // Letters start 4 frames apart and fly for 30, so n letters need 4(n - 1) + 30 = 4n + 26
    // frames. Twelve letters give 74, the frame in which the last one lands; short lists are held
    // to the minimum of 40.
    T = std::max(4 * LetterCount(list) + 26, 40);
  } else if (m_nMessage >= 5 && m_nMessage <= 7) {
    // The picture uses the third wave, which starts at frame 20 and is opaque at 34, so it has
    // settled before this hold end.
    T = 50;
  }
  m_nHoldEnd = T;
  m_nClock = 0;
  // DrawLetters sets this flag once the hold begins; left set, it would make a reopened message
  // skip its fade-in.
  m_bLeaving = 0;
  for (int i = 0; i < kStates; ++i) {
    m_pStateTween[i] = 10;
    m_pStateOfs[i] = kStateSlide[i];
    m_pState[i].SetTiming(0, 0, 0);
  }
  for (int i = 0; i < kSprites; ++i) {
    m_pSpriteTween[i] = 10;
    ResetSprite(i);
    m_pSpriteOfs[i] = {};
    m_pSprite[i].SetTiming(0, 0, 0);
  }
  for (int i = 0; i < kPolys; ++i) {
    m_pPolyTween[i] = 10;
    m_pPolyOfs[i] = {};
    m_pPoly[i].SetTiming(0, 0, 0);
  }
}

void CInpaneCenter::OpenTick() {
  int t = m_nClock;
  const int T = m_nHoldEnd;
  // The slowest wave is gone by T + 170, so the id is dropped only after everything has faded.
  // DrawMessage then shows nothing until a new id is set.
  if (t > T + 180) m_nMessage = -1;
  // Buttons are ignored before T, so the entry plays in full. During the hold a press jumps to T +
  // 120, where the exit begins: with T = 40, a press at clock 100 continues from 160.
  if (t >= T && t < T + 120)
    for (int b = 0; b < PAD_QUERY_BUTTON_COUNT; ++b)
      if (GetPadButtonFrames(b) >= 0) {
        t = T + 120;
        break;
      }
  m_nClock = t + 1;
}

// Only the tween frame and timings restart; the message clock and id are left as they are.
void CInpaneCenter::Close() {
  m_nFrame = 0;
  for (int i = 0; i < kStates; ++i) m_pState[i].SetTiming(0, 0, 0);
  for (int i = 0; i < kSprites; ++i) m_pSprite[i].SetTiming(0, 0, 0);
  for (int i = 0; i < kPolys; ++i) m_pPoly[i].SetTiming(0, 0, 0);
}

void CInpaneCenter::Animate(bool closing) {
  for (int i = 0; i < kStates; ++i)
    StepTween(m_pState[i], m_pStateTween[i], m_pStateOfs[i], kStateSlide[i], m_nFrame, closing);
  // Sprites and polys get a zero offset here, because their motion comes from the message clock in
  // the draw code.
  for (int i = 0; i < kSprites; ++i)
    StepTween(m_pSprite[i], m_pSpriteTween[i], m_pSpriteOfs[i], {}, m_nFrame, closing);
  for (int i = 0; i < kPolys; ++i)
    StepTween(m_pPoly[i], m_pPolyTween[i], m_pPolyOfs[i], {}, m_nFrame, closing);
}

bool CInpaneCenter::IsAnimDone() {
  for (int i = 0; i < kStates; ++i)
    if (m_pState[i].m_fRemaining > 0.0f) return false;
  for (int i = 0; i < kSprites; ++i)
    if (m_pSprite[i].m_fRemaining > 0.0f) return false;
  for (int i = 0; i < kPolys; ++i)
    if (m_pPoly[i].m_fRemaining > 0.0f) return false;
  return true;
}

void CInpaneCenter::Refresh() {
  // Poly positions are measured from the centre of a 640 by 448 screen, sprite positions from its
  // top left corner, hence the shift by 320 and 224.
  for (int i = 0; i < kStates; ++i) m_pStatePos[i] = {m_pStateOfs[i].x - 320.0f, m_pStateOfs[i].y - 224.0f};
  for (int i = 0; i < kPolys; ++i)
    m_pPolyPos[i] = {kPolyRows[i].x + m_pPolyOfs[i].x - 320.0f, kPolyRows[i].y + m_pPolyOfs[i].y - 224.0f};
  DrawMessage();
}

// Wave k runs 10k frames late, both in and out. With T = 40, wave 1 at clock 25 has tk = 15 and
// alpha 15 * 255 / 30 = 127; it is full from clock 40, starts to fade at 170 and is gone at 200.
int CInpaneCenter::WaveAlpha(int t, int T, int k) {
  static constexpr int kRamp[3] = {30, 30, 14};
  const int tk = std::max(t - 10 * k, 0), R = kRamp[k];
  if (tk < R) return tk * 255 / R;
  // This test must come before the next one, whose formula turns negative beyond T + 150.
  if (tk >= T + 150) return 0;
  if (tk >= T + 120) return (T - tk + 150) * 255 / 30;
  return 255;
}

// Entry eases from +100 to 0 as alpha rises, and exit eases from 0 to -100 as it falls, so items
// cross the screen in one direction. Both formulas give 0 at alpha 255, which makes the switch at
// frame 30 seamless, even for wave 2 with its 14-frame ramp.
float CInpaneCenter::WaveSlide(int t, int k, int alpha) {
  const int tk = std::max(t - 10 * k, 0);
  if (tk < 30) return 100.0f - 100.0f * std::sin(alpha * kHalfPiOver255);
  return -100.0f * (1.0f - std::sin((255 - alpha) * kHalfPiOver255 + kPi / 2));
}

int CInpaneCenter::SuffixOf(int n) { return n == 2 ? SUFFIX_ND : n == 3 ? SUFFIX_RD : SUFFIX_TH; }

bool CInpaneCenter::ShowsHeader(int mode) {
  switch (mode) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case 8:
    case 9:
    case 11:
      return true;
    default:
      return false;
  }
}

int CInpaneCenter::PutBigText(CMenuPoly* poly, float x, float y, const char* text, int first, int align,
                              float scale, int fixedOne) {
  return PutSpriteText(poly, kBigStyle, x, y, text, first, align, scale, fixedOne);
}

int CInpaneCenter::PutLetter3D(CMenuPoly* poly, const Vector4& position, const float cell[4],
                               const CColor& colour, float size, int q) {
  // When the vertex buffer is full the letter is dropped and q comes back unchanged, so the caller
  // can go on without writing past the end.
  if (6 * (q + 1) > static_cast<int>(poly->m_nVertexCount)) return q;
  const float W = TexWidth(poly->GetTexture()), H = TexHeight(poly->GetTexture());
  const float uL = cell[0] / W, vT = cell[1] / H, uR = (cell[0] + cell[2]) / W, vB = (cell[1] + cell[3]) / H;
  // Position and size share this factor, so a near letter is both larger and farther from the
  // centre: depth 500 gives 1, depth 0 gives 2. The vertices themselves all get kInpaneDepth, so
  // the perspective lies only in x and y.
  const float s = 1.0f + (500.0f - position.z) * 0.002f;
  const float ax = (position.x - size * cell[2] / 2) * s, ay = (position.y - size * cell[3] / 2) * s;
  const float bx = (position.x + size * cell[2] / 2) * s, by = (position.y + size * cell[3] / 2) * s;
  const float corners[6][4] = {{ax, ay, uL, vT}, {ax, by, uL, vB}, {bx, ay, uR, vT},
                               {ax, by, uL, vB}, {bx, ay, uR, vT}, {bx, by, uR, vB}};
  const std::uint32_t packed = colour.ToPacked();
  for (int i = 0; i < 6; ++i) {
    const auto v = static_cast<std::uint32_t>(6 * q + i);
    const float xyz[3] = {corners[i][0], corners[i][1], kInpaneDepth}, uv[2] = {corners[i][2], corners[i][3]};
    poly->SetXYZ(v, xyz);
    poly->SetUV(v, uv);
    poly->SetColor32(v, packed);
  }
  poly->m_nDrawCount = 2 * (q + 1);
  return q + 1;
}

CColor CInpaneCenter::GetLetterColor(float fade, int kind) const {
  CColor out = LetterKindColor(kind, fade);
  if (m_nMessage >= 2 && m_nMessage <= 4) {
    GetCycleColor(&out, m_nMessage == 4 ? 1 : 0);
    // Alpha is set after the cycling colour, so the letter's own fade applies whatever that call
    // wrote.
    out.SetAlpha(fade * LetterKindAlpha(kind));
  }
  return out;
}

void CInpaneCenter::DrawMessage() {
  // Everything is hidden first and each part shows what it uses, so nothing lingers from an
  // earlier message or stroke.
  for (int i = 0; i < kSprites; ++i) m_pSprite[i].SetVisible(0);
  for (int i = 0; i < kPolys; ++i) m_pPoly[i].CMenuItemState::SetVisible(0);
  if (m_nMessage == -1) return;
  const int t = m_nClock, T = m_nHoldEnd;
  int alpha[3];
  float slide[3];
  for (int k = 0; k < 3; ++k) {
    alpha[k] = WaveAlpha(t, T, k);
    slide[k] = WaveSlide(t, k, alpha[k]);
  }
  // Without a game state the mode counts as 0, which still shows the header.
  const int mode = g_pGameState ? g_pGameState->m_Round.m_nGameMode : 0;
  if (ShowsHeader(mode)) DrawHeader(alpha, slide);
  if (const LetterRecord* list = Letters(m_nMessage)) DrawLetters(list);
  if (m_nMessage >= 5 && m_nMessage <= 7) DrawPicture(alpha[2], slide[2]);
}
