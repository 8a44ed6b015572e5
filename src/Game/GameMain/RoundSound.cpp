// The round's sound banks, its music and the effects its steps and the ball's replay drive.
#include "Game/GameMain/RoundSound.h"

#include "Game/Ball/Ball.h"
#include "Game/Character/Character.h"
#include "Game/GameData/GameState.h"
#include "Game/GameMain/GameMain.h"
#include "Game/Sound/RoundSoundRules.h"
#include "Game/Sound/RoundSoundServices.h"
#include "GameRand.h"
#include "GameSystem/GameSystem.h"

namespace {

// The object lives as long as the program; g_pCurrent tells whether a round owns it and is null
// between rounds.
RoundSound g_RoundSound;
RoundSound* g_pCurrent = nullptr;

// The parked value lies above the frame limit, so a stopped one-shot track is neither counted nor
// stopped again until the counter is reset.
constexpr int kOneShotFrames = 420;
constexpr int kOneShotParked = 1000;

void Play(const SeSound& sound, int mode = 0) {
  // A negative id means no sound, so callers pass on what the sound rules return without testing
  // it.
  if (sound.id >= 0) GameSe_Play(sound.slot, sound.id, mode);
}

bool IsAimingStep(int step) {
  return step == STEP_AIM || step == STEP_AIM_COM || step == STEP_AIM_VIEW_A || step == STEP_AIM_VIEW_B;
}

}  // namespace

RoundSound* RoundSound::Current() { return g_pCurrent; }

void GameMain_RegisterSound(CGameMain* round) {
  // Assigning a fresh object drops everything the last round left, so the round pointer has to be
  // set after it.
  g_RoundSound = RoundSound();
  g_RoundSound.SetRound(round);
  g_pCurrent = &g_RoundSound;
  SetRoundSound(&g_RoundSound);
  SetTrackApproachHandler([](float value) {
    if (RoundSound* sound = RoundSound::Current()) sound->TrackApproach(value);
  });
}

void GameMain_UnregisterSound(CGameMain* round) {
  // A round that is no longer the owner changes nothing here: if a new round registers before the
  // old one unregisters, the new one stays in place.
  if (g_pCurrent == nullptr || g_pCurrent->Round() != round) return;
  g_pCurrent = nullptr;
  SetTrackApproachHandler(nullptr);
  if (GetRoundSound() == &g_RoundSound) SetRoundSound(nullptr);
}

// --- Banks -------------------------------------------------------------------------------------------

void RoundSound::ClearBankRequests() {
  for (BankRequest& request : m_BankRequests) request = BankRequest{};
}

void RoundSound::RequestBank(int bank, int value) {
  if (bank < 0 || bank >= kSeBankSlots) return;
  // A second request for the same bank replaces the first one's value.
  m_BankRequests[bank].requested = 1;
  m_BankRequests[bank].argument = value;
}

void RoundSound::LoadRequestedBanks() {
  for (int slot = 0; slot < kSeBankSlots; ++slot) {
    BankRequest& request = m_BankRequests[slot];
    // Slot 1 is passed over here, in binding and in freeing, and ReleaseBank leaves it alone too.
    // A handled request stays marked, because BindRequestedBanks still has to find it.
    if (slot == 1 || !request.requested) continue;
    GameSe_FreeBank(slot);
    GameSe_LoadBank(slot, request.argument);
  }
}

void RoundSound::BindRequestedBanks() {
  CSeq* seq = g_pGameSystem ? &g_pGameSystem->m_Seq : nullptr;
  for (int slot = 0; slot < kSeBankSlots; ++slot) {
    BankRequest& request = m_BankRequests[slot];
    if (slot == 1 || !request.requested) continue;
    GameSe_UnsetBank(slot);
    // Banks that LoadRequestedBanks has already brought in skip this load. Without a game system
    // each requested bank counts as missing.
    if (!seq || !seq->IsBankLoaded(slot)) {
      GameSe_FreeBank(slot);
      GameSe_LoadBank(slot, request.argument);
    }
    GameSe_SetBank(slot);
    // The bound bank no longer needs its file data.
    GameSe_FreeBank(slot);
    // Clearing the request makes a second bind pass over this slot.
    request = BankRequest{};
  }
}

