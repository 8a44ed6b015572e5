// The item pane: the icons of the equipped items, the queue of announcements and the announcement
// itself (the icon coming in, the banner growing, both fading).
#include "Game/Inpane/Sub/InpaneItem.h"

#include <cmath>
#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/Inpane/ColorFader.h"
#include "Game/Layout/ResultLayout.h"
#include "Game/Sound/RoundSoundServices.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"

namespace {

// No tween runs and nothing slides.
const MenuLayoutEntry kSpriteRow = {
    nullptr, 16, 356, 0, 0, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, {255, 255, 255, 255}};

// The order must follow POLY_BANNER, POLY_ICON. The icon row names the banner's picture only as a
// start, because UpdateDisplay sets the item's own texture before the icon is shown.
const PolyLayoutEntry kPolyRows[CInpaneItem::kPolys] = {
    {"Inpane_Level", 0, 0, 128, 32, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, 6, 1},
    {"Inpane_Level", 0, 0, 96, 80, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, 6, 1},
};

// One announcement in ticks: the icon comes in up to 20, the banner grows until 50, both stand
// until 100 and fade until 120, when OpenTick moves the queue on.
constexpr int kSoundFrame = 20;
constexpr int kShownEnd = 100;
constexpr int kEnd = 120;
// This is 5/8 of pi, or 112.5 degrees, so a sine driven by it reaches 1 at four fifths of the way
// and falls back to 0.924. That gives the icon and the banner a slight overshoot before they
// settle.
constexpr float kQuarter = 1.9634955f;
// Centred screen coordinates of the announcement.
constexpr float kIconY = 64.0f, kIconRest = 180.0f, kIconHalfW = 48.0f, kIconHalfH = 40.0f;
constexpr float kBannerX = 264.0f, kBannerY = 64.0f;

// Each poly here is a sprite of two vertices, its opposite corners in centred screen coordinates.
void SetCorners(CMenuPoly& poly, float x0, float y0, float x1, float y1) {
  const float a[3] = {x0, y0, kInpaneDepth}, b[3] = {x1, y1, kInpaneDepth};
  poly.SetXYZ(0, a);
  poly.SetXYZ(1, b);
}

void SetColour(CMenuPoly& poly, std::uint32_t rgba) {
  poly.SetColor32(0, rgba);
  poly.SetColor32(1, rgba);
}

// Alpha is the lowest byte of the packed colour, and the mask keeps a larger value from spilling
// into blue.
std::uint32_t White(int alpha) { return 0xFFFFFF00u | static_cast<std::uint32_t>(alpha & 0xFF); }

}  // namespace

CInpaneCore* InpaneItem_Make() { return GAME_NEW CInpaneItem; }

// One sprite, two polys and one group state. The loops in this class and the counts given to
// DetachDrawNodes depend on these numbers.
CInpaneItem::CInpaneItem() { AllocItems(1, 0, kPolys, 1); }

CInpaneItem::~CInpaneItem() {
  // The nodes leave the scene before their textures are released, so nothing still being drawn
  // points at a freed picture.
  Hide();
  Texture_Release(m_pSpriteTex[0]);
  m_pSpriteTex[0] = nullptr;
  for (int i = 0; i < kPolys; ++i) {
    Texture_Release(m_pPolyTex[i]);
    m_pPolyTex[i] = nullptr;
  }
  for (TexRecord*& t : m_ItemTex) {
    Texture_Release(t);
    t = nullptr;
  }
}

// Without a game state the banner is still set up, but the icon textures stay as they were.
void CInpaneItem::Load() {
  SetupSprites(m_pSprite, m_pSpriteTex, &kSpriteRow, 0, 1);
  CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kPolyRows, 0, kPolys);
  SetupUVs();
  if (!g_pGameState) return;
  // The icons come from the mounted archives, not from the display's pack; those of the player on
  // turn now serve the whole round.
  CPackDir* pack = g_FileDevice.m_pCurPack;
  // Cleared only for the loop and put back after it. An early return added in between would leave
  // later loads without their pack.
  g_FileDevice.m_pCurPack = nullptr;
  const CPlayerState& player = g_pGameState->m_Round.GetCurrentPlayer();
  for (int k = 0; k < kQueue; ++k) {
    // The code is padded to three digits, so item 7 loads item007.tm2. The same number goes into
    // the texture's name.
    const int n = MasterData::GetItemCode(player.m_asItem[k]);
    char file[48], name[48];
    std::snprintf(file, sizeof file, "item/sprite/item%03d.tm2", n);
    std::snprintf(name, sizeof name, "InpaneItem::item%03d", n);
    // Releasing first lets Load run again, for example for another player, without keeping the old
    // icons.
    Texture_Release(m_ItemTex[k]);
    m_ItemTex[k] = Texture_Load(file, name);
  }
  g_FileDevice.m_pCurPack = pack;
}

