#pragma once
// A lightning bolt of the versus introduction's background: a ribbon along a line of points that
// wander off the straight way from its start to its end (downwards only), fading out over its life.
#include <cstdint>
#include <vector>

#include "Lib/Scene/SceneNode.h"
#include "Lib/Scene/VertexArrayNode.h"
#include "qmk/console/VuMath.h"

struct TexRecord;

class CVsThunder : public CSceneNode {
 public:
  // The bolt's draws come from this slot of the seed table.
  static constexpr int kRandSlot = 7;

  // n points; the ribbon turns its face to the view point.
  CVsThunder(int points, TexRecord* texture, const Vector4& view);
  ~CVsThunder() override;

  // New points and width from the start and end points; a bolt from a point to itself is dead.
  void Generate();
  // One frame: older and fainter, dead once its life is over.
  void Step();
  // Only while its life lasts.
  void Draw() override;

  // The ribbon's half-width for a draw of 0..32767 (0.38 to 0.60).
  static float HalfWidth(int draw);
  // The alpha of the inner pairs after `age` of `life` frames, for the colour's alpha a.
  static int FadeAlpha(int a, int age, int life);

  CVertexArrayNode m_Strip;
  std::uint8_t m_aucColour[4] = {};
  std::int32_t m_nAge = 0;
  std::int32_t m_nLife = 60;
  std::uint8_t m_bDead = 0;
  Vector4 m_vView;
  Vector4 m_vStart{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 m_vEnd{0.0f, 0.0f, 0.0f, 1.0f};
  std::int32_t m_nPoints;
  std::vector<Vector4> m_aPoint;
  float m_fJitter = 0.08f;
  float m_fJitterGrowth = 0.003f;
  float m_fHalfWidth = 0.0f;

 private:
  void PlaceRibbon();
  void ColourPairs(std::uint8_t alpha);
};
