// The round's voices: the two commentators, the golfers' shouts and reaction voices, the rivals'
// heckles and the tournament's message voices.
#include "Game/Ball/Ball.h"
#include "Game/Character/Character.h"
#include "Game/GameData/GameState.h"
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/RoundSound.h"
#include "Game/Sound/RoundSoundRules.h"
#include "Game/Sound/RoundSoundServices.h"
#include "GameRand.h"
#include "Lib/Utillty/PadManager.h"

namespace {

// Turns the state of the round into voice sounds. Commentary goes through Comment, which maps an
// event to a sound of that commentator's voice set, while shouts, heckles and reactions go to
// GameSe_Play directly. Speaker and wording mostly come from the parity of bytes in
// m_State.random, so they hold as long as those draws do. Two choices are made ahead:
// ShotCommitted stores holeOutComment for PlayHoleOutComment, and ShotPredicted stores
// reactionChoice for PlayReactionVoice. Most methods use m_pRound and g_pGameState unchecked, so
// both must be set first.
int Odd(int x) { return x & 1; }

constexpr int kGreen = 2;
constexpr int kCupBottom = 17;
constexpr float kLongPutt = 8.0f;

CPlayerState& CurrentPlayer() { return g_pGameState->m_Round.GetCurrentPlayer(); }

}  // namespace

// Any integer works for k, since only its low bit is kept. Once-flags are held per commentator, so
// one having spoken does not silence the other. The flag is taken before the id is looked up, so
// an event with no voice in this set still uses it up.
void RoundSound::Comment(int k, int event, std::uint32_t onceFlag) {
  k &= 1;
  if (onceFlag) {
    if (m_anCommentFlags[k] & onceFlag) return;
    m_anCommentFlags[k] |= onceFlag;
  }
  const int voiceSet = m_pRound ? m_pRound->m_anVoiceSet[k] : k * 2;
  const int id = GameSe_GetCommentId(voiceSet, event);
  if (id >= 0) GameSe_Play(4 + k, id, 0);
}

// Bit 1 of m_State.flags (value 2) marks the greeting as given, so later calls stay silent until
// that bit is cleared.
void RoundSound::PlayTournamentGreeting() {
  const CRoundState& round = g_pGameState->m_Round;
  if (round.m_nPlayStyle != 0 || round.m_nGameMode != GAMEMODE_TOURNAMENT || (m_State.flags & 2)) return;
  GameSe_Play(13, 2 + (GameRand() & 1), 0);
  m_State.flags |= 2;
}

void RoundSound::PlayHoleStartComment() {
  CGameState& state = *g_pGameState;
  const CRoundState& round = state.m_Round;
  const int k = Odd(m_State.random[3]);
  const int current = state.GetCurrentHoleInfo()->m_nWeather;
  int event = -1;
  if (round.m_ucHole == round.m_ucFirstHole) {
    if (current > 1) event = 47;
  } else {
    // Adding 17 modulo 18 steps back one hole without going negative: hole 5 gives 4 and hole 0
    // wraps to 17. Only a crossing of the line between weather 1 and 2 is mentioned; a change from
    // 2 to 3 is not.
    const int previous = state.m_aHole[(round.m_ucHole + 17) % 18].m_nWeather;
    if (previous > 1 && current <= 1) event = 49;
    if (previous <= 1 && current > 1) event = 47;
  }
  if (event >= 0) Comment(k, event, 0x001);
  // On the green the wind is no news.
  if (CurrentPlayer().m_nAttribute == kGreen) m_anCommentFlags[k] |= 0x002;
  const int wind = state.GetCurrentHoleInfo()->m_ucWindSpeed;
  if (wind >= 4) Comment(1 - k, wind >= 7 ? 52 : 51, 0x002);
}

// Speaks on average once in 600 calls. The counter moves only when something is said, so
// successive remarks alternate between the commentators while random[4] stays the same; its wrap
// from 255 to 0 keeps the alternation.
void RoundSound::PlayIdleComment() {
  if (GameRand() % 600 != 0) return;
  const int k = Odd(m_State.random[4] + m_State.idleCounter);
  ++m_State.idleCounter;
  Comment(k, g_pGameState->m_Round.m_nClubKind == 3 ? 56 : 55);
}

