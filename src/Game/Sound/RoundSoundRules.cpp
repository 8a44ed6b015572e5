// The round's sound tables and the choices made from them.
#include "Game/Sound/RoundSoundRules.h"

#include <cstdio>

#include "qmk/qmkBase/DebugPrint.h"
#include "Game/GameData/GameState.h"

namespace {

// Maps round events to sound bank paths, track numbers, sound ids and start frames. Nothing is
// played or remembered here: callers pass in the state, and just the custom golfer's look is read
// from the global game state. GameSe_GetVoiceIndex ties the per-golfer lookups together, turning a
// character into the voice that names files and picks a timing row. The round_sound functions are
// plain decisions whose test order matters, and some results are numbered to suit another
// function's input.
const char* const kVoiceSetNames[4] = {"se_man_0", "se_man_1", "se_lady_0", "se_lady_1"};

const char* const kReactionNames[25] = {
    "act00_0", "act00_1", "act01_0", "act01_1", "act02_0", "act02_1", "act03_0", "act03_1", "act04_0",
    "act04_1", "act05_0", "act05_1", "act06_0", "act06_1", "act06_2", "act07_0", "act07_1", "act07_2",
    "act07_3", "act07_4", "act07_5", "act08_0", "act08_1", "act09_0", "act09_1"};

constexpr int kEvents = 62;
// One row per voice set, one column per event; -1 means that the set has no comment for it. Events
// may share an id: in the first row 53 and 54 both give 49.
const std::int8_t kCommentIds[4][kEvents] = {
    {0,  1,  2,  3,  4,  -1, 5,  6,  7,  8,  -1, 9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
     19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, -1, 31, -1, 32, 33, 34, 35, 36, 37,
     38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 49, 50, 51, -1, -1, 52, 53, 54},
    {0,  1,  -1, 2,  3,  4,  5,  6,  -1, 7,  8,  9,  10, -1, 11, 12, -1, 13, 14, 15, 16,
     17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, -1, 29, -1, 30, 31, 32, 33, 34, 35,
     -1, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, -1, -1, 46, -1, 47, 47, 48, 49, 50},
    {0,  1,  2,  3,  4,  -1, 5,  6,  -1, 7,  -1, 8,  9,  -1, 10, 11, -1, 12, 13, 14, 15,
     16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, -1, 28, -1, 29, 30, 31, 32, 33, 34,
     -1, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, -1, -1, 45, 46, -1, -1, 47, 48, 49},
    {0,  1,  -1, 2,  3,  -1, 4,  5,  -1, 6,  -1, 7,  8,  -1, 9,  10, -1, 11, 12, 13, 14,
     15, 16, 17, 18, 19, 20, -1, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,
     -1, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 45, 46, -1, -1, -1, 47, 48, 49},
};

// Reaction start frames of the two voices whose timing is known; the other voices share the first
// row. Choices without a known frame take the frame of the same act's neighbour.
const std::int16_t kReactionFrames[2][25] = {
    {24, 16, 23, 121, 123, 117, 70, 37, 63, 117, 119, 119, 34, 29, 29, 28, 3, 3, 3, 3, 3, 13, 67, 17, 17},
    {89, 89, 149, 113, 149, 152, 140, 142, 129, 153, 106, 124, 222,
     71, 71, 222, 222, 222, 222, 222, 222, 60,  42,  76,  82},
};

// Rows are sounds 10 to 12. Columns are courses 0 to 7 for variant 0, then the same courses for
// variant 1.
const std::int16_t kAmbient[3][16] = {
    {700, 300, 300, 700, 700, 600, 500, 400, 700, 300, -1, 500, 400, 500, 500, 400},
    {-1, -1, 100, 300, -1, 400, -1, 100, 200, -1, -1, 100, -1, -1, -1, 100},
    {300, -1, -1, -1, -1, -1, -1, -1, 300, -1, -1, -1, -1, -1, -1, -1},
};

}  // namespace

