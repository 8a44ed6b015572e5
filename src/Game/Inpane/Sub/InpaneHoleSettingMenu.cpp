// The hole settings' menu: the cursor of each page, the option values written into the hole at once,
// the accelerating wind direction, and the selection applied to the round.
#include "Game/GameData/GameState.h"
#include "Game/Inpane/Ex/BoardItems.h"
#include "Game/Inpane/InpaneRound.h"
#include "Game/Inpane/Sub/InpaneHoleSetting.h"
#include "Game/Inpane/Sub/InpaneWorldView.h"
#include "Game/Sound/RoundSoundServices.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Utillty/MathUtil.h"

namespace {

constexpr int kSecondAimView = 8;
constexpr int kSoundMove = 0, kSoundSwitch = 1, kSoundQuit = 2, kSoundChange = 4, kSoundApplied = 6;
constexpr float kDegToRad = 0.0174533f;

void Sound(int id) { GameSe_Play(1, id, 0); }

// The second modulo brings a negative remainder back into range: Wrap(-1, 11) is (-1 + 11) % 11 =
// 10. count must be above zero.
int Wrap(int value, int count) { return (value % count + count) % count; }

}  // namespace

// The page's tick returns false once it has started closing or handled an apply, and the hole is
// then left alone for that tick. Otherwise the values are copied on each tick, so the page code
// only has to change the members.
void CInpaneHoleSetting::OpenTick() {
  m_Fader.Step();
  const bool goOn = m_nPage == PAGE_OPTION ? OptionTick() : SelectTick();
  if (!goOn || !g_pGameState) return;
  // The selected hole takes the pane's wind and weather, each hole the selection passes over too.
  HoleInfo& hole = g_pGameState->m_aHole[Wrap(m_nHole, 18)];
  // The pane keeps the direction in degrees and the hole in radians: 90 becomes about 1.571.
  hole.m_fWindDir = m_fWindDir * kDegToRad;
  hole.m_ucWindSpeed = static_cast<std::uint8_t>(m_nWindSpeed);
  hole.m_nWeather = m_nWeather;
}

// Both pages share this, each with its own cursor, so a page finds its old row again. Input 0 wins
// over input 1 when both are down, and the cursor runs round at either end.
bool CInpaneHoleSetting::MoveCursor(std::int32_t& cursor) {
  if (GetPadTrigger1(0)) {
    cursor = Wrap(cursor - 1, kRows);
  } else if (GetPadTrigger1(1)) {
    cursor = Wrap(cursor + 1, kRows);
  } else {
    return false;
  }
  m_Fader.Set(m_Fader.m_nCount, m_Fader.m_ColorA, m_Fader.m_ColorB);
  Sound(kSoundMove);
  return true;
}

// The caller must return false afterwards, so that OpenTick writes nothing more to the hole. quit
// is false on row 4 and true on row 5 or input 14, and m_bQuit is what tells the two kinds of
// closing apart later.
void CInpaneHoleSetting::StartClosing(bool quit, int sound) {
  m_nState = STATE_CLOSING;
  Close();
  m_bQuit = quit ? 1 : 0;
  Sound(sound);
}

// Leaving is tested before any value changes. Input 7 on rows 0 to 3 does nothing by itself and
// falls through to the left and right handling.
bool CInpaneHoleSetting::OptionTick() {
  MoveCursor(m_nOptionCursor);
  if (Board_Pressed(14)) {
    StartClosing(true, kSoundQuit);
    return false;
  }
  if (Board_Pressed(7)) {
    if (m_nOptionCursor == 4) {
      StartClosing(false, kSoundSwitch);
      return false;
    }
    if (m_nOptionCursor == 5) {
      StartClosing(true, kSoundQuit);
      return false;
    }
  }
  // The wind row is called on each tick, pressed or not, because TurnWind must see the tick
  // without input to reset its step. The other rows react to a single press.
  if (m_nOptionCursor == 0) {
    TurnWind();
  } else if (GetPadTrigger1(2)) {
    ChangeOption(-1);
  } else if (GetPadTrigger1(3)) {
    ChangeOption(1);
  }
  return true;
}

void CInpaneHoleSetting::TurnWind() {
  int dir = 0;
  if (GetPadTrigger2(2))
    dir = -1;
  else if (GetPadTrigger2(3))
    dir = 1;
  // Letting go drops the speed gained, so the next turn starts slowly again.
  if (dir == 0) {
    m_fDirStep = 0.0f;
    return;
  }
  // Held, the turn grows by a hundredth of a degree a repeat up to 5.1 degrees.
  m_fWindDir = WrapAngleDeg(m_fWindDir + static_cast<float>(dir) * (0.1f + m_fDirStep));
  // Raised after the turn, so the first one moves 0.1 degrees, the second 0.11 and the third 0.12.
  m_fDirStep += 0.01f;
  if (m_fDirStep > 5.0f) m_fDirStep = 5.0f;
  Sound(kSoundChange);
}

