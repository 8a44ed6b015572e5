#pragma once
// A custom golfer's growth points and how a visit spends them: seven columns of at most 60, the
// points earned by its stars (plus 10) against the points word, the animated count-up of the shown
// values, and the shot values the golfer would have. Both growth screens (the club house's set-up and
// the one after a round) keep one of these.
#include <cstdint>

class CSaveData;

struct GrowthCountUp {
  float inStart, outStart, remaining, duration;
};

// The eight shot values: P0-P5 (the bar rows), P6 the capacity, then the drive distance.
struct GrowthShotValues {
  std::int32_t v[8];
};

class CharGrowth {
 public:
  static constexpr int kColumns = 7;
  static constexpr int kMax = 60;
  static constexpr int kStartPoints = 10;
  // Screen column -> growth word: columns 3 and 4 take the fifth and the fourth word.
  static constexpr int kWord[kColumns] = {0, 1, 2, 4, 3, 5, 6};

  // Reads the golfer at the start of a visit: the stored values (shown 0, nothing added), the points
  // earned and spent, the count-up records. An id without a custom slot reads -1 values and 0 points.
  void Read(const CSaveData& save, int id);
  // One point onto (add) or back from the column: true when it moved.
  bool ChangePoint(int column, bool add);
  // Back to the entry values in the save block and in the bookkeeping.
  void Undo(CSaveData& save);
  // Leaving: with yes the points word takes what was spent; the growth words take shown + added.
  void Commit(CSaveData& save, bool yes);
  // The shot values without items and with the four given items, computed on the growth words as
  // they would be with the added points; the stored words are back in place before it returns. With
  // followPoints (the screen after a round) the points word follows the points added meanwhile.
  void CalcParams(CSaveData& save, const std::int16_t items[4], GrowthShotValues* without,
                  GrowthShotValues* with, bool followPoints);
  void ResetCountUp();
  // One call of the count-up (direction 0 in, 1 out) at screen frame f.
  void CountUp(int frame, int direction);

  bool HasSlot() const { return m_bSlot; }
  int Spent() const { return m_nEarned - m_nAvailable; }

  std::int32_t m_nId = -1;
  bool m_bSlot = false;
  std::int32_t m_anValue[kColumns] = {};
  std::int32_t m_anShown[kColumns] = {};
  std::int32_t m_anAdded[kColumns] = {};
  GrowthCountUp m_aCountUp[kColumns] = {};
  std::int32_t m_nEarned = 0;
  std::int32_t m_nAvailable = 0;
  std::int32_t m_nSpentAtEntry = 0;

 private:
  void WriteWords(CSaveData& save, const std::int32_t* values) const;
};

// Points earned: the golfer's set star bytes plus the 10 every custom golfer starts with; 0 without slot.
int Growth_Earned(const CSaveData& save, int id);
// Grade of a shot parameter: 0 up to 75, one more for each further 10, at most 7.
int GetParamGrade(int value);
// The letter of a shot value's grade 0-7 (GetParamGrade): F, E, D, C, B, A, S, T.
char Growth_GradeLetter(int grade);
// Length in pixels of a shot-parameter bar: (v - 50) x 1.6 within 0-116.
float Growth_ParamBar(int value);
// The level shown: points word / 10 + 1, at most 99.
int Growth_LevelShown(int pointsWord);
// The drive distance as shown: yards "%dY" (rounded) for units 0, metres "%dM" for units 1.
void Growth_DistanceText(float metres, int units, char* out, int size);

// The three bars of a column (points 20t .. 20t + 19 each, one segment per two points).
struct GrowthBar {
  std::int32_t blue;    // segments of the shown value
  std::int32_t orange;  // segments of the points added on top
  std::int32_t red;     // whole bar in red
};
void Growth_ColumnBars(int value, int shown, int added, GrowthBar out[3]);

// A glyph table row: character, texel u, v, width, height.
struct GrowthGlyph {
  char c;
  std::int16_t u, v;
  std::uint8_t w, h;
};
struct GrowthGlyphTable {
  const GrowthGlyph* glyphs;
  int count;
};
extern const GrowthGlyphTable GrowthNumbers, GrowthRanks, GrowthValues;

// One laid quad: screen corners and texture coordinates.
struct GrowthQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};
// Lays text from x (alignment 0 left, 1 centre, 2 right of x) into quads[first..]; characters not in
// the table are skipped; stops at capacity. Returns first + the quads laid.
int Growth_PutGlyphString(const GrowthGlyphTable& table, GrowthQuad* quads, int capacity, float x, float y,
                          const char* text, int first, int alignment, float scale, float texWidth,
                          float texHeight);