void CInpaneItem::SetupUVs() {
  const float b0[2] = {0.0f, 0.0f}, b1[2] = {1.0f, 1.0f};
  m_pPoly[POLY_BANNER].SetUV(0, b0);
  m_pPoly[POLY_BANNER].SetUV(1, b1);
  // The 96 x 80 upper left part of a 128 x 128 icon.
  const float i0[2] = {1.0f / 256.0f, 1.0f / 256.0f}, i1[2] = {0.75f, 0.625f};
  // 1/256 is half a texel of a 128 wide icon and keeps the edge from bleeding. 0.75 is 96/128 and
  // 0.625 is 80/128.
  m_pPoly[POLY_ICON].SetUV(0, i0);
  m_pPoly[POLY_ICON].SetUV(1, i1);
}

// Hide comes first so that showing an open pane does not attach its nodes twice.
void CInpaneItem::Show() {
  Hide();
  Open();
  // One step above the other small panes.
  m_RootNode.SetPriority(5000);
  m_RootNode.Set(0, 0, 1);
  // An invisible pane still builds its own node tree below but is not hung into the HUD.
  if (m_bVisible)
    if (CSceneNode* hud = GetHudNode()) hud->AddChild(&m_RootNode);
  m_SubNode.SetPriority(10000);
  m_SubNode.Set(0, 1, 2);
  m_RootNode.AddChild(&m_SubNode);
  m_RootNode.AddChild(&m_pSprite[0]);
  for (int i = 0; i < kPolys; ++i) m_RootNode.AddChild(&m_pPoly[i]);
}

void CInpaneItem::Hide() { DetachDrawNodes(1, 0, kPolys); }

// Leaves the queue and its frame counters alone. AddItem relies on this, as it queues the item
// before calling Show.
void CInpaneItem::Open() {
  m_bClosed = 0;
  m_nState = STATE_OPENING;
  m_nFrame = 0;
  m_pSpriteTween[0] = 10;
  m_pStateTween[0] = 10;
  for (int i = 0; i < kPolys; ++i) m_pPolyTween[i] = 10;
  ResetSlides();
}

void CInpaneItem::ResetSlides() {
  m_pState[0].SetTiming(0.0f, 0.0f, 0.0f);
  m_pStateOfs[0] = {};
  PlaceSprite(0);
  m_pSpriteOfs[0] = {};
  m_pSprite[0].SetTiming(kSpriteRow.inStart, kSpriteRow.outStart, kSpriteRow.frames);
  for (int i = 0; i < kPolys; ++i) {
    m_pPolyOfs[i] = {};
    m_pPoly[i].SetTiming(kPolyRows[i].inStart, kPolyRows[i].outStart, kPolyRows[i].frames);
  }
}

void CInpaneItem::PlaceSprite(std::int16_t i) {
  CMenuSprite& s = m_pSprite[i];
  s.SetPos(kSpriteRow.x, kSpriteRow.y);
  s.SetColor(CColor(static_cast<int>(kSpriteRow.color[0]), kSpriteRow.color[1], kSpriteRow.color[2],
                    kSpriteRow.color[3]));
  MenuItem_SetDepth(&s, kSpriteRow.depth);
}

// Only restarts the timings. STATE_CLOSING has to be set by the caller, as OpenTick does.
void CInpaneItem::Close() {
  m_nFrame = 0;
  m_pState[0].SetTiming(0.0f, 0.0f, 0.0f);
  m_pSprite[0].SetTiming(kSpriteRow.inStart, kSpriteRow.outStart, kSpriteRow.frames);
  for (int i = 0; i < kPolys; ++i)
    m_pPoly[i].SetTiming(kPolyRows[i].inStart, kPolyRows[i].outStart, kPolyRows[i].frames);
}

void CInpaneItem::Animate(bool closing) {
  StepTween(m_pState[0], m_pStateTween[0], m_pStateOfs[0], {}, m_nFrame, closing);
  StepTween(m_pSprite[0], m_pSpriteTween[0], m_pSpriteOfs[0], {}, m_nFrame, closing);
  for (int i = 0; i < kPolys; ++i)
    StepTween(m_pPoly[i], m_pPolyTween[i], m_pPolyOfs[i], {}, m_nFrame, closing);
}

bool CInpaneItem::IsAnimDone() {
  if (m_pState[0].m_fRemaining > 0.0f || m_pSprite[0].m_fRemaining > 0.0f) return false;
  for (int i = 0; i < kPolys; ++i)
    if (m_pPoly[i].m_fRemaining > 0.0f) return false;
  return true;
}

// Takes the first free place, so items are announced in the order they came. The same slot may be
// queued twice and is then announced twice.
void CInpaneItem::AddItem(int slot) {
  for (int i = 0; i < kQueue; ++i) {
    if (m_nItemQueue[i] != kEmpty) continue;
    m_nItemQueue[i] = slot;
    m_nItemFrame[i] = 0;
    // An open pane needs no Show, since OpenTick picks the item up once it reaches the front.
    if (m_bClosed) Show();
    return;
  }
}

