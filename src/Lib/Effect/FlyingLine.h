#pragma once
// CFlyingLine: the round's shared pool of up to 256 short streaks, each a two-coloured line segment
// that flies along its direction, speeds up or slows by its acceleration, sinks by its drop and fades
// over its last frames. Shot bursts, splashes and game cameras add streaks to it.
#include <cstdint>

#include "Lib/Effect/EffectMain.h"
#include "Lib/Utillty/LinkList.h"

class CVertexArrayNode;

struct FlyingLineRecord : CLinkNode {
  Vector4 m_vPosition{0, 0, 0, 1};  // the start of the segment
  float m_fLength = 0.0f;
  std::uint32_t m_dwColourA = 0;  // 0xRRGGBBAA at the start of the segment
  std::uint32_t m_dwColourB = 0;  // at its end
  std::uint8_t m_ucAlphaA = 0;
  std::uint8_t m_ucAlphaB = 0;
  std::int32_t m_nLife = 0;
  std::int32_t m_nFade = 0;
  Vector4 m_vDirection{0, 0, 0, 1};  // unit length
  float m_fSpeed = 0.0f;
  float m_fAcceleration = 0.0f;
  float m_fDrop = 0.0f;
  std::uint8_t m_bInUse = 0;
};

class CFlyingLine : public CEffectMain {
 public:
  static constexpr int kPoolSize = 256;

  CFlyingLine();
  ~CFlyingLine() override;

  void Draw() override;
  void Step() override;
  const char* GetName() const override { return "CFlyingLine"; }
  void Start() override {}
  void Stop() override { Clear(); }

  // Nothing when the direction has zero length or the pool is busy.
  void AddLine(const Vector4& origin, const Vector4& direction, std::uint32_t colourA, std::uint32_t colourB,
               float length, std::int32_t life, std::int32_t fade, float speed, float acceleration,
               float drop);
  void Clear();
  int GetLiveCount() const { return m_Lines.GetCount(); }
  const FlyingLineRecord* GetRecord(int i) const { return &m_Pool[i]; }
  CVertexArrayNode* GetBuffer(int b) { return m_pBuffers[b]; }
  int GetBufferIndex() const { return m_sBuffer; }

 private:
  CLinkList m_Lines;
  std::int16_t m_sBuffer = 0;
  FlyingLineRecord m_Pool[kPoolSize];
  CVertexArrayNode* m_pBuffers[2] = {};
};
