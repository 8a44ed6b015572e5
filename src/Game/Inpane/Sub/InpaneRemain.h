#pragma once
// The box beside the ball before a shot: the lie's header and name pictures and the remaining
// distance to the pin in the unit of the options. It hangs left or right of the ball's point on the
// screen with an arrow at the ball, or docks low in the middle when the ball is out of the middle
// part of the view; once docked it stays docked for the showing.
#include <cstdint>

#include "Game/Inpane/InpaneCore.h"
#include "qmk/console/VuMath.h"

class CInpaneRemain : public CInpaneCore {
 public:
  static constexpr int kSprites = 5;
  static constexpr int kLies = 13;
  enum { SPRITE_BOTTOM, SPRITE_CENTER, SPRITE_NAME, SPRITE_HEADER, SPRITE_ARROW };
  enum Side { SIDE_DOCKED, SIDE_LEFT, SIDE_RIGHT, SIDE_UNDECIDED };

  CInpaneRemain();
  ~CInpaneRemain() override;

  void Load() override;
  void Show() override;
  void Hide() override;
  void Open() override;
  void OpeningStep() override { CommonOpeningStep(); }
  void OpenTick() override;
  void Close() override;
  void ClosingStep() override { HidingClosingStep(); }
  void Animate(bool closing) override;
  bool IsAnimDone() override;
  void Refresh() override;
  int GetShownFrames() override { return m_nShown; }

  bool IsDone() const { return m_nShown >= 60; }
  void ResetSprite(int i);
  void DrawBox();
  void SetLieTextures();
  int GetLieTexIndex();
  void UpdateSide();
  void DrawDistance(float x, float y);
  int PutRemainText(CMenuPoly* poly, float x, float y, const char* text, int first, int align, float scale,
                    int fixedOne);

  // The picture index (0-12) of a lie kind.
  static int LieTexIndex(int lie);
  // The side for a ball point: docked behind the camera, too high or low, or off the sides.
  static int SideFor(float bx, float by, int w);
  // The distance text of a measured distance, empty for a unit option outside its values.
  static void FormatDistance(char* out, int size, float metres, bool shortUnit);
  // The distance as measured once per showing: held at 999 above 1000, cut to one decimal.
  static float MeasureDistance(const Vector4& pin, const Vector4& ball);

  std::int32_t m_nShown = 60;
  std::int32_t m_nSide = SIDE_UNDECIDED;
  std::int32_t m_nDelay = 0;
  float m_fDistance = -1.0f;
  TexRecord* m_pTopTex[kLies] = {};
  TexRecord* m_pStrTex[kLies] = {};

 private:
  // The ball's point on the screen (centre-origin, y before the drawing offset) and the camera's w;
  // false without a ball or camera.
  bool BallPoint(float* bx, float* by, int* w) const;
};

CInpaneCore* InpaneRemain_Make();
