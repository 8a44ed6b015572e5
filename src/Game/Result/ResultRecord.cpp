// The course records screen.
#include "Game/Result/ResultRecord.h"

#include <cstdio>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/Sound/RoundSoundServices.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

// Shows the stored records of the round's course as two columns of numbers. ResultRecord_Columns
// turns the record into short strings, and RecordGlyphText draws each string as glyph quads in a
// single polygon primitive. Refresh passes one running slot number through the rows of both
// columns, so their order decides which quads they take. The suffix characters in the format
// strings are codes looked up in this table, so a new suffix needs an entry here or it is skipped.
const RecordGlyph kRecordGlyphs[20] = {
    {'0', 0, 0, 0, 14, 18},   {'1', 0, 14, 0, 14, 18},  {'2', 0, 28, 0, 14, 18},  {'3', 0, 42, 0, 14, 18},
    {'4', 0, 56, 0, 14, 18},  {'5', 0, 70, 0, 14, 18},  {'6', 0, 84, 0, 14, 18},  {'7', 0, 98, 0, 14, 18},
    {'8', 0, 112, 0, 14, 18}, {'9', 0, 126, 0, 14, 18}, {'@', 0, 140, 0, 14, 18}, {'+', 0, 140, 0, 14, 13},
    {'-', 0, 154, 0, 14, 18}, {'.', 0, 167, 0, 14, 18}, {'y', 0, 179, 0, 16, 18}, {'m', 0, 192, 0, 16, 18},
    {'f', 0, 208, 0, 16, 18}, {'_', 0, 224, 0, 16, 18}, {'[', 0, 239, 0, 16, 18}, {'s', 0, 0, 20, 16, 4},
};

namespace {

// Stored distances are in metres; 100 m prints as 109.4y.
constexpr float kYards = 1.0936133f;
// A stored 2 m prints as 6.6f.
constexpr float kFeet = 3.28084f;
// Primitive items are placed about the screen's centre, sprites from its top-left corner.
constexpr float kCentreX = 320.0f, kCentreY = 224.0f;

#define WHITE \
  { 255, 255, 255, 255 }
constexpr MenuLayoutEntry kSprites[CResultRecord::kSpriteCount] = {
    {"Record_Title", 0, 16, 202, 32, 3.0f, 10, 30, 10, 0, WHITE},
    {"Record_Course", 0, 123, 264, 32, 3.0f, 10, 10, 10, 0, WHITE},
    {"Record_FrameL", 14, 170, 256, 212, 3.0f, 10, 10, 10, 0, WHITE},
    {"Record_FrameR", 310, 102, 320, 280, 3.0f, 10, 10, 10, 0, WHITE},
};
#undef WHITE
// One entry per row of kSprites, in the same order: the right frame starts 600 to the right, the
// others 600 to the left.
constexpr InpaneVec2 kSpriteStart[CResultRecord::kSpriteCount] = {{-600, 0}, {-600, 0}, {-600, 0}, {600, 0}};
constexpr TextLayoutEntry kTexts[1] = {{"ResultFont", 4.0f, 0x262626FFu}};
// The position counts from the course sprite, not from the screen: Refresh adds it to sprite 1's
// place, so the name slides with its plate.
constexpr ResultTextEntry kPrint[1] = {{0, 1, 0, 32, 4, 10, 20, 10, 0, 0x262626FFu, 0}};
// Primitive 0 is the untextured band that Refresh sizes itself; primitive 1 holds the glyphs of
// both columns in kGlyphSlots quads.
constexpr PolyLayoutEntry kPolys[CResultRecord::kPolyCount] = {
    {nullptr, 0, 118, 300, 42, 2.9f, 10, 20, 10, 0, 0x00000060u, 6, 1},
    {"Record_Font", 0, 0, 256, 32, 3.5f, 10, 10, 10, 0, 0x000000FFu, 6, CResultRecord::kGlyphSlots},
};
// The glyph primitive gets no slide of its own, because its glyphs are placed from the frame
// sprites' moving offsets.
constexpr InpaneVec2 kPolyStart[CResultRecord::kPolyCount] = {{-400, 0}, {0, 0}};

const RecordGlyph* FindGlyph(char c) {
  for (const RecordGlyph& g : kRecordGlyphs)
    if (g.code == c) return &g;
  return nullptr;
}

// Part of a whole in per cent; 0 when either is 0.
double Percent(std::int64_t part, std::int64_t whole) {
  // Guards the division for a record without holes or attempts.
  if (part == 0 || whole == 0) return 0.0;
  // 7 of 18 gives 38.89, which "%3.1f" prints as 38.9.
  return static_cast<double>(part) * 100.0 / static_cast<double>(whole);
}

// The flag decides which unit besides metres is accepted: yards (0) for long distances, feet (2)
// for short ones. Feet asked for a long distance, or yards for a short one, ends in the empty
// string.
void Distance(char* out, float metres, int unit, bool longUnit) {
  if (longUnit && unit == 0)
    std::snprintf(out, kRecordTextSize, "%3.1fy", static_cast<double>(metres * kYards));
  else if (unit == 1)
    std::snprintf(out, kRecordTextSize, "%3.1fm", static_cast<double>(metres));
  else if (!longUnit && unit == 2)
    std::snprintf(out, kRecordTextSize, "%3.1ff", static_cast<double>(metres * kFeet));
  else
    out[0] = '\0';
}

}  // namespace

