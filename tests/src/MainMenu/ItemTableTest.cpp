// The menus' item tables: the description texts byte for byte and in both layouts, the defaults,
// the grid orders and the equipment points.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "MainMenu/Other/ItemTable.h"
#include "MainMenu/OtherTask/MenuSharedState.h"

namespace {

using TextFn = const char* (*)(int);
// Pairs the two layout getters of one kind with its item count, so the tests can walk the kinds in
// one loop.
struct Kind {
  TextFn wide, box;
  int count;
};
// The order matters: the running hash in the first test takes the texts in this order, so swapping
// two rows changes it.
const Kind kKinds[3] = {{MenuItemText_Club, MenuItemText_ClubBox, MenuItemCount_Club},
                        {MenuItemText_Ball, MenuItemText_BallBox, MenuItemCount_Ball},
                        {MenuItemText_Accessory, MenuItemText_AccessoryBox, MenuItemCount_Accessory}};

// Shift-JIS lead bytes lie in two ranges. The gap from 0xA0 to 0xDF includes the half-width
// katakana, which take one byte, so treating it as lead would swallow the next character.
bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The lines of a Shift-JIS text; false when a double-byte character is cut or the text does not
// end with a line break.
bool Lines(const char* text, std::vector<std::string>* lines) {
  std::string line;
  for (const char* p = text; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '\n') {
      lines->push_back(line);
      line.clear();
    } else if (IsLead(c)) {
      // A lead byte followed by the terminator or a line break means that the character was split.
      if (!p[1] || p[1] == '\n') return false;
      line += *p;
      // The second byte is taken here without a check of its own, because its value may also lie
      // in the lead range.
      line += *++p;
    } else {
      line += *p;
    }
  }
  // Leftover bytes mean that the last line break is missing; an empty text fails too, having no
  // lines at all.
  return line.empty() && !lines->empty();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l;
  return s;
}

TEST(MenuItemTable, TheNinetyNineDescriptionsAreTheGameTextsByteForByte) {
  // FNV-1a over every wide text in item order, each followed by a zero byte.
  std::uint64_t h = 0xcbf29ce484222325ull;
  std::size_t bytes = 0;
  for (const Kind& k : kKinds) {
    for (int i = 0; i < k.count; ++i) {
      const char* t = k.wide(i);
      ASSERT_NE(t, nullptr);
      // The terminator is hashed before the loop stops, so a byte moved from the end of one text
      // to the start of the next still changes the result.
      for (const char* p = t;; ++p) {
        // The cast keeps bytes from 0x80 up from being sign-extended, which would disturb the
        // upper bits of the hash where char is signed.
        h = (h ^ static_cast<unsigned char>(*p)) * 0x100000001b3ull;
        ++bytes;
        if (!*p) break;
      }
    }
  }
  EXPECT_EQ(bytes, 9950u);
  EXPECT_EQ(h, 0x84c439d10173806aull);
  EXPECT_STREQ(
      MenuItemText_Club(0),
      "\x8E\x6E\x82\xDF\x82\xA9\x82\xE7\x8E\x67\x82\xA6\x82\xE9\x83\x4E\x83\x89\x83\x75\x83\x5A\x83\x62\x83"
      "\x67\x81\x42\x0A\x88\xB5\x82\xA2\x82\xE2\x82\xB7\x82\xAD\x83\x58\x83\x4C\x83\x8B\x82\xE0\x8F\xE3\x82"
      "\xAA\x82\xE8\x82\xE2\x82\xB7\x82\xA2\x81\x42\x83\x58\x83\x4C\x83\x8B\x83\x8C\x83\x78\x83\x8B\x82\xAA"
      "\x0A\x8F\xE3\x82\xAA\x82\xE9\x82\xC6\x83\x70\x83\x8F\x81\x5B\x82\xC6\x83\x52\x83\x93\x83\x67\x83\x8D"
      "\x81\x5B\x83\x8B\x82\xAA\x8F\xAD\x82\xB5\x8F\xE3\x8F\xB8\x82\xB5\x82\xDC\x82\xB7\x81\x42\x0A");
  EXPECT_STREQ(
      MenuItemText_Ball(30),
      "\x94\xF2\x8B\x97\x97\xA3\x82\xAA\x91\xE5\x82\xAB\x82\xAD\x8F\xE3\x82\xAA\x82\xE8\x82\xDC\x82\xB7\x82"
      "\xAA\x81\x41\x83\x43\x83\x93\x83\x70\x83\x4E\x83\x67\x82\xAA\x91\xE5\x82\xAB\x82\xAD\x0A\x89\xBA\x82"
      "\xAA\x82\xE8\x82\xDC\x82\xB7\x81\x42\x0A");
}

// Sizes are in bytes, so 56 allows 28 double-byte characters on a wide line and 34 allows 17 in
// the box. Joining the lines drops the breaks, which leaves the wording as the thing compared.
TEST(MenuItemTable, BothLayoutsHoldTheSameWordsWithinTheirLineLimits) {
  for (const Kind& k : kKinds) {
    for (int i = 0; i < k.count; ++i) {
      std::vector<std::string> wide, box;
      ASSERT_TRUE(Lines(k.wide(i), &wide)) << i;
      ASSERT_TRUE(Lines(k.box(i), &box)) << i;
      EXPECT_LE(wide.size(), 3u) << i;
      EXPECT_LE(box.size(), 6u) << i;
      for (const std::string& l : wide) EXPECT_LE(l.size(), 56u) << i;
      for (const std::string& l : box) EXPECT_LE(l.size(), 34u) << i;
      EXPECT_EQ(Joined(wide), Joined(box)) << i;
    }
    // Outside the kind: none.
    EXPECT_EQ(k.wide(-1), nullptr);
    EXPECT_EQ(k.wide(k.count), nullptr);
    EXPECT_EQ(k.box(k.count), nullptr);
  }
}

