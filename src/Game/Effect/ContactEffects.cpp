// The dust puffs, the splash streaks and the water rings: adding, ageing, fading and drawing them.
#include "Game/Effect/ContactEffects.h"

#include <algorithm>

#include "Game/Effect/EffectDrawState.h"
#include "Game/GameData/RandSlot.h"
#include "Lib/Effect/FlyingLine.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/VertexArrayNode.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Utillty/MathUtil.h"
#include "Lib/Utillty/MatrixRotation.h"

namespace {

// Runs small fixed pools of textured squares that grow and fade with age. An add call takes a free
// record and fills it in, Step ages the linked records and frees the finished ones, and DrawPuffs
// copies each live record into a vertex node of the current buffer. Step does not look at
// visibility, so hidden puffs still age. Splashes bypass the pool and go to m_pFlyingLine as
// streaks.
constexpr std::uint32_t kKindStrip = 4;
constexpr std::uint32_t kSquareTriangles = 2;

std::uint32_t Rgba(int r, int g, int b, int a) {
  return static_cast<std::uint32_t>(r) << 24 | static_cast<std::uint32_t>(g) << 16 |
         static_cast<std::uint32_t>(b) << 8 | static_cast<std::uint32_t>(a);
}

// Returns a random number, not a drawing call; it advances the shared effect slot, and callers
// scale the value as 0 to 32767.
int Draw8() { return RandSlot(g_RandomSeedSlots, RANDSLOT_EFFECT); }

}  // namespace

ContactPuffs::ContactPuffs(int count, const char* path, const char* name, bool billboard)
    : m_nCount(count), m_bBillboard(billboard) {
  m_pTexture = Texture_Load(path, name);
  m_pPuffs = GAME_NEW ContactPuff[count];
  // Each record has one node per buffer: with a count of 8, buffer 0 uses nodes 0 to 7 and buffer
  // 1 uses 8 to 15.
  m_apNodes = GAME_NEW CVertexArrayNode * [2 * count];
  for (int i = 0; i < 2 * count; ++i) {
    CVertexArrayNode* node = GAME_NEW CVertexArrayNode;
    node->SetupSingle(kSquareTriangles, kKindStrip, false);
    node->SetTexture(m_pTexture);
    m_apNodes[i] = node;
  }
}

ContactPuffs::~ContactPuffs() {
  // The list links records inside m_pPuffs, so it is reset before that array is freed.
  m_List.Init();
  for (int i = 0; i < 2 * m_nCount; ++i) delete m_apNodes[i];
  delete[] m_apNodes;
  delete[] m_pPuffs;
  if (m_pTexture) Texture_Release(m_pTexture);
}

const ContactPuff* ContactPuffs::GetLive(int i) const {
  const CLinkNode* node = m_List.GetHead();
  while (node != nullptr && i-- > 0) node = node->next;
  return static_cast<const ContactPuff*>(node);
}

ContactPuff* ContactPuffs::Take() {
  for (int i = m_nCount - 1; i >= 0; --i) {
    ContactPuff& puff = m_pPuffs[i];
    if (puff.m_bInUse) continue;
    // Only these fields are reset. Life, fades, position, size, corners and colour keep their
    // earlier values, so the caller has to set them.
    puff.m_nAge = 0;
    puff.m_bInUse = 1;
    puff.m_bStarted = 0;
    m_List.InsertAfter(nullptr, &puff);
    return &puff;
  }
  return nullptr;
}

void ContactPuffs::Clear() {
  // The flags are dropped while the links can still be followed; a record left marked busy would
  // be passed over by Take.
  for (CLinkNode* node = m_List.GetHead(); node != nullptr; node = node->next)
    static_cast<ContactPuff*>(node)->m_bInUse = 0;
  m_List.Clear();
}

