// The menu's frame: bands, lines and title sliding in and out, and the guide row's fades.
#include "Game/PlayMenu/PlayMenuFrame.h"

#include <algorithm>
#include <cstdio>

#include "Game/Inpane/InpaneCore.h"
#include "Game/Layout/ResultLayout.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexSize.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"

// Slides and draws the decoration around the menu's pages. The four rectangles share one primitive
// item, so they borrow the slides of the state group, while the title uses its own in the
// primitive group. Refresh rebuilds the quads from the tables plus the offsets that Animate has
// moved. Beside the slides, TickGuide runs a counter between 0 and 20 that DrawGuide turns into
// the opacity of the guide icons, and closing ends only when the slides and this counter are both
// done.
CPlayMenuFrame* PlayMenuFrameInstance = nullptr;

namespace {

// Positions are in pixels from the top left of a 640 by 448 screen; Refresh moves them to a
// centred origin.
struct Rect {
  std::int16_t x, y, w, h;
  float in, out, frames;
  std::uint32_t color;
  float homeX;
};
// The bands are 224 high but mostly off screen: the top one ends at -167 + 224 = 57 and the bottom
// one starts at 391, so each shows 57 pixels. Their neighbours slide in from opposite sides.
constexpr Rect kRects[4] = {
    {0, -167, 640, 224, 0, 20, 10, 0x000000FFu, -640.0f},
    {0, 391, 640, 224, 0, 20, 10, 0x000000FFu, 640.0f},
    {0, 38, 640, 6, 10, 10, 10, 0x6EAEBAFFu, -640.0f},
    {0, 44, 640, 6, 15, 10, 5, 0xDAB23CFFu, 640.0f},
};

// Primitives 1 to 8 are the icon slots, so the gap between kPolyIcon and kPolyTitle must stay
// equal to kGuideMax.
enum { kPolyRects = 0, kPolyIcon = 1, kPolyTitle = 9, kPolys = 10 };

// Entries are found by primitive index and must keep the order of the enum above.
const PolyLayoutEntry kPolyTable[kPolys] = {
    {nullptr, 0, 0, 640, 448, 4.9f, 10, 10, 10, 0, 0xFFFFFFFFu, 6, 4},
    {"Frame_Icon01", 0, 0, 32, 32, 5.0f, 10, 0, 10, 0, 0xFFFFFFFFu, 6, 1},
    {"same", 0, 0, 32, 32, 5.0f, 10, 0, 10, 0, 0xFFFFFFFFu, 6, 1},
    {"same", 0, 0, 32, 32, 5.0f, 10, 0, 10, 0, 0xFFFFFFFFu, 6, 1},
    {"same", 0, 0, 32, 32, 5.0f, 10, 0, 10, 0, 0xFFFFFFFFu, 6, 1},
    {"same", 0, 0, 32, 32, 5.0f, 10, 0, 10, 0, 0xFFFFFFFFu, 6, 1},
    {"same", 0, 0, 32, 32, 5.0f, 10, 0, 10, 0, 0xFFFFFFFFu, 6, 1},
    {"same", 0, 0, 32, 32, 5.0f, 10, 0, 10, 0, 0xFFFFFFFFu, 6, 1},
    {"same", 0, 0, 32, 32, 5.0f, 10, 0, 10, 0, 0xFFFFFFFFu, 6, 1},
    {"Title_BestBall", 16, 16, 248, 24, 5.0f, 10, 0, 10, 0, 0xD9D9D9FFu, 6, 1},
};
constexpr float kTitleHomeX = -300.0f;

constexpr const char* kModeName[13] = {"Stroke", "Match",      "BestBall",  "FourSome", "SuddenDeath",
                                       "Skins",  "Tournament", "Mission",   "Survival", "Training",
                                       "Vtr",    "Tournament", "CourseEdit"};
// Indexed by mode like kModeName; a new mode needs an entry in both tables and a higher limit in
// the two functions that read them.
constexpr int kTitleWidth[13] = {112, 176, 248, 248, 208, 192, 200, 119, 144, 224, 56, 200, 224};

constexpr std::int32_t kTopGuide[4] = {0, 11, 3, 10};
constexpr float kDepth = kInpaneDepth;

float TexWidth(const TexRecord* t) { return TexRecord_GetTexWidth(t); }
float TexHeight(const TexRecord* t) { return TexRecord_GetTexHeight(t); }

// Quad q owns vertices 2q and 2q + 1 as opposite corners; quad 3 uses 6 and 7.
void PutQuad(CMenuPoly& poly, int q, float x0, float y0, float x1, float y1) {
  const float p0[3] = {x0, y0, kDepth}, p1[3] = {x1, y1, kDepth};
  poly.SetXYZ(2 * q, p0);
  poly.SetXYZ(2 * q + 1, p1);
}

// The count is held between 0 and kGuideMax, a null list counts as empty, and unused places are
// filled with -1, which DrawGuide and DrawGuideIcons test for.
void CopyList(int count, const std::int32_t* list, std::int32_t* outCount, std::int32_t* out) {
  const int n = list ? std::clamp(count, 0, CPlayMenuFrame::kGuideMax) : 0;
  for (int k = 0; k < CPlayMenuFrame::kGuideMax; ++k) out[k] = k < n ? list[k] : -1;
  *outCount = n;
}

}  // namespace

