// What the player's buttons change while aiming with the stick kind: the club, the spin inputs and the
// shot kind.
#include <algorithm>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/ShotInput/ShotInput.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Utillty/PadManager.h"

namespace {

// Turns pad presses into the round's club, spin pair, club kind and sub-kind. All three methods
// write straight into the round record, and the club links them. UpdateClub must run before the
// other two: it settles the club and swaps the kind into or out of putting, and the spin and kind
// steps then branch on what it left.
constexpr int kPutter = 13;
constexpr int kAttributeGreen = 2;
constexpr int kKindPutt = 3;
constexpr int kKindApproach = 2;
constexpr float kYardsPerMetre = 1.0936133f;

// Only y turns into x; anything else becomes y, so a sub-kind outside the pair is pulled into it:
// Toggle(7, 4, 5) gives 5.
int Toggle(int value, int x, int y) { return value == y ? x : y; }

// A count of 0 already means held; a negative count means the button is up.
bool Held(int button) { return GetPadButtonFrames(button) >= 0; }

// The putt's sub-kind for the pin distance, 4 (long) to 7 (short).
int PuttSubKind(float d) { return d >= 30.0f ? 4 : d >= 20.0f ? 5 : d >= 10.0f ? 6 : 7; }

// A pressure value of the current pad (0 without one).
float Pressure(int i) {
  const CPad* pad = GetCurrentPadRecord();
  return pad ? pad->analog[i] : 0.0f;
}

// Toward 0 by `by`, stopping at 0.
float Settle(float v, float by) { return v > 0.0f ? std::max(0.0f, v - by) : std::min(0.0f, v + by); }

}  // namespace

void CShotInput::UpdateClub() {
  // The club is frozen once the gauge has power, so a swing finishes with the club it began with.
  if (!m_bClubChange || m_fPower > 0.0f) return;
  CRoundState& round = ShotInputRound();
  const CPlayerState& player = round.GetCurrentPlayer();
  if (player.m_nAttribute == kAttributeGreen) {
    round.m_nClub = kPutter;
  } else {
    const int lowest =
        MasterData::GetLieValue(MasterData::MapAttributeToLie(player.m_nAttribute), player.m_sCharaId);
    // Holding both shoulder buttons cancels them out, so neither steps the club.
    if (!(Held(PAD_R1) && Held(PAD_L1))) {
      if (GetPadTrigger2(PAD_R1) && round.m_nClub < kPutter) ++round.m_nClub;
      if (GetPadTrigger2(PAD_L1) && round.m_nClub > lowest) --round.m_nClub;
    }
    // A new lie can raise the lowest club, so a club carried over from the last stroke may now be
    // out of range.
    if (round.m_nClub < lowest || round.m_nClub > kPutter) round.m_nClub = lowest;
  }
  if (round.m_nClub == kPutter) {
    // Saved only on the way into putting; saving on later frames would overwrite the pair with
    // kind 3 and leave nothing to restore.
    if (round.m_nClubKind != kKindPutt) {
      m_nSavedKind = round.m_nClubKind;
      m_nSavedSubKind = round.m_nSubKind;
    }
    round.m_nClubKind = kKindPutt;
    // A sub-kind from 4 to 8 is kept, so the player's toggle survives the next frame. Otherwise
    // the distance picks it: 15 gives 6.
    if (round.m_nSubKind < 4 || round.m_nSubKind > 8) round.m_nSubKind = PuttSubKind(player.m_fPinDistance);
  } else if (round.m_nClubKind == kKindPutt) {
    round.m_nClubKind = m_nSavedKind;
    round.m_nSubKind = m_nSavedSubKind;
  }
}

void CShotInput::UpdateSpin() {
  ShotSetting& shot = ShotInputRound().m_Shot;
  if (ShotInputRound().m_nClub == kPutter) {
    shot.m_fSideSpin = shot.m_fTopSpin = 0.0f;
    return;
  }
  // Pressure values 4-7: right, left, up, down.
  const float h = Pressure(4) - Pressure(5), v = Pressure(7) - Pressure(6);
  // Pressure adds up frame by frame within -1 to 1. With no net pressure a step of 1.0 covers the
  // whole range, so the spin drops to 0 in one call.
  shot.m_fSideSpin =
      h != 0.0f ? std::clamp(shot.m_fSideSpin + h, -1.0f, 1.0f) : Settle(shot.m_fSideSpin, 1.0f);
  shot.m_fTopSpin = v != 0.0f ? std::clamp(shot.m_fTopSpin + v, -1.0f, 1.0f) : Settle(shot.m_fTopSpin, 1.0f);
}

void CShotInput::UpdateShotKind() {
  CRoundState& round = ShotInputRound();
  const int f = GetPadButtonFrames(PAD_SQUARE);
  const float d = round.GetCurrentPlayer().m_fPinDistance;
  switch (round.m_nClubKind) {
    case kKindPutt:
      // The toggle happens only at count 0. Every other count, the negative one for a released
      // button included, recomputes the shot.
      if (f != 0) {
        round.ComputeShot();
      } else if (d >= 30.0f) {
      } else if (d >= 20.0f) {
        round.m_nSubKind = Toggle(round.m_nSubKind, 4, 5);
      } else if (d >= 10.0f) {
        round.m_nSubKind = Toggle(round.m_nSubKind, 5, 6);
      } else if (d >= 5.0f) {
        round.m_nSubKind = Toggle(round.m_nSubKind, 6, 7);
      } else {
        round.m_nSubKind = Toggle(round.m_nSubKind, 7, 8);
      }
      break;
    case kKindApproach: {
      if (f != 0) {
        round.ComputeShot();
        break;
      }
      // The limits apply in the unit the player chose: 28 metres is 30.6 yards and toggles 0 and
      // 1, but in metres it toggles 1 and 2.
      const float u = g_pGameState->m_SaveData.m_Options.m_ucShotUnit == 0 ? d * kYardsPerMetre : d;
      if (u >= 30.0f)
        round.m_nSubKind = Toggle(round.m_nSubKind, 0, 1);
      else if (u >= 20.0f)
        round.m_nSubKind = Toggle(round.m_nSubKind, 1, 2);
      else
        round.m_nSubKind = Toggle(round.m_nSubKind, 2, 3);
      break;
    }
    case 0:
    case 1:
      if (f == 1) {
        round.m_nClubKind = Toggle(round.m_nClubKind, 0, 1);
        round.ComputeShot();
      }
      break;
    default:
      break;
  }
}
