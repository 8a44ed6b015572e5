// The team set-up screen.
#include "MainMenu/Main/TeamSelect.h"

#include <initializer_list>

namespace {

// Items of team t's slot s: upper and lower boxes, upper and lower frames.
constexpr int Back1(int t, int s) { return (t == 0 ? 2 : 8) + s; }
// For the second team's last slot, t = 1 and s = 2, this gives 11 + 2 = 13, the last lower box in
// TeamSelectLayout.
constexpr int Back2(int t, int s) { return (t == 0 ? 5 : 11) + s; }
constexpr int Frame1(int t, int s) { return (t == 0 ? 16 : 22) + s; }
constexpr int Frame2(int t, int s) { return (t == 0 ? 19 : 25) + s; }
constexpr int kAdd1 = 14, kAdd2 = 15, kLink = 28, kLastArrow = 32, kArrowUp = 34, kArrowDown = 35,
              kWhole = 36;
constexpr float kBoxW = 84.0f;

}  // namespace

// The index helpers above fix the order of these rows: 2 to 13 are boxes, 14 and 15 the two Add
// pictures, 16 to 27 frames, 28 to 31 links and 32 to 35 arrows. Moving a row means changing the
// matching helper or constant as well.
const MenuLayoutEntry TeamSelectLayout[CTeamSelect::kSprites + 1] = {
    LineupRow("PlayerSelect_ControllerSelect", 14, 18, 256, 32, 3.0f, 10, 20),
    LineupRow("PlayerSelect_Caption", 0, 65, 512, 64, 0.5f),
    LineupRow("PlayerSelect_Back1", 170, 152, 84, 56, 1.0f),
    LineupRow("same", 261, 152, 84, 56, 1.0f),
    LineupRow("same", 352, 152, 84, 56, 1.0f),
    LineupRow("PlayerSelect_Back2", 170, 216, 84, 40, 1.0f),
    LineupRow("same", 261, 216, 84, 40, 1.0f),
    LineupRow("same", 352, 216, 84, 40, 1.0f),
    LineupRow("PlayerSelect_Back1", 170, 270, 84, 56, 1.0f),
    LineupRow("same", 261, 270, 84, 56, 1.0f),
    LineupRow("same", 352, 270, 84, 56, 1.0f),
    LineupRow("PlayerSelect_Back2", 170, 334, 84, 40, 1.0f),
    LineupRow("same", 261, 334, 84, 40, 1.0f),
    LineupRow("same", 352, 334, 84, 40, 1.0f),
    LineupRow("PlayerSelect_Add1", 170, 152, 84, 56, 1.5f, 20, 10, 0),
    LineupRow("PlayerSelect_Add2", 170, 216, 84, 40, 1.5f, 20, 10, 0),
    LineupRow("PlayerSelect_Frame1", 170, 152, 84, 56, 2.0f),
    LineupRow("same", 261, 152, 84, 56, 2.0f),
    LineupRow("same", 352, 152, 84, 56, 2.0f),
    LineupRow("PlayerSelect_Frame2", 170, 216, 84, 40, 2.0f),
    LineupRow("same", 261, 216, 84, 40, 2.0f),
    LineupRow("same", 352, 216, 84, 40, 2.0f),
    LineupRow("PlayerSelect_Frame1", 170, 270, 84, 56, 2.0f),
    LineupRow("same", 261, 270, 84, 56, 2.0f),
    LineupRow("same", 352, 270, 84, 56, 2.0f),
    LineupRow("PlayerSelect_Frame2", 170, 334, 84, 40, 2.0f),
    LineupRow("same", 261, 334, 84, 40, 2.0f),
    LineupRow("same", 352, 334, 84, 40, 2.0f),
    LineupRow("PlayerSelect_Connect", 242, 158, 32, 16, 0.8f),
    LineupRow("same", 333, 158, 32, 16, 0.8f),
    LineupRow("same", 242, 276, 32, 16, 0.8f),
    LineupRow("same", 333, 276, 32, 16, 0.8f),
    LineupRow("PlayerSelect_LastArrow", 424, 158, 32, 16, 0.8f),
    LineupRow("same", 424, 276, 32, 16, 0.8f),
    LineupRow("PlayerSelect_Arrow", 195, 134, 32, 16, 3.0f),
    LineupRow("same", 195, 258, 32, 16, 3.0f),
    LineupRow("PlayerSelect_ConnectFrame", 90, 180, 420, 132, 0.4f, 20, 10, 0),
    LineupRow("PlayerSelect_Font", 0, 0, 256, 64, 0.1f),
};

CTeamSelect::CTeamSelect()
    : CLineupScreen(TeamSelectLayout, "CTeamSelect", "team set-up", {kAdd1, kAdd2, kArrowUp, kArrowDown}) {}

// The list number indexes the table unchecked, so it must be 0 while the first team is made up or
// 1 for the second. The two rows differ in their last number alone.
void CTeamSelect::SetGuideList(int list) {
  CMenuGuideState* st = g_pMenuGuideState;
  if (!st) return;
  static const std::int32_t kLists[2][4] = {{3, 13, 0, 12}, {3, 13, 0, 14}};
  st->SetRow(kLists[list], 4);
}