// A mode outside 0 to 12 falls back to the entry of mode 0, here and for the width.
const char* PlayMenuModeName(int mode) { return mode >= 0 && mode < 13 ? kModeName[mode] : kModeName[0]; }

int PlayMenuTitleWidth(int mode) { return mode >= 0 && mode < 13 ? kTitleWidth[mode] : kTitleWidth[0]; }

int PlayMenuGuideIconWidth(int id) {
  if (id >= 0 && id <= 3) return 32;
  if (id >= 4 && id <= 9) return 56;
  if (id == 10) return 28;
  if (id == 11) return 30;
  if (id == 12) return 78;
  return 0;
}

int PlayMenuGuideIconHeight(int id) { return id >= 0 && id <= 9 ? 32 : id <= 12 ? 24 : 0; }

CPlayMenuFrame::CPlayMenuFrame() {
  CreateItems(0, 0, kPolys, 4);
  for (int k = 0; k < 4; ++k)
    m_pSlide[GROUP_STATE][k] = {kRects[k].in, kRects[k].out, kRects[k].frames, {kRects[k].homeX, 0.0f}};
  for (int i = 0; i < kPolys; ++i) {
    const PolyLayoutEntry& e = kPolyTable[i];
    // Only the title has a home offset; the icons stay in place and fade instead.
    m_pSlide[GROUP_POLY][i] = {e.inStart, e.outStart, e.frames, {i == kPolyTitle ? kTitleHomeX : 0.0f, 0.0f}};
  }
  CopyList(0, nullptr, &m_nShownCount, m_anShown);
  CopyList(0, nullptr, &m_nPendingCount, m_anPending);
  PlayMenuFrameInstance = this;
}

CPlayMenuFrame::~CPlayMenuFrame() {
  // The pointer is cleared only if it still names this frame, so a frame created later stays
  // registered.
  if (PlayMenuFrameInstance == this) PlayMenuFrameInstance = nullptr;
  // The base frees the slot arrays but not the textures in them, so they are released here, while
  // the arrays still exist.
  for (int i = 0; i < kPolys; ++i) {
    if (m_pPolyTex[i]) Texture_Release(m_pPolyTex[i]);
    m_pPolyTex[i] = nullptr;
  }
  for (TexRecord*& icon : m_apIcon) {
    if (icon) Texture_Release(icon);
    icon = nullptr;
  }
}

void CPlayMenuFrame::Load() {
  LoadCommon();
  WithCommonPack([this] {
    CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kPolyTable, 0, kPolys);
    char name[48];
    std::snprintf(name, sizeof name, "Title_%s", PlayMenuModeName(PlayMenu_GameMode()));
    // Replaces the title the table names with the one of the current mode, for example
    // "Title_Match" for mode 1.
    LoadPolyTexture(m_pPoly, m_pPolyTex, kPolyTable, kPolyTitle, name);
    SetupColors();
    for (int id = 0; id < kIcons; ++id) {
      char key[32], file[40];
      std::snprintf(key, sizeof key, "Frame_Icon%02d", id);
      std::snprintf(file, sizeof file, "%s.tm2", key);
      if (m_apIcon[id]) Texture_Release(m_apIcon[id]);
      m_apIcon[id] = Texture_Load(file, key);
    }
  });
}

