// The page base: construction and release of the items, the per-frame state machine with the common
// opening and closing bodies, the slide, and hanging the items under the round's 2D pass.
#include "Game/PlayMenu/PlayMenuCore.h"

#include <initializer_list>

#include "Game/Camera/CameraRound.h"
#include "Game/GameData/GameState.h"
#include "Game/Sound/RoundSoundServices.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Scene/CameraNode.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

// Runs a page through opening, open and closing, and slides its items along a quadratic curve.
// Open hangs the items under the root node and calls Prepare, which arms their timings; Update
// then runs the current state's step, followed by Refresh. Leave stores the next page and starts
// the closing slide, and only when that has ended does ClosingStep hand the page over in
// PlayMenuRequestedPage. Offsets, steps and slides are parallel arrays, indexed by group and item.
std::int32_t PlayMenuRequestedPage = PLAYMENU_NONE;

namespace {

struct Rgba {
  int r, g, b, a;
};
constexpr Rgba kColorSet[CPlayMenuCore::kColors] = {
    {38, 38, 38, 255},   {38, 38, 38, 0},    {217, 217, 217, 255}, {217, 217, 217, 0},
    {0, 0, 0, 153},      {194, 17, 20, 160}, {29, 125, 180, 160},  {24, 145, 80, 160},
    {140, 22, 135, 160}, {237, 72, 34, 160}, {166, 166, 166, 255},
};

// Deleting null does nothing and the pointer is cleared, so Release can run twice or on groups
// that were never created.
template <class T>
void FreeArray(T*& array) {
  delete[] array;
  array = nullptr;
}

}  // namespace

CSceneNode* PlayMenu_GetHudNode() {
  ICameraRound* round = GetCameraRound();
  return round ? round->GetCameraNode(1) : nullptr;
}

int PlayMenu_GameMode() { return g_pGameState ? g_pGameState->m_Round.m_nGameMode : 0; }

bool PlayMenu_Pressed(int button) { return GetPadButtonFrames(button) == 1; }

bool PlayMenu_Repeated(int button) { return GetPadTrigger(button, 1); }

CPlayMenuCore::CPlayMenuCore() {
  m_RootNode.Set(0, 0, 1);
  m_RootNode.SetPriority(0);
  m_RestoreNode.Set(0, 1, 2);
  m_RestoreNode.SetPriority(5000);
  for (int i = 0; i < kColors; ++i)
    m_Color[i].SetBytes(kColorSet[i].r, kColorSet[i].g, kColorSet[i].b, kColorSet[i].a);
  // Nulls the array pointers and counts, so the destructor also works for a page that never calls
  // CreateItems.
  Init();
}

CPlayMenuCore::~CPlayMenuCore() {
  // The items leave the scene tree before Release deletes them.
  DetachAll();
  Release();
}

void CPlayMenuCore::Init() {
  m_nState = STATE_CLOSING;
  m_nFrame = 0;
  m_bClosed = false;
  // A closing step that runs before any Leave therefore asks for no page.
  m_nNextPage = PLAYMENU_NONE;
  m_pSprite = nullptr;
  m_pText = nullptr;
  m_pPoly = nullptr;
  m_pState = nullptr;
  m_pSpriteTex = nullptr;
  m_pPolyTex = nullptr;
  for (int g = 0; g < GROUP_COUNT; ++g) {
    m_pOffset[g] = nullptr;
    m_pStep[g] = nullptr;
    m_pSlide[g] = nullptr;
    m_nCount[g] = 0;
  }
  for (PlayMenuVec2*& pos : m_pPos) pos = nullptr;
  m_pPack = nullptr;
  m_nSelection = 0;
}

