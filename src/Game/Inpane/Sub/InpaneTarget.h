#pragma once
// The aiming target on the course itself: a marker model standing on the ground at the club's
// distance along the aim with the distance written above it (once at the marker's depth, once at
// half alpha over everything), and in the overhead view a guide ribbon scrolling from the ball to it.
// It draws mostly in the world pass, so it attaches its world nodes itself.
#include <cstdint>

#include "Game/Inpane/InpaneCore.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Scene/StateNodes.h"
#include "Lib/Scene/VertexArrayNode.h"
#include "qmk/console/VuMath.h"

// The marker: drawn, then once more see-through without depth so that it shows behind hills.
class CTargetModel : public CModelNodeEx {
 public:
  void Draw() override;
};

// The ribbon: drawn over the ground whatever its depth, blended.
class CGuideArrayNode : public CVertexArrayNode {
 public:
  void Draw() override;
};

class CInpaneTarget : public CInpaneCore {
 public:
  static constexpr int kSprites = 1;
  static constexpr int kPolys = 2;
  enum { POLY_LABEL, POLY_LABEL_OVER };

  CInpaneTarget();
  ~CInpaneTarget() override;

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
  void SetVisible(bool visible) override;
  void SetShown(bool shown) override;

  void PlacePolys();
  void PlaceTarget();
  void ScaleTarget();
  void UpdateGuide();
  // The label for d metres by the unit options; empty for an unknown unit.
  static void FormatDistance(char* out, int size, float d, bool putt);
  // The marker's scale for a projection factor over depth: never smaller than at k = 2.
  static float ScaleFor(float factor, float depth);
  static bool IsAimingMode(int mode) { return mode == 1 || mode == 4 || mode == 11 || mode == 13; }

  CTargetModel m_TargetModel;
  CGuideArrayNode m_GuideArray;
  CDepthStateNode m_WorldNode;
  CDepthStateNode m_WorldSubNode;
  Vector4 m_TargetPos{0.0f, 0.0f, 0.0f, 1.0f};
  float m_fTargetScale = 1.0f;
  TexRecord* m_pGuideTex = nullptr;
  float m_fGuideScroll = 0.0f;
  std::uint8_t m_bGuideShown = 0;

 private:
  void ResetItems();
  void AttachWorld(bool on);
  void HideAllParts();
};

CInpaneCore* InpaneTarget_Make();
