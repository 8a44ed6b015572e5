// The menu archive loader over host files of a scratch folder: requests, reading in 8,192-byte
// pieces, replacement of a running load, acknowledgement, archives it cannot use (the screen is then
// built without pictures, once, and no one waits for ever), and a screen request during a preview.
// Then the title and the quit confirmation stepped frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FileDeviceScope.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Utillty/PadManager.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Main/MenuQuitConfirm.h"
#include "MainMenu/Main/Title.h"
#include "MainMenu/Other/MenuCoreThread.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/MenuPacks.h"
#include "fixtures/Slz.h"

namespace {

std::vector<std::int32_t> g_created;
std::vector<bool> g_withPack;

void NoteScreen(std::int32_t id) {
  g_created.push_back(id);
  g_withPack.push_back(g_FileDevice.m_pCurPack != nullptr);
}

// Records the pieces; a hook may post a request between two of them, as the game thread does
// while the job thread waits for its read.
class RecordingLoader : public CMenuCoreThread {
 public:
  std::vector<int> pieces;
  std::function<void()> betweenPieces;

 protected:
  int ReadPiece(CFile& file, std::uint8_t* to, int size) override {
    pieces.push_back(size);
    const int n = CMenuCoreThread::ReadPiece(file, to, size);
    if (betweenPieces) betweenPieces();
    return n;
  }
};

class MenuLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    g_created.clear();
    g_withPack.clear();
    CMenuCoreThread::SetScreenMaker(&NoteScreen);
  }
  void TearDown() override { CMenuCoreThread::SetScreenMaker(nullptr); }
  void Write(const std::string& name, const fixtures::Bytes& bytes) {
    fixtures::WriteBytes(files_.Folder().Path() / name, bytes);
  }
  // A packed archive whose file is `size` bytes long (a stored block and padding after it).
  fixtures::Bytes ArchiveOf(std::size_t size) {
    fixtures::Bytes packed = fixtures::MenuPackLza({{"data/x.tm2", fixtures::Bytes(16, 1)}});
    packed.resize(size, 0);
    return packed;
  }
  // Turns of the job until the loader is idle (at most n).
  static void RunIdle(CMenuCoreThread& loader, int n = 20) {
    for (int i = 0; i < n && loader.Mode() != MENU_LOAD_IDLE; ++i) loader.Run();
  }
  support::FileDeviceScope files_;
};

TEST_F(MenuLoaderTest, ReadsInPiecesAndCreatesTheScreen) {
  Write("Twenty.lza", ArchiveOf(20000));
  Write("Small.lza", ArchiveOf(3000));
  RecordingLoader loader;
  loader.Request(MENU_LOAD_SCREEN, "Twenty.lza", 5);
  EXPECT_EQ(loader.IsDone(), 0);
  // The same id again changes nothing, also while it loads.
  loader.Request(MENU_LOAD_SCREEN, "Small.lza", 5);
  EXPECT_STREQ(loader.FileName(), "Twenty.lza");
  RunIdle(loader);
  EXPECT_EQ(loader.pieces, (std::vector<int>{8192, 8192, 3616}));
  EXPECT_EQ(g_created, (std::vector<std::int32_t>{5}));
  EXPECT_TRUE(g_withPack[0]);  // built while its archive was the current pack
  EXPECT_EQ(g_FileDevice.m_pCurPack, nullptr);
  EXPECT_EQ(loader.IsDone(), 1);
  EXPECT_EQ(loader.m_pImage, nullptr);  // the screen took what it needed
  // A short file is one remainder read; the id already requested is ignored until acknowledged.
  loader.pieces.clear();
  loader.Request(MENU_LOAD_SCREEN, "Small.lza", 5);
  EXPECT_EQ(loader.Mode(), MENU_LOAD_IDLE);
  loader.Acknowledge(5);
  EXPECT_EQ(loader.RequestedId(), -2);
  loader.Request(MENU_LOAD_SCREEN, "Small.lza", 5);
  RunIdle(loader);
  EXPECT_EQ(loader.pieces, (std::vector<int>{3000}));
  EXPECT_EQ(g_created, (std::vector<std::int32_t>{5, 5}));
}