// snprintf returns the full length without the terminator, so a result equal to size already means
// a cut path. On such a failure the buffer still holds the shortened text; an unknown slot or a
// bad voice set leaves it untouched.
bool GameSe_MakeBankPath(char* out, int size, int slot, int argument) {
  switch (slot) {
    case 2:
      return std::snprintf(out, size, "SE/%s/%s", "se_game", "se_game") < size;
    case 3:
      return std::snprintf(out, size, "SE/%s/%s", "se_course", "se_course") < size;
    case 4:
    case 5:
      if (argument < 0 || argument > 3) return false;
      return std::snprintf(out, size, "SE/%s/%s", kVoiceSetNames[argument], kVoiceSetNames[argument]) < size;
    case 6:
    case 7:
    case 8:
    case 9: {
      // Voice indices start at 0 but file numbers at 1, so character 0 reads se_c01_boo.
      const int voice = GameSe_GetVoiceIndex(argument) + 1;
      return std::snprintf(out, size, "SE/boo/se_c%02d_boo/se_c%02d_boo", voice, voice) < size;
    }
    case 10: {
      const int voice = GameSe_GetVoiceIndex(argument) + 1;
      return std::snprintf(out, size, "SE/act/se_c%02d_act/se_c%02d_act", voice, voice) < size;
    }
    case 12:
      return std::snprintf(out, size, "SE/se_jingle/se_jingle") < size;
    case 13:
      return std::snprintf(out, size, "SE/se_message0/se_message0") < size;
    default:
      return false;
  }
}

// Takes the file number, already counted from 1, and not the voice index: voice 3 with choice 0
// ends in se_c03_act00_0.
bool GameSe_MakeReactionPath(char* out, int size, int voiceNumber, int choice) {
  if (choice < 0 || choice >= 25) return false;
  return std::snprintf(out, size, "SE/act/se_c%02d_act/se_c%02d_%s", voiceNumber, voiceNumber,
                       kReactionNames[choice]) < size;
}

int GameSe_VoiceIndexFromLook(int chara, const std::uint8_t* look) {
  if (chara >= 0 && chara <= 12) return chara;
  if (look == nullptr) return 13;
  // Two little-endian 16-bit values at bytes 0 and 4, so the look must hold at least six bytes.
  // With each at 0 or 1 the index runs from 13 to 16: first 1 and third 0 give 15.
  const int first = look[0] | look[1] << 8;
  const int third = look[4] | look[5] << 8;
  const int index = 13 + 2 * first + third;
  // The index picks rows of 17-row tables and names files: a damaged look must not reach them.
  if (index < 13 || index > 16) {
    AppLog("round sound: custom golfer %d has voice %d, voice 13 used\n", chara, index);
    return 13;
  }
  return index;
}

int GameSe_GetVoiceIndex(int chara) {
  if (chara >= 0 && chara <= 12) return chara;
  // Before the game state exists the look is null, which yields voice 13.
  const std::uint8_t* look = g_pGameState ? g_pGameState->m_SaveData.GetCustomLook(chara) : nullptr;
  return GameSe_VoiceIndexFromLook(chara, look);
}

int GameSe_GetCommentId(int voiceSet, int event) {
  // Bad input returns the same -1 as an event without a comment, so callers can't tell the two
  // apart.
  if (voiceSet < 0 || voiceSet > 3 || event < 0 || event >= kEvents) return -1;
  return kCommentIds[voiceSet][event];
}

int GameSe_GetActId(int chara, int choice) {
  (void)chara;
  // Every voice has shouts 0-3 at ids 0-3.
  return choice >= 0 && choice <= 3 ? choice : -1;
}

int GameSe_GetReactionFrame(int chara, int choice) {
  if (choice < 0 || choice >= 25) return 0;
  // Only voice index 2 uses the second row.
  return kReactionFrames[GameSe_GetVoiceIndex(chara) == 2 ? 1 : 0][choice];
}

