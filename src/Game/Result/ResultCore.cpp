// The result screen base: construction and release of its items, the per-frame step, the standard
// opening and closing bodies, the standard slide of sprites, text placements and primitive items,
// the layer nodes under the round's 2D pass, and the controller test every screen confirms with.
#include "Game/Result/ResultCore.h"

#include <initializer_list>

#include "Game/Camera/CameraRound.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Utillty/PadManager.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

// Runs a screen's life as a state machine: Update performs the step for m_nState, then Refresh.
// AllocItems stores the screen's tables and counts, and the Standard bodies loop over those
// counts: StandardOpen sets timings and start offsets, StandardAnimate moves the offsets frame by
// frame, and StandardIsAnimDone tells the opening and closing steps when to end. A finished
// closing passes its successor on through ResultRequestedScreen. AllocItems must therefore come
// before the first showing.
std::int32_t ResultRequestedScreen = RESULT_SCORECARD;

namespace {

struct Rgba {
  int r, g, b, a;
};
constexpr Rgba kColorSet[CResultCore::kColors] = {
    {38, 38, 38, 255},   {38, 38, 38, 0},    {217, 217, 217, 255}, {217, 217, 217, 0},
    {0, 0, 0, 153},      {194, 17, 20, 160}, {29, 125, 180, 160},  {24, 145, 80, 160},
    {140, 22, 135, 160}, {237, 72, 34, 160}, {166, 166, 166, 255},
};

// Takes the pointer by reference so the member itself becomes null; a second release then deletes
// null, which does nothing.
template <class T>
void FreeArray(T*& array) {
  delete[] array;
  array = nullptr;
}

CSceneNode* HudNode() {
  ICameraRound* round = GetCameraRound();
  return round ? round->GetCameraNode(1) : nullptr;
}

// One frame of an item's slide; the shared tween of the 2D pages.
void Slide(CMenuItemState& state, std::int16_t& step, InpaneVec2& offset, const InpaneVec2* start, int i,
           int frame, int direction) {
  // A layout without a start table slides from a zero offset.
  const InpaneVec2 from = start ? start[i] : InpaneVec2{};
  const float y = offset.y;
  CInpaneCore::StepTween(state, step, offset, from, frame, direction != 0);
  // Only the horizontal offset slides; a vertical start stays where the opening put it.
  offset.y = y;
}

}  // namespace

std::int32_t AnyPadPressed(int button) {
  if (button < 0 || button >= PAD_BUTTON_COUNT) return 0;
  // The first counter above 0 wins, not the smallest: with one pad at 20 and a later one at 1 the
  // answer is 20.
  for (const CPad& pad : g_PadManager.pads)
    if (pad.IsReady() && pad.buttons[button] > 0) return pad.buttons[button];
  return 0;
}

CResultCore::CResultCore() {
  for (int i = 0; i < kColors; ++i)
    m_Color[i].SetBytes(kColorSet[i].r, kColorSet[i].g, kColorSet[i].b, kColorSet[i].a);
  Init();
}

CResultCore::~CResultCore() {
  // Leaves the task list before the arrays are freed, so no further step can reach them.
  CPriorityList::Unlink(this);
  ReleaseItems();
}

void CResultCore::Init() {
  // Closing together with m_bClosed is the idle state: Update skips ClosingStep until an opening
  // clears the flag.
  m_nState = STATE_CLOSING;
  m_nFrame = 0;
  m_bClosed = 1;
  m_bFirstShow = 1;
  m_nNextScreen = RESULT_FINISHED;
  m_LayerBegin.Set(0, 0, 1);
  m_LayerBegin.SetPriority(-5000);
  m_LayerEnd.Set(0, 1, 2);
  m_LayerEnd.SetPriority(5000);
}

// m_Layout keeps its counts, so no Standard body may run after this until AllocItems has filled
// the arrays again. For textures only the arrays of pointers go, not the records they point to.
void CResultCore::ReleaseItems() {
  FreeArray(m_pSprite);
  FreeArray(m_pText);
  FreeArray(m_pPoly);
  FreeArray(m_pSpriteTex);
  FreeArray(m_pPolyTex);
  FreeArray(m_pTextState);
  // The list holds the addresses of the members, so FreeArray clears the members and not copies of
  // them.
  for (InpaneVec2** array : {&m_pSpriteOfs, &m_pTextOfs, &m_pPolyOfs, &m_pTextPos, &m_pPolyPos})
    FreeArray(*array);
  for (std::int16_t** array : {&m_pSpriteStep, &m_pTextStep, &m_pPolyStep}) FreeArray(*array);
}