void RoundSound::PlayEquipComment() {
  const CPlayerState& player = CurrentPlayer();
  const int ball = player.m_asItem[1];
  const int clubs = player.m_asItem[0];
  if (ball == 48 || ball == 49) Comment(Odd(m_State.random[3]), 61, 0x200);
  // Later tests overwrite earlier ones, so the ball outranks the clubs: clubs 26 with ball 58 end
  // at event 60. This remark goes to the other commentator than event 61 above, and has its own
  // flag.
  int event = -1;
  if (clubs == 26 || clubs == 27) event = 59;
  if (clubs == 29 || clubs == 31 || clubs == 37 || clubs == 39) event = Odd(m_State.random[10]) ? 59 : 60;
  if (ball == 58 || ball == 60) event = 60;
  if (ball == 59 || ball == 61) event = 59;
  if (event >= 0) Comment(Odd(m_State.random[3] + 1), event, 0x400);
}

void RoundSound::PlayPowerShotComment() { Comment(Odd(m_State.random[5]), 0); }

// One draw decides speaker, line and chance together. In the first branch only multiples of 3
// speak: 3 makes commentator 1 say event 58, 6 makes commentator 0 say 57, and 4 stays silent.
void RoundSound::PlayFlightComment() {
  const int r5 = m_State.random[5];
  const CRoundState& round = g_pGameState->m_Round;
  if (round.m_nAccuracyClass <= 2) {
    if (m_bTeedUpAtSwing && round.m_nClubKind == 1 && round.m_Shot.m_fPowerRatio >= 0.95f && r5 % 3 == 0)
      Comment(Odd(r5), 57 + Odd(r5));
  } else if (round.m_nClubKind != 3) {
    Comment(Odd(r5), 1 + Odd(r5));
  }
}

// Can be called repeatedly during a shot, because each remark carries its own once-flag. The flags
// are per commentator, so this relies on the draws that pick k staying the same until the flags
// are cleared.
void RoundSound::PlayRollComments() {
  CBall* ball = m_pRound->m_pBall;
  if (!ball) return;
  const CRoundState& round = g_pGameState->m_Round;
  const CPlayerState& player = CurrentPlayer();
  const int r6 = m_State.random[6], r10 = m_State.random[10], r11 = m_State.random[11];
  const int surface = ball->m_nSurfaceAttribute;
  const bool tree =
      (surface >= 18 && surface <= 23) || surface == 28 || surface == 29 || surface == 31 || surface == 34;
  if (tree) {
    const int k = Odd(r6);
    Comment(k, 4 + k, 0x004);
  }
  const float distance = m_pRound->DistXZ(ball->m_vPosition);
  if (m_State.startDistance - distance >= 240.0f) {
    const int k = Odd(r6 + r10);
    Comment(k, m_pRound->m_anVoiceSet[k] == 0 ? 12 + Odd(r10) : 12, 0x010);
  }
  if (round.m_nClubKind == 3 && distance < 0.2f) {
    const int k = Odd(r6 + r11);
    if (player.m_ucHoledOut && !m_pRound->m_bGiveUp) {
      if (m_State.startDistance >= kLongPutt) Comment(k, 53 + Odd(m_State.random[5]), 0x020);
    } else {
      Comment(k, 26 + Odd(r11), 0x020);
    }
  }
  // Surface 0 leaves lastSurface untouched, so the last real contact is remembered: 2, 0, 4 still
  // counts as leaving the green.
  if (surface != 0 && !player.m_ucHoledOut) {
    const bool stays = surface == 2 || surface == 3 || surface == 16 || surface == 17 || surface == 27;
    if (m_State.lastSurface == kGreen && !stays) Comment(Odd(r6 + r11), 17, 0x040);
    m_State.lastSurface = surface;
  }
}

// At most one of the three cases below can apply: the first needs club kind 3 and an unholed ball,
// the second a holed ball, the third an unholed ball with kind 0, 1 or 2. Their order therefore
// does not matter today, but a new case may change that.
void RoundSound::PlayRestComment() {
  CBall* ball = m_pRound->m_pBall;
  const CRoundState& round = g_pGameState->m_Round;
  const CPlayerState& player = CurrentPlayer();
  const int r7 = m_State.random[7];
  const int k = Odd(r7);
  const bool holed = player.m_ucHoledOut != 0;
  const bool gaveUp = m_pRound->m_bGiveUp;
  const int startLie = ball ? ball->m_Info.m_nStartAttribute : player.m_nShotStartAttribute;
  const float distance = ball ? m_pRound->DistXZ(ball->m_vPosition) : player.m_fPinDistance;
  int event = -1;
  if (round.m_nClubKind == 3 && !holed && m_State.startDistance >= kLongPutt && distance <= 0.5f)
    event = 15 + Odd(r7);
  if (!gaveUp && holed && m_State.strokes != 0 && startLie != kGreen) event = 28 + Odd(r7);
  if (!gaveUp && startLie != kGreen && !holed && ball && ball->m_nSurfaceAttribute == kGreen) {
    if (round.m_nClubKind == 0 || round.m_nClubKind == 1) event = 11;
    if (round.m_nClubKind == 2) event = distance <= 3.0f ? 14 : 11;
  }
  if (event < 0) return;
  const int voiceSet = m_pRound->m_anVoiceSet[k];
  // These voices do not call an on-green shot good while the hole is no better than par.
  if (event == 11 && m_State.puttToPar >= -1 && (voiceSet == 1 || voiceSet == 2)) return;
  Comment(k, event, 0x080);
}

