#pragma once
// The course's records after a round: the stored statistics of the round's course in two columns of
// numbers in the records glyph font, under the course name. The round updated them before the
// results; this screen only reads them.
#include <cstdint>

#include "Game/Result/ResultCore.h"

struct CourseRecord;

// One glyph of the records font: a character, its cell on "Record_Font" and its size.
struct RecordGlyph {
  char code;
  std::uint8_t unused;
  std::int16_t u, v;
  std::uint8_t width, height;
};
extern const RecordGlyph kRecordGlyphs[20];

// The records glyph string: like the head-up display's glyph strings with the records font, each
// glyph a vertex pair; characters without a glyph are skipped, and a string that would pass the
// primitive's slots is cut there. Alignment 0 left, 1 centre, 2 right edge at x. The new count.
int RecordGlyphText(CMenuPoly* prim, float x, float y, const char* text, int first, int align, float scale);

// The two columns' texts of a record: eleven rows left, eight right. `shortUnit` 1 metres, 2 feet;
// `longUnit` 0 yards, 1 metres; another value leaves its rows empty.
constexpr int kRecordLeftRows = 11;
constexpr int kRecordRightRows = 8;
constexpr int kRecordTextSize = 48;
void ResultRecord_Columns(const CourseRecord& record, int shortUnit, int longUnit,
                          char left[kRecordLeftRows][kRecordTextSize],
                          char right[kRecordRightRows][kRecordTextSize]);

class CResultRecord : public CResultCore {
 public:
  static constexpr int kSpriteCount = 4;
  static constexpr int kPolyCount = 2;
  static constexpr int kGlyphSlots = 128;

  CResultRecord();
  ~CResultRecord() override;

  void Load() override;
  void Show() override { StandardShow(); }
  void Hide() override { StandardHide(); }
  void Open() override { StandardOpen(); }
  void OpeningStep() override;
  void OpenTick() override;
  void Close() override { StandardClose(); }
  void Animate(int direction) override { StandardAnimate(direction); }
  bool IsAnimDone() override { return StandardIsAnimDone(); }
  void Refresh() override;
};
