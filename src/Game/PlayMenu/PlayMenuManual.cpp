// The controls manual page of the in-play menu.
#include "Game/PlayMenu/PlayMenuManual.h"

#include <algorithm>
#include <cmath>

#include "Game/GameData/GameState.h"
#include "Game/Inpane/InpaneCore.h"
#include "Game/PlayMenu/PlayMenuFrame.h"
#include "Game/Layout/ResultLayout.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexSize.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"
#include "qmk/Input/Input.h"

// Shows the controls, either as a pad picture with sliding labels and leader lines or as a
// keyboard picture with one for the game mode. Open sets this flag from the connected pad,
// attaches the matching sprites and resets the counter through Prepare. OpeningStep counts
// m_nCounter up and ClosingStep counts it back down; Refresh derives the picture's alpha and the
// callouts' progress from it, so closing plays the opening backwards. The callout table and the
// mode picture are both chosen by game mode.
bool PlayMenuManualPad = false;

namespace {

enum { kSpritePad = 0, kSpriteKeyboard = 1, kSpriteMode = 2, kSprites = 3 };
// The name in the third row is only a default: Load replaces it in a copy of the table with the
// picture for the current mode.
const MenuLayoutEntry kSpriteTable[kSprites] = {
    {"Manual_Ctrl", 192, 80, 256, 175, 3.0f, 10, 10, 10, 0, {255, 255, 255, 255}},
    {"Manual_Keyboard", 64, 96, 512, 256, 3.0f, 10, 10, 10, 0, {255, 255, 255, 255}},
    {"Manual_Score", 214, 242, 128, 64, 3.1f, 10, 10, 10, 0, {255, 255, 255, 255}},
};
// A callout has one label quad and 8 line triangles: two segments, each of two bands, each band of
// two triangles. That makes the 24 vertices per row that DrawCallouts steps by.
const PolyLayoutEntry kPolyTable[2] = {
    {"Manual_Back", 0, 0, 170, 24, 3.1f, 10, 10, 10, 0, 0xFFFFFFFFu, 6, CPlayMenuManual::kCallouts},
    {nullptr, 0, 0, 0, 0, 3.05f, 10, 10, 10, 0, 0x80808000u, 3, 8 * CPlayMenuManual::kCallouts},
};
constexpr PlayMenuSlide kSlide = {10, 10, 10, {0.0f, 0.0f}};
// Must stay above 24, the count OpeningStep waits to pass, and above the latest callout end of 22.
constexpr int kFullCounter = 25;
constexpr float kLabelW = 170.0f, kLabelH = 24.0f;
constexpr float kDepth = kInpaneDepth;
constexpr std::int32_t kTopGuide[4] = {0, 11, 3, 10};

const char* const kCaption[17] = {
    "ホールマップ表示", "ショット分析",     "ポーズメニュー", "ホール設定",   "スコア表",
    "ミッション説明",   "リーダーズボード", "打点の変更",     "ボールを打つ", "パワーショット切替",
    "モード切替",       "クラブ選択",       "クラブ選択",     "カメラ移動",   "カメラアップ",
    "カメラダウン",     "首ふりカメラ"};

// Packs one callout: side 0 is left and 1 right, y is the label's top, start and end are counter
// values, and the three points are the leader line's corners in screen pixels.
constexpr PlayMenuCallout Row(int label, int side, int y, int start, int end, int x0, int y0, int x1, int y1,
                              int x2, int y2) {
  return {static_cast<std::uint8_t>(label),
          static_cast<std::uint8_t>(side),
          static_cast<std::int16_t>(y),
          static_cast<std::int8_t>(start),
          static_cast<std::int8_t>(end),
          {{static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0)},
           {static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1)},
           {static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2)}}};
}

