#include "CourseEdit/hep/hep.h"
#include "ReportCapture.h"
#include "fixtures/HepText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class HepLoad : public testing::Test {
protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() /
            ("hep_load_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  std::filesystem::path m_dir;
};

TEST_F(HepLoad, ReadsAFileAndNamesItInReports) {
  const std::string path = (m_dir / "course01_01_a.hep").string();
  ASSERT_TRUE(HepText::Volume()
                  .Section("Design").Item("Tee").Key(".POS", "1, 2, 3").Key(".POS", "1, 2")
                  .WriteFile(path, true));
  ReportCapture capture;
  CHep hep;
  ASSERT_TRUE(hep.Load(path.c_str()));
  EXPECT_FLOAT_EQ(hep.m_vTee[0].z, 3.0f);
  ASSERT_EQ(ReportCapture::Reports().size(), 1u);
  EXPECT_EQ(ReportCapture::Reports()[0], "error: " + path + "(8): error C3001: A parameter is lacking.\n\n");
}

TEST_F(HepLoad, MissingFileFailsSilentlyAndLeavesTheDescriptionCleared) {
  const std::string path = (m_dir / "a.hep").string();
  ASSERT_TRUE(HepText().Section("Design").Item("Tee").Key(".POS", "1, 2, 3").WriteFile(path));
  CHep hep;
  ASSERT_TRUE(hep.Load(path.c_str()));
  ASSERT_FALSE(CHep::IsFreeSlot(hep.m_vTee[0]));
  ReportCapture capture;
  EXPECT_FALSE(hep.Load((m_dir / "missing.hep").string().c_str()));
  EXPECT_TRUE(CHep::IsFreeSlot(hep.m_vTee[0]));
  EXPECT_TRUE(ReportCapture::Reports().empty());
}

}  // namespace
