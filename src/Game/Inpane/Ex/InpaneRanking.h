#pragma once
// The tournament's leader board: the tournament's name, ten rows of the field with place, name,
// score and holes played, place-change arrows, qualifying colours, the scroll signs and the entry
// conditions or the next reward; the player scrolls it and flips to the score card.
#include <cstdint>

#include "Game/Inpane/InpaneCore.h"

class CInpaneRanking : public CInpaneCore {
 public:
  static constexpr int kSprites = 23;
  static constexpr int kRows = 10;

  CInpaneRanking();
  ~CInpaneRanking() override;

  void Load() override;
  void Show() override;
  void Hide() override;
  void Open() override;
  void OpeningStep() override;
  void OpenTick() override;
  void Close() override;
  void ClosingStep() override { CommonClosingStep(); }
  void Animate(bool closing) override;
  bool IsAnimDone() override;
  void Refresh() override;
  bool IsRequestSet() override { return m_bBoardSwitch != 0; }

  // Entrants of the field (held within the field's room).
  static int FieldSize();
  // The entrant at order position i, or -1 past the field.
  static int EntrantAt(int i);
  void DrawRows();
  void DrawClearInfo();

  std::int32_t m_nScroll = 0;
  std::int32_t m_nScrollMax = 0;
  std::int32_t m_nBlink = 0;
  std::uint8_t m_bBoardSwitch = 0;
};

CInpaneCore* InpaneRanking_Make();
