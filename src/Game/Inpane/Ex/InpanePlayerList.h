#pragma once
// The players of a round, one line of standing each, under the game mode's title in big letters:
// the score, the match status, the team totals, the skins points or the survival wins.
#include <cstdint>

#include "Game/Inpane/InpaneCore.h"

class CInpanePlayerList : public CInpaneCore {
 public:
  static constexpr int kBadges = 7;

  CInpanePlayerList();
  ~CInpanePlayerList() override;

  void Load() override;
  void Show() override;
  void Hide() override;
  void Open() override;
  void OpeningStep() override { CommonOpeningStep(); }
  void OpenTick() override {}
  void Close() override;
  void ClosingStep() override;
  void Animate(bool closing) override;
  bool IsAnimDone() override;
  void Refresh() override;
  // 0 shows the list, 1 hides it, other values are only kept.
  void SetListMode(int mode) override;

  void DrawRows();
  void DrawTitle();
  // Badge b with its top-left at (120, y) (x for the team badges), and player p's name beside it.
  void PutBadge(int b, float x, float y);
  void PutName(int p, float y);
  void DrawTeamRows();
  // The title's glyphs as two triangles each; returns the triangle count.
  int PutTitle(const char* text);

  std::int32_t m_nMode = 1;
};

CInpaneCore* InpanePlayerList_Make();
