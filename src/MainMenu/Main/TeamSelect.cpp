// The team set-up screen.
#include "MainMenu/Main/TeamSelect.h"

#include <initializer_list>

#include "Game/GameData/GameState.h"
#include "GameSystem/PlaySe.h"
#include "Lib/Sprite/Texture.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Main/PlayerSelect.h"
#include "MainMenu/Other/MenuSlide.h"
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

// Items of team t's slot s: upper and lower boxes, upper and lower frames.
constexpr int Back1(int t, int s) { return (t == 0 ? 2 : 8) + s; }
constexpr int Back2(int t, int s) { return (t == 0 ? 5 : 11) + s; }
constexpr int Frame1(int t, int s) { return (t == 0 ? 16 : 22) + s; }
constexpr int Frame2(int t, int s) { return (t == 0 ? 19 : 25) + s; }
constexpr int kAdd1 = 14, kAdd2 = 15, kLink = 28, kLastArrow = 32, kArrowUp = 34, kArrowDown = 35,
              kWhole = 36;
constexpr float kBoxW = 84.0f;

const char* const kPrompt[2] = {"参加人数、ＣＰＵの強さ、コントローラを\n方向キーを使って設定してください\n",
                                "ＣＰＵの強さ、コントローラを\n方向キーを使って設定してください\n"};

float SlideStart(int i) {
  if (i == 0) return -300.0f;
  if (i == 1) return -400.0f;
  return i == kWhole ? -562.0f : -520.0f;
}

CGameState* State() { return g_pGameState; }
CPlayerState* Players() { return g_pGameState ? g_pGameState->m_aPlayer : nullptr; }

}  // namespace

const MenuLayoutEntry TeamSelectLayout[CTeamSelect::kSprites + 1] = {
    Row("PlayerSelect_ControllerSelect", 14, 18, 256, 32, 3.0f, 10, 20),
    Row("PlayerSelect_Caption", 0, 65, 512, 64, 0.5f),
    Row("PlayerSelect_Back1", 170, 152, 84, 56, 1.0f),
    Row("same", 261, 152, 84, 56, 1.0f),
    Row("same", 352, 152, 84, 56, 1.0f),
    Row("PlayerSelect_Back2", 170, 216, 84, 40, 1.0f),
    Row("same", 261, 216, 84, 40, 1.0f),
    Row("same", 352, 216, 84, 40, 1.0f),
    Row("PlayerSelect_Back1", 170, 270, 84, 56, 1.0f),
    Row("same", 261, 270, 84, 56, 1.0f),
    Row("same", 352, 270, 84, 56, 1.0f),
    Row("PlayerSelect_Back2", 170, 334, 84, 40, 1.0f),
    Row("same", 261, 334, 84, 40, 1.0f),
    Row("same", 352, 334, 84, 40, 1.0f),
    Row("PlayerSelect_Add1", 170, 152, 84, 56, 1.5f, 20, 10, 0),
    Row("PlayerSelect_Add2", 170, 216, 84, 40, 1.5f, 20, 10, 0),
    Row("PlayerSelect_Frame1", 170, 152, 84, 56, 2.0f),
    Row("same", 261, 152, 84, 56, 2.0f),
    Row("same", 352, 152, 84, 56, 2.0f),
    Row("PlayerSelect_Frame2", 170, 216, 84, 40, 2.0f),
    Row("same", 261, 216, 84, 40, 2.0f),
    Row("same", 352, 216, 84, 40, 2.0f),
    Row("PlayerSelect_Frame1", 170, 270, 84, 56, 2.0f),
    Row("same", 261, 270, 84, 56, 2.0f),
    Row("same", 352, 270, 84, 56, 2.0f),
    Row("PlayerSelect_Frame2", 170, 334, 84, 40, 2.0f),
    Row("same", 261, 334, 84, 40, 2.0f),
    Row("same", 352, 334, 84, 40, 2.0f),
    Row("PlayerSelect_Connect", 242, 158, 32, 16, 0.8f),
    Row("same", 333, 158, 32, 16, 0.8f),
    Row("same", 242, 276, 32, 16, 0.8f),
    Row("same", 333, 276, 32, 16, 0.8f),
    Row("PlayerSelect_LastArrow", 424, 158, 32, 16, 0.8f),
    Row("same", 424, 276, 32, 16, 0.8f),
    Row("PlayerSelect_Arrow", 195, 134, 32, 16, 3.0f),
    Row("same", 195, 258, 32, 16, 3.0f),
    Row("PlayerSelect_ConnectFrame", 90, 180, 420, 132, 0.4f, 20, 10, 0),
    Row("PlayerSelect_Font", 0, 0, 256, 64, 0.1f),
};

