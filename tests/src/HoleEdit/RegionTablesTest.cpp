// The tables of the region analysis as transcribed: their sizes and the shapes every entry must have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "HoleEdit/SurfaceKind.h"
#include "HoleEdit/region/RegionTables.h"

namespace {

TEST(RegionTables, NeighbourTurnsArePermutationsAroundTheCell) {
  for (int o = 0; o < 8; ++o) {
    // A set drops duplicates, so size 9 means that a turn uses no neighbour twice.
    std::set<int> seen(std::begin(kNeighbourTurn[o]), std::end(kNeighbourTurn[o]));
    EXPECT_EQ(seen.size(), 9u) << o;
    EXPECT_EQ(kNeighbourTurn[o][4], 4) << o;
  }
  // Orientation 1 is a quarter turn: four of them come back to the start; 4 is a mirror.
  for (int k = 0; k < 9; ++k) {
    int p = k;
    for (int t = 0; t < 4; ++t) p = kNeighbourTurn[1][p];
    EXPECT_EQ(p, k);
    EXPECT_EQ(kNeighbourTurn[4][kNeighbourTurn[4][k]], k);
  }
  // Neighbours 0 and 8 are opposite corners: one row of 62 cells and one cell more, back or
  // forward.
  EXPECT_EQ(kNeighbourOffset[0], -63);
  EXPECT_EQ(kNeighbourOffset[8], 63);
}

// Each digit is a neighbour's index from 0 to 8, with 4 for the cell itself, and none may occur
// twice. Entry 40 is the one empty list.
TEST(RegionTables, KindBListsStartWithTheCellItself) {
  for (int c = 0; c < 54; ++c) {
    const std::string list = kKindBNeighbours[c];
    if (c == 40) {
      EXPECT_TRUE(list.empty());
      continue;
    }
    ASSERT_FALSE(list.empty()) << c;
    EXPECT_EQ(list[0], '4') << c;
    EXPECT_EQ(std::set<char>(list.begin(), list.end()).size(), list.size()) << c;
    for (char k : list) EXPECT_TRUE(k >= '0' && k <= '8') << c;
  }
  EXPECT_STREQ(kKindBNeighbours[22], "412356780");
  EXPECT_STREQ(kKindBNeighbours[53], "431056");
}

TEST(RegionTables, PrioritiesAndDecisionOrder) {
  const int order[] = {SURFACE_BANKER,    SURFACE_BAREPOND, SURFACE_GREEN,      SURFACE_CARTWAY,
                       SURFACE_TEEGROUND, SURFACE_FAIRWAY,  SURFACE_HARD_ROUGH, SURFACE_ROUGH};
  // The position in the list is the rank, so a lower number goes first.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(KindPriority(order[i]), i);
  EXPECT_GT(KindPriority(SURFACE_NONE), KindPriority(SURFACE_ROUGH));
  // The first two kinds stand the other way round than in KindPriority, so neither order can
  // replace the other.
  EXPECT_EQ(kEdgeDecisionOrder[0], SURFACE_BAREPOND);
  EXPECT_EQ(kEdgeDecisionOrder[1], SURFACE_BANKER);
  EXPECT_EQ(kEdgeDecisionOrder[7], SURFACE_ROUGH);
}

TEST(RegionTables, TemplatesByGroup) {
  std::map<std::pair<int, int>, int> groups;
  for (int t = 0; t < kSmallTemplateCount; ++t) {
    const SmallTemplate& row = kSmallTemplates[t];
    ++groups[{row.width, row.height}];
    // Each cell is R or o with a code; rows as many as the height.
    int cells = 0, rows = 1, regionCells = 0;
    // A slash parts two rows, so the row count starts at 1: "R0 R1 / R3 R2" has one slash, two
    // rows and four cells.
    for (const char* p = row.cells; *p; ++p) {
      if (*p == '/') ++rows;
      if (*p == 'R' || *p == 'o') ++cells;
      if (*p == 'R') ++regionCells;
    }
    EXPECT_EQ(cells, row.width * row.height) << t;
    EXPECT_EQ(rows, row.height) << t;
    EXPECT_GE(regionCells, 1) << t;
  }
  // A group that is absent from the table reads as 0 here and fails the comparison.
  EXPECT_EQ(groups[std::pair(1, 1)], 1);
  EXPECT_EQ(groups[std::pair(2, 2)], 2);
  EXPECT_EQ(groups[std::pair(2, 3)], 6);
  EXPECT_EQ(groups[std::pair(3, 3)], 23);
  // A code holds the pattern less one times 8, plus the orientation: 176 = 22 * 8 + 0 is pattern
  // 23, orientation 0, which the region analysis gives a lone cell.
  EXPECT_STREQ(kSmallTemplates[0].cells, "R176");
  EXPECT_STREQ(kSmallTemplates[2].cells, "R0 R1 / R3 R2");
  EXPECT_TRUE(kSmallTemplates[31].mirrored);
  EXPECT_STREQ(kSmallTemplates[31].cells, "o-2 o-2 R64 / o-2 o-2 R56 / R67 R59 R154");
}

TEST(RegionTables, OutlinePatternsByLength) {
  std::map<int, int> lengths;
  std::map<std::pair<int, int>, int> buckets;
  // Starting at 9 makes the first comparison cap the longest pattern as well.
  int previous = 9;
  for (int p = 0; p < kOutlinePatternCount; ++p) {
    const OutlinePattern& pattern = kOutlinePatterns[p];
    const int length = static_cast<int>(std::strlen(pattern.codes));
    EXPECT_LE(length, previous) << p;  // longest first
    previous = length;
    ++lengths[length];
    EXPECT_EQ(pattern.codes[0], '0') << p;
    int sum = 0;
    for (const char* c = pattern.codes; *c; ++c) {
      EXPECT_TRUE(*c >= '0' && *c <= '3') << p;
      sum += *c - '0';
    }
    // The key is the length and the digit sum modulo 5: "00323211" adds up to 12 and falls in
    // bucket 8/2.
    ++buckets[{length, sum % 5}];
    // The count bounds the loop over the outputs, so a wrong one must end the test before anything
    // is read.
    ASSERT_GE(pattern.count, 1) << p;
    ASSERT_LE(pattern.count, 6) << p;
    for (int n = 0; n < pattern.count; ++n) {
      EXPECT_LE(pattern.out[n].code >> 3, 34) << p;
      EXPECT_LE(std::abs(pattern.out[n].dx), 5) << p;
      EXPECT_LE(std::abs(pattern.out[n].dz), 5) << p;
    }
  }
  EXPECT_EQ(kOutlinePatternCount, 111);
  // The groups add up to the 111 patterns.
  EXPECT_EQ(lengths, (std::map<int, int>{{9, 2}, {8, 33}, {7, 43}, {6, 27}, {5, 3}, {4, 2}, {3, 1}}));
  // No bucket of lengths 8, 7 and 6 holds more than 15 patterns.
  for (const auto& [key, count] : buckets)
    if (key.first >= 6 && key.first <= 8) EXPECT_LE(count, 15) << key.first << "/" << key.second;
  // Spot checks at both ends of the table.
  EXPECT_STREQ(kOutlinePatterns[0].codes, "000030000");
  EXPECT_EQ(kOutlinePatterns[0].out[5].code, 269);
  // 17 = 2 * 8 + 1 is pattern 3, orientation 1, the piece along a straight top side.
  EXPECT_EQ(kOutlinePatterns[110].out[0].code, 17);
  // Two patterns of length 9 and 33 of length 8 fill entries 0 to 34, so this is the last of
  // length 8.
  EXPECT_STREQ(kOutlinePatterns[34].codes, "00323211");
  EXPECT_EQ(kOutlinePatterns[34].out[4].dz, -1);
  EXPECT_EQ(kOutlinePatterns[34].out[4].code, 25);
}

}  // namespace