void CTeamSelect::Open() {
  OpenCommon();
  const int variant = g_pMenuSharedState ? g_pMenuSharedState->m_nTeamSelectVariant : 0;
  // Setup has to come before the test below, which reads the variant back from the line-up.
  m_Lineup.Setup(variant);
  if (m_Lineup.variant == 1) {
    // Two columns a team, drawn nearer the middle.
    for (int t = 0; t < 2; ++t) {
      for (int i : {Back1(t, 2), Back2(t, 2), Frame1(t, 2), Frame2(t, 2)}) m_aSprite[i].SetVisible(0);
      m_aSprite[kLink + 2 * t + 1].SetVisible(0);
    }
    // With 45 added, the two columns at 170 and 261 stand at 215 and 306 and end at 390, about the
    // middle the three columns had. The loop stops at 30 because item 31 is the second team's
    // hidden link.
    for (int i = 2; i <= 30; ++i) m_afFixed[i][0] = 45.0f;
    m_afFixed[kLastArrow][0] = m_afFixed[kLastArrow + 1][0] = -46.0f;
    for (int i : {kArrowUp, kArrowDown, kWhole}) m_afFixed[i][0] = 46.0f;
  }
  SetGuideList(0);
  // No real slot is -1, so the first FollowCursor for each team sees a change and restarts the
  // pulse.
  m_nShownCursor[0] = m_nShownCursor[1] = -1;
  m_nShownTeam = 0;
  FinishOpen();
}

// Handles one controller. Confirm and cancel return false at once, so a direction held in the same
// frame is not applied to a line-up that has just changed team or is being left; otherwise the
// result is true, moved or not.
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
      Leave(true);
    }
    return false;
  }
  if (PadRepeat(c, 5, 1, kFirstDelay, kRepeatDelay)) {
    if (l.team == 0) {
      Leave(false);
    } else {
      l.BackToFirst();
      SetGuideList(0);
      Sound(1, 2);
    }
    return false;
  }
  // Button 0 steps the setting one way and button 1 the other; Step also gets the active pads, as
  // a slot can be set to a person on a controller.
  for (int button : {0, 1}) {
    if (!PadRepeat(c, button, 0, kFirstDelay, kRepeatDelay)) continue;
    l.Step(button == 1, Players(), pads);
    Sound(1, 0);
    LogSetting();
  }
  // The button is tested first, so Left runs on a press alone, and the sound and log line follow
  // when it reports a move.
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

// Restarts the pulse when the cursor goes to another slot or team. The team is compared too,
// because going back to the first team can find its cursor on the same slot as before.
void CTeamSelect::FollowCursor() {
  const int t = m_Lineup.team;
  if (m_Lineup.cursor[t] == m_nShownCursor[t] && t == m_nShownTeam) return;
  m_nShownCursor[t] = m_Lineup.cursor[t];
  m_nShownTeam = static_cast<std::uint8_t>(t);
  m_Pulse.Reset();
}

// Measured from the first team's first slot. The second team gives y = 118, the distance between
// the layout's rows at 152 and 270.
void CTeamSelect::CursorOffset(float* x, float* y) const {
  const int t = m_Lineup.team;
  *x = static_cast<float>(m_Lineup.cursor[t] * kPitch);
  *y = static_cast<float>(t * kRowStep);
}

float CTeamSelect::SlideStart(int i) const {
  if (i == 0) return -300.0f;
  if (i == 1) return -400.0f;
  return i == kWhole ? -562.0f : -520.0f;
}

void CTeamSelect::DrawShown() {
  m_Glyphs.Begin();
  CPlayerState* players = Players();
  const LineupPads pads = LineupPads::FromMenu();
  for (int t = 0; t < 2; ++t)
    for (int s = 0; s < 3; ++s) {
      const int p = m_Lineup.player[t][s];
      // Players 0 to 3 have their own colours at 5 to 8; an empty slot takes colour 4. The boxes
      // are coloured before the check that skips empty slots.
      const CColor& colour = p >= 0 && p < 4 ? m_aColor[5 + p] : m_aColor[4];
      m_aSprite[Back1(t, s)].SetColor(colour);
      m_aSprite[Back2(t, s)].SetColor(colour);
      if (p < 0 || p > 3) continue;
      const std::int16_t setting = m_Lineup.setting[t][s];
      // A person left without a controller (a computer golfer before) takes the first active one.
      if (players && setting == kLineupPerson && players[p].m_sPad < 0)
        players[p].m_sPad = static_cast<std::int16_t>(pads.First());
      // Taken from the frame's current position, not the layout, so the text slides with its box;
      // half of 84 puts it at the middle.
      const float x = m_afPos[Frame1(t, s)][0] + kBoxW * 0.5f;
      PlayerSelect_DrawSlot(m_Glyphs, x, m_afPos[Frame1(t, s)][1], m_afPos[Frame2(t, s)][1], p, setting,
                            players ? players[p].m_sPad : 0, m_aColor[15]);
    }
  m_Glyphs.End();
  PrintPrompt(-562.0f, 79.0f, kLineupPrompt[m_Lineup.variant ? 1 : 0]);
}

// Without a game state the line-up is still written, with a null round.
int CTeamSelect::WriteLineup() {
  CGameState* st = State();
  return m_Lineup.Write(st ? &st->m_Round : nullptr, Players(), g_pMenuSharedState);
}
