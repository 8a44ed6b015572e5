// Fuzz target: save files loaded through the memory-card screen's file steps. Byte 0 chooses the
// data (system, course-edit, header only) and whether the check values (and the size field) are
// recomputed over the rest, so that the fuzzer reaches past them; the rest is the file on the card.
// A system block that is taken is then asked for its suspended rounds, as the game would; a
// course-edit header that is taken runs through the course select's set-up and drawing.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/SaveData.h"
#include "HoleEdit/EditCourseSet.h"
#include "Lib/Memory/MainHeap.h"
#include "MainMenu/Main/CourseSelect.h"
#include "MemoryCardEx/McFileOps.h"
#include "MemoryCardEx/SaveImage.h"

namespace {

constexpr std::int32_t kMasks[] = {16, 1, 2, 4, 128, 8, 20, 64};
constexpr std::uint8_t kRecompute = 8;     // check values computed over the bytes given
constexpr std::uint8_t kKeepSize = 16;     // the system block's size field left as given
constexpr std::uint8_t kNeedCourses = 32;  // the load asks for playable edit courses

std::string g_cardFolder;

void Check(bool condition) {
  if (!condition) std::abort();
}

std::vector<std::uint8_t> FileBytes(std::int32_t mask, std::uint8_t mode, const std::uint8_t* data,
                                    std::size_t size) {
  std::vector<std::uint8_t> file(data, data + size);
  if (!(mode & kRecompute)) return file;
  if (mask == 4) {
    file.resize(COURSE_EDIT_HEADER_SIZE);
    StoreSaveCheckValue(file.data(), ComputeSaveCheckValue(file.data() + 8, COURSE_EDIT_HEADER_SIZE - 8));
  } else if (IsCourseEditMask(mask)) {
    file.resize(COURSE_EDIT_SAVE_SIZE);
    StoreSaveCheckValue(file.data(), ComputeSaveCheckValue(file.data() + 8, COURSE_EDIT_HEADER_SIZE - 8));
    StoreSaveCheckValue(file.data() + COURSE_EDIT_BODY_CHECK_AT,
                        ComputeSaveCheckValue(file.data() + COURSE_EDIT_BODY_AT, COURSE_EDIT_BODY_SIZE));
  } else {
    file.resize(SYSTEM_SAVE_SIZE);
    if (!(mode & kKeepSize)) std::memcpy(file.data() + 8, &SYSTEM_SAVE_SIZE, 4);
    StoreSaveCheckValue(file.data(), ComputeSaveCheckValue(file.data() + 8, SYSTEM_SAVE_SIZE - 8));
  }
  return file;
}

// The game's look at a taken save block: every suspended-round slot asked for and resumed.
void UseSaveBlock(CGameState& state) {
  static const int kPairs[][2] = {{0, 6}, {0, 11}, {0, 0}, {0, 8}, {1, 0}, {1, 1},
                                  {1, 5}, {1, 2},  {1, 3}, {1, 4}, {0, 7}, {2, 0}};
  for (const auto& pair : kPairs) {
    CRoundState& round = state.m_Round;
    round.m_nPlayStyle = pair[0];
    round.m_nGameMode = pair[1];
    state.HasSuspendedRound(pair[0], pair[1]);
    if (state.IsSuspendedRoundValid() == 0) continue;
    round.m_ucResume = 1;
    state.ResumeSuspendedRound();
  }
  ReplayRecord::ClearScratch();
}

// The course select over the loaded header: its set-up, the marks it names, and a drawn frame on
// each edit course it offers.
void UseEditHeader(CGameState& state, std::int32_t mask) {
  if (mask != 4 && state.m_pEditCourseSet)
    std::memcpy(state.m_aucEditHeader, state.m_pEditCourseSet->m_aucHeader, sizeof state.m_aucEditHeader);
  state.m_Round.m_nGameMode = 0;
  state.m_Round.m_ucPlayerCount = 1;
  auto screen = std::make_unique<CCourseSelect>();
  screen->Init();
  screen->AttachItems();
  screen->BuildMarks();
  screen->m_bAttached = true;  // draws as if on the screen
  for (std::uint16_t variant : {0, 1}) {
    screen->m_anCursor[0] = CCourseSelect::kEditCourse;
    screen->m_anCursor[1] = variant;
    screen->ShowMarks();
    screen->Draw();
  }
  screen->DetachItems();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitMemory();
  // The card lives in the per-user data folder: a scratch one for this process.
  fuzz::UseScratchHome();
  const std::string data = fuzz::ScratchFolder() + "/data";
  g_cardFolder = data + "/QUELLMARK/Pelmo21t";
  for (const std::string& folder : {data, data + "/QUELLMARK", g_cardFolder, g_cardFolder + "/DOZIDI-61094",
                                    g_cardFolder + "/DOZIDI-61094ce"})
    mkdir(folder.c_str(), 0700);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t mode = data[0];
  const std::int32_t mask = kMasks[mode & 7];
  const std::vector<std::uint8_t> file = FileBytes(mask, mode, data + 1, size - 1);
  const std::string path = IsCourseEditMask(mask) ? g_cardFolder + "/DOZIDI-61094ce/DOZIDI-61094ce"
                                                  : g_cardFolder + "/DOZIDI-61094/DOZIDI-61094";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (!file.empty()) std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
  }

  static auto* set = [] {
    auto* made = new EditCourseSet;
    made->CreateCourses();
    return made;
  }();
  auto state = std::make_unique<CGameState>();
  state->m_pEditCourseSet = set;
  g_pGameState = state.get();

  const std::uint32_t heapInUse = GetMainHeap()->GetUsedTotal();
  {
    CMcFileOps ops;
    ops.SelectSlot(0, 0);
    ops.SetDataMask(mask);
    ops.m_nRequiredCourses = (mode & kNeedCourses) ? 3 : 0;
    ops.SetState(MC_STATE_LOAD);
    for (int frame = 0; frame < 100 && ops.m_nState == MC_STATE_LOAD; ++frame) ops.Step();
    // A load always ends: taken, or refused with a message.
    Check(ops.m_nState != MC_STATE_LOAD);
    if (ops.m_bLoaded && !IsCourseEditMask(mask)) UseSaveBlock(*state);
    if (ops.m_bLoaded && IsCourseEditMask(mask)) UseEditHeader(*state, mask);
  }
  // The screen gave back its read buffer whatever the outcome.
  Check(GetMainHeap()->GetUsedTotal() == heapInUse);
  g_pGameState = nullptr;
  std::remove(path.c_str());
  return 0;
}
