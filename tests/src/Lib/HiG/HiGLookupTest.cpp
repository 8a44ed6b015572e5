/*
 * Checks the lookups on a parsed model image: entries by name, then a plug's referenced blocks and
 * their data by a two-word type. The fixture builds the editor model, places it in low memory and
 * parses it, because the searches follow addresses that parsing writes into the image. Expected
 * pointers are computed from the builder's block offsets, independently of the lookup code. Failed
 * searches are also checked for leaving the caller's output alone.
 */
#include "GuardedLowImage.h"

#include "Lib/HiG/HiGData.h"
#include "fixtures/ModelImage.h"

#include <gtest/gtest.h>

using fixtures::PutU32;

namespace {

class HiGLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    // No plug table is active, so parsing has no functions to bind; the lookups do not need them.
    HiGSetPlugTable(nullptr, 0);
    ASSERT_NE(image_.data(), nullptr);
    ASSERT_EQ(HiGParseData(image_.data(), image_.size()), HIG_OK);
  }
  // Turns the builder's block index into the address of that block inside the placed image.
  HiGPlugBlock* Plug(int block) const {
    return reinterpret_cast<HiGPlugBlock*>(image_.data() + model_.image.Offset(block));
  }
  std::uint8_t* Block(int block) const { return image_.data() + model_.image.Offset(block); }

  // Must stay declared before image_, whose initialiser builds its bytes from this model.
  fixtures::EditorModel model_ = fixtures::MakeEditorModel();
  GuardedLowImage image_{model_.image.Build()};
};

}  // namespace

TEST_F(HiGLookup, FindEntryByExactName) {
  struct Case {
    const char* name;
    int block;
  };  // block -1: not found
  // Names match whole and with case: "Tim" and "Tim22" rule out a prefix comparison in either
  // direction with "Tim2".
  const Case cases[] = {{"Frame", model_.frame}, {"Micro", model_.micro},
                        {"Shape", model_.shape}, {"Hrchy", model_.hrchy},
                        {"Tim2", model_.tim2},   {"Anime", -1},
                        {"frame", -1},           {"Tim", -1},
                        {"Tim22", -1},           {"", -1}};
  for (const Case& c : cases) {
    // A recognisable non-null value that is compared but not dereferenced; a failed search must
    // leave it in place.
    HiGPlugBlock* out = reinterpret_cast<HiGPlugBlock*>(0x10);
    const int result = HiGFindEntry(image_.data(), c.name, &out);
    if (c.block < 0) {
      EXPECT_EQ(result, HIG_FAILURE) << c.name;
      EXPECT_EQ(out, reinterpret_cast<HiGPlugBlock*>(0x10)) << c.name;  // output untouched
    } else {
      EXPECT_EQ(result, HIG_OK) << c.name;
      EXPECT_EQ(out, Plug(c.block)) << c.name;
    }
  }
}

TEST(HiGFindEntry, FirstEntryWinsAndEmptyOrUnparsedImagesFindNothing) {
  fixtures::ModelImageBuilder b;
  // Two blocks of the same kind under one name, so the address found tells which entry was taken.
  const int first = b.AddPlug(0x03), second = b.AddPlug(0x03);
  b.AddEntry("Shape", first);
  b.AddEntry("Shape", second);
  b.AddEntry("None", -1);
  GuardedLowImage image(b.Build());
  HiGPlugBlock* out = nullptr;
  // Before parsing, the entries still hold file offsets rather than addresses, so the search
  // refuses the image.
  EXPECT_EQ(HiGFindEntry(image.data(), "Shape", &out), HIG_FAILURE);  // not parsed yet
  ASSERT_EQ(HiGParseData(image.data(), image.size()), HIG_OK);
  ASSERT_EQ(HiGFindEntry(image.data(), "Shape", &out), HIG_OK);
  EXPECT_EQ(out, reinterpret_cast<HiGPlugBlock*>(image.data() + b.Offset(first)));
  EXPECT_EQ(HiGFindEntry(image.data(), "None", &out), HIG_FAILURE);  // an entry without a block

  fixtures::ModelImageBuilder empty;  // header of one row: no entries
  GuardedLowImage none(empty.Build());
  ASSERT_EQ(HiGParseData(none.data(), none.size()), HIG_OK);
  EXPECT_EQ(HiGFindEntry(none.data(), "Frame", &out), HIG_FAILURE);
}

