#pragma once
// The table of the demo folder's data sets: each row adds the files of one kind of data to the
// folder. Scenes that read more data add their row here.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "DemoFolder.h"

namespace demo {

struct DataSet {
  const char* name;  // what it is
  void (*add)(DemoFolder& folder);
};

// The rows, in the order they are added; a later row may add files to an archive an earlier one made.
std::span<const DataSet> DataSets();

// The rows' own functions.
void AddMountedArchives(DemoFolder& folder);   // every archive the game system mounts at start-up
void AddSystemSoundBank(DemoFolder& folder);   // the menu's sound-effect bank and its WAV files
void AddMessageSoundBank(DemoFolder& folder);  // the club house's message bank (over the same WAV files)
void AddVertexShaders(DemoFolder& folder);     // the 17 vertex shaders of vsh/
void AddLogoPack(DemoFolder& folder);          // the company logo's notice pictures (corplogo/logo.lza)
void AddMemoryCardPanel(DemoFolder& folder);   // the memory-card screen's panel packs and message font
void AddOpeningMovie(DemoFolder& folder);      // the opening movie (PSS/OPENING.PSS)
// The holes of the round courses, the round's common pack, the golfers and items.
void AddRound(DemoFolder& folder);
// The golfer select's texts printed in "SelectFont": its help texts and the golfers' names.
std::vector<std::string> GolferSelectTexts();
// The resume screen's question, answers, refusals and card texts (printed in "SelectFont").
std::vector<std::string> ResumeSelectTexts();
void AddGolferSelect(DemoFolder& folder);  // the golfer select's and status panel's packs and text fonts
void AddClubHouse(DemoFolder& folder);  // the common menu pack, the club-house pack, the noise and the title
void AddCourseSelect(DemoFolder& folder);  // the course select's packs and its course font
// The texts printed in "CharFont": the golfer editor's labels, values and question, the golfers' names.
std::vector<std::string> CharFontTexts();
void AddCharFont(DemoFolder& folder);  // "CharFont", one font for every screen that prints in it
std::vector<std::string> PlayerSetupTexts();
// The item code of each item id 1-99 (element id - 1), which names the items' pictures.
std::vector<int> ItemCodes();
void AddPlayerSetup(DemoFolder& folder);      // the player and team set-up pack
void AddRecordScreens(DemoFolder& folder);    // the options, course records and survival ranking packs
void AddCollections(DemoFolder& folder);      // the item data, rival data and replay menu packs and font
void AddClubHouseRounds(DemoFolder& folder);  // the resume, mission and tournament selection packs
void AddSavedGolfers(DemoFolder& folder);     // the saved-character and set-up screens' packs and font
void AddEffects(
    DemoFolder& folder);  // the effects' textures (trail, fire, fire circle) and the fire ball's pack
// The golfer select's preview files of golfers 0 and 7 (a fresh save's): colour packs and animations.
void AddCharaPreview(DemoFolder& folder);
void AddCharEdit(DemoFolder& folder);  // the golfer editor's pack, font, club and assembled golfers
// The round's sound banks (in DIMG0/SE), their WAV files and the round's music tracks under VAG/.
void AddRoundSound(DemoFolder& folder);
// The pitch of the round's impact sound, which no other sound of the demo uses.
extern const double kRoundImpactHertz;
// The round's loading-screen pictures (inpane/*.lza) and the head-up display's five archives.
void AddInpaneData(DemoFolder& folder);
// The result screens' archives and font and the golfers' faces.
void AddResultData(DemoFolder& folder);
// The story's episode 22 (its episode file, stage, camera paths, window pack, font and animation
// archive) and episode 23 on the same stage in DIMG0/SCENARIO, and their sound sets 0 in DIMG0/SE.
void AddStory(DemoFolder& folder);
extern const char kStorySoundSet[];  // "SE/se_ep/Ep22_0/Ep22_0_00"

// The versus introduction's emblem, background and name font, the close-ups (model, poses, appearance
// textures, menu voice bank) of its golfers, the announcer's call (voice 40) and the set-up text
// menu's font.
void AddVersus(DemoFolder& folder);
// The hole editor's archives: "he/menu.lza", "he/object.lza", "he/sky.lza", the default courses
// "he/course.lza" and the page font "he/SelectFont".
void AddHoleEdit(DemoFolder& folder);
// The golfers with round packs, close-ups and voices: every stock golfer, as survival draws each of
// them as an opponent (golfer 0, 7 or 8 in its first matches, the others from its fourth match on).
constexpr int kVersusGolfers[13] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// The colour the versus emblem is filled with.
constexpr std::uint32_t kVersusEmblemColour = 0x2050C0;

// The descriptions of the courses present (0, 4, 6) and of the edit course, as the course select
// prints them: its demo font is drawn for them.
extern const char* const kCourseSelectTexts[4];

// The opening movie's file.
constexpr char kOpeningMovie[] = "PSS/OPENING.PSS";

// Names of the archives the game system mounts, in its order (two of them are mounted twice).
extern const char* const kMountedArchives[18];

// The system sound bank: its three files (in DIMG0/SE) and the WAV files they name (loose).
extern const char kSystemSoundBank[];  // "SE/se_menu/se_menu"
extern const char* const kSystemSoundFiles[3];
// The club house's message bank (in DIMG0/SE): "SE/se_message1/se_message1".
extern const char kMessageSoundBank[];

// The round's common pack, which holds the out-of-bounds pile with the tee, pins and markers.
constexpr char kRoundCommonPack[] = "maingame/common/common.lza";
// The golfer of the demo rounds (character 0) and the items a fresh player record holds.
constexpr int kDemoGolferModelId = 0;
constexpr int kDemoClubSetItem = 1;
constexpr int kDemoBallItem = 40;
// The club sets and balls a fresh save owns, which the equipment screen offers for any round.
constexpr int kDemoClubSetItems[2] = {kDemoClubSetItem, 2};
constexpr int kDemoBallItems[2] = {kDemoBallItem, 41};
// The ball item whose effects (fire and fire circle) the demo folder carries.
constexpr int kDemoFireBallItem = 48;
// The courses whose every hole, in both layouts, the demo folder carries as the generated hole with its
// shadow data, with their pins and music: every stock course, as a fresh save offers rounds on each (the
// two it opens, the third tournament's, those the missions after the first lead on to, and those
// survival draws from; a match level after its last hole plays on into extra holes).
constexpr int kDemoRoundCourses[7] = {0, 1, 2, 3, 4, 5, 6};

// Every data set added to a fresh folder.
DemoFolder BuildDemoFolder();

}  // namespace demo