void RoundSound::FreeRequestedBanks() {
  for (int slot = 0; slot < kSeBankSlots; ++slot)
    if (slot != 1 && m_BankRequests[slot].requested) GameSe_FreeBank(slot);
}

void RoundSound::StopBank(int bank) { GameSe_StopBank(bank); }

void RoundSound::ReleaseBank(int bank) {
  if (bank == 1) return;
  GameSe_StopBank(bank);
  GameSe_UnsetBank(bank);
  GameSe_FreeBank(bank);
}

void RoundSound::LoadReactionVoice() {
  // ResetShotSound sets the choice to -1, so a shot with no reaction chosen leaves bank 11 as it
  // is.
  if (m_State.reactionChoice < 0 || !m_pRound) return;
  const int chara = g_pGameState->m_aPlayer[m_pRound->m_nActivePlayer].m_sCharaId;
  char path[128];
  if (!GameSe_MakeReactionPath(path, sizeof path, GameSe_GetVoiceIndex(chara) + 1, m_State.reactionChoice))
    return;
  // The old voice is unbound before its data is freed and the new file takes its slot. This starts
  // only once a path has been made, so a failed path keeps the old voice.
  GameSe_UnsetBank(11);
  GameSe_FreeBank(11);
  if (g_pGameSystem) g_pGameSystem->m_Seq.LoadBank(11, path);
  GameSe_SetBank(11);
  GameSe_FreeBank(11);
}

// --- Round and shot records --------------------------------------------------------------------------

void RoundSound::Reset() {
  ClearShotSound();
  // STEP_HOLE_END sets these two bits; clearing them opens the first-hole comments again for a new
  // round.
  m_State.flags &= ~3u;
  m_State.currentTrack = -1;
  GameBgm_Forget();
  // Neither commentator has said anything yet in this round.
  m_anCommentFlags[0] = m_anCommentFlags[1] = 0;
  m_State.leafReload = 0;
  m_State.windSpeed = m_State.weather = -1;
}

void RoundSound::Setup() { ClearBankRequests(); }

void RoundSound::ClearShotSound() {
  for (std::uint8_t& r : m_State.random) r = 0;
  m_nShotSeFlags = 0;
  m_nReactionFlags = 0;
  // Only the first commentator's flags are wiped whole for a shot; the second's are wiped whole by
  // Reset alone.
  m_anCommentFlags[0] = 0;
}

void RoundSound::DrawShotRandoms() {
  for (std::uint8_t& r : m_State.random) r = static_cast<std::uint8_t>(GameRand() & 15);
  m_State.holeOutComment = -1;
  const CPlayerState& player = g_pGameState->m_Round.GetCurrentPlayer();
  m_State.strokes = player.GetCurrentHoleStrokes();
  // Zero means that holing the next stroke makes par: on a par 4 with 3 strokes taken, 3 - 4 + 1 =
  // 0, and with 2 taken it is -1.
  m_State.puttToPar = m_State.strokes - g_pGameState->GetCurrentHoleInfo()->GetPar() + 1;
  m_State.greenTrack = round_sound::GreenTrack(m_State.puttToPar);
  UpdateEquipCommentFlags();
}

void RoundSound::UpdateEquipCommentFlags() {
  // The comments are open only before the hole's first stroke and until the first hole has ended.
  // The stroke count must be fresh, which is why DrawShotRandoms calls this last.
  const bool allowed = !(m_State.flags & 1) && m_State.strokes == 0;
  for (std::uint32_t& flags : m_anCommentFlags) {
    if (allowed)
      flags &= ~0x600u;
    else
      flags |= 0x600u;
  }
}

