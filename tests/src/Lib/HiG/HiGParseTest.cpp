/*
 * Checks how a model image is validated and turned from file offsets into addresses in place. A
 * good image gets its entries and references resolved, its blocks flagged and its data blocks'
 * references counted; a damaged one must be refused with its bytes unchanged and an error
 * reported. The later tests pin down when a repeated parse is skipped: that depends on the
 * library's own record of what it parsed, which HiGForgetData drops, and not on flags in the
 * bytes. The fixture captures error texts through the process-wide callback.
 */
#include "GuardedLowImage.h"

#include "Lib/HiG/HiGData.h"
#include "Lib/Utillty/HiError.h"
#include "fixtures/ModelImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using fixtures::GetU32;
using fixtures::PutU32;

namespace {

// Global because the error callback is a plain function pointer and cannot carry a fixture with
// it.
std::vector<std::string> g_errors;
void CaptureError(const char* text) { g_errors.push_back(text); }

class HiGParse : public ::testing::Test {
 protected:
  // The error callback outlives a test, so the old one is kept here and put back in TearDown. The
  // texts are cleared first, as some tests count them.
  void SetUp() override {
    g_errors.clear();
    previous_ = HiSetErrorCallback(CaptureError);
    HiGSetPlugTable(nullptr, 0);
  }
  void TearDown() override { HiSetErrorCallback(previous_); }
  HiErrorCallback previous_ = nullptr;
};

}  // namespace

TEST_F(HiGParse, EditorModelResolvesEntriesReferencesAndCounts) {
  fixtures::EditorModel m = fixtures::MakeEditorModel();
  const fixtures::ModelImageBuilder& b = m.image;
  GuardedLowImage image(b.Build());
  ASSERT_NE(image.data(), nullptr);
  std::uint8_t* p = image.data();

  ASSERT_EQ(HiGParseData(p, image.size()), HIG_OK);
  // The top byte of a block's first word is its parsed flag; the rest of the word keeps its value.
  EXPECT_EQ(GetU32(p, 0), 0x01000001u);
  EXPECT_EQ(GetU32(p, 4), 0u);  // the owner's flag is not the parser's
  // Entries "Frame", "Micro", "Shape", "Hrchy", "Tim2" now hold addresses.
  const int entryBlocks[] = {m.frame, m.micro, m.shape, m.hrchy, m.tim2};
  // The header takes the first 16-byte row and each entry one more, with the address in its last
  // word: entry 0 at byte 28, entry 1 at byte 44.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(GetU32(p, 16 * (i + 1) + 12), image.addr(b.Offset(entryBlocks[i]))) << i;

  // Every plug and every reference carries its parsed flag, and references point into the image.
  for (int plug : {m.frame, m.micro, m.tim2, m.shape, m.hrchy}) {
    const std::uint32_t at = b.Offset(plug);
    EXPECT_EQ(GetU32(p, at) >> 24, 1u) << plug;
    // A plug's head is 32 bytes, with two reference counts in bytes 16 and 17. The 16-byte
    // references follow, so their sum bounds the walk over them.
    const std::uint32_t refs = p[at + 16] + p[at + 17];
    for (std::uint32_t k = 0; k < refs; ++k) EXPECT_EQ(GetU32(p, at + 32 + 16 * k) >> 24, 1u);
  }
  const std::uint32_t frame = b.Offset(m.frame);
  const int children[] = {m.micro, m.tim2, m.shape, m.hrchy};
  // A reference keeps its address at byte 8. The fourth child, k = 3, is therefore read at frame +
  // 32 + 48 + 8 = frame + 88.
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(GetU32(p, frame + 32 + 16 * k + 8), image.addr(b.Offset(children[k])));
  const std::uint32_t shape = b.Offset(m.shape);
  EXPECT_EQ(GetU32(p, shape + 32 + 8), image.addr(b.Offset(m.shapeData)));
  EXPECT_EQ(GetU32(p, shape + 48 + 8), image.addr(b.Offset(m.baseMatrices)));
  EXPECT_EQ(GetU32(p, shape + 64 + 8), image.addr(b.Offset(m.texEnv)));

  // Data blocks: parsed, and the low byte of the count says how many references reached them.
  struct Count {
    int block;
    std::uint32_t refs;
  };
  for (Count c : {Count{m.microData, 1}, Count{m.tim2Data, 1}, Count{m.texEnv, 2}, Count{m.shapeData, 1},
                  Count{m.baseMatrices, 2}, Count{m.hrchyData, 1}, Count{m.pivot, 1}}) {
    const std::uint32_t at = b.Offset(c.block);
    EXPECT_EQ(GetU32(p, at) >> 24, 1u) << c.block;
    // The whole word is compared, which also shows that the upper bytes stay zero. The texture
    // environment and the base matrices are each reached twice, hence 2.
    EXPECT_EQ(GetU32(p, at + 8), c.refs) << c.block;
  }
  EXPECT_TRUE(g_errors.empty());
}

