// The player set-up screen.
#include "MainMenu/Main/PlayerSelect.h"

#include <cstdio>
#include <initializer_list>

#include "Game/GameData/GameState.h"
#include "GameSystem/PlaySe.h"
#include "Lib/Sprite/Texture.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Other/MenuSlide.h"
#include "MainMenu/Other/PlayerLineup.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MainMenu/Other/MenuAttach.h"
#include "Menu/Main/MenuLayoutBuild.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

constexpr MenuLayoutEntry Row(const char* name, int x, int y, int w, int h, float depth, float in = 20,
                              float out = 10, std::uint8_t a = 255) {
  return {name,
          static_cast<std::int16_t>(x),
          static_cast<std::int16_t>(y),
          static_cast<std::int16_t>(w),
          static_cast<std::int16_t>(h),
          depth,
          in,
          out,
          10,
          0,
          {255, 255, 255, a}};
}

constexpr int kBack1 = 2, kBack2 = 6, kAdd1 = 10, kAdd2 = 11, kFrame1 = 12, kFrame2 = 16, kConnect = 20,
              kLastArrow = 23, kArrowUp = 24, kArrowDown = 25;
constexpr float kBoxW = 84.0f;

const char* const kPrompt[2] = {"参加人数、ＣＰＵの強さ、コントローラを\n方向キーを使って設定してください\n",
                                "ＣＰＵの強さ、コントローラを\n方向キーを使って設定してください\n"};

float SlideStart(int i) { return i == 0 ? -300.0f : (i == 1 ? -400.0f : -520.0f); }

CGameState* State() { return g_pGameState; }

}  // namespace

const MenuLayoutEntry PlayerSelectLayout[CPlayerSelect::kSprites + 1] = {
    Row("PlayerSelect_ControllerSelect", 14, 18, 256, 32, 3.0f, 10, 20),
    Row("PlayerSelect_Caption", 0, 80, 512, 64, 0.5f),
    Row("PlayerSelect_Back1", 123, 192, 84, 56, 1.0f),
    Row("same", 214, 192, 84, 56, 1.0f),
    Row("same", 305, 192, 84, 56, 1.0f),
    Row("same", 396, 192, 84, 56, 1.0f),
    Row("PlayerSelect_Back2", 123, 256, 84, 40, 1.0f),
    Row("same", 214, 256, 84, 40, 1.0f),
    Row("same", 305, 256, 84, 40, 1.0f),
    Row("same", 396, 256, 84, 40, 1.0f),
    Row("PlayerSelect_Add1", 123, 192, 84, 56, 1.5f, 20, 10, 0),
    Row("PlayerSelect_Add2", 123, 256, 84, 40, 1.5f, 20, 10, 0),
    Row("PlayerSelect_Frame1", 123, 192, 84, 56, 2.0f),
    Row("same", 214, 192, 84, 56, 2.0f),
    Row("same", 305, 192, 84, 56, 2.0f),
    Row("same", 396, 192, 84, 56, 2.0f),
    Row("PlayerSelect_Frame2", 123, 256, 84, 40, 2.0f),
    Row("same", 214, 256, 84, 40, 2.0f),
    Row("same", 305, 256, 84, 40, 2.0f),
    Row("same", 396, 256, 84, 40, 2.0f),
    Row("PlayerSelect_Connect", 195, 198, 32, 16, 0.8f),
    Row("same", 286, 198, 32, 16, 0.8f),
    Row("same", 377, 198, 32, 16, 0.8f),
    Row("PlayerSelect_LastArrow", 468, 198, 32, 16, 0.8f),
    Row("PlayerSelect_Arrow", 148, 174, 32, 16, 3.0f),
    Row("same", 148, 298, 32, 16, 3.0f),
    Row("PlayerSelect_ConnectFrame", 90, 180, 420, 132, 0.4f, 20, 10, 0),
    Row("PlayerSelect_Font", 0, 0, 256, 64, 0.1f),
};

