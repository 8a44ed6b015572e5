// The shadow data file's check: the generator's own images pass; offsets that leave the file, run
// backwards, nest too deep or point at packets outside it are refused before the shadow object
// relocates them.
#include "Game/GameMain/ShadowData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Lib/HiG/ObbGen.h"
#include "fixtures/ShadowData.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

ObbRecord RecordAt(const Bytes& image, std::size_t at) {
  ObbRecord r;
  // Copying the bytes out and back avoids casting into a byte buffer. Neither helper checks
  // bounds, so `at` plus one record must lie inside the image.
  std::memcpy(&r, image.data() + at, sizeof r);
  return r;
}
void PutRecord(Bytes& image, std::size_t at, const ObbRecord& r) {
  std::memcpy(image.data() + at, &r, sizeof r);
}

// A chain of `count` records, each the left child of the one before, without packets.
Bytes Chain(int count) {
  Bytes image(sizeof(ObbRecord) * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    ObbRecord r{};
    // An offset of 0 means no child. With count 3 the records link to one record size, then two,
    // then 0.
    r.left = i + 1 < count ? static_cast<std::uint32_t>((i + 1) * sizeof(ObbRecord)) : 0;
    PutRecord(image, static_cast<std::size_t>(i) * sizeof r, r);
  }
  return image;
}

bool Check(const Bytes& image) {
  return ShadowData_Check(image.data(), static_cast<std::uint32_t>(image.size()));
}

TEST(ShadowData, TheGeneratorsImagesPass) {
  const Bytes ground = fixtures::CourseShadowData();
  ASSERT_GE(ground.size(), sizeof(ObbRecord));
  EXPECT_TRUE(Check(ground));
  // The ground's records carry packets behind the record block.
  bool packets = false;
  // The size test comes first so that no read passes the end. The walk has no record count: it
  // takes the first non-zero `relocated` as the start of the packets.
  for (std::size_t at = 0; at + sizeof(ObbRecord) <= ground.size() && RecordAt(ground, at).relocated == 0;
       at += sizeof(ObbRecord))
    packets = packets || RecordAt(ground, at).size != 0;
  // Without this the pass above could come from an image that has no packets to check.
  EXPECT_TRUE(packets);
  // 33 records put the last one 32 links below the root, the deepest chain accepted.
  EXPECT_TRUE(Check(Chain(33)));
}

TEST(ShadowData, DamagedImagesAreRefused) {
  const Bytes ground = fixtures::CourseShadowData();
  const ObbRecord root = RecordAt(ground, 0);
  ASSERT_NE(root.left, 0u);
  struct Case {
    const char* what;
    std::function<Bytes()> make;
  };
  // Each maker builds its own image when called, so damage never carries over from one case to the
  // next.
  const Case cases[] = {
      {"empty", [] { return Bytes{}; }},
      {"shorter than one record", [&] { return Bytes(ground.begin(), ground.begin() + 95); }},
      {"cut inside its packets", [&] { return Bytes(ground.begin(), ground.end() - 16); }},
      {"a child beyond the end",
       [&] {
         Bytes b = ground;
         ObbRecord r = root;
         // The size itself is the first offset outside the file.
         r.left = static_cast<std::uint32_t>(b.size());
         PutRecord(b, 0, r);
         return b;
       }},
      {"a child that points back at its parent",
       [&] {
         Bytes b = Chain(3);
         ObbRecord r = RecordAt(b, 2 * sizeof r);
         r.right = 0;
         // Record 2 links back to record 1, which would loop forever if followed.
         r.left = static_cast<std::uint32_t>(sizeof r);
         PutRecord(b, 2 * sizeof r, r);
         return b;
       }},
      {"a child between records",
       [&] {
         Bytes b = Chain(3);
         ObbRecord r = RecordAt(b, 0);
         // 40 points forward and inside the file, but not at the start of a record.
         r.left = 40;
         PutRecord(b, 0, r);
         return b;
       }},
      {"packets beyond the end",
       [&] {
         Bytes b = Chain(1);
         ObbRecord r = RecordAt(b, 0);
         r.data = 0x40;
         // From 0x40 only 32 bytes of the 96 remain, room for two 16-byte units but not three.
         r.size = 3;
         PutRecord(b, 0, r);
         return b;
       }},
      {"packets not on 16 bytes",
       [&] {
         Bytes b = Chain(2);
         ObbRecord r = RecordAt(b, 0);
         r.data = 8;
         r.size = 1;
         PutRecord(b, 0, r);
         return b;
       }},
      {"relocated already",
       [&] {
         Bytes b = ground;
         ObbRecord r = root;
         // Only this flag differs from the image that passes.
         r.relocated = 1;
         PutRecord(b, 0, r);
         return b;
       }},
      {"deeper than 32 levels", [] { return Chain(34); }},
  };
  for (const Case& c : cases) EXPECT_FALSE(Check(c.make())) << c.what;
  EXPECT_FALSE(ShadowData_Check(nullptr, 96));
}

// A tree whose records share their children is walked once per path; past 520 visits it is refused.
TEST(ShadowData, SharedChildrenCountOncePerPath) {
  Bytes b(sizeof(ObbRecord) * 12);
  for (int i = 0; i < 12; ++i) {
    ObbRecord r{};
    // Both links name the next record, so visits double per level: twelve levels would take 4095.
    if (i + 1 < 12) r.left = r.right = static_cast<std::uint32_t>((i + 1) * sizeof r);
    PutRecord(b, static_cast<std::size_t>(i) * sizeof r, r);
  }
  EXPECT_FALSE(Check(b));
  b.resize(sizeof(ObbRecord) * 8);
  // After the cut, record 7 still links to the new end of the file, so it must become a leaf.
  ObbRecord last = RecordAt(b, 7 * sizeof(ObbRecord));
  last.left = last.right = 0;
  PutRecord(b, 7 * sizeof(ObbRecord), last);
  EXPECT_TRUE(Check(b));  // 255 visits
}

}  // namespace
