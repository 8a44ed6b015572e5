/*
 * Tests the TIM2 reader on files that the fixtures build in memory, both whole and damaged. Check
 * runs Tim2CheckFileHeader and returns its verdict with the printed text: 0 for a refused file, 1
 * for TIM2, 2 for CLT2. The functions that then read pictures, mip levels, CLUT and sizes are
 * given no file size, so they depend on a header that has passed. The damage tests cut files short
 * or overwrite header fields and expect a refusal with a message.
 */
#include "Lib/Texture/Tim2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "fixtures/Tim2File.h"

using fixtures::Bytes;
using fixtures::Tim2File;
using fixtures::Tim2Picture;

namespace {

// The readers' verdict on an image, with what they printed.
struct Verdict {
  int kind;
  std::string output;
};

Verdict Check(const Bytes& file) {
  // An exact-size copy, so that a read past its end is caught by the sanitizers.
  Bytes copy(file);
  testing::internal::CaptureStdout();
  int kind = Tim2CheckFileHeader(copy.data(), static_cast<std::uint32_t>(copy.size()));
  return {kind, testing::internal::GetCapturedStdout()};
}

// Overwrites the bytes at offset at; memcpy allows an offset that is not aligned for T. The caller
// must keep the value inside the file.
template <class T>
void Poke(Bytes& file, std::size_t at, T value) {
  std::memcpy(file.data() + at, &value, sizeof value);
}

}  // namespace