// Out of bounds wins when both marks are set. No once-flag is passed, so every call with a mark
// set speaks and the caller must limit the calls.
void RoundSound::PlayPenaltyComment() {
  const int k = Odd(m_State.random[9]);
  if (m_pRound->m_bOutOfBounds)
    Comment(k, 46);
  else if (m_pRound->m_bWaterHazard)
    Comment(k, 45);
}

void RoundSound::PlaySwingShout() {
  const CRoundState& round = g_pGameState->m_Round;
  if (round.m_nClubKind != 1) return;
  const int chara = CurrentPlayer().m_sCharaId;
  GameSe_Play(10, GameSe_GetActId(chara, chara == 12 ? 0 : Odd(m_State.random[0])), 0);
}

void RoundSound::PlayPenaltyShout() {
  GameSe_Play(10, GameSe_GetActId(CurrentPlayer().m_sCharaId, 2 + Odd(m_State.random[2])), 0);
}

void RoundSound::ShotCommitted() {
  CBall* ball = m_pRound->m_pBall;
  const CPlayerState& player = CurrentPlayer();
  round_sound::HoleOutInput in;
  in.standing = player.m_ucMatchStanding;
  in.holed = player.m_ucHoledOut != 0;
  in.decided = m_pRound->m_bHoleDecided;
  // Where the simulated ball last touched: the cup's bottom when it is in.
  int lastSurface = 0;
  // Attribute 0 is skipped, so 4, 17, 0 still ends at 17 and counts as in the cup. Without a ball
  // the value stays 0, which is not in the cup.
  if (ball)
    for (const ::BallState* s = ball->m_Info.m_States.First(); s; s = ball->m_Info.m_States.Next(s))
      if (s->m_nAttribute != 0) lastSurface = s->m_nAttribute;
  in.inCup = lastSurface == kCupBottom;
  in.strokesBefore = player.GetCurrentHoleStrokes();
  in.par = g_pGameState->GetCurrentHoleInfo()->GetPar();
  in.r8 = m_State.random[8];
  m_State.holeOutComment = round_sound::HoleOutComment(in);
}

// Needs ShotCommitted to have run for this shot; a negative choice silences both the commentator
// and the crowd.
void RoundSound::PlayHoleOutComment() {
  const int event = m_State.holeOutComment;
  if (event < 0) return;
  Comment(Odd(m_State.random[8]), event);
  SeSound crowd[2];
  round_sound::HoleOutCrowd(event, crowd);
  for (const SeSound& sound : crowd)
    if (sound.id >= 0) GameSe_Play(sound.slot, sound.id, 0);
}

void RoundSound::PlayRivalHeckles() {
  const CRoundState& round = g_pGameState->m_Round;
  const int players = round.m_ucPlayerCount;
  if (players < 2) return;
  const int current = round.m_cCurPlayer;
  const int pad = current >= 0 && current < 4 ? g_pGameState->m_aPlayer[current].m_sPad : -1;
  for (int i = 0; i < players && i < 4; ++i) {
    const int port = g_pGameState->m_aPlayer[i].m_sPad;
    // A rival sharing the current golfer's pad is skipped, or the presses that play the shot would
    // also heckle. The same test skips a rival with port -1 while pad is -1.
    if (i == current || port == pad) continue;
    if (port < 0) {
      // The odds thin out as the group grows: with four players each computer rival has one chance
      // in 400 per call.
      if (GameRand() % static_cast<unsigned>(players * 100) != 0) continue;
      const int r = round_sound::ComputerHeckle(GameRand() & 15);
      if (r >= 0) GameSe_Play(6 + i, r, 0);
    } else if (port < 8) {
      const CPad& record = g_PadManager.pads[port];
      static const int kButtons[4] = {7, 5, 6, 4};
      for (int b = 0; b < 4; ++b) {
        // Only the value 1 counts as a press. The sound is the table index, not the button number,
        // so button 5 plays sound 1, and the first match in table order wins.
        if (record.buttons[kButtons[b]] != 1) continue;
        GameSe_Play(6 + i, b, 0);
        break;
      }
    }
  }
}

