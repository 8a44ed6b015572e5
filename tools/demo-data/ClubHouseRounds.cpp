// The resume, mission and tournament selection screens' packs and the tournament badge packs in the
// menu archive.
#include <cstdio>
#include <string>
#include <vector>

#include "DataSets.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/MissionText.h"
#include "MainMenu/Main/TournamentList.h"
#include "fixtures/ClubHouseRoundPacks.h"
#include "fixtures/FontFile.h"

namespace demo {

namespace {

// Every code of the texts: the demo text fonts take as many pages as they need.
std::vector<std::uint16_t> FirstCodes(const std::vector<std::string>& texts) {
  return fixtures::JisCodeSet(texts);
}

}  // namespace

// These strings reach the screen's font by a roundabout path: GolferSelectTexts appends them to
// its own list, and the club house row draws that list into "SelectFont". AddClubHouseRounds
// therefore writes no font for them.
std::vector<std::string> ResumeSelectTexts() {
  return {"中断データがあります。再開しますか？",
          "はい",
          "いいえ",
          "中断データ内のエディットキャラが",
          "中断データ内のコースデータが",
          "既に存在してません。",
          "0123456789+-±UPEVNDOWts"};
}

void AddClubHouseRounds(DemoFolder& folder) {
  auto& menu = folder.Archive("DIMG0/MENU0");
  menu.File("menu/ResumeSelect.lza", fixtures::ResumeSelectPackLza())
      .File("menu/Mission.lza", fixtures::MissionPackLza())
      .File("menu/Tournament.lza", fixtures::TournamentPackLza(ItemCodes()));
  for (int p = 0; p < 7; ++p) {
    char name[48];
    // The file names count from 1 but the builder takes the index from 0, so p = 0 gives
    // "menu/TournamentPart1.lza" and p = 6 gives "menu/TournamentPart7.lza".
    std::snprintf(name, sizeof name, "menu/TournamentPart%d.lza", p + 1);
    menu.File(name, fixtures::TournamentPartPackLza(p));
  }
  std::vector<std::string> items = {"0123456789 /", "なし"};
  // Course and tournament names go into std::string unchecked, so both lookups must return a
  // non-null pointer over these whole ranges; only the item names below may be null and are then
  // skipped.
  for (int c = 0; c < 7; ++c) items.emplace_back(MasterData::GetCourseName(c));
  for (int t = 0; t < 42; ++t) items.emplace_back(MasterData::GetTournamentName(t));
  // The reward names.
  for (int id = 1; id <= 99; ++id)
    if (const char* name = MasterData::GetItemName(id)) items.emplace_back(name);
  // Each of the three fonts is drawn from its own list alone, so a character newly printed in one
  // of them must be added to that font's list even if another already has it.
  std::vector<std::string> captions;
  for (int s = 0; s < kTournamentSlots; ++s) captions.emplace_back(Tournament_Description(s));
  std::vector<std::string> missions = {"0123456789", "－", "晴れ曇り小雨"};
  for (int m = 0; m < 100; ++m)
    missions.emplace_back(Mission_BuildTextForRecord(MasterData::GetMission(m), 1));
  folder.Archive("DIMG0/FONT")
      .File("menu/font/ItemCourseFont.lza",
            fixtures::TextFontPack("ItemCourseFont", FirstCodes(items), fixtures::TypefaceGlyphs()))
      .File("menu/font/Caption.lza",
            fixtures::TextFontPack("Caption", FirstCodes(captions), fixtures::TypefaceGlyphs()))
      .File("menu/font/MissionFont.lza",
            fixtures::TextFontPack("MissionFont", FirstCodes(missions), fixtures::TypefaceGlyphs()));
}

}  // namespace demo