void RoundSound::ResetShotSound() {
  m_State.idleCounter = 0;
  m_nShotSeFlags &= ~0x3Fu;
  // Clears bits 2 to 8 for both commentators. Bits 0 and 1 and the equipment bits 9 and 10 carry
  // over from shot to shot.
  for (std::uint32_t& flags : m_anCommentFlags) flags &= ~0x1FCu;
  m_nReactionFlags = 0;
  // A start this large lets the first ordinary approach value become the minimum.
  m_State.approachMin = 1000000.0f;
  const CPlayerState& player = g_pGameState->m_Round.GetCurrentPlayer();
  m_State.startDistance = player.m_fPinDistance;
  m_State.lastSurface = player.m_nAttribute;
  m_State.reactionChoice = -1;
  m_bPenaltyTold = 0;
  GameSe_StopBank(10);
}

void RoundSound::StopMusic() { GameBgm_Stop(); }

// --- Hole ----------------------------------------------------------------------------------------------

void RoundSound::SetupHole(int weather, int windSpeed) {
  // Storing the values keeps the aiming steps from seeing a change and starting the same wind
  // again. PlayWindSound itself reads the hole record, not these arguments.
  m_State.weather = weather;
  m_State.windSpeed = windSpeed;
  PlayWindSound();
}

void RoundSound::PlayWindSound() {
  // The old wind is stopped first so that it does not go on sounding under the new one.
  GameSe_StopBank(3);
  const HoleInfo* hole = g_pGameState->GetCurrentHoleInfo();
  SeSound sounds[2];
  round_sound::WindSounds(hole->m_nWeather, hole->m_ucWindSpeed, sounds);
  for (const SeSound& sound : sounds) Play(sound, 1);
}

void RoundSound::SetAmbientPeriods() {
  const CRoundState& round = g_pGameState->m_Round;
  const int weather = g_pGameState->GetCurrentHoleInfo()->m_nWeather;
  // The order 10, 12, 11 decides which sound takes which random draw; the results are still stored
  // by sound number.
  for (int sound : {10, 12, 11}) {
    const int v = round_sound::AmbientValue(sound, round.m_ucCourse, round.m_ucCourseVariant);
    int period = 0;
    if (v >= 0) {
      // A value of 400 gives 600 plus 0 to 599, so 600 to 1199 aiming frames; weather 1 doubles
      // that, and weather 2 or 3 silences the sound. The value must stay below 1000, or the
      // remainder would divide by zero.
      period = (1000 - v) + static_cast<int>(GameRand() % static_cast<unsigned>(1000 - v));
      if (weather == 1) period *= 2;
      if (weather == 2 || weather == 3) period = 0;
    }
    m_State.ambientPeriod[sound - 10] = period;
  }
}

// --- Frame -----------------------------------------------------------------------------------------------

void RoundSound::Frame() {
  if (!m_pRound || !g_pGameState) return;
  const bool entered = m_pRound->m_nStepFrame == 0;
  // Entry work runs before the music, because at STEP_AIM_SETUP it works out the green track that
  // UpdateMusic reads in the same frame.
  if (entered) StepEntered(m_pRound->m_nStep);
  UpdateMusic(entered);
  UpdateStepSounds(entered);
}

void RoundSound::StepEntered(int step) {
  switch (step) {
    case STEP_SHOT_SETUP:
      ClearShotSound();
      break;
    case STEP_PRE_SHOT:
      DrawShotRandoms();
      ResetShotSound();
      PlayTournamentGreeting();
      PlayHoleStartComment();
      break;
    case STEP_AIM_SETUP:
      DrawShotRandoms();
      ResetShotSound();
      PlayTournamentGreeting();
      break;
    case STEP_REPLAY_SETUP:
      ResetShotSound();
      break;
    case STEP_SWING:
    case STEP_REPLAY_SHOT:
      // The swing sound comes frames later, so the tee state is kept as it was on entering the
      // step.
      m_bTeedUpAtSwing = g_pGameState->m_Round.GetCurrentPlayer().m_ucOnTee;
      break;
    case STEP_HOLE_OUT_SHOW:
      PlayHoleOutComment();
      break;
    case STEP_HOLE_END:
      // Equipment comments and the greeting belong to the first hole only.
      m_State.flags |= 3u;
      break;
    default:
      break;
  }
}

