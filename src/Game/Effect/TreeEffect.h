#pragma once
// CEFTree: a leaf or bark flash where the ball hits a tree. Each hit pulses for nine frames; its
// sprite faces the camera and spans the same 64 x 64 pixels on screen however far away it is.
#include <cstdint>

#include "Lib/Effect/EffectMain.h"
#include "Lib/Utillty/LinkList.h"

class CVertexArrayNode;

struct TreeHit : CLinkNode {
  Vector4 m_vPosition{0, 0, 0, 1};
  float m_fSize = 1.0f;
  std::int32_t m_nCounter = 5;
  std::int32_t m_nLimit = 5;
  std::uint8_t m_ucPhase = 0;
  std::uint8_t m_ucR = 0, m_ucG = 0, m_ucB = 0, m_ucA = 0;
};

class CEFTree : public CEffectMain {
 public:
  static constexpr int kHits = 30;

  CEFTree();
  ~CEFTree() override;

  void Draw() override;
  void Step() override;
  const char* GetName() const override { return "CEFTree"; }
  void Start() override;
  void Stop() override {}

  void AddHit(const Vector4& position, int attribute);
  int GetLiveCount() const { return m_List.GetCount(); }
  const TreeHit& GetHit(int i) const { return m_aHits[i]; }
  CVertexArrayNode* GetNode() const { return m_pNode; }

  TexRecord* m_pTexture = nullptr;
  CVertexArrayNode* m_pNode = nullptr;
  std::int32_t m_nRing = 0;
  TreeHit m_aHits[kHits];
  CLinkList m_List;
};
