// CGameSystem: start-up, the frame loop and the scene table.
#include "GameSystem/GameSystem.h"

#include <cstdlib>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "GameSystem/CorpLogo.h"
#include "GameSystem/ExitForm.h"
#include "GameSystem/MovieForm.h"
#include "GameSystem/FrameHandshake.h"
#include "GameSystem/MemoryCardCheckForm.h"
#include "MemoryCardEx/MemoryCardEx.h"
#include "GameSystem/EmptySceneForm.h"
#include "GameSystem/ResultForm.h"
#include "GameSystem/VsForm.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/HiG/GsState.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiG.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/Scene/DeferredDelete.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Thread/JobThread.h"
#include "Lib/Utillty/PadManager.h"
#include "qmk/console/ConsoleDma.h"
#include "qmk/qmkBase/qmkDebug.h"

// Brings up the game thread's subsystems, builds the scene table and steps the scene machine. Init
// fills the table and leaves a request for the logo; Run then alternates the inherited Switch with
// RunFrame until the quit flag is set. Scenes never switch directly here: SetNextScene stores a
// pointer in m_pNextForm, which Run tests between frames. Scene makers have to be registered
// before Init, because CreateScenes reads them once, and the game system must be created before
// other code uses g_pGameSystem.
CGameSystem* g_pGameSystem = nullptr;

namespace {

// In mount order; the voice and music archives are mounted twice, for the two streams.
const char* const kArchives[] = {
    "DIMG0/MAINGAME0", "DIMG0/MENU0", "DIMG0/MAINGAME1", "DIMG0/CHARA",  "DIMG0/CHARAE",
    "DIMG0/EFFECT",    "DIMG0/FONT",  "DIMG0/HE",        "DIMG0/INPANE", "DIMG0/RESULT",
    "DIMG0/SCENARIO",  "DIMG0/SOUND", "DIMG0/SE",        "DIMG0/VS",     "DIMG0/CORPLOGO",
    "DIMG1/VAGM",      "DIMG1/VAGM",  "DIMG0/VAG",       "DIMG0/VAG",    "DIMG1/ITEM",
};
// Its presence is course-data archive bit 0 of the master data.
const char kCourseDataArchive[] = "DIMG0/MAINGAME1";

// Only the drawing-finished event unmasked.
constexpr std::uint64_t kGsInterruptMask = 0x7D00;

}  // namespace

// Nulls all sixteen entries; ids 10-15 stay null unless a maker fills them.
CGameSystem::CGameSystem() : m_pScene{} {}

CGameSystem::~CGameSystem() = default;

int CGameSystem::Init() {
  SetHeapAllocMode(0);
  SetAllocID(ID_SYSTEM);
  g_FileDevice.m_pCurPack = nullptr;
  for (const char* name : kArchives) {
    const int slot = g_FileDevice.MountArc(name);
    // A negative slot means the archive did not mount, which is recorded as missing course data
    // instead of stopping start-up.
    if (std::strcmp(name, kCourseDataArchive) == 0) MasterData::SetCourseDataPresent(0, slot >= 0);
  }
  g_GsMemoryMgr.Init();
  Texture_CreateTable(256);
  g_JobThread.Start();
  g_JobThread.SetJob(nullptr);
  HiP_RegisterPlugins();
  g_HiG.Init();
  McSetBusyFlag(&g_bBusy);
  CreateScenes();
  // Must follow CreateScenes, since the request is a pointer copied from the table; earlier it
  // would copy null and request nothing.
  SetNextScene(SCENE_CORP_LOGO);
  g_PadManager.OpenAll();
  // The memory report names the game state by this site.
  g_pGameState = new ("src/GameSystem", 442) CGameState;
  // Needs the game state created just above; with a null g_pGameState it returns without setting
  // anything.
  ResetPlayData();
  m_Seq.Init();
  InitInterrupts();
  g_PadManager.Update(kFrameTimeMs);
  // Zeroed after the handlers are installed, so blanks counted during start-up do not stay in the
  // count.
  g_nVBlankCount = 0;
  g_nFrameStep = 1;
  GsPrivRegisters& gs = ConsoleGsPrivRegisters();
  gs.IMR = kGsInterruptMask;
  gs.CSR |= GS_CSR_FINISH;  // acknowledge a pending drawing-finished event
  gs.CSR &= ~GS_CSR_FINISH;
  std::srand(static_cast<unsigned>(GetTickCountMs()));
  return 1;
}

namespace {
SceneMaker g_aSceneMaker[SCENE_TABLE_SIZE] = {};
}  // namespace

void SetSceneMaker(int id, SceneMaker make) {
  // An id outside the table is ignored. Registering a maker does not rebuild a scene that already
  // exists.
  if (id >= 0 && id < SCENE_TABLE_SIZE) g_aSceneMaker[id] = make;
}

