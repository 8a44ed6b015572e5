/*
 * Feeds small hole description texts to CHep::Parse from memory and compares the resulting fields
 * and the exact list of reports. Most cases are rows of a table: each row holds a text, the
 * reports expected in order and a check on the parsed CHep, all run by one parameterised test.
 * HepText builds the texts one line per call, so a report's line number can be counted from the
 * calls. Two plain tests follow, for the integer reader and for what survives a second Parse on
 * the same object.
 */
#include "CourseEdit/hep/TextFile.h"
#include "CourseEdit/hep/hep.h"
#include "ReportCapture.h"
#include "fixtures/HepText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// No file is opened under this path. It is handed to the text reader as a name, and the expected
// reports repeat it.
const char* const kPath = "maingame/hep/t.hep";

// The wrapped text of a coded report at a line of kPath.
std::string Coded(int line, const std::string& message) {
  // The word error appears twice because the wrapper adds its own prefix around the coded message,
  // and a blank line closes the report. The comparison is exact, so both newlines count.
  return "error: " + std::string(kPath) + "(" + std::to_string(line) + "): error " + message + "\n\n";
}
std::string Lacking(int line) { return Coded(line, "C3001: A parameter is lacking."); }
std::string TooMany(int line) { return Coded(line, "C3002: There are too many parameters."); }
// This report differs from the coded ones: it shows the path from its last slash on, quotes the
// raw line instead of giving its number, and ends in a single newline.
std::string Damaged(const std::string& line) {
  return "error: Hepファイルが破損してます[/t.hep] \"" + line + "\"\n";
}

// The text is handed over as pointer and length, so it must stay alive during the call. The reader
// is gone on return, and the checks look at what the CHep itself holds.
void Parse(CHep& hep, const std::string& text) {
  CTextFile file;
  file.SetBuffer(kPath, text.data(), static_cast<uint32_t>(text.size()));
  hep.Parse(file);
}

// The cast is unchecked, so T must be the entry type the list really holds. The pointers lead to
// the list's own nodes: use them before the CHep is parsed again or destroyed. Order is list
// order, which the checks rely on as the order in the text.
template <class T>
std::vector<const T*> Entries(const CLinkList& list) {
  std::vector<const T*> out;
  for (const CLinkNode* n = list.head; n; n = n->next) out.push_back(static_cast<const T*>(n));
  return out;
}

// The w component is not compared.
void ExpectVec(const Vector4& v, float x, float y, float z) {
  EXPECT_FLOAT_EQ(v.x, x);
  EXPECT_FLOAT_EQ(v.y, y);
  EXPECT_FLOAT_EQ(v.z, z);
}

// The colour keys in these texts give three values, so alpha is expected to be 255 whatever the
// text says.
void ExpectColor(const HepColor& c, int r, int g, int b) {
  EXPECT_EQ(c.r, r);
  EXPECT_EQ(c.g, g);
  EXPECT_EQ(c.b, b);
  EXPECT_EQ(c.a, 255);
}

HepText Design(const std::string& item) {
  HepText t;
  t.Section("Design").Item(item);
  return t;
}

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters and digits. An empty report list means that the text must parse in silence, and check
// may be null when the reports are all that matters.
struct ParseCase {
  const char* name;
  std::string text;
  std::vector<std::string> reports;
  std::function<void(const CHep&)> check;
};

// Found by GoogleTest through argument lookup; without it a failing row would be printed as raw
// bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class HepParse : public testing::TestWithParam<ParseCase> {};

TEST_P(HepParse, FieldsAndReports) {
  const ParseCase& c = GetParam();
  // Must exist before the parse, since it gathers the reports made from here on.
  ReportCapture capture;
  CHep hep;
  Parse(hep, c.text);
  // The whole lists are compared, so an extra report, a missing one or a changed order fails the
  // row.
  EXPECT_EQ(ReportCapture::Reports(), c.reports);
  if (c.check) c.check(hep);
}

// Longer than both limits for resource entries, 127 characters for names and 63 for the note text,
// so one string tests both cuts.
const std::string kLong200(200, 'n');

