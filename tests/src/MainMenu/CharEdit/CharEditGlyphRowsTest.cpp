// The editor's glyph rows: each row of clothes and build (not the voice) shows its choice name, the current
// row's name slides out and the new one in after a change, a golfer only looked at shows none; the demo glyph
// font draws every name whole, and the demo holds every mesh part an editor look asks for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "CharEditFiles.h"
#include "Lib/Memory/MainHeap.h"
#include "MainMenu/CharEdit/CharEditGlyphRows.h"
#include "Menu/Main/MenuFontOut.h"
#include "fixtures/CharEditPack.h"
#include "TestLcg.h"

namespace {

std::vector<std::string> AllChoiceNames() {
  std::vector<std::string> names;
  CharEditSelection sel;
  for (int sex = 0; sex < 2; ++sex)
    for (int row = kCharEditGlyphRowFirst; row <= kCharEditGlyphRowLast; ++row)
      for (int c = CharEdit_GetChoiceMin(sex, row); c <= CharEdit_GetChoiceMax(sex, row); ++c) {
        CharEdit_InitSelection(&sel);
        sel.sex = sex;
        sel.choices[sex][row] = c;
        names.emplace_back(CharEdit_GetChoiceName(sel, row));
      }
  return names;
}

TEST(CharEditGlyphRows, EachRowShowsItsNameAndTheCurrentOneGivesWayToTheSlidingPair) {
  CharEditSelection sel;
  CharEdit_InitSelection(&sel);
  sel.sex = 1;
  sel.choices[1][CHAREDIT_ROW_TOP] = 12;
  sel.prevName = "before";
  struct Case {
    const char* what;
    int row;
    bool viewOnly;
    int slideFrame;  // kFrames: still
    int direction;
    int hiddenLine;  // -1: every row line shown
    bool pair;
  };
  const Case cases[] = {
      {"still on the top row", CHAREDIT_ROW_TOP, false, CharEditNameSlide::kFrames, 1, -1, false},
      {"the top's name sliding right", CHAREDIT_ROW_TOP, false, 2, 1, CHAREDIT_ROW_TOP - 2, true},
      {"the body's name sliding left", CHAREDIT_ROW_BODY, false, 0, -1, 0, true},
      {"a slide on the sex row moves no glyph row", CHAREDIT_ROW_SEX, false, 2, 1, -1, false},
      {"nor one on the voice row", CHAREDIT_ROW_VOICE, false, 2, 1, -1, false},
      {"only looking", CHAREDIT_ROW_DONE, true, CharEditNameSlide::kFrames, 1, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CharEditNameSlide slide;
    slide.direction = c.direction;
    slide.frame = c.slideFrame;
    CharEditGlyphLine lines[kCharEditGlyphs];
    CharEdit_GlyphLines(sel, c.row, c.viewOnly, slide, lines);
    for (int k = 0; k < 7; ++k) {
      const int row = kCharEditGlyphRowFirst + k;
      // The voice row's line stays empty: its icons show the voice.
      EXPECT_EQ(lines[k].visible, !c.viewOnly && k != c.hiddenLine && row != CHAREDIT_ROW_VOICE) << row;
      if (c.viewOnly) continue;
      EXPECT_STREQ(lines[k].text, CharEdit_GetChoiceName(sel, row));
      EXPECT_EQ(lines[k].x, 120.0f);
      EXPECT_EQ(lines[k].y, 157.0f + 29.0f * k);
      EXPECT_EQ(lines[k].current, row == c.row);
    }
    EXPECT_EQ(lines[kCharEditGlyphLeaving].visible, c.pair);
    EXPECT_EQ(lines[kCharEditGlyphEntering].visible, c.pair);
    if (!c.pair) continue;
    const CharEditGlyphLine& out = lines[kCharEditGlyphLeaving];
    const CharEditGlyphLine& in = lines[kCharEditGlyphEntering];
    EXPECT_STREQ(out.text, "before");
    EXPECT_STREQ(in.text, CharEdit_GetChoiceName(sel, c.row));
    EXPECT_EQ(out.y, lines[c.hiddenLine].y);
    EXPECT_EQ(in.y, lines[c.hiddenLine].y);
    EXPECT_EQ(out.x, 120.0f + slide.Leaving());
    EXPECT_EQ(in.x, 120.0f + slide.Entering());
    // Both move toward the input's side: the new name comes from the far side of it.
    EXPECT_EQ(in.x > 120.0f, c.direction > 0 && c.slideFrame < CharEditNameSlide::kFrames);
  }
}

TEST(CharEditGlyphRows, EveryChoiceNameFitsAnItemAndDrawsWholeInTheDemoFont) {
  static const bool heap = [] {
    InitMemory();
    return true;
  }();
  (void)heap;
  const std::vector<std::string> names = AllChoiceNames();
  const fixtures::Bytes table = fixtures::CharEditGlyphTable(names);
  ASSERT_TRUE(CMenuFontOut::SpdImageFits(table.data(), table.size()));
  CMenuFontOut item;
  item.Create(nullptr, kCharEditGlyphCapacity[0], 65535);
  ASSERT_EQ(item.SetFontData(table.data()), 0);
  for (const std::string& name : names) {
    ASSERT_LE(name.size(), kCharEditGlyphCapacity[0]) << name;
    item.SetString(name.c_str());
    // A glyph missing, or one read inside a name, would change the width.
    EXPECT_EQ(item.m_fWidth, static_cast<float>(fixtures::CharEditGlyphWidth(name))) << name;
    EXPECT_EQ(item.m_nGlyphs, name.size());
  }
}

TEST(CharEditGlyphRows, TheDemoHoldsEveryMeshPartOfRandomGolfers) {
  std::set<std::string> files;
  for (const auto& [path, bytes] : demo::CharEditGolferFiles()) files.insert(path);
  test_lcg::Seed(1);
  CharEdit_SetRand(test_lcg::Next);
  CharEditSelection sel;
  CharEdit_InitSelection(&sel);
  char rel[kCharaPathSize];
  for (int n = 0; n < 2000; ++n) {
    sel.sex = n % 2;
    CharEdit_Randomize(&sel);
    CharaLook look;
    CharEdit_BuildLook(sel, &look);
    for (int part = 0; part < kCharaMeshParts; ++part) {
      if (!CharaModel_MeshPath(look, part, rel)) continue;
      const std::string path = std::string(CharaModel_RootDir()) + rel;
      EXPECT_TRUE(files.count(path)) << path;
      if (!files.count(path)) break;
    }
  }
  CharEdit_SetRand(nullptr);
}

}  // namespace
