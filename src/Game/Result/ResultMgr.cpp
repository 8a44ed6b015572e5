// The result manager: the screens of each game mode, their archives, and the switch to the screen
// the current one asks for.
#include "Game/Result/ResultMgr.h"

#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Lib/File/File.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/PackDir.h"
#include "Lib/File/Slz.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Memory/AllocID.h"
#include "Lib/Memory/MainHeap.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Indexed by screen id, so the order must follow the RESULT_ values; LoadArchive also builds its
// file names from it, such as result/ResultGet.lza.
constexpr const char* kScreenNames[RESULT_FINISHED] = {
    "ScoreCard", "Ranking",     "Winner", "Get",        "Record",   "Stroke",  "Match",    "BestBall",
    "ForeSome",  "SuddenDeath", "Skins",  "SkinsScore", "Survival", "Mission", "CharSetup"};
constexpr int kTaskPriority = 4;
// Has to agree with the constant of the same name in ResultGetLists.cpp, which helps decide the
// screen after the announcements.
constexpr int kEditCourse = 7;

// The archive lines go to the debug output and to the application log.
void Report(const char* line) {
  DebugPrintf("%s", line);
  AppLog("%s", line);
}

// One line per screen the results move to.
void LogScreen(int id) {
  const char* name = ResultMgr_ScreenName(id);
  AppLog("result: screen %d (%s)\n", id, name ? name : "finished");
}

void Add(ResultScreenSet& set, int id) { set.ids[set.count++] = id; }

}  // namespace

const char* ResultMgr_ScreenName(int id) {
  return id >= 0 && id < RESULT_FINISHED ? kScreenNames[id] : nullptr;
}

int ResultMgr_AfterGrowth() {
  const CRoundState& round = g_pGameState->m_Round;
  const bool won = round.m_nGameMode == GAMEMODE_TOURNAMENT && round.GetPlayerPlace() == 1 &&
                   round.m_ucTournament < MasterData::GetTournamentCount() &&
                   MasterData::IsRegularTournament(round.m_ucTournament);
  return won ? RESULT_WINNER : RESULT_FINISHED;
}

// Lists the screens to create for a round and the one it starts with. A screen that another one
// may ask for has to be in the set, because MakeCurrent ends the results when it finds none. A
// mode not listed leaves the set as constructed.
ResultScreenSet ResultMgr_ScreensForMode(int mode, int course, int style) {
  ResultScreenSet set;
  switch (mode) {
    case GAMEMODE_STROKE:
    case GAMEMODE_TOURNAMENT:
      Add(set, RESULT_SCORECARD);
      if (mode == GAMEMODE_STROKE) {
        Add(set, RESULT_STROKE);
      } else {
        Add(set, RESULT_RANKING);
        Add(set, RESULT_WINNER);
      }
      if (course != kEditCourse) Add(set, RESULT_RECORD);
      Add(set, RESULT_GET);
      if (style == 0) Add(set, RESULT_CHARSETUP);
      set.first = RESULT_SCORECARD;
      break;
    case GAMEMODE_MATCH:
    case GAMEMODE_FINAL_TOURNAMENT:
    case GAMEMODE_BESTBALL:
    case GAMEMODE_FOURSOME:
    case GAMEMODE_SUDDENDEATH: {
      const int second = mode == GAMEMODE_BESTBALL      ? RESULT_BESTBALL
                         : mode == GAMEMODE_FOURSOME    ? RESULT_FORESOME
                         : mode == GAMEMODE_SUDDENDEATH ? RESULT_SUDDENDEATH
                                                        : RESULT_MATCH;
      Add(set, RESULT_SCORECARD);
      Add(set, second);
      Add(set, RESULT_GET);
      set.first = RESULT_SCORECARD;
      break;
    }
    case GAMEMODE_SKINS:
      Add(set, RESULT_SKINS);
      Add(set, RESULT_SKINSSCORE);
      Add(set, RESULT_GET);
      // The start need not be the first id added: here the second one opens the results.
      set.first = RESULT_SKINSSCORE;
      break;
    case GAMEMODE_MISSION:
      Add(set, RESULT_MISSION);
      Add(set, RESULT_GET);
      set.first = RESULT_MISSION;
      break;
    case GAMEMODE_SURVIVAL:
      Add(set, RESULT_SURVIVAL);
      Add(set, RESULT_GET);
      set.first = RESULT_SURVIVAL;
      break;
    default:
      break;
  }
  return set;
}

CResultMgr::CResultMgr() { ResultRequestedScreen = RESULT_SCORECARD; }

CResultMgr::~CResultMgr() { Release(); }

CResultCore* CResultMgr::GetScreen(int id) const {
  return id >= 0 && id < RESULT_SCREEN_COUNT ? m_pScreens[id] : nullptr;
}

// Order matters: old screens go, new ones are created, their archives are loaded, and then the
// first is shown, since it needs what Load has set up. The allocation id in force on entry is put
// back at the end.
void CResultMgr::Init() {
  const std::int32_t tag = SetAllocID(ID_GAME_INPANE);
  // A second set-up (a round ending again with its manager) starts from fresh screens.
  Release();
  const CRoundState& round = g_pGameState->m_Round;
  const ResultScreenSet set =
      ResultMgr_ScreensForMode(round.m_nGameMode, round.m_ucCourse, round.m_nPlayStyle);
  for (int k = 0; k < set.count; ++k)
    if (!m_pScreens[set.ids[k]]) m_pScreens[set.ids[k]] = ResultMgr_CreateScreen(set.ids[k]);
  // Equals the id MakeCurrent is given below, so the first ApplyScreen sees no change.
  ResultRequestedScreen = set.first;
  LoadArchive();
  MakeCurrent(set.first);
  SetAllocID(tag);
}

