/*
 * Runs CLineScanner over literal lines and checks both the text it returns and where it stops. A
 * table of lines, modes and expected tokens feeds one parameterised test, while separate tests
 * cover line ends, short output buffers, bracketed names and advances. Reads move the scanner's
 * own position, so the order of calls on one scanner matters.
 */
#include "CourseEdit/hep/LineScanner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct TokenCase {
  const char* line;
  int mode;
  std::vector<std::string> tokens;  // successive tokens, one delimiter skipped between them
};

void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.line; }

class ReadToken : public testing::TestWithParam<TokenCase> {};

TEST_P(ReadToken, CutsAtTheModesDelimiters) {
  const TokenCase& c = GetParam();
  CLineScanner scanner(c.line);
  std::vector<std::string> tokens;
  char out[64];
  for (size_t i = 0; i < c.tokens.size(); ++i) {
    scanner.ReadToken(out, sizeof out, c.mode);
    tokens.emplace_back(out);
    // ReadToken stops on the delimiter, so without this step the next read would begin there. In
    // mode 18, "1 ,2" steps over the space, reads an empty token at the comma, steps over that and
    // reads "2".
    scanner.Advance(1);
  }
  EXPECT_EQ(tokens, c.tokens);
}

INSTANTIATE_TEST_SUITE_P(
    LineScanner, ReadToken,
    testing::Values(TokenCase{".Section[Volume]", 16, {".Section", "Volume]"}},
                    TokenCase{"  .POS = 1", 16, {".POS", "=", "1"}},
                    TokenCase{
                        "\tkey\t= 1", 16, {"key\t="}},  // tabs are skipped before a token, not delimiters
                    TokenCase{"1,2 3\t4", 18, {"1", "2", "3", "4"}}, TokenCase{"1 ,2", 18, {"1", "", "2"}},
                    TokenCase{"a]b", 17, {"a"}},
                    TokenCase{"\x83[\x83]x[y", 16, {"\x83[\x83]x", "y"}},  // a trail byte never ends a token
                    TokenCase{"f(a,b),c", 9, {"f(a,b)", "c"}}, TokenCase{"\"a b\" c", 15, {"\"a b\"", "c"}},
                    TokenCase{" \tx y", 3, {" "}}),
    [](const testing::TestParamInfo<TokenCase>& info) {
      return "Mode" + std::to_string(info.param.mode) + "Case" + std::to_string(info.index);
    });

TEST(LineScanner, LeadByteAtTheLineEndDoesNotReadPastIt) {
  // Pairing 0x81 with the NUL as its trail byte would carry the scan into the Zs. Position 3 is
  // the NUL itself.
  const char line[] = {'A', 'B', '\x81', '\0', 'Z', 'Z', '\0'};
  CLineScanner scanner(line);
  char out[16];
  scanner.ReadToken(out, sizeof out, 18);
  EXPECT_STREQ(out, "AB\x81");
  EXPECT_EQ(scanner.m_nPos, 3);
}

TEST(LineScanner, TokenLongerThanTheOutputIsCutButScannedWhole) {
  CLineScanner scanner("abcdefgh ij");
  char out[4];
  scanner.ReadToken(out, sizeof out, 16);
  EXPECT_STREQ(out, "abc");
  EXPECT_EQ(scanner.m_nPos, 8);
}

TEST(LineScanner, BracketNames) {
  char out[32];
  CLineScanner a("  [ Fog ] rest");
  a.ReadBracketName(out, sizeof out);
  EXPECT_STREQ(out, "Fog");
  // `out` still holds "Fog" from the first scanner, so the empty result proves the buffer is
  // written even when no bracket is found.
  CLineScanner b("Fog");
  b.ReadBracketName(out, sizeof out);
  EXPECT_STREQ(out, "");
  CLineScanner c("[Directional Light]");
  c.ReadBracketName(out, sizeof out);
  EXPECT_STREQ(out, "Directional Light");
  CLineScanner d("[open");
  d.ReadBracketName(out, sizeof out);
  EXPECT_STREQ(out, "open");
}

TEST(LineScanner, AdvanceStopsAtTheEnd) {
  CLineScanner scanner("abc");
  scanner.Advance(2);
  EXPECT_EQ(scanner.m_nPos, 2);
  // 2 + 10 would be 12; the position is held at 3, the length of "abc".
  scanner.Advance(10);
  EXPECT_EQ(scanner.m_nPos, 3);
}

}  // namespace