TEST_F(HiGParse, SecondParseChangesNothing) {
  GuardedLowImage image(fixtures::MakeEditorModel().image.Build());
  ASSERT_EQ(HiGParseData(image.data(), image.size()), HIG_OK);
  // A copy of the parsed bytes. A second walk would raise the reference counts and treat addresses
  // as offsets, so a difference of one byte is enough to fail.
  const auto once = image.bytes();
  ASSERT_EQ(HiGParseData(image.data(), image.size()), HIG_OK);
  EXPECT_EQ(image.bytes(), once);
}

TEST_F(HiGParse, PlugReachedFromTwoParentsIsParsedOnce) {
  fixtures::ModelImageBuilder b;
  // The shared plug is reachable three ways: from left, from right and through its own entry.
  const int left = b.AddPlug(0x10), right = b.AddPlug(0x10), shared = b.AddPlug(0x03);
  const int data = b.AddData(0x03, 1);
  b.AddPlugRef(left, shared);
  b.AddPlugRef(right, shared);
  b.AddDataRef(shared, data);
  b.AddEntry("Frame", left);
  b.AddEntry("Frame2", right);
  b.AddEntry("Shape", shared);
  GuardedLowImage image(b.Build());
  ASSERT_EQ(HiGParseData(image.data(), image.size()), HIG_OK);
  // One, not three: the plug's references are followed on the first visit only. Repeating the
  // visit would also convert an address that is already resolved.
  EXPECT_EQ(GetU32(image.data(), b.Offset(data) + 8), 1u);
  EXPECT_EQ(GetU32(image.data(), b.Offset(shared) + 32 + 8), image.addr(b.Offset(data)));
}

TEST_F(HiGParse, ReferenceCountKeepsItsUpperBytes) {
  fixtures::ModelImageBuilder b;
  const int plug = b.AddPlug(0x03), data = b.AddData(0x03, 1);
  b.AddDataRef(plug, data);
  b.AddEntry("Shape", plug);
  auto bytes = b.Build();
  // The count starts at FF in the low byte. One reference takes it to 100 hex, of which only 00 is
  // kept, so the carry must not reach 123456.
  PutU32(bytes.data(), b.Offset(data) + 8, 0x123456FFu);
  GuardedLowImage image(bytes);
  ASSERT_EQ(HiGParseData(image.data(), image.size()), HIG_OK);
  EXPECT_EQ(GetU32(image.data(), b.Offset(data) + 8), 0x12345600u);
}

TEST_F(HiGParse, ImageOutsideTheLowArenaIsRefusedUntouched) {
  const auto bytes = fixtures::MakeEditorModel().image.Build();
  std::vector<std::uint8_t> high(bytes);
  // Image fields are 32 bits wide, so an image above 4 GB has addresses they cannot hold. If the
  // heap happens to lie lower, this case cannot be produced and the test is skipped.
  if (addr32::Fits(high.data() + high.size())) GTEST_SKIP() << "the C heap lies below 4 GB here";
  EXPECT_EQ(HiGParseData(high.data(), static_cast<std::uint32_t>(high.size())), HIG_INVALID_DATA);
  EXPECT_EQ(high, bytes);
  // Exactly one report, so a refusal is neither silent nor repeated.
  EXPECT_EQ(g_errors.size(), 1u);
}

// Damaged images: each is refused with 3, left exactly as it was, and never read or written outside.
struct Damage {
  // One way to spoil a good image. The function gets the byte vector itself, so it can shorten the
  // image as well as patch it, and the model for finding block offsets.
  const char* name;
  std::function<void(std::vector<std::uint8_t>&, const fixtures::EditorModel&)> apply;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the object.
void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.name; }

class HiGParseDamaged : public HiGParse, public ::testing::WithParamInterface<Damage> {};

// Runs the check alone on a heap copy first, then the full parse on a low-memory image. The bytes
// are compared with the damaged input, so a parse that resolved some addresses before noticing the
// fault would fail here.
TEST_P(HiGParseDamaged, IsRefusedWithoutTouchingIt) {
  fixtures::EditorModel m = fixtures::MakeEditorModel();
  auto bytes = m.image.Build();
  GetParam().apply(bytes, m);

  // Exactly sized C-heap copy: the sanitizer build sees every stray read of the check.
  std::vector<std::uint8_t> exact(bytes);
  EXPECT_EQ(HiGCheckData(exact.data(), static_cast<std::uint32_t>(exact.size())), HIG_INVALID_DATA);

  GuardedLowImage image(bytes);
  ASSERT_NE(image.data(), nullptr);
  EXPECT_EQ(HiGParseData(image.data(), image.size()), HIG_INVALID_DATA);
  EXPECT_EQ(image.bytes(), bytes);
  // Asserted rather than expected, because back() on an empty vector is undefined.
  ASSERT_FALSE(g_errors.empty());
  EXPECT_NE(g_errors.back().find("HiGParseData"), std::string::npos);
  HiGPlugBlock* out = nullptr;
  EXPECT_EQ(HiGFindEntry(image.data(), "Frame", &out), HIG_FAILURE);  // still unparsed
}

