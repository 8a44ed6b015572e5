#pragma once
// The rank-panel result screens of stroke play, skins and sudden death: one panel per player in
// rank order with face, rank badge, big rank digit, name and a second line; confirming leads on.
// The family differs only in its title, the value it ranks by and the second line.
#include <cstddef>
#include <cstdint>

#include "Game/Result/ResultCore.h"
#include "Game/Result/ResultRankOrder.h"

// The cell of the big-letter page that draws rank digit 1-4.
struct ResultRankDigitCell {
  std::int16_t u, v;
  std::uint8_t width, height;
};
ResultRankDigitCell ResultRank_DigitCell(int digit);
// The badge and digit colour of a rank: cycling colours 1-3, then light grey.
std::uint32_t ResultRank_Color(int rank);

class CResultRankPanels : public CResultCore {
 public:
  static constexpr int kSpriteCount = 13;
  static constexpr int kPanel = 1, kBadge = 5, kFace = 9;
  static constexpr int kPlacements = 8;
  static constexpr int kDigitSlots = 4;

  ~CResultRankPanels() override;

  void Load() override;
  void Show() override { StandardShow(); }
  void Hide() override { StandardHide(); }
  void Open() override;
  void OpenTick() override;
  void Close() override { StandardClose(); }
  void Animate(int direction) override { StandardAnimate(direction); }
  bool IsAnimDone() override { return StandardIsAnimDone(); }
  void Refresh() override;

  int PlayerCount() const;

  ResultRankOrder m_Order;
  TexRecord* m_pFace[kResultRankPlayers] = {};

 protected:
  // The title's texture and its width on the page.
  CResultRankPanels(const char* title, int titleWidth);
  // The value player i is ranked by and which way it wins.
  virtual std::int32_t RankValue(int player) const = 0;
  virtual bool LowerWins() const = 0;
  // The second text line of player i (empty for none).
  virtual void SecondLine(int player, char* out, std::size_t size) const = 0;
  // The screen asked for when confirmed.
  virtual int NextScreen() const = 0;

 private:
  const char* m_szTitle;
  int m_nTitleWidth;
};
