// The tree hits: taking a record, the pulse, the camera-facing sprites and drawing them.
#include "Game/Effect/TreeEffect.h"

#include <vector>

#include "Game/Effect/EffectDrawState.h"
#include "Game/Effect/EffectRound.h"
#include "Lib/Collision/VectorHelpers.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/VertexArrayNode.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Utillty/MathUtil.h"

namespace {

// Shows short pulses of sprites at the places given to AddHit. AddHit takes records from a ring of
// 30 and links them into the live list; Step advances each live hit, unlinks the finished ones and
// writes world-space corners and colours into one shared node, which Draw submits. AddHit does not
// make the effect visible, and while it is hidden Step leaves the pulses frozen. Step hides the
// effect itself once it finds the list empty.
constexpr std::uint32_t kKindSprite = 6;
constexpr float kHalfPixels = 32.0f;

bool InList(const CLinkList& list, const CLinkNode* node) {
  for (const CLinkNode* n = list.GetHead(); n != nullptr; n = n->next)
    if (n == node) return true;
  return false;
}

void NormaliseUnlessZero(Vector4& v) {
  if (v.x != 0.0f || v.y != 0.0f || v.z != 0.0f) Vec4_Normalize3(v);
}

}  // namespace

CEFTree::CEFTree() {
  m_pTexture = Texture_Load("effect/treeEx.tm2", "treeEx");
  m_pNode = GAME_NEW CVertexArrayNode;
  const std::vector<std::uint32_t> counts(kHits, 1);
  m_pNode->Setup(kHits, counts.data(), kKindSprite, false);
  m_pNode->SetTexture(m_pTexture);
  for (std::uint32_t v = 0; v < 2 * kHits; ++v) {
    // Each sprite has two vertices, its opposite corners, with texture coordinates (0, 0) and (1,
    // 1).
    const float st[2] = {static_cast<float>(v & 1), static_cast<float>(v & 1)};
    m_pNode->SetUV(v, st);
    m_pNode->SetRGBA(v, 0, 0, 0, 0);
  }
}

CEFTree::~CEFTree() {
  m_List.Init();
  delete m_pNode;
  if (m_pTexture) Texture_Release(m_pTexture);
}

void CEFTree::Start() {
  m_nRing = 0;
  m_List.Clear();
  for (std::uint32_t v = 0; v < 2 * kHits; ++v) m_pNode->SetRGBA(v, 0, 0, 0, 0);
  // Step writes the corners in world space, so the node's own matrix must stay the identity.
  Matrix4 identity;
  MatUnit(identity);
  m_pNode->SetMatrix(identity);
}

void CEFTree::AddHit(const Vector4& position, int attribute) {
  TreeHit& hit = m_aHits[m_nRing];
  // With more than 30 hits the ring comes back to a record that may still be live. It must be
  // unlinked before it is linked again, or the list would be corrupted.
  if (InList(m_List, &hit)) m_List.Remove(&hit);
  hit.m_vPosition = position;
  hit.m_fSize = 1.0f;
  hit.m_nCounter = hit.m_nLimit = 5;
  hit.m_ucPhase = 0;
  hit.m_ucA = 0;
  // Bark for the trunks, leaves for the crowns.
  if (attribute == 19)
    hit.m_ucR = 103, hit.m_ucG = 74, hit.m_ucB = 22;
  else
    hit.m_ucR = hit.m_ucG = hit.m_ucB = 128;
  m_List.InsertAfter(nullptr, &hit);
  m_nRing = (m_nRing + 1) % kHits;
}

void CEFTree::Step() {
  if (!IsVisible()) return;
  if (m_List.GetCount() == 0) {
    SetVisible(false);
    return;
  }
  IEffectRound* round = GetEffectRound();
  Vector4 axis{0, 0, 1, 1};
  Matrix4 view;
  MatUnit(view);
  float focal = 0.0f;
  if (round != nullptr) {
    round->GetViewAxis(&axis);
    round->GetCameraView(&view, &focal);
  }
  Vector4 right{axis.z, 0.0f, -axis.x, 1.0f};  // (0, 1, 0) x c
  NormaliseUnlessZero(right);
  Vector4 up;
  Vec3_Cross(up, axis, right);
  up.w = 1.0f;
  NormaliseUnlessZero(up);
  // From the sprite's centre to its top right corner. When the view axis is vertical, right and up
  // are zero and the sprites have no extent.
  const Vector4 diagonal{right.x + up.x, right.y + up.y, right.z + up.z, 1.0f};

  int i = 0;
  CLinkNode* node = m_List.GetHead();
  while (node != nullptr && i < kHits) {
    CLinkNode* next = node->next;
    auto* hit = static_cast<TreeHit*>(node);
    if (hit->m_ucPhase == 0) {
      // The counter falls from 5 to 1, stays at 1 for the turning step, then climbs back to 5. The
      // alphas over the nine steps are 102, 76, 51, 25, 25, 51, 76, 102 and 0.
      const bool last = hit->m_nCounter == 1;
      --hit->m_nCounter;
      hit->m_fSize += 0.2f;
      if (last) hit->m_nCounter = 1, hit->m_ucPhase = 1;
    } else {
      ++hit->m_nCounter;
      hit->m_fSize -= 0.2f;
      if (hit->m_nCounter >= hit->m_nLimit) hit->m_nCounter = 0, hit->m_ucPhase = 0;
    }
    hit->m_ucA = static_cast<std::uint8_t>(hit->m_nLimit ? hit->m_nCounter * 128 / hit->m_nLimit : 0);
    // A finished hit is still written below with alpha 0, which blanks its sprite.
    if (hit->m_nCounter < 1) m_List.Remove(hit);

    Vector4 inView = hit->m_vPosition;
    ProjectPerspective(inView, view, 45.0f, 640.0f);
    // Just the depth is used. With focal 800 and z 1600 the half size is 64, which projects back
    // to 32 pixels. The pulsing m_fSize serves as the fallback, for instance when there is no
    // round and focal stays 0.
    const float z = inView.z;
    // In front of the camera the sprite keeps a fixed size on screen.
    const float s = z != 0.0f && focal / z > 0.0f ? kHalfPixels * z / focal : hit->m_fSize;
    const Vector4& p = hit->m_vPosition;
    const float a[4] = {p.x - diagonal.x * s, p.y - diagonal.y * s, p.z - diagonal.z * s, 1.0f};
    const float b[4] = {p.x + diagonal.x * s, p.y + diagonal.y * s, p.z + diagonal.z * s, 1.0f};
    m_pNode->SetXYZ(2 * i, a);
    m_pNode->SetXYZ(2 * i + 1, b);
    m_pNode->SetRGBA(2 * i, hit->m_ucR, hit->m_ucG, hit->m_ucB, hit->m_ucA);
    m_pNode->SetRGBA(2 * i + 1, hit->m_ucR, hit->m_ucG, hit->m_ucB, hit->m_ucA);
    ++i;
    node = next;
  }
}

void CEFTree::Draw() {
  if (!IsVisible()) return;
  EffectDrawState state(EFFECT_ZTEST_ALWAYS, GS_BLEND_ALPHA, GsState_IsAlphaTest(), true);
  m_pNode->Draw();
}