void ContactPuffs::Step() {
  CLinkNode* node = m_List.GetHead();
  while (node != nullptr) {
    CLinkNode* next = node->next;
    auto* puff = static_cast<ContactPuff*>(node);
    // The alpha byte of the colour is overwritten on every step, so its starting value is saved on
    // the first one.
    if (!puff->m_bStarted) {
      puff->m_ucStartAlpha = static_cast<std::uint8_t>(puff->m_dwColour & 0xFF);
      puff->m_bStarted = 1;
    }
    puff->m_fSize += puff->m_fGrowth;
    const int start = puff->m_ucStartAlpha;
    const int left = puff->m_nLife - puff->m_nAge;
    // With life 60, both fades 30 and a start of 32, alpha is 0 at age 0, 16 at 15, 32 at 30 and
    // 16 again at 45. A fade length of 0 skips its branch, so it never becomes a divisor.
    int alpha = start;
    // A fade in over the first part of the life, a fade out over the last.
    if (puff->m_nAge < puff->m_nFadeInEnd)
      alpha = start * puff->m_nAge / puff->m_nFadeInEnd;
    else if (left < puff->m_nFadeLength)
      alpha = left * start / puff->m_nFadeLength;
    puff->m_dwColour = (puff->m_dwColour & 0xFFFFFF00u) | static_cast<std::uint32_t>(alpha & 0xFF);
    ++puff->m_nAge;
    if (puff->m_nAge >= puff->m_nLife) {
      puff->m_bInUse = 0;
      m_List.Remove(puff);
    }
    node = next;
  }
}