CTeamSelect::CTeamSelect() {
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, TeamSelectLayout, "CTeamSelect", 0, kSprites + 1);
  MenuLayout_ColourSprites(m_aSprite, TeamSelectLayout, 0, kSprites + 1);
  m_aSprite[kAdd1].SetDrawMode(10, 0);
  m_aSprite[kAdd2].SetDrawMode(10, 0);
  const float first[2] = {1.0f, 1.0f}, second[2] = {0.0f, 0.0f};
  m_aSprite[kArrowDown].SetUVRect(first, second);
  m_aSprite[kFont].SetVisible(0);
  m_Glyphs.Init(m_aSprite[kFont].GetTexture(), PlayerSelectGlyphs, 15, 2.5f);
  m_Prompt.Load("menu/font/", "SelectFont", false);
  m_Prompt.SetDepth(5.5f);
}

CTeamSelect::~CTeamSelect() {
  DetachAll();
  for (TexRecord*& t : m_apTexture) {
    if (t) Texture_Release(t);
    t = nullptr;
  }
}

void CTeamSelect::Sound(int bank, int id) { PlaySe(bank, id); }

void CTeamSelect::SetGuideList(int list) {
  CMenuGuideState* st = g_pMenuGuideState;
  if (!st) return;
  static const std::int32_t kLists[2][4] = {{3, 13, 0, 12}, {3, 13, 0, 14}};
  st->SetRow(kLists[list], 4);
}

void CTeamSelect::Open() {
  const int variant = g_pMenuSharedState ? g_pMenuSharedState->m_nTeamSelectVariant : 0;
  m_Lineup.Setup(variant);
  CPlayerState* players = Players();
  int pad = players ? players[0].m_sPad : 0;
  if (pad < 0 || pad >= 8 || !MenuPad_IsActive(pad)) pad = 0;
  if (players)
    for (int i = 0; i < 4; ++i) players[i].m_sPad = static_cast<std::int16_t>(pad);
  for (auto& f : m_afFixed) f[0] = f[1] = 0.0f;
  for (CMenuSprite& s : m_aSprite) s.SetVisible(1);
  m_aSprite[kFont].SetVisible(0);
  if (m_Lineup.variant == 1) {
    // Two columns a team, drawn nearer the middle.
    for (int t = 0; t < 2; ++t) {
      for (int i : {Back1(t, 2), Back2(t, 2), Frame1(t, 2), Frame2(t, 2)}) m_aSprite[i].SetVisible(0);
      m_aSprite[kLink + 2 * t + 1].SetVisible(0);
    }
    for (int i = 2; i <= 30; ++i) m_afFixed[i][0] = 45.0f;
    m_afFixed[kLastArrow][0] = m_afFixed[kLastArrow + 1][0] = -46.0f;
    for (int i : {kArrowUp, kArrowDown, kWhole}) m_afFixed[i][0] = 46.0f;
  }
  if (CMenuGuideState* st = g_pMenuGuideState) {
    st->SetMode(1, 2, 0);
    st->m_nEquipCursorRow = -1;
    st->SetSlide(10, 0, 10, 0);
  }
  SetGuideList(0);
  m_nShownCursor[0] = m_nShownCursor[1] = -1;
  m_nShownTeam = 0;
  m_nDecision = 0;
  m_Pulse.Reset();
  m_bLeaveSetUp = false;
  Attach();
  StartMenu(kNextMenu);
}