const MenuGlyph PlayerSelectGlyphs[15] = {
    {'1', 0, 36, 32, 18},  {'2', 32, 36, 32, 18}, {'3', 64, 36, 32, 18}, {'4', 96, 36, 32, 18},
    {'p', 144, 0, 70, 18}, {'c', 112, 0, 32, 18}, {'n', 64, 18, 80, 18}, {'h', 144, 18, 80, 18},
    {'X', 0, 0, 16, 18},   {'Y', 16, 0, 16, 18},  {'-', 32, 0, 16, 18},  {'A', 0, 18, 16, 18},
    {'B', 16, 18, 16, 18}, {'C', 32, 18, 16, 18}, {'D', 48, 18, 16, 18},
};

void PlayerSelect_DrawSlot(MenuGlyphSprites& glyphs, float x, float upperY, float lowerY, int player,
                           std::int16_t setting, int pad, const CColor& colour) {
  char number[8];
  std::snprintf(number, sizeof number, "%d", player + 1);
  glyphs.Print(number, x, upperY + 4.0f, kGlyphCentre, colour);
  if (setting == kLineupPerson) {
    const char* port = Lineup_PortText(pad);
    if (*port) {
      glyphs.Print("p", x, lowerY + 2.0f, kGlyphCentre, colour);
      glyphs.Print(port, x, lowerY + 18.0f, kGlyphCentre, colour);
    } else {
      glyphs.Print("p", x, lowerY + 12.0f, kGlyphCentre, colour);
    }
  } else {
    glyphs.Print("c", x, lowerY + 2.0f, kGlyphCentre, colour);
    glyphs.Print(setting == kLineupStrong ? "h" : "n", x, lowerY + 18.0f, kGlyphCentre, colour);
  }
}

CPlayerSelect::CPlayerSelect() {
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, PlayerSelectLayout, "CPlayerSelect", 0, kSprites + 1);
  MenuLayout_ColourSprites(m_aSprite, PlayerSelectLayout, 0, kSprites + 1);
  m_aSprite[kAdd1].SetDrawMode(10, 0);
  m_aSprite[kAdd2].SetDrawMode(10, 0);
  // The lower arrow is the upper one turned half round.
  const float first[2] = {1.0f, 1.0f}, second[2] = {0.0f, 0.0f};
  m_aSprite[kArrowDown].SetUVRect(first, second);
  m_aSprite[kFont].SetVisible(0);
  m_Glyphs.Init(m_aSprite[kFont].GetTexture(), PlayerSelectGlyphs, 15, 2.5f);
  m_Prompt.Load("menu/font/", "SelectFont", false);
  m_Prompt.SetDepth(5.5f);
}

CPlayerSelect::~CPlayerSelect() {
  DetachAll();
  for (TexRecord*& t : m_apTexture) {
    if (t) Texture_Release(t);
    t = nullptr;
  }
}

void CPlayerSelect::Sound(int bank, int id) { PlaySe(bank, id); }

