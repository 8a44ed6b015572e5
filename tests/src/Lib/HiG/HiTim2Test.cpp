// The TIM2 header and picture look-ups: statuses and messages by identifier, version, format and
// picture number, and a repeated error reported once.
#include "Lib/HiG/HiTim2.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Lib/HiG/HiGData.h"
#include "HiErrorLog.h"
#include "fixtures/Tim2File.h"

using fixtures::Bytes;

namespace {

TEST(HiTim2, HeaderAndPictureStatuses) {
  HiErrorLog log;
  // The last error is remembered between calls, so it is cleared to keep an earlier test from
  // silencing a message here.
  HiTim2_ResetErrorForTest();
  struct Case {
    std::string id;
    int version, formatId, picture, status;
    const char* message;
  } cases[] = {
      {"TIM2", 4, 0, 0, HIG_OK, nullptr},
      {"TIM2", 4, 1, 1, HIG_OK, nullptr},
      {"TIM1", 4, 0, 0, HIG_INVALID_DATA, "HiP Tim2 : this is not TIM2 data file\n"},
      {"TIM2", 4, 2, 0, HIG_INVALID_DATA, "HiP Tim2 : this TIM2 data is not allowed\n"},
      {"TIM2", 4, 0, 2, HIG_INVALID_VALUE, "HiP Tim2 : the argument is too huge\n"},
      {"TIM2", 3, 2, 0, HIG_INVALID_DATA, "HiP Tim2 : invalid align ID\n"},
  };
  // Consecutive failures carry different messages, so none is suppressed as a repeat. The last
  // case combines version 3 with format 2 and expects the align message, not the one format 2
  // gives under version 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id + " " + std::to_string(c.version) + " " + std::to_string(c.formatId));
    log.Clear();
    fixtures::Tim2Options options;
    options.id = c.id;
    options.version = c.version;
    options.formatId = c.formatId;
    // Two pictures make 0 and 1 valid numbers and 2 the first one past the end.
    Bytes file = fixtures::Tim2File({fixtures::Tim2Direct32(4, 4), fixtures::Tim2Indexed4(8, 8)}, options);
    Tim2PictureHeader* picture = nullptr;
    EXPECT_EQ(HiTim2_GetPicture(file.data(), c.picture, &picture), c.status);
    if (c.message) {
      EXPECT_EQ(log.Count(c.message), 1);
    } else {
      // On success the result points into the file's own bytes, so it is valid only while the file
      // lives.
      EXPECT_EQ(reinterpret_cast<std::uint8_t*>(picture),
                file.data() + fixtures::Tim2PictureOffset(file, c.picture));
    }
  }
  // A repeated error only returns its status.
  log.Clear();
  // The loop ended on the align ID message, so the first call here is a new error and is logged,
  // while the second matches it and adds nothing.
  Bytes file = fixtures::Tim2File(fixtures::Tim2Direct32(4, 4));
  Tim2PictureHeader* picture = nullptr;
  EXPECT_EQ(HiTim2_GetPicture(file.data(), 5, &picture), HIG_INVALID_VALUE);
  EXPECT_EQ(HiTim2_GetPicture(file.data(), 5, &picture), HIG_INVALID_VALUE);
  EXPECT_EQ(log.Size(), 1u);
  EXPECT_STREQ(HiGGetWorkArea()->lastError, "HiP Tim2 : the argument is too huge\n");
}

}  // namespace