// Unlike the end of an announcement, this detaches the nodes at once and does not call Close, so
// the timings are not restarted.
void CInpaneItem::ClearItems() {
  Hide();
  for (int i = 0; i < kQueue; ++i) {
    m_nItemQueue[i] = kEmpty;
    m_nItemFrame[i] = 0;
  }
  for (int i = 0; i < kPolys; ++i) m_pPoly[i].CMenuItemState::SetVisible(0);
  m_nState = STATE_CLOSING;
}

void CInpaneItem::OpenTick() {
  // Only the front item ages; those behind it keep frame 0 until they move up.
  if (m_nItemQueue[0] == kEmpty) return;
  ++m_nItemFrame[0];
  // Plays once, on the tick the banner begins to grow.
  if (m_nItemFrame[0] == kSoundFrame) GameSe_ItemPane();
  if (m_nItemFrame[0] < kEnd) return;
  for (int i = 0; i + 1 < kQueue; ++i) {
    m_nItemQueue[i] = m_nItemQueue[i + 1];
    m_nItemFrame[i] = m_nItemFrame[i + 1];
  }
  // If this was the last item the pane stays open with nothing to draw, and the next AddItem
  // starts without a new Show.
  m_nItemQueue[kQueue - 1] = kEmpty;
  m_nItemFrame[kQueue - 1] = 0;
  // The next item waits until the pane is shown again.
  if (m_nItemQueue[0] != kEmpty) {
    for (int i = 0; i < kPolys; ++i) m_pPoly[i].CMenuItemState::SetVisible(0);
    m_nState = STATE_CLOSING;
    Close();
  }
}

// Runs after the tweens, whose offset is added to the sprite here. The polys get plain row
// positions, because UpdateDisplay works out their corners from the frame counter.
void CInpaneItem::Refresh() {
  m_pSprite[0].SetPos(kSpriteRow.x + m_pSpriteOfs[0].x, kSpriteRow.y + m_pSpriteOfs[0].y);
  for (int i = 0; i < kPolys; ++i)
    m_pPolyPos[i] = {static_cast<float>(kPolyRows[i].x), static_cast<float>(kPolyRows[i].y)};
  UpdateDisplay();
}

void CInpaneItem::UpdateDisplay() {
  CMenuPoly& icon = m_pPoly[POLY_ICON];
  CMenuPoly& banner = m_pPoly[POLY_BANNER];
  const int slot = m_nItemQueue[0];
  // kEmpty equals kQueue, so the range test covers it as well. A slot outside 0 to 3 hides both
  // polys rather than reading past the icon table.
  if (slot == kEmpty || slot < 0 || slot >= kQueue) {
    icon.CMenuItemState::SetVisible(0);
    banner.CMenuItemState::SetVisible(0);
    return;
  }
  icon.SetTexture(m_ItemTex[slot]);
  const int t = m_nItemFrame[0];
  if (t < kSoundFrame) {
    // In from the right edge, through x 180 at frame 16.
    const float x = 320.0f - 140.0f * std::sin(static_cast<float>(t) * 0.05f * kQuarter);
    // The centre is at x 320 on frame 0, at 180 on frame 16 and near 186 on frame 19. From frame
    // 20 on it is held at 180.
    SetCorners(icon, x - kIconHalfW, kIconY - kIconHalfH, x + kIconHalfW, kIconY + kIconHalfH);
    // Alpha rises with the slide: 0 on frame 0, 127 on frame 10 and 242 on frame 19.
    SetColour(icon, White(t * 255 / 20));
    icon.CMenuItemState::SetVisible(1);
    banner.CMenuItemState::SetVisible(0);
    return;
  }
  SetCorners(icon, kIconRest - kIconHalfW, kIconY - kIconHalfH, kIconRest + kIconHalfW, kIconY + kIconHalfH);
  CColor cycle;
  GetCycleColor(&cycle, 0);
  if (t < kShownEnd) {
    SetColour(icon, White(255));
    const float f = t < 50 ? static_cast<float>(t - 20) * 0.033333335f : 1.0f;
    // Half the banner's scale. On frame 44 it peaks at 0.535, a half width of 68.5, and from frame
    // 50 it stays at 0.494, about 63.3. The fade uses 64, so the step between the two phases is
    // hardly seen.
    const float s = 0.535f * std::sin(f * kQuarter);
    SetCorners(banner, kBannerX - 128.0f * s, kBannerY - 32.0f * s, kBannerX + 128.0f * s,
               kBannerY + 32.0f * s);
    cycle.SetAlphaByte(255);
  } else {
    // Goes from 255 on frame 100 to 12 on frame 119. OpenTick removes the item at 120, so the
    // value does not turn negative.
    const int alpha = (kEnd - t) * 255 / 20;
    SetColour(icon, White(alpha));
    SetCorners(banner, kBannerX - 64.0f, kBannerY - 16.0f, kBannerX + 64.0f, kBannerY + 16.0f);
    // The cycling colour supplies only red, green and blue; its alpha is replaced so that banner
    // and icon fade together.
    cycle.SetAlphaByte(static_cast<std::uint8_t>(alpha));
  }
  SetColour(banner, cycle.ToPacked());
  icon.CMenuItemState::SetVisible(1);
  banner.CMenuItemState::SetVisible(1);
}