// Works in two passes, since centred and right-aligned text needs the total width before the first
// glyph can be placed. The result is the next free slot, which the caller hands in as `first` for
// the next string.
int RecordGlyphText(CMenuPoly* prim, float x, float y, const char* text, int first, int align, float scale) {
  if (!prim || !text || first < 0) return first;
  const auto slots = static_cast<int>(prim->m_nPrimCount);
  const RecordGlyph* glyphs[CResultRecord::kGlyphSlots];
  int n = 0;
  float total = 0.0f;
  // Two limits apply: the primitive's own slots, counted from `first`, and the size of the local
  // glyph array.
  for (const char* p = text; *p && first + n < slots && n < CResultRecord::kGlyphSlots; ++p) {
    const RecordGlyph* g = FindGlyph(*p);
    // A skipped character takes neither a slot nor any width.
    if (!g) continue;
    glyphs[n++] = g;
    total += static_cast<float>(g->width) * scale;
  }
  const TexRecord* texture = prim->GetTexture();
  const float w = TexRecord_GetTexWidth(texture, 256.0f);
  const float h = TexRecord_GetTexHeight(texture, 32.0f);
  // "12s" is 14 + 14 + 16 = 44 wide, so right-aligned at x = 100 it starts at 56.
  float left = align == 1 ? x - total * 0.5f : align == 2 ? x - total : x;
  for (int k = 0; k < n; ++k) {
    const RecordGlyph& g = *glyphs[k];
    const auto q = static_cast<std::uint32_t>(first + k);
    const float p0[3] = {left, y, kInpaneDepth};
    const float p1[3] = {left + g.width * scale, y + g.height * scale, kInpaneDepth};
    // Glyph cells are in texels and are divided by the page size here. The half texel keeps the
    // near edge from blending with the neighbouring cell.
    const float uv0[2] = {(g.u + 0.5f) / w, (g.v + 0.5f) / h};
    const float uv1[2] = {(static_cast<float>(g.u) + g.width) / w, (static_cast<float>(g.v) + g.height) / h};
    // Slot q owns vertices 2q and 2q + 1, the opposite corners of its quad.
    prim->SetXYZ(2 * q, p0);
    prim->SetXYZ(2 * q + 1, p1);
    prim->SetUV(2 * q, uv0);
    prim->SetUV(2 * q + 1, uv1);
    left += g.width * scale;
  }
  // The count covers every slot up to the end of this string, so strings must be written in rising
  // slot order; a later call with a lower `first` would cut off what follows it.
  prim->m_nDrawCount = first + n;
  return first + n;
}

