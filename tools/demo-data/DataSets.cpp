// The data-set table and the rows that need no more than a few lines.
#include "DataSets.h"

#include "VertexShaders.h"

namespace demo {

// The extent is fixed at 18 here and in the header. A surplus name fails to compile, but a missing
// one would leave a null pointer at the end, from which AddMountedArchives would build a
// std::string.
const char* const kMountedArchives[18] = {
    "DIMG0/MAINGAME0", "DIMG0/MENU0", "DIMG0/MAINGAME1", "DIMG0/CHARA",  "DIMG0/CHARAE",   "DIMG0/EFFECT",
    "DIMG0/FONT",      "DIMG0/HE",    "DIMG0/INPANE",    "DIMG0/RESULT", "DIMG0/SCENARIO", "DIMG0/SOUND",
    "DIMG0/SE",        "DIMG0/VS",    "DIMG0/CORPLOGO",  "DIMG1/VAGM",   "DIMG0/VAG",      "DIMG1/ITEM",
};

// Naming an archive is enough to create it, so the returned builder is dropped. Write later puts
// out an archive for each name in the map, even one without files, and a later row asking for the
// same name gets this same builder.
void AddMountedArchives(DemoFolder& folder) {
  // Empty until a data set puts files in: a missing archive would read as missing course data.
  for (const char* name : kMountedArchives) folder.Archive(name);
}

void AddVertexShaders(DemoFolder& folder) {
  const VertexShaderFile* files = VertexShaderFiles();
  // Shaders are loose files, not archive entries, so a path that is already present throws here at
  // once.
  for (int i = 0; i < kVertexShaderCount; ++i) folder.File(files[i].path, files[i].text);
}

namespace {

// A row function runs only if it is listed here. Rows share one folder, and several of them fill
// the same archive, as the club house and course select rows do with "DIMG0/MENU0". A loose path
// added twice stops the build in the later row, while a path doubled inside an archive is found
// only when the folder is written.
const DataSet kDataSets[] = {
    {"archives the game system mounts", AddMountedArchives},
    {"system sound bank and its WAV files", AddSystemSoundBank},
    {"the club house's message sound bank", AddMessageSoundBank},
    {"the round's sound banks and music tracks", AddRoundSound},
    {"vertex shaders", AddVertexShaders},
    {"company logo pack", AddLogoPack},
    {"memory-card panel packs and message font", AddMemoryCardPanel},
    {"opening movie", AddOpeningMovie},
    {"every hole a fresh save offers, the round's common pack, golfer 0 and its items", AddRound},
    {"club house: common menu pack, club-house pack, noise picture and title", AddClubHouse},
    {"golfer select: the screen's and the status panel's packs, their text fonts", AddGolferSelect},
    {"course select: its packs and course font", AddCourseSelect},
    {"the golfers' name and label font of the course select, golfer editor and saved golfers", AddCharFont},
    {"options, course records and survival ranking: their packs", AddRecordScreens},
    {"player and team set-up and the item selection: their packs", AddPlayerSetup},
    {"resume, mission and tournament selection: their packs and the badges", AddClubHouseRounds},
    {"saved characters and character set-up: their packs and the set-up font", AddSavedGolfers},
    {"the effects' textures and the fire ball", AddEffects},
    {"the round's loading screen and the head-up display's archives", AddInpaneData},
    {"the result screens' archives and font and the golfers' faces", AddResultData},
    {"the golfer preview's colour packs and standing animations of golfers 0 and 7", AddCharaPreview},
    {"the golfer editor's pack and font, its club and the custom golfers' parts", AddCharEdit},
    {"the versus introduction's and the set-up menu's files, golfers' close-ups, voice banks", AddVersus},
    {"item data, rival data and replay menu: their packs, picture archives and font", AddCollections},
    {"the hole editor: page pictures and chips, object models, skies, default courses and font", AddHoleEdit},
    {"the story's episode 22 with its stage, windows, font and animations", AddStory},
};

}  // namespace

// The span takes its length from the array, so a new row needs no count changed, and it stays
// valid for the whole run because the table is static.
std::span<const DataSet> DataSets() { return kDataSets; }

// The result exists only in memory until Write is called. An exception from a row passes straight
// to the caller, so no partly filled folder is returned.
DemoFolder BuildDemoFolder() {
  DemoFolder folder;
  for (const DataSet& set : DataSets()) set.add(folder);
  return folder;
}

}  // namespace demo