void CGameSystem::CreateScenes() {
  // Placeholders go into ids 0-8 first, so each built-in form below deletes the one it replaces.
  // The exit scene gets no placeholder and is assigned directly.
  for (int id = 0; id < SCENE_EXIT; ++id)
    m_pScene[id] = GAME_NEW CEmptySceneForm(id, EmptySceneNextScene(id));
  delete m_pScene[SCENE_MEMORY_CARD_CHECK];
  m_pScene[SCENE_MEMORY_CARD_CHECK] = GAME_NEW CMemoryCardCheckForm;
  delete m_pScene[SCENE_CORP_LOGO];
  m_pScene[SCENE_CORP_LOGO] = GAME_NEW CCorpLogo;
  delete m_pScene[SCENE_RESULT];
  m_pScene[SCENE_RESULT] = GAME_NEW CResultForm;
  delete m_pScene[SCENE_VS];
  m_pScene[SCENE_VS] = GAME_NEW CVsForm;
  delete m_pScene[SCENE_MOVIE];
  auto* movie = GAME_NEW CMovieForm;
  // Until the main menu sets it, the movie returns to the menu.
  movie->m_nNextScene = SCENE_MAIN_MENU;
  m_pScene[SCENE_MOVIE] = movie;
  m_pScene[SCENE_EXIT] = GAME_NEW CExitForm;
  // Makers run last and so win over the built-in forms. Deleting a null entry is harmless, so a
  // maker may also fill one of ids 10-15.
  for (int id = 0; id < SCENE_TABLE_SIZE; ++id) {
    if (!g_aSceneMaker[id]) continue;
    delete m_pScene[id];
    m_pScene[id] = g_aSceneMaker[id]();
  }
}

// A request made during a frame lets that whole frame finish, drawing included, before control
// returns to Switch. The quit flag is tested after both Switch and RunFrame, so either can end the
// loop.
int CGameSystem::Run() {
  for (;;) {
    Switch();
    if (m_bQuit) return m_bQuit;
    // A request takes effect at the start of the next frame, before the new scene's first update.
    while (!m_pNextForm) {
      RunFrame();
      if (m_bQuit) return m_bQuit;
    }
  }
}

void CGameSystem::RunFrame() {
  m_Seq.Update();
  if (m_pForm) m_pForm->Update();
  g_FileDevice.ExecutePolling();
  // The wait stands before the buffer swap and the kick, so the previous drawing is over before
  // the next one is started.
  VWait();
  if (g_bSkipDraw) {
    g_bDrawFinished = 1;
  } else {
    g_HiG.NextFrame();
    g_HiG.SwapBuffers();
    // Tested again because the flag may change during the two calls above. Without a kick no
    // drawing will report its end, so the finished flag is set by hand for the next VWait.
    if (g_bSkipDraw) {
      g_bDrawFinished = 1;
    } else {
      GsState_Finish();
      HiDma_Kick();
    }
  }
  g_HiG.ClearFbpBufAddr();
  HiDma_SwapBuffer();
  // Runs after the kick, so nothing drawn here belongs to the drawing started above.
  if (m_pForm) m_pForm->Draw();
  CDeferredDeleteList::Get()->Update();
  // Read at the end of the frame for the next Update; Init makes one such call so that the first
  // frame has pad data too.
  g_PadManager.Update(kFrameTimeMs);
}

int CGameSystem::Term() {
  m_Seq.Term();
  return 0;
}

// The id is returned unchanged even when its entry is null, so the result does not tell whether a
// scene was requested.
int CGameSystem::SetNextScene(int id) {
  // Ids 10-15 are empty entries; an id outside the table is taken as one of them.
  m_pNextForm = id >= 0 && id < SCENE_TABLE_SIZE ? m_pScene[id] : nullptr;
  return id;
}

CForm* CGameSystem::GetScene(int id) { return id >= 0 && id < SCENE_TABLE_SIZE ? m_pScene[id] : nullptr; }

float CGameSystem::GetFrameRate() { return 60.0f; }

void CreateGameSystem() { g_pGameSystem = GAME_NEW CGameSystem; }

void RunGameSystem() {
  ConsoleGsPrivRegisters().BGCOLOR = 0;
  RunSystem();
}

void DeleteGameSystem() {
  delete g_pGameSystem;
  // Nulled because PlaySe and the unlock check test this pointer before using the sequencer.
  g_pGameSystem = nullptr;
}

void ResetPlayData() {
  CGameState* state = g_pGameState;
  if (!state) return;
  for (int t = 0; t < 3; ++t) CSaveData::SetTournamentFlag(t, 1);
  CRoundState& round = state->m_Round;
  round.m_nSystemValue = 0;
  round.m_ucDriverFlag2 = 0;
  CSaveData& save = state->m_SaveData;
  save.SetCounter(0);
  // Resets the record of the round's current course; the other courses keep theirs.
  CourseRecord* record = save.GetRecord(round.m_ucCourse);
  record->m_nRounds = 0;
  record->m_nPutts = 0;
  // Lower is better in golf, so the best total starts far above a real round, not at 0.
  record->m_nBestTotal = 10000;
  record->m_afStat[0] = 0.0f;
  record->m_afStat[1] = 10000.0f;
  record->m_afStat[2] = 0.0f;
  record->m_afStat[3] = 0.0f;
  for (std::int32_t& sum : record->m_anStatSum) sum = 0;
}
