#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Game/GameData/GameState.h"
#include "Lib/Memory/MainHeap.h"
#include "MemoryCardEx/McFileOps.h"
#include "MemoryCardEx/SaveImage.h"
#include "ScratchHome.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/SaveFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A scratch per-user folder and a game state with default save data and edit courses.
struct SaveFiles : testing::Test {
  void SetUp() override {
    static const bool heap = [] {
      InitMemory();
      return true;
    }();
    (void)heap;
    saved = g_pGameState;
    state = std::make_unique<CGameState>();
    g_pGameState = state.get();
    set.m_pCourseA = &courseA;
    set.m_pCourseB = &courseB;
    state->m_pEditCourseSet = &set;
    home = std::make_unique<ScratchHome>();
  }
  void TearDown() override {
    home.reset();
    g_pGameState = saved;
  }
  std::string Folder(bool courseEdit) const {
    return home->root() + "/data/QUELLMARK/Pelmo21t/" + (courseEdit ? "DOZIDI-61094ce" : "DOZIDI-61094");
  }
  std::string File(bool courseEdit) const {
    return Folder(courseEdit) + (courseEdit ? "/DOZIDI-61094ce" : "/DOZIDI-61094");
  }
  void Write(bool courseEdit, const Bytes& bytes) { fixtures::WriteBytes(File(courseEdit), bytes); }
  // Runs an operation until the screen leaves it (at most 100 frames).
  CMcFileOps& Run(int mask, int state, int requiredCourses = 0) {
    ops = std::make_unique<CMcFileOps>();
    ops->SelectSlot(0, 0);
    ops->SetDataMask(mask);
    ops->m_nRequiredCourses = requiredCourses;
    ops->SetState(state);
    for (int frame = 0; frame < 100; ++frame) {
      const int s = ops->m_nState;
      if (s != MC_STATE_LOAD && s != MC_STATE_SAVE && s != MC_STATE_CREATE) break;
      ops->Step();
    }
    return *ops;
  }
  static Bytes BlockBytes(const CSaveData& save) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&save);
    return Bytes(p, p + sizeof save);
  }
  static Bytes Pattern(std::size_t size, std::uint8_t seed) {
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 7);
    return b;
  }

  CGameState* saved;
  std::unique_ptr<CGameState> state;
  EditCourseSet set;
  EditCourse courseA{}, courseB{};
  std::unique_ptr<ScratchHome> home;
  std::unique_ptr<CMcFileOps> ops;
};

fixtures::SaveBlock SampleBlock() {
  return fixtures::SaveBlock::Defaults()
      .SetBit(575)
      .PutU16(fixtures::SaveBlock::kCounter, 321)
      .PutU8(fixtures::SaveBlock::kOptions + 7, 4);
}

// The image the game builds is the save block with its check value, byte for byte.
TEST_F(SaveFiles, SystemImageMatchesTheFixture) {
  const fixtures::SaveBlock block = SampleBlock();
  std::memcpy(&state->m_SaveData, block.Bytes().data(), SYSTEM_SAVE_SIZE);
  std::uint32_t size = 0;
  std::uint8_t* data = nullptr;
  BuildSystemSaveImage(&size, &data);
  ASSERT_EQ(size, SYSTEM_SAVE_SIZE);
  EXPECT_EQ(Bytes(data, data + size), fixtures::SystemSaveFile(block));
}

TEST_F(SaveFiles, CourseEditImageMatchesTheFixture) {
  const Bytes header = Pattern(144, 3), a = Pattern(sizeof courseA, 5), b = Pattern(sizeof courseB, 9);
  std::memcpy(set.m_aucHeader + 4, header.data(), 144);
  std::memcpy(&courseA, a.data(), a.size());
  std::memcpy(&courseB, b.data(), b.size());
  std::uint32_t size = 0;
  std::uint8_t *buffer = nullptr, *data = nullptr;
  BuildCourseEditImage(&size, &buffer, &data);
  ASSERT_EQ(size, COURSE_EDIT_SAVE_SIZE);
  EXPECT_EQ(Bytes(data, data + size), fixtures::CourseEditSaveFile(header, a, b));
  MemFree(buffer);
}