void RoundSound::UpdateMusic(bool entered) {
  CGameState& state = *g_pGameState;
  const CRoundState& round = state.m_Round;
  const int step = m_pRound->m_nStep;
  int track = -1;
  if (step == STEP_SHOT_SETUP) {
    m_State.oneShotCounter = 0;
    // Forgetting the track lets the same music start afresh for the next shot.
    m_State.currentTrack = -1;
  } else if (step == STEP_AIM_SETUP || step == STEP_REPLAY_SETUP) {
    round_sound::CourseTrackInput in;
    in.singlePlay = round.m_nPlayStyle == 0;
    in.gameMode = round.m_nGameMode;
    in.strokeLogCount = round.m_nStrokeLogCount;
    in.storyMatch = round.m_usTournamentValue;
    in.onGreen = round.GetCurrentPlayer().m_nAttribute == 2;
    in.greenTrack = m_State.greenTrack;
    in.course = round.m_ucCourse;
    in.variant = round.m_ucCourseVariant;
    track = round_sound::CourseTrack(in);
  } else if (step == STEP_HOLE_OUT_SHOW) {
    if (m_pRound->m_nShotMessage == 17) {
      // The hole-out message becomes its result class now; its track follows next frame.
      const CPlayerState& player = round.GetCurrentPlayer();
      m_pRound->m_nShotMessage =
          round_sound::ResultClass(player.GetCurrentHoleStrokes(), state.GetCurrentHoleInfo()->GetPar());
    } else {
      track = round_sound::HoleOutTrack(m_pRound->m_nShotMessage);
    }
  }
  (void)entered;
  // The course track is worked out on every frame of its step; comparing it with the current one
  // keeps it from restarting each time.
  if (track != -1 && track != m_State.currentTrack) {
    m_State.currentTrack = track;
    GameBgm_Play(track);
    if (round_sound::IsOneShotTrack(track)) {
      VoiceStreamSetLoop(0);
    } else {
      VoiceStreamSetLoop(1);
      m_State.oneShotCounter = 0;
    }
  }
  // The counter rises on 420 frames; the next frame stops the music and parks it. STEP_SHOT_SETUP
  // or a looping track sets it back to 0.
  if (VoiceStreamIsOneShotPlaying() && m_State.oneShotCounter <= kOneShotFrames) {
    if (m_State.oneShotCounter == kOneShotFrames) {
      GameBgm_Stop();
      m_State.oneShotCounter = kOneShotParked;
    } else {
      ++m_State.oneShotCounter;
    }
  }
}

