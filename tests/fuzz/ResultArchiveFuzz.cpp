// Fuzz target: the result screens' archives and the round records they lay out (the tournament's
// field and the course's record among them). The input is a
// round record header (mode, hole and its result, the survival log's count or the totals, the
// mission id or the counters, the golfers) followed by the archive, which stands as every result
// screen's archive alike; the survival log repeats the archive's bytes. Custom golfers carry names
// of a full 32 bytes. The manager loads the
// screens and runs them through their frames with confirm pressed now and then: a damaged archive
// or record must leave the screens running, never reading outside their tables.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "Game/GameData/GameState.h"
#include "Game/Result/ResultGet.h"
#include "Game/Result/ResultMgr.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Utillty/HiError.h"
#include "Lib/Utillty/PadManager.h"

namespace {

constexpr std::size_t kHeader = 16;
// The modes by the header's first byte: survival and mission first, then the head-to-head modes.
constexpr int kModes[] = {GAMEMODE_SURVIVAL,         GAMEMODE_MISSION,   GAMEMODE_STROKE,      GAMEMODE_MATCH,
                          GAMEMODE_BESTBALL,         GAMEMODE_FOURSOME,  GAMEMODE_SUDDENDEATH, GAMEMODE_SKINS,
                          GAMEMODE_FINAL_TOURNAMENT, GAMEMODE_TOURNAMENT};
constexpr const char* kArchives[] = {"Survival",    "Mission",  "Get",      "ScoreCard", "Stroke",
                                     "Match",       "BestBall", "ForeSome", "Skins",     "SkinsScore",
                                     "SuddenDeath", "Ranking",  "Winner",   "Record"};

std::int32_t Word(const std::uint8_t* p) {
  std::int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void WriteArchive(const char* name, const std::uint8_t* data, std::size_t size) {
  std::ofstream(std::string("result/Result") + name + ".lza", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CGameState* state = [] {
    fuzz::UseScratchHome();
    InitMemory();
    HiSetErrorCallback([](const char*) {});
    std::filesystem::current_path(fuzz::ScratchFolder());
    std::filesystem::create_directories("result");
    g_FileDevice.SetDefaultFlags(16);
    g_FileDevice.m_bHostMode = 1;
    return new CGameState;
  }();
  if (size < kHeader || size > (1u << 22)) return 0;
  Texture_CreateTable(64);
  *state = CGameState();
  g_pGameState = state;
  CRoundState& round = state->m_Round;
  round.m_nGameMode = kModes[data[0] % (sizeof kModes / sizeof kModes[0])];
  round.m_ucHole = data[1];
  round.m_nStrokeLogCount = Word(data + 4);
  round.m_nMission = Word(data + 8);
  round.m_ucPlayerCount = data[14];
  round.m_cCurPlayer = 0;
  state->m_aPlayer[0].m_sCharaId = static_cast<std::int8_t>(data[12]);
  state->m_aPlayer[1].m_sCharaId = static_cast<std::int8_t>(data[13]);
  state->m_aPlayer[0].m_sVariant = data[15];
  std::int16_t result;
  std::memcpy(&result, data + 2, 2);
  for (std::int16_t& r : state->m_aPlayer[0].m_asResult) r = result;
  // The head-to-head records at their limits: totals, handicaps, counters and strokes from the
  // header's words, each player on the side of one bit of the player count byte.
  for (int p = 0; p < 4; ++p) {
    CPlayerState& player = state->m_aPlayer[p];
    player.m_sTotal = static_cast<std::int16_t>(Word(data + 4) >> (8 * p));
    player.m_sAfterTotal = static_cast<std::int16_t>(Word(data + 8) >> (4 * p));
    player.m_nSkins = Word(data + 4) ^ (p * 0x01010101);
    player.m_nPlayoffHoles =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(Word(data + 8)) - static_cast<std::uint32_t>(p));
    player.m_aucByte328[0] = static_cast<std::uint8_t>(data[14] >> p);
    if (p > 1) player.m_sCharaId = static_cast<std::int8_t>(data[12 + (p & 1)] + p);
    for (int h = 0; h < 18; ++h) {
      player.m_asStrokes[h] = static_cast<std::int16_t>(result + h * p);
      player.m_asPutts[h] = static_cast<std::int16_t>(result >> p);
      if (p > 0) player.m_asResult[h] = static_cast<std::int16_t>(-result);
    }
  }
  round.m_adwTeamScore[0] = static_cast<std::uint32_t>(Word(data + 4));
  round.m_adwTeamScore[1] = static_cast<std::uint32_t>(Word(data + 8));
  for (int h = 0; h < 18; ++h) {
    round.m_adwTeamHoleResult[0][h] = static_cast<std::uint32_t>(result * h);
    round.m_adwTeamHoleResult[1][h] =
        static_cast<std::uint32_t>(Word(data + 8)) + static_cast<std::uint32_t>(h);
  }
  round.m_ucHoleScored = data[15] & 1;
  round.m_ucCourse = data[15] >> 5;
  for (int slot = 0; slot < 4; ++slot) {
    CustomCharacter* c = state->m_SaveData.GetCustomSlotOfId(SAVE_CUSTOM_FIRST_ID + slot);
    if (!c) continue;
    std::memset(c->m_szName, 'A' + slot, sizeof c->m_szName);
    c->m_ucInUse = 1;
  }
  const std::uint8_t* archive = data + kHeader;
  const std::size_t archiveSize = size - kHeader;
  for (int i = 0; i < 1000 && archiveSize; ++i) round.SetStrokeLog(i, archive[i % archiveSize]);
  for (const char* name : kArchives) WriteArchive(name, archive, archiveSize);
  // The tournament field, its order list and the course's record from the archive's bytes, unchecked
  // as a damaged suspended round or save would hold them.
  round.m_ucTournament = static_cast<std::uint8_t>(data[9] % 42);
  for (int i = 0; i < 60 && archiveSize; ++i) {
    TournamentEntry& e = round.m_aField[i];
    std::uint8_t bytes[sizeof e];
    for (std::size_t k = 0; k < sizeof e; ++k) bytes[k] = archive[(i * sizeof e + k) % archiveSize];
    std::memcpy(&e, bytes, sizeof e);
    round.m_aucEntrantFlag[i] = archive[(i * 7 + 3) % archiveSize];
  }
  if (round.m_ucCourse < 7 && archiveSize) {
    std::uint8_t bytes[sizeof(CourseRecord)];
    for (std::size_t k = 0; k < sizeof bytes; ++k) bytes[k] = archive[(k * 3) % archiveSize];
    std::memcpy(state->m_SaveData.GetRecord(round.m_ucCourse), bytes, sizeof bytes);
    state->m_SaveData.m_Options.m_ucShotUnit = archive[0] % 3;
    state->m_SaveData.m_Options.m_ucPuttUnit = archive[archiveSize - 1] % 3;
  }
  // What a round can have won: items 1-99, golfers 0-12, courses 0-6.
  ResultGet_ClearItems();
  ResultGet_ClearChars();
  ResultGet_ClearCourses();
  ResultGet_AddItem(data[1] % 99 + 1);
  ResultGet_AddChar(data[13] % 13);
  ResultGet_AddCourse(data[14] % 7);

  CPad& pad = g_PadManager.pads[0];
  pad.state = 64;
  {
    CResultMgr mgr;
    mgr.Init();
    for (int frame = 0; frame < 400 && mgr.GetCurrentIndex() != RESULT_FINISHED; ++frame) {
      const int phase = frame % 120;
      for (int b = 0; b < PAD_BUTTON_COUNT; ++b) pad.buttons[b] = -1;
      if (phase >= 100) pad.buttons[7] = phase - 100;
      if (phase >= 40 && phase < 60) pad.buttons[frame % 2 ? 10 : 12] = 0;
      g_TaskList.CallAll();
      mgr.Draw();
    }
  }
  for (std::int32_t& b : pad.buttons) b = -1;
  pad.state = 0;
  g_TaskList.Clear();
  g_pGameState = nullptr;
  Texture_CreateTable(64);
  return 0;
}