std::uint32_t CResultCore::GetPlayerColor(int p) const {
  if (p < -1 || p > 3) return 0xFFFFFFFFu;
  // Player -1 takes entry 9 and players 0 to 3 take 5 to 8; player 2, for example, gets entry 7,
  // {24, 145, 80, 160}. Reordering kColorSet changes these colours.
  return m_Color[p == -1 ? 9 : p + 5].ToPacked();
}

void CResultCore::Update() {
  switch (m_nState) {
    case STATE_OPENING:
      OpeningStep();
      break;
    case STATE_OPEN:
      OpenTick();
      break;
    case STATE_CLOSING:
      // Without this test a closed screen would write its m_nNextScreen into ResultRequestedScreen
      // again on each frame.
      if (!m_bClosed) ClosingStep();
      break;
    default:
      break;
  }
  // Comes after the step so that drawing uses the offsets of this frame.
  Refresh();
}

void CResultCore::OpeningStep() {
  // Animate sees the frame number before it is raised, so the first step of an opening runs with
  // frame 0. A screen that keeps the base IsAnimDone is open after this one step.
  Animate(0);
  ++m_nFrame;
  if (IsAnimDone()) m_nState = STATE_OPEN;
}

void CResultCore::ClosingStep() {
  Animate(1);
  ++m_nFrame;
  if (!IsAnimDone()) return;
  // The request goes out only when the last item has finished its slide. The state stays at
  // closing; m_bClosed is what ends the steps.
  ResultRequestedScreen = m_nNextScreen;
  m_bClosed = 1;
  m_bFirstShow = 0;
}

void CResultCore::AllocItems(const Layout& layout) {
  // The struct is copied but its tables are not, so they must outlive the screen. Arrays from an
  // earlier call are not freed here: ReleaseItems has to run before a second call.
  m_Layout = layout;
  const int s = layout.spriteCount, t = layout.textCount, p = layout.polyCount;
  if (s > 0) {
    m_pSprite = new CMenuSprite[s];
    m_pSpriteTex = new TexRecord*[s]();
    m_pSpriteOfs = new InpaneVec2[s];
    m_pSpriteStep = new std::int16_t[s]();
  }
  // Text items are counted apart from text placements, since several placements may print through
  // one item.
  if (layout.textItems > 0) m_pText = new CMenuText[layout.textItems];
  if (t > 0) {
    m_pTextOfs = new InpaneVec2[t];
    m_pTextStep = new std::int16_t[t]();
    m_pTextPos = new InpaneVec2[t];
    m_pTextState = new CMenuItemState[t];
  }
  if (p > 0) {
    m_pPoly = new CMenuPoly[p];
    m_pPolyTex = new TexRecord*[p]();
    m_pPolyOfs = new InpaneVec2[p];
    m_pPolyStep = new std::int16_t[p]();
    m_pPolyPos = new InpaneVec2[p];
  }
}

void CResultCore::StandardHide() {
  m_bAttached = 0;
  m_LayerBegin.Detach();
  m_LayerEnd.Detach();
  for (int i = 0; i < m_Layout.spriteCount; ++i) m_pSprite[i].Detach();
  for (int i = 0; i < m_Layout.textItems; ++i) m_pText[i].Detach();
  for (int i = 0; i < m_Layout.polyCount; ++i) m_pPoly[i].Detach();
}

void CResultCore::StandardShow() {
  // Takes the nodes of an earlier showing out of the tree before they are added again below. Both
  // this and Open are virtual, so the screen's own versions run.
  Hide();
  Open();
  m_LayerBegin.SetPriority(4000);
  m_LayerBegin.Set(0, 0, 1);
  // Without a round there is no parent; the items are still hung under m_LayerBegin and marked as
  // attached.
  if (CSceneNode* hud = HudNode()) hud->AddChild(&m_LayerBegin);
  m_LayerEnd.SetPriority(10000);
  m_LayerEnd.Set(0, 1, 2);
  m_LayerBegin.AddChild(&m_LayerEnd);
  for (int i = 0; i < m_Layout.spriteCount; ++i) m_LayerBegin.AddChild(&m_pSprite[i]);
  for (int i = 0; i < m_Layout.textItems; ++i) {
    m_LayerBegin.AddChild(&m_pText[i]);
    // Drops prints still queued from before, so old text does not reappear.
    m_pText[i].ClearEntries();
  }
  for (int i = 0; i < m_Layout.polyCount; ++i) m_LayerBegin.AddChild(&m_pPoly[i]);
  m_bAttached = 1;
}

float CResultCore::SpriteX(int i) const { return m_Layout.sprites ? m_Layout.sprites[i].x : 0.0f; }
float CResultCore::SpriteY(int i) const { return m_Layout.sprites ? m_Layout.sprites[i].y : 0.0f; }