void CResultMgr::MakeCurrent(int id) {
  m_nCurrent = id;
  m_pCurrent = GetScreen(id);
  if (id == RESULT_FINISHED) {
    LogScreen(id);
    return;
  }
  if (!m_pCurrent) {
    // A screen this mode has no screen for: the results end rather than wait for ever.
    char line[96];
    const char* name = ResultMgr_ScreenName(id);
    std::snprintf(line, sizeof line, "Result screen %d (%s) is not there: the results end.\n", id,
                  name ? name : "?");
    Report(line);
    // Without this, the next ApplyScreen would find the request different from m_nCurrent and try,
    // and report, the same absent screen on each draw.
    ResultRequestedScreen = RESULT_FINISHED;
    m_nCurrent = RESULT_FINISHED;
    return;
  }
  LogScreen(id);
  g_TaskList.Insert(m_pCurrent, kTaskPriority);
  m_pCurrent->Show();
}

// Handles the created screens one by one: read the file, unpack it, make it the current pack and
// call Load. If one of these steps fails, Load is not called for that screen and the loop goes on.
void CResultMgr::LoadArchive() {
  for (int k = 0; k < RESULT_SCREEN_COUNT; ++k) {
    CResultCore* screen = m_pScreens[k];
    if (!screen) continue;
    char path[64];
    std::snprintf(path, sizeof path, "result/Result%s.lza", ResultMgr_ScreenName(k));
    CFile file;
    if (!file.Open(path, 0)) continue;
    const std::int32_t mode = SetHeapAllocMode(1);
    const std::uint32_t capacity = file.GetSize();
    auto* data = static_cast<std::uint8_t*>(MemAlloc(capacity != 0 ? capacity : 1, __FILE__, __LINE__, 16));
    const int got = file.ReadSync(data, -1);
    file.Close();
    // A failed read (negative) becomes 0, and the size cannot exceed the buffer: with a capacity
    // of 100, -1 gives 0 and 120 gives 100.
    const std::uint32_t size = got < 0 ? 0 : static_cast<std::uint32_t>(got) < capacity ? got : capacity;
    void* unpacked = nullptr;
    SlzData slz;
    slz.Attach(data, size);
    if (!slz.IsValid()) {
      Report("This File isn't SLZ.\n");
    } else {
      // The size comes from the file: a damaged one must not exhaust the heap.
      const std::uint32_t unpackedSize = SlzData::GetHeapSize(data, size, 16);
      if (unpackedSize != 0) unpacked = MemAlloc(unpackedSize, __FILE__, __LINE__, 16);
      CPackDir pack;
      if (unpacked && SlzData::Decode(data, size, unpacked, unpackedSize, 0) &&
          pack.Attach(unpacked, unpackedSize)) {
        // The file buffers are allocated in mode 1, but Load runs in mode 0; the mode found on
        // entry returns after the buffers are freed.
        SetHeapAllocMode(0);
        CPackDir* previous = g_FileDevice.m_pCurPack;
        g_FileDevice.m_pCurPack = &pack;
        screen->Load();
        // pack is a local, so the device must stop pointing to it before it goes out of scope.
        g_FileDevice.m_pCurPack = previous;
      } else {
        Report("Decode miss.\n");
      }
    }
    // Freed right after Load, so a screen must not keep pointers into the unpacked archive.
    if (unpacked) MemFree(unpacked);
    MemFree(data);
    SetHeapAllocMode(mode);
  }
}

// Compares the request with the current screen and switches just on a change. On a normal finish
// m_pCurrent is kept, so Draw goes on drawing the last screen; a request out of range drops it
// instead.
void CResultMgr::ApplyScreen() {
  const int requested = ResultRequestedScreen;
  if (requested == RESULT_FINISHED) {
    // The last screen stays linked, refreshing its items, until the manager goes.
    if (m_nCurrent != RESULT_FINISHED) LogScreen(RESULT_FINISHED);
    m_nCurrent = RESULT_FINISHED;
    return;
  }
  if (requested == m_nCurrent) return;
  if (m_pCurrent) {
    CPriorityList::Unlink(m_pCurrent);
    m_pCurrent->Hide();
  }
  if (requested < 0 || requested >= RESULT_FINISHED) {
    m_nCurrent = RESULT_FINISHED;
    m_pCurrent = nullptr;
    ResultRequestedScreen = RESULT_FINISHED;
    return;
  }
  MakeCurrent(requested);
}

void CResultMgr::Draw() {
  // Comes first so that a newly requested screen is drawn in this same call.
  ApplyScreen();
  if (m_pCurrent) m_pCurrent->PostDraw();
}

void CResultMgr::Release() {
  // Unlinked before the delete below, or the task list would still hold a pointer to a destroyed
  // screen. Clearing the pointers lets Init and the destructor both call this.
  if (m_pCurrent) {
    m_pCurrent->Hide();
    CPriorityList::Unlink(m_pCurrent);
    m_pCurrent = nullptr;
  }
  for (CResultCore*& screen : m_pScreens) {
    delete screen;
    screen = nullptr;
  }
}
