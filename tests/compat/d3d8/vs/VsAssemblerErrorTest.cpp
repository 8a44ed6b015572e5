// Every way a vs.1.1 text can be refused, each with its line and a message that names the fault.
#include <gtest/gtest.h>

#include <string>

#include "vs/VsAssembler.h"

namespace {

// Feeds the assembler faulty vs.1.1 sources and checks that it refuses them with the right line
// and reason. A table of source, line and message fragment drives one parameterized test, which
// assembles the source under a fixed file name and searches the error text for both parts.
// Separate tests cover what one table row cannot show: several errors in one source, the limit on
// instruction slots and the cap on the length of the error list.
struct ErrorCase {
  const char* source;
  int line;
  const char* message;  // part of the error text
};

class AssemblerErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(AssemblerErrorTest, RefusesWithLineAndReason) {
  const ErrorCase& c = GetParam();
  vs::AssembleResult r;
  // The file name given here comes back in front of the line number, so it must match the prefix
  // built below.
  EXPECT_FALSE(vs::Assemble(c.source, "vsh/bad.vsh", r));
  // A refused source must leave no tokens, not even those of the good lines before the fault.
  EXPECT_TRUE(r.tokens.empty());
  const std::string where = "vsh/bad.vsh(" + std::to_string(c.line) + "): error: ";
  // Place and message are searched for separately and as substrings, so a row passes even if
  // further errors are listed or the message goes on after the fragment.
  EXPECT_NE(r.errors.find(where), std::string::npos) << r.errors;
  EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AssemblerErrorTest,
    ::testing::Values(
        ErrorCase{"vs.1.1\nmvo r0, v0\n", 2, "unknown instruction 'mvo'"},
        ErrorCase{"vs.1.1\nadd r0, v0\n", 2, "add takes 3 operands, 2 given"},
        ErrorCase{"vs.1.1\nnop r0\n", 2, "nop takes 0 operands"},
        ErrorCase{"vs.1.1\nmov r0, , v0\n", 2, "empty operand"},
        ErrorCase{"vs.1.1\nmov q0, v0\n", 2, "unknown register 'q0'"},
        ErrorCase{"vs.1.1\nmov r12, v0\n", 2, "register 'r12' out of range"},
        ErrorCase{"vs.1.1\nmov r0, v16\n", 2, "register 'v16' out of range"},
        ErrorCase{"vs.1.1\nmov r0, c96\n", 2, "register 'c96' out of range"},
        ErrorCase{"vs.1.1\nmov oT8, v0\n", 2, "register 'oT8' out of range"},
        ErrorCase{"vs.1.1\nmov oD2, v0\n", 2, "register 'oD2' out of range"},
        ErrorCase{"vs.1.1\nmov r, v0\n", 2, "needs a number"},
        ErrorCase{"vs.1.1\nmov r0.yx, v0\n", 2, "bad write mask '.yx'"},
        ErrorCase{"vs.1.1\nmov r0.xx, v0\n", 2, "bad write mask"},
        ErrorCase{"vs.1.1\nmov r0.xyzwx, v0\n", 2, "bad destination"},
        ErrorCase{"vs.1.1\nmov r0, v0.xq\n", 2, "bad swizzle '.xq'"},
        ErrorCase{"vs.1.1\nmov r0, v0.xyzwx\n", 2, "bad source operand"},
        ErrorCase{"vs.1.1\nmov v0, r0\n", 2, "input register 'v0' cannot be written"},
        ErrorCase{"vs.1.1\nmov c0, r0\n", 2, "constant register 'c0' cannot be written"},
        ErrorCase{"vs.1.1\nmov r0, oPos\n", 2, "output register 'oPos' cannot be read"},
        ErrorCase{"vs.1.1\nmov r0, -oD0.x\n", 2, "output register 'oD0' cannot be read"},
        ErrorCase{"vs.1.1\nmov r0, a0.x\n", 2, "a0 can only be read as a constant index"},
        ErrorCase{"vs.1.1\nadd a0.x, r0, r1\n", 2, "a0 can only be written by mov"},
        ErrorCase{"vs.1.1\nmov a0.y, r0\n", 2, "a0 is written as a0.x"},
        ErrorCase{"vs.1.1\nadd r0, c0, c1\n", 2, "only one constant register"},
        ErrorCase{"vs.1.1\nadd r0, c0, c[a0.x]\n", 2, "only one constant register"},
        ErrorCase{"vs.1.1\nmad r0, v0, r1, v1\n", 2, "only one input register"},
        ErrorCase{"vs.1.1\nm4x4 r0, c0, c4\n", 2, "only one constant register"},
        ErrorCase{"vs.1.1\nm4x4 oPos, v0, c93\n", 2, "matrix rows 93-96 run past the last register"},
        ErrorCase{"vs.1.1\nm3x3 r0, v0, r10\n", 2, "matrix rows 10-12"},
        ErrorCase{"vs.1.1\nmov r0, c[a0.y]\n", 2, "bad constant index"},
        ErrorCase{"vs.1.1\nmov r0, c[-a0.x]\n", 2, "bad relative address"},
        ErrorCase{"vs.1.1\nmov r0, c[a0.x + a0.x]\n", 2, "bad relative address"},
        ErrorCase{"vs.1.1\nmov r0, c[a0.x + 96]\n", 2, "constant index 96 out of range"},
        ErrorCase{"vs.1.1\nmov r0, c[a0.x - 1]\n", 2, "constant index -1 out of range"},
        ErrorCase{"vs.1.1\nmov r0, c[a0.x + 1.5]\n", 2, "not a small integer"},
        ErrorCase{"vs.1.1\nmov r0, c[a0.x + 1\n", 2, "missing ']'"},
        ErrorCase{"vs.1.1\nmov r0, c[]\n", 2, "bad constant index"},
        ErrorCase{"vs.1.1\nmov r0, c[1 2]\n", 2, "bad constant index"},
        ErrorCase{"mov r0, v0\n", 1, "missing version statement"},
        ErrorCase{"; nothing\n\n", 3, "missing version statement"},
        ErrorCase{"vs.1.1\nvs.1.1\n", 2, "version statement given twice"},
        ErrorCase{"vs.2.0\n", 1, "unsupported version"},
        ErrorCase{"vs.1.1\ndef r0, 1, 2, 3, 4\n", 2, "def needs a constant register"},
        ErrorCase{"vs.1.1\ndef c0.xy, 1, 2, 3, 4\n", 2, "def needs a constant register"},
        ErrorCase{"vs.1.1\ndef c0, 1, 2, 3\n", 2, "def needs a constant register and four numbers"},
        ErrorCase{"vs.1.1\ndef c0, 1, 2, 3, r0\n", 2, "def needs four numbers"},
        ErrorCase{"vs.1.1\ndef c0, 1, 2, 3, 4x\n", 2, "bad number '4x'"},
        ErrorCase{"vs.1.1\nmov r0, v0\n/* open\n\n", 3, "unterminated /* comment"},
        ErrorCase{"vs.1.1\nmov r0, v0 @\n", 2, "unexpected character '@'"},
        ErrorCase{"vs.1.1\n#include \"x.vsh\"\n", 2, "unsupported preprocessor directive '#include'"},
        ErrorCase{"#define F(x) x\nvs.1.1\n", 1, "#define with parameters is not supported"},
        ErrorCase{"#define A B\n#define B A\nvs.1.1\nmov r0, A\n", 4, "expands into itself"},
        ErrorCase{"vs.1.1\n, r0\n", 2, "instruction expected"},
        ErrorCase{"vs.1.1\nmov -r0, v0\n", 2, "destination register expected"},
        ErrorCase{"vs.1.1\nmov r0, 5\n", 2, "source register expected"},
        ErrorCase{"vs.1.1\ndef c0, 1, 2, 3, 1e99\n", 2, "bad number '1e99'"},
        ErrorCase{"mov r0, v0\nvs.1.1\n", 2, "version statement must come before the instructions"},
        ErrorCase{"#define\nvs.1.1\n", 1, "#define needs a name"},
        ErrorCase{"#undef 5\nvs.1.1\n", 1, "#undef needs a name"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return "case" + std::to_string(info.index); });

TEST(AssemblerErrorListTest, ReportsEveryBadLineAndKeepsLineNumbersAcrossComments) {
  vs::AssembleResult r;
  EXPECT_FALSE(vs::Assemble("vs.1.1\n/* a\nb */ mov r0, q1\nmov r0, v0\nfoo r1\n", "", r));
  // The whole text is compared, which fixes the order too. With an empty file name the prefix is
  // "line N:" instead of path(line).
  EXPECT_EQ(r.errors, "line 3: error: unknown register 'q1'\nline 5: error: unknown instruction 'foo'\n");
}

// m4x4 counts as four slots, one for each matrix row, though it is a single instruction in the
// source: 32 * 4 = 128 fills the limit exactly.
TEST(AssemblerErrorListTest, InstructionSlotLimit) {
  std::string source = "vs.1.1\n";
  for (int i = 0; i < 32; ++i) source += "m4x4 r0, v0, c0\n";
  vs::AssembleResult r;
  // Exactly at the limit is still accepted.
  EXPECT_TRUE(vs::Assemble(source, "", r)) << r.errors;
  // One more single-slot instruction makes 129, the number the message has to give.
  source += "mov r1, r0\n";
  EXPECT_FALSE(vs::Assemble(source, "", r));
  EXPECT_NE(r.errors.find("too many instruction slots (129, at most 128)"), std::string::npos) << r.errors;
}

TEST(AssemblerErrorListTest, StopsListingAfterAHundredErrors) {
  std::string source = "vs.1.1\n";
  // Three hundred faulty lines, far more than the list may hold.
  for (int i = 0; i < 300; ++i) source += "bad\n";
  vs::AssembleResult r;
  EXPECT_FALSE(vs::Assemble(source, "", r));
  size_t lines = 0;
  // Adds 1 for each line break, so this counts the lines of the error text.
  for (char ch : r.errors) lines += ch == '\n';
  // The hundred lines include the one that says there were too many errors.
  EXPECT_EQ(lines, 100u);
  EXPECT_NE(r.errors.find("too many errors"), std::string::npos);
}

}  // namespace
