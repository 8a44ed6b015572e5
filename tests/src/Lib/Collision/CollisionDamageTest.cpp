// Damaged collision images are refused whole, without reading or writing outside the image (the
// sanitizer build checks the second half).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CollisionTestUtil.h"
#include "Lib/Utillty/HiError.h"

namespace {

// Capture gets only the text, so the messages collect in this global. ParseBytes empties it before
// parsing, which is why one entry afterwards means one message from that parse.
std::vector<std::string> g_errors;
void Capture(const char* text) { g_errors.emplace_back(text); }

struct Damage {
  const char* name;
  std::function<void(std::vector<std::uint8_t>&, const fixtures::ColLayout&)> patch;
};

// Parses a copy of the first size bytes with Capture installed and puts the old callback back
// before returning. The copy is freed on return while a parsed component can still point into it,
// so after a success callers must not query c; after a refusal it is empty and they may.
bool ParseBytes(const std::vector<std::uint8_t>& bytes, std::size_t size, CCollisionComponent& c) {
  AlignedImage image(bytes, size);
  g_errors.clear();
  HiErrorCallback old = HiSetErrorCallback(Capture);
  const bool ok = c.Parse(image.Data(), image.Size());
  HiSetErrorCallback(old);
  return ok;
}

using fixtures::PutU16;
using fixtures::PutU32;

TEST(CollisionDamage, EveryDeclaredAreaCountAndIndexIsChecked) {
  // A multiple of 16 that stays positive as a signed 32-bit number, so neither a sign test nor an
  // alignment test is enough to refuse it: it has to be compared with the image size.
  const std::uint32_t big = 0x7FFFFFF0u;
  const Damage cases[] = {
      {"part area smaller than its records",
       [](auto& b, auto& l) { PutU32(b, l.partAreaSizeAt, 352 * 2 - 16); }},
      {"part area past the end", [=](auto& b, auto& l) { PutU32(b, l.partAreaSizeAt, big); }},
      {"part count beyond the area", [](auto& b, auto& l) { PutU32(b, l.partCountAt, 3); }},
      {"part count huge", [=](auto& b, auto& l) { PutU32(b, l.partCountAt, big); }},
      {"vertex count past the end", [](auto& b, auto& l) { PutU32(b, l.parts[0].blockAt + 80, 100000); }},
      {"triangle count past the end",
       [](auto& b, auto& l) {
         // Three times 0x55555555 is exactly 0xFFFFFFFF, so the two counts agree with each other
         // and only their extent is wrong. A byte size computed from them in 32 bits would wrap.
         PutU32(b, l.parts[0].blockAt + 84, 0x55555555);
         PutU32(b, l.parts[0].blockAt + 88, 0xFFFFFFFF);
       }},
      {"index count not three per triangle", [](auto& b, auto& l) { PutU32(b, l.parts[0].blockAt + 88, 5); }},
      {"index past the vertices", [](auto& b, auto& l) { PutU16(b, l.parts[1].indicesAt + 4, 4); }},
      {"name offset past the end", [=](auto& b, auto& l) { PutU32(b, l.parts[0].blockAt + 124, big); }},
      {"name without terminator",
       [](auto& b, auto& l) {
         // Offsets in a part are counted from the start of its block, so this one names the
         // image's last byte, which the next line makes non-zero: a search for the end of the name
         // has nowhere left to go.
         PutU32(b, l.parts[1].blockAt + 124, static_cast<std::uint32_t>(b.size() - 1 - l.parts[1].blockAt));
         b.back() = 'x';
       }},
      {"vertices past the end", [=](auto& b, auto& l) { PutU32(b, l.parts[0].blockAt + 128, big); }},
      {"vertices misaligned", [](auto& b, auto& l) { PutU32(b, l.parts[0].blockAt + 128, 161); }},
      {"texture coordinates past the end",
       [=](auto& b, auto& l) { PutU32(b, l.parts[1].blockAt + 132, big); }},
      {"indices past the end", [=](auto& b, auto& l) { PutU32(b, l.parts[0].blockAt + 136, big); }},
      {"triangle attributes past the end",
       [=](auto& b, auto& l) { PutU32(b, l.parts[0].blockAt + 140, big); }},
      {"block size past the end", [=](auto& b, auto& l) { PutU32(b, l.parts[0].blockAt + 144, big); }},
      {"block size below the header", [](auto& b, auto& l) { PutU32(b, l.parts[0].blockAt + 144, 100); }},
      // The loader writes each vertex's w: vertices over the part's other data, or data outside the
      // part's own block (where another part or an octree lies), would change what was checked.
      {"vertices laid over the texture coordinates and indices",
       [](auto& b, auto& l) {
         // Moves the vertices on by one vertex of 16 bytes: still aligned and within the image,
         // but the last one now covers data behind them.
         PutU32(b, l.parts[0].blockAt + 128,
                static_cast<std::uint32_t>(l.parts[0].verticesAt + 16 - l.parts[0].blockAt));
       }},
      {"vertices in the header", [](auto& b, auto& l) { PutU32(b, l.parts[0].blockAt + 128, 96); }},
      {"vertices in the next part's block",
       [](auto& b, auto& l) {
         // The target lies inside the image and holds real vertices, so a check against the
         // image's end alone would let it pass.
         PutU32(b, l.parts[0].blockAt + 128,
                static_cast<std::uint32_t>(l.parts[1].verticesAt - l.parts[0].blockAt));
       }},
      {"indices behind the block",
       [](auto& b, auto& l) {
         PutU32(b, l.parts[0].blockAt + 144,
                static_cast<std::uint32_t>(l.parts[0].indicesAt - l.parts[0].blockAt));
       }},
      {"name in the vertices",
       [](auto& b, auto& l) {
         PutU32(b, l.parts[0].blockAt + 124,
                static_cast<std::uint32_t>(l.parts[0].verticesAt + 4 - l.parts[0].blockAt));
         // Zero bytes just behind the name's new start end the string there, so it cannot be
         // refused for want of a terminator; the overlap is what counts.
         PutU32(b, l.parts[0].verticesAt + 8, 0);
       }},
      {"octree with nine children",
       [](auto& b, auto& l) { PutU32(b, l.parts[0].octree[0].childCountAt, 9); }},
      {"octree child area too small",
       [](auto& b, auto& l) { PutU32(b, l.parts[0].octree[0].areaSizeAt, 96); }},
      {"octree slot count past the end",
       [=](auto& b, auto& l) { PutU32(b, l.parts[0].octree[1].slotCountAt, big); }},
      {"octree slot past the triangles",
       [](auto& b, auto& l) { PutU16(b, l.parts[0].octree[2].slotsAt, 6); }},
      {"octree alignment block past the end",
       [=](auto& b, auto& l) { PutU32(b, l.parts[1].octree[0].blockAt, big); }},
      {"component octree index past the parts",
       [](auto& b, auto& l) { PutU16(b, l.partTree[0].indicesAt, 2); }},
      {"component octree index count past the end",
       [=](auto& b, auto& l) { PutU32(b, l.partTree[0].indexCountAt, big); }},
      {"height map grid past the end",
       [](auto& b, auto& l) {
         // 0x10000 times 0x10000 is 2^32, which is 0 in 32 bits: a narrow product would make this
         // grid look empty.
         PutU32(b, l.parts[0].heightMapAt + 40, 0x10000);
         PutU32(b, l.parts[0].heightMapAt + 44, 0x10000);
       }},
      {"height map grid huge", [=](auto& b, auto& l) { PutU32(b, l.parts[1].heightMapAt + 44, big); }},
      {"attribute count huge", [=](auto& b, auto& l) { PutU32(b, l.attrCountAt, big); }},
      // Fits the whole image but not the bytes behind the count: refused before any record is made.
      {"attribute count beyond the records present",
       [](auto& b, auto& l) { PutU32(b, l.attrCountAt, static_cast<std::uint32_t>(b.size() / 1052)); }},
      {"attribute count one beyond the records present",
       [](auto& b, auto& l) { PutU32(b, l.attrCountAt, static_cast<std::uint32_t>(l.attrsAt.size() + 1)); }},
      {"attribute area past the end", [=](auto& b, auto& l) { PutU32(b, l.attrAreaSizeAt, big); }},
      {"colour map past the end", [](auto& b, auto& l) { PutU32(b, l.attrsAt[1] + 16, 0x100000); }},
      {"colour map size overflowing 32 bits",
       [](auto& b, auto& l) {
         PutU32(b, l.attrsAt[1] + 12, 0x10000);
         PutU32(b, l.attrsAt[1] + 16, 0x10000);
       }},
      {"triangle attribute without a record", [](auto& b, auto& l) { PutU16(b, l.parts[0].triAttrsAt, 2); }},
  };
  // The patches overwrite bytes without changing the image's length, so the offsets recorded for
  // the good image hold for every copy.
  fixtures::ColLayout layout;
  const std::vector<std::uint8_t> good = fixtures::BuildCollisionFile(TwoPartFile(), &layout);
  {
    // The unpatched image has to load first; otherwise the refusals below would prove nothing
    // about the patches.
    CCollisionComponent c;
    ASSERT_TRUE(ParseBytes(good, good.size(), c));
  }
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    std::vector<std::uint8_t> bytes = good;
    d.patch(bytes, layout);
    CCollisionComponent c;
    EXPECT_FALSE(ParseBytes(bytes, bytes.size(), c));
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_EQ(g_errors[0].rfind("error: collision image refused: ", 0), 0u) << g_errors[0];
    // A refused image leaves the component empty and queryable.
    EXPECT_EQ(c.m_partCount, 0);
    EXPECT_EQ(c.m_attrCount, 0);
    PreparedResult r;
    // In the undamaged file this segment hits, and both height maps cover (3, 3), so the misses
    // show that nothing of the refused image is still in use.
    EXPECT_FALSE(c.TestRay(CSegment{V(3, 4, 3), V(3, -4, 3)}, r));
    EXPECT_FLOAT_EQ(c.GetHeightAt(3, 3), kNoHit);
  }
}