void CPlayMenuFrame::SetupColors() {
  // The colour goes to the second vertex of each quad, numbered as in PutQuad.
  for (int k = 0; k < 4; ++k) m_pPoly[kPolyRects].SetColor32(2 * k + 1, kRects[k].color);
  const TexRecord* title = m_pPolyTex[kPolyTitle];
  const float uv0[2] = {0.0f, 0.0f};
  // Only the part of the texture that holds the title is shown: 176 pixels of a 256 wide texture
  // end at 0.6875.
  const float uv1[2] = {static_cast<float>(PlayMenuTitleWidth(PlayMenu_GameMode())) / TexWidth(title),
                        24.0f / TexHeight(title)};
  m_pPoly[kPolyTitle].SetUV(0, uv0);
  m_pPoly[kPolyTitle].SetUV(1, uv1);
}

void CPlayMenuFrame::Open() {
  AttachRoot();
  for (int i = 0; i < kPolys; ++i) m_RootNode.AddChild(&m_pPoly[i]);
  Prepare();
}

void CPlayMenuFrame::Prepare() {
  // The base arms the slides and sets the opening state; the guide row is then reset, so each
  // opening starts with the same four icons.
  CPlayMenuCore::Prepare();
  SetGuideIcons(4, kTopGuide);
  SetGuideMode(GUIDE_FADE_IN);
}

void CPlayMenuFrame::OpeningStep() {
  Animate(false);
  ++m_nFrame;
  TickGuide();
  if (IsAnimDone()) m_nState = STATE_OPEN;
}

void CPlayMenuFrame::ClosingStep() {
  Animate(true);
  ++m_nFrame;
  TickGuide();
  // Unlike the base, no page is requested here; the pages do that. The fade must also have reached
  // 0.
  if (IsAnimDone() && m_nGuideCounter == 0) m_bClosed = true;
}

void CPlayMenuFrame::BeginClose() { CPlayMenuCore::BeginClose(); }

void CPlayMenuFrame::SetGuideIcons(int count, const std::int32_t* list) {
  CopyList(count, list, &m_nShownCount, m_anShown);
  CopyList(count, list, &m_nPendingCount, m_anPending);
}

// Changes only the waiting list; it becomes visible when a GUIDE_CROSS reaches its swap.
void CPlayMenuFrame::SetNextGuideIcons(int count, const std::int32_t* list) {
  CopyList(count, list, &m_nPendingCount, m_anPending);
}

void CPlayMenuFrame::SetGuideMode(int mode) {
  m_nGuideMode = mode;
  switch (mode) {
    case GUIDE_FADE_IN:
      m_nGuideCounter = 0;
      m_bSwapped = true;
      break;
    case GUIDE_FADE_OUT:
      // Fading the guide out also closes the whole frame, so this mode takes the place of Leave.
      m_nState = STATE_CLOSING;
      BeginClose();
      m_nGuideCounter = 20;
      m_bSwapped = false;
      break;
    case GUIDE_CROSS:
    case GUIDE_SHOWN:
      m_nGuideCounter = 20;
      m_bSwapped = false;
      break;
    default:
      break;
  }
}

void CPlayMenuFrame::TickGuide() {
  switch (m_nGuideMode) {
    case GUIDE_FADE_IN:
      m_nGuideCounter = std::min(m_nGuideCounter + 1, 20);
      break;
    case GUIDE_FADE_OUT:
      m_nGuideCounter = std::max(m_nGuideCounter - 1, 0);
      break;
    case GUIDE_CROSS:
      // A cross-fade takes 40 ticks: 20 down, the swap to the waiting list at 0, then 20 up, after
      // which the mode becomes GUIDE_SHOWN.
      if (!m_bSwapped) {
        m_nGuideCounter = std::max(m_nGuideCounter - 1, 0);
        if (m_nGuideCounter == 0) {
          m_bSwapped = true;
          m_nShownCount = m_nPendingCount;
          std::copy(m_anPending, m_anPending + kGuideMax, m_anShown);
        }
      } else {
        m_nGuideCounter = std::min(m_nGuideCounter + 1, 20);
        if (m_nGuideCounter == 20) m_nGuideMode = GUIDE_SHOWN;
      }
      break;
    case GUIDE_SHOWN:
      m_nGuideCounter = 20;
      break;
    default:
      break;
  }
}

