// Font metrics, measuring, printing into the queue and the Shift-JIS helpers.
#include <gtest/gtest.h>

#include <cstring>

#include <string>

#include "FontTestEnv.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Font/Sjis.h"

namespace {

using fixtures::FontDesc;

// Height 24: 'A' 10 wide, 'B' 7, space 5 (right - left 4), and one double-byte glyph.
FontDesc Small() {
  FontDesc desc;
  desc.height = 24;
  desc.glyphs = {{' ', 0, 4, 0, 23}, {'A', 10, 19, 0, 23}, {'B', 20, 26, 0, 23}, {0x2422, 30, 53, 0, 23}};
  desc.pageLastCode = {0xFFFF};
  return desc;
}

class FontMetrics : public FontTestEnv {};

TEST(Sjis, ConvertsAndCountsLines) {
  EXPECT_EQ(SjisToJis(0x82A0), 0x2422);
  EXPECT_EQ(SjisToJis(0x41), 0x41);
  EXPECT_EQ(SjisToJis(0x8140), 0x2121);
  EXPECT_EQ(SjisToJis(0x889F), 0x3021);
  EXPECT_EQ(SjisToJis(0xE040), 0x5F21);
  EXPECT_TRUE(IsSjisLeadByte("\x81"));
  EXPECT_TRUE(IsSjisLeadByte("\xFC"));
  EXPECT_FALSE(IsSjisLeadByte("\xA0"));
  EXPECT_FALSE(IsSjisLeadByte("A"));
  // "あ い" then a second line: two characters and a space.
  const char* text = "\x82\xa0 \x82\xa2\nAB";
  const struct { int mode, count; } rows[] = {{0, 3}, {1, 2}, {2, 5}};
  for (const auto& r : rows) {
    int count = -1;
    const char* rest = Sjis_CountLine(text, &count, r.mode);
    EXPECT_EQ(count, r.count) << r.mode;
    EXPECT_STREQ(rest, "AB");
  }
  int count = -1;
  // A lead byte cut off by the end of the text is not counted and nothing past it is read.
  EXPECT_EQ(*Sjis_CountLine("A\x82", &count, 0), 0);
  EXPECT_EQ(count, 1);
}

TEST_F(FontMetrics, ProportionalAndFixedPitch) {
  CFont font(64 * 1024);
  ASSERT_TRUE(Adopt(font, fixtures::FfnFile(Small())));
  const struct {
    bool fixed;
    const char* text;
    float width;
  } rows[] = {{false, "AB", 10 + 7},   {true, "A", 12}, {true, "\x82\xa0", 24},
              {true, "A\x82\xa0", 36}, {false, " ", 5}, {true, " ", 12}};
  for (const auto& r : rows) {
    font.SetFixedPitch(r.fixed);
    const FontBox box = font.MeasureString(r.text, nullptr, true);
    EXPECT_EQ(box.width, r.width) << r.text << " fixed " << r.fixed;
  }
}

TEST_F(FontMetrics, LineAdvanceCarriesTheScaleTwice) {
  CFont font(64 * 1024);
  ASSERT_TRUE(Adopt(font, fixtures::FfnFile(Small())));
  EXPECT_EQ(font.MeasureString("A", nullptr, true).height, 24);
  EXPECT_EQ(font.MeasureString("A\nB", nullptr, true).height, 24);
  EXPECT_EQ(font.MeasureString("A\nB\nA", nullptr, true).height, 48);
  EXPECT_EQ(font.SetScale(48), 24);
  EXPECT_EQ(font.GetHeight(), 48);
  EXPECT_EQ(font.MeasureString("A\nB", nullptr, true).height, 96);
  EXPECT_EQ(font.MeasureString("AB", nullptr, true).width, 34);
  // Without line breaks the layout stops at the newline.
  EXPECT_EQ(font.MeasureString("AB\nAAAA", nullptr, false).width, 34);
}

TEST_F(FontMetrics, PrintsQueueAlignedEntriesAndCutLongTexts) {
  CFont font(64 * 1024);
  ASSERT_TRUE(Adopt(font, fixtures::FfnFile(Small())));
  font.SetAlignH(2);
  font.SetAlignV(4);
  font.Print(100, 200, 5, "%s", "AB");
  font.SetAlignH(1);
  font.SetAlignV(1);
  font.Print(100, 200, 5, "%s", "AB");
  font.SetDepth(-1.0f);
  font.SetAlignH(0);
  font.SetAlignV(3);
  font.Print(100, 200, 5, "%s", std::string(1000, 'A').c_str());
  ASSERT_EQ(font.m_PrintList.GetCount(), 3);
  auto* e = static_cast<FontPrintEntry*>(font.m_PrintList.head);
  EXPECT_EQ(e->x, 83);
  EXPECT_EQ(e->y, 176);
  EXPECT_EQ(e->depth, 16777215.0f);
  EXPECT_EQ(e->colour, 0xFFFFFFFFu);
  e = static_cast<FontPrintEntry*>(e->next);
  EXPECT_EQ(e->x, 91.5f);
  EXPECT_EQ(e->y, 188);
  e = static_cast<FontPrintEntry*>(e->next);
  EXPECT_EQ(e->depth, 5.0f);
  int n = 0;
  while (e->codes[n] != 0) ++n;
  EXPECT_EQ(n, CFont::kTextMax);
  font.ClearEntries();
  EXPECT_EQ(font.m_PrintList.GetCount(), 0);
}

TEST_F(FontMetrics, PrintBoxPlacesLinesAndWantsANewline) {
  CFont font(64 * 1024);
  ASSERT_TRUE(Adopt(font, fixtures::FfnFile(Small())));
  EXPECT_EQ(font.PrintBox(0, 0, 100, 100, 0, 4, "AB"), -1);
  EXPECT_EQ(font.m_PrintList.GetCount(), 0);
  font.SetAlignV(1);
  font.SetAlignH(2);
  EXPECT_EQ(font.PrintBox(10, 20, 100, 100, 0, 4, "AB\nA\n"), 0);
  ASSERT_EQ(font.m_PrintList.GetCount(), 2);
  auto* first = static_cast<FontPrintEntry*>(font.m_PrintList.head);
  auto* second = static_cast<FontPrintEntry*>(first->next);
  // Two lines: 24 + 4 + 24 = 52 high, centred in 100.
  EXPECT_EQ(first->y, 20 + 24);
  EXPECT_EQ(second->y, 20 + 24 + 28);
  EXPECT_EQ(first->x, 10 + 100 - 17);
  EXPECT_EQ(second->x, 10 + 100 - 10);
  // Long lines are cut and lines past the sixteenth dropped.
  font.ClearEntries();
  std::string many;
  for (int i = 0; i < 20; ++i) many += std::string(i == 0 ? 200 : 1, 'A') + "\n";
  EXPECT_EQ(font.PrintBox(0, 0, 100, 100, 0, 0, "%s", many.c_str()), 0);
  EXPECT_EQ(font.m_PrintList.GetCount(), CFont::kBoxLines);
  int n = 0;
  while (static_cast<FontPrintEntry*>(font.m_PrintList.head)->codes[n] != 0) ++n;
  EXPECT_EQ(n, CFont::kBoxLineMax);
  font.ClearEntries();
}

TEST_F(FontMetrics, FullHeapQueuesNothing) {
  CFont font(2048);
  ASSERT_TRUE(Adopt(font, fixtures::FfnFile(FontDesc{24, {{'A', 0, 9, 0, 23}}, {0xFFFF}})));
  for (int i = 0; i < 100; ++i) EXPECT_EQ(font.Print(0, 0, 0, "AAAA"), 0);
  EXPECT_GT(font.m_PrintList.GetCount(), 0);
  EXPECT_LT(font.m_PrintList.GetCount(), 100);
  font.ClearEntries();
}

// Damaged metrics are refused without reading outside them; glyph indices outside the records
// leave their codes on glyph 0.
TEST_F(FontMetrics, DamagedMetricsAreRefusedOrClamped) {
  struct Row {
    const char* what;
    FontDesc desc;
    std::size_t cut;  // bytes cut from the end
    bool adopted;
  };
  FontDesc seventeen = Small();
  seventeen.pageLastCode.assign(17, 0xFFFF);
  FontDesc hugePages = Small();
  hugePages.pageCount = 0x40000000;
  FontDesc moreBlocks = Small();
  moreBlocks.blockCount = 200;
  FontDesc fewerBlocks = Small();
  fewerBlocks.blockCount = 1;
  FontDesc magic = Small();
  magic.magic = "fgsn";
  FontDesc wild = Small();
  wild.rawEntries = {{'C', 4}, {'D', 0x8001}, {'E', 0x7FFF}};
  const Row rows[] = {{"17 pages", seventeen, 0, false},
                      {"pages past the end", hugePages, 0, false},
                      {"blocks past the end", moreBlocks, 0, false},
                      {"marked high bytes without blocks", fewerBlocks, 0, false},
                      {"magic", magic, 0, false},
                      {"cut header", Small(), 2400, false},
                      {"glyph indices outside", wild, 0, true},
                      {"last glyph cut", Small(), 7, true}};
  for (const Row& r : rows) {
    fixtures::Bytes ffn = fixtures::FfnFile(r.desc);
    ffn.resize(ffn.size() > r.cut ? ffn.size() - r.cut : 0);
    CFont font(64 * 1024);
    EXPECT_EQ(Adopt(font, ffn), r.adopted) << r.what;
    if (!r.adopted) {
      EXPECT_EQ(font.GetPageCount(), 0u) << r.what;
      EXPECT_EQ(font.MeasureString("AB", nullptr, true).width, 0) << r.what;
      continue;
    }
    // Unknown, negative and outside indices all measure as glyph 0 (the space, 5 wide).
    EXPECT_EQ(font.MeasureString("CDE", nullptr, true).width, 15) << r.what;
    EXPECT_LE(font.GetGlyphCount(), 4u) << r.what;
    font.Print(0, 0, 0, "CDE\x82\xa0");
  }
}

TEST_F(FontMetrics, LoadsPacksAndNamesTexturesByFolder) {
  Write("a/demo.lza", fixtures::DemoFontPack("demo"));
  Write("b/demo.lza", fixtures::DemoFontPack("demo"));
  CFont first(64 * 1024), second(64 * 1024), missing(64 * 1024);
  ASSERT_TRUE(first.Load("a/", "demo", false));
  ASSERT_TRUE(second.Load("b/", "demo", false));
  EXPECT_FALSE(missing.Load("c/", "demo", false));
  ASSERT_NE(first.m_apPages[0], nullptr);
  ASSERT_NE(second.m_apPages[0], nullptr);
  EXPECT_NE(first.m_apPages[0], second.m_apPages[0]);
  // The folder's characters add up to the page number: 'a' + '/' = 144.
  EXPECT_STREQ(first.m_apPages[0]->name, "demo_144");
  EXPECT_STREQ(second.m_apPages[0]->name, "demo_145");
  EXPECT_EQ(first.GetPageCount(), 1u);
  EXPECT_EQ(first.m_aSprites[0].GetTexture(), first.m_apPages[0]);
  EXPECT_EQ(first.m_aSprites[1].GetTexture(), nullptr);
  EXPECT_EQ(first.GetHeight(), 16);
  EXPECT_EQ(g_FileDevice.m_pCurPack, nullptr);
  // A pack that is not an SLZ chain.
  Write("d/demo.lza", fixtures::Bytes(64, 7));
  EXPECT_FALSE(missing.Load("d/", "demo", false));
  // A pack claiming more than the heap can give (just under its largest free block, or far beyond):
  // refused, not the heap's exhaustion stop.
  for (const std::uint32_t claim : {GetMaxFreeBlock() - 8, 0x7FFFFFF0u}) {
    fixtures::Bytes huge = fixtures::DemoFontPack("demo");
    std::memcpy(huge.data() + 8, &claim, 4);  // block 0's unpacked size
    Write("e/demo.lza", huge);
    EXPECT_FALSE(missing.Load("e/", "demo", false)) << claim;
  }
  first.ReleasePages();
  EXPECT_EQ(first.m_apPages[0], nullptr);
  EXPECT_EQ(first.m_Heap.GetArea(), nullptr);
}

}  // namespace