TEST_F(SaveFiles, SystemLoadTakesAnIntactFile) {
  const fixtures::SaveBlock block = SampleBlock();
  Write(false, fixtures::SystemSaveFile(block));
  CMcFileOps& r = Run(16, MC_STATE_LOAD);
  EXPECT_EQ(r.m_nState, MC_STATE_RESULT);
  EXPECT_EQ(r.m_nMessage, 19);
  EXPECT_TRUE(r.m_bLoaded);
  EXPECT_TRUE(r.m_bClosing);
  EXPECT_EQ(BlockBytes(state->m_SaveData), fixtures::SystemSaveFile(block));
}

// A damaged file is refused with message 30 and the save block stays as it was.
TEST_F(SaveFiles, SystemLoadRefusesDamagedFiles) {
  Bytes good = fixtures::SystemSaveFile(SampleBlock());
  Bytes badCheck = good;
  badCheck[5000] ^= 1;
  Bytes badSize = SampleBlock().Bytes();
  badSize[8] = 0x39;  // size field 197,945 under a valid check value
  badSize = fixtures::SystemSaveFile(badSize);
  Bytes truncated(good.begin(), good.begin() + 100000);
  // A replay marked in use whose course lies outside the course table.
  Bytes badCourse = fixtures::SystemSaveFile(fixtures::SaveBlock(SampleBlock())
                                                 .PutU8(fixtures::SaveBlock::kReplays + 932 + 1, 1)
                                                 .PutU8(fixtures::SaveBlock::kReplays + 926, 9));
  // A suspended round whose tournament is past the table.
  const std::size_t tournamentAt = fixtures::SaveBlock::kSuspend + offsetof(SuspendTournament, m_Header) +
                                   offsetof(StoredRoundHeader, m_ucTournament);
  Bytes badTournament = fixtures::SystemSaveFile(fixtures::SaveBlock(SampleBlock()).PutU8(tournamentAt, 200));
  struct Case {
    const char* what;
    Bytes file;
  } const cases[] = {{"check value", badCheck},
                     {"size field", badSize},
                     {"truncated", truncated},
                     {"replay course", badCourse},
                     {"suspended tournament", badTournament}};
  const auto openFiles = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator{});
  };
  const auto filesBefore = openFiles();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(false, c.file);
    const Bytes before = BlockBytes(state->m_SaveData);
    CMcFileOps& r = Run(16, MC_STATE_LOAD);
    EXPECT_EQ(r.m_nState, MC_STATE_MESSAGE_THEN_CLOSE);
    EXPECT_EQ(r.m_nMessage, 30);
    EXPECT_FALSE(r.m_bLoaded);
    EXPECT_EQ(BlockBytes(state->m_SaveData), before);
  }
  // A refused file is closed again.
  EXPECT_EQ(openFiles(), filesBefore);
}

// Saving with mask 8 when the folder exists but the file does not: the open finds no file, and the
// data is created (folder, file, write).
TEST_F(SaveFiles, SaveWithoutFileCreatesIt) {
  std::filesystem::create_directories(Folder(false));
  const fixtures::SaveBlock block = SampleBlock();
  std::memcpy(&state->m_SaveData, block.Bytes().data(), SYSTEM_SAVE_SIZE);
  CMcFileOps& r = Run(8, MC_STATE_SAVE);
  EXPECT_EQ(r.m_nState, MC_STATE_RESULT);
  EXPECT_EQ(r.m_nMessage, 9);
  EXPECT_TRUE(r.m_bWritten);
  EXPECT_EQ(fixtures::ReadBytes(File(false)), fixtures::SystemSaveFile(block));
  // Saving again over the file.
  state->m_SaveData.SetCounter(5);
  CMcFileOps& again = Run(8, MC_STATE_SAVE);
  EXPECT_EQ(again.m_nMessage, 11);
  EXPECT_EQ(again.m_nProgress, 9999);
  EXPECT_EQ(fixtures::ReadBytes(File(false)),
            fixtures::SystemSaveFile(fixtures::SaveBlock(block).PutU16(fixtures::SaveBlock::kCounter, 5)));
}