void RoundSound::UpdateStepSounds(bool entered) {
  CGameState& state = *g_pGameState;
  const CRoundState& round = state.m_Round;
  const HoleInfo* hole = state.GetCurrentHoleInfo();
  const int step = m_pRound->m_nStep;
  const bool aiming = IsAimingStep(step);

  // Course ambience.
  if (step == STEP_SHOT_SETUP) {
    // A random start from 0 to 99 shifts the ambience from shot to shot. The zero periods keep it
    // silent until STEP_AIM_SETUP draws new ones.
    m_State.ambientFrame = static_cast<int>(GameRand() % 100);
    for (std::int32_t& period : m_State.ambientPeriod) period = 0;
  } else if (step == STEP_AIM_SETUP && entered) {
    SetAmbientPeriods();
  } else if (aiming) {
    // Only aiming frames count: starting from 40, a period of 600 first sounds on the 560th of
    // them.
    ++m_State.ambientFrame;
    for (int sound = 10; sound <= 12; ++sound) {
      const int period = m_State.ambientPeriod[sound - 10];
      if (period != 0 && m_State.ambientFrame % period == 0) GameSe_Play(3, sound, 0);
    }
  }

  // Course bank and wind.
  if (step == STEP_HOLE_END) GameSe_StopBank(3);
  if (aiming || step == STEP_BOARD_VIEW) {
    // The wind restarts only when the hole's weather or wind differs from what was last stored.
    if (hole->m_nWeather != m_State.weather || hole->m_ucWindSpeed != m_State.windSpeed) {
      PlayWindSound();
      m_State.weather = hole->m_nWeather;
      m_State.windSpeed = hole->m_ucWindSpeed;
    }
  }

  CBall* ball = m_pRound->m_pBall;
  if (step == STEP_SHOT_SETUP || step == STEP_PRE_SHOT || step == STEP_AIM_SETUP ||
      step == STEP_REPLAY_SETUP) {
    // The setup steps take the bounce count and club as they stand, so neither an old bounce nor
    // the club chosen for the new shot makes a sound.
    if (ball) m_State.lastContactCount = ball->m_nBounceCount;
    m_nClub = round.m_nClub;
    m_nClubKind = round.m_nClubKind;
    m_nSubKind = round.m_nSubKind;
    GameSe_StopBank(10);
  }
  if (aiming) {
    // Each change of selection clicks once, since the new values are stored straight away.
    if (round.m_nClub != m_nClub || round.m_nClubKind != m_nClubKind || round.m_nSubKind != m_nSubKind) {
      GameSe_Play(2, 0, 0);
      m_nClub = round.m_nClub;
      m_nClubKind = round.m_nClubKind;
      m_nSubKind = round.m_nSubKind;
    }
    // A replay passes through without heckles or comments.
    if (!round.m_ucReplayKind) {
      PlayRivalHeckles();
      PlayIdleComment();
      if (m_pRound->m_nStepFrame > 60) PlayEquipComment();
    }
  }
  if (step == STEP_SWING || step == STEP_REPLAY_SHOT) {
    PlaySwingSound();
    // Refreshed up to the last swing frame, so only bounces after it differ from the stored count.
    if (ball) m_State.lastContactCount = ball->m_nBounceCount;
    m_State.leafDelay = 0;
  }
  if (step == STEP_FLIGHT) {
    PlayImpact();
    PlayRollComments();
    // The flag holds the penalty comment to one try per shot; ResetShotSound clears it.
    if (ball && ball->m_nState == BALL_STOPPED && !m_bPenaltyTold) {
      m_bPenaltyTold = 1;
      PlayPenaltyComment();
    }
  }
  if (step == STEP_BALL_STOP) PlayRestComment();
  if (step == STEP_TRAINING_MENU && round.GetCurrentPlayer().m_ucHoledOut) PlayReactionVoice();
  if (step == STEP_HOLE_OUT_WAIT || step == STEP_SCORE_BOARD) PlayReactionVoice();
}

// --- Shot effects ------------------------------------------------------------------------------------

void RoundSound::PlaySwingSound() {
  if (m_nShotSeFlags & SHOTSE_SWING) return;
  CCharacter* golfer = m_pRound->m_pChara;
  // The swing is heard from five frames before impact: with impact at frame 40, from frame 35. An
  // early call leaves the flag clear and so tries again next frame. With no golfer the sound comes
  // at once.
  if (golfer && golfer->m_Frame.m_fCurrent < golfer->GetImpactFrame(-1) - 5.0f) return;
  const CRoundState& round = g_pGameState->m_Round;
  const CPlayerState& player = round.GetCurrentPlayer();
  Play(round_sound::SwingSound(m_bTeedUpAtSwing != 0, round.m_nClub, round.m_nClubKind, player.m_sCharaId,
                               player.m_asItem[0]));
  m_nShotSeFlags |= SHOTSE_SWING;
}

void RoundSound::PlayImpact() {
  if (m_nShotSeFlags & SHOTSE_IMPACT) return;
  CCharacter* golfer = m_pRound->m_pChara;
  // Either the golfer's impact mark or the motion frame is enough, and a missing golfer counts as
  // reached, so the impact sound cannot wait for ever.
  const bool reached =
      !golfer || golfer->m_bImpact || golfer->m_Frame.m_fCurrent >= golfer->GetImpactFrame(-1);
  if (!reached) return;
  m_nShotSeFlags |= SHOTSE_IMPACT;
  const CRoundState& round = g_pGameState->m_Round;
  Play(round_sound::ImpactSound(round.m_nClub, round.GetCurrentPlayer().m_asItem[0]));
  PlayImpactItemSound();
}

