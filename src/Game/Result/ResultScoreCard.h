#pragma once
// The score card: the first result screen of most modes. Holes 1-9 above, 10-18 below, a row per
// player (or side), par and stroke-index rows, numbers or marks against par (button 4 switches),
// totals, in five layouts by game mode. Confirming names the mode's next screen.
#include <cstddef>
#include <cstdint>

#include "Game/Result/ResultCore.h"

// The card layout of a mode: 'A' one golfer, 'B' players, 'C' match, 'D' sides, 'E' play-off; 0
// for modes without a card.
char ResultScoreCard_Layout(int mode, int players);
// The screen confirming leads to.
int ResultScoreCard_NextScreen(int mode, int players, int course, bool firstShow);
// Modes whose card always shows marks.
bool ResultScoreCard_MarksOnly(int mode);
// One mark cell: d clamped to -2..2, its u range on the mark strip and its colour.
struct ResultScoreMark {
  int d;
  float u0, u1, v0, v1;
  std::uint32_t color;
};
ResultScoreMark ResultScoreCard_Mark(int d);
// "±0", "+3", "-2".
void ResultScoreCard_TotalText(int total, char* out, std::size_t size);
// "3UP", "EVEN", "2DOWN".
void ResultScoreCard_StatusText(int status, char* out, std::size_t size);
// The label of card row `row` when no player takes it: "", "BIRDIE", "EAGLE", "HDCP".
const char* ResultScoreCard_Label(int row);
// Holes with an index below this are shown: the current one only once complete.
int ResultScoreCard_HolesShown();
// Player 0's match standing over the shown holes: won minus lost.
int ResultScoreCard_MatchStatus();

class CResultScoreCard : public CResultCore {
 public:
  static constexpr int kSpriteCount = 2;
  static constexpr int kPolyCount = 16;
  static constexpr int kBack = 0, kFrame = 2, kGrid = 4, kMarkOut = 6, kMarkIn = 10, kStar = 14;
  static constexpr int kRows = 4;

  CResultScoreCard();
  ~CResultScoreCard() override;

  void Load() override;
  void Show() override { StandardShow(); }
  void Hide() override { StandardHide(); }
  void Open() override;
  void OpenTick() override;
  void Close() override { StandardClose(); }
  void Animate(int direction) override { StandardAnimate(direction); }
  bool IsAnimDone() override { return StandardIsAnimDone(); }
  void Refresh() override;

  // 0 numbers, 1 marks against par.
  std::int32_t m_nPage = 0;

 private:
  struct Half {
    int h;       // 0 OUT, 1 IN
    float x, y;  // the half's draw position (top-left screen coordinates)
  };
  Half HalfAt(int h) const;
  void BuildFrame(const Half& half);
  void DrawHeader(const Half& half);
  void DrawRows(const Half& half, char layout);
  void DrawTotals(char layout);
  void DrawStars(const Half& half);
  // Mark row `row` of a half: hole column c's cell at (x, y) in mark m with colour, or hidden.
  void PutMark(const Half& half, int row, int c, float y, const ResultScoreMark& mark, bool visible);
  // Formatted text at (x, y) with an alignment and a colour.
  void Print(float x, float y, int align, std::uint32_t color, const char* format, ...)
      __attribute__((format(printf, 6, 7)));
  int PlayerCount() const;
  char CurrentLayout() const;
};
