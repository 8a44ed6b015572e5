// The top page of the in-play menu.
#include "Game/PlayMenu/PlayMenuMain.h"

#include <initializer_list>

#include "Game/GameData/GameState.h"
#include "Game/Inpane/InpaneCore.h"
#include "Game/PlayMenu/PlayMenuFrame.h"
#include "Game/PlayMenu/PlayMenuMgr.h"
#include "Game/Layout/ResultLayout.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexSize.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Runs the menu's four-row top page, from row selection to the request for the next page. Load
// sets up the frame sprite and one poly holding the four row backs, and Refresh places both and
// writes the row texts from the current slide offsets. OpenTick moves the shared m_nSelection or
// calls Leave with a page number, and BeginClose reads that choice from m_nNextPage to pick the
// button guide the frame shows next.
const MenuLayoutEntry kSprites[1] = {
    {"Main_FrameSelect", 215, 128, 210, 140, 3.0f, 10, 0, 10, 0, {255, 255, 255, 255}},
};
const PolyLayoutEntry kPolys[1] = {
    {"Main_FrameBack", 218, 153, 204, 28, 2.9f, 10, 0, 10, 0, 0xFFFFFFFFu, 6, 4},
};
constexpr PlayMenuSlide kSpriteSlide = {10, 0, 10, {-500.0f, 0.0f}};
constexpr PlayMenuSlide kTextSlide = {20, 0, 10, {-300.0f, 0.0f}};

constexpr std::uint32_t kRowSelected = 0xC2111480u, kRow = 0x00000080u;
constexpr float kRowX = 218.0f, kRowY = 153.0f, kRowW = 204.0f, kRowH = 28.0f;
constexpr float kDepth = kInpaneDepth;
constexpr std::int32_t kSubGuide[2] = {3, 10};
constexpr std::int32_t kTopGuide[4] = {0, 11, 3, 10};

}  // namespace

// Any index other than 0 to 2 gets the quit text, which depends on whether a course under test is
// being played.
const char* PlayMenuMainEntry(int i, int mode) {
  switch (i) {
    case 0:
      return "操作説明";
    case 1:
      return "アイテム設定";
    case 2:
      return "システム設定";
    default:
      return mode == GAMEMODE_TESTPLAY ? "コースエディットに戻る" : "メニューに戻る";
  }
}

CPlayMenuMain::CPlayMenuMain() {
  CreateItems(1, 0, 1, 1);
  m_pSlide[GROUP_SPRITE][0] = kSpriteSlide;
  m_pSlide[GROUP_POLY][0] = kSpriteSlide;
  m_pSlide[GROUP_STATE][0] = kTextSlide;
}

CPlayMenuMain::~CPlayMenuMain() {
  for (TexRecord** t : {&m_pSpriteTex[0], &m_pPolyTex[0]}) {
    if (*t) Texture_Release(*t);
    *t = nullptr;
  }
}

void CPlayMenuMain::Load() {
  LoadCommon();
  WithCommonPack([this] {
    CInpaneCore::SetupSprites(m_pSprite, m_pSpriteTex, kSprites, 0, 1);
    CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kPolys, 0, 1);
    const TexRecord* t = m_pPolyTex[0];
    const float w = TexRecord_GetTexWidth(t);
    const float h = TexRecord_GetTexHeight(t);
    for (int row = 0; row < 4; ++row) {
      // The four rows show the same 204 by 28 piece of the texture, so their UVs are set once and
      // Refresh changes only positions and colours.
      const float uv0[2] = {0.05f / w, 0.05f / h}, uv1[2] = {kRowW / w, kRowH / h};
      m_pPoly[0].SetUV(2 * row, uv0);
      m_pPoly[0].SetUV(2 * row + 1, uv1);
    }
  });
}

void CPlayMenuMain::OpenTick() {
  // Closing is tested before confirming, and confirming before moving, so one tick does just one
  // of them.
  if (PlayMenu_Pressed(5) || PlayMenu_Pressed(15)) {
    Leave(PLAYMENU_NONE, 2);
    if (CPlayMenuMgr* mgr = PlayMenu_GetMgr()) mgr->SetFrameGuideMode(CPlayMenuFrame::GUIDE_FADE_OUT);
    return;
  }
  if (PlayMenu_Pressed(7)) {
    // Entry 0 requests page 1 and entry 3 page 4, so the page numbers must follow the order of the
    // entries.
    Leave(m_nSelection + 1, 1);
    return;
  }
  if (PlayMenu_Repeated(0) || PlayMenu_Repeated(22)) {
    m_nSelection = m_nSelection == 0 ? 3 : m_nSelection - 1;
    GameSe_Play(1, 0, 0);
    AppLog("play menu: entry %d\n", m_nSelection);
  } else if (PlayMenu_Repeated(1) || PlayMenu_Repeated(23)) {
    m_nSelection = m_nSelection == 3 ? 0 : m_nSelection + 1;
    GameSe_Play(1, 0, 0);
    AppLog("play menu: entry %d\n", m_nSelection);
  }
}

void CPlayMenuMain::BeginClose() {
  CPlayMenuCore::BeginClose();
  CPlayMenuFrame* frame = PlayMenuFrameInstance;
  if (!frame) return;
  // A subpage gets two guide icons, the return and guide pages four. Closing the whole menu
  // matches neither case, which leaves the fade-out set by OpenTick in place.
  if (m_nNextPage >= PLAYMENU_MANUAL && m_nNextPage <= PLAYMENU_SYSTEM) {
    frame->SetNextGuideIcons(2, kSubGuide);
    frame->SetGuideMode(CPlayMenuFrame::GUIDE_CROSS);
  } else if (m_nNextPage == PLAYMENU_RETURN || m_nNextPage == PLAYMENU_GUIDE) {
    frame->SetNextGuideIcons(4, kTopGuide);
    frame->SetGuideMode(CPlayMenuFrame::GUIDE_CROSS);
  }
}

void CPlayMenuMain::Refresh() {
  const PlayMenuVec2 s = m_pOffset[GROUP_SPRITE][0];
  m_pSprite[0].SetPos(kSprites[0].x + s.x, kSprites[0].y + s.y);
  const PlayMenuVec2 r = m_pOffset[GROUP_POLY][0];
  CMenuPoly& rows = m_pPoly[0];
  for (int i = 0; i < 4; ++i) {
    // Row 2 lies at y 153 + 2 * 28 = 209 before sliding, which is -15 once the 224 for the screen
    // centre is taken off. The texts use the same offset r, so they stay on their rows.
    const float x = kRowX + r.x, y = kRowY + r.y + kRowH * static_cast<float>(i);
    const float p0[3] = {x - 320.0f, y - 224.0f, kDepth},
                p1[3] = {x + kRowW - 320.0f, y + kRowH - 224.0f, kDepth};
    rows.SetXYZ(2 * i, p0);
    rows.SetXYZ(2 * i + 1, p1);
    const std::uint32_t color = i == m_nSelection ? kRowSelected : kRow;
    rows.SetColor32(2 * i, color);
    rows.SetColor32(2 * i + 1, color);
  }
  if (!PlayMenuText) return;
  PlayMenuText->SetAlignH(0);
  PlayMenuText->SetColor(CColor(0xD9D9D9FFu));
  for (int i = 0; i < 4; ++i)
    PlayMenuText->DrawString(kRowX + r.x + 12.0f, kRowY + r.y + kRowH * static_cast<float>(i) + 4.0f, 0.0f,
                             PlayMenuMainEntry(i, PlayMenu_GameMode()), nullptr);
}