void CPlayMenuCore::CreateItems(int sprites, int texts, int polys, int states) {
  // The order must follow the Group enum, as the loop below uses the group as index.
  const int counts[GROUP_COUNT] = {sprites, texts, polys, states};
  if (sprites > 0) {
    m_pSprite = new CMenuSprite[sprites];
    // The trailing parentheses null the slots, which lets LoadPolyTexture tell an empty slot from
    // a held texture.
    m_pSpriteTex = new TexRecord*[sprites]();
  }
  if (texts > 0) m_pText = new CMenuText[texts];
  if (polys > 0) {
    m_pPoly = new CMenuPoly[polys];
    m_pPolyTex = new TexRecord*[polys]();
  }
  if (states > 0) m_pState = new CMenuItemState[states];
  for (int g = 0; g < GROUP_COUNT; ++g) {
    m_nCount[g] = counts[g];
    if (counts[g] <= 0) continue;
    m_pOffset[g] = new PlayMenuVec2[counts[g]];
    m_pStep[g] = new std::int16_t[counts[g]]();
    m_pSlide[g] = new PlayMenuSlide[counts[g]]();
  }
  for (PlayMenuVec2*& pos : m_pPos) pos = new PlayMenuVec2[polys + states + 1];
}

void CPlayMenuCore::Release() {
  FreeArray(m_pSprite);
  FreeArray(m_pText);
  FreeArray(m_pPoly);
  FreeArray(m_pState);
  FreeArray(m_pSpriteTex);
  FreeArray(m_pPolyTex);
  for (int g = 0; g < GROUP_COUNT; ++g) {
    FreeArray(m_pOffset[g]);
    FreeArray(m_pStep[g]);
    FreeArray(m_pSlide[g]);
    m_nCount[g] = 0;
  }
  for (PlayMenuVec2*& pos : m_pPos) FreeArray(pos);
  // The text item is shared, so whichever page is released first deletes it for all; the null
  // pointer makes the next LoadCommon create a new one.
  if (PlayMenuText) {
    PlayMenuText->Detach();
    delete PlayMenuText;
    PlayMenuText = nullptr;
  }
  // Only a page that took the pack frees it, and the global pointer is tested too because another
  // page may have freed it already. m_pPack itself is only compared with null here.
  if (m_pPack && PlayMenuCommonPack) PlayMenu_ReleaseCommonPack();
  m_pPack = nullptr;
}

// The index is not checked: i must be below Count(group). Any group other than the first three
// lands in the state array.
CMenuItemState* CPlayMenuCore::ItemState(int group, int i) const {
  switch (group) {
    case GROUP_SPRITE:
      return &m_pSprite[i];
    case GROUP_TEXT:
      return &m_pText[i];
    case GROUP_POLY:
      return &m_pPoly[i];
    default:
      return &m_pState[i];
  }
}

void CPlayMenuCore::Update() {
  switch (m_nState) {
    case STATE_OPENING:
      OpeningStep();
      break;
    case STATE_OPEN:
      OpenTick();
      break;
    case STATE_CLOSING:
      // Once closed, the step stops running, so the page request is not written again every frame.
      if (!m_bClosed) ClosingStep();
      break;
    default:
      break;
  }
  Refresh();
}

void CPlayMenuCore::AttachRoot() {
  // Both nodes are taken out first, so opening again moves them instead of hanging them twice.
  m_RootNode.Detach();
  m_RestoreNode.Detach();
  m_RootNode.SetPriority(7500);
  m_RootNode.Set(0, 0, 1);
  if (CSceneNode* hud = PlayMenu_GetHudNode()) hud->AddChild(&m_RootNode);
  m_RestoreNode.SetPriority(10000);
  m_RestoreNode.Set(0, 1, 2);
  m_RootNode.AddChild(&m_RestoreNode);
}

void CPlayMenuCore::Open() {
  AttachRoot();
  for (int i = 0; i < m_nCount[GROUP_SPRITE]; ++i) m_RootNode.AddChild(&m_pSprite[i]);
  for (int i = 0; i < m_nCount[GROUP_POLY]; ++i) m_RootNode.AddChild(&m_pPoly[i]);
  if (PlayMenuText) {
    PlayMenuText->Detach();
    m_RootNode.AddChild(PlayMenuText);
    PlayMenuText->ClearEntries();
  }
  Prepare();
}

