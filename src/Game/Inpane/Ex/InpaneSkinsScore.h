#pragma once
// The skins match's board: a coloured window per player with face, name and points won, and the pot
// the next hole is worth; closed by the player or, with computers only, by itself.
#include <cstdint>

#include "Game/Inpane/InpaneCore.h"

struct TexRecord;

class CInpaneSkinsScore : public CInpaneCore {
 public:
  static constexpr int kSprites = 10;
  static constexpr int kPolys = 3;

  // Sets a round's number of holes other than 3, 6, 9 or 18 to 18.
  CInpaneSkinsScore();
  ~CInpaneSkinsScore() override;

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

  void DrawScores();
  // Lays a text of the data font out into a primitive; returns the next free quad.
  int PutDataText(CMenuPoly* prim, float x, float y, const char* text, int first, int align, float scale,
                  bool fixedOne);

  TexRecord* m_pFaceTex[4] = {};
};

CInpaneCore* InpaneSkinsScore_Make();