INSTANTIATE_TEST_SUITE_P(
    Hep, HepParse,
    testing::Values(
        ParseCase{"DefaultsOfAnEmptyText",
                  "",
                  {},
                  [](const CHep& h) {
                    EXPECT_STREQ(h.m_szFormat, "HEP");
                    EXPECT_STREQ(h.m_szVersion, "1.0");
                    EXPECT_TRUE(CHep::IsFreeSlot(h.m_vTee[0]));
                    EXPECT_TRUE(CHep::IsFreeSlot(h.m_vShotPoint[3][7]));
                    // Each component is 1 divided by the square root of 3, which makes the default
                    // direction a unit vector along the diagonal.
                    ExpectVec(h.m_Light.m_vDir, 0.57735026f, 0.57735026f, 0.57735026f);
                    // A record away from index 0 is sampled here, to show that the defaults reach
                    // beyond the first weather and the first fog.
                    const HepFog& fog = h.m_Weather[3].m_Fog[1];
                    EXPECT_EQ(fog.m_nFunc, 0u);
                    EXPECT_FLOAT_EQ(fog.m_fStart, 0.1f);
                    EXPECT_FLOAT_EQ(fog.m_fEnd, 1024.0f);
                    EXPECT_FLOAT_EQ(fog.m_fFar, 100000.0f);
                    EXPECT_FLOAT_EQ(fog.m_fDensity, 0.2f);
                    EXPECT_FLOAT_EQ(h.m_Weather[0].m_Ambient[5].m_fPer, 100.0f);
                  }},
        ParseCase{"VolumeWithoutEndMarkerIsReadToTheEnd",
                  HepText::Volume()
                      .Key(".AUTHOR", "someone")
                      .Key(".FORMAT", "HEPXY")
                      .Append(Design("Tee"))
                      .Key(".POS", "1, 2.5, -3")
                      .Str(true),
                  {},
                  [](const CHep& h) {
                    // The format is cut to four characters, so HEPXY loses its last letter, and no
                    // report is made for the cut.
                    EXPECT_STREQ(h.m_szFormat, "HEPX");
                    EXPECT_STREQ(h.m_szVersion, "2.10");
                    auto values = Entries<HepStringEntry>(h.m_VolumeList);
                    // .FORMAT and .VERSION go to fields of their own; .AUTHOR, which has no field,
                    // is the one entry left in the list.
                    ASSERT_EQ(values.size(), 1u);
                    EXPECT_STREQ(values[0]->m_pValue, "someone");
                    ExpectVec(h.m_vTee[0], 1.0f, 2.5f, -3.0f);
                    EXPECT_TRUE(CHep::IsFreeSlot(h.m_vTee[1]));
                  }},
        ParseCase{
            "NothingAfterTheEofSectionIsRead",
            HepText::Volume().Section("EOF").Line("\t!!").Append(Design("Tee")).Key(".POS", "1, 2, 3").Str(),
            {},
            [](const CHep& h) { EXPECT_TRUE(CHep::IsFreeSlot(h.m_vTee[0])); }},
        ParseCase{"KeyGluedToEqualsIsNoKey",
                  HepText()
                      .Section("Resource")
                      .Item("Course")
                      .Line(".GPL=1,a")
                      .Section("Environment")
                      .Item("Directional Light")
                      .Line(".COLOR=1,2,3")
                      .Section("Design")
                      .Item("Tee")
                      .Line(".POS=1,2,3")
                      .List("Object")
                      .Line(".Object")
                      .Line(".POS=1,2,3")
                      .Section("Volume")
                      .Line(".FORMAT=ABC")
                      .Str(),
                  {Coded(3, "C2002: There is a key which is not defined as an environmental section."),
                   Coded(12, "C2003: There is a key which is not in a design section."),
                   Coded(14, "C4001: There is no '='")},
                  [](const CHep& h) {
                    // Without a blank before the equals sign, the whole of ".GPL=1,a" is taken as
                    // the key's name. What follows depends on the place: the resource section and
                    // the object list report an unknown key, the volume section reports a missing
                    // equals sign, and the light and the tee ignore the line silently. In no case
                    // is a value stored.
                    EXPECT_EQ(h.m_Resource[0][0].count, 0);
                    ExpectColor(h.m_Light.m_Color, 255, 255, 255);
                    EXPECT_TRUE(CHep::IsFreeSlot(h.m_vTee[0]));
                    EXPECT_STREQ(h.m_szFormat, "HEP");
                  }},
        ParseCase{"EqualsGluedToTheValue",
                  HepText().Section("Volume").Line(".FORMAT =ABC").Str(),
                  {Coded(2, "C4001: There is no '='")},
                  [](const CHep& h) { EXPECT_STREQ(h.m_szFormat, "HEP"); }},
        ParseCase{"FifthShotPointIsNotStored",
                  HepText()
                      .Section("Design")
                      .Item("ShotPoint")
                      .Key(".POS", "0, 0, 0")
                      .Item("ShotPoint")
                      .Key(".POS", "1, 0, 0")
                      .Item("ShotPoint")
                      .Key(".POS", "2, 0, 0")
                      .Item("ShotPoint")
                      .Key(".POS", "3, 0, 0")
                      .Item("ShotPoint")
                      .Key(".POS", "4, 0, 0")
                      .Str(),
                  // The fifth is item 10, Fine, where a ".POS" does not belong.
                  {Coded(11, "C2003: There is a key which is not in a design section.")},
                  [](const CHep& h) {
                    // The count goes up with each unnumbered ShotPoint item, even past the four
                    // rows there are, so it may not be used as a row index without a bound.
                    EXPECT_EQ(h.m_nShotPointCount, 5);
                    for (int r = 0; r < 4; ++r) {
                      // The nth ShotPoint item fills row n - 1: the item with x = 2 is the third
                      // and lands in row 2. Its single position takes slot 0 and leaves slot 1
                      // free.
                      EXPECT_FLOAT_EQ(h.m_vShotPoint[r][0].x, static_cast<float>(r));
                      EXPECT_TRUE(CHep::IsFreeSlot(h.m_vShotPoint[r][1]));
                    }
                  }},
        ParseCase{"ThirdTeeAndNinthShotPointAreDropped",
                  Design("Tee")
                      .Key(".POS", "1, 0, 0")
                      .Key(".POS", "2, 0, 0")
                      .Key(".POS", "3, 0, 0")
                      .Item("ShotPoint2")
                      .Key(".POS", "1, 1, 1")
                      .Key(".POS", "2, 1, 1")
                      .Key(".POS", "3, 1, 1")
                      .Key(".POS", "4, 1, 1")
                      .Key(".POS", "5, 1, 1")
                      .Key(".POS", "6, 1, 1")
                      .Key(".POS", "7, 1, 1")
                      .Key(".POS", "8, 1, 1")
                      .Key(".POS", "9, 1, 1")
                      .Str(),
                  {},
                  [](const CHep& h) {
                    // A tee has two slots and a shot point row eight. Positions beyond that are
                    // dropped without a report and must not replace the last one stored.
                    EXPECT_FLOAT_EQ(h.m_vTee[0].x, 1.0f);
                    EXPECT_FLOAT_EQ(h.m_vTee[1].x, 2.0f);
                    // ShotPoint2 names row 2 directly. The eighth position has x = 8; a 9 here
                    // would mean that the ninth had overwritten it.
                    EXPECT_FLOAT_EQ(h.m_vShotPoint[2][7].x, 8.0f);
                  }},
        ParseCase{"PositionValueCounts",
                  Design("Tee")
                      .Key(".POS", "1, 2")
                      .Key(".POS", "1, 2, 3, 4")
                      .Key(".POS", "1 ,2, 3")
                      .Key(".POS", "1,2\t3")
                      .Str(),
                  {Lacking(3), TooMany(4), TooMany(5), Damaged(".POS = 1,2\t3")},
                  [](const CHep& h) {
                    // Refused positions use up no slot, so the last key, the one accepted, lands
                    // in slot 0. Its tab separates values as a blank would, though the line is
                    // also reported as damaged. A blank before a comma is not harmless: "1 ,2, 3"
                    // is refused for having too many values, while blanks after commas are fine.
                    ExpectVec(h.m_vTee[0], 1.0f, 2.0f, 3.0f);
                    EXPECT_TRUE(CHep::IsFreeSlot(h.m_vTee[1]));
                  }},
        ParseCase{"WeatherSelectorDecidesTheRecordNotTheItem",
                  HepText()
                      .Section("Environment")
                      .Item("Rain")
                      .Line(".Fine [Fog]")
                      .Key(".KIND", "Sky")
                      .Key(".FUNC", "EXP2")
                      .Key(".COLOR", "10, 20, 0x1FF")
                      .Key(".Z_START", "5.5")
                      .Key(".Z_END", "600")
                      .Key(".FAR_PLANE", "7000")
                      .Key(".KIND", "Ground")
                      .Key(".FUNC", "FAST")
                      .Str(),
                  {},
                  [](const CHep& h) {
                    // The keys go to the weather named by ".Fine [Fog]", although the enclosing
                    // item is Rain. Within that record .KIND picks the fog, Sky being index 1 and
                    // Ground index 0, and it holds for the keys that follow until the next .KIND.
                    const HepFog& sky = h.m_Weather[HEP_FINE].m_Fog[1];
                    EXPECT_EQ(sky.m_nFunc, 3u);
                    // 0x1FF is 511, and its low byte is 255. Hexadecimal values are thus accepted
                    // in colours, and a value too large for a byte is not reported.
                    ExpectColor(sky.m_Color, 10, 20, 255);
                    EXPECT_FLOAT_EQ(sky.m_fStart, 5.5f);
                    EXPECT_FLOAT_EQ(sky.m_fEnd, 600.0f);
                    EXPECT_FLOAT_EQ(sky.m_fFar, 7000.0f);
                    // FAST is no known function name, so the ground fog keeps the default 0, and
                    // no report is made.
                    EXPECT_EQ(h.m_Weather[HEP_FINE].m_Fog[0].m_nFunc, 0u);
                    EXPECT_EQ(h.m_Weather[HEP_RAIN].m_Fog[1].m_nFunc, 0u);
                  }},
        ParseCase{"AmbientTargets",
                  HepText()
                      .Section("Environment")
                      .Item("Cloudy")
                      .Line(".Drizzle [Ambient]")
                      .Key(".PER", "50")
                      .Line(".Ambient [Tree]")
                      .Key(".PER", "40")
                      .Key(".COLOR", "1, 2, 3")
                      .Line(".Fog [Shadow]")
                      .Key(".PER", "30, 1")
                      .Key(".COLOR", "1, 2")
                      .Str(),
                  {TooMany(9), Lacking(10)},
                  [](const CHep& h) {
                    // ".Drizzle [Ambient]" overrides the Cloudy item just as the fog selector
                    // does, and ".Ambient [Tree]" then picks the target inside that record.
                    const HepWeatherEnv& w = h.m_Weather[HEP_DRIZZLE];
                    EXPECT_FLOAT_EQ(w.m_Ambient[2].m_fPer, 40.0f);
                    ExpectColor(w.m_Ambient[2].m_Color, 1, 2, 3);
                    // The .PER after [Shadow] has two values and is refused as a whole: the 30 is
                    // not taken, and the default of 100 stays.
                    EXPECT_FLOAT_EQ(w.m_Ambient[4].m_fPer, 100.0f);
                    // The first .PER, 50, comes before a target has been chosen. It must not fall
                    // through to target 0.
                    EXPECT_FLOAT_EQ(w.m_Ambient[0].m_fPer, 100.0f);
                  }},
        ParseCase{"WeatherKeysOutsideWeatherItemsAreIgnored",
                  HepText()
                      .Section("Environment")
                      .Item("Tee")
                      .Line(".Fine [Fog]")
                      .Key(".FUNC", "EXP")
                      .Line(".UNKNOWN = 1")
                      .Str(),
                  {},
                  [](const CHep& h) { EXPECT_EQ(h.m_Weather[0].m_Fog[0].m_nFunc, 0u); }},
        ParseCase{"DirectionalLight",
                  HepText()
                      .Section("Environment")
                      .Item("Directional Light")
                      .Key(".DIR", "0, -2, 0")
                      .Key(".COLOR", "300, 2, 3")
                      .Key(".POS", "1, 2, 3")
                      .Key(".TARGET", "4, 5, 6, 7")
                      .Str(),
                  {TooMany(6)},
                  [](const CHep& h) {
                    // The direction is stored as written, with length 2. Code that needs a unit
                    // vector has to normalise it itself.
                    ExpectVec(h.m_Light.m_vDir, 0.0f, -2.0f, 0.0f);
                    // Colour values wrap to a byte and are not clamped: 300 - 256 = 44.
                    ExpectColor(h.m_Light.m_Color, 44, 2, 3);
                    ExpectVec(h.m_Light.m_vPos, 1.0f, 2.0f, 3.0f);
                    // The fourth value makes the key invalid, so none of its first three values is
                    // stored and the target stays at zero.
                    ExpectVec(h.m_Light.m_vTarget, 0.0f, 0.0f, 0.0f);
                  }},
        ParseCase{"VersionCutToFourAndCompared",
                  HepText::Volume("2.100").Str(),
                  {},
                  [](const CHep& h) { EXPECT_STREQ(h.m_szVersion, "2.10"); }},
        ParseCase{"OtherVersionIsReportedAndStored",
                  HepText::Volume("1.0").Str(),
                  {"error: Hepファイルのversion情報が違います[maingame/hep/t.hep] .VERSION=[1.0]\n"},
                  [](const CHep& h) { EXPECT_STREQ(h.m_szVersion, "1.0"); }},
        ParseCase{"LongVersionNotOfTheFormIsReportedWhole",
                  HepText::Volume("V2.100").Str(),
                  {"error: Hepファイルのversion情報が違います[maingame/hep/t.hep] .VERSION=[V2.100]\n"},
                  [](const CHep& h) { EXPECT_STREQ(h.m_szVersion, "V2.1"); }},
        ParseCase{"TabIsReportedButIsABlank",
                  HepText().Section("Volume").Line("\t.FORMAT = ABC").Str(),
                  {Damaged("\t.FORMAT = ABC")},
                  [](const CHep& h) { EXPECT_STREQ(h.m_szFormat, "ABC"); }},
        ParseCase{
            "CommentsAndQuotes",
            HepText()
                .Section("Volume")
                .Line(".NAME = \"a;b\"")
                .Line(".SEMI = v ; gone")
                .Line("/* a comment")
                .Line("over lines */")
                .Line(".FORMAT =")
                .Str(),
            {Damaged(".NAME = \"a;b\""), Damaged(".NAME = \"a;b\""), Damaged(".NAME = \"a;b\""), Lacking(6)},
            [](const CHep& h) {
              auto values = Entries<HepStringEntry>(h.m_VolumeList);
              ASSERT_EQ(values.size(), 2u);
              EXPECT_STREQ(values[0]->m_pValue, "\"a;b\"");
              EXPECT_STREQ(values[1]->m_pValue, "v");
            }},
        ParseCase{
            "Resources",
            HepText()
                .Section("Resource")
                .Item("Sky")
                .Key(".GPL", "3, sky_a, 7, x12, note")
                .Key(".GPL", "0x10, sky_b, 1, 12")
                .Key(".TPL", "2, tex, 9, 5")
                .Key(".ACT", "-1, anim")
                .Key(".ACT", "4")
                .Line(".BAD = 1")
                .Item("Hep")
                .Key(".GPL", "1, ignored")
                .Item("Obstacle")
                .Key(".TPL", "1, t2")
                .Str(),
            {Lacking(7), Coded(8, "C2002: There is a key which is not defined as an environmental section.")},
            [](const CHep& h) {
              auto gpl = Entries<HepGplEntry>(h.m_Resource[HEP_RES_SKY][HEP_RES_GPL]);
              // The values of a .GPL are id, name, number, sub-id and note, in that order; the
              // second entry leaves out the note.
              ASSERT_EQ(gpl.size(), 2u);
              EXPECT_EQ(gpl[0]->m_nId, 3);
              // 65535 stands for no sub-id. "x12" does not begin with a digit and is treated as
              // absent, although ParseInt alone would read it as 12.
              EXPECT_EQ(gpl[0]->m_nSubId, 65535);
              EXPECT_EQ(gpl[0]->m_nNumber, 7u);
              EXPECT_STREQ(gpl[0]->m_szName, "sky_a");
              EXPECT_STREQ(gpl[0]->m_szText, "note");
              EXPECT_EQ(gpl[1]->m_nId, 16);
              EXPECT_EQ(gpl[1]->m_nSubId, 12);
              EXPECT_STREQ(gpl[1]->m_szText, "");
              auto tpl = Entries<HepTplEntry>(h.m_Resource[HEP_RES_SKY][HEP_RES_TPL]);
              ASSERT_EQ(tpl.size(), 1u);
              EXPECT_EQ(tpl[0]->m_nSubId, 5);
              auto act = Entries<HepActEntry>(h.m_Resource[HEP_RES_SKY][HEP_RES_ACT]);
              ASSERT_EQ(act.size(), 1u);
              // The id -1 is held in 16 bits and reads back as 65535.
              EXPECT_EQ(act[0]->m_nId, 65535);
              // The number was left out, so it is 0. The other .ACT, "4", lacks its name; it is
              // reported and adds no entry, which keeps the list at one.
              EXPECT_EQ(act[0]->m_nNumber, 0u);
              // The Hep item takes no resources: its .GPL is dropped in silence, and this makes
              // sure that it did not end up under the first resource item.
              EXPECT_EQ(h.m_Resource[HEP_RES_COURSE][HEP_RES_GPL].count, 0);
              EXPECT_EQ(h.m_Resource[HEP_RES_OBSTACLE][HEP_RES_TPL].count, 1);
            }},
        ParseCase{"Objects",
                  HepText()
                      .Section("Design")
                      .List("Object")
                      .Key(".POS", "9, 9, 9")
                      .Line(".Object")
                      .Key(".POS", "1, 2, 3")
                      .Key(".GPL", "4")
                      .Key(".ROT", "10, 20, 30")
                      .Key(".SCL", "1, 1, 1")
                      .Line(".Object")
                      .Key(".TPL", "5, 6")
                      .Key(".ROT", "0, 0, 0.5, 1")
                      .Line(".Object")
                      .Key(".ACT", "")
                      .Line(".WHAT = 1")
                      .Str(),
                  {TooMany(10), "error: 回転にクオータニオンを指定しています[maingame/hep/t.hep]\n",
                   Lacking(13), Coded(14, "C2003: There is a key which is not in a design section.")},
                  [](const CHep& h) {
                    auto objects = Entries<HepObject>(h.m_ObjectList);
                    // The .POS ahead of the first .Object has no object to go to. It is dropped
                    // without a report and creates none.
                    ASSERT_EQ(objects.size(), 3u);
                    ExpectVec(objects[0]->m_vPos, 1.0f, 2.0f, 3.0f);
                    // The resource kind follows from the key used: 0 for .GPL, 1 for .TPL and 2
                    // for .ACT.
                    EXPECT_EQ(objects[0]->m_nResKind, 0u);
                    EXPECT_EQ(objects[0]->m_nResId, 4);
                    EXPECT_EQ(objects[0]->m_nRotKind, 0u);
                    ExpectVec(objects[0]->m_vRot, 10.0f, 20.0f, 30.0f);
                    ExpectVec(objects[0]->m_vScale, 1.0f, 1.0f, 1.0f);
                    EXPECT_EQ(objects[1]->m_nResKind, 1u);  // set even though the id is refused
                    EXPECT_EQ(objects[1]->m_nResId, 65535);
                    // The number of values decides the rotation kind. Three are stored as angles
                    // in m_vRot with kind 0; four are stored as a quaternion in m_vQuat with kind
                    // 1, and are accepted although a report is made.
                    EXPECT_EQ(objects[1]->m_nRotKind, 1u);
                    EXPECT_FLOAT_EQ(objects[1]->m_vQuat.z, 0.5f);
                    EXPECT_FLOAT_EQ(objects[1]->m_vQuat.w, 1.0f);
                    EXPECT_EQ(objects[2]->m_nResKind, 2u);
                    // An empty value is reported as lacking, but the id still becomes 0, unlike
                    // the id with too many values above, which stays at 65535.
                    EXPECT_EQ(objects[2]->m_nResId, 0);
                  }},
        // A Design key where it does not belong is reported like an unknown one, except in the
        // items Tee and ShotPoint0-3, which ignore every key but ".POS".
        ParseCase{"DesignKeysOutOfTheirPlace",
                  HepText()
                      .Section("Design")
                      .Key(".POS", "1, 2, 3")
                      .Item("Course")
                      .Key(".GPL", "4")
                      .List("OB")
                      .Line(".OB")
                      .Key(".GPL", "1")
                      .Key(".POS", "1, 0, 1")
                      .List("CC")
                      .Line(".CC")
                      .Key(".SCL", "1, 1, 1")
                      .Item("Tee")
                      .Key(".GPL", "1")
                      .Str(),
                  {Coded(2, "C2003: There is a key which is not in a design section."),
                   Coded(4, "C2003: There is a key which is not in a design section."),
                   Coded(7, "C2003: There is a key which is not in a design section."),
                   Coded(11, "C2003: There is a key which is not in a design section.")},
                  [](const CHep& h) {
                    auto ob = Entries<HepPolygon>(h.m_OBList);
                    ASSERT_EQ(ob.size(), 1u);
                    // The stray .GPL is reported but does not end the polygon that is open, so the
                    // .POS after it still adds its point.
                    EXPECT_EQ(ob[0]->m_Points.count, 1);
                    // Keys that belong to objects must not create an object when they appear
                    // elsewhere in the design section.
                    EXPECT_EQ(h.m_ObjectList.count, 0);
                    EXPECT_TRUE(CHep::IsFreeSlot(h.m_vTee[0]));
                  }},
        ParseCase{"Polygons",
                  HepText()
                      .Section("Design")
                      .List("OB")
                      .Key(".POS", "9, 9, 9")
                      .Line(".OB")
                      .Key(".POS", "0, 0, 0")
                      .Key(".POS", "1, 0, 0, 1")
                      .Key(".POS", "1, 0, 1, -0x2")
                      .Line(".OB")
                      .Key(".POS", "5, 0, 5")
                      .List("CC")
                      .Line(".CC")
                      .Key(".POS", "1, 2, 3, 4")
                      .List("Object")
                      .Line(".OB")
                      .Key(".POS", "1, 1, 1")
                      .Section("EOF")
                      .Str(),
                  {},
                  [](const CHep& h) {
                    auto ob = Entries<HepPolygon>(h.m_OBList);
                    // There are two polygons, not three: an .OB line inside the Object list opens
                    // none, and the .POS after it is dropped silently. The .POS before the first
                    // .OB is lost in the same way.
                    ASSERT_EQ(ob.size(), 2u);
                    auto first = Entries<HepOBPoint>(ob[0]->m_Points);
                    ASSERT_EQ(first.size(), 3u);
                    // The optional fourth value of an OB point is its pile number, which is 0 when
                    // left out. Signs and hexadecimal combine, so -0x2 gives -2.
                    EXPECT_EQ(first[0]->m_nPile, 0);
                    EXPECT_EQ(first[1]->m_nPile, 1);
                    EXPECT_EQ(first[2]->m_nPile, -2);
                    ExpectVec(first[2]->m_vPos, 1.0f, 0.0f, 1.0f);
                    // The second .OB line closes the first polygon and starts a new one, so the
                    // single point after it is counted here and not as a fourth point of the
                    // first.
                    EXPECT_EQ(ob[1]->m_Points.count, 1);
                    auto cc = Entries<HepPolygon>(h.m_CCList);
                    ASSERT_EQ(cc.size(), 1u);
                    auto points = Entries<HepCCPoint>(cc[0]->m_Points);
                    ASSERT_EQ(points.size(), 1u);
                    // A CC point also tolerates a fourth value, but has no use for it; no report
                    // is made, unlike for a tee.
                    ExpectVec(points[0]->m_vPos, 1.0f, 2.0f, 3.0f);
                  }},
        ParseCase{"PendingPolygonClosedByTheEndOfTheText",
                  HepText().Section("Design").List("CC").Line(".CC").Key(".POS", "1, 2, 3").Str(),
                  {},
                  [](const CHep& h) { EXPECT_EQ(h.m_CCList.count, 1); }},
        ParseCase{"UnknownItemsAndLists",
                  HepText()
                      .Item("Nothing")
                      .List("Nothing")
                      .Section("Bogus")
                      .Item("Nothing")
                      .Section("Design")
                      .Item("Nothing")
                      .List("Nothing")
                      .Line(".FORMAT = key before")
                      .Str(),
                  {Coded(1, "C5001: An item is in the place which is not in a section."),
                   Coded(2, "C5002: A list is in the place which is not in a section."),
                   Coded(4, "C5001: An item is in the place which is not in a section."),
                   Coded(6, "C5001: An item is in the place which is not in a Design section."),
                   Coded(7, "C5002: A list is in the place which is not in a Design section."),
                   Coded(8, "C2003: There is a key which is not in a design section.")},
                  nullptr},
        ParseCase{"KeyBeforeAnySectionIsDropped",
                  HepText().Line(".FORMAT = ABC").Str(),
                  {},
                  [](const CHep& h) { EXPECT_STREQ(h.m_szFormat, "HEP"); }},
        ParseCase{
            "OverLongLineIsIgnoredWithAReport",
            HepText().Section("Volume").Line(".FORMAT = " + std::string(600, 'L')).Line(".FORMAT = OK").Str(),
            {"error: maingame/hep/t.hep(2): error: A line longer than 511 bytes is ignored.\n\n"},
            [](const CHep& h) { EXPECT_STREQ(h.m_szFormat, "OK"); }},
        ParseCase{"LineOf511BytesIsRead",
                  HepText().Section("Volume").Line(".X = " + std::string(506, 'v')).Str(),
                  {},
                  [](const CHep& h) {
                    // The key, the blanks and the equals sign take 5 bytes, and 5 + 506 = 511, the
                    // longest line still read. Volume values are not cut at 127 characters as
                    // resource names are.
                    auto values = Entries<HepStringEntry>(h.m_VolumeList);
                    ASSERT_EQ(values.size(), 1u);
                    EXPECT_EQ(std::string(values[0]->m_pValue), std::string(506, 'v'));
                  }},
        ParseCase{"OverLongNamesAndTextsAreCut",
                  HepText()
                      .Section("Resource")
                      .Item("Course")
                      .Key(".GPL", "1, " + kLong200 + ", 0, 0, " + kLong200)
                      .Key(".TPL", "1, " + kLong200)
                      .Key(".ACT", "1, " + kLong200)
                      .Str(),
                  {"error: maingame/hep/t.hep(3): error: A value longer than 127 characters is cut.\n\n",
                   "error: maingame/hep/t.hep(3): error: A value longer than 63 characters is cut.\n\n",
                   "error: maingame/hep/t.hep(4): error: A value longer than 127 characters is cut.\n\n",
                   "error: maingame/hep/t.hep(5): error: A value longer than 127 characters is cut.\n\n"},
                  [](const CHep& h) {
                    // An over-long value is shortened and its entry kept, with one report for each
                    // cut. The .GPL line therefore reports twice, first for the name and then for
                    // the note.
                    auto gpl = Entries<HepGplEntry>(h.m_Resource[0][HEP_RES_GPL]);
                    ASSERT_EQ(gpl.size(), 1u);
                    EXPECT_EQ(std::string(gpl[0]->m_szName), std::string(127, 'n'));
                    EXPECT_EQ(std::string(gpl[0]->m_szText), std::string(63, 'n'));
                    auto act = Entries<HepActEntry>(h.m_Resource[0][HEP_RES_ACT]);
                    ASSERT_EQ(act.size(), 1u);
                    EXPECT_EQ(std::string(act[0]->m_szName), std::string(127, 'n'));
                  }}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

struct IntCase {
  const char* text;
  int32_t value;
};

// ParseInt never fails: it skips characters it cannot use and goes on. "1a2" gives 12, "1.5" gives
// 15 and an empty text gives 0. A minus sign counts wherever it stands, so "12-" is -12. The
// prefix must be a small x: in "0X1F" the X and the F are skipped, which leaves 01.
TEST(Hep, ParseIntForms) {
  // The last value is 2 to the power of 32, plus 1. It wraps around to 1 instead of stopping at
  // the largest integer.
  const IntCase cases[] = {{"0x1F", 31}, {"0xff", 255}, {"0x", 0},        {"0xg1", 1}, {"-12", -12},
                           {"12-", -12}, {"05", 5},     {"1a2", 12},      {"", 0},     {"x12", 12},
                           {"0X1F", 1},  {"1.5", 15},   {"4294967297", 1}};
  for (const IntCase& c : cases) EXPECT_EQ(CHep::ParseInt(c.text), c.value) << c.text;
}

TEST(Hep, ParseClearsTheLastDescriptionButKeepsFormatAndWeather) {
  CHep hep;
  // Fills one thing of each kind, so that the second parse shows which are cleared. The text ends
  // with an object still open, which the end of the text must close.
  Parse(hep, HepText::Volume("2.10")
                 .Key(".EXTRA", "1")
                 .Section("Environment")
                 .Item("Fine")
                 .Line(".Fine [Fog]")
                 .Key(".FUNC", "LINEAR")
                 .Item("Directional Light")
                 .Key(".TARGET", "1, 1, 1")
                 .Key(".POS", "2, 2, 2")
                 .Append(Design("Tee"))
                 .Key(".POS", "1, 1, 1")
                 .List("Object")
                 .Line(".Object")
                 .Str());
  // The empty text sets nothing, so whatever differs afterwards was cleared by Parse itself.
  Parse(hep, "");
  EXPECT_EQ(hep.m_VolumeList.count, 0);
  EXPECT_EQ(hep.m_ObjectList.count, 0);
  EXPECT_TRUE(CHep::IsFreeSlot(hep.m_vTee[0]));
  // A text without a .VERSION leaves the version of the one before in place, so the field does not
  // prove what the current text said.
  EXPECT_STREQ(hep.m_szVersion, "2.10");
  // LINEAR is function 1. Fog settings carry over between parses of the same object; a caller who
  // wants the defaults needs a new CHep.
  EXPECT_EQ(hep.m_Weather[HEP_FINE].m_Fog[0].m_nFunc, 1u);
  ExpectVec(hep.m_Light.m_vTarget, 1.0f, 1.0f, 1.0f);
  // The light is reset in part: its position returns to zero while its target keeps the earlier
  // value.
  ExpectVec(hep.m_Light.m_vPos, 0.0f, 0.0f, 0.0f);
}

}  // namespace