TEST_F(HiGLookup, BlockItemsAndDataByType) {
  HiGPlugBlock* shape = Plug(model_.shape);
  HiGRef* ref = nullptr;
  // Byte 2 of the first word is the kind and the low byte of the second the variant: kind 3,
  // variant 2 is the base matrices, the shape's second reference.
  ASSERT_EQ(HiGFindBlockItem(shape, &ref, 0x00030101, 0x01000002), HIG_OK);
  EXPECT_EQ(ref, HiGPlugRefs(shape) + 1);
  EXPECT_EQ(HiGGetRefBlock(ref), Block(model_.baseMatrices));

  void* data = nullptr;
  ASSERT_EQ(HiGGetBlockData(shape, &data, 0x00030101, 0x01000001), HIG_OK);
  // The data starts after the block's 16-byte head.
  EXPECT_EQ(data, Block(model_.shapeData) + 16);
  // The shared texture environment is found from both plugs that use it.
  EXPECT_EQ(HiGGetPlugData(shape, 0x00020101, 0x01000002), Block(model_.texEnv) + 16);
  EXPECT_EQ(HiGGetPlugData(Plug(model_.tim2), 0x00020101, 0x01000002), Block(model_.texEnv) + 16);
  // Parsed flag and the fixed bytes are ignored in matching.
  EXPECT_EQ(HiGGetPlugData(Plug(model_.hrchy), 0x01040100, 0xFF000002), Block(model_.pivot) + 16);

  void* untouched = reinterpret_cast<void*>(0x20);
  EXPECT_EQ(HiGGetBlockData(shape, &untouched, 0x00040101, 0x01000001), HIG_FAILURE);
  EXPECT_EQ(untouched, reinterpret_cast<void*>(0x20));
  // This variant of the call has no output argument and reports a miss as null.
  EXPECT_EQ(HiGGetPlugData(shape, 0x00030101, 0x01000003), nullptr);
  // The frame's references are its plugs; they are found as items too.
  ASSERT_EQ(HiGFindBlockItem(Plug(model_.frame), &ref, 0x00040101, 0x01000001), HIG_OK);
  EXPECT_EQ(HiGGetRefBlock(ref), Block(model_.hrchy));
}

TEST(HiGBlockItem, BlockWithoutReferencesFindsNothing) {
  fixtures::ModelImageBuilder b;
  const int plug = b.AddPlug(0x05);
  b.AddEntry("Anime", plug);
  GuardedLowImage image(b.Build());
  ASSERT_EQ(HiGParseData(image.data(), image.size()), HIG_OK);
  HiGRef* ref = nullptr;
  EXPECT_EQ(HiGFindBlockItem(reinterpret_cast<HiGPlugBlock*>(image.data() + b.Offset(plug)), &ref, 0x00050101,
                             0x01000001),
            HIG_FAILURE);
  EXPECT_EQ(ref, nullptr);
}

TEST(HiGTypeMatch, IgnoresFlagAndFixedBytes) {
  struct Case {
    std::uint32_t a0, a1, b0, b1;
    bool match;
  };
  // Only the differing bytes decide: without their top and bottom bytes, 0x01010101 and 0x00010100
  // both leave 0x00010100 and match, while 0x00010001 leaves 0x00010000 and does not.
  const Case cases[] = {
      {0x00010101, 0x01000001, 0x00010101, 0x01000001, true},
      {0x01010101, 0x01000001, 0x00010101, 0x01000001, true},   // parsed micro plug
      {0x00010100, 0x00000001, 0x00010101, 0x01000001, true},   // byte 0 and top byte of word 1
      {0x00010101, 0x01000002, 0x00010101, 0x01000001, false},  // another variant
      {0x00030101, 0x01000001, 0x00010101, 0x01000001, false},  // another kind
      {0x00010001, 0x01000001, 0x00010101, 0x01000001, false},  // byte 1 counts
  };
  for (const Case& c : cases)
    EXPECT_EQ(HiGTypeMatch(c.a0, c.a1, c.b0, c.b1), c.match) << std::hex << c.a0 << " " << c.a1;
}
