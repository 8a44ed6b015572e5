// The ball's trail: its points with their lives, the camera-facing ribbon through them, drawing.
#include "Game/Effect/BallLine.h"

#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Effect/EffectRound.h"
#include "Game/GameData/GameState.h"
#include "Lib/Collision/VectorHelpers.h"
#include "Lib/Effect/EffectVertexNode.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/VertexArrayNode.h"
#include "Lib/Sprite/Texture.h"

namespace {

// Turns the ball's recent positions into a fading ribbon. Step reuses the next slot of the m_Pool
// ring, links it at the front of m_Points, ages the linked points and writes a vertex pair for
// each into the current strip. Draw submits that strip and switches to the other, so each Draw
// needs a Step before it. Start resets lives, list and strips for a new flight.
constexpr std::uint32_t kStrip = 4;
constexpr int kStripVertices = CEFBallline::kStripTriangles + 2;
constexpr float kWidth = 0.021f;
constexpr float kSmallBallWidth = 0.0105f;

bool InList(const CLinkList& list, const CLinkNode* node) {
  for (const CLinkNode* n = list.GetHead(); n != nullptr; n = n->next)
    if (n == node) return true;
  return false;
}

}  // namespace

CEFBallline::CEFBallline() {
  m_pTexture = Texture_Load("effect/shotlineEx.tm2", "shotlineEx");
  for (int b = 0; b < 2; ++b) {
    CVertexArrayNode* strip = GAME_NEW CVertexArrayNode;
    strip->SetAntiAlias(true);
    strip->SetupSingle(kStripTriangles, kStrip, false);
    strip->SetTexture(m_pTexture);
    for (int v = 0; v < kStripVertices; ++v) {
      const float st[2] = {static_cast<float>(v & 1), static_cast<float>(b)};
      strip->SetUV(v, st);
      strip->SetRGBA(v, 128, 128, 128, 0);
    }
    m_pStrips[b] = strip;
  }
}

CEFBallline::~CEFBallline() {
  // m_Pool is declared after m_Points and so is destroyed first; the list is reset while its nodes
  // still exist.
  m_Points.Init();
  for (CVertexArrayNode* strip : m_pStrips) delete strip;
  if (m_pTexture) Texture_Release(m_pTexture);
}

const BallLinePoint* CEFBallline::GetPoint(int i) const {
  const CLinkNode* node = m_Points.GetHead();
  while (node != nullptr && i-- > 0) node = node->next;
  return static_cast<const BallLinePoint*>(node);
}

void CEFBallline::Start() {
  for (BallLinePoint& point : m_Pool) {
    point.m_ucR = 120, point.m_ucG = 120, point.m_ucB = 128, point.m_ucA = 0;
  }
  for (CVertexArrayNode* strip : m_pStrips)
    for (int v = 0; v < kStripVertices; ++v) strip->SetRGBA(v, 0, 0, 0, 0);
  m_nNewLife = m_nInitialLife;
  m_nLifeLimit = m_nInitialLimit;
  m_nHead = 0;
  m_Points.Clear();
  m_nBuffer = 0;
  m_bShrinking = 0;
  // The first step measures the ball's movement from where it starts.
  IEffectRound* round = GetEffectRound();
  if (CBall* ball = round ? round->GetBall() : nullptr) m_vPrevPosition = *ball->GetPositionPtr();
}

void CEFBallline::Stop() {
  for (CVertexArrayNode* strip : m_pStrips)
    for (int v = 0; v < kStripVertices; ++v) strip->SetRGBA(v, 0, 0, 0, 0);
  m_Points.Clear();
  m_nHead = 0;
}