void CPlayerSelect::Open() {
  m_nVariant =
      static_cast<std::int16_t>(g_pMenuSharedState && g_pMenuSharedState->m_nPlayerSelectVariant == 1);
  CPlayerState* players = State() ? State()->m_aPlayer : nullptr;
  int pad = players ? players[0].m_sPad : 0;
  if (pad < 0 || pad >= 8 || !MenuPad_IsActive(pad)) pad = 0;
  for (int i = 0; i < 4; ++i) {
    m_nSetting[i] = kLineupPerson;
    if (players) players[i].m_sPad = static_cast<std::int16_t>(pad);
  }
  for (auto& f : m_afFixed) f[0] = f[1] = 0.0f;
  for (CMenuSprite& s : m_aSprite) s.SetVisible(1);
  m_aSprite[kFont].SetVisible(0);
  m_nSlots = 4;
  if (m_nVariant == 1) {
    // Two slots, drawn in the middle of the four places.
    m_nSlots = 2;
    for (int slot = 0; slot < 2; ++slot)
      for (int first : {kBack1, kBack2, kFrame1, kFrame2}) m_afFixed[first + slot][0] = kPitch;
    for (int i : {kAdd1, kAdd2, kArrowUp, kArrowDown}) m_afFixed[i][0] = kPitch;
    m_afFixed[kLastArrow][0] = -kPitch;
    for (int slot = 2; slot < 4; ++slot)
      for (int first : {kBack1, kBack2, kFrame1, kFrame2}) m_aSprite[first + slot].SetVisible(0);
    m_aSprite[kConnect + 2].SetVisible(0);
  }
  if (CMenuGuideState* st = g_pMenuGuideState) {
    st->SetMode(1, 2, 0);
    st->m_nEquipCursorRow = -1;
    st->SetSlide(10, 0, 10, 0);
    static const std::int32_t kGuide[4] = {3, 13, 0, 12};
    st->SetRow(kGuide, 4);
  }
  m_nCursor = 0;
  m_nShownCursor = -1;
  m_nDecision = 0;
  m_Pulse.Reset();
  m_bLeaveSetUp = false;
  ColourSlots();
  Attach();
  StartMenu(kNextMenu);
}

void CPlayerSelect::StartStep() {
  if (m_nFrame == 0) Open();
  if (MenuGuide_StepFrame(m_nFrame, 30)) {
    m_nPhase = 1;
    m_nFrame = 0;
    AppLog("player set-up: ready\n");
  }
}

bool CPlayerSelect::ReadPad(int c) {
  if (PadRepeat(c, 7, 1, kFirstDelay, kRepeatDelay)) {
    m_nDecision = 0;
    StartMenu(kNextMenu);
    m_nPhase = 2;
    Sound(1, 3);
    return false;
  }
  if (PadRepeat(c, 5, 1, kFirstDelay, kRepeatDelay)) {
    m_nDecision = -1;
    StartMenu(MENU_TOP);
    m_nPhase = 2;
    Sound(1, 8);
    return false;
  }
  CPlayerState* players = State() ? State()->m_aPlayer : nullptr;
  std::int16_t scratch = 0;
  std::int16_t& pad = players ? players[m_nCursor].m_sPad : scratch;
  const LineupPads pads = LineupPads::FromMenu();
  for (int button : {0, 1}) {
    if (!PadRepeat(c, button, 0, kFirstDelay, kRepeatDelay)) continue;
    Lineup_Step(m_nSetting[m_nCursor], pad, button == 1, pads);
    Sound(1, 0);
    AppLog("player set-up: slot %d, setting %d, controller %d\n", m_nCursor + 1, m_nSetting[m_nCursor], pad);
  }
  const std::int16_t before = m_nCursor;
  if (PadRepeat(c, 2, 0, kFirstDelay, kRepeatDelay) && m_nCursor > 0) --m_nCursor;
  if (PadRepeat(c, 3, 0, kFirstDelay, kRepeatDelay) && m_nCursor < m_nSlots - 1) ++m_nCursor;
  if (m_nCursor != before) {
    Sound(1, 4);
    AppLog("player set-up: cursor on slot %d\n", m_nCursor + 1);
  }
  return true;
}

void CPlayerSelect::MainStep() {
  if (m_nDecision != -1 && m_nPhase < 2) {
    for (int c = 0; c < 8; ++c) {
      if (!MenuPad_IsActive(c)) continue;
      if (!ReadPad(c)) break;
    }
  }
  PadRepeatTick(0);
  if (m_nCursor != m_nShownCursor) {
    m_nShownCursor = m_nCursor;
    m_Pulse.Reset();
    ColourSlots();
  }
  ++m_nFrame;
  if (m_nPhase == 2) StartLeaving();
}

void CPlayerSelect::StartLeaving() {
  if (m_bLeaveSetUp) return;
  m_bLeaveSetUp = true;
  m_nFrame = 0;
  m_Pulse.BeginFade(10);
  MenuGuide_BeginLeave(30);
}

