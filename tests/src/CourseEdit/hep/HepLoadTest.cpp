/*
 * Runs CHep::Load against a host file, a memory pack and a missing file, and checks both the
 * fields it fills and the reports it makes. The fixture sets up a file device over a scratch
 * folder for each test, which the tests fill before loading. ReportCapture is created just before
 * the step whose reports matter. After a test body ends, its CHep is gone, and the heap total must
 * be back at the value taken during set-up.
 */
#include "CourseEdit/hep/hep.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/PackDir.h"
#include "Lib/Memory/MainHeap.h"
#include "ReportCapture.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/HepText.h"
#include "fixtures/PackDir.h"
#include "FileDeviceScope.h"

#include <gtest/gtest.h>

#include <optional>

#include <string>

namespace {

// A device as the game's start-up leaves it, in a scratch working folder.
class HepLoad : public testing::Test {
 protected:
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    // Taken before the device exists, so TearDown has to destroy the device first; otherwise the
    // device's own blocks would count as a leak.
    m_heapInUse = GetMainHeap()->GetUsedTotal();
    m_device.emplace();
  }
  void TearDown() override {
    m_device.reset();
    EXPECT_EQ(GetMainHeap()->GetUsedTotal(), m_heapInUse);  // the description gave back its blocks
  }
  support::ScratchFolder& Dir() { return m_device->Folder(); }
  std::optional<support::FileDeviceScope> m_device;
  std::uint32_t m_heapInUse = 0;
};

TEST_F(HepLoad, ReadsAHostFileAndNamesItInReports) {
  const char* path = "maingame/hep/course01_01_a.hep";
  std::filesystem::create_directories(Dir() / "maingame/hep");
  ASSERT_TRUE(HepText::Volume()
                  .Section("Design")
                  .Item("Tee")
                  .Key(".POS", "1, 2, 3")
                  .Key(".POS", "1, 2")
                  .WriteFile((Dir() / path).string(), true));
  // The second .POS has two values where three are needed, and the report must name the path as
  // passed to Load, not the scratch folder's full path.
  ReportCapture capture;
  CHep hep;
  ASSERT_TRUE(hep.Load(path));
  EXPECT_FLOAT_EQ(hep.m_vTee[0].z, 3.0f);
  ASSERT_EQ(ReportCapture::Reports().size(), 1u);
  EXPECT_EQ(ReportCapture::Reports()[0],
            "error: maingame/hep/course01_01_a.hep(8): error C3001: A parameter is lacking.\n\n");
}

TEST_F(HepLoad, ReadsFromTheCurrentMemoryPack) {
  fixtures::PackDirBuilder tree;
  tree.File("hep/stage03_a.hep", HepText::Volume()
                                     .Section("Design")
                                     .List("OB")
                                     .Line(".OB")
                                     .Key(".POS", "0, 0, 0")
                                     .Key(".POS", "4, 0, 0")
                                     .Key(".POS", "4, 0, 4, 1")
                                     .Section("EOF")
                                     .Str(true));
  const fixtures::Bytes image = tree.BuildPack();
  CPackDir pack(image.data(), image.size());
  ASSERT_TRUE(pack.IsValid());
  // Nothing is written to the scratch folder here, so the text can come from the current pack
  // alone.
  g_FileDevice.m_pCurPack = &pack;
  ReportCapture capture;
  {
    CHep hep;
    ASSERT_TRUE(hep.Load("hep/stage03_a.hep"));
    EXPECT_STREQ(hep.m_szVersion, "2.10");
    ASSERT_EQ(hep.m_OBList.count, 1);
    // The third point's fourth value is accepted for an OB point and does not make a further
    // point.
    EXPECT_EQ(static_cast<const HepPolygon*>(hep.m_OBList.head)->m_Points.count, 3);
  }
  EXPECT_TRUE(ReportCapture::Reports().empty());
}

TEST_F(HepLoad, MissingFileFailsSilentlyAndLeavesTheDescriptionCleared) {
  ASSERT_TRUE(
      HepText().Section("Design").Item("Tee").Key(".POS", "1, 2, 3").WriteFile((Dir() / "a.hep").string()));
  CHep hep;
  ASSERT_TRUE(hep.Load("a.hep"));
  ASSERT_FALSE(CHep::IsFreeSlot(hep.m_vTee[0]));
  ReportCapture capture;
  EXPECT_FALSE(hep.Load("missing.hep"));
  // Tee 0 was filled by the first Load, so a free slot here shows that a failed Load still
  // discards the previous description.
  EXPECT_TRUE(CHep::IsFreeSlot(hep.m_vTee[0]));
  EXPECT_TRUE(ReportCapture::Reports().empty());
}

}  // namespace
