/*
 * Checks how CTextFile turns a memory buffer into numbered lines, how it strips comments without
 * shifting those lines, and how Open fails. Most tests hand a string to SetBuffer and drain the
 * reader through ReadAll, then look at the line count, the cut flag or the ownership flag. The
 * strings are declared before or outlive the readers that use them.
 */
#include "CourseEdit/hep/TextFile.h"
#include "ReportCapture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Stops at the first false from ReadLine, so empty lines are kept as empty strings. `size`
// includes the terminating NUL, which leaves 511 characters a line by default.
std::vector<std::string> ReadAll(CTextFile& file, uint32_t size = 512) {
  std::vector<std::string> lines;
  std::vector<char> out(size);
  while (file.ReadLine(out.data(), size)) lines.emplace_back(out.data());
  return lines;
}

TEST(TextFile, FreshReaderIsEmpty) {
  CTextFile file;
  char out[8] = "x";
  EXPECT_FALSE(file.ReadLine(out, sizeof out));
  EXPECT_EQ(file.m_nSize, 0u);
  EXPECT_FALSE(file.m_bOwned);
  EXPECT_EQ(file.GetLineNumber(), 0u);
}

TEST(TextFile, ReadLineSplitsOnLfAndNulAndDropsCr) {
  // The explicit length of 15 keeps the embedded NUL, where a plain literal conversion would stop.
  // "last" has no line end and still counts as the fifth line.
  const std::string text = std::string("a\r\n\nb c\0d\r\nlast", 15);
  CTextFile file;
  file.SetBuffer("name", text.data(), static_cast<uint32_t>(text.size()));
  EXPECT_EQ(ReadAll(file), (std::vector<std::string>{"a", "", "b c", "d", "last"}));
  EXPECT_EQ(file.GetLineNumber(), 5u);
  EXPECT_STREQ(file.GetFileName(), "name");
  EXPECT_FALSE(file.m_bOwned);
}

// A second buffer (the same text read twice, as the collision attachment list is) starts at its
// first line with the line count back at 0.
TEST(TextFile, ANewBufferIsReadFromItsFirstLine) {
  const std::string text = "one\ntwo\n";
  CTextFile file;
  file.SetBuffer("name", text.data(), static_cast<uint32_t>(text.size()));
  EXPECT_EQ(ReadAll(file).size(), 2u);
  // Four bytes cover just "one\n", so "two" lies outside the buffer, and the count ends at 1
  // rather than running on to 3.
  file.SetBuffer("name", text.data(), 4);
  EXPECT_EQ(ReadAll(file), (std::vector<std::string>{"one"}));
  EXPECT_EQ(file.GetLineNumber(), 1u);
}

TEST(TextFile, LongLineIsCutToTheOutputAndFlagged) {
  const std::string text = std::string(20, 'x') + "\nok\n";
  CTextFile file;
  file.SetBuffer("name", text.data(), static_cast<uint32_t>(text.size()));
  char out[8];
  ASSERT_TRUE(file.ReadLine(out, sizeof out));
  EXPECT_STREQ(out, "xxxxxxx");
  EXPECT_TRUE(file.IsLineCut());
  ASSERT_TRUE(file.ReadLine(out, sizeof out));
  EXPECT_STREQ(out, "ok");
  EXPECT_FALSE(file.IsLineCut());
  EXPECT_EQ(file.GetLineNumber(), 2u);
}

struct StripCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};

void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

class StripComments : public testing::TestWithParam<StripCase> {};

TEST_P(StripComments, KeepsLinesAndTheirNumbers) {
  const StripCase& c = GetParam();
  CTextFile file;
  file.SetBuffer("name", c.text.data(), static_cast<uint32_t>(c.text.size()));
  file.StripComments();
  // SetBuffer alone leaves this flag false; stripping moves the reader to text it owns.
  EXPECT_TRUE(file.m_bOwned);
  EXPECT_EQ(ReadAll(file), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    TextFile, StripComments,
    testing::Values(StripCase{"LineComments", "a // b\nc ; d\r\ne", {"a ", "c ", "e"}},
                    StripCase{"BlockSpanningLines", "a /* x\ny\nz */ b\nc", {"a ", "", " b", "c"}},
                    StripCase{"QuotedStartersStay", "k = \"a;b//c/*\" ; x\nn", {"k = \"a;b//c/*\" ", "n"}},
                    StripCase{"LineEndClearsQuote", "\"open\nx ; y", {"\"open", "x "}},
                    StripCase{"UnclosedBlockRunsToEnd", "a /* b\nc", {"a "}},
                    StripCase{"SlashAloneStays", "a/b", {"a/b"}}),
    [](const testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

TEST(TextFile, OpenMissingFileFails) {
  CTextFile file;
  EXPECT_FALSE(file.Open("/nonexistent/dir/none.hep"));
}

TEST(TextFile, OpenRefusesPathLongerThanTheNameField) {
  // Must exist before Open, since it clears earlier reports and installs the callback that records
  // the new one.
  ReportCapture capture;
  CTextFile file;
  const std::string path(600, 'a');
  EXPECT_FALSE(file.Open(path.c_str()));
  EXPECT_EQ(ReportCapture::Reports().size(), 1u);
}

}  // namespace