void CPlayerSelect::EndStep() {
  if (MenuGuide_StepFrame(m_nFrame, MenuLayoutCloseFrames(PlayerSelectLayout, kSprites))) m_bEnd = 1;
}

void CPlayerSelect::ColourSlots() {
  const int players = Participants();
  for (int slot = 0; slot < 4; ++slot) {
    const CColor& c = slot < players ? m_aColor[5 + slot] : m_aColor[4];
    m_aSprite[kBack1 + slot].SetColor(c);
    m_aSprite[kBack2 + slot].SetColor(c);
  }
}

void CPlayerSelect::UpdatePulse() {
  // Leaving, the highlight fades out from where it stood over ten frames.
  if (m_nPhase >= 2)
    m_Pulse.StepFade();
  else if (m_nPhase == 1 && m_nDecision != -1)
    m_Pulse.Step(1.6f, 96.0f);
}

void CPlayerSelect::PlaceItems() {
  const bool leaving = m_nPhase >= 2;
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& e = PlayerSelectLayout[i];
    const float dx = m_nPhase == 1 ? 0.0f : MenuLayoutSlide(e, SlideStart(i), m_nFrame, leaving);
    float x = e.x + m_afFixed[i][0] + dx;
    if (i == kAdd1 || i == kAdd2 || i == kArrowUp || i == kArrowDown)
      x += static_cast<float>(m_nCursor * kPitch);
    m_afPos[i][0] = x;
    m_afPos[i][1] = e.y + m_afFixed[i][1];
    m_aSprite[i].SetPos(m_afPos[i][0], m_afPos[i][1]);
  }
  UpdatePulse();
  const std::uint8_t alpha = static_cast<std::uint8_t>(m_Pulse.value);
  m_aSprite[kAdd1].SetAlpha8(alpha);
  m_aSprite[kAdd2].SetAlpha8(alpha);
}

void CPlayerSelect::Draw() {
  if (!m_bEnd) {
    if (!m_bAttached) return;
    PlaceItems();
    m_Glyphs.Begin();
    const CPlayerState* players = State() ? State()->m_aPlayer : nullptr;
    for (int slot = 0; slot < Participants(); ++slot) {
      const float x = m_afPos[kFrame1 + slot][0] + kBoxW * 0.5f;
      PlayerSelect_DrawSlot(m_Glyphs, x, m_afPos[kFrame1 + slot][1], m_afPos[kFrame2 + slot][1], slot,
                            m_nSetting[slot], players ? players[slot].m_sPad : 0, m_aColor[15]);
    }
    m_Glyphs.End();
    const float dx = m_nPhase == 1 ? 0.0f
                                   : MenuSlideOffset(-520.0f, m_nFrame, m_nPhase >= 2 ? 10.0f : 20.0f, 10.0f,
                                                     m_nPhase >= 2);
    const bool match = State() && State()->m_Round.m_nGameMode == 1;
    m_Prompt.SetColor(m_aColor[16]);
    m_Prompt.PrintShadow(m_aColor[4], 34.0f + dx, 94.0f, "%s", kPrompt[match ? 1 : 0]);
    return;
  }
  DetachAll();
  const std::int32_t next = NextMenu();
  if (!IsMenuReady(next)) return;
  if (m_nDecision < 0) {
    if (g_pMenuSharedState) g_pMenuSharedState->m_bBarsShown = 1;
  } else {
    CGameState* st = State();
    const int players = PlayerSelect_Write(m_nSetting, m_nCursor, st ? &st->m_Round : nullptr,
                                           st ? st->m_aPlayer : nullptr, g_pMenuSharedState);
    AppLog("player set-up: %d players -> menu id %d\n", players, next);
  }
  MenuCurrentId = next;
}

void CPlayerSelect::Attach() {
  if (MenuAttach(m_aSprite, m_Prompt, m_Glyphs)) m_bAttached = true;
}

void CPlayerSelect::DetachAll() {
  MenuDetach(m_aSprite, m_Prompt, m_Glyphs);
  m_bAttached = false;
}
