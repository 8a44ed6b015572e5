#pragma once
// CEFBallline: the glowing ribbon behind the flying ball. It faces the camera, grows to its full
// length after the impact, follows the ball and shrinks away from the first bounce on.
#include <cstdint>

#include "Lib/Effect/EffectMain.h"
#include "Lib/Utillty/LinkList.h"

class CVertexArrayNode;

struct BallLinePoint : CLinkNode {
  Vector4 m_vPosition{0, 0, 0, 1};
  std::uint8_t m_ucR = 120, m_ucG = 120, m_ucB = 128, m_ucA = 0;
  std::int32_t m_nLife = 0;
  std::int32_t m_nMaxLife = 0;
};

class CEFBallline : public CEffectMain {
 public:
  static constexpr int kPoolSize = 80;
  static constexpr int kStripTriangles = 160;

  CEFBallline();
  ~CEFBallline() override;

  void Draw() override;
  void Step() override;
  const char* GetName() const override { return "CEFBallline"; }
  void Start() override;
  void Stop() override;
  void SetShrinking(bool on) { m_bShrinking = on ? 1 : 0; }

  CVertexArrayNode* GetStrip(int b) { return m_pStrips[b]; }
  int GetPointCount() const { return m_Points.GetCount(); }
  const BallLinePoint* GetPoint(int i) const;  // i-th newest

  TexRecord* m_pTexture = nullptr;
  CVertexArrayNode* m_pStrips[2] = {};
  CLinkList m_Points;
  BallLinePoint m_Pool[kPoolSize];
  std::int32_t m_nHead = 0;
  Vector4 m_vPrevPosition{0, 0, 0, 1};
  std::int32_t m_nNewLife = 2;
  std::int32_t m_nLifeLimit = 20;
  std::uint8_t m_bShrinking = 0;
  std::uint8_t m_bGrowing = 1;
  std::int32_t m_nBuffer = 0;
  std::int32_t m_nInitialLife = 2;
  std::int32_t m_nInitialLimit = 20;
};
