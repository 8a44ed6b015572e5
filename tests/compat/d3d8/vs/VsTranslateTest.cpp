// Translation of token streams: what the interpreter is told, and the refusal of damaged streams.
#include <gtest/gtest.h>

#include <vector>

#include "vs/VsAssembler.h"
#include "vs/VsProgram.h"
#include "vs/VsTokens.h"

namespace {

using namespace vs;

// A failed assembly is reported, yet the tokens are still returned, so the test goes on with
// whatever was produced.
std::vector<uint32_t> Assembled(const char* source) {
  AssembleResult r;
  EXPECT_TRUE(Assemble(source, "", r)) << r.errors;
  return r.tokens;
}

TEST(VsTranslateTest, DecodesOperandsAndSummaries) {
  const auto tokens = Assembled(
      "vs.1.1\ndef c3, 1, 2, 3, 4\nm4x4 oPos, v0, c4\nmov a0.x, v3.y\n"
      "mad oT2.xw, -c[a0.x + 7].zyxw, r1, v3\nnop\nmov oFog.x, r1.w\n");
  Program p;
  std::string error;
  ASSERT_TRUE(TranslateShader(tokens.data(), tokens.size(), p, &error)) << error;
  EXPECT_EQ(p.version, kVersionToken11);
  EXPECT_EQ(p.tokenCount, tokens.size());
  // The def goes into its own list and takes no place in the code.
  ASSERT_EQ(p.defs.size(), 1u);
  EXPECT_EQ(p.defs[0].reg, 3);
  EXPECT_EQ(p.defs[0].value[2], 3.0f);
  ASSERT_EQ(p.code.size(), 4u);  // the nop is dropped
  // The m4x4 stays a single instruction, so the code is m4x4, mov a0.x, mad, mov oFog.x and the
  // mad has index 2.
  const Instruction& mad = p.code[2];
  EXPECT_EQ(mad.opcode, kOpMad);
  EXPECT_EQ(mad.dest.file, RegFile::Output);
  EXPECT_EQ(mad.dest.index, kOutT0 + 2);
  // Bit 0 stands for x and bit 3 for w, so .xw is 1 + 8 = 9.
  EXPECT_EQ(mad.dest.mask, 0x9);
  EXPECT_EQ(mad.src[0].file, RegFile::Const);
  EXPECT_TRUE(mad.src[0].relative);
  EXPECT_TRUE(mad.src[0].negate);
  // Only the fixed offset is stored; the value of a0 is known per vertex and is added when the
  // program runs.
  EXPECT_EQ(mad.src[0].index, 7);
  // .zyxw is stored as component numbers 2, 1, 0, 3.
  EXPECT_EQ(mad.src[0].swizzle[0], 2);
  EXPECT_EQ(mad.src[0].swizzle[3], 3);
  EXPECT_EQ(p.code[1].dest.file, RegFile::Addr);
  // v3 is read by two instructions but sets one bit.
  EXPECT_EQ(p.inputsRead, 1u << 0 | 1u << 3);
  // Writing a0 does not count as an output.
  EXPECT_EQ(p.outputsWritten, 1u << kOutPos | 1u << (kOutT0 + 2) | 1u << kOutFog);
}

TEST(VsTranslateTest, SkipsComments) {
  // The comment token carries the number of tokens that follow it, here two. They must be skipped
  // by that count, since their contents are arbitrary and could look like instructions or
  // parameters.
  const std::vector<uint32_t> tokens = {kVersionToken11,
                                        kCommentOpcode | 2u << kCommentSizeShift,
                                        0x80000001,
                                        0x12345678,
                                        kOpMov,
                                        DestToken(kRegRastOut, 0, 0xF),
                                        SourceToken(kRegInput, 0, 0xE4, false, false),
                                        kEndToken};
  Program p;
  std::string error;
  ASSERT_TRUE(TranslateShader(tokens.data(), tokens.size(), p, &error)) << error;
  EXPECT_EQ(p.code.size(), 1u);
}

TEST(VsTranslateTest, RefusesDamagedStreams) {
  // These two operands are valid, so a row built from them fails only for the damage it is meant
  // to show.
  const uint32_t pos = DestToken(kRegRastOut, 0, 0xF);
  const uint32_t v0 = SourceToken(kRegInput, 0, 0xE4, false, false);
  // Rows with a cut-off end check that reading stops at the given length: a comment claiming nine
  // tokens with only two left is reported as a missing end token. Matrix instructions are checked
  // over all the registers they use, so m4x4 from c93 is refused because its fourth row would be
  // c96.
  const struct {
    std::vector<uint32_t> tokens;
    // Only a part of the error text, so the translator may add details around it without breaking
    // the row.
    const char* message;
  } cases[] = {
      {{0xFFFF0101, kEndToken}, "not a vs.1.0 or vs.1.1 program"},
      {{kVersionToken11, kOpMov, pos, v0}, "no end token"},
      {{kVersionToken11, kOpMov, pos}, "no end token"},
      {{kVersionToken11, kCommentOpcode | 9u << kCommentSizeShift, 1, kEndToken}, "no end token"},
      {{kVersionToken11, 18, pos, v0, v0, v0, kEndToken}, "unknown opcode 18"},
      {{kVersionToken11, kOpMov, pos, kOpMov, kEndToken}, "missing source parameter"},
      {{kVersionToken11, kOpMov, kOpMov, kEndToken}, "missing destination parameter"},
      {{kVersionToken11, v0, kEndToken}, "parameter token where an instruction was expected"},
      {{kVersionToken11, kOpMov, DestToken(kRegInput, 0, 0xF), v0, kEndToken}, "cannot be written"},
      {{kVersionToken11, kOpMov, DestToken(kRegTemp, 12, 0xF), v0, kEndToken},
       "temporary register out of range"},
      {{kVersionToken11, kOpMov, DestToken(kRegTexCrdOut, 8, 0xF), v0, kEndToken},
       "texture output out of range"},
      {{kVersionToken11, kOpMov, DestToken(kRegAttrOut, 2, 0xF), v0, kEndToken},
       "colour output out of range"},
      {{kVersionToken11, kOpMov, DestToken(kRegRastOut, 3, 0xF), v0, kEndToken},
       "rasterizer output out of range"},
      {{kVersionToken11, kOpMov, DestToken(kRegTemp, 0, 0), v0, kEndToken}, "empty write mask"},
      {{kVersionToken11, kOpMov, DestToken(kRegTemp, 0, 0xF) | 1u << 20, v0, kEndToken},
       "destination modifier"},
      {{kVersionToken11, kOpAdd, DestToken(kRegAddr, 0, 1), v0, v0, kEndToken}, "mov a0.x only"},
      {{kVersionToken11, kOpMov, pos, SourceToken(kRegRastOut, 0, 0xE4, false, false), kEndToken},
       "cannot be read"},
      {{kVersionToken11, kOpMov, pos, SourceToken(kRegInput, 16, 0xE4, false, false), kEndToken},
       "source register out of range"},
      {{kVersionToken11, kOpMov, pos, SourceToken(kRegConst, 96, 0xE4, false, false), kEndToken},
       "source register out of range"},
      {{kVersionToken11, kOpMov, pos, SourceToken(kRegTemp, 0, 0xE4, false, true), kEndToken},
       "relative addressing"},
      {{kVersionToken11, kOpMov, pos, v0 | 2u << kSrcModShift, kEndToken}, "unsupported source modifier"},
      {{kVersionToken11, kOpM4x4, pos, v0, SourceToken(kRegConst, 93, 0xE4, false, false), kEndToken},
       "source register out of range"},
      {{kVersionToken11, kOpDef, DestToken(kRegTemp, 0, 0xF), 0, 0, 0, 0, kEndToken},
       "def needs a constant register"},
      {{kVersionToken11, kOpDef, DestToken(kRegConst, 0, 0xF), 0, 0}, "no end token"},
  };
  for (const auto& c : cases) {
    // A new Program and error string for each row keep a message from an earlier row from
    // satisfying the search.
    Program p;
    std::string error;
    EXPECT_FALSE(TranslateShader(c.tokens.data(), c.tokens.size(), p, &error)) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.message << " / " << error;
  }
  Program p;
  std::string error;
  // A null pointer is refused even though the length claims five tokens.
  EXPECT_FALSE(TranslateShader(nullptr, 5, p, &error));
}

}  // namespace