TEST(Tim2Header, IdentifierAndVersion) {
  // A wrong identifier and a wrong version give different messages: the first prints the four
  // identifier bytes in hex, so TIM3 shows as 54,49,4D,33. Version 4 is taken with format id 0 or
  // 1 and refused with 2. Texts are compared whole, so their exact spelling counts.
  struct Case {
    std::string id;
    int version, formatId, kind;
    const char* message;
  } cases[] = {
      {"TIM2", 4, 0, 1, ""},
      {"TIM2", 4, 1, 1, ""},
      {"TIM2", 3, 7, 1, ""},  // version 3 takes any format id
      {"CLT2", 4, 0, 2, ""},
      {"TIM3", 4, 0, 0, "Tim2CheckFileHedaer: TIM2 is broken 54,49,4D,33\n"},
      {"tIM2", 4, 0, 0, "Tim2CheckFileHedaer: TIM2 is broken 74,49,4D,32\n"},
      {"TIM2", 4, 2, 0, "Tim2CheckFileHeader: TIM2 is broken (2)\n"},
      {"TIM2", 5, 0, 0, "Tim2CheckFileHeader: TIM2 is broken (2)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id + " v" + std::to_string(c.version) + " id " + std::to_string(c.formatId));
    fixtures::Tim2Options options;
    options.id = c.id;
    options.version = c.version;
    options.formatId = c.formatId;
    Bytes file = Tim2File(fixtures::Tim2Direct32(4, 4), options);
    Verdict v = Check(file);
    EXPECT_EQ(v.kind, c.kind);
    EXPECT_EQ(v.output, c.message);
  }
}

TEST(Tim2Header, FormatIdOnePutsTheFirstPictureAt128) {
  fixtures::Tim2Options options;
  options.formatId = 1;
  Bytes file = Tim2File({fixtures::Tim2Direct32(4, 4), fixtures::Tim2Indexed8(8, 2)}, options);
  ASSERT_EQ(Check(file).kind, 1);
  Tim2PictureHeader* p0 = Tim2GetPictureHeader(file.data(), 0);
  Tim2PictureHeader* p1 = Tim2GetPictureHeader(file.data(), 1);
  // Format id 1 puts the first picture at offset 128 instead of 16; its image data follows the
  // 48-byte picture header.
  EXPECT_EQ(reinterpret_cast<std::uint8_t*>(p0), file.data() + 128);
  EXPECT_EQ(reinterpret_cast<std::uint8_t*>(p1), file.data() + fixtures::Tim2PictureOffset(file, 1));
  EXPECT_EQ(p1->imageType, 5);
  EXPECT_EQ(static_cast<std::uint8_t*>(Tim2GetImageData(p0, 0)), file.data() + 128 + 48);
  testing::internal::CaptureStdout();
  EXPECT_EQ(Tim2GetPictureHeader(file.data(), 2), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Tim2GetPictureHeader: Illegal image no.(2)\n");
}

TEST(Tim2Picture, MipLevelsAndClut) {
  Tim2Picture picture = fixtures::Tim2Indexed8(32, 16);
  picture.levels = 3;
  Bytes file = Tim2File(picture);
  ASSERT_EQ(Check(file).kind, 1);
  Tim2PictureHeader* p = Tim2GetPictureHeader(file.data(), 0);
  auto* base = reinterpret_cast<std::uint8_t*>(p);
  // Three mip levels add 32 bytes to the 48-byte header: 16 bytes, then a 4-byte size per level,
  // padded from 28 to 32.
  EXPECT_EQ(p->headerSize, 48 + 32);
  EXPECT_EQ(static_cast<std::uint8_t*>(Tim2GetImageData(p, 0)), base + 80);
  // Each level halves both sides, so at one byte per pixel 32 x 16, 16 x 8 and 8 x 4 take 512, 128
  // and 32 bytes. The levels lie back to back and the CLUT follows the last one.
  EXPECT_EQ(static_cast<std::uint8_t*>(Tim2GetImageData(p, 1)), base + 80 + 512);
  EXPECT_EQ(static_cast<std::uint8_t*>(Tim2GetImageData(p, 2)), base + 80 + 512 + 128);
  EXPECT_EQ(Tim2GetImageData(p, 3), nullptr);
  EXPECT_EQ(*static_cast<std::uint8_t*>(Tim2GetImageData(p, 2)), fixtures::Tim2Texel(5, 2, 0, 0));
  EXPECT_EQ(static_cast<std::uint8_t*>(Tim2GetClutData(p)), base + 80 + 512 + 128 + 32);
  std::uint32_t color;
  std::memcpy(&color, Tim2GetClutData(p), 4);
  EXPECT_EQ(color, fixtures::Tim2ClutColor(0));

  Tim2Picture plain = fixtures::Tim2Direct32(4, 4);
  Bytes noClut = Tim2File(plain);
  EXPECT_EQ(Tim2GetClutData(Tim2GetPictureHeader(noClut.data(), 0)), nullptr);
}

TEST(Tim2Picture, SizeFromTheUserAreaAndInfo) {
  Tim2Picture picture = fixtures::Tim2Direct32(64, 32, 2);
  Bytes file = Tim2File(picture);
  int w, h, bits;
  Tim2_GetSize(file.data(), &w, &h);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 32);
  picture.userArea = true;
  picture.userWidth = 60;
  picture.userHeight = 30;
  file = Tim2File(picture);
  ASSERT_EQ(Check(file).kind, 1);
  // The user area's 60 x 30 now wins over the picture's 64 x 32, while Tim2_GetInfo below still
  // reports the picture's own width.
  Tim2_GetSize(file.data(), &w, &h);
  EXPECT_EQ(w, 60);
  EXPECT_EQ(h, 30);
  Tim2_GetInfo(file.data(), &w, &h, &bits);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(bits, 32);
  Bytes indexed = Tim2File(fixtures::Tim2Indexed4(8, 8));
  Tim2_GetInfo(indexed.data(), &w, &h, &bits);
  EXPECT_EQ(bits, 4);
  Bytes broken = indexed;
  // The three variables still hold results of the call before, so the checks for -1 prove that a
  // bad identifier sets them.
  broken[0] = 'X';
  Tim2_GetInfo(broken.data(), &w, &h, &bits);
  EXPECT_EQ(w, -1);
  EXPECT_EQ(h, -1);
  EXPECT_EQ(bits, -1);
}

// Every cut of a valid file is refused with one line, without a read past the cut.
TEST(Tim2Damage, EveryTruncationIsRefused) {
  Tim2Picture mip = fixtures::Tim2Indexed8(16, 8);
  mip.levels = 2;
  Bytes file = Tim2File({fixtures::Tim2Indexed4(8, 8), mip});
  ASSERT_EQ(Check(file).kind, 1);
  // At n = 0 the file is empty and must still be refused with one line. With two pictures, one of
  // them with mip levels, the cuts fall in headers, image data and CLUTs alike.
  for (std::size_t n = 0; n < file.size(); ++n) {
    Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
    Verdict v = Check(cut);
    ASSERT_EQ(v.kind, 0) << n;
    ASSERT_EQ(std::count(v.output.begin(), v.output.end(), '\n'), 1) << n << ": " << v.output;
  }
}

TEST(Tim2Damage, SizesThatDoNotFitAreRefused) {
  Tim2Picture mip = fixtures::Tim2Indexed8(16, 8);
  mip.levels = 3;
  const Bytes good = Tim2File(mip);
  // Offset of the first picture header, behind the 16-byte file header; the damage functions add
  // field offsets to it.
  const std::size_t p = 16;
  // An image size of 0xFFFFFFF0 would wrap to 0x40 if the 80-byte header were added in 32 bits.
  // Nine levels need 64 + 9 * 4 = 100 header bytes, more than the 80 present. A height of 200
  // needs 16 * 200 = 3200 bytes, while level 0 has 128. At 4 bytes each, 300 colours need 1200
  // bytes, while 256 colours fill 1024.
  struct Case {
    const char* what;
    void (*damage)(Bytes&, std::size_t);
    const char* message;
  } cases[] = {
      {"header size below 48", [](Bytes& f, std::size_t at) { Poke<std::uint16_t>(f, at + 12, 40); },
       "header size too small"},
      {"total past the end", [](Bytes& f, std::size_t at) { Poke<std::uint32_t>(f, at, 0x7FFFFFF0); },
       "past the end of the picture"},
      {"image larger than the picture",
       [](Bytes& f, std::size_t at) { Poke<std::uint32_t>(f, at + 8, 0xFFFFFFF0u); },
       "past the end of the picture"},
      {"mip sizes past the image",
       [](Bytes& f, std::size_t at) { Poke<std::uint32_t>(f, at + 64 + 4, 0x10000); },
       "mipmap levels larger"},
      {"mip count past the header", [](Bytes& f, std::size_t at) { f[at + 17] = 9; },
       "mipmap sizes past the header"},
      {"pixels beyond level 0", [](Bytes& f, std::size_t at) { Poke<std::uint16_t>(f, at + 22, 200); },
       "image data smaller than its pixels"},
      {"unknown image type", [](Bytes& f, std::size_t at) { f[at + 19] = 6; }, "unknown image type"},
      {"more colours than the CLUT holds",
       [](Bytes& f, std::size_t at) { Poke<std::uint16_t>(f, at + 14, 300); },
       "CLUT smaller than its colours"},
      {"an 8-bit picture with a 16-colour CLUT",
       [](Bytes& f, std::size_t at) { Poke<std::uint32_t>(f, at + 4, 64); }, "CLUT smaller than its colours"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = good;
    c.damage(file, p);
    Verdict v = Check(file);
    EXPECT_EQ(v.kind, 0);
    EXPECT_NE(v.output.find(c.message), std::string::npos) << v.output;
  }
  // An 8-bit picture whose CLUT holds 16 colours: the texture manager would read 256.
  Tim2Picture small = fixtures::Tim2Indexed8(8, 8);
  small.clutColors = 16;
  Verdict v = Check(Tim2File(small));
  EXPECT_EQ(v.kind, 0);
  EXPECT_NE(v.output.find("CLUT smaller than its colours"), std::string::npos);
}
