/*
 * Checks how plug blocks get their functions from the active table, how a plug tree is called, and
 * how the registry builds such a table. Binding stores a slot value in the block, during
 * HiGParseData or by HiGFindPlugTableEntry, and HiGGetPlugFunc later turns it into a function. A
 * table must therefore be active before a block is bound. Table and registry are process-wide, so
 * both fixtures reset them. Recording functions log their calls to g_calls.
 */
#include "GuardedLowImage.h"

#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiGPlugOps.h"
#include "Lib/HiG/HiGPlugRegistry.h"
#include "fixtures/ModelImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;

// Each Id makes a separate function with its own address, so a test can tell which row was bound.
// The log text is row, kind and code: "2:3:1" is row 2 called for kind 3 with code 1. The mask
// drops the parsed flag above the kind.
template <int Id>
int Record(HiGPlugBlock* plug, int code) {
  g_calls.push_back(std::to_string(Id) + ":" + std::to_string(plug->type.word0 >> 16 & 0xFF) + ":" +
                    std::to_string(code));
  return 0;
}

// The registry as the context registers it, with recording functions in place of the plug-ins.
const HiGPlugTableEntry kTable[] = {
    {0x00010101, 0x01000001, Record<0>},  {0x00090101, 0x01000001, Record<1>},
    {0x00030101, 0x01000001, Record<2>},  {0x00040101, 0x01000001, Record<3>},
    {0x00050101, 0x01000001, Record<4>},  {0x000D0101, 0x01000001, Record<5>},
    {0x00070101, 0x01000001, Record<6>},  {0x00120101, 0x01000001, Record<7>},
    {0x00130101, 0x01000001, Record<8>},  {0x00140101, 0x01000001, Record<9>},
    {0x00150101, 0x01000001, Record<10>}, {0x00010101, 0x01000002, Record<11>},
};

class HiGPlugTable : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    // The count is passed by hand and has to follow the number of rows in kTable.
    HiGSetPlugTable(kTable, 12);
  }
  void TearDown() override { HiGSetPlugTable(nullptr, 0); }
};

}  // namespace

TEST_F(HiGPlugTable, ParseBindsRegisteredFunctionsAndTheWalkVisitsChildrenInOrder) {
  fixtures::EditorModel m = fixtures::MakeEditorModel();
  GuardedLowImage image(m.image.Build());
  ASSERT_EQ(HiGParseData(image.data(), image.size()), HIG_OK);
  HiGPlugBlock* frame = nullptr;
  ASSERT_EQ(HiGFindEntry(image.data(), "Frame", &frame), HIG_OK);
  // Zero is the unbound slot value.
  EXPECT_EQ(frame->func, 0u);  // the container is not registered
  EXPECT_EQ(HiGGetPlugFunc(frame), nullptr);
  HiGPlugBlock* shape = nullptr;
  ASSERT_EQ(HiGFindEntry(image.data(), "Shape", &shape), HIG_OK);
  EXPECT_EQ(HiGGetPlugFunc(shape), &Record<2>);

  EXPECT_EQ(HiGCallPlugTree(frame, HIG_PROCESS_INIT), HIG_OK);
  // The frame has no function of its own, yet its children are still called, in the order of its
  // references: micro, texture, shape, hierarchy.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"0:1:1", "1:9:1", "2:3:1", "3:4:1"}));
  g_calls.clear();
  HiGCallPlugTree(shape, HIG_PROCESS_POST_CALC);  // a plug without children: itself only
  EXPECT_EQ(g_calls, (std::vector<std::string>{"2:3:3"}));
}

TEST_F(HiGPlugTable, RowsMatchByKindAndVariant) {
  struct Case {
    std::uint8_t kind;
    std::uint32_t variant;
    HiGPlugFunc func;
  };
  const Case cases[] = {
      {0x01, 1, Record<0>},  {0x01, 2, Record<11>},  // the vertex-array micro plug is row 11, not row 0
      {0x15, 1, Record<10>}, {0x14, 1, Record<9>},  {0x0D, 1, Record<5>},
      {0x10, 1, nullptr},    {0x02, 2, nullptr},    {0x03, 7, nullptr},
  };
  for (const Case& c : cases) {
    HiGPlugBlock block{};
    // The flag is set as it would be after a parse, which shows that matching ignores it.
    block.type = {fixtures::HiGWord0(c.kind) | HIG_PARSED_FLAG, fixtures::HiGWord1(c.variant)};
    // The result is HIG_OK for kinds without a row as well, so a missing function shows only in
    // HiGGetPlugFunc.
    EXPECT_EQ(HiGFindPlugTableEntry(&block), HIG_OK);
    EXPECT_EQ(HiGGetPlugFunc(&block), c.func) << int{c.kind} << "/" << c.variant;
  }
}

