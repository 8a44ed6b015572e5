#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Game/GameData/GameState.h"
#include "HoleEdit/EditCourseSet.h"
#include "Lib/Memory/MainHeap.h"
#include "MemoryCardEx/McFileOps.h"
#include "MemoryCardEx/SaveImage.h"
#include "ScratchHome.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/EditCourse.h"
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
    set = std::make_unique<EditCourseSet>();
    set->CreateCourses();
    state->m_pEditCourseSet = set.get();
    home = std::make_unique<ScratchHome>();
  }
  void TearDown() override {
    home.reset();
    set.reset();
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
  // The bytes of edit course k as they stand in memory.
  Bytes CourseBytes(int k) const {
    const auto* p = reinterpret_cast<const std::uint8_t*>(set->m_pCourse[k]);
    return Bytes(p, p + sizeof(EditCourse));
  }
  void PutCourse(int k, const Bytes& bytes) {
    std::memcpy(static_cast<void*>(set->m_pCourse[k]), bytes.data(), bytes.size());
  }

  std::unique_ptr<EditCourseSet> set;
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

// Two fixture courses: course A laid out hole by hole, course B renamed with one varied hole.
fixtures::EditCourseImage FixtureCourse(int k) {
  fixtures::EditCourseImage course(k);
  if (k == 0) return course.AllHoles(fixtures::EditHole::Varied()).Sky(2);
  return course.Name("Ｂコース").Setting(7).Hole(4, fixtures::EditHole::Varied().Valid(false));
}

TEST_F(SaveFiles, CourseEditImageMatchesTheFixture) {
  const fixtures::EditCourseImage a = FixtureCourse(0), b = FixtureCourse(1);
  const Bytes header = Pattern(144, 3);
  std::memcpy(set->m_aucHeader, header.data(), 144);
  PutCourse(0, a.Bytes());
  PutCourse(1, b.Bytes());
  // Attachment words that stand in memory are written as 0.
  set->m_pCourse[1]->m_aHole[4].m_pWork = 0x12345678;
  set->m_pCourse[0]->m_aHole[17].m_pUndo = 0x9ABCDEF0;
  std::uint32_t size = 0;
  std::uint8_t *buffer = nullptr, *data = nullptr;
  BuildCourseEditImage(&size, &buffer, &data);
  ASSERT_EQ(size, COURSE_EDIT_SAVE_SIZE);
  EXPECT_EQ(Bytes(data, data + size), fixtures::CourseEditSaveFile(header, a.Bytes(), b.Bytes()));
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
  // A suspended stroke round in use whose golfer's face and then whose ball lie outside their tables.
  const std::size_t strokeAt = fixtures::SaveBlock::kSuspend + offsetof(SuspendArea, m_Stroke);
  const std::size_t playerAt = strokeAt + offsetof(SuspendStroke, m_Player);
  const auto stroke = [&](std::size_t at, std::uint8_t value) {
    return fixtures::SystemSaveFile(fixtures::SaveBlock(SampleBlock())
                                        .PutU8(strokeAt, 1)
                                        .PutU8(strokeAt + offsetof(SuspendStroke, m_Header) +
                                                   offsetof(StoredRoundHeader, m_ucPlayerCount),
                                               1)
                                        .PutU8(playerAt + offsetof(StoredPlayer, m_asItem), 1)
                                        .PutU8(playerAt + offsetof(StoredPlayer, m_asItem) + 2, 40)
                                        .PutU8(at, value));
  };
  Bytes badFace = stroke(playerAt + offsetof(StoredPlayer, m_sVariant), 4);
  Bytes badBall = stroke(playerAt + offsetof(StoredPlayer, m_asItem) + 2, 39);
  Bytes badGolfer = stroke(playerAt + offsetof(StoredPlayer, m_sCharaId), 17);
  struct Case {
    const char* what;
    Bytes file;
  } const cases[] = {{"suspended face", badFace},     {"suspended ball", badBall},
                     {"suspended golfer", badGolfer}, {"check value", badCheck},
                     {"size field", badSize},         {"truncated", truncated},
                     {"replay course", badCourse},    {"suspended tournament", badTournament}};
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
  // The same suspended round with its values in range loads.
  Write(false, stroke(playerAt + offsetof(StoredPlayer, m_sCharaId), 16));
  EXPECT_TRUE(Run(16, MC_STATE_LOAD).m_bLoaded);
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
  const fixtures::EditCourseImage a = FixtureCourse(0), b = FixtureCourse(1);
  const Bytes header = fixtures::EditCourseHeader(a, b);
  ASSERT_EQ(header[0], 1);
  ASSERT_EQ(header[1], 0);
  Bytes file = fixtures::CourseEditSaveFile(header, a.Bytes(), b.Bytes());
  const Bytes defaultA = CourseBytes(0);
  // A truncated file fails its body check: neither course is replaced.
  Write(true, Bytes(file.begin(), file.begin() + 500000));
  CMcFileOps& cut = Run(2, MC_STATE_LOAD);
  EXPECT_EQ(cut.m_nMessage, 32);
  EXPECT_EQ(CourseBytes(0), defaultA);
  // An intact file replaces the header and both courses; course A is playable (header byte 0).
  Write(true, file);
  CMcFileOps& ok = Run(128, MC_STATE_LOAD, 1);
  EXPECT_EQ(ok.m_nState, MC_STATE_RESULT);
  EXPECT_EQ(ok.m_nMessage, 20);
  EXPECT_TRUE(ok.m_bLoaded);
  EXPECT_EQ(CourseBytes(0), a.Bytes());
  EXPECT_EQ(CourseBytes(1), b.Bytes());
  EXPECT_EQ(std::memcmp(set->m_aucHeader, header.data(), 144), 0);
  // Course B is required but not playable: message 47.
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
}

// Two fixture courses saved by the memory-card screen (mask 1) load back (mask 2) byte for byte, the
// file's check values valid.
TEST_F(SaveFiles, CourseEditSaveLoadsBackByteEqual) {
  const fixtures::EditCourseImage a = FixtureCourse(0), b = FixtureCourse(1);
  PutCourse(0, a.Bytes());
  PutCourse(1, b.Bytes());
  set->BuildHeader();
  EXPECT_EQ(set->m_uCompleteMask, 1u);
  const Bytes header(set->m_aucHeader, set->m_aucHeader + 144);
  EXPECT_EQ(header, fixtures::EditCourseHeader(a, b));
  CMcFileOps& save = Run(1, MC_STATE_SAVE);
  EXPECT_EQ(save.m_nState, MC_STATE_RESULT);
  EXPECT_TRUE(save.m_bWritten);
  const Bytes file = fixtures::ReadBytes(File(true));
  ASSERT_EQ(file.size(), COURSE_EDIT_SAVE_SIZE);
  const auto check = [&](std::size_t at) {
    return static_cast<std::uint32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24);
  };
  EXPECT_EQ(check(0), fixtures::Crc32(file.data() + 8, 1016));
  EXPECT_EQ(check(1024), fixtures::Crc32(file.data() + 1032, 2 * sizeof(EditCourse)));
  EXPECT_EQ(file, fixtures::CourseEditSaveFile(header, a.Bytes(), b.Bytes()));

  // Other courses in memory, then the load brings the saved ones back.
  PutCourse(0, fixtures::EditCourseImage(1).Bytes());
  PutCourse(1, fixtures::EditCourseImage(0).Bytes());
  std::memset(set->m_aucHeader, 0, 144);
  CMcFileOps& load = Run(2, MC_STATE_LOAD);
  EXPECT_EQ(load.m_nState, MC_STATE_RESULT);
  EXPECT_TRUE(load.m_bLoaded);
  EXPECT_EQ(CourseBytes(0), a.Bytes());
  EXPECT_EQ(CourseBytes(1), b.Bytes());
  EXPECT_EQ(Bytes(set->m_aucHeader, set->m_aucHeader + 144), header);
}

// Attachment words in a file are stale addresses: the load clears them, and an attached hole is
// detached.
TEST_F(SaveFiles, CourseEditLoadClearsAttachmentWords) {
  fixtures::EditCourseImage a(0);
  a.Hole(2, fixtures::EditHole()
                .PutI32(fixtures::EditHole::kWorkWord, 0x4000)
                .PutI32(fixtures::EditHole::kUndoWord, 8));
  const fixtures::EditCourseImage b(1);
  WorkCell* grid = NewWorkGrid();
  set->m_pCourse[0]->m_aHole[2].AttachWork(grid);
  Write(true, fixtures::CourseEditSaveFile(fixtures::EditCourseHeader(a, b), a.Bytes(), b.Bytes()));
  CMcFileOps& load = Run(2, MC_STATE_LOAD);
  EXPECT_TRUE(load.m_bLoaded);
  const HoleEditData& hole = set->m_pCourse[0]->m_aHole[2];
  EXPECT_EQ(hole.m_pWork, 0u);
  EXPECT_EQ(hole.m_pUndo, 0u);
  EXPECT_EQ(hole.GetWork(), nullptr);
  DeleteWorkGrid(grid);
}

}  // namespace
