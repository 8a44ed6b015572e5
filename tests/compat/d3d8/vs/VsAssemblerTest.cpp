// The assembler's token stream: version, instruction and parameter encodings, comments, #define.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "vs/VsAssembler.h"
#include "vs/VsTokens.h"

namespace {

// Assembles vs.1.1 sources that must succeed and compares the tokens with values written out by
// hand. A helper assembles the text, reports the assembler's own errors if that fails and returns
// the tokens. The tests build on the fixed layout of the stream: version, then an opcode followed
// by its parameters, then the end token. Single encodings are therefore checked by position, while
// spelling variants and #define are checked by comparing with the tokens of a plain source.
std::vector<uint32_t> Tokens(const std::string& source) {
  vs::AssembleResult r;
  EXPECT_TRUE(vs::Assemble(source, "t.vsh", r)) << r.errors;
  return r.tokens;
}

// Constants are stored in the stream as raw float bits; memcpy reads them without breaking the
// aliasing rules.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

TEST(VsAssemblerTest, TransformShaderEncodesAsTheRuntimeReadsIt) {
  const auto t = Tokens("vs.1.1\nm4x4 oPos, v0, c4\nmov oD0, v5\nmov oT0.xy, v7\n");
  // Bits 16 to 19 of a destination are the write mask: F writes all four components, and 3 in the
  // oT0 token writes x and y. The E4 in the sources is the plain .xyzw swizzle.
  const std::vector<uint32_t> want = {0xFFFE0101, 20,         0xC00F0000,
                                      0x90E40000, 0xA0E40004,              // m4x4 oPos, v0, c4
                                      1,          0xD00F0000, 0x90E40005,  // mov oD0, v5
                                      1,          0xE0030000, 0x90E40007,  // mov oT0.xy, v7
                                      0x0000FFFF};
  EXPECT_EQ(t, want);
}

TEST(VsAssemblerTest, VersionOneZero) { EXPECT_EQ(Tokens("vs.1.0\n")[0], 0xFFFE0100u); }

// The top hex digits select the register file and the low bits the number. oPos, oFog and oPts
// share one file as numbers 0, 1 and 2, and a mask of .x gives 1.
TEST(VsAssemblerTest, RegisterFilesEncode) {
  struct Case {
    const char* dest;
    uint32_t token;
  } cases[] = {{"r11", 0x800F000B}, {"oPos", 0xC00F0000}, {"oFog.x", 0xC0010001}, {"oPts.x", 0xC0010002},
               {"oD1", 0xD00F0001}, {"oT7", 0xE00F0007},  {"a0.x", 0xB0010000}};
  for (const Case& c : cases) {
    const auto t = Tokens(std::string("vs.1.1\nmov ") + c.dest + ", r0\n");
    // Version, opcode, destination, source and end, so the destination is token 2 and the source
    // token 3.
    ASSERT_EQ(t.size(), 5u) << c.dest;
    EXPECT_EQ(t[2], c.token) << c.dest;
  }
}

// A swizzle takes two bits per component from bit 16 up, with x = 0 to w = 3, and the last letter
// given is repeated: .xy becomes x, y, y, y, or 0 + 4 + 16 + 64 = 0x54. Negation sets bit 24 and
// relative addressing bit 13. Index arithmetic is folded, so a0.x + 4 - 1 stores 3.
TEST(VsAssemblerTest, SourceSwizzleNegateAndRelativeAddressing) {
  struct Case {
    const char* src;
    uint32_t token;
  } cases[] = {
      {"r3", 0x80E40003},
      {"v15.x", 0x9000000F},
      {"c95.w", 0xA0FF005F},
      {"r0.xy", 0x80540000},  // .xyyy
      {"r0.wzyx", 0x801B0000},
      {"r0.bgra", 0x80C60000},  // z y x w
      {"-r1", 0x81E40001},
      {"-c[a0.x + 3].wzyx", 0xA11B2003},
      {"c[a0.x]", 0xA0E42000},
      {"c[2 + a0.x]", 0xA0E42002},
      {"c[a0.x + 4 - 1]", 0xA0E42003},
      {"c[7]", 0xA0E40007},
  };
  for (const Case& c : cases) {
    const auto t = Tokens(std::string("vs.1.1\nmov r0, ") + c.src + "\n");
    ASSERT_EQ(t.size(), 5u) << c.src;
    EXPECT_EQ(t[3], c.token) << c.src;
  }
}

TEST(VsAssemblerTest, EveryInstructionHasItsOpcode) {
  struct Case {
    const char* text;
    uint32_t opcode;
    size_t params;
  } cases[] = {
      {"nop", 0, 0},
      {"mov r0, r1", 1, 2},
      {"add r0, r1, r2", 2, 3},
      {"sub r0, r1, r2", 3, 3},
      {"mad r0, r1, r2, r3", 4, 4},
      {"mul r0, r1, r2", 5, 3},
      {"rcp r0, r1.w", 6, 2},
      {"rsq r0, r1.w", 7, 2},
      {"dp3 r0, r1, r2", 8, 3},
      {"dp4 r0, r1, r2", 9, 3},
      {"min r0, r1, r2", 10, 3},
      {"max r0, r1, r2", 11, 3},
      {"slt r0, r1, r2", 12, 3},
      {"sge r0, r1, r2", 13, 3},
      {"exp r0, r1.w", 14, 2},
      {"log r0, r1.w", 15, 2},
      {"lit r0, r1", 16, 2},
      {"dst r0, r1, r2", 17, 3},
      {"frc r0.xy, r1", 19, 2},
      {"m4x4 r0, r1, c0", 20, 3},
      {"m4x3 r0.xyz, r1, c0", 21, 3},
      {"m3x4 r0, r1, c0", 22, 3},
      {"m3x3 r0.xyz, r1, c0", 23, 3},
      {"m3x2 r0.xy, r1, c0", 24, 3},
      {"expp r0, r1.w", 78, 2},
      {"logp r0, r1.w", 79, 2},
  };
  for (const Case& c : cases) {
    const auto t = Tokens(std::string("vs.1.1\n") + c.text + "\n");
    // The three extra tokens are version, opcode and end.
    ASSERT_EQ(t.size(), 3 + c.params) << c.text;
    EXPECT_EQ(t[1], c.opcode) << c.text;
    // Parameter tokens have the top bit set, which tells them apart from opcodes.
    for (size_t k = 0; k < c.params; ++k) EXPECT_TRUE(t[2 + k] & 0x80000000u) << c.text;
  }
}

TEST(VsAssemblerTest, DefGoesIntoTheCodeAndTheConstantDeclaration) {
  vs::AssembleResult r;
  ASSERT_TRUE(vs::Assemble("vs.1.1\ndef c5, 1.0, -2, .5, 1e-2\nmov oPos, c5\n", "", r)) << r.errors;
  // Compared as bits, so 1e-2 must parse to the very float that 0.01f is.
  const std::vector<uint32_t> code = {0xFFFE0101,  81, 0xA00F0005, Bits(1.0f), Bits(-2.0f), Bits(0.5f),
                                      Bits(0.01f), 1,  0xC00F0000, 0xA0E40005, 0x0000FFFF};
  EXPECT_EQ(r.tokens, code);
  // The declaration's form is one header token, here for one register starting at c5, and then the
  // four values.
  const std::vector<uint32_t> constants = {0x82000005, Bits(1.0f), Bits(-2.0f), Bits(0.5f), Bits(0.01f)};
  EXPECT_EQ(r.constants, constants);
}

TEST(VsAssemblerTest, CommentsCaseAndSpacingAreIgnored) {
  const auto plain = Tokens("vs.1.1\nm4x4 oPos, v0, c4\nmov oD0, v5\n");
  EXPECT_EQ(Tokens("; a shader\r\n  VS.1.1 // version\r\n\t/* transform\n   by c4-c7 */ M4X4 OPOS,V0,C4 ; "
                   "into clip space\n"
                   "mov od0 , v5 /* colour */\n"),
            plain);
}

// BASE expands to WORLD + 5, which must be expanded again to 4 + 5 before the index is folded to
// 9.
TEST(VsAssemblerTest, DefineNamesRegistersAndIndices) {
  const auto plain = Tokens("vs.1.1\nm4x4 oPos, v0, c4\nmov r0, c[a0.x + 9]\n");
  EXPECT_EQ(
      Tokens("#define WORLD 4\n#define POS v0\n#define BASE WORLD + 5\nvs.1.1\nm4x4 oPos, POS, c[WORLD]\n"
             "mov r0, c[a0.x + BASE]\n"),
      plain);
}

}  // namespace