void CResultCore::PlaceSprite(int i) {
  m_pSprite[i].SetPos(SpriteX(i) + m_pSpriteOfs[i].x, SpriteY(i) + m_pSpriteOfs[i].y);
}

void CResultCore::StandardOpen() {
  m_nState = STATE_OPENING;
  m_nFrame = 0;
  m_bClosed = 0;
  for (int i = 0; i < m_Layout.spriteCount; ++i) {
    const MenuLayoutEntry& entry = m_Layout.sprites[i];
    m_pSpriteStep[i] = 10;
    m_pSpriteOfs[i] = m_Layout.spriteStart ? m_Layout.spriteStart[i] : InpaneVec2{};
    m_pSprite[i].SetTiming(entry.inStart, entry.outStart, entry.frames);
    // This is the resting place without the slide offset; PlaceSprite adds the offset later.
    m_pSprite[i].SetPos(entry.x, entry.y);
    MenuItem_SetDepth(&m_pSprite[i], entry.depth);
    m_pSprite[i].SetColor(
        CColor(static_cast<int>(entry.color[0]), entry.color[1], entry.color[2], entry.color[3]));
  }
  for (int i = 0; i < m_Layout.textCount; ++i) {
    const ResultTextEntry& entry = m_Layout.texts[i];
    m_pTextStep[i] = 10;
    m_pTextOfs[i] = m_Layout.textStart ? m_Layout.textStart[i] : InpaneVec2{};
    m_pTextState[i].SetTiming(entry.inStart, entry.outStart, entry.frames);
  }
  // Primitives get only timing and offset here; their corners and colours are left to the screen.
  for (int i = 0; i < m_Layout.polyCount; ++i) {
    const PolyLayoutEntry& entry = m_Layout.polys[i];
    m_pPolyStep[i] = 10;
    m_pPolyOfs[i] = m_Layout.polyStart ? m_Layout.polyStart[i] : InpaneVec2{};
    m_pPoly[i].SetTiming(entry.inStart, entry.outStart, entry.frames);
  }
}

void CResultCore::StandardClose() {
  // Offsets and step counters are left as they are, so the closing starts from where the items
  // stand. The state is not changed either: ClosingStep runs only while m_nState is STATE_CLOSING.
  m_nFrame = 0;
  for (int i = 0; i < m_Layout.spriteCount; ++i) {
    const MenuLayoutEntry& entry = m_Layout.sprites[i];
    m_pSprite[i].SetTiming(entry.inStart, entry.outStart, entry.frames);
  }
  for (int i = 0; i < m_Layout.textCount; ++i) {
    const ResultTextEntry& entry = m_Layout.texts[i];
    m_pTextState[i].SetTiming(entry.inStart, entry.outStart, entry.frames);
  }
  for (int i = 0; i < m_Layout.polyCount; ++i) {
    const PolyLayoutEntry& entry = m_Layout.polys[i];
    m_pPoly[i].SetTiming(entry.inStart, entry.outStart, entry.frames);
  }
}

void CResultCore::StandardAnimate(int direction) {
  for (int i = 0; i < m_Layout.spriteCount; ++i)
    Slide(m_pSprite[i], m_pSpriteStep[i], m_pSpriteOfs[i], m_Layout.spriteStart, i, m_nFrame, direction);
  for (int i = 0; i < m_Layout.textCount; ++i) {
    // The sprites have to slide first, because an anchored text copies its sprite's offset of this
    // same frame, on both axes. Its own slide still runs, since StandardIsAnimDone also waits for
    // m_pTextState.
    const int anchor = m_Layout.texts[i].anchor;
    Slide(m_pTextState[i], m_pTextStep[i], m_pTextOfs[i], m_Layout.textStart, i, m_nFrame, direction);
    // An anchored text moves with its sprite.
    if (anchor >= 0 && anchor < m_Layout.spriteCount) m_pTextOfs[i] = m_pSpriteOfs[anchor];
  }
  for (int i = 0; i < m_Layout.polyCount; ++i)
    Slide(m_pPoly[i], m_pPolyStep[i], m_pPolyOfs[i], m_Layout.polyStart, i, m_nFrame, direction);
}

// A layout without items counts as done at once.
bool CResultCore::StandardIsAnimDone() const {
  for (int i = 0; i < m_Layout.spriteCount; ++i)
    if (m_pSprite[i].m_fRemaining > 0.0f) return false;
  for (int i = 0; i < m_Layout.textCount; ++i)
    if (m_pTextState[i].m_fRemaining > 0.0f) return false;
  for (int i = 0; i < m_Layout.polyCount; ++i)
    if (m_pPoly[i].m_fRemaining > 0.0f) return false;
  return true;
}