// The tables of the mode groups differ only in the fourth label.
#define PLAYMENU_CALLOUTS(fourth)                                                                    \
  {                                                                                                  \
    Row(0, 0, 100, 5, 10, 160, 112, 182, 112, 232, 132),                                             \
        Row(11, 0, 130, 7, 12, 160, 142, 182, 150, 232, 150),                                        \
        Row(7, 0, 160, 9, 14, 160, 172, 182, 172, 228, 224),                                         \
        Row(fourth, 0, 220, 11, 16, 160, 232, 235, 232, 290, 228),                                   \
        Row(13, 0, 250, 13, 18, 160, 262, 230, 262, 277, 278),                                       \
        Row(8, 0, 280, 15, 20, 160, 292, 320, 292, 360, 278),                                        \
        Row(16, 1, 100, 5, 10, 480, 112, 460, 112, 408, 132),                                        \
        Row(12, 1, 130, 7, 12, 480, 142, 460, 150, 408, 150),                                        \
        Row(14, 1, 160, 9, 14, 480, 172, 460, 172, 408, 200),                                        \
        Row(9, 1, 220, 11, 16, 480, 232, 460, 212, 382, 228),                                        \
        Row(10, 1, 250, 13, 18, 480, 262, 460, 262, 436, 232),                                       \
        Row(15, 1, 280, 15, 20, 480, 292, 460, 292, 408, 254),                                       \
        Row(2, 1, 310, 17, 22, 480, 322, 460, 322, 352, 230), Row(255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) \
  }

const PlayMenuCallout kScore[] = PLAYMENU_CALLOUTS(4);
const PlayMenuCallout kMission[] = PLAYMENU_CALLOUTS(5);
const PlayMenuCallout kLeader[] = PLAYMENU_CALLOUTS(6);
const PlayMenuCallout kHoleSetting[] = PLAYMENU_CALLOUTS(3);
// Label 17 lies just past the captions, so DrawCallouts hides this fourth row but goes on to the
// rest; only 255 ends a table.
const PlayMenuCallout kNone[] = PLAYMENU_CALLOUTS(17);
#undef PLAYMENU_CALLOUTS

float TexW(const TexRecord* t) { return TexRecord_GetTexWidth(t); }
float TexH(const TexRecord* t) { return TexRecord_GetTexHeight(t); }

// A quad of four corners (in order round it) as two triangles, vertices v..v+5.
void PutQuadTriangles(CMenuPoly& poly, int v, const float (&corners)[4][2], std::uint32_t color) {
  // Corners 1 and 3 are the shared diagonal of both triangles.
  constexpr int kOrder[6] = {0, 1, 3, 1, 2, 3};
  for (int k = 0; k < 6; ++k) {
    const float p[3] = {corners[kOrder[k]][0] - 320.0f, corners[kOrder[k]][1] - 224.0f, kDepth};
    poly.SetXYZ(v + k, p);
    poly.SetColor32(v + k, color);
  }
}

// A leader segment from a to b as a thin quad along it in the darker grey, with a lighter quad of the
// same width beside it; the side is the one towards larger x and y, so that straight segments keep
// their pixel row or column.
void PutSegment(CMenuPoly& poly, int v, const std::int16_t* a, const std::int16_t* b) {
  const float dx = static_cast<float>(b[0] - a[0]), dy = static_cast<float>(b[1] - a[1]);
  const float length = std::hypot(dx, dy);
  // This default normal serves a segment of zero length, which would otherwise divide by zero.
  float nx = 0.0f, ny = 1.0f;
  if (length > 0.0f) {
    nx = -dy / length;
    ny = dx / length;
    // The mirrored sides need this flip. From (160, 112) to (182, 112) the normal is (0, 1); from
    // (480, 112) to (460, 112) it comes out as (0, -1) and is turned round, so both lines cover y
    // 112 to 114.
    if (nx + ny < 0.0f) {
      nx = -nx;
      ny = -ny;
    }
  }
  const float ax = a[0], ay = a[1], bx = b[0], by = b[1];
  const std::uint32_t colours[2] = {0x202020FFu, 0x404040FFu};
  for (int band = 0; band < 2; ++band) {
    const float o0 = static_cast<float>(band), o1 = o0 + 1.0f;
    const float corners[4][2] = {{ax + nx * o0, ay + ny * o0},
                                 {bx + nx * o0, by + ny * o0},
                                 {bx + nx * o1, by + ny * o1},
                                 {ax + nx * o1, ay + ny * o1}};
    PutQuadTriangles(poly, v + 6 * band, corners, colours[band]);
  }
}

}  // namespace

// The mode groups here are the same as in PlayMenuManual_ModePicture; a mode moved in one must
// move in the other, or caption and picture disagree.
const PlayMenuCallout* PlayMenuManual_Callouts(int mode) {
  switch (mode) {
    case 0:
    case 1:
    case 4:
    case 5:
      return kScore;
    case 7:
      return kMission;
    case 6:
    case 11:
      return kLeader;
    case 9:
      return kHoleSetting;
    default:
      return kNone;
  }
}