void ResultRecord_Columns(const CourseRecord& r, int shortUnit, int longUnit,
                          char left[kRecordLeftRows][kRecordTextSize],
                          char right[kRecordRightRows][kRecordTextSize]) {
  // Without a round there is nothing to average, so fixed placeholders are written and the
  // statistics are not read.
  if (r.m_nRounds == 0) {
    for (int row = 0; row < kRecordLeftRows; ++row) {
      const bool zero = row == 0 || row == 1 || row == 6 || row == 8;
      std::snprintf(left[row], kRecordTextSize, "%s", zero ? "0s" : "---.-s");
    }
    for (int row = 0; row < kRecordRightRows; ++row) std::snprintf(right[row], kRecordTextSize, "0");
    return;
  }
  const std::int32_t* sum = r.m_anStatSum;
  std::snprintf(left[0], kRecordTextSize, "%d[", r.m_nRounds);
  // A positive total gets an explicit plus, a negative one brings its own minus from %d, and zero
  // is led by the '@' glyph: "+3s", "-2s", "@0s".
  if (r.m_nBestTotal > 0)
    std::snprintf(left[1], kRecordTextSize, "+%ds", r.m_nBestTotal);
  else if (r.m_nBestTotal == 0)
    std::snprintf(left[1], kRecordTextSize, "@%ds", 0);
  else
    std::snprintf(left[1], kRecordTextSize, "%ds", r.m_nBestTotal);
  std::snprintf(left[2], kRecordTextSize, "%3.1fs", static_cast<double>(r.m_fAverageTotal));
  // Row 3 follows the short unit, rows 4 and 5 the long one.
  Distance(left[3], r.m_afStat[2], shortUnit, false);
  Distance(left[4], r.m_afStat[0], longUnit, true);
  Distance(left[5], r.m_afStat[3], longUnit, true);
  // Row 6 drops the remainder before printing; rows 7 and 10 keep the fraction.
  const std::int64_t holes = r.m_nHoles;
  // Widened to 64 bits before the multiplication by 100. With 7 of 18 the integer division gives
  // 38, so the row reads 38.0 where Percent would give 38.9.
  const std::int64_t whole =
      (sum[0] == 0 || holes == 0) ? 0 : static_cast<std::int64_t>(sum[0]) * 100 / holes;
  std::snprintf(left[6], kRecordTextSize, "%3.1f_", static_cast<double>(whole));
  std::snprintf(left[7], kRecordTextSize, "%3.1f_", Percent(sum[1], holes));
  std::snprintf(left[8], kRecordTextSize, "%d[", sum[2]);
  std::snprintf(left[9], kRecordTextSize, "%2.2f[", static_cast<double>(r.m_fPuttsPerHole));
  // The base here is sum[3], not the number of holes.
  std::snprintf(left[10], kRecordTextSize, "%3.1f_", Percent(sum[4], sum[3]));
  std::int64_t counted = 0;
  // Seven counters are printed as they are and added up for the last row.
  for (int k = 0; k < 7; ++k) {
    std::snprintf(right[k], kRecordTextSize, "%d", sum[5 + k]);
    counted += sum[5 + k];
  }
  // The last row is the remainder: 36 holes with 34 counted above leave 2.
  std::snprintf(right[7], kRecordTextSize, "%lld", static_cast<long long>(holes - counted));
}

CResultRecord::CResultRecord() {
  Layout layout;
  layout.sprites = kSprites;
  layout.spriteStart = kSpriteStart;
  layout.spriteCount = kSpriteCount;
  layout.textItems = 1;
  layout.texts = kPrint;
  layout.textCount = 1;
  layout.polys = kPolys;
  layout.polyStart = kPolyStart;
  layout.polyCount = kPolyCount;
  AllocItems(layout);
}

// The base class is destroyed after this body, so the texture arrays can still be read here.
CResultRecord::~CResultRecord() {
  for (int i = 0; i < kSpriteCount; ++i) Texture_Release(m_pSpriteTex[i]);
  for (int i = 0; i < kPolyCount; ++i) Texture_Release(m_pPolyTex[i]);
}