namespace round_sound {

int GreenTrack(int puttToPar) {
  if (puttToPar <= -2) return 44;
  if (puttToPar >= 2) return 43;
  static const int kTracks[3] = {41, 45, 42};
  // The returns above leave -1, 0 and 1, which the shift turns into indices 0 to 2.
  return kTracks[puttToPar + 1];
}

int ResultClass(int strokes, int par) {
  // Tested before the difference, or a single stroke on a par 3 would count as two under and
  // return 7.
  if (strokes == 1) return 15;
  switch (strokes - par) {
    case -3:
      return 6;
    case -2:
      return 7;
    case -1:
      return 8;
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      return 2;
    case 3:
      return 3;
    default:
      return 30;
  }
}

// Covers every value ResultClass returns, and also 16 and 18; anything else has no track.
int HoleOutTrack(int message) {
  switch (message) {
    case 0:
      return 23;
    case 1:
    case 2:
    case 3:
    case 30:
      return 20;
    case 6:
      return 18;
    case 7:
      return 21;
    case 8:
      return 19;
    case 15:
      return 22;
    case 16:
      return 24;
    case 18:
      return 25;
    default:
      return -1;
  }
}

// These are exactly the tracks HoleOutTrack can return, so a new one there must also fit this
// range.
bool IsOneShotTrack(int track) { return track >= 18 && track <= 25; }

int CourseTrack(const CourseTrackInput& in) {
  if (in.singlePlay && in.gameMode == 8) {
    // Counts the stroke about to be played. With 69 logged, n is 70 and must be caught before the
    // multiple-of-ten test, which would give 32; other counts fall through to the normal choice.
    const int n = in.strokeLogCount + 1;
    if (n == 70) return 33;
    if (n % 10 == 0) return 32;
  }
  if (in.singlePlay && in.gameMode == 11) return in.storyMatch == 11 ? 33 : 32;
  if (in.onGreen) return in.greenTrack;
  // The second variant's tracks follow the first seven: course 3 is track 3, or 10 in the other
  // variant.
  if (in.course >= 0 && in.course <= 6) return in.variant == 0 ? in.course : in.course + 7;
  return in.variant == 0 ? 14 : 46;
}

void WindSounds(int weather, int windSpeed, SeSound out[2]) {
  out[0] = SeSound{3, weather == 2 ? 5 : weather == 3 ? 6 : kSeNone};
  // The limits are exclusive: speed 3 is silent, 4 and 5 give 0, 6 and 7 give 1, and 8 or more
  // gives 2.
  out[1] = SeSound{3, windSpeed > 7 ? 2 : windSpeed > 5 ? 1 : windSpeed > 3 ? 0 : kSeNone};
}

int AmbientValue(int sound, int course, int variant) {
  if (sound < 10 || sound > 12 || course < 0 || course > 7 || variant < 0 || variant > 1) return -1;
  // Sound 11 on course 3 with variant 1 reads row 1, column 11, which is 100.
  return kAmbient[sound - 10][course + 8 * variant];
}

SeSound BounceSound(int surface) {
  switch (surface) {
    case 1:
    case 2:
    case 12:
    case 13:
      return {2, 33};
    case 3:
    case 4:
    case 5:
    case 6:
      return {2, 30};
    case 7:
    case 8:
    case 9:
    case 10:
      return {2, 31};
    case 11:
    case 48:
    case 49:
    case 50:
      return {2, 32};
    case 14:
    case 15:
      return {2, 42};
    case 16:
    case 17:
      // Listed so that these surfaces stay silent; the default would give them sound 36.
      return {2, kSeNone};
    default:
      return {2, 36};
  }
}

SeSound ImpactSound(int club, int clubSetItem) {
  if (club == 13) return {2, clubSetItem == 26 ? 24 : clubSetItem == 27 ? 25 : 23};
  if (clubSetItem == 26) return {2, 15};
  if (clubSetItem == 27) return {2, 16};
  return {2, club <= 2 ? 17 : 18};
}

SeSound SwingSound(bool teedUp, int club, int clubKind, int chara, int clubSetItem) {
  // The tee is checked first, so a teed-up ball gets a sound even with club kind 3, which is
  // otherwise silent.
  if (teedUp) return {2, club <= 2 ? 11 : club <= 12 ? 12 : 23};
  if (clubKind == 3) return {2, kSeNone};
  switch (chara) {
    case 4:
      return {2, clubSetItem == 26 || clubSetItem == 27 ? 9 : 7};
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 15:
    case 16:
      return {2, 6};
    case 12:
      return {2, 8};
    default:
      return {2, 7};
  }
}

int HoleOutComment(const HoleOutInput& in) {
  // The low random bit chooses between two neighbouring comments where a pair exists.
  const int odd = in.r8 & 1;
  if (in.standing == 1) return 41 + odd;
  if (in.standing == 2 && !in.holed) return 43;
  // Standing 1 has already returned, so this handles the values other than 1 and 2. These checks
  // come before the cup test because a decided match is commented on even when the ball is not in.
  if (in.standing != 2 && in.decided) return in.holed ? 41 + odd : 43;
  if (!in.inCup) return -1;
  // Adds the stroke that holed out: 2 before it on a par 4 makes 3, one under, so comment 37.
  const int s = in.strokesBefore + 1;
  if (s == 1) return 32 + odd;
  switch (s - in.par) {
    case -3:
      return 34 + odd;
    case -2:
      return 36;
    case -1:
      return 37;
    case 0:
      return 38;
    case 1:
      return 39;
    default:
      return 40;
  }
}

// Takes the event numbers HoleOutComment returns. Event 43 leaves both slots silent, while 39 and
// 40 lose only the first sound.
void HoleOutCrowd(int event, SeSound out[2]) {
  out[0] = SeSound{3, event == 39 || event == 40 || event == 43 ? kSeNone : 19};
  int second = kSeNone;
  if (event >= 32 && event <= 36) second = 17;
  if (event == 37 || event == 38 || event == 41 || event == 42) second = 16;
  if (event == 39 || event == 40) second = 15;
  out[1] = SeSound{3, second};
}

// Each base is the start of a group in kReactionNames, and p picks within it. The groups differ in
// size and p is not checked: class 7 with p = 2 would give 4, which belongs to class 8.
int ReactionChoice(int reactionClass, int p, bool chipIn, bool longPutt) {
  switch (reactionClass) {
    case 15:
      return p;
    case 6:
      return 0;
    case 7:
      return 2 + p;
    case 8:
      // A chip-in wins over a long putt when both flags are set.
      return chipIn ? 6 + p : longPutt ? 8 + p : 4 + p;
    case 0:
    case 17:
      return 10 + p;
    case 1:
      return 12 + p;
    case 2:
    case 3:
    case 12:
    case 30:
      return 15 + p;
    case 16:
      return 21 + p;
    case 18:
      return 23 + p;
    default:
      return -1;
  }
}

int ComputerHeckle(int rand15) {
  // Only low-bit values 12 to 15 pass, giving 0 to 3, so a heckle comes in 4 of 16 cases: 14 gives
  // 2.
  const int r = (rand15 & 15) - 12;
  return r >= 0 ? r : -1;
}

// Places count from 0. With q = 3, place 0 gives 4, places 1 and 2 give 6, 3 to 7 give 8, 8 to 12
// give 10 and later ones 12. The listed tournaments return -1 for the places below q instead.
int TournamentVoiceBase(int tournament, int place, int q) {
  switch (tournament) {
    case 3:
    case 9:
    case 15:
    case 21:
    case 29:
    case 37:
    case 39:
      if (place < q) return -1;
      break;
    default:
      if (place == 0) return 4;
      if (place < q) return 6;
      break;
  }
  if (place < q + 5) return 8;
  if (place < q + 10) return 10;
  return 12;
}

}  // namespace round_sound
