#pragma once
// The hole pane of the aiming screen: upper left, inside a frame, the hole's number, its par and its
// length in the chosen unit; upper right the wind's speed and a small 3D arrow that turns with the
// view. It reads the current hole from the game state every frame.
#include <cstdint>

#include "Game/Inpane/InpaneCore.h"
#include "Game/Inpane/WindArrow.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Scene/StateNodes.h"

class CMenuPoly;

class CInpaneHole : public CInpaneCore {
 public:
  static constexpr int kPolys = 3;
  enum { POLY_WIND, POLY_HOLE_DATA, POLY_HOLE_NUMBER };

  CInpaneHole();
  ~CInpaneHole() override;

  void Load() override;
  void Show() override;
  void Hide() override;
  void Open() override;
  void OpeningStep() override { CommonOpeningStep(); }
  void Close() override;
  void ClosingStep() override { HidingClosingStep(); }
  void Animate(bool closing) override;
  bool IsAnimDone() override;
  void Refresh() override;

  void ResetSlides();
  void PlaceFrame(std::int16_t i);
  void UpdateWindArrow();
  void UpdateTexts();
  // The writers of the pane's two fonts: the big hole digits and the small par and length font.
  int PutBigDigits(CMenuPoly* prim, float x, float y, const char* text, int first, int align, float scale,
                   int fixedOne);
  int PutSmallText(CMenuPoly* prim, float x, float y, const char* text, int first, int align, float scale,
                   int fixedOne);

  CModelNodeEx m_WindModel;
  COffsetNode m_WindOfsNode;
  // Kept at (0, 0) and drawn after the arrow: the offset goes back to normal.
  COffsetNode m_WindEndNode;
  WindArrowAnim m_WindAnim;
};

CInpaneCore* InpaneHole_Make();