int CPlayMenuFrame::GetGuideWidth() const {
  int total = 0;
  // Gaps are 5 after an even place and 10 after an odd one, which sets the icons in pairs. The
  // list 0, 11, 3, 10 gives 32+5 + 30+10 + 32+5 + 28+10 = 152, the last gap included.
  for (int k = 0; k < m_nShownCount; ++k)
    total += PlayMenuGuideIconWidth(m_anShown[k]) + (k % 2 == 0 ? 5 : 10);
  return total;
}

void CPlayMenuFrame::DrawGuide() {
  if (m_nShownCount < 1 || m_anShown[0] == -1) return;
  if (m_nGuideMode == GUIDE_SHOWN) {
    DrawGuideIcons(1.0f);
  } else if (m_nGuideCounter > 9) {
    // Opacity runs from 0 at counter 10 to 1 at 20, so 15 gives 0.5. Below 10 nothing is updated;
    // a fading row has already been given opacity 0 at 10.
    DrawGuideIcons(static_cast<float>(m_nGuideCounter - 10) * 0.1f);
  }
}

void CPlayMenuFrame::DrawGuideIcons(float alpha) {
  // Half the width to the left of the centre, cut to a whole pixel: 152 starts at -76.
  float x = static_cast<float>(static_cast<int>(static_cast<float>(GetGuideWidth()) * -0.5f));
  const auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
  for (int k = 0; k < m_nShownCount; ++k) {
    const int id = m_anShown[k];
    const float gap = k % 2 == 0 ? 5.0f : 10.0f;
    if (id >= kIcons) {
      // An id without a picture has width 0, so it takes just its gap, as GetGuideWidth counted
      // it.
      x += gap;
      continue;
    }
    if (id < 0) continue;
    TexRecord* texture = m_apIcon[id];
    if (!texture) return;
    // The slot follows the place in the list, not the icon id, so the same icon may appear twice.
    CMenuPoly& icon = m_pPoly[kPolyIcon + k];
    const float w = static_cast<float>(PlayMenuGuideIconWidth(id));
    const float h = static_cast<float>(PlayMenuGuideIconHeight(id));
    icon.SetVisible(1);
    icon.SetTexture(texture);
    icon.SetColorAll(0xFFFFFF00u | a);
    // The row is centred on 192 below the middle, which is 416 from the top and inside the bottom
    // band.
    PutQuad(icon, 0, x, 192.0f - h / 2, x + w, 192.0f + h / 2);
    const float uv0[2] = {0.5f / TexWidth(texture), 0.5f / TexHeight(texture)};
    const float uv1[2] = {w / TexWidth(texture), h / TexHeight(texture)};
    icon.SetUV(0, uv0);
    icon.SetUV(1, uv1);
    x += w + gap;
  }
  // Hides the slots a longer list used before.
  for (int k = m_nShownCount; k < kGuideMax; ++k) m_pPoly[kPolyIcon + k].SetVisible(0);
}

void CPlayMenuFrame::Refresh() {
  CMenuPoly& rects = m_pPoly[kPolyRects];
  for (int k = 0; k < 4; ++k) {
    const Rect& r = kRects[k];
    // 320 and 224 are half the screen, giving a centred origin. The top band starts at 0 - 640 -
    // 320 = -960 and comes to rest at -320.
    const float x = r.x + m_pOffset[GROUP_STATE][k].x - 320.0f;
    const float y = r.y + m_pOffset[GROUP_STATE][k].y - 224.0f;
    PutQuad(rects, k, x, y, x + r.w, y + r.h);
  }
  const PolyLayoutEntry& t = kPolyTable[kPolyTitle];
  const float tx = t.x + m_pOffset[GROUP_POLY][kPolyTitle].x - 320.0f;
  const float ty = t.y + m_pOffset[GROUP_POLY][kPolyTitle].y - 224.0f;
  PutQuad(m_pPoly[kPolyTitle], 0, tx, ty, tx + static_cast<float>(PlayMenuTitleWidth(PlayMenu_GameMode())),
          ty + 24.0f);
  DrawGuide();
}
