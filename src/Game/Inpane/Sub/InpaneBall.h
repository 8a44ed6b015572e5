#pragma once
// The lie pane at the lower right of the aiming screen: a model of the ground kind under the ball,
// tilted to the slope and turned with the aim, with the player's ball on it (on a tee on the teeing
// ground); the impact point the spin inputs set with its pulsing ring, the lie's spread as a fan and
// the power range the lie lets through, or after the shot the percentage reached.
#include <cstdint>

#include "Game/Inpane/InpaneCore.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Scene/StateNodes.h"
#include "qmk/console/VuMath.h"

class CMenuPoly;

class CInpaneBall : public CInpaneCore {
 public:
  static constexpr int kSprites = 3;
  static constexpr int kPolys = 2;
  static constexpr int kLieModels = 20;
  static constexpr int kLieKinds = 24;  // kind 24 has no model
  static constexpr int kBalls = 4;
  enum { SPRITE_FRAME, SPRITE_IMPACT, SPRITE_RING };
  enum { POLY_PERCENT, POLY_FAN };

  CInpaneBall();
  ~CInpaneBall() override;

  void Load() override;
  void Reload() override;
  void Show() override;
  void Hide() override;
  void Open() override;
  void OpeningStep() override { CommonOpeningStep(); }
  void OpenTick() override { m_nRingFrame = (m_nRingFrame + 1) % 90; }
  void Close() override;
  // The items end outside the screen and stay attached.
  void ClosingStep() override { CommonClosingStep(); }
  void Animate(bool closing) override;
  bool IsAnimDone() override;
  void Refresh() override;
  void SetPercent(int percent) override { m_nBallPercent = percent; }

  void PlaceFrame();
  void UpdateLieModels();
  const Matrix4& CalcLieMatrix();
  void BuildLieMatrix(const Vector4& normal, float aim);
  void UpdateImpact();
  void UpdatePercent();
  void UpdateFan();
  int PutClubText(CMenuPoly* poly, float x, float y, const char* text, int first, int align, float scale,
                  bool fixedOne);

  // The percentage text: the lie's range a~b while percent is -1, else the percentage reached.
  static void FormatPercent(char* out, int size, int percent, int a, int b);
  // The lie model of a lie kind; -1 for kind 24 and unknown kinds.
  static int LieModelOf(int lie);
  static const char* LieModelName(int model);
  // The impact point's offset for the side and top spin inputs.
  static InpaneVec2 ImpactOffset(float side, float top);
  // The ring's scale at a frame and its alpha at that scale.
  static float RingScale(int frame);
  static float RingAlpha(float k);

  CDepthStateNode m_FrontNode;
  CModelNode m_LieModel[kLieModels];
  COffsetNode m_LieOffset, m_LieOffset2;
  CModelNodeEx m_TeeModel;
  COffsetNode m_TeeOffset, m_TeeOffset2;
  CModelNodeEx m_BallModel[kBalls];
  COffsetNode m_BallOffset, m_BallOffset2;
  CModelNode* m_pCurLieModel = nullptr;
  CModelNodeEx* m_pCurBallModel = nullptr;
  std::int32_t m_nLieKind = 24;
  std::int32_t m_nBallPercent = -1;
  std::int32_t m_nRingFrame = 0;
  float m_fLieAim = 0.0f;
  Vector4 m_LiePos{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 m_LieNormal{0.0f, 1.0f, 0.0f, 1.0f};
  Matrix4 m_LieMatrix;
  std::int32_t m_nBallItem = 0;
  std::int32_t m_nBallModels = 0;  // ball models loaded, one per player
  char m_szShownPercent[16] = {};  // the percentage text last laid out, for the log

 private:
  void ResetItems();
  void PlaceModel(CModelNodeEx& model, float scale, float raise);
  void LoadBall(int slot, int item);
};

CInpaneCore* InpaneBall_Make();
