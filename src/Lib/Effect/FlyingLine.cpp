// The flight streaks: adding, moving, fading and drawing them.
#include "Lib/Effect/FlyingLine.h"

#include <cmath>

#include "Lib/Collision/VectorHelpers.h"
#include "Lib/Effect/EffectVertexNode.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/VertexArrayNode.h"

namespace {
constexpr std::uint32_t kLines = 1;  // GS primitive: two vertices a line
}

CFlyingLine::CFlyingLine() {
  for (CVertexArrayNode*& node : m_pBuffers) {
    node = GAME_NEW CVertexArrayNode;
    node->SetupSingle(kPoolSize, kLines, false);
    node->SetSegVertexCount(0, 0);
  }
}

// The records are elements of m_Pool and are not freed one by one; only the two vertex nodes were
// allocated separately.
CFlyingLine::~CFlyingLine() {
  m_Lines.Init();
  for (CVertexArrayNode* node : m_pBuffers) delete node;
}

void CFlyingLine::AddLine(const Vector4& origin, const Vector4& direction, std::uint32_t colourA,
                          std::uint32_t colourB, float length, std::int32_t life, std::int32_t fade,
                          float speed, float acceleration, float drop) {
  // A zero vector has no unit form: normalising it would divide by zero.
  if (direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f) return;
  FlyingLineRecord* record = nullptr;
  // The search runs from the last slot down and stops at the first free one. With all slots taken
  // the new streak is dropped and the live ones stay untouched.
  for (int i = kPoolSize - 1; i >= 0 && record == nullptr; --i)
    if (!m_Pool[i].m_bInUse) record = &m_Pool[i];
  if (record == nullptr) return;
  record->m_vPosition = origin;
  record->m_vDirection = direction;
  Vec4_Normalize3(record->m_vDirection);
  record->m_dwColourA = colourA;
  record->m_dwColourB = colourB;
  // The low byte is the alpha. It is copied out so that Step can compute each fade from the full
  // colour instead of from an already faded value.
  record->m_ucAlphaA = static_cast<std::uint8_t>(colourA & 0xFF);
  record->m_ucAlphaB = static_cast<std::uint8_t>(colourB & 0xFF);
  record->m_fLength = length;
  record->m_nLife = life;
  record->m_nFade = fade;
  record->m_fSpeed = speed;
  record->m_fAcceleration = acceleration;
  record->m_fDrop = drop;
  record->m_bInUse = 1;
  m_Lines.InsertAfter(nullptr, record);
}

// The flags are reset while the list can still be walked; a slot left marked in use would never be
// handed out again.
void CFlyingLine::Clear() {
  for (CLinkNode* node = m_Lines.GetHead(); node != nullptr; node = node->next)
    static_cast<FlyingLineRecord*>(node)->m_bInUse = 0;
  m_Lines.Clear();
}

void CFlyingLine::Step() {
  CLinkNode* node = m_Lines.GetHead();
  while (node != nullptr) {
    // The link is read before the record can be removed from the list below.
    CLinkNode* next = node->next;
    auto* line = static_cast<FlyingLineRecord*>(node);
    // Speed changes before the move: a streak added with speed 10 and acceleration -1 travels 9
    // units in its first step. The drop is a fixed amount per step and does not build up.
    line->m_fSpeed += line->m_fAcceleration;
    line->m_vPosition.x += line->m_vDirection.x * line->m_fSpeed;
    line->m_vPosition.y += line->m_vDirection.y * line->m_fSpeed;
    line->m_vPosition.z += line->m_vDirection.z * line->m_fSpeed;
    line->m_vPosition.y -= line->m_fDrop;
    --line->m_nLife;
    // Linear fade: with alpha 128 and a fade of 10, a remaining life of 5 gives 128 * 5 / 10 = 64.
    // The clamp to 0 matters because the product is unsigned, and a life of -1 would wrap.
    if (line->m_nFade > line->m_nLife) {
      const int life = line->m_nLife < 0 ? 0 : line->m_nLife;
      line->m_ucAlphaA =
          static_cast<std::uint8_t>(line->m_nFade ? (line->m_dwColourA & 0xFF) * life / line->m_nFade : 0);
      line->m_ucAlphaB =
          static_cast<std::uint8_t>(line->m_nFade ? (line->m_dwColourB & 0xFF) * life / line->m_nFade : 0);
    }
    // A life of 0 still counts as alive, so a streak added with life 1 is removed in its second
    // step. A slowing streak ends once its speed turns negative, before it could fly backwards.
    if (line->m_nLife < 0 || line->m_fSpeed < 0.0f) {
      line->m_bInUse = 0;
      m_Lines.Remove(line);
    }
    node = next;
  }
}

void CFlyingLine::Draw() {
  if (m_Lines.GetCount() == 0) return;
  CVertexArrayNode* buffer = m_pBuffers[m_sBuffer];
  int i = 0;
  for (CLinkNode* node = m_Lines.GetHead(); node != nullptr; node = node->next, ++i) {
    const auto* line = static_cast<const FlyingLineRecord*>(node);
    const Vector4& p = line->m_vPosition;
    const float a[4] = {p.x, p.y, p.z, 1.0f};
    const float b[4] = {p.x + line->m_vDirection.x * line->m_fLength,
                        p.y + line->m_vDirection.y * line->m_fLength,
                        p.z + line->m_vDirection.z * line->m_fLength, 1.0f};
    buffer->SetXYZ(2 * i, a);
    buffer->SetXYZ(2 * i + 1, b);
    buffer->SetColor32(2 * i, (line->m_dwColourA & 0xFFFFFF00u) | line->m_ucAlphaA);
    buffer->SetColor32(2 * i + 1, (line->m_dwColourB & 0xFFFFFF00u) | line->m_ucAlphaB);
  }
  buffer->SetSegVertexCount(0, static_cast<std::uint32_t>(i));
  {
    EffectAdditiveScope additive;
    buffer->Draw();
  }
  // The next Draw fills the other node, leaving the vertices just drawn untouched meanwhile.
  m_sBuffer ^= 1;
}