TEST_F(MenuLoaderTest, ALaterRequestReplacesTheRunningLoad) {
  Write("A.lza", ArchiveOf(30000));
  Write("B.lza", ArchiveOf(9000));
  RecordingLoader loader;
  loader.Request(MENU_LOAD_SCREEN, "A.lza", 7);
  loader.betweenPieces = [&] {
    loader.betweenPieces = nullptr;
    loader.Request(MENU_LOAD_SCREEN, "B.lza", 9);
  };
  RunIdle(loader);
  // A stopped after its first piece; B was read from its start.
  EXPECT_EQ(loader.pieces, (std::vector<int>{8192, 8192, 808}));
  EXPECT_EQ(g_created, (std::vector<std::int32_t>{9}));
  EXPECT_EQ(loader.IsDone(), 1);
}

TEST_F(MenuLoaderTest, AnArchiveItCannotUseEndsDoneWithAScreenWithoutPictures) {
  Write("Stored.lza", fixtures::Bytes(5000, 0x41));  // not an SLZ chain
  fixtures::Bytes broken = fixtures::MenuPackLza({{"a", fixtures::Bytes(100, 2)}});
  broken[12] = 0xFF;  // the next-block offset past the end
  broken.resize(40);
  Write("Broken.lza", broken);
  struct Row {
    const char* name;
    std::int32_t id;
  } rows[] = {{"Missing.lza", 3}, {"Stored.lza", 4}, {"Broken.lza", 6}, {"Missing.lza", -1}};
  for (const Row& r : rows) {
    g_created.clear();
    g_withPack.clear();
    CMenuCoreThread loader;
    loader.Request(MENU_LOAD_SCREEN, r.name, r.id);
    loader.Run();
    EXPECT_EQ(loader.Mode(), MENU_LOAD_IDLE) << r.name;
    EXPECT_EQ(loader.IsDone(), 1) << r.name;
    if (r.id >= 0) {
      EXPECT_EQ(g_created, (std::vector<std::int32_t>{r.id})) << r.name;
      EXPECT_FALSE(g_withPack[0]) << r.name;
    } else {
      EXPECT_TRUE(g_created.empty());
    }
  }
}

bool g_previewDone = false;

TEST_F(MenuLoaderTest, AScreenRequestDuringAPreviewLoadRunsAfterIt) {
  Write("C.lza", ArchiveOf(100));
  CMenuCoreThread::SetPreviewStep(MENU_LOAD_CHARA_PREVIEW, [] { return g_previewDone; });
  CMenuCoreThread loader;
  loader.Request(MENU_LOAD_CHARA_PREVIEW, nullptr, -1);
  EXPECT_EQ(loader.Mode(), MENU_LOAD_CHARA_PREVIEW);
  // A second preview while busy is dropped; a screen request is kept.
  loader.Request(MENU_LOAD_EDIT_PREVIEW, nullptr, -1);
  loader.Request(MENU_LOAD_SCREEN, "C.lza", 13);
  g_previewDone = false;
  loader.Run();
  EXPECT_EQ(loader.Mode(), MENU_LOAD_CHARA_PREVIEW);
  EXPECT_TRUE(g_created.empty());
  g_previewDone = true;
  loader.Run();
  EXPECT_EQ(loader.Mode(), MENU_LOAD_SCREEN);
  RunIdle(loader);
  EXPECT_EQ(g_created, (std::vector<std::int32_t>{13}));
  EXPECT_EQ(loader.IsDone(), 1);
  CMenuCoreThread::SetPreviewStep(MENU_LOAD_CHARA_PREVIEW, nullptr);
}

TEST_F(MenuLoaderTest, SynchronousReadUnpacksOrRefuses) {
  Write("Title.lza", fixtures::TitlePackLza());
  Write("Plain.lza", fixtures::Bytes(64, 3));
  std::uint8_t* image = nullptr;
  EXPECT_GT(MenuLoadArchive("Title.lza", &image), 0u);
  ASSERT_NE(image, nullptr);
  MemFree(image);
  for (const char* name : {"Plain.lza", "Absent.lza"}) {
    image = reinterpret_cast<std::uint8_t*>(1);
    EXPECT_EQ(MenuLoadArchive(name, &image), 0u) << name;
    EXPECT_EQ(image, nullptr) << name;
  }
}

