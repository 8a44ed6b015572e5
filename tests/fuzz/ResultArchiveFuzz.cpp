// Fuzz target: the result screens' archives and the round records they lay out. The input is a
// round record header (mode, hole and its result, the survival log's count, the mission id, the
// golfers) followed by the archive, which stands as the survival, mission and acquired-items
// screens' archive alike; the survival log repeats the archive's bytes. The manager loads the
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
  round.m_nGameMode = data[0] & 1 ? GAMEMODE_MISSION : GAMEMODE_SURVIVAL;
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
  const std::uint8_t* archive = data + kHeader;
  const std::size_t archiveSize = size - kHeader;
  for (int i = 0; i < 1000 && archiveSize; ++i) round.SetStrokeLog(i, archive[i % archiveSize]);
  WriteArchive("Survival", archive, archiveSize);
  WriteArchive("Mission", archive, archiveSize);
  WriteArchive("Get", archive, archiveSize);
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