void ContactPuffs::DrawPuffs(int blend) {
  if (m_List.GetCount() == 0) return;
  {
    EffectDrawState state(EFFECT_ZTEST_GEQUAL, blend, GsState_IsAlphaTest());
    int i = 0;
    for (CLinkNode* n = m_List.GetHead(); n != nullptr && i < m_nCount; n = n->next, ++i) {
      const auto* puff = static_cast<const ContactPuff*>(n);
      CVertexArrayNode* node = GetNode(m_sBuffer, i);
      Matrix4 m;
      MatUnit(m);
      // The size scales the corners evenly and row 3 places them: corners 0.05 from the centre at
      // size 2 make a square 0.2 across.
      m.m[0][0] = m.m[1][1] = m.m[2][2] = puff->m_fSize;
      m.m[3][0] = puff->m_vPosition.x;
      m.m[3][1] = puff->m_vPosition.y;
      m.m[3][2] = puff->m_vPosition.z;
      node->SetMatrix(m);
      const std::uint32_t c = puff->m_dwColour;
      for (std::uint32_t v = 0; v < 4; ++v) {
        const float xyzw[4] = {puff->m_avCorner[v].x, puff->m_avCorner[v].y, puff->m_avCorner[v].z, 1.0f};
        node->SetXYZ(v, xyzw);
        node->SetUV(v, puff->m_afUV[v]);
        node->SetRGBA(v, c >> 24, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
      }
      if (m_bBillboard) node->SetFlag(1);
      node->Draw();
    }
  }
  // The next draw fills the other set of nodes. With no live puffs the early return leaves the
  // buffer as it was.
  m_sBuffer ^= 1;
}

CBoundEffect::CBoundEffect() : ContactPuffs(kPuffs, "effect/dust.tm2", "dust", true) {}

void CBoundEffect::Draw() {
  if (IsVisible()) DrawPuffs(GS_BLEND_ALPHA);
}

void CBoundEffect::Add(const Vector4& origin, const Vector4& v, const Vector4& u, int mode) {
  const float length = Vec3_Length(v);
  if (mode == BOUND_SPLASH) {
    // A length of 0.125 gives hard 10 and 20 streaks; 0.25 gives hard 20, and the doubled 40 is
    // capped at 32. The weakest landing still throws 16.
    const int hard = TruncInt(80.0f * length);
    const int n = std::clamp(2 * hard, 16, 32);
    for (int i = 0; i < n; ++i) {
      const float a = -65.0f + 130.0f * static_cast<float>(Draw8()) / 32767.0f;
      const float b = -65.0f + 130.0f * static_cast<float>(Draw8()) / 32767.0f;
      Matrix4 turn;
      MatrixMulRotXDeg(&turn, &a, ROTMODE_REPLACE);
      MatrixMulRotYDeg(&turn, &b, ROTMODE_AFTER);
      Vector4 direction{u.x, u.y, u.z, 1.0f};
      Vec4_Transform(&direction, &turn);
      const float speed = length / 6.0f + static_cast<float>(Draw8()) * (length / 6.0f) / 32767.0f;
      // Tested after the three random draws, so the effect slot advances by the same amount
      // whether or not streaks are attached.
      if (m_pFlyingLine == nullptr) continue;
      m_pFlyingLine->AddLine(origin, direction, Rgba(128, 128, 255, 0), Rgba(128, 128, 255, 64),
                             static_cast<float>(n) * 0.0015625f, hard, hard / 2, speed, -0.05f * speed,
                             0.008032787f);
    }
    return;
  }
  ContactPuff* puff = Take();
  if (puff == nullptr) return;
  puff->m_nLife = TruncInt(length * 120.0f);
  // The two fades meet at half the life, so alpha peaks there and is not held.
  puff->m_nFadeInEnd = puff->m_nFadeLength = puff->m_nLife / 2;
  puff->m_vPosition = origin;
  puff->m_avCorner[0] = Vector4{-0.05f, -0.05f, 0, 1};
  puff->m_avCorner[1] = Vector4{0.05f, -0.05f, 0, 1};
  puff->m_avCorner[2] = Vector4{-0.05f, 0.05f, 0, 1};
  puff->m_avCorner[3] = Vector4{0.05f, 0.05f, 0, 1};
  puff->m_fSize = u.w;
  puff->m_fGrowth = 0.14f;
  // Splash has already returned, so every mode other than fine and cloudy takes the last colour.
  puff->m_dwColour = mode == BOUND_DUST_FINE     ? Rgba(115, 107, 94, 32)
                     : mode == BOUND_DUST_CLOUDY ? Rgba(83, 75, 62, 32)
                                                 : Rgba(67, 59, 46, 32);
}

CRipple::CRipple() : ContactPuffs(kPuffs, "effect/water_hamon/water_hamon1.tm2", "water_hamon1", false) {}

void CRipple::Draw() {
  if (IsVisible()) DrawPuffs(GS_BLEND_ADD_ALPHA);
}

void CRipple::AddRipple(const Vector4& origin, const Vector4& v) {
  ContactPuff* puff = Take();
  if (puff == nullptr) return;
  // A length of 0.125 would give 45 steps and is raised to 80; 0.5 gives 180.
  puff->m_nLife = std::max(80, TruncInt(Vec3_Length(v) * 360.0f));
  // Without a fade in, the ring starts at its full alpha and holds it until the last half of its
  // life.
  puff->m_nFadeInEnd = 0;
  puff->m_nFadeLength = puff->m_nLife / 2;
  puff->m_vPosition = origin;
  // These corners lie flat in the xz plane, which is why the constructor turns the billboard off.
  puff->m_avCorner[0] = Vector4{-0.05f, 0, -0.05f, 1};
  puff->m_avCorner[1] = Vector4{0.05f, 0, -0.05f, 1};
  puff->m_avCorner[2] = Vector4{-0.05f, 0, 0.05f, 1};
  puff->m_avCorner[3] = Vector4{0.05f, 0, 0.05f, 1};
  puff->m_fSize = 0.0f;
  // Growth per step is fixed, so a longer life spreads the ring wider: after 10 steps the size is
  // 4 and the square 0.4 across.
  puff->m_fGrowth = 0.4f;
  puff->m_dwColour = Rgba(128, 128, 128, 64);
}
