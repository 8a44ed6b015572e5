// The editor's choices: the look conversion over each of its rules, the display names, the variant
// counts, the random golfer's draws and the new golfer.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "Game/GameData/MasterData.h"
#include "MainMenu/CharEdit/CharEditSelection.h"

namespace {

// One row's pick. A choice of -1 stands for no hat; a row without variants keeps variant 0.
struct Pick {
  int choice, variant;
};

// A selection of one sex with rows body, hair, hat, top, bottom and shoes given.
CharEditSelection Sel(int sex, Pick body, Pick hair, Pick hat, Pick top, Pick bottom, int shoes = 0) {
  CharEditSelection s;
  CharEdit_InitSelection(&s);
  s.sex = sex;
  // The order must follow the row numbers from CHAREDIT_ROW_BODY on, since the loop adds i to that
  // row. The {0, 0} in second place is the voice row, which lies between body and hair. Only the
  // given sex is filled; the other keeps what CharEdit_InitSelection gave it.
  const Pick picks[] = {body, {0, 0}, hair, hat, top, bottom, {shoes, 0}};
  for (int i = 0; i < 7; ++i) {
    s.choices[sex][CHAREDIT_ROW_BODY + i] = picks[i].choice;
    s.variants[sex][CHAREDIT_ROW_BODY + i] = picks[i].variant;
  }
  return s;
}

// The look's words by their place in the 30-word record.
std::uint16_t Word(const CharaLook& look, int w) {
  // Copying the record into an array lets a case name a word by its number, whichever member holds
  // it. The array takes 60 bytes, so the look must be at least that long.
  std::uint16_t words[30];
  std::memcpy(words, &look, sizeof words);
  return words[w];
}

// Word numbers within the record, used by the cases below. Word 0 is not listed because the test
// compares the sex by its member, and word 1, the build, appears in the cases as a plain 1.
constexpr int kBody01 = 3, kBody02 = 4, kHead = 6, kFacePart = 10, kShirt = 11, kShirtArm = 12, kInner = 13,
              kTrousers = 14, kFace = 15, kHair = 16, kHairSkin = 17, kHand = 18, kEye = 19, kHat = 20,
              kArm = 21, kLeg = 22, kShoes = 23, kKao = 26, kPony = 27, kTwin = 28, kSkirt = 29;
// The 16-bit pattern with all bits set, written as an int because the expected values are ints; a
// word read from the look widens to the same 65535.
constexpr int kAbsent = 65535;

// One conversion to check. The list holds just the words its rule is about, and the words left out
// are not compared.
struct LookCase {
  const char* what;
  CharEditSelection sel;
  std::vector<std::pair<int, int>> words;  // word, value
};

// No hat has to be -1, because choice 0 is already a real hat: the twin-tailed woman wears it in
// variant 1 as texture 10.
const Pick kNoHat{-1, 0};

// GoogleTest finds this function by the argument's type and prints the case's label; without it a
// failure would show the struct's raw bytes.
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.what; }

class CharEditLook : public ::testing::TestWithParam<LookCase> {};

// The sex is compared for every case, so the cases do not have to list it.
TEST_P(CharEditLook, ConvertsTheChoices) {
  const LookCase& c = GetParam();
  CharaLook look;
  CharEdit_BuildLook(c.sel, &look);
  EXPECT_EQ(look.sex, c.sel.sex);
  for (auto [w, v] : c.words) EXPECT_EQ(Word(look, w), v) << c.what << ", word " << w;
}