void RoundSound::PlayImpactItemSound() {
  const CPlayerState& player = g_pGameState->m_Round.GetCurrentPlayer();
  const int item = player.m_asItem[0];
  // The lie the shot was played from comes from the ball; the player's own value serves only when
  // there is no ball.
  const int lie = m_pRound->m_pBall ? m_pRound->m_pBall->m_Info.m_nStartAttribute : player.m_nAttribute;
  if (item == 14 && lie >= 7 && lie <= 10) GameSe_Play(2, 69, 0);
  if (item == 21) GameSe_Play(2, 68, 0);
  if (item == 22 || item == 23) GameSe_Play(2, 65, 0);
  if (item == 37) GameSe_Play(2, 67, 0);
  // The second item is tested apart from the first, so one impact can add a sound for each.
  if (player.m_asItem[1] == 48) GameSe_Play(2, 64, 0);
  if (player.m_asItem[1] == 49) GameSe_Play(2, 72, 0);
}

void RoundSound::BallState(CBall& ball) {
  const int surface = ball.m_nSurfaceAttribute;
  // The state can stay at bounced over several calls; the changed count is what makes each bounce
  // sound once.
  if (ball.m_nState == BALL_BOUNCED && ball.m_nBounceCount != m_State.lastContactCount) {
    Play(round_sound::BounceSound(surface));
    m_State.lastContactCount = ball.m_nBounceCount;
  }
  // Plays a sound at most once per shot: its flag stays set until ResetShotSound or ClearShotSound
  // clears it.
  const auto once = [this](std::uint32_t flag, int id) {
    if (m_nShotSeFlags & flag) return;
    m_nShotSeFlags |= flag;
    GameSe_Play(2, id, 0);
  };
  switch (surface) {
    case 11:
    case 48:
    case 49:
    case 50:
      // A ball that stops in the sand without rolling thuds once more.
      if (ball.m_nState == BALL_STOPPED && m_State.prevBallState != BALL_STOPPED &&
          m_State.prevBallState != BALL_ROLLING)
        GameSe_Play(2, 32, 0);
      break;
    case 17:
      once(SHOTSE_CUP, g_pGameState->m_Round.GetCurrentPlayer().m_asItem[1] == 60 ? 57 : 56);
      break;
    case 18:
      GameSe_Play(2, 38, 0);
      break;
    case 19:
      GameSe_Play(2, 37, 0);
      break;
    case 20:
    case 21:
    case 22:
      // With a reload of 8, a ball that stays in the leaves sounds on calls 1, 9 and 17, as the
      // countdown below already runs in the call that sets it. A reload of 0 lets each call sound.
      if (m_State.leafDelay == 0) {
        GameSe_Play(2, 39, 0);
        m_State.leafDelay = m_State.leafReload;
      }
      break;
    case 24:
    case 45:
      // A ball already at rest makes no splash.
      if (ball.m_nState != BALL_STOPPED) once(SHOTSE_WATER, 35);
      break;
    case 27:
      once(SHOTSE_PIN, 38);
      break;
    default:
      break;
  }
  // Counts down on any surface, so the gap is measured in ball states, not in leaf contacts.
  if (m_State.leafDelay > 0) --m_State.leafDelay;
  // Stored last, because the sand case above compares the new state with the one before it.
  m_State.prevBallState = ball.m_nState;
}

void RoundSound::TrackApproach(float value) {
  // Sounds once when the value first rises above its lowest so far, or is exactly 0: after 5 and
  // 3, a 4 sets it off. An equal value does not.
  if (value > m_State.approachMin || value == 0.0f) {
    if (!(m_nShotSeFlags & SHOTSE_APPROACH)) {
      m_nShotSeFlags |= SHOTSE_APPROACH;
      GameSe_Play(2, 26, 0);
    }
  } else {
    m_State.approachMin = value;
  }
}
