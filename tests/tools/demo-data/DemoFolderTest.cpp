// The demo folder as the game reads it: every archive the game system mounts mounts, the font the
// screens share draws all their texts, and the system sound bank binds with all its WAV files loaded
// and plays each effect; and how make-demo-data treats the folder it is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "DataSets.h"
#include "DemoFolder.h"
#include "Game/GameData/MasterData.h"
#include "Lib/File/DiskArc.h"
#include "Lib/File/File.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Font/Font.h"
#include "Lib/Sound/Sequence.h"
#include "ScratchFolder.h"
#include "SoundTestSupport.h"
#include "VertexShaders.h"
#include "WriteDemoFolder.h"
#include "fixtures/FontFile.h"
#include "qmk/qmkSound/Sound.h"
#include "qmk/console/SoundHandle.h"

namespace {

namespace fs = std::filesystem;

TEST(DemoFolder, MountsEveryArchiveReadsTheSharedFontAndBindsTheSystemSoundBank) {
  support::ScratchFolder dir;
  std::string error;
  ASSERT_TRUE(demo::WriteDemoFolder(dir / "datat", error)) << error;
  dir.EnterAsWorkingFolder("datat");
  g_FileDevice.SetDefaultFlags(FILE_HOST);
  g_FileDevice.m_bHostMode = 1;
  g_FileDevice.Reset();
  for (const char* name : demo::kMountedArchives) EXPECT_GE(g_FileDevice.MountArc(name), 0) << name;
  for (int i = 0; i < demo::kVertexShaderCount; ++i)
    EXPECT_TRUE(fs::is_regular_file(demo::VertexShaderFiles()[i].path)) << demo::VertexShaderFiles()[i].path;
  // The boot path's packs come from their archives, the movie lies beside them.
  for (const char* path :
       {"corplogo/logo.lza", "menu/MemoryCard/mc_pack.lza", "menu/MemoryCard/mc.lza", "menu/font/mcfont.lza",
        "effect/shotlineEx.tm2", "effect/fire/fire4.tm2", "effect/fire_circle/fire_circle3.tm2"}) {
    EXPECT_FALSE(fs::exists(path)) << path;
    CFile file;
    EXPECT_TRUE(file.Open(path, 0)) << path;
  }
  // The fire ball's own pack, whose effects the demo folder carries.
  char firePack[64];
  std::snprintf(firePack, sizeof firePack, "maingame/item/%03d_ball.lza",
                MasterData::GetItemCode(demo::kDemoFireBallItem));
  {
    // Closed before the archives go at the end.
    CFile fire;
    EXPECT_TRUE(fire.Open(firePack, 0)) << firePack;
  }
  EXPECT_GT(fs::file_size(demo::kOpeningMovie), 1000u);
  {
    // "CharFont" as the golfer editor, the course select and the saved-golfer list read it: a glyph
    // of its own for every character any of them prints (none falls back to glyph 0).
    CFont font(65536);
    ASSERT_TRUE(font.Load("menu/font/", "CharFont"));
    for (const std::string& text : demo::CharFontTexts())
      for (std::uint16_t code : fixtures::JisCodes(text))
        EXPECT_NE(font.FindGlyph(code), font.FindGlyph(0)) << text << " " << code;
    font.ReleasePages();
  }

  StartManualSound();
  CSound::SetMasterVolume(16383, 16383);
  {
    CSeq seq;
    ASSERT_TRUE(seq.Init());
    EXPECT_EQ(seq.m_Bank[1].nState, 1);
    // The bank came from the sound-effect archive, and every sound it names is loaded.
    EXPECT_FALSE(fs::exists("SE/se_menu/se_menu.sq"));
    const auto* list = reinterpret_cast<const SoundSampleRecord*>(seq.m_Data[1].pWhd);
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(CSound::RecordState(list[i]), SAMPLE_LOADED) << demo::kSystemSoundFiles[i];
    // Each effect sounds.
    for (int number = 0; number < 4; ++number) {
      SCOPED_TRACE(number);
      ASSERT_GE(seq.Play(1, number), 0);
      const auto out = MixStereo(2000);
      EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](std::int16_t s) { return s != 0; }));
      seq.StopBank(1);
    }
    // The custom golfers' four voices (a man's two, a woman's two): the act banks the golfer editor
    // plays and a custom golfer speaks from in the round.
    for (int voice = 14; voice <= 17; ++voice) {
      char path[64];
      std::snprintf(path, sizeof path, "SE/act/se_c%02d_act/se_c%02d_act", voice, voice);
      seq.LoadBank(4, path);
      EXPECT_NE(seq.m_Data[4].pSq, nullptr) << path;
      EXPECT_NE(seq.m_Data[4].pWhd, nullptr) << path;
      EXPECT_NE(seq.m_Data[4].pWbd, nullptr) << path;
      seq.FreeBank(4);
    }
    seq.Term();
  }
  StopManualSound();
  for (auto& arc : g_FileDevice.m_pArc) {
    delete arc;
    arc = nullptr;
  }
}

// The game reads the first of two entries of one path, so a second data set's file would go unseen:
// a path added twice, in an archive or beside them, is refused.
TEST(DemoFolder, RefusesAPathAddedTwice) {
  support::ScratchFolder dir;
  demo::DemoFolder folder;
  folder.Archive("DIMG0/FONT").File("menu/font/A.lza", "first").File("menu/font/B.lza", "other");
  folder.Archive("DIMG0/MENU0").File("menu/font/A.lza", "another archive");
  EXPECT_NO_THROW(folder.Write(dir / "good"));
  folder.Archive("DIMG0/FONT").File("menu/font/A.lza", "second");
  EXPECT_THROW(folder.Write(dir / "bad"), std::logic_error);
  folder.File("vsh/base.vsh", "first");
  EXPECT_THROW(folder.File("vsh/base.vsh", "second"), std::logic_error);
}

// A new or empty folder, or one written before (its old files go), is written; anything else is
// left as it is.
TEST(DemoFolder, ReplacesOnlyAFolderItWrote) {
  support::ScratchFolder dir;
  std::string error;
  const fs::path folder = dir / "datat";
  fs::create_directory(folder);
  ASSERT_TRUE(demo::WriteDemoFolder(folder, error)) << error;
  EXPECT_TRUE(fs::is_regular_file(folder / "vsh/base.vsh"));
  std::ofstream(folder / "stale.txt") << "from an older table";
  ASSERT_TRUE(demo::WriteDemoFolder(folder, error)) << error;
  EXPECT_FALSE(fs::exists(folder / "stale.txt"));
  EXPECT_TRUE(fs::is_regular_file(folder / "DIMG0/SE.qph"));

  const fs::path other = dir / "other";
  fs::create_directory(other);
  std::ofstream(other / "mine.txt") << "kept";
  EXPECT_FALSE(demo::WriteDemoFolder(other, error));
  EXPECT_NE(error.find("left as it is"), std::string::npos) << error;
  EXPECT_TRUE(fs::exists(other / "mine.txt"));
  EXPECT_FALSE(fs::exists(other / "vsh"));

  std::ofstream(dir / "file") << "a file";
  EXPECT_FALSE(demo::WriteDemoFolder(dir / "file", error));
  EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
  // Nothing half-written stays beside them.
  std::size_t entries = 0;
  for (const auto& e : fs::directory_iterator(dir.Path())) entries += e.path().filename().string()[0] == '.';
  EXPECT_EQ(entries, 0u);
}

}  // namespace