// Works on the hole in play, whereas OpenTick writes to the hole chosen on the other page. Weather
// and cup position are therefore stored here too, and the round is told about them at once.
void CInpaneHoleSetting::ChangeOption(int dir) {
  if (!g_pGameState) return;
  CGameState& state = *g_pGameState;
  HoleInfo& hole = *state.GetCurrentHoleInfo();
  IInpaneRound* round = Inpane_GetRound();
  switch (m_nOptionCursor) {
    case 1:
      // Runs from 0 to 10. OpenTick carries the new speed into the hole, so nothing else is
      // written here.
      m_nWindSpeed = Wrap(m_nWindSpeed + dir, 11);
      break;
    case 2:
      m_nWeather = Wrap(m_nWeather + dir, 4);
      hole.m_nWeather = m_nWeather;
      if (round) {
        round->ChangePlayer();
        // The lighting is set up again only while camera view 8 is the current one.
        if (InpaneGameCameraId() == kSecondAimView) round->SetupLighting(true);
      }
      break;
    case 3: {
      m_nCupPos = Wrap(m_nCupPos + dir, 3);
      // OpenTick does not copy the cup position, so this is where the option page stores it.
      hole.m_ucPin = static_cast<std::uint8_t>(m_nCupPos);
      CPlayerState& player = state.m_Round.GetCurrentPlayer();
      if (round) {
        // The pin byte is stored before the round sets up its cup caps, and the distance is
        // measured after that. The club choice below then works from the new distance, or from the
        // stored one when there is no round.
        round->SetupCupCaps();
        player.m_fPinDistance = round->DistXZ(player.m_vBallPos);
      }
      state.m_Round.SelectClubForDistance(player.m_fPinDistance);
      break;
    }
    // Rows 4 and 5 hold no value, so they leave without the change sound.
    default:
      return;
  }
  Sound(kSoundChange);
}

// Same shape as OptionTick, except that input 7 on rows 0 to 3 applies the whole selection. The
// false returned after Apply stops OpenTick from writing the hole a second time.
bool CInpaneHoleSetting::SelectTick() {
  MoveCursor(m_nSelectCursor);
  if (Board_Pressed(14)) {
    StartClosing(true, kSoundQuit);
    return false;
  }
  if (Board_Pressed(7)) {
    if (m_nSelectCursor == 4) {
      StartClosing(false, kSoundSwitch);
      return false;
    }
    if (m_nSelectCursor == 5) {
      StartClosing(true, kSoundQuit);
      return false;
    }
    Apply();
    return false;
  }
  if (GetPadTrigger1(2))
    ChangeSelection(-1);
  else if (GetPadTrigger1(3))
    ChangeSelection(1);
  return true;
}

void CInpaneHoleSetting::ChangeSelection(int dir) {
  switch (m_nSelectCursor) {
    case 0:
      m_nCourse = StepCourse(m_nCourse, dir);
      break;
    case 1:
      // Holes are counted from 0 here, so stepping down from 0 gives 17.
      m_nHole = Wrap(m_nHole + dir, 18);
      break;
    case 2:
      m_nSituation = m_nSituation ? 0 : 1;
      break;
    case 3:
      m_nTee = m_nTee ? 0 : 1;
      break;
    default:
      return;
  }
  Sound(kSoundChange);
}

// Works in two stages: round and selected hole get their values first, and only a free picture
// loader lets the pane close and the balls be reset. Nothing happens without a game state.
void CInpaneHoleSetting::Apply() {
  if (!g_pGameState) return;
  CGameState& state = *g_pGameState;
  CRoundState& r = state.m_Round;
  const auto intoRound = [this, &r] {
    r.m_ucCourse = static_cast<std::uint8_t>(m_nCourse);
    r.m_ucHole = static_cast<std::uint8_t>(Wrap(m_nHole, 18));
    r.m_ucCourseVariant = static_cast<std::uint8_t>(m_nSituation);
    r.m_ucTeeChoice = static_cast<std::uint8_t>(m_nTee);
  };
  // Has to come before GetCurrentHoleInfo is asked below, so that the round already names the
  // chosen course and hole.
  intoRound();
  HoleInfo& selected = state.m_aHole[Wrap(m_nHole, 18)];
  selected.m_fWindDir = m_fWindDir * kDegToRad;
  selected.m_ucWindSpeed = static_cast<std::uint8_t>(m_nWindSpeed);
  selected.m_nWeather = m_nWeather;
  selected.m_ucPin = static_cast<std::uint8_t>(m_nCupPos);
  IInpaneRound* round = Inpane_GetRound();
  if (round && round->IsPictureLoaderBusy()) {
    // The values are in; the pane stays open and its next opening waits for the loader.
    m_bWaitPicture = 1;
    Sound(kSoundApplied);
    return;
  }
  HoleInfo& current = *state.GetCurrentHoleInfo();
  current.m_nWeather = m_nWeather;
  current.m_ucPin = static_cast<std::uint8_t>(m_nCupPos);
  intoRound();
  // Set only on this path. While the loader is busy the function has returned before it, so
  // m_bChanged and the pane's state stay as they were.
  m_bChanged = 1;
  m_nState = STATE_CLOSING;
  Close();
  m_bQuit = 1;
  if (round) {
    // Runs last because the course, hole, tee and pin must be in the round before caps and balls
    // are set up from it.
    round->SetupCupCaps();
    round->ResetPlayerBalls();
  }
  Sound(kSoundApplied);
}