TEST_F(HiGPlugTable, UnknownSlotValueCallsNothing) {
  HiGPlugBlock block{};
  // The slot holds a 32-bit value, not a pointer. One that names no row must give null, and the
  // tree call must then skip the block.
  block.func = 0xFFFFFF;
  EXPECT_EQ(HiGGetPlugFunc(&block), nullptr);
  HiGCallPlugTree(&block, HIG_PROCESS_INIT);
  EXPECT_TRUE(g_calls.empty());
}

TEST(HiGWorkArea, OneProcessWideRecord) {
  HiGStatus* status = HiGGetWorkArea();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(HiGGetWorkArea(), status);
}

namespace {

// Binds a bare block against the table active at this moment, so call it after registering. The
// binding lives in the block's own fields and survives the return by value.
HiGPlugBlock BlockOf(std::uint8_t kind, std::uint32_t variant) {
  HiGPlugBlock block{};
  block.type = {fixtures::HiGWord0(kind) | HIG_PARSED_FLAG, fixtures::HiGWord1(variant)};
  HiGFindPlugTableEntry(&block);
  return block;
}

class HiGPlugRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { HiGPlugRegistry_ResetForTest(); }
  void TearDown() override {
    HiGPlugRegistry_ResetForTest();
    HiGSetPlugTable(nullptr, 0);
  }
};

}  // namespace

TEST_F(HiGPlugRegistryTest, RowsKeepTheirOrderAndAKindRegisteredAgainReplacesItsRow) {
  // Both are empty and told apart by address. The registry keeps pointers to these locals, so
  // TearDown has to empty it.
  const HiGPlugOps microOps{}, shapeOps{};
  // With no table active, the lookups below can succeed only through the registration.
  HiGSetPlugTable(nullptr, 0);
  EXPECT_TRUE(HiGRegisterPlug({0x00010101, 0x01000001, Record<0>}));
  EXPECT_TRUE(HiGRegisterPlug({0x00030101, 0x01000001, Record<2>, &shapeOps}));
  EXPECT_TRUE(HiGRegisterPlug({0x00010101, 0x01000002, Record<11>}));
  EXPECT_TRUE(HiGRegisterPlug({0x00010101, 0x01000001, Record<1>, &microOps}));  // micro again

  // Four calls leave three rows: the last one replaced row 0 in place, so Record<1> comes first
  // instead of being appended.
  ASSERT_EQ(HiGRegisteredPlugCount(), 3);
  const HiGPlugFunc order[] = {Record<1>, Record<2>, Record<11>};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(HiGRegisteredPlugs()[i].func, order[i]) << i;

  // Registering made the registry the active table, operations included.
  struct Case {
    std::uint8_t kind;
    std::uint32_t variant;
    HiGPlugFunc func;
    const HiGPlugOps* ops;  // null: the empty operations
  };
  const Case cases[] = {
      {0x01, 1, Record<1>, &microOps},
      {0x03, 1, Record<2>, &shapeOps},
      {0x01, 2, Record<11>, nullptr},  // a row without operations
      {0x04, 1, nullptr, nullptr},     // a kind nobody registered
  };
  for (const Case& c : cases) {
    const HiGPlugBlock block = BlockOf(c.kind, c.variant);
    EXPECT_EQ(HiGGetPlugFunc(&block), c.func) << int{c.kind} << "/" << c.variant;
    // A reference comes back in each case; without operations it is a record whose members are
    // null, so callers test the member and not the record.
    const HiGPlugOps& ops = HiGGetPlugOps(&block);
    if (c.ops) {
      EXPECT_EQ(&ops, c.ops) << int{c.kind} << "/" << c.variant;
    } else {
      EXPECT_EQ(ops.length, nullptr);
      EXPECT_EQ(ops.shape.shapeCount, nullptr);
      EXPECT_EQ(ops.tim2.entryCount, nullptr);
    }
  }
  EXPECT_EQ(HiGGetPlugOps(nullptr).hrchy.findNode, nullptr);
}

TEST_F(HiGPlugRegistryTest, AFullRegistryRefusesANewKindButStillReplacesOne) {
  // Kinds from 1 upwards fill each row with a different type, since a repeated type would replace
  // a row instead of using one up.
  for (int kind = 1; kind <= kHiGPlugRegistryRows; ++kind)
    ASSERT_TRUE(HiGRegisterPlug({HiGTypeWord0(static_cast<std::uint8_t>(kind)), HiGTypeWord1(1), Record<0>}));
  EXPECT_FALSE(HiGRegisterPlug({HiGTypeWord0(0x40), HiGTypeWord1(1), Record<1>}));
  const HiGPlugBlock refused = BlockOf(0x40, 1);
  EXPECT_EQ(HiGGetPlugFunc(&refused), nullptr);
  // Kind 3 already has a row, so replacing it needs no free place and the count stays at the
  // limit.
  EXPECT_TRUE(HiGRegisterPlug({HiGTypeWord0(3), HiGTypeWord1(1), Record<2>}));
  EXPECT_EQ(HiGRegisteredPlugCount(), kHiGPlugRegistryRows);
  const HiGPlugBlock shape = BlockOf(3, 1);
  EXPECT_EQ(HiGGetPlugFunc(&shape), Record<2>);
}
