#pragma once
// The skins score table: the first result screen of a skins match, one window per player with
// face, name and the points won ("%dP" in the data font). Confirming leads to the skins ranking.
#include <cstdint>

#include "Game/Result/ResultCore.h"

class CMenuPoly;

// The data-font string layout: digits, "P" and "." (a "1" in a 19-pixel cell when `ones`); other
// characters are skipped. Writes from glyph slot `first`, nothing when the glyphs would not fit
// the item's slots; the new glyph count.
int ResultSkinsScore_PutDataText(CMenuPoly* prim, float x, float y, const char* text, int first, int align,
                                 float scale, int ones);
// The window slot of a player: with two players the two upper windows.
int ResultSkinsScore_Slot(int player, int players);

class CResultSkinsScore : public CResultCore {
 public:
  static constexpr int kSpriteCount = 10;
  static constexpr int kPolyCount = 3;
  static constexpr int kWindow = 2, kFace = 6;

  CResultSkinsScore();
  ~CResultSkinsScore() override;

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

  TexRecord* m_pFace[4] = {};
};
