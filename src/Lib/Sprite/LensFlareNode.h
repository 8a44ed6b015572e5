#pragma once
// The lens-flare node: the sun's flare drawn in screen space for the current camera, as a row of
// textured elements along the line from the sun through the view axis, a ring of rays with a halo
// round the sun, and a whitening of the whole screen when the sun is looked at.
#include <cstdint>

#include "Lib/Scene/PrimitiveNode.h"
#include "Lib/Scene/SceneNode.h"
#include "qmk/console/VuMath.h"

struct TexRecord;

struct CLensFlareElement {
  float position;                 // along the flare line: 0 at the sun, 1 at the point of the view axis
  std::uint32_t kind;             // 0-3: a textured quad (its quarter of the texture); 4: rays and halo
  float size;                     // pixels
  std::uint32_t colour;           // 0xRRGGBBAA; the alpha is replaced when drawn
  float screenX, screenY, depth;  // this frame's projection
  std::uint32_t spare;
};

class CLensFlareNode : public CSceneNode {
 public:
  static constexpr int kMaxElements = 33;
  static constexpr int kMaxRays = 32;
  static constexpr int kPresetElements = 12;
  static constexpr int kRays = 23;
  static constexpr float kConeCos = 0.42261826f;  // cos 65 degrees

  // With withPreset non-zero the twelve elements of the sun's flare are added.
  explicit CLensFlareNode(int withPreset);
  // Releases the texture.
  ~CLensFlareNode() override;
  void Draw() override;

  // The texture is loaded under its path; false (the quads untextured) when it is not found.
  bool SetTexture(const char* path);
  // The new element's index; -1 when all 33 are in use.
  int AddElement(float position, std::uint32_t kind, float size, std::uint32_t colour);
  void SetLightPosition(const Vector4& sun) { m_vSun = sun; }
  Vector4* GetLightPosition() { return &m_vSun; }
  // The camera's world-to-view matrix and eye, copied into the node.
  Matrix4* GetViewMatrix();
  Vector4* GetEye();

  // n rays (at most 32) at random lengths round the circle; nothing when n rays are made already.
  void MakeRays(int n);
  // The tint, ray-ring size and sun size for f (0 with the sun on the horizon, 1 at one radian).
  void UpdateTint(float f);

  void DrawQuad(const CLensFlareElement& element, int alpha, int size);
  void DrawRays(const CLensFlareElement& element, int alpha, int r);
  void DrawHalo(const CLensFlareElement& element, int size);
  void DrawWhiteout();
  // The element's colour under the current tint, with the given alpha.
  std::uint32_t Tinted(const CLensFlareElement& element, int alpha) const;

  float m_fElevation;
  std::int16_t m_nCount;
  CLensFlareElement m_Element[kMaxElements];
  std::int16_t m_nWhiteout;
  std::uint32_t m_TintA, m_TintB, m_TintC;  // 0xRRGGBBAA; C's alpha is the whitening alpha
  float m_fConeCos;
  std::int32_t m_nRayCount;  // -1 before the first rays
  float m_fRayLength[kMaxRays];
  float m_fRayBoost[kMaxRays];
  float m_fRayAngle[kMaxRays];  // radians
  float m_fRayWidthScale;
  float m_fRingSizeHigh;  // at f = 1
  float m_fRingSizeLow;   // at f = 0
  float m_fRingSize;
  float m_fRayBoostScale;
  std::int32_t m_nHaloSegments;
  float m_fSunSizeHigh;  // kind-4 size at f = 1
  float m_fSunSizeLow;   // at f = 0
  CPrimitiveNode m_Halo;
  CPrimitiveNode m_Rays;
  CPrimitiveNode m_Quad;
  CPrimitiveNode m_Whiteout;
  std::uint8_t m_bEnabled;
  TexRecord* m_pTexture;
  Matrix4 m_ViewMatrix;
  Vector4 m_vEye;
  Vector4 m_vSun;
};
