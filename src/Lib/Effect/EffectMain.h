#pragma once
// CEffectMain: the scripted effect. It plays an effect definition's script: each element a group of
// instances (quads, points, a trail of joints or a model) that run through the element's keys frame
// by frame around an anchor that follows the ball or the club head. It is also the base of the
// effects that draw themselves, which reuse its visibility, fade-out and resources.
#include <cstdint>

#include "Lib/Effect/EFBaseCore.h"
#include "Lib/Effect/EffectDef.h"
#include "qmk/console/VuMath.h"

class CEffectVertexNode;
class CLightNode;
class CModelNodeEx;
struct TexRecord;

struct EffectInstance {
  std::int32_t m_nStartDelay;
  std::int32_t m_nFramesLeft;
  std::int32_t m_nKey;
  std::int32_t m_nRepeatsLeft;
  std::int32_t m_nLoops;
  std::uint8_t m_bEnding;  // drawn with alpha 0
  std::int8_t m_cTexture;
  std::int32_t m_nReserved;
  Vector4 m_vPosition;
  Vector4 m_vRotation;  // degrees
  Vector4 m_vScale;
  Vector4 m_vColour;  // r, g, b, a on the 0..255 scale
  Vector4 m_vStretch;
  Vector4 m_vPositionDelta;
  Vector4 m_vRotationDelta;
  Vector4 m_vScaleDelta;
  Vector4 m_vColourDelta;
  Vector4 m_vStretchDelta;
  Vector4* m_pFollow;  // the point it follows: its own position
  Vector4 m_vCentre;
};

class CEffectMain : public CEFBaseCore {
 public:
  CEffectMain();
  ~CEffectMain() override;
  CEffectMain(const CEffectMain&) = delete;
  CEffectMain& operator=(const CEffectMain&) = delete;

  void Draw() override;
  void Step() override;
  const char* GetName() const override { return m_pDef ? m_pDef->m_pName : nullptr; }
  void Start() override;
  void Stop() override;

  // Stores the definition, the parent node and the caller's value, hides the effect and loads it.
  void Setup(const EffectDef* def, CSceneNode* parent, std::int32_t value);
  // False when loaded already.
  bool Load();
  void Begin(const Vector4& origin, const Vector4& rotation, const Vector4& scale, std::int32_t startDelay);
  void FadeOut(std::int32_t frames);
  void ResetInstances();

  bool IsRunning() const { return m_bRunning != 0; }
  bool IsFading() const { return m_bFading != 0; }
  std::int32_t GetFadeFrames() const { return m_nFadeFrames; }
  std::int32_t GetInstanceCount() const { return m_nInstanceCount; }
  EffectInstance* GetInstance(int i) { return &m_pInstances[i]; }
  std::int32_t GetVertexNodeCount() const { return m_nVertexNodeCount; }
  CEffectVertexNode* GetVertexNode(int i) { return m_ppVertexNodes[i]; }
  std::int32_t GetModelCount() const { return m_nModelCount; }
  CModelNodeEx* GetModelNode(int i) { return m_ppModelNodes[i]; }
  TexRecord* GetTexture(int i) const;

  std::uint8_t m_bRunning = 0;
  std::uint8_t m_bFading = 0;
  std::uint8_t m_bReserved = 0;
  std::uint8_t m_bResetPending = 0;
  std::uint8_t m_bLoaded = 0;
  std::uint8_t m_bReleased = 0;
  std::int32_t m_nReserved = 0;
  std::int32_t m_nStartDelay = 0;
  std::int32_t m_nFadeFrames = 10;
  std::int32_t m_nValue = 0;
  const EffectDef* m_pDef = nullptr;
  std::int32_t m_nElementCount = 0;
  std::int32_t m_nInstanceCount = 0;
  std::int32_t m_nVertexNodeCount = 0;
  std::int32_t m_nModelCount = 0;
  std::int8_t* m_pKeyCounts = nullptr;
  TexRecord** m_ppTextures = nullptr;
  CEffectVertexNode** m_ppVertexNodes = nullptr;
  CModelNodeEx** m_ppModelNodes = nullptr;
  EffectInstance* m_pInstances = nullptr;
  CLightNode** m_ppLightNodes = nullptr;
  Vector4 m_vOrigin{0, 0, 0, 1};
  Vector4 m_vRotation{0, 0, 0, 1};
  Vector4 m_vScale{0, 0, 0, 1};
  Vector4 m_vColour{0, 0, 0, 0};
  Vector4 m_vAnchorStep{0, 0, 0, 1};
  Vector4 m_vRotationStep{0, 0, 0, 1};
  Vector4 m_vScaleStep{0, 0, 0, 1};
  Vector4 m_vColourStep{0, 0, 0, 0};
  std::int32_t m_nReserved2 = 0;

 protected:
  void LoadResources();
  void ReleaseResources();

 private:
  // Where the element's instances, vertex nodes and model nodes begin.
  struct ElementBase {
    int instance;
    int node;
    int model;
  };
  ElementBase BaseOf(int element) const;
  void AdvanceKeys();
  void AdvanceInstance(const EffectElement& element, int e, const ElementBase& base, int i);
  void BeginKey(const EffectElement& element, int e, const ElementBase& base, int i, bool applyControl);
  void AnimateTexture(const EffectElement& element, const ElementBase& base, int i);
  void SetNodeTexture(const EffectElement& element, const ElementBase& base, int i);
  void ApplyBehaviour(const EffectElement& element, const ElementBase& base);
  void UpdateInstance(const EffectElement& element, const ElementBase& base, int i);
  void WriteTrail(const EffectElement& element, const ElementBase& base);
  void PlaceByStart(const EffectElement& element, EffectInstance& instance, int i) const;
  bool IsTrail(const EffectElement& element) const;
  bool FollowAnchor(Vector4* anchor);
};

// The effects' random draw of a key value between v and w: min(v, w) + 0.01 x (draw mod trunc(100 x
// (v - w))), v when the truncated difference is 0; the remainder takes the draw's sign (C's rule).
float EffectRandomValue(float v, float w, int draw);
// The drawn duration of a random key: draw mod (d - partner), d when the two are equal.
int EffectRandomDuration(int d, int partner, int draw);
// The delay of instance i after its effect starts: delay step x (i / group) + 1, 1 for group 0.
int EffectStartDelay(const EffectStartParam& start, int i);
