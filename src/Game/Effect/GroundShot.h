#pragma once
// The ground shot effects: at the strike from the fairway, the rough, a bunker or snow, a spray of
// 17 tumbling bits (two of them turf clods) flies off along the shot and falls back, and a divot
// mark is laid at the ball; a bunker shot also raises a sand cloud in the bounce effect.
#include <cstdint>

#include "Lib/Effect/EffectMain.h"

class CBoundEffect;
class CVertexArrayNode;

struct ShotColour {
  std::uint8_t r, g, b, a;
};

class CEFShotParticle {
 public:
  virtual ~CEFShotParticle() = default;
  // One frame of flight: tumbling, slowing, falling onto the ground and fading while it sinks.
  virtual void Update();

  Vector4 m_vPosition{0, 0, 0, 1};
  std::uint8_t m_ucR = 128, m_ucG = 128, m_ucB = 128;
  std::uint8_t m_ucA = 0;
  std::int32_t m_nLife = 0;
  std::int32_t m_nMaxLife = 0;
  float m_fGravity = 0.0f;
  Vector4 m_vVelocity{0, 0, 0, 1};
  Vector4 m_vAngles{0, 0, 0, 1};
  Vector4 m_vAngularVelocity{0, 0, 0, 1};
  Vector4 m_vHalfSize{0, 0, 0, 1};
};

// The look of one ground shot.
struct GroundShotRow {
  const char* name;
  int textures[3];
  const ShotColour* colours;
  int colourCount;
  float size;
  float speed;
  float gravity;
  std::int32_t life;
  bool clods;  // the clods and the divot mark are drawn (not for the woods)
};

class CEFCommonShot : public CEffectMain {
 public:
  static constexpr int kParticles = 17;
  static constexpr int kSpray = 15;

  explicit CEFCommonShot(const GroundShotRow& row);
  ~CEFCommonShot() override;

  void Draw() override;
  void Step() override;
  const char* GetName() const override { return m_Row.name; }
  void Start() override {}
  void Stop() override {}
  // At the strike: position is the ball's, direction the shot's launch velocity.
  virtual void Fire(const Vector4& position, const Vector4& direction);

  static void EmitParticles(const Vector4& origin, const Vector4& direction, CEFShotParticle* particles,
                            int n, float size, float speed, float gravity, std::int32_t life);
  static void WriteParticle(CEFShotParticle& particle, CVertexArrayNode* node, int sprite);
  static void PlaceDivotMark(const Vector4& origin, CVertexArrayNode* node);

  CVertexArrayNode* GetNode(int i) const { return m_apNodes[i]; }
  // 1 (the spray) or 3 (with the clods and the divot mark, for the fairway and rough but the woods).
  int GetDrawnNodeCount() const { return m_Row.clods && (m_nClubIndex < 0 || m_nClubIndex > 2) ? 3 : 1; }

  std::int32_t m_nClubIndex = 0;
  TexRecord* m_apTextures[3] = {};
  CVertexArrayNode* m_apNodes[3] = {};
  CEFShotParticle m_aParticles[kParticles];

 protected:
  const GroundShotRow& m_Row;
};

class CEFFairwayshot : public CEFCommonShot {
 public:
  CEFFairwayshot();
};

class CEFRoughshot : public CEFCommonShot {
 public:
  CEFRoughshot();
};

class CEFBankershot : public CEFCommonShot {
 public:
  CEFBankershot();
  void Fire(const Vector4& position, const Vector4& direction) override;
  // The shot effects' reset also clears the sand clouds.
  void Stop() override;

  CBoundEffect* m_pBound = nullptr;
};

class CEFSnowshot : public CEFCommonShot {
 public:
  CEFSnowshot();
};

// 1.0, or darker under clouds and rain, by the weather of the current hole.
float GetWeatherBrightness();
// Scales the colours by the course's light, then by the brightness (each byte truncated).
void ScaleEffectColours(ShotColour* colours, int count, float brightness);
