// The player set-up screen.
#include "MainMenu/Main/PlayerSelect.h"

#include <cstdio>
#include <initializer_list>

#include "MainMenu/Other/PlayerLineup.h"

namespace {

// Lets up to four slots be set to a person or a computer player, on top of the shared line-up
// screen class. Open resets the settings and lays out four slots or two; ReadPad then changes the
// slot under m_nCursor or moves the cursor, and FollowCursor spots the move by comparing it with
// m_nShownCursor. The settings stay in m_nSetting until WriteLineup passes them on, while
// controller numbers go straight into the player states. DrawShown takes its places from m_afPos,
// so these must be current when it runs.
constexpr int kBack1 = 2, kBack2 = 6, kAdd1 = 10, kAdd2 = 11, kFrame1 = 12, kFrame2 = 16, kConnect = 20,
              kLastArrow = 23, kArrowUp = 24, kArrowDown = 25;
constexpr float kBoxW = 84.0f;

}  // namespace

// The k constants above index this table, so rows and constants must change together. The four
// places stand 91 pixels apart (123, 214, 305, 396), and the last row is the font sheet.
const MenuLayoutEntry PlayerSelectLayout[CPlayerSelect::kSprites + 1] = {
    LineupRow("PlayerSelect_ControllerSelect", 14, 18, 256, 32, 3.0f, 10, 20),
    LineupRow("PlayerSelect_Caption", 0, 80, 512, 64, 0.5f),
    LineupRow("PlayerSelect_Back1", 123, 192, 84, 56, 1.0f),
    LineupRow("same", 214, 192, 84, 56, 1.0f),
    LineupRow("same", 305, 192, 84, 56, 1.0f),
    LineupRow("same", 396, 192, 84, 56, 1.0f),
    LineupRow("PlayerSelect_Back2", 123, 256, 84, 40, 1.0f),
    LineupRow("same", 214, 256, 84, 40, 1.0f),
    LineupRow("same", 305, 256, 84, 40, 1.0f),
    LineupRow("same", 396, 256, 84, 40, 1.0f),
    LineupRow("PlayerSelect_Add1", 123, 192, 84, 56, 1.5f, 20, 10, 0),
    LineupRow("PlayerSelect_Add2", 123, 256, 84, 40, 1.5f, 20, 10, 0),
    LineupRow("PlayerSelect_Frame1", 123, 192, 84, 56, 2.0f),
    LineupRow("same", 214, 192, 84, 56, 2.0f),
    LineupRow("same", 305, 192, 84, 56, 2.0f),
    LineupRow("same", 396, 192, 84, 56, 2.0f),
    LineupRow("PlayerSelect_Frame2", 123, 256, 84, 40, 2.0f),
    LineupRow("same", 214, 256, 84, 40, 2.0f),
    LineupRow("same", 305, 256, 84, 40, 2.0f),
    LineupRow("same", 396, 256, 84, 40, 2.0f),
    LineupRow("PlayerSelect_Connect", 195, 198, 32, 16, 0.8f),
    LineupRow("same", 286, 198, 32, 16, 0.8f),
    LineupRow("same", 377, 198, 32, 16, 0.8f),
    LineupRow("PlayerSelect_LastArrow", 468, 198, 32, 16, 0.8f),
    LineupRow("PlayerSelect_Arrow", 148, 174, 32, 16, 3.0f),
    LineupRow("same", 148, 298, 32, 16, 3.0f),
    LineupRow("PlayerSelect_ConnectFrame", 90, 180, 420, 132, 0.4f, 20, 10, 0),
    LineupRow("PlayerSelect_Font", 0, 0, 256, 64, 0.1f),
};

const MenuGlyph PlayerSelectGlyphs[15] = {
    {'1', 0, 36, 32, 18},  {'2', 32, 36, 32, 18}, {'3', 64, 36, 32, 18}, {'4', 96, 36, 32, 18},
    {'p', 144, 0, 70, 18}, {'c', 112, 0, 32, 18}, {'n', 64, 18, 80, 18}, {'h', 144, 18, 80, 18},
    {'X', 0, 0, 16, 18},   {'Y', 16, 0, 16, 18},  {'-', 32, 0, 16, 18},  {'A', 0, 18, 16, 18},
    {'B', 16, 18, 16, 18}, {'C', 32, 18, 16, 18}, {'D', 48, 18, 16, 18},
};

// The number shown counts from 1, so player 0 prints "1". A person with a port text gets two lines
// in the lower box; without one, the single line moves to the middle.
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
    // Any computer setting other than kLineupStrong is shown with the "n" glyph.
    glyphs.Print(setting == kLineupStrong ? "h" : "n", x, lowerY + 18.0f, kGlyphCentre, colour);
  }
}

CPlayerSelect::CPlayerSelect()
    : CLineupScreen(PlayerSelectLayout, "CPlayerSelect", "player set-up",
                    {kAdd1, kAdd2, kArrowUp, kArrowDown}) {}

