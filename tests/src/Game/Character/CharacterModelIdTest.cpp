/*
 * Checks how a golfer id becomes a model id and a file number, which is one higher in each case
 * tested. Ids 0 to 12 map to themselves, while from 13 up the model depends on the body and gender
 * words in the global game state, so the fixture installs a fresh state before each test.
 */
#include "Game/Character/CharacterModelId.h"

#include <gtest/gtest.h>

#include <memory>

#include "Game/GameData/GameState.h"

namespace {

class CharacterModelIdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
  }
  void TearDown() override { g_pGameState = nullptr; }

  // Writes each value as a 16-bit word, low byte first.
  void SetLook(int id, int body, int gender) {
    std::uint8_t* look = state_->m_SaveData.GetCustomLook(id);
    look[0] = static_cast<std::uint8_t>(body);
    look[1] = static_cast<std::uint8_t>(body >> 8);
    look[2] = static_cast<std::uint8_t>(gender);
    look[3] = static_cast<std::uint8_t>(gender >> 8);
  }

  std::unique_ptr<CGameState> state_;
};

TEST_F(CharacterModelIdTest, StockGolfersKeepTheirId) {
  for (int id = 0; id <= 12; ++id) {
    EXPECT_EQ(GetCharacterModelId(id), id);
    EXPECT_EQ(GetCharacterFileNo(id), id + 1);
  }
}

TEST_F(CharacterModelIdTest, CustomGolfersAreNumberedByBodyAndGender) {
  struct Case {
    int id, body, gender, model;
  };
  const Case cases[] = {{13, 0, 0, 13}, {14, 0, 1, 14}, {15, 1, 0, 15}, {16, 1, 1, 16}};
  for (const Case& c : cases) {
    SetLook(c.id, c.body, c.gender);
    EXPECT_EQ(GetCharacterModelId(c.id), c.model) << c.id;
    EXPECT_EQ(GetCharacterFileNo(c.id), c.model + 1) << c.id;
  }
}

TEST_F(CharacterModelIdTest, ALookWordOutsideItsRangeReadsAsZero) {
  // The low byte alone would be a valid body of 1, but the whole word counts: body 0 and gender 1
  // give 14.
  SetLook(15, 0x0101, 1);
  EXPECT_EQ(GetCharacterModelId(15), 14);
  SetLook(15, 1, 2);
  EXPECT_EQ(GetCharacterModelId(15), 15);
  SetLook(15, 0xFFFF, 0xFFFF);
  EXPECT_EQ(GetCharacterModelId(15), 13);
}

}  // namespace