// Defaults are item numbers, with 0 for a golfer out of range. The points functions take an index
// within the kind instead: club 25 is item 26, ball 28 is item 68 and accessory 28 is item 99.
TEST(MenuItemTable, DefaultsOrdersAndPointsOfEachKind) {
  EXPECT_EQ(MenuDefaultClub(4), 26);
  EXPECT_EQ(MenuDefaultBall(4), 68);
  EXPECT_EQ(MenuDefaultClub(0), 4);
  EXPECT_EQ(MenuDefaultBall(12), 65);
  EXPECT_EQ(MenuDefaultClub(13), 0);
  EXPECT_EQ(MenuDefaultBall(-1), 0);
  EXPECT_EQ(CharSelect_OrderToChara(0), 13);
  EXPECT_EQ(CharSelect_OrderToStockChara(0), 7);
  std::set<int> all, stock;
  for (int p = 0; p < 17; ++p) all.insert(CharSelect_OrderToChara(p));
  for (int p = 0; p < 13; ++p) {
    stock.insert(CharSelect_OrderToStockChara(p));
    // The stock order is the full order without its first four places, so stock place 0 equals
    // full place 4, golfer 7.
    EXPECT_EQ(CharSelect_OrderToStockChara(p), CharSelect_OrderToChara(p + 4)) << p;
  }
  // A golfer listed twice would make the set smaller than the number of places.
  EXPECT_EQ(all.size(), 17u);
  EXPECT_EQ(*all.rbegin(), 16);
  EXPECT_EQ(stock.size(), 13u);
  EXPECT_EQ(MenuItemPoints_Club(25), MasterData::GetItemParam(26, MasterData::ITEM_WEIGHT));
  EXPECT_EQ(MenuItemPoints_Ball(28), MasterData::GetItemParam(68, MasterData::ITEM_WEIGHT));
  EXPECT_EQ(MenuItemPoints_Accessory(28), MasterData::GetItemParam(99, MasterData::ITEM_WEIGHT));
  EXPECT_EQ(MenuItemPoints_Club(39), 0);
  EXPECT_EQ(MenuItemPoints_Ball(-1), 0);
}

// Puts fresh state objects behind the two globals that the calculation reads. The old pointers
// return in TearDown, before the fixture's members are destroyed, so the globals don't dangle.
class EquipmentPoints : public ::testing::Test {
 protected:
  void SetUp() override {
    savedState_ = g_pGameState;
    savedShared_ = g_pMenuSharedState;
    state_ = std::make_unique<CGameState>();
    shared_ = std::make_unique<MenuSharedState>();
    g_pGameState = state_.get();
    g_pMenuSharedState = shared_.get();
  }
  void TearDown() override {
    g_pGameState = savedState_;
    g_pMenuSharedState = savedShared_;
  }
  static int Points(int item) { return MasterData::GetItemParam(item, MasterData::ITEM_WEIGHT); }

  CGameState* savedState_ = nullptr;
  MenuSharedState* savedShared_ = nullptr;
  std::unique_ptr<CGameState> state_;
  std::unique_ptr<MenuSharedState> shared_;
};

// The third argument chooses whose equipment counts: 2 reads player record 2, 4 + 4 means stock
// golfer 4, and 100 goes through the shared state to the current player.
TEST_F(EquipmentPoints, StockGolferDefaultsPlayerSlotsAndTheFreeCapacity) {
  // Stock golfer 4: its club 26 and ball 68, no accessories.
  EXPECT_EQ(MenuItem_CalcPoints(0, nullptr, 4 + 4, true), Points(26) + Points(68));
  CPlayerState& p2 = state_->m_aPlayer[2];
  p2.m_asItem[0] = 5;
  p2.m_asItem[1] = 45;
  p2.m_asItem[2] = 0;
  p2.m_asItem[3] = 80;
  EXPECT_EQ(MenuItem_CalcPoints(0, nullptr, 2, true), Points(5) + Points(45) + Points(80));
  // Given items replace the record's slot by slot, but the record's empty slot stays empty.
  const std::int16_t items[4] = {10, 50, 75, 90};
  // The 75 is left out because slot 2 of the record holds 0, so the sum is items 10, 50 and 90.
  EXPECT_EQ(MenuItem_CalcPoints(0, items, 2, true), Points(10) + Points(50) + Points(90));
  // 100: the menus' current player.
  shared_->m_nCurrentPlayer = 2;
  EXPECT_EQ(MenuItem_CalcPoints(0, nullptr, 100, true), Points(5) + Points(45) + Points(80));
  const std::int16_t none[4] = {};
  // With the last argument false the result is the capacity left over, not the sum. The expected
  // capacity is worked out with four empty slots, then the points of items 5, 45 and 80 are taken
  // off.
  const int capacity = CPlayerState::CalcParam(PARAM_CAPACITY, 3, none, 4, 0, 0);
  EXPECT_EQ(MenuItem_CalcPoints(3, nullptr, 100, false), capacity - (Points(5) + Points(45) + Points(80)));
}

}  // namespace