void CPlayerSelect::Open() {
  OpenCommon();
  m_nVariant =
      static_cast<std::int16_t>(g_pMenuSharedState && g_pMenuSharedState->m_nPlayerSelectVariant == 1);
  for (std::int16_t& setting : m_nSetting) setting = kLineupPerson;
  m_nSlots = 4;
  if (m_nVariant == 1) {
    // Two slots, drawn in the middle of the four places.
    m_nSlots = 2;
    // Moves slots 0 and 1 one pitch to the right, onto the second and third places; the cursor's
    // sprites below need the same shift to stay on them.
    for (int slot = 0; slot < 2; ++slot)
      for (int first : {kBack1, kBack2, kFrame1, kFrame2}) m_afFixed[first + slot][0] = kPitch;
    for (int i : {kAdd1, kAdd2, kArrowUp, kArrowDown}) m_afFixed[i][0] = kPitch;
    // The last arrow belongs behind the final slot, which now stands one place further left than
    // with four slots. The third connector would lie on the same spot, so it is hidden below.
    m_afFixed[kLastArrow][0] = -kPitch;
    for (int slot = 2; slot < 4; ++slot)
      for (int first : {kBack1, kBack2, kFrame1, kFrame2}) m_aSprite[first + slot].SetVisible(0);
    m_aSprite[kConnect + 2].SetVisible(0);
  }
  if (CMenuGuideState* st = g_pMenuGuideState) {
    static const std::int32_t kGuide[4] = {3, 13, 0, 12};
    st->SetRow(kGuide, 4);
  }
  m_nCursor = 0;
  // No slot has this number, so the next FollowCursor sees a change and sets up the pulse and
  // colours.
  m_nShownCursor = -1;
  ColourSlots();
  FinishOpen();
}

// Returns false once confirm (7) or cancel (5) has called Leave, and true while the screen stays
// open.
bool CPlayerSelect::ReadPad(int c) {
  for (int button : {7, 5}) {
    if (!PadRepeat(c, button, 1, kFirstDelay, kRepeatDelay)) continue;
    Leave(button == 7);
    return false;
  }
  CPlayerState* players = Players();
  // Gives Lineup_Step a controller number to write to when there are no player states; that value
  // is then dropped.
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
  // The cursor stops at both ends instead of wrapping. If left and right both fire from slot 1 it
  // goes to 0 and back to 1, so no move is reported and no sound plays.
  if (PadRepeat(c, 2, 0, kFirstDelay, kRepeatDelay) && m_nCursor > 0) --m_nCursor;
  if (PadRepeat(c, 3, 0, kFirstDelay, kRepeatDelay) && m_nCursor < m_nSlots - 1) ++m_nCursor;
  if (m_nCursor != before) {
    Sound(1, 4);
    AppLog("player set-up: cursor on slot %d\n", m_nCursor + 1);
  }
  return true;
}

void CPlayerSelect::FollowCursor() {
  if (m_nCursor == m_nShownCursor) return;
  m_nShownCursor = m_nCursor;
  m_Pulse.Reset();
  ColourSlots();
}

void CPlayerSelect::ColourSlots() {
  const int players = Participants();
  for (int slot = 0; slot < 4; ++slot) {
    // A taking-part slot has its own colour, from m_aColor[5] for slot 0 to m_aColor[8] for slot
    // 3; the rest share m_aColor[4].
    const CColor& c = slot < players ? m_aColor[5 + slot] : m_aColor[4];
    m_aSprite[kBack1 + slot].SetColor(c);
    m_aSprite[kBack2 + slot].SetColor(c);
  }
}

// Only x is written; y keeps whatever the caller put there.
void CPlayerSelect::CursorOffset(float* x, float*) const { *x = static_cast<float>(m_nCursor * kPitch); }

float CPlayerSelect::SlideStart(int i) const { return i == 0 ? -300.0f : (i == 1 ? -400.0f : -520.0f); }

void CPlayerSelect::DrawShown() {
  m_Glyphs.Begin();
  const CPlayerState* players = Players();
  for (int slot = 0; slot < Participants(); ++slot) {
    // Uses the frame's current position, not its layout place, so the text travels with the box
    // while it slides; half of kBoxW gives the centre.
    const float x = m_afPos[kFrame1 + slot][0] + kBoxW * 0.5f;
    PlayerSelect_DrawSlot(m_Glyphs, x, m_afPos[kFrame1 + slot][1], m_afPos[kFrame2 + slot][1], slot,
                          m_nSetting[slot], players ? players[slot].m_sPad : 0, m_aColor[15]);
  }
  m_Glyphs.End();
  const bool match = State() && State()->m_Round.m_nGameMode == 1;
  PrintPrompt(-520.0f, 94.0f, kLineupPrompt[match ? 1 : 0]);
}

int CPlayerSelect::WriteLineup() {
  CGameState* st = State();
  // Without a game state the round and the players go in as null pointers, so PlayerSelect_Write
  // has to accept that.
  return PlayerSelect_Write(m_nSetting, m_nCursor, st ? &st->m_Round : nullptr, st ? st->m_aPlayer : nullptr,
                            g_pMenuSharedState);
}
