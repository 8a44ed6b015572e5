#pragma once
// The hole pane of the aiming screen: upper left, inside a frame, the hole's number, its par and its
// length in the chosen unit; upper right the wind's speed and a small 3D arrow that turns with the
// view. It reads the current hole from the game state every frame.
#include <cstdint>

#include "Game/Inpane/InpaneCore.h"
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

  // The arrow's heading and tilt (radians) for a view: camera 8 lays it flat and turns it with the
  // aim, every other view tilts it 30 degrees and turns it with the view axis (the camera's third
  // row in world space).
  static void ArrowView(int cameraId, float aim, const Vector4& viewAxis, float* heading, float* tilt);

  CModelNodeEx m_WindModel;
  COffsetNode m_WindOfsNode;
  // Kept at (0, 0) and drawn after the arrow: the offset goes back to normal.
  COffsetNode m_WindEndNode;
  float m_fWindPhase = 0.0f;
  std::int32_t m_nWindFrame = 0;
};

CInpaneCore* InpaneHole_Make();
