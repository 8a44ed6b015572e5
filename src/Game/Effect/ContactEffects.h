#pragma once
// The contact effects the ball's landings feed: CBoundEffect puffs a dust square where the ball lands
// (or, on wet ground, throws a spray of streaks), CRipple spreads a ring on the water. Both keep their
// records in a small pool and fade them by age; ContactPuffs is the part they share.
#include <cstdint>

#include "Lib/Effect/EffectMain.h"
#include "Lib/Utillty/LinkList.h"

class CFlyingLine;
class CVertexArrayNode;

struct ContactPuff : CLinkNode {
  std::int32_t m_nLife = 0;
  std::int32_t m_nAge = 0;
  std::int32_t m_nFadeInEnd = 0;
  std::int32_t m_nFadeLength = 0;
  Vector4 m_vPosition{0, 0, 0, 1};
  Vector4 m_avCorner[4] = {};
  float m_afUV[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  float m_fSize = 0.0f;
  float m_fGrowth = 0.0f;
  std::uint32_t m_dwColour = 0;  // 0xRRGGBBAA
  std::uint8_t m_ucStartAlpha = 0;
  std::uint8_t m_bInUse = 0;
  std::uint8_t m_bStarted = 0;
};

class ContactPuffs : public CEffectMain {
 public:
  ContactPuffs(int count, const char* path, const char* name, bool billboard);
  ~ContactPuffs() override;
  ContactPuffs(const ContactPuffs&) = delete;
  ContactPuffs& operator=(const ContactPuffs&) = delete;

  void Step() override;
  void Start() override {}
  void Stop() override { Clear(); }
  void Clear();

  int GetLiveCount() const { return m_List.GetCount(); }
  // The i-th live record, newest first (null past the end).
  const ContactPuff* GetLive(int i) const;
  CVertexArrayNode* GetNode(int buffer, int i) const { return m_apNodes[buffer * m_nCount + i]; }
  int GetBuffer() const { return m_sBuffer; }
  TexRecord* GetTexture() const { return m_pTexture; }

 protected:
  // The last free record put at the front of the list; null when all are busy.
  ContactPuff* Take();
  void DrawPuffs(int blend);

  TexRecord* m_pTexture = nullptr;
  CLinkList m_List;
  ContactPuff* m_pPuffs = nullptr;
  CVertexArrayNode** m_apNodes = nullptr;
  int m_nCount = 0;
  bool m_bBillboard = false;
  std::int16_t m_sBuffer = 0;
};

// Dust modes of CBoundEffect::Add.
enum BoundMode { BOUND_DUST_FINE = 0, BOUND_SPLASH = 1, BOUND_DUST_CLOUDY = 2, BOUND_DUST_RAIN = 3 };

class CBoundEffect : public ContactPuffs {
 public:
  static constexpr int kPuffs = 8;
  CBoundEffect();
  void Draw() override;
  const char* GetName() const override { return "CBoundEffect"; }
  // Mode 1 throws a spray of streaks along u into the flight streaks; any other adds a dust puff of
  // size u.w coloured by the mode.
  void Add(const Vector4& origin, const Vector4& v, const Vector4& u, int mode);

  CFlyingLine* m_pFlyingLine = nullptr;
};

class CRipple : public ContactPuffs {
 public:
  static constexpr int kPuffs = 4;
  CRipple();
  void Draw() override;
  const char* GetName() const override { return "CRipple"; }
  void AddRipple(const Vector4& origin, const Vector4& v);
};