void CTeamSelect::StartStep() {
  if (m_nFrame == 0) Open();
  if (MenuGuide_StepFrame(m_nFrame, 30)) {
    m_nPhase = 1;
    m_nFrame = 0;
    AppLog("team set-up: ready\n");
  }
}

bool CTeamSelect::ReadPad(int c) {
  TeamLineup& l = m_Lineup;
  const LineupPads pads = LineupPads::FromMenu();
  if (PadRepeat(c, 7, 1, kFirstDelay, kRepeatDelay)) {
    if (l.team == 0) {
      l.GoOnToSecond();
      SetGuideList(1);
      Sound(1, 0);
      LogCursor();
    } else {
      m_nDecision = 0;
      StartMenu(kNextMenu);
      m_nPhase = 2;
      Sound(1, 3);
    }
    return false;
  }
  if (PadRepeat(c, 5, 1, kFirstDelay, kRepeatDelay)) {
    if (l.team == 0) {
      m_nDecision = -1;
      StartMenu(MENU_TOP);
      m_nPhase = 2;
      Sound(1, 8);
    } else {
      l.BackToFirst();
      SetGuideList(0);
      Sound(1, 2);
    }
    return false;
  }
  for (int button : {0, 1}) {
    if (!PadRepeat(c, button, 0, kFirstDelay, kRepeatDelay)) continue;
    l.Step(button == 1, Players(), pads);
    Sound(1, 0);
    LogSetting();
  }
  if (PadRepeat(c, 2, 0, kFirstDelay, kRepeatDelay) && l.Left()) {
    Sound(1, 4);
    LogCursor();
  }
  if (PadRepeat(c, 3, 0, kFirstDelay, kRepeatDelay) && l.Right(Players(), pads)) {
    Sound(1, 4);
    LogCursor();
  }
  return true;
}

void CTeamSelect::LogCursor() const {
  const TeamLineup& l = m_Lineup;
  AppLog("team set-up: team %d, cursor on slot %d, %d players\n", l.team + 1, l.cursor[l.team] + 1,
         l.Participants());
}

void CTeamSelect::LogSetting() const {
  const TeamLineup& l = m_Lineup;
  const int p = l.CursorPlayer();
  const CPlayerState* players = Players();
  AppLog("team set-up: team %d, slot %d, setting %d, controller %d\n", l.team + 1, l.cursor[l.team] + 1,
         l.setting[l.team][l.cursor[l.team]], players && p >= 0 && p < 4 ? players[p].m_sPad : -1);
}

void CTeamSelect::MainStep() {
  if (m_nDecision != -1 && m_nPhase < 2) {
    for (int c = 0; c < 8; ++c) {
      if (!MenuPad_IsActive(c)) continue;
      if (!ReadPad(c)) break;
    }
  }
  PadRepeatTick(0);
  const int t = m_Lineup.team;
  if (m_Lineup.cursor[t] != m_nShownCursor[t] || t != m_nShownTeam) {
    m_nShownCursor[t] = m_Lineup.cursor[t];
    m_nShownTeam = static_cast<std::uint8_t>(t);
    m_Pulse.Reset();
  }
  ++m_nFrame;
  if (m_nPhase == 2) StartLeaving();
}

void CTeamSelect::StartLeaving() {
  if (m_bLeaveSetUp) return;
  m_bLeaveSetUp = true;
  m_nFrame = 0;
  m_Pulse.BeginFade(10);
  MenuGuide_BeginLeave(30);
}

void CTeamSelect::EndStep() {
  if (MenuGuide_StepFrame(m_nFrame, MenuLayoutCloseFrames(TeamSelectLayout, kSprites))) m_bEnd = 1;
}