const char* PlayMenuManual_ModePicture(int mode) {
  switch (mode) {
    case 0:
    case 1:
    case 4:
    case 5:
      return "Manual_Score";
    case 6:
    case 11:
      return "Manual_Leader";
    case 7:
      return "Manual_Mission";
    case 9:
      return "Manual_HoleSetting";
    default:
      return "Manual_None";
  }
}

// Rises by 25.5 a step and is full from 10 on: counter 4 gives 102. When closing from 25, the fade
// therefore starts only in the last ten steps.
int PlayMenuManual_Alpha(int counter) {
  return counter <= 10 ? static_cast<int>(static_cast<float>(counter) * 25.5f) : 255;
}

const char* PlayMenuManual_Caption(int label) { return label >= 0 && label < 17 ? kCaption[label] : ""; }

CPlayMenuManual::CPlayMenuManual() {
  CreateItems(kSprites, 0, 2, 1);
  // The offsets are zero, so nothing travels through the slides; the labels get their movement
  // from the counter instead.
  for (int g = 0; g < GROUP_COUNT; ++g)
    for (int i = 0; i < m_nCount[g]; ++i) m_pSlide[g][i] = kSlide;
}

CPlayMenuManual::~CPlayMenuManual() {
  for (int i = 0; i < kSprites; ++i) {
    if (m_pSpriteTex[i]) Texture_Release(m_pSpriteTex[i]);
    m_pSpriteTex[i] = nullptr;
  }
  if (m_pPolyTex[0]) Texture_Release(m_pPolyTex[0]);
  m_pPolyTex[0] = nullptr;
}

void CPlayMenuManual::Load() {
  LoadCommon();
  m_pszModePicture = PlayMenuManual_ModePicture(PlayMenu_GameMode());
  MenuLayoutEntry table[kSprites] = {kSpriteTable[0], kSpriteTable[1], kSpriteTable[2]};
  table[kSpriteMode].name = m_pszModePicture;
  WithCommonPack([this, &table] {
    CInpaneCore::SetupSprites(m_pSprite, m_pSpriteTex, table, 0, kSprites);
    CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kPolyTable, 0, 2);
  });
}

void CPlayMenuManual::Open() {
  AttachRoot();
  // Checked at each opening, so a pad connected while the page is open changes the layout only
  // next time.
  PlayMenuManualPad = GetConnectedPadKind() == 3;
  if (PlayMenuManualPad) {
    m_RootNode.AddChild(&m_pSprite[kSpritePad]);
  } else {
    m_RootNode.AddChild(&m_pSprite[kSpriteKeyboard]);
    m_RootNode.AddChild(&m_pSprite[kSpriteMode]);
  }
  for (int i = 0; i < 2; ++i) m_RootNode.AddChild(&m_pPoly[i]);
  if (PlayMenuText) {
    // The text object is shared between pages, so it is taken off its former parent before joining
    // this page's root.
    PlayMenuText->Detach();
    m_RootNode.AddChild(PlayMenuText);
    PlayMenuText->ClearEntries();
  }
  Prepare();
}

void CPlayMenuManual::Prepare() {
  CPlayMenuCore::Prepare();
  m_nCounter = 0;
}

void CPlayMenuManual::OpeningStep() {
  Animate(false);
  ++m_nFrame;
  m_nCounter = std::min(m_nCounter + 1, kFullCounter);
  // Both the slides and the counter must finish, so input waits for at least 25 steps.
  if (IsAnimDone() && m_nCounter > 24) m_nState = STATE_OPEN;
}

void CPlayMenuManual::OpenTick() {
  if (PlayMenu_Pressed(5)) Leave(PLAYMENU_MAIN, 2);
}

void CPlayMenuManual::BeginClose() {
  CPlayMenuCore::BeginClose();
  // Closing starts from the full count, and ClosingStep needs 25 steps to bring it to 0 before it
  // hands over the next page.
  m_nCounter = kFullCounter;
  if (!PlayMenuFrameInstance) return;
  PlayMenuFrameInstance->SetNextGuideIcons(4, kTopGuide);
  PlayMenuFrameInstance->SetGuideMode(CPlayMenuFrame::GUIDE_CROSS);
}

