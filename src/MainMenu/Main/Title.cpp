// The title screen.
#include "MainMenu/Main/Title.h"

#include <algorithm>
#include <cmath>

#include "GameSystem/GameSystem.h"
#include "GameSystem/PadQuery.h"
#include "GameSystem/PlaySe.h"
#include "Lib/Sprite/Texture.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "Menu/Main/MenuLayoutBuild.h"
#include "qmk/qmkBase/DebugPrint.h"

// Shows the title pictures with a blinking prompt, waits for start on an active controller, fades
// out and hands over to the top menu. Exec counts frames: frame 0 resets the state and requests
// the top menu, frame 4 attaches the sprites, and later frames blink the prompt and read the pads.
// It calls Draw last, which after a press runs the fade, detaches the sprites and then waits for
// the top menu to be ready. In the table, entries 4 to 7 are dark copies of entry 3 moved one
// pixel diagonally, which outline it.
const MenuLayoutEntry TitleLayout[CTitle::kEntries] = {
    {"00_074_title_a", 0, 0, 128, 448, 0.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
    {"00_074_title_b", 128, 0, 512, 448, 0.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
    {"00_075_start", 228, 356, 184, 24, 1.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
    {"00_075_kestrup", 212, 410, 229, 32, 2.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
    {"same", 211, 409, 229, 32, 1.0f, 0, 0, 0, 0, {51, 51, 51, 255}},
    {"same", 213, 409, 229, 32, 1.0f, 0, 0, 0, 0, {51, 51, 51, 255}},
    {"same", 211, 411, 229, 32, 1.0f, 0, 0, 0, 0, {51, 51, 51, 255}},
    {"same", 213, 411, 229, 32, 1.0f, 0, 0, 0, 0, {51, 51, 51, 255}},
};

CTitle::CTitle() {
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, TitleLayout, "CTitle", 0, kEntries);
  for (int i = 0; i < kEntries; ++i) {
    const MenuLayoutEntry& e = TitleLayout[i];
    m_aSprite[i].SetColor(CColor(int(e.color[0]), int(e.color[1]), int(e.color[2]), 255));
  }
  // The two spare sprites stay empty and invisible.
  for (int i = kEntries; i < kSprites; ++i) m_aSprite[i].SetVisible(0);
}

CTitle::~CTitle() {
  // The sprites leave the scene before the textures they show are released.
  for (CMenuSprite& s : m_aSprite) s.Detach();
  for (TexRecord*& t : m_apTexture) {
    if (t) Texture_Release(t);
    t = nullptr;
  }
}

// Falls from 1 at n = 50 through about 0.71 at 25 to about 0.03 at 1, so the fade starts gently
// and ends fast.
float CTitle::FadeFactor(int n) { return std::sin(static_cast<float>(n) * 0.02f * 3.14159265f / 2.0f); }

void CTitle::Exec() {
  const int f = m_nFrame;
  if (f == 0) {
    m_nBlinkState = 0;
    m_fBlinkAlpha = 255.0f;
    m_nBlinkCounter = 30;
    m_bLeaving = false;
    m_bFadeStarted = false;
    for (int i = 0; i < kEntries; ++i) {
      m_aSprite[i].SetPos(TitleLayout[i].x, TitleLayout[i].y);
      m_aSprite[i].SetAlpha8(255);
    }
    m_nFade = kFadeFrames;
    ResetUnlockSequence();
    TitleScreenFlag = 1;
    StartMenu(MENU_TOP);
  }
  if (f == 4) {
    CMainMenu* menu = CMainMenu::GetInstance();
    if (menu && menu->GetLayer(3)) {
      for (CMenuSprite& s : m_aSprite) s.SetParent(menu->GetLayer(3));
      m_bAttached = true;
    }
    if (menu) menu->SetModelsVisible(0);
  }
  if (f > 4 && !m_bLeaving) {
    for (int c = 0; c < 8 && !m_bLeaving; ++c) {
      if (!MenuPad_IsActive(c)) continue;
      if (PadRepeat(c, 7, 1, kFirstDelay, kRepeatDelay) || PadRepeat(c, 15, 1, kFirstDelay, kRepeatDelay)) {
        m_bEnd = 1;
        m_bLeaving = true;
        PlaySe(1, 6);
        if (CMainMenu* menu = CMainMenu::GetInstance()) menu->SetModelsVisible(1);
        AppLog("title: start\n");
        StartMenu(MENU_TOP);
      }
    }
    PadRepeatTick(0);
    // Thirty steps of 8.5 cover the full 255; one more frame turns the direction, so a whole blink
    // takes 62 frames.
    if (m_nBlinkCounter < 1) {
      m_nBlinkCounter = 30;
      m_nBlinkState ^= 1;
    } else {
      --m_nBlinkCounter;
      m_fBlinkAlpha += m_nBlinkState == 0 ? -8.5f : 8.5f;
    }
  }
  ++m_nFrame;
  Draw();
  CheckUnlockSequence();
}

void CTitle::Draw() {
  if (!m_bLeaving) {
    m_aSprite[kPrompt].SetAlpha8(static_cast<std::uint8_t>(std::clamp(m_fBlinkAlpha, 0.0f, 255.0f)));
    return;
  }
  if (m_nFade >= 1) {
    if (!m_bFadeStarted) {
      // The prompt fades from the brightness it had when start was pressed; starting from 255
      // would make it flash.
      m_fFadeFrom = std::clamp(m_fBlinkAlpha, 0.0f, 255.0f);
      m_fFullAlpha = 255.0f;
      m_bFadeStarted = true;
    }
    const float s = FadeFactor(m_nFade);
    for (int i = 0; i < kEntries; ++i) {
      const float a = (i == kPrompt ? m_fFadeFrom : m_fFullAlpha) * s;
      m_aSprite[i].SetAlpha8(static_cast<std::uint8_t>(std::clamp(a, 0.0f, 255.0f)));
    }
    --m_nFade;
    return;
  }
  // The flag makes this clean-up run once, though Draw may come here for many frames while the top
  // menu loads.
  if (m_bAttached) {
    for (CMenuSprite& s : m_aSprite) s.Detach();
    m_bAttached = false;
    if (CMainMenu* menu = CMainMenu::GetInstance()) menu->SetModelsVisible(1);
    TitleScreenFlag = 0;
  }
  // The current menu changes when the next one is ready; until then the test is repeated each
  // frame. The cleared flag is read by the top menu's StartStep when it sets the guide bars' mode.
  if (IsMenuReady(MENU_TOP)) {
    MenuCurrentId = MENU_TOP;
    if (g_pMenuSharedState) g_pMenuSharedState->m_bBarsShown = 0;
  }
}
