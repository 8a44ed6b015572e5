#pragma once
// The score card: the front nine above and the back nine below, with hole numbers, pars, a row per
// player (or a line per team) and the half and round totals; the body by game mode (single, several
// players, teams, match, sudden death), the result-symbol view, the custom golfer's stars, and the
// buttons that close it, ask for the ranking or toggle the view.
#include <cstdint>

#include "Game/Inpane/InpaneCore.h"

class CInpaneScoreCard : public CInpaneCore {
 public:
  static constexpr int kSprites = 3;
  static constexpr int kPolys = 16;

  CInpaneScoreCard();
  ~CInpaneScoreCard() override;

  void Load() override;
  void Show() override;
  void Hide() override;
  void Open() override;
  void OpeningStep() override { CommonOpeningStep(); }
  void OpenTick() override;
  void Close() override;
  void ClosingStep() override;
  void Animate(bool closing) override;
  bool IsAnimDone() override;
  void Refresh() override;
  bool IsRequestSet() override { return m_bRankingRequest != 0; }
  void MarkNewStar() override {
    m_bStarJingle = 1;
    m_bNewStar = 1;
  }

  void ResetSlides();
  // The top-left of primitive item i where it stands now.
  InpaneVec2 ItemPos(int i) const;
  void DrawFrame(int block);
  void DrawBody();
  void DrawSingleCard(bool several);
  void DrawTeamCard();
  void DrawMatchCard();
  void DrawSuddenDeathCard();
  void DrawNames(int rows);
  // Row r's stripe parts A and C in `side`, B white.
  void SetStripe(int block, int r, std::uint32_t side);
  // The symbol of d in a cell of row r (offset o) for hole column i; rgba 0 hides it.
  void PutSymbol(int block, int r, int i, int d, std::uint32_t rgba, float o = 0.0f);
  void HideSymbols(int block, int r);
  void DrawStars();

  std::int32_t m_bMarkView = 0;
  std::int32_t m_bRankingRequest = 0;
  std::uint8_t m_bStarJingle = 0;
  std::uint8_t m_bNewStar = 0;
  // The fifth frame piece (TOTAL or HC column) per block.
  bool m_bFifth[2] = {};
};

CInpaneCore* InpaneScoreCard_Make();