// The title and the quit confirmation, stepped as the task list runs them.
class MenuScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    Texture_CreateTable(32);
    for (CPad& pad : g_PadManager.pads) {
      pad.state = 0;
      for (std::int32_t& b : pad.buttons) b = -1;
    }
    g_PadManager.pads[0].state = 64;
    for (std::uint8_t& b : MenuPadEnable) b = 1;
    g_pMenuGuideState = &guide_;
    g_pMenuSharedState = &shared_;
    MenuCurrentId = 0;
  }
  void TearDown() override {
    g_pMenuGuideState = nullptr;
    g_pMenuSharedState = nullptr;
    for (CPad& pad : g_PadManager.pads) pad.state = 0;
    for (CMenuScreen*& s : MenuScreenSlots) s = nullptr;
    MenuCurrentId = 0;
  }
  CMenuGuideState guide_;
  MenuSharedState shared_;
};

TEST_F(MenuScreens, TitleReadsStartFromFrame5AndFadesTheWayOut) {
  CMenuScreen top;
  MenuScreenSlots[MENU_TOP] = &top;  // the top menu exists: ready at once
  auto title = std::make_unique<CTitle>();
  std::vector<int> prompt;
  auto frame = [&](bool press) {
    g_PadManager.pads[0].buttons[7] = press ? 1 : -1;
    title->Exec();
    prompt.push_back(static_cast<int>(title->m_fBlinkAlpha));
  };
  for (int f = 0; f < 5; ++f) frame(f == 3);  // frames 0-4: a press on frame 3 does nothing
  EXPECT_FALSE(title->m_bLeaving);
  // The prompt fades out over 30 frames and in again over 30.
  for (int f = 5; f < 70; ++f) frame(false);
  EXPECT_EQ(prompt[4], 255 - 8.5 * 0);
  EXPECT_EQ(prompt[5], 246);
  EXPECT_EQ(prompt[34], 0);
  EXPECT_EQ(prompt[65], 255);
  frame(true);
  EXPECT_TRUE(title->m_bLeaving);
  EXPECT_EQ(title->m_bEnd, 1);
  // The leaving fade: sin(n x 0.02 x pi / 2) from n = 50 down, then the switch to the top menu.
  EXPECT_NEAR(CTitle::FadeFactor(50), 1.0f, 1e-6f);
  EXPECT_NEAR(CTitle::FadeFactor(25), 0.70710678f, 1e-5f);
  int frames = 0;
  while (MenuCurrentId != MENU_TOP && frames < 100) frame(false), ++frames;
  EXPECT_EQ(MenuCurrentId, MENU_TOP);
  EXPECT_EQ(frames, 50);
  EXPECT_EQ(shared_.m_bBarsShown, 0);
}

TEST_F(MenuScreens, QuitConfirmationAnswersThroughTheRecord) {
  CMenuScreen top;
  MenuScreenSlots[MENU_TOP] = &top;
  for (bool yes : {true, false}) {
    MenuCurrentId = MENU_QUIT_CONFIRM;
    CMenuQuitConfirm quit;
    for (int f = 0; f < 25; ++f) quit.Exec();
    EXPECT_EQ(guide_.m_bWarningRequest, 1);
    EXPECT_EQ(guide_.m_nWarningKind, 5);
    EXPECT_EQ(guide_.m_nEntryCount, 4);
    EXPECT_EQ(quit.m_nPhase, 1);
    // The box stays open: the screen waits.
    for (int f = 0; f < 10; ++f) quit.Exec();
    EXPECT_EQ(quit.m_nPhase, 1);
    guide_.m_bWarningAnswer = yes ? 1 : 0;
    guide_.m_bWarningRequest = 0;
    for (int f = 0; f < 30; ++f) quit.Exec();
    EXPECT_EQ(quit.m_nNext, yes ? MENU_QUIT : MENU_TOP);
    EXPECT_EQ(MenuCurrentId, yes ? MENU_QUIT : MENU_TOP);
    EXPECT_EQ(shared_.m_bBarsShown, 1);
    EXPECT_EQ(guide_.m_nFadeDirection, 1);
  }
}

}  // namespace