// The numbers count through the variants of a group before the next group starts. Hat 3 in variant
// 2 is 3 + 2 * 10 = 23, and visor 27 in variant 1 is 45 + 2 + 5 = 52. The man's jeans 22 in
// variant 1 are 22 + 5 = 27, which moves leather trousers 27 on to 32. His skinhead has no hair
// texture, so hair 4 in variant 2 is 3 * 3 + 2 = 11. Skirt 34 is skirt 4, and its socks in variant
// 3 on complexion 2 are 3 * 3 + 2 = 11.
INSTANTIATE_TEST_SUITE_P(
    Rules, CharEditLook,
    ::testing::Values(
        // Heads: the hair's base head plus the hat kind; the soft mohican's own heads.
        LookCase{"man mohican cap", Sel(0, {0, 0}, {5, 0}, {3, 0}, {0, 0}, {0, 0}), {{kHead, 19}, {kHat, 3}}},
        LookCase{"man mohican visor",
                 Sel(0, {0, 0}, {5, 1}, {27, 1}, {0, 0}, {0, 0}),
                 {{kHead, 31}, {kHat, 52}, {kHair, 13}, {kHairSkin, 4}}},
        LookCase{"man mohican bare",
                 Sel(0, {0, 0}, {5, 0}, kNoHat, {0, 0}, {0, 0}),
                 {{kHead, 30}, {kHat, kAbsent}}},
        LookCase{"man short hair cowboy",
                 Sel(0, {0, 0}, {4, 2}, {22, 0}, {0, 0}, {0, 0}),
                 {{kHead, 28}, {kHat, 32}, {kHair, 11}, {kHairSkin, kAbsent}}},
        LookCase{"man parted hair cap 2",
                 Sel(0, {0, 0}, {0, 2}, {3, 2}, {0, 0}, {0, 0}),
                 {{kHead, 1}, {kHat, 23}, {kHair, 2}, {kHairSkin, 2}}},
        LookCase{"man skinhead hats",
                 Sel(0, {0, 0}, {3, 0}, {12, 0}, {0, 0}, {0, 0}),
                 {{kHead, 20}, {kHat, 37}, {kHair, kAbsent}, {kHairSkin, kAbsent}}},
        LookCase{"man visor 0",
                 Sel(0, {0, 0}, {1, 1}, {25, 0}, {0, 0}, {0, 0}),
                 {{kHead, 11}, {kHat, 45}, {kHair, 4}}},
        LookCase{"woman hat B", Sel(1, {0, 0}, {3, 0}, {17, 0}, {0, 0}, {0, 0}), {{kHead, 23}, {kHat, 42}}},
        LookCase{"woman pony",
                 Sel(1, {0, 0}, {2, 1}, kNoHat, {0, 0}, {0, 0}),
                 {{kHead, 12}, {kHair, 7}, {kPony, 1}, {kTwin, kAbsent}, {kHairSkin, kAbsent}}},
        LookCase{"woman twin",
                 Sel(1, {0, 0}, {4, 2}, {0, 1}, {0, 0}, {0, 0}),
                 {{kHead, 27}, {kHair, 11}, {kTwin, 2}, {kPony, kAbsent}, {kHat, 10}}},
        LookCase{
            "woman afro visor", Sel(1, {0, 0}, {5, 0}, {29, 0}, {0, 0}, {0, 0}), {{kHead, 37}, {kHair, 12}}},
        // Tops over bottoms, the man.
        LookCase{
            "man suit chinos",
            Sel(0, {0, 0}, {0, 0}, kNoHat, {42, 0}, {5, 0}),
            {{kBody01, 8}, {kShirt, 82}, {kShirtArm, 82}, {kBody02, 6}, {kInner, kAbsent}, {kTrousers, 5}}},
        LookCase{"man jeans cuffed",
                 Sel(0, {0, 0}, {0, 0}, kNoHat, {0, 0}, {22, 1}),
                 {{kTrousers, 27}, {kBody02, 2}, {kLeg, kAbsent}}},
        LookCase{"man jeans", Sel(0, {0, 0}, {0, 0}, kNoHat, {0, 0}, {22, 0}), {{kTrousers, 22}}},
        LookCase{"man leather trousers",
                 Sel(0, {0, 0}, {0, 0}, kNoHat, {0, 0}, {27, 0}),
                 {{kTrousers, 32}, {kBody02, 2}}},
        LookCase{"man polo v1 socks",
                 Sel(0, {0, 0}, {0, 0}, kNoHat, {3, 1}, {12, 4}),
                 {{kBody01, 1}, {kShirt, 13}, {kBody02, 4}, {kTrousers, 12}, {kLeg, 11}}},
        LookCase{"man dress v1",
                 Sel(0, {0, 0}, {0, 0}, kNoHat, {15, 1}, {19, 0}),
                 {{kBody01, 3}, {kShirt, 35}, {kBody02, 7}, {kLeg, 0}}},
        LookCase{"man T-shirt v1",
                 Sel(0, {0, 0}, {0, 0}, kNoHat, {27, 1}, {0, 0}),
                 {{kBody01, 5}, {kShirt, 57}, {kBody02, 3}}},
        LookCase{"man denim",
                 Sel(0, {0, 0}, {0, 0}, kNoHat, {35, 0}, {0, 0}),
                 {{kBody01, 6}, {kShirt, 65}, {kInner, 5}, {kBody02, 0}}},
        LookCase{"man leather jacket",
                 Sel(0, {0, 0}, {0, 0}, kNoHat, {47, 0}, {0, 0}),
                 {{kBody01, 9}, {kShirt, 87}, {kInner, 22}}},
        // Tops over bottoms, the woman.
        LookCase{"woman dress over skirt",
                 Sel(1, {2, 0}, {0, 0}, kNoHat, {12, 1}, {34, 3}),
                 {{kBody01, 6}, {kShirt, 32}, {kBody02, 7}, {kSkirt, 4}, {kLeg, 11}, {kTrousers, kAbsent}}},
        LookCase{"woman polo skirt",
                 Sel(1, {0, 0}, {0, 0}, kNoHat, {4, 0}, {30, 1}),
                 {{kBody01, 2}, {kShirt, 14}, {kBody02, 6}, {kSkirt, 0}, {kLeg, 3}}},
        LookCase{"woman polo chinos",
                 Sel(1, {0, 0}, {0, 0}, kNoHat, {4, 0}, {3, 0}),
                 {{kBody01, 0}, {kShirt, 4}, {kBody02, 0}, {kTrousers, 3}, {kSkirt, kAbsent}}},
        LookCase{"woman dress v1 shorts",
                 Sel(1, {0, 0}, {0, 0}, kNoHat, {12, 1}, {11, 2}),
                 {{kBody01, 4}, {kBody02, 4}, {kLeg, 24}}},
        LookCase{"woman T-shirt skirt",
                 Sel(1, {0, 0}, {0, 0}, kNoHat, {25, 0}, {35, 0}),
                 {{kBody01, 9}, {kShirt, 55}}},
        LookCase{"woman T-shirt shorts 19",
                 Sel(1, {0, 0}, {0, 0}, kNoHat, {25, 0}, {19, 0}),
                 {{kBody01, 7}, {kShirt, 45}, {kLeg, 15}}},
        LookCase{"woman denim skirt",
                 Sel(1, {0, 0}, {0, 0}, kNoHat, {33, 0}, {31, 0}),
                 {{kBody01, 13}, {kShirt, 73}, {kInner, 13}}},
        LookCase{"woman denim",
                 Sel(1, {0, 0}, {0, 0}, kNoHat, {33, 0}, {0, 0}),
                 {{kBody01, 10}, {kShirt, 63}, {kInner, 3}}},
        LookCase{"woman suit skirt",
                 Sel(1, {0, 0}, {0, 0}, kNoHat, {41, 0}, {30, 0}),
                 {{kBody01, 15}, {kShirt, 81}}},
        LookCase{"woman leather",
                 Sel(1, {0, 0}, {0, 0}, kNoHat, {46, 0}, {0, 0}),
                 {{kBody01, 16}, {kShirt, 86}, {kInner, 21}}},
        // Arms: short sleeves 1 + complexion, long 4 + complexion, the bare arms 0.
        LookCase{"man T-shirt 21", Sel(0, {2, 0}, {0, 0}, kNoHat, {21, 0}, {0, 0}), {{kArm, 0}}},
        LookCase{"man T-shirt 22", Sel(0, {2, 0}, {0, 0}, kNoHat, {22, 0}, {0, 0}), {{kArm, 3}}},
        LookCase{"man dress arm", Sel(0, {4, 0}, {0, 0}, kNoHat, {12, 0}, {0, 0}), {{kArm, 5}}},
        LookCase{"woman T-shirt 29", Sel(1, {1, 0}, {0, 0}, kNoHat, {29, 0}, {0, 0}), {{kArm, 0}}},
        LookCase{"woman T-shirt 21", Sel(1, {1, 0}, {0, 0}, kNoHat, {21, 0}, {0, 0}), {{kArm, 2}}},
        // Faces by build, complexion and body variant; hands, eyes, fixed parts and shoes.
        LookCase{"man build 0 asian",
                 Sel(0, {0, 1}, {0, 0}, kNoHat, {0, 0}, {0, 0}, 7),
                 {{1, 0},
                  {kFacePart, 1},
                  {kFace, 2},
                  {kKao, 2},
                  {kHand, 0},
                  {kEye, 1},
                  {kShoes, 7},
                  {5, kAbsent},
                  {7, 0},
                  {8, 0},
                  {9, 0},
                  {24, 0},
                  {25, 0}}},
        LookCase{"man build 1 white",
                 Sel(0, {4, 2}, {0, 0}, kNoHat, {0, 0}, {0, 0}),
                 {{1, 1}, {kFacePart, 5}, {kFace, 17}, {kKao, 17}, {kHand, 1}, {kEye, 0}}},
        LookCase{"woman build 1 black",
                 Sel(1, {5, 0}, {0, 0}, kNoHat, {0, 0}, {0, 0}),
                 {{1, 1}, {kFacePart, 2}, {kFace, 7}, {kHand, 2}, {kEye, 1}}},
        LookCase{"woman build 0 white",
                 Sel(1, {1, 0}, {0, 0}, kNoHat, {0, 0}, {0, 0}),
                 {{1, 0}, {kFacePart, 4}, {kFace, 12}}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a case's name, and the names
      // must differ. The label "man T-shirt v1" becomes man_T_shirt_v1, so two labels may not
      // differ in punctuation alone.
      std::string n = info.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Every choice of every row, with each variant, gives a look whose every present word lies in its
// table, so the assembly finds a path for it.
TEST(CharEditLookSweep, EveryChoiceStaysInsideTheTables) {
  for (int sex = 0; sex < 2; ++sex) {
    // The sweep starts bareheaded and returns to this selection after each swept choice, apart
    // from the body and top that the loops set anew.
    CharEditSelection s = Sel(sex, {0, 0}, {0, 0}, kNoHat, {0, 0}, {0, 0});
    const int rows[] = {CHAREDIT_ROW_BODY, CHAREDIT_ROW_HAIR, CHAREDIT_ROW_HAT, CHAREDIT_ROW_TOP,
                        CHAREDIT_ROW_BOTTOM};
    for (int body = 0; body < 6; ++body)
      for (int row : rows)
        for (int top = 0; top < 50; ++top)
          for (int c = CharEdit_GetChoiceMin(sex, row); c <= CharEdit_GetChoiceMax(sex, row); ++c) {
            // The swept row is written last. When that row is the body or the top itself, c
            // replaces the value the outer loop has just stored; in the other order the sweep of
            // those two rows would be undone.
            s.choices[sex][CHAREDIT_ROW_BODY] = body;
            s.choices[sex][CHAREDIT_ROW_TOP] = top;
            s.choices[sex][row] = c;
            // The count depends on the choice, so it is asked for after the choices are set. A
            // count of 0 still needs one pass, with variant 0.
            const int count = CharEdit_GetVariantCount(s, row);
            for (int v = 0; v < (count ? count : 1); ++v) {
              s.variants[sex][row] = v;
              // The top's variant alternates with the loop's top, but only if the chosen top has
              // variants. While the top row itself is swept this replaces v, and the 50 rounds of
              // the outer loop bring each choice both an even and an odd turn.
              s.variants[sex][CHAREDIT_ROW_TOP] = CharEdit_GetVariantCount(s, CHAREDIT_ROW_TOP) ? top % 2 : 0;
              CharaLook look;
              CharEdit_BuildLook(s, &look);
              for (int slot = 0; slot < kCharaTextureSlots; ++slot) {
                // The mark for an absent texture is larger than any table, so it has to be skipped
                // before the comparison.
                if (look.texture[slot] == kCharaAbsent) continue;
                ASSERT_LT(look.texture[slot], CharaModel_TextureChoices(sex, slot))
                    << "sex " << sex << " row " << row << " choice " << c << " top " << top << " slot "
                    << slot;
              }
              char path[kCharaPathSize];
              for (int part = 0; part < kCharaMeshParts; ++part)
                if (look.part[part] != kCharaAbsent) {
                  // Present parts must each give a path; absent ones are not asked for.
                  ASSERT_TRUE(CharaModel_MeshPath(look, part, path));
                }
            }
            // Puts the row back before the next one is swept, as hair, hat and bottom would
            // otherwise keep their last choice. The hat goes back to -1, not 0. The variant is
            // cleared as well, because one left over could exceed what the next choice offers.
            s.choices[sex][row] = row == CHAREDIT_ROW_HAT ? -1 : 0;
            s.variants[sex][row] = 0;
          }
  }
}

// The number at the end of a name counts within its group, not over the whole row: hat 11 is 1,
// top 24 is 4, bottom 33 is 3 and the man's top 47 is 2.
TEST(CharEditNames, AreShownVerbatim) {
  CharEditSelection s = Sel(1, {3, 0}, {1, 0}, {11, 0}, {24, 0}, {33, 0}, 4);
  EXPECT_STREQ(CharEdit_GetChoiceName(s, CHAREDIT_ROW_BODY), "中背   アジア系");
  EXPECT_STREQ(CharEdit_GetChoiceName(s, CHAREDIT_ROW_HAIR), "そとはね");
  EXPECT_STREQ(CharEdit_GetChoiceName(s, CHAREDIT_ROW_HAT), "ハットＡ1");
  EXPECT_STREQ(CharEdit_GetChoiceName(s, CHAREDIT_ROW_TOP), "ティーシャツ4");
  EXPECT_STREQ(CharEdit_GetChoiceName(s, CHAREDIT_ROW_BOTTOM), "スカート3");
  EXPECT_STREQ(CharEdit_GetChoiceName(s, CHAREDIT_ROW_SHOES), "靴 4");
  EXPECT_STREQ(CharEdit_GetChoiceName(s, CHAREDIT_ROW_VOICE), "なし");
  // Each sex has its own choices, so the names now come from the man's rows. His hat was never set
  // and is still the -1 from CharEdit_InitSelection, which reads as none.
  s.sex = 0;
  s.choices[0][CHAREDIT_ROW_BODY] = 4;
  s.choices[0][CHAREDIT_ROW_HAIR] = 5;
  s.choices[0][CHAREDIT_ROW_TOP] = 47;
  // The man's bottoms end at 29. A choice beyond the table gives the name for none instead of
  // reading past the end.
  s.choices[0][CHAREDIT_ROW_BOTTOM] = 30;  // past the man's table
  EXPECT_STREQ(CharEdit_GetChoiceName(s, CHAREDIT_ROW_BODY), "太りぎみ 白人系");
  EXPECT_STREQ(CharEdit_GetChoiceName(s, CHAREDIT_ROW_HAIR), "ソフトモヒカン");
  EXPECT_STREQ(CharEdit_GetChoiceName(s, CHAREDIT_ROW_HAT), "なし");
  EXPECT_STREQ(CharEdit_GetChoiceName(s, CHAREDIT_ROW_TOP), "革ジャン2");
  EXPECT_STREQ(CharEdit_GetChoiceName(s, CHAREDIT_ROW_BOTTOM), "なし");
}

TEST(CharEditVariants, FollowTheChoice) {
  struct Case {
    int sex, row, choice, count;
  };
  // Rows are given by number: 2 body, 3 voice, 4 hair, 5 hat, 6 top, 7 bottom, 8 shoes. Several
  // cases sit on both sides of a group's edge, such as hat 9 with three variants and hat 10 with
  // none, or the man's bottom 18 with five and 19 with none. A count of 0 means the row offers no
  // variant for that choice.
  const Case cases[] = {{0, 2, 5, 3},  {0, 4, 3, 0},  {0, 4, 2, 3},  {0, 5, -1, 0}, {0, 5, 9, 3},
                        {0, 5, 10, 0}, {0, 5, 25, 2}, {0, 6, 29, 2}, {0, 6, 30, 0}, {1, 6, 9, 0},
                        {1, 6, 10, 2}, {1, 6, 20, 0}, {0, 7, 18, 5}, {0, 7, 19, 0}, {0, 7, 24, 2},
                        {0, 7, 25, 0}, {1, 7, 30, 5}, {0, 8, 3, 0},  {0, 3, 1, 0}};
  for (const Case& c : cases) {
    CharEditSelection s;
    CharEdit_InitSelection(&s);
    s.sex = c.sex;
    s.choices[c.sex][c.row] = c.choice;
    EXPECT_EQ(CharEdit_GetVariantCount(s, c.row), c.count) << c.sex << " " << c.row << " " << c.choice;
  }
  // The woman's bottoms run ten further than the man's; her skirts start at 30.
  EXPECT_EQ(CharEdit_GetChoiceMax(0, CHAREDIT_ROW_BOTTOM), 29);
  EXPECT_EQ(CharEdit_GetChoiceMax(1, CHAREDIT_ROW_BOTTOM), 39);
  EXPECT_EQ(CharEdit_GetChoiceMin(0, CHAREDIT_ROW_HAT), -1);
}

// A generator that hands out a script of numbers and counts the draws.
std::vector<int> g_script;
std::size_t g_drawn = 0;
// After the last scripted number it hands out 0 and g_drawn stays at the script's size, so a test
// compares the two to see that the script was used up.
int Scripted() { return g_drawn < g_script.size() ? g_script[g_drawn++] : 0; }

class CharEditRandom : public ::testing::Test {
 protected:
  // Only the counter is reset here; each test fills g_script itself before it draws.
  void SetUp() override {
    g_drawn = 0;
    CharEdit_SetRand(Scripted);
  }
  // Takes the scripted generator out again, so that tests run later do not draw from it.
  void TearDown() override { CharEdit_SetRand(nullptr); }
};

TEST_F(CharEditRandom, DrawsOneChoiceAndADiscardedNumberBeforeEachVariant) {
  // body 4 (variants: discard, 2), voice 1, hair 3 (skinhead: none), hat 0 -> -1 (none), top 31
  // (none for a man), bottom 20 + 2 -> 22 (discard, 1), shoes 7.
  g_script = {4, 99, 2, 1, 3, 0, 31, 22, 98, 1, 7};
  // The selection starts as a man, so his rows are the ones drawn. The 99 and 98 are the discarded
  // numbers; if either were taken as a variant, the arrays below would not match. The hat's draw
  // is shifted by its lowest choice: 0 + -1 = -1.
  CharEditSelection s;
  CharEdit_InitSelection(&s);
  // Set to something other than 0 to show that the draw leaves the cursor's row alone.
  s.row = 4;
  CharEdit_Randomize(&s);
  EXPECT_EQ(g_drawn, g_script.size());
  // Indexed by row. Rows 0, 1 and 9 take no draw and stay 0.
  const int choices[] = {0, 0, 4, 1, 3, -1, 31, 22, 7, 0};
  const int variants[] = {0, 0, 2, 0, 0, 0, 0, 1, 0, 0};
  for (int row = 0; row < kCharEditRows; ++row) {
    EXPECT_EQ(s.choices[0][row], choices[row]) << row;
    EXPECT_EQ(s.variants[0][row], variants[row]) << row;
  }
  EXPECT_EQ(s.row, 4);
  EXPECT_EQ(s.choices[1][CHAREDIT_ROW_HAT], -1) << "the other sex is untouched";
  CharaLook look;
  CharEdit_BuildLook(s, &look);
  // The drawn -1 must reach the look as an absent hat, not as a texture number.
  EXPECT_EQ(look.texture[CHARA_TEX_HAT], kCharaAbsent);
}

TEST_F(CharEditRandom, NewGolferIsAWomanWithBothSexesDrawnAndTwoDefaultNames) {
  // All zeros: the man draws 13 numbers (body, hair and top with variants), the woman 11 (her top 0
  // has none); then the two names.
  g_script.assign(26, 0);
  // The man's 13 draws fill places 0 to 12 and end with his shoes; the woman's 11 fill 13 to 23
  // and begin with her body. The names come last, the man's at 24 and the woman's at 25. They
  // count from 104 and 185, which gives 104 + 80 = 184 and 185 + 40 = 225.
  g_script[12] = 3;   // the man's shoes
  g_script[13] = 1;   // the woman's body
  g_script[24] = 80;  // man's name 184
  g_script[25] = 40;  // woman's name 225
  CharEditSelection s;
  CharEdit_InitSelection(&s);
  char man[kCharEditNameSize], woman[kCharEditNameSize];
  // Both sexes are drawn even though the golfer starts as a woman, so the man's rows are filled as
  // well. Each default name goes into its own buffer.
  CharEdit_NewGolfer(&s, man, woman);
  EXPECT_EQ(g_drawn, g_script.size());
  EXPECT_EQ(s.sex, 1);
  EXPECT_EQ(s.choices[0][CHAREDIT_ROW_SHOES], 3);
  EXPECT_EQ(s.choices[1][CHAREDIT_ROW_BODY], 1);
  char expectMan[kCharEditNameSize], expectWoman[kCharEditNameSize];
  CharEdit_CopyName(expectMan, MasterData::GetOpponentName(184));
  CharEdit_CopyName(expectWoman, MasterData::GetOpponentName(225));
  EXPECT_STREQ(man, expectMan);
  EXPECT_STREQ(woman, expectWoman);
}

TEST(CharEditNameCopy, KeepsAtMostThirtyOneCharacters) {
  char out[kCharEditNameSize];
  // Filling the buffer first makes a missing terminator show, since the length would then run on
  // past 31.
  std::memset(out, 'x', sizeof out);
  CharEdit_CopyName(out, std::string(40, 'a').c_str());
  EXPECT_EQ(std::strlen(out), 31u);
  // A null name must give an empty string and not leave the 31 letters of the copy before it.
  CharEdit_CopyName(out, nullptr);
  EXPECT_STREQ(out, "");
}

}  // namespace