using Img = std::vector<std::uint8_t>;
using Mdl = fixtures::EditorModel;

// Each case breaks one rule of the format. Byte 16 + 12 is the address of the first entry,
// "Frame"; a block's offset + 12 is its row count; a plug's offset + 32 + 8 is the address in its
// first reference. Slots for function, work area and arguments must be zero in a file, and flags
// unset. The names become test name suffixes, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, HiGParseDamaged,
    ::testing::Values(
        Damage{"EntryPastEnd",
               [](Img& b, const Mdl&) { PutU32(b.data(), 16 + 12, static_cast<std::uint32_t>(b.size())); }},
        Damage{"EntryFarAway", [](Img& b, const Mdl&) { PutU32(b.data(), 16 + 12, 0x7FFFFFF0u); }},
        Damage{"EntryOffRow",
               [](Img& b, const Mdl& m) { PutU32(b.data(), 16 + 12, m.image.Offset(m.frame) + 4); }},
        Damage{"HeaderRowsPastEnd", [](Img& b, const Mdl&) { PutU32(b.data(), 12, 0x10000000u); }},
        Damage{"TruncatedBeforeLastBlock", [](Img& b, const Mdl& m) { b.resize(m.image.Offset(m.pivot)); }},
        Damage{"TooSmallForHeader", [](Img& b, const Mdl&) { b.resize(8); }},
        Damage{"PlugRowsPastEnd",
               [](Img& b, const Mdl& m) { PutU32(b.data(), m.image.Offset(m.hrchy) + 12, 0x01000000u); }},
        Damage{"PlugRefsBeyondItsRows", [](Img& b, const Mdl& m) { b[m.image.Offset(m.shape) + 17] = 9; }},
        Damage{
            "PlugHeadAtImageEnd",
            [](Img& b, const Mdl&) { PutU32(b.data(), 16 + 12, static_cast<std::uint32_t>(b.size() - 16)); }},
        Damage{"DataRefPastEnd",
               [](Img& b, const Mdl& m) { PutU32(b.data(), m.image.Offset(m.micro) + 32 + 8, 0xFFFFFFF0u); }},
        Damage{"DataRowsPastEnd",
               [](Img& b, const Mdl& m) { PutU32(b.data(), m.image.Offset(m.pivot) + 12, 3); }},
        Damage{"DataRowsZero",
               [](Img& b, const Mdl& m) { PutU32(b.data(), m.image.Offset(m.texEnv) + 12, 0); }},
        Damage{"RefToHeader",
               [](Img& b, const Mdl& m) { PutU32(b.data(), m.image.Offset(m.tim2) + 32 + 8, 0); }},
        Damage{"RefIntoHeaderEntries",
               [](Img& b, const Mdl& m) { PutU32(b.data(), m.image.Offset(m.tim2) + 32 + 8, 32); }},
        Damage{
            "PlugReachesItself",
            [](Img& b,
               const Mdl&
                   m) { PutU32(b.data(), m.image.Offset(m.frame) + 32 + 3 * 16 + 8, m.image.Offset(m.frame)); }},
        Damage{
            "DataHeadInsidePlugRefs",
            [](Img& b,
               const Mdl&
                   m) { PutU32(b.data(), m.image.Offset(m.micro) + 32 + 8, m.image.Offset(m.frame) + 32); }},
        Damage{"PlugUsedAsData",
               [](Img& b,
                  const Mdl&
                      m) { PutU32(b.data(), m.image.Offset(m.micro) + 32 + 8, m.image.Offset(m.hrchy)); }},
        Damage{"FunctionSlotSet",
               [](Img& b, const Mdl& m) { PutU32(b.data(), m.image.Offset(m.frame) + 8, 1); }},
        Damage{"WorkSlotSet", [](Img& b, const Mdl& m) { PutU32(b.data(), m.image.Offset(m.hrchy) + 24, 16); }},
        Damage{"ArgumentSlotSet",
               [](Img& b, const Mdl& m) { PutU32(b.data(), m.image.Offset(m.micro) + 28, 16); }},
        // A plug block whose rows reach over the data block after it (and the other way round below):
        // what a plug-in writes into its data would land in the other block.
        Damage{"PlugRowsOverData",
               [](Img& b, const Mdl& m) {
                 // One row more than the gap holds: if the data began 96 bytes after the plug, 96
                 // / 16 + 1 = 7 rows would cover 112 bytes and reach into its head.
                 PutU32(b.data(), m.image.Offset(m.hrchy) + 12,
                        (m.image.Offset(m.microData) - m.image.Offset(m.hrchy)) / 16 + 1);
               }},
        Damage{"DataBlocksOverlap",
               [](Img& b, const Mdl& m) {
                 // The same arithmetic between two data blocks: the hierarchy data then ends 16
                 // bytes inside the pivot block.
                 PutU32(b.data(), m.image.Offset(m.hrchyData) + 12,
                        (m.image.Offset(m.pivot) - m.image.Offset(m.hrchyData)) / 16 + 1);
               }},
        Damage{"PlugAlreadyFlagged", [](Img& b, const Mdl& m) { b[m.image.Offset(m.shape) + 3] = 1; }},
        Damage{"ReferenceAlreadyFlagged",
               [](Img& b, const Mdl& m) { b[m.image.Offset(m.shape) + 32 + 3] = 1; }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(HiGParse, ParsedFlagOfTheFileIsNeverBelieved) {
  // The header says parsed, its entries hold file offsets: checked and parsed like any image.
  auto bytes = fixtures::MakeEditorModel().image.Build();
  // Only the header's flag is changed. If it were taken as proof of parsing, the offsets below
  // would be used as addresses.
  PutU32(bytes.data(), 0, 0x01000001u);
  GuardedLowImage flagged(bytes);
  ASSERT_EQ(HiGParseData(flagged.data(), flagged.size()), HIG_OK);
  HiGPlugBlock* frame = nullptr;
  EXPECT_EQ(HiGFindEntry(flagged.data(), "Frame", &frame), HIG_OK);

  // The header says parsed and its first entry holds an address outside the image.
  bytes = fixtures::MakeEditorModel().image.Build();
  PutU32(bytes.data(), 0, 0x01000001u);
  PutU32(bytes.data(), 16 + 12, 0x00400000u);
  GuardedLowImage foreign(bytes);
  // The same flag does not spare the image the range check on its entries.
  EXPECT_EQ(HiGParseData(foreign.data(), foreign.size()), HIG_INVALID_DATA);
  EXPECT_EQ(foreign.bytes(), bytes);
}

TEST_F(HiGParse, OnlyAnImageParsedHereIsLeftAsItIs) {
  GuardedLowImage image(fixtures::MakeEditorModel().image.Build());
  ASSERT_EQ(HiGParseData(image.data(), image.size()), HIG_OK);
  const auto parsed = image.bytes();
  // Accepted without a new walk, because this image is on record as parsed here.
  EXPECT_EQ(HiGParseData(image.data(), image.size()), HIG_OK);
  EXPECT_EQ(image.bytes(), parsed);
  // Forgotten (its memory about to be reused), the same bytes are a file's bytes again: their
  // addresses and flags are refused.
  HiGForgetData(image.data());
  // A caller must therefore forget an image only when it is done with it: the resolved bytes
  // cannot be parsed again, and a new copy of the file is needed.
  EXPECT_EQ(HiGParseData(image.data(), image.size()), HIG_INVALID_DATA);
  EXPECT_EQ(image.bytes(), parsed);
}

TEST_F(HiGParse, ANewImageWhereAParsedOneLayIsParsedAfresh) {
  // A caller's buffer that a second file is read into, never forgotten in between: same address,
  // same size, new bytes. They are a file's bytes and are parsed as such.
  const fixtures::EditorModel m = fixtures::MakeEditorModel();
  const auto file = m.image.Build();
  GuardedLowImage image(file);
  ASSERT_EQ(HiGParseData(image.data(), image.size()), HIG_OK);
  // Address and size still match the earlier parse, so the record has to notice the changed
  // contents. Otherwise the call would return with file offsets left in the entries.
  std::memcpy(image.data(), file.data(), file.size());
  ASSERT_EQ(HiGParseData(image.data(), image.size()), HIG_OK);
  EXPECT_EQ(GetU32(image.data(), 16 + 12), image.addr(m.image.Offset(m.frame)));
  HiGPlugBlock* frame = nullptr;
  ASSERT_EQ(HiGFindEntry(image.data(), "Frame", &frame), HIG_OK);
  EXPECT_EQ(GetU32(image.data(), m.image.Offset(m.frame)) >> 24, 1u);
  // Parsed again as it now stands, it is left as it is.
  const auto parsed = image.bytes();
  EXPECT_EQ(HiGParseData(image.data(), image.size()), HIG_OK);
  EXPECT_EQ(image.bytes(), parsed);
  // Drops the record while the buffer still exists, before the image goes out of scope.
  HiGForgetData(image.data());
}
