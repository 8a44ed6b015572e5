#pragma once
// The shot bursts: a clean tee shot sends light-blue streaks off the ball along the launch
// (CNormalShot); a power shot draws a glowing ribbon behind the club head through the downswing and
// at the launch sends longer streaks with sixteen white glints (CPowerShot). The streaks are lines of
// the round's flight-streak effect.
#include <cstdint>

#include "Lib/Effect/EffectMain.h"
#include "Lib/Utillty/LinkList.h"

class CFlyingLine;
class CVertexArrayNode;

// The club-head ribbon: a ring of points with their side vectors, drawn as a fading strip.
class CGradationLine {
 public:
  static constexpr int kRing = 48;
  static constexpr int kTriangles = 96;

  CGradationLine();
  ~CGradationLine();
  CGradationLine(const CGradationLine&) = delete;
  CGradationLine& operator=(const CGradationLine&) = delete;

  void Reset();
  // g: the club-link position; h: the club-link bone position.
  void AddPoint(const Vector4& g, const Vector4& h);
  void Draw();
  // Stores a point at the head; the count grows to 48, and an entry beyond sets it to 47.
  void Store(const Vector4& g, const Vector4& side);

  std::uint8_t m_aucColour[4] = {255, 128, 128, 128};
  Vector4 m_avPoint[kRing] = {};
  Vector4 m_avSide[kRing] = {};
  std::int16_t m_sHead = 0;
  std::int16_t m_sCount = 0;
  float m_fPhase = 0.0f;
  float m_fPhaseSpeed = 0.0f;
  CVertexArrayNode* m_apNodes[2] = {};
  std::int16_t m_sBuffer = 0;
  TexRecord* m_pTexture = nullptr;
};

struct BlurLight : CLinkNode {
  Vector4 m_avCorner[4] = {};
  Vector4 m_vVelocity{0, 0, 0, 1};
  std::uint32_t m_dwColour = 0;  // 0xRRGGBBAA
  float m_fPeakAlpha = 0.0f;
  Vector4 m_vOrigin{0, 0, 0, 1};
  float m_fProgress = 0.0f;
  float m_fRate = 0.0f;
  float m_fAngle = 0.0f;
  std::uint8_t m_bInUse = 0;
};

// The launch glints: small squares that stretch into streaks and fade.
class CBlurLights {
 public:
  static constexpr int kPool = 16;

  CBlurLights();
  ~CBlurLights();
  CBlurLights(const CBlurLights&) = delete;
  CBlurLights& operator=(const CBlurLights&) = delete;

  // Nothing when all records are busy.
  void Add(const Vector4& origin, float scale, float peakAlpha);
  void Clear();
  void Draw();
  int GetLiveCount() const { return m_List.GetCount(); }

  CLinkList m_List;
  BlurLight m_aPool[kPool];
  TexRecord* m_pTexture = nullptr;
  CVertexArrayNode* m_apNodes[2 * kPool] = {};
  std::int16_t m_sBuffer = 0;
};

class CNormalShot : public CEffectMain {
 public:
  void Draw() override {}
  void Step() override {}
  const char* GetName() const override { return "CNormalShot"; }
  void Start() override {}
  void Stop() override {}
  void Fire();

  CFlyingLine* m_pFlyingLine = nullptr;
};

class CPowerShot : public CEffectMain {
 public:
  enum : std::int16_t { kIdle = 0, kPrepared = 1, kFired = 2 };

  CPowerShot();
  void Draw() override;
  void Step() override;
  const char* GetName() const override { return "CPowerShot"; }
  void Start() override { Reset(); }
  void Stop() override { Reset(); }
  void Reset();
  void Prepare() { m_sState = kPrepared; }
  void Fire();

  CGradationLine m_Ribbon;
  CBlurLights m_Glints;
  std::int16_t m_sState = kIdle;
  CFlyingLine* m_pFlyingLine = nullptr;
};

// Adds a burst of n streaks of the given length along the launch of the ball in play.
void ShotBurst_AddStreaks(CFlyingLine* lines, int n, float length);