void CEFBallline::Step() {
  if (!IsVisible()) return;
  IEffectRound* round = GetEffectRound();
  CBall* ball = round ? round->GetBall() : nullptr;
  if (ball == nullptr) return;
  const Vector4 p = *ball->GetPositionPtr();
  // Once set by the first bounce, this stays set until Start or SetShrinking clears it.
  if (ball->m_pCursor != nullptr && ball->m_pCursor->m_usBounceCount == 1) m_bShrinking = 1;

  BallLinePoint& point = m_Pool[m_nHead];
  // The slot may already be off the list because its life ran out, so it is unlinked only when
  // found there.
  if (InList(m_Points, &point)) m_Points.Remove(&point);
  point.m_vPosition = p;
  point.m_nLife = point.m_nMaxLife = m_nNewLife;
  m_Points.InsertAfter(nullptr, &point);
  m_nHead = (m_nHead + 1) % kPoolSize;

  // Growing takes the life given to new points through 2, 8, 14 and 20, where the initial limit
  // stops it. Shrinking wins over growing; points given 20, 19 and 18 on successive steps all run
  // out on the same step.
  m_nNewLife += m_bShrinking ? -1 : (m_bGrowing ? 6 : 0);
  if (m_nNewLife < 0) m_nNewLife = 0;
  if (m_nNewLife > m_nLifeLimit) m_nNewLife = m_nLifeLimit;

  Vector4 axis{0, 0, 1, 1};
  round->GetViewAxis(&axis);
  const Vector4 moved{p.x - m_vPrevPosition.x, p.y - m_vPrevPosition.y, p.z - m_vPrevPosition.z, 1.0f};
  Vector4 side;
  // One side vector, perpendicular to the latest movement and the view axis, serves every pair. It
  // is added on one side and subtracted on the other, so the ribbon is twice width across.
  Vec3_Cross(side, moved, axis);
  Vec4_Normalize3(side);
  const int ballItem = g_pGameState ? g_pGameState->m_Round.GetCurrentPlayer().m_asItem[1] : 0;
  const float width = ballItem == kBallItemSmall ? kSmallBallWidth : kWidth;
  side.x *= width, side.y *= width, side.z *= width;
  m_vPrevPosition = p;

  CVertexArrayNode* strip = m_pStrips[m_nBuffer];
  int i = 0;
  float last[2][4] = {{p.x, p.y, p.z, 1.0f}, {p.x, p.y, p.z, 1.0f}};
  CLinkNode* node = m_Points.GetHead();
  // The bound leaves room for the closing pair: 80 points fill vertices 0 to 159, and the closing
  // pair takes 160 and 161.
  while (node != nullptr && 2 * i + 3 < kStripVertices) {
    CLinkNode* next = node->next;
    auto* pt = static_cast<BallLinePoint*>(node);
    --pt->m_nLife;
    // A new point is aged in the step that adds it: life 20 gives 19 * 255 / 20 = 242. A point
    // born with life 0 fails the test, which also avoids dividing by zero.
    pt->m_ucA = static_cast<std::uint8_t>(
        pt->m_nLife >= 0 && pt->m_nMaxLife > 0 ? pt->m_nLife * 255 / pt->m_nMaxLife : 0);
    // The record lives on in m_Pool, so its last pair can still be written below, with alpha 0.
    if (pt->m_nLife < 0) m_Points.Remove(pt);
    const Vector4& q = pt->m_vPosition;
    const float a[4] = {q.x + side.x, q.y + side.y, q.z + side.z, 1.0f};
    const float b[4] = {q.x - side.x, q.y - side.y, q.z - side.z, 1.0f};
    strip->SetXYZ(2 * i, a);
    strip->SetXYZ(2 * i + 1, b);
    strip->SetRGBA(2 * i, pt->m_ucR, pt->m_ucG, pt->m_ucB, pt->m_ucA / 2);
    strip->SetRGBA(2 * i + 1, pt->m_ucR, pt->m_ucG, pt->m_ucB, pt->m_ucA / 2);
    for (int k = 0; k < 4; ++k) last[0][k] = a[k], last[1][k] = b[k];
    ++i;
    node = next;
  }
  strip->SetXYZ(2 * i, last[0]);
  strip->SetXYZ(2 * i + 1, last[1]);
  strip->SetRGBA(2 * i, 0, 0, 0, 0);
  strip->SetRGBA(2 * i + 1, 0, 0, 0, 0);
  // Only the pairs written this frame are drawn: older ones beyond them hold stale positions.
  strip->SetSegVertexCount(0, static_cast<std::uint32_t>(2 * i));
}

void CEFBallline::Draw() {
  if (!IsVisible()) return;
  {
    EffectAdditiveScope additive;
    m_pStrips[m_nBuffer]->Draw();
  }
  // The next Step then writes the strip that was not just drawn. A hidden effect neither steps nor
  // swaps.
  m_nBuffer ^= 1;
}