void RoundSound::ShotPredicted() { ChooseReactionVoice(); }

void RoundSound::ChooseReactionVoice() {
  CGameState& state = *g_pGameState;
  const CRoundState& round = state.m_Round;
  const CPlayerState& player = round.GetCurrentPlayer();
  const int active = m_pRound->m_nActivePlayer;
  const int hole = round.m_ucHole;
  const int par = state.GetCurrentHoleInfo()->GetPar();
  // Counts the shot under way, and a penalty adds one more: 3 strokes on the card become 4, or 5
  // with a penalty.
  int count = state.m_aPlayer[active].m_asStrokes[hole] + 1;
  const bool penalty = (m_pRound->m_pBall && (m_pRound->m_pBall->m_Info.m_usResultFlags & BALLRESULT_OB)) ||
                       m_pRound->m_bWaterHazard || m_pRound->m_bUnplayable || m_pRound->m_bGiveUp;
  if (penalty) ++count;

  bool settled = false;
  int winner = -1;
  if (round.m_nGameMode == GAMEMODE_SKINS) {
    int least = 1000;
    for (int p = 0; p < round.m_ucPlayerCount && p < 4; ++p) {
      const CPlayerState& other = state.m_aPlayer[p];
      // A player still out is given the one stroke needed at least to finish, which makes this the
      // best score still possible.
      const int t = other.m_asStrokes[hole] + (other.m_ucHoledOut ? 0 : 1);
      if (t < least) least = t;
    }
    int holedCount = 0, outCount = 0;
    for (int p = 0; p < round.m_ucPlayerCount && p < 4; ++p) {
      const CPlayerState& other = state.m_aPlayer[p];
      if (other.m_asStrokes[hole] + (other.m_ucHoledOut ? 0 : 1) != least) continue;
      if (other.m_ucHoledOut) {
        ++holedCount;
        winner = p;
      } else {
        ++outCount;
      }
    }
    // The hole is settled once nobody still out can match the least. With two holed in 4, a third
    // lying 4 can only make 5, so it is settled and tied; lying 3, that player could still tie and
    // it stays open.
    settled = outCount == 0;
    if (holedCount != 1) winner = -1;
  }

  const bool holed = player.m_ucHoledOut != 0;
  int reactionClass = -1;
  bool strokeRule = false;
  // The order is the precedence: giving up, then the match standing, then a settled skins hole,
  // then plain score. Class -1 remains where no branch sets one, such as an unholed ball judged by
  // score.
  if (m_pRound->m_bGiveUp) {
    reactionClass = 12;
  } else if (player.m_ucMatchStanding == 1) {
    reactionClass = holed ? 16 : -1;
  } else if (player.m_ucMatchStanding == 2) {
    if (!holed)
      reactionClass = 18;
    else
      strokeRule = true;
  } else if (settled) {
    if (round.m_nPlayStyle == 1)
      reactionClass = winner < 0 ? 17 : winner == round.m_cCurPlayer ? 16 : 18;
    else
      reactionClass = holed ? 16 : 18;
  } else {
    strokeRule = true;
  }
  if (strokeRule && holed) reactionClass = count == 1 ? 15 : round_sound::ResultClass(count, par);
  m_State.reactionChoice = round_sound::ReactionChoice(reactionClass, Odd(m_State.random[1]),
                                                       player.m_ucChipIn != 0, player.m_ucLongPutt != 0);
}

void RoundSound::PlayReactionVoice() {
  if (m_State.reactionChoice < 0 || (m_nReactionFlags & 1)) return;
  CCharacter* golfer = m_pRound->m_pChara;
  if (!golfer) return;
  const int chara = CurrentPlayer().m_sCharaId;
  // The frame is truncated and must exceed the limit, so a limit of 30 lets the voice through from
  // 31.0. The flag is set only after this test, so earlier calls simply try again.
  if (static_cast<int>(golfer->m_Frame.m_fCurrent) <= GameSe_GetReactionFrame(chara, m_State.reactionChoice))
    return;
  m_nReactionFlags |= 1;
  GameSe_Play(11, 0, 0);
}