// The start-up load finds no file and creates one from the current save block.
TEST_F(SaveFiles, StartupLoadWithoutFileCreatesOne) {
  CMcFileOps& r = Run(20, MC_STATE_LOAD);
  EXPECT_EQ(r.m_nState, MC_STATE_RESULT);
  EXPECT_EQ(r.m_nMessage, 9);
  EXPECT_TRUE(r.m_bWritten);
  EXPECT_EQ(fixtures::ReadBytes(File(false)).size(), SYSTEM_SAVE_SIZE);
  // A plain load without a file only reports it.
  std::filesystem::remove_all(Folder(false));
  CMcFileOps& plain = Run(16, MC_STATE_LOAD);
  EXPECT_EQ(plain.m_nState, MC_STATE_MESSAGE_THEN_CLOSE);
  EXPECT_EQ(plain.m_nMessage, 21);
  EXPECT_FALSE(std::filesystem::exists(File(false)));
}

TEST_F(SaveFiles, CourseEditLoadAndSave) {
  const Bytes header = Pattern(144, 1), a = Pattern(sizeof courseA, 2), b = Pattern(sizeof courseB, 4);
  Bytes file = fixtures::CourseEditSaveFile(header, a, b);
  // A truncated file fails its body check: neither course is replaced.
  Write(true, Bytes(file.begin(), file.begin() + 500000));
  CMcFileOps& cut = Run(2, MC_STATE_LOAD);
  EXPECT_EQ(cut.m_nMessage, 32);
  EXPECT_EQ(courseA.m_aucHeader[0], 0);
  // An intact file replaces the header and both courses; course A is playable (header byte 0 -> set
  // byte 4).
  Write(true, file);
  CMcFileOps& ok = Run(128, MC_STATE_LOAD, 1);
  EXPECT_EQ(ok.m_nState, MC_STATE_RESULT);
  EXPECT_EQ(ok.m_nMessage, 20);
  EXPECT_TRUE(ok.m_bLoaded);
  EXPECT_EQ(std::memcmp(&courseA, a.data(), a.size()), 0);
  EXPECT_EQ(std::memcmp(&courseB, b.data(), b.size()), 0);
  EXPECT_EQ(std::memcmp(set.m_aucHeader + 4, header.data(), 144), 0);
  // Course B is required but not playable: message 47.
  set.m_aucHeader[5] = 0;
  Bytes noB = header;
  noB[1] = 0;
  Write(true, fixtures::CourseEditSaveFile(noB, a, b));
  CMcFileOps& missing = Run(128, MC_STATE_LOAD, 2);
  EXPECT_EQ(missing.m_nMessage, 47);
  EXPECT_FALSE(missing.m_bLoaded);
  // The header-only load: a damaged header changes nothing and shows no failure.
  std::memset(state->m_aucEditHeader, 0x77, 144);
  Bytes damaged = file;
  damaged[20] ^= 0xFF;
  Write(true, damaged);
  CMcFileOps& head = Run(4, MC_STATE_LOAD);
  EXPECT_EQ(head.m_nState, MC_STATE_RESULT);
  EXPECT_EQ(state->m_aucEditHeader[0], 0x77);
  Write(true, file);
  Run(4, MC_STATE_LOAD);
  EXPECT_EQ(std::memcmp(state->m_aucEditHeader, header.data(), 144), 0);
  // Save: the file on the card is the fixture's image, its last 984 bytes zero.
  std::memcpy(set.m_aucHeader + 4, header.data(), 144);
  CMcFileOps& save = Run(1, MC_STATE_SAVE);
  EXPECT_EQ(save.m_nMessage, 12);
  EXPECT_EQ(fixtures::ReadBytes(File(true)), file);
}

}  // namespace