TEST(CollisionDamage, EveryTruncationIsRefused) {
  const std::vector<std::uint8_t> good = fixtures::BuildCollisionFile(TwoPartFile());
  // Steps by 1 through the first 200 bytes, then by 7, which is odd, so the cuts still fall at
  // every distance from a 16-byte boundary. The full length is left out here and must load below.
  for (std::size_t size = 0; size < good.size(); size += (size < 200 ? 1 : 7)) {
    CCollisionComponent c;
    EXPECT_FALSE(ParseBytes(good, size, c)) << size;
  }
  CCollisionComponent c;
  EXPECT_TRUE(ParseBytes(good, good.size(), c));
}

TEST(CollisionDamage, ReloadAfterARefusalWorks) {
  fixtures::ColLayout layout;
  std::vector<std::uint8_t> bytes = fixtures::BuildCollisionFile(TwoPartFile(), &layout);
  CCollisionComponent c;
  AlignedImage good(bytes);
  ASSERT_TRUE(c.Parse(good.Data(), good.Size()));
  // Part 1 has four vertices, so index 9 names none.
  PutU16(bytes, layout.parts[1].indicesAt, 9);
  AlignedImage bad(bytes);
  HiErrorCallback old = HiSetErrorCallback(Capture);
  EXPECT_FALSE(c.Parse(bad.Data(), bad.Size()));
  HiSetErrorCallback(old);
  EXPECT_EQ(c.m_partCount, 0);
  // The same buffer is parsed a second time, so whatever the first parse wrote into it must still
  // be accepted.
  ASSERT_TRUE(c.Parse(good.Data(), good.Size()));
  EXPECT_EQ(c.m_partCount, 2);
}

}  // namespace
