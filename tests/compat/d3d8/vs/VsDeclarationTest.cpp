// Declaration tokens: stream layout, skips, constants, and the refusals of damaged declarations.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fixtures/VsVertexRecord.h"
#include "vs/VsDeclaration.h"

namespace {

using namespace vs;

// Parses vertex declarations given as token arrays and checks the vertex layout that comes out, or
// the reason for refusing them. The good cases follow how tokens build up state: a stream token
// selects the stream, register tokens place elements one after another in it, and skips move the
// offset on. Constants and extension blocks carry data words that must not be read as tokens. The
// refusals damage one thing at a time and look for a fragment of the message.
TEST(VsDeclarationTest, GameVertexLayout) {
  const std::vector<uint32_t> tokens = fixtures::VsVertexDeclaration();
  Declaration d;
  std::string error;
  ASSERT_TRUE(ParseDeclaration(tokens.data(), tokens.size(), d, &error)) << error;
  ASSERT_EQ(d.elements.size(), 4u);
  const struct {
    uint8_t reg, type;
    uint16_t offset;
  } want[] = {{0, kTypeFloat3, 0}, {3, kTypeFloat3, 12}, {5, kTypeColor, 24}, {7, kTypeFloat2, 28}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(d.elements[i].stream, 0);
    EXPECT_EQ(d.elements[i].reg, want[i].reg);
    EXPECT_EQ(d.elements[i].type, want[i].type);
    EXPECT_EQ(d.elements[i].offset, want[i].offset);
  }
  // The stream's size is the end of its last element: 28 plus 8 bytes of Float2 makes 36.
  EXPECT_EQ(d.streamBytes[0], fixtures::kVsVertexSize);
  EXPECT_EQ(d.streamMask, 1u);
  // One bit for each input register the declaration fills.
  EXPECT_EQ(d.registerMask, 1u << 0 | 1u << 3 | 1u << 5 | 1u << 7);
}

TEST(VsDeclarationTest, StreamsSkipsNopsExtensionsAndConstants) {
  float c[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The zero word is a nop and must not end the parse. The extension's count of 2 has to carry the
  // parser over its two payload words.
  std::vector<uint32_t> tokens = {DeclStreamToken(0),
                                  DeclRegToken(0, kTypeFloat4),
                                  DeclSkipToken(2),
                                  0,  // nop
                                  DeclRegToken(1, kTypeShort2),
                                  DeclStreamToken(3),
                                  DeclRegToken(2, kTypeUByte4),
                                  0xA0000000u | 2u << 16,  // extension with two words
                                  0x12345678,
                                  0x9ABCDEF0,
                                  DeclConstToken(10, 2)};
  // The constants follow their token as raw float bits, four words to a register.
  for (float f : c) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    tokens.push_back(b);
  }
  tokens.push_back(kDeclEndToken);
  Declaration d;
  std::string error;
  ASSERT_TRUE(ParseDeclaration(tokens.data(), tokens.size(), d, &error)) << error;
  ASSERT_EQ(d.elements.size(), 3u);
  EXPECT_EQ(d.elements[1].offset, 24);  // 16 bytes, then 8 skipped
  EXPECT_EQ(d.elements[2].stream, 3);
  // A newly selected stream starts again at offset 0.
  EXPECT_EQ(d.elements[2].offset, 0);
  // Short2 adds 4 bytes to the offset of 24.
  EXPECT_EQ(d.streamBytes[0], 28u);
  EXPECT_EQ(d.streamBytes[3], 4u);
  EXPECT_EQ(d.streamMask, 1u | 1u << 3);
  ASSERT_EQ(d.constants.size(), 2u);
  // Two registers from c10 on, so the second is c11 and its last value is the eighth float.
  EXPECT_EQ(d.constants[1].reg, 11);
  EXPECT_EQ(d.constants[1].value[3], 8.0f);
}

// Register 94 plus 3 runs to c96, past c95. That row also has too few data words, so the range has
// to be checked before the length. The rows cut short have counts that reach beyond the array,
// which the parser must notice from the size it is given.
TEST(VsDeclarationTest, RefusesDamagedDeclarations) {
  const struct {
    std::vector<uint32_t> tokens;
    const char* message;
  } cases[] = {
      {{DeclRegToken(0, kTypeFloat3), kDeclEndToken}, "stream data before a stream token"},
      {{DeclStreamToken(0), DeclRegToken(16, kTypeFloat3), kDeclEndToken}, "out of range"},
      {{DeclStreamToken(0), DeclRegToken(0, 9), kDeclEndToken}, "unknown data type 9"},
      {{DeclStreamToken(0), DeclRegToken(0, kTypeFloat3), DeclRegToken(0, kTypeFloat3), kDeclEndToken},
       "declared twice"},
      {{DeclStreamToken(0), DeclRegToken(0, kTypeFloat3)}, "no end token"},
      {{DeclConstToken(94, 3), 0, 0, 0, 0, kDeclEndToken}, "constant registers out of range"},
      {{DeclConstToken(0, 2), 0, 0, 0, 0}, "constant data cut short"},
      {{0xA0000000u | 5u << 16, 1, kDeclEndToken}, "extension data cut short"},
      {{DeclStreamToken(0) | 0x10000000u, kDeclEndToken}, "tessellator"},
      {{0x60000000u, kDeclEndToken}, "tessellator"},
      {{0xC0000000u, kDeclEndToken}, "unknown declaration token"},
  };
  for (const auto& c : cases) {
    Declaration d;
    std::string error;
    EXPECT_FALSE(ParseDeclaration(c.tokens.data(), c.tokens.size(), d, &error)) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