void CTeamSelect::UpdatePulse() {
  // Leaving, the highlight fades out from where it stood over ten frames.
  if (m_nPhase >= 2)
    m_Pulse.StepFade();
  else if (m_nPhase == 1 && m_nDecision != -1)
    m_Pulse.Step(1.6f, 96.0f);
}

void CTeamSelect::PlaceItems() {
  const bool leaving = m_nPhase >= 2;
  const int t = m_Lineup.team;
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& e = TeamSelectLayout[i];
    const float dx = m_nPhase == 1 ? 0.0f : MenuLayoutSlide(e, SlideStart(i), m_nFrame, leaving);
    float x = e.x + m_afFixed[i][0] + dx, y = e.y + m_afFixed[i][1];
    if (i == kAdd1 || i == kAdd2 || i == kArrowUp || i == kArrowDown) {
      x += static_cast<float>(m_Lineup.cursor[t] * kPitch);
      y += static_cast<float>(t * kRowStep);
    }
    m_afPos[i][0] = x;
    m_afPos[i][1] = y;
    m_aSprite[i].SetPos(x, y);
  }
  UpdatePulse();
  const std::uint8_t alpha = static_cast<std::uint8_t>(m_Pulse.value);
  m_aSprite[kAdd1].SetAlpha8(alpha);
  m_aSprite[kAdd2].SetAlpha8(alpha);
}

void CTeamSelect::Draw() {
  if (!m_bEnd) {
    if (!m_bAttached) return;
    PlaceItems();
    m_Glyphs.Begin();
    CPlayerState* players = Players();
    const LineupPads pads = LineupPads::FromMenu();
    for (int t = 0; t < 2; ++t)
      for (int s = 0; s < 3; ++s) {
        const int p = m_Lineup.player[t][s];
        const CColor& colour = p >= 0 && p < 4 ? m_aColor[5 + p] : m_aColor[4];
        m_aSprite[Back1(t, s)].SetColor(colour);
        m_aSprite[Back2(t, s)].SetColor(colour);
        if (p < 0 || p > 3) continue;
        const std::int16_t setting = m_Lineup.setting[t][s];
        // A person left without a controller (a computer golfer before) takes the first active one.
        if (players && setting == kLineupPerson && players[p].m_sPad < 0)
          players[p].m_sPad = static_cast<std::int16_t>(pads.First());
        const float x = m_afPos[Frame1(t, s)][0] + kBoxW * 0.5f;
        PlayerSelect_DrawSlot(m_Glyphs, x, m_afPos[Frame1(t, s)][1], m_afPos[Frame2(t, s)][1], p, setting,
                              players ? players[p].m_sPad : 0, m_aColor[15]);
      }
    m_Glyphs.End();
    const float dx = m_nPhase == 1 ? 0.0f
                                   : MenuSlideOffset(-562.0f, m_nFrame, m_nPhase >= 2 ? 10.0f : 20.0f, 10.0f,
                                                     m_nPhase >= 2);
    m_Prompt.SetColor(m_aColor[16]);
    m_Prompt.PrintShadow(m_aColor[4], 34.0f + dx, 79.0f, "%s", kPrompt[m_Lineup.variant ? 1 : 0]);
    return;
  }
  DetachAll();
  const std::int32_t next = NextMenu();
  if (!IsMenuReady(next)) return;
  if (m_nDecision < 0) {
    if (g_pMenuSharedState) g_pMenuSharedState->m_bBarsShown = 1;
  } else {
    CGameState* st = State();
    const int players = m_Lineup.Write(st ? &st->m_Round : nullptr, Players(), g_pMenuSharedState);
    AppLog("team set-up: %d players -> menu id %d\n", players, next);
  }
  MenuCurrentId = next;
}

void CTeamSelect::Attach() {
  if (MenuAttach(m_aSprite, m_Prompt, m_Glyphs)) m_bAttached = true;
}

void CTeamSelect::DetachAll() {
  MenuDetach(m_aSprite, m_Prompt, m_Glyphs);
  m_bAttached = false;
}