void CPlayMenuCore::DetachAll() {
  m_RootNode.Detach();
  m_RestoreNode.Detach();
  for (int i = 0; i < m_nCount[GROUP_SPRITE]; ++i) m_pSprite[i].Detach();
  for (int i = 0; i < m_nCount[GROUP_TEXT]; ++i) m_pText[i].Detach();
  for (int i = 0; i < m_nCount[GROUP_POLY]; ++i) m_pPoly[i].Detach();
}

// The shared text item is only detached here; it lives on for the next page.
void CPlayMenuCore::Close() {
  DetachAll();
  if (PlayMenuText) PlayMenuText->Detach();
}

void CPlayMenuCore::Prepare() {
  m_bClosed = false;
  m_nState = STATE_OPENING;
  m_nFrame = 0;
  for (int g = 0; g < GROUP_COUNT; ++g)
    for (int i = 0; i < m_nCount[g]; ++i) {
      const PlayMenuSlide& slide = m_pSlide[g][i];
      // Step 10 is the far end of the slide: home * 0.01 * 10 * 10 is home itself, the offset set
      // on the next line.
      m_pStep[g][i] = 10;
      m_pOffset[g][i] = slide.home;
      ItemState(g, i)->SetTiming(slide.inStart, slide.outStart, slide.frames);
    }
}

void CPlayMenuCore::Animate(bool closing) {
  const float d = closing ? -1.0f : 1.0f;
  for (int g = 0; g < GROUP_COUNT; ++g)
    for (int i = 0; i < m_nCount[g]; ++i) {
      CMenuItemState& s = *ItemState(g, i);
      // An item waits until its start frame and stops when its remaining time is used up; items of
      // one page can thus start at different frames.
      if (s.GetStart(closing ? 1 : 0) > static_cast<float>(m_nFrame & 0xFFFF) || !(s.m_fRemaining > 0.0f))
        continue;
      std::int16_t& n = m_pStep[g][i];
      // Opening counts the step down to 0, closing counts it up to 10. With duration 10 and home
      // -640 the first opening step gives 9 and an offset of -640 * 0.01 * 81 = -518.4. The store
      // drops fractions, so durations such as 5 or 10 keep the steps whole.
      n = static_cast<std::int16_t>(static_cast<float>(n) - d * 10.0f / s.m_fDuration);
      m_pOffset[g][i].x = m_pSlide[g][i].home.x * 0.01f * static_cast<float>(n) * static_cast<float>(n);
      s.m_fRemaining -= 1.0f;
    }
}

// True at once for a page without items, which then opens on its first step.
bool CPlayMenuCore::IsAnimDone() {
  for (int g : {GROUP_STATE, GROUP_SPRITE, GROUP_TEXT, GROUP_POLY})
    for (int i = 0; i < m_nCount[g]; ++i)
      if (ItemState(g, i)->m_fRemaining > 0.0f) return false;
  return true;
}

void CPlayMenuCore::OpeningStep() {
  Animate(false);
  ++m_nFrame;
  if (IsAnimDone()) m_nState = STATE_OPEN;
}

// Steps and offsets are left alone, unlike in Prepare, so the closing slide starts from where the
// items stand.
void CPlayMenuCore::BeginClose() {
  m_nFrame = 0;
  for (int g = 0; g < GROUP_COUNT; ++g)
    for (int i = 0; i < m_nCount[g]; ++i) {
      const PlayMenuSlide& slide = m_pSlide[g][i];
      ItemState(g, i)->SetTiming(slide.inStart, slide.outStart, slide.frames);
    }
}

void CPlayMenuCore::ClosingStep() {
  Animate(true);
  ++m_nFrame;
  if (IsAnimDone()) {
    PlayMenuRequestedPage = m_nNextPage;
    m_bClosed = true;
  }
}

void CPlayMenuCore::Leave(int page, int sound) {
  m_nNextPage = page;
  m_nState = STATE_CLOSING;
  // Restarts the frame count and timings; without it the items would have no time left and the
  // page would close without a slide.
  BeginClose();
  GameSe_Play(1, sound, 0);
}