void CResultRecord::Load() {
  CInpaneCore::SetupSprites(m_pSprite, m_pSpriteTex, kSprites, 0, kSpriteCount);
  SetupTexts(m_pText, kTexts, 0, 1);
  SetupPolys(m_pPoly, m_pPolyTex, kPolys, 0, kPolyCount);
}

// The voice sits behind the finished test, so it is requested on the step that opens the screen
// and not while the items still slide.
void CResultRecord::OpeningStep() {
  Animate(0);
  ++m_nFrame;
  if (!IsAnimDone()) return;
  m_nState = STATE_OPEN;
  GameVoice_Random();
}

void CResultRecord::OpenTick() {
  // Comparing with 1 reacts to the first frame of a press, so a button that stays held does not
  // count again.
  if (GetPadButtonFrames(7) != 1) return;
  m_nState = STATE_CLOSING;
  Close();
  m_nNextScreen = RESULT_GET;
  GameSe_Play(1, 3, 0);
}

// Rebuilds positions and glyphs from the current slide offsets on each call, so the numbers travel
// with their frames.
void CResultRecord::Refresh() {
  if (!m_bAttached) return;
  for (int i = 0; i < kSpriteCount; ++i) PlaceSprite(i);
  const CRoundState& round = g_pGameState->m_Round;
  const float nameX = SpriteX(1) + m_pSpriteOfs[1].x + kPrint[0].x;
  const float nameY = SpriteY(1) + m_pSpriteOfs[1].y + kPrint[0].y;
  const char* course = round.m_ucCourse < 7 ? MasterData::GetCourseName(round.m_ucCourse) : nullptr;
  PrintText(this, &m_pText[0], &kPrint[0], nameX, nameY, "%s", course ? course : "");
  // With no offset the band's corners (0, 118) and (300, 160) become (-320, -106) and (-20, -64)
  // about the centre.
  const float px = kPolys[0].x + m_pPolyOfs[0].x - kCentreX, py = kPolys[0].y + m_pPolyOfs[0].y - kCentreY;
  const float p0[3] = {px, py, kInpaneDepth};
  const float p1[3] = {px + kPolys[0].width, py + kPolys[0].height, kInpaneDepth};
  m_pPoly[0].SetXYZ(0, p0);
  m_pPoly[0].SetXYZ(1, p1);
  // A course id past the stock courses has no record to show.
  if (round.m_ucCourse >= 7) {
    // Drops glyphs left from an earlier refresh.
    m_pPoly[1].m_nDrawCount = 0;
    return;
  }
  const CourseRecord& record = *g_pGameState->m_SaveData.GetRecord(round.m_ucCourse);
  const SaveOptions& options = g_pGameState->m_SaveData.m_Options;
  char left[kRecordLeftRows][kRecordTextSize];
  char right[kRecordRightRows][kRecordTextSize];
  ResultRecord_Columns(record, options.m_ucPuttUnit, options.m_ucShotUnit, left, right);
  // Shared by both columns: the right one continues in the slot after the left one's last glyph.
  int slot = 0;
  // The 218 leads to the right edge of the numbers, which are right-aligned and grow leftwards.
  // Rows are 23 apart, so the eleventh lies 230 below the first.
  const float lx = SpriteX(2) + m_pSpriteOfs[2].x + 218.0f - kCentreX;
  const float ly = SpriteY(2) + m_pSpriteOfs[2].y + 28.0f - kCentreY;
  for (int row = 0; row < kRecordLeftRows; ++row)
    slot = RecordGlyphText(&m_pPoly[1], lx, ly + 23.0f * row, left[row], slot, 2, 1.0f);
  const float rx = SpriteX(3) + m_pSpriteOfs[3].x + 306.0f - kCentreX;
  const float ry = SpriteY(3) + m_pSpriteOfs[3].y + 28.0f - kCentreY;
  for (int row = 0; row < kRecordRightRows; ++row)
    slot = RecordGlyphText(&m_pPoly[1], rx, ry + 23.0f * row, right[row], slot, 2, 1.0f);
  m_pPoly[1].m_nDrawCount = slot;
}
