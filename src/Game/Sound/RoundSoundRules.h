#pragma once
// The round's sound choices as plain rules: bank paths, line tables, tracks and the effect each event
// plays. No state and no sound calls, so each can be checked on its own.
#include <cstdint>

// A sound of the sequencer: (bank slot, sound id); id -1 = nothing.
struct SeSound {
  int slot = 0;
  int id = -1;
  bool operator==(const SeSound&) const = default;
};

constexpr int kSeNone = -1;

// "SE/..." path of bank slot 2-10, 12 or 13 with its argument (the voice set for 4 and 5, the
// character for 6-10);
// false for a slot without a file.
bool GameSe_MakeBankPath(char* out, int size, int slot, int argument);
// The reaction voice's bank path for a voice number (index + 1) and a reaction choice 0-24.
bool GameSe_MakeReactionPath(char* out, int size, int voiceNumber, int choice);
// Voice index of a character id: 0-12 their own; 13-16 from the custom golfer's look words.
int GameSe_VoiceIndexFromLook(int chara, const std::uint8_t* look);
int GameSe_GetVoiceIndex(int chara);
// Sound id of commentator event e (0-61) for voice set s (0-3); -1 when the voice has no such line.
int GameSe_GetCommentId(int voiceSet, int event);
// The act bank's shout id for a character and a choice 0-3.
int GameSe_GetActId(int chara, int choice);
// The golfer-animation frame after which reaction choice c's voice starts.
int GameSe_GetReactionFrame(int chara, int choice);

namespace round_sound {

// The green track by putt-to-par.
int GreenTrack(int puttToPar);
// A hole-out result class from strokes and par (17 turned into a class).
int ResultClass(int strokes, int par);
// The hole-out track of a shot message, -1 for none.
int HoleOutTrack(int message);
bool IsOneShotTrack(int track);

struct CourseTrackInput {
  bool singlePlay = true;
  int gameMode = 0;
  int strokeLogCount = 0;
  int storyMatch = 0;
  bool onGreen = false;
  int greenTrack = -1;
  int course = 0;
  int variant = 0;  // the edit slot for the edit course
};
// The aim set-up's track, -1 for none.
int CourseTrack(const CourseTrackInput& in);

// Course bank sounds of the weather and the wind speed, in play order (id -1 = none).
void WindSounds(int weather, int windSpeed, SeSound out[2]);
// Ambient table value of course sound 10, 11 or 12; -1 = off.
int AmbientValue(int sound, int course, int variant);

// Bounce sound of a contact surface.
SeSound BounceSound(int surface);
// Impact sound by club index and club-set item.
SeSound ImpactSound(int club, int clubSetItem);
// Swing sound: teed-up by club, otherwise by character (nothing for a putt).
SeSound SwingSound(bool teedUp, int club, int clubKind, int chara, int clubSetItem);

// Hole-out comment event (-1 none) of a hole-out.
struct HoleOutInput {
  int standing = 0;
  bool holed = false;
  bool decided = false;
  bool inCup = false;  // the ball stops on the cup bottom
  int strokesBefore = 0;
  int par = 4;
  int r8 = 0;
};
int HoleOutComment(const HoleOutInput& in);
// Crowd sounds of a hole-out comment event, in play order.
void HoleOutCrowd(int event, SeSound out[2]);

// Reaction choice 0-24 of a reaction class (-1 none); p = odd(R1).
int ReactionChoice(int reactionClass, int p, bool chipIn, bool longPutt);
// A computer's heckle id from (rand & 15), -1 none.
int ComputerHeckle(int rand15);
// Base of the tournament result voice; -1 none.
int TournamentVoiceBase(int tournament, int place, int qualifyPlaces);

}  // namespace round_sound