void CPlayMenuManual::ClosingStep() {
  Animate(true);
  ++m_nFrame;
  m_nCounter = std::max(m_nCounter - 1, 0);
  if (IsAnimDone() && m_nCounter < 1) {
    PlayMenuRequestedPage = m_nNextPage;
    m_bClosed = true;
  }
}

void CPlayMenuManual::Refresh() {
  for (int i = 0; i < kSprites; ++i) {
    const PlayMenuVec2 d = m_pOffset[GROUP_SPRITE][i];
    m_pSprite[i].SetPos(kSpriteTable[i].x + d.x, kSpriteTable[i].y + d.y);
  }
  const auto alpha = static_cast<std::uint8_t>(PlayMenuManual_Alpha(m_nCounter));
  if (PlayMenuManualPad) {
    CMenuSprite& pad = m_pSprite[kSpritePad];
    pad.SetAlpha8(alpha);
    for (int k = 0; k < 3; ++k) pad.m_Matrix.m[k][k] = 1.2f;
    DrawCallouts();
  } else {
    m_pSprite[kSpriteKeyboard].SetAlpha8(alpha);
    // Without a pad there are no callouts, so zero counts keep both polys from drawing;
    // DrawCallouts sets them to -1 again.
    m_pPoly[0].m_nDrawCount = 0;
    m_pPoly[1].m_nDrawCount = 0;
  }
}

void CPlayMenuManual::DrawCallouts() {
  CMenuPoly& labels = m_pPoly[0];
  CMenuPoly& lines = m_pPoly[1];
  labels.m_nDrawCount = -1;
  lines.m_nDrawCount = -1;
  const TexRecord* back = m_pPolyTex[0];
  const PlayMenuCallout* table = PlayMenuManual_Callouts(PlayMenu_GameMode());
  for (int r = 0; r < kCallouts && table[r].label != 255; ++r) {
    const PlayMenuCallout& c = table[r];
    const int v = 24 * r;
    const bool shown = c.label < 17;
    // Progress t runs from 0 to 1 between start and end. With start 5, end 10 and counter 7 it is
    // 0.4, so a left label sits at x -102 with 68 pixels showing, and a right one starts at 572.
    float t = 1.0f;
    if (m_nCounter < c.start)
      t = 0.0f;
    else if (m_nCounter < c.end)
      t = static_cast<float>(m_nCounter - c.start) / static_cast<float>(c.end - c.start);
    // Leader lines appear only once their label has arrived. Until then, and for hidden rows, the
    // vertices get a colour with zero alpha, because the poly's draw count covers every row.
    if (!shown || m_nCounter < c.end) {
      for (int k = 0; k < 24; ++k) lines.SetColor32(v + k, 0x80808000u);
    } else {
      PutSegment(lines, v, c.points[0], c.points[1]);
      PutSegment(lines, v + 12, c.points[1], c.points[2]);
    }
    const float y = static_cast<float>(c.y);
    const float x0 = c.side == 0 ? kLabelW * t - kLabelW : 640.0f - kLabelW * t;
    const float p0[3] = {x0 - 320.0f, y - 224.0f, kDepth};
    const float p1[3] = {x0 + kLabelW - 320.0f, y + kLabelH - 224.0f, kDepth};
    // Hidden labels are pushed off the screen.
    const float off[3] = {-1000.0f, -1000.0f, kDepth};
    labels.SetXYZ(2 * r, shown ? p0 : off);
    labels.SetXYZ(2 * r + 1, shown ? p1 : off);
    // Right-hand labels use the second 24-texel band of the texture, below the left-hand one.
    const float v0 = c.side == 0 ? 0.5f : kLabelH + 0.5f;
    const float uv0[2] = {0.5f / TexW(back), v0 / TexH(back)};
    const float uv1[2] = {kLabelW / TexW(back), (v0 - 0.5f + kLabelH) / TexH(back)};
    labels.SetUV(2 * r, uv0);
    labels.SetUV(2 * r + 1, uv1);
    if (!shown || !PlayMenuText) continue;
    // Print applies the alignment: a left caption ends 10 pixels inside its label's right edge.
    PlayMenuText->SetAlignH(c.side == 0 ? 2 : 0);
    // The caption is tied to the moving edge: at t 0.4 a left one ends at x 58 and a right one
    // begins at 582.
    PlayMenuText->Print(c.side == 0 ? kLabelW * t - 10.0f : 640.0f - kLabelW * t + 10.0f, y + 2.0f, 0.0f,
                        "%s", kCaption[c.label]);
  }
}
