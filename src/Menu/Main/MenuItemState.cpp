// The 2D items' shared state: timing, visibility, clip rectangle and blend kind.
#include "Menu/Main/MenuItemState.h"

#include <algorithm>

#include "Lib/HiG/GsState.h"
#include "Lib/Scene/SceneNode.h"

// Keeps a 2D item's timing, clip rectangle and blend kind, and applies the last two around its
// drawing. BeginDraw saves the current blend mode and scissor before replacing them, and EndDraw
// puts them back, so the two must be paired with the flags and blend kind unchanged between them.
// A new timing starts with its full duration remaining.
void CMenuItemState::SetTiming(float inStart, float outStart, float frames) {
  m_fInStart = inStart;
  m_fOutStart = outStart;
  m_fRemaining = frames;
  m_fDuration = frames;
}

void CMenuItemState::SetTiming4(float inStart, float outStart, float frames, float) {
  SetTiming(inStart, outStart, frames);
}

void CMenuItemState::SetClipRect(float x0, float x1, float y0, float y1) {
  m_fClipX0 = x0;
  m_fClipX1 = x1;
  m_fClipY0 = y0;
  m_fClipY1 = y1;
  // SetFlags replaces the whole word, so calling it afterwards without this bit turns clipping off
  // again.
  m_nFlags |= kFlagClip;
}

void CMenuItemState::SetDepth(float depth, CSceneNode* node) {
  node->SetPriority(static_cast<std::int32_t>(depth * 1000.0f));
}

void CMenuItemState::SetDrawMode(int kind, int) {
  if (kind == 1) m_nBlendKind = GS_BLEND_ALPHA;
  if (kind == 10) m_nBlendKind = GS_BLEND_ADD_ALPHA;
}

void CMenuItemState::BeginDraw() {
  if (m_nBlendKind != -1) {
    // There is one saved value per item, so a second BeginDraw before EndDraw would overwrite it.
    m_nSavedBlend = GsState_GetBlend();
    GsState_SetBlend(m_nBlendKind);
  }
  if (m_nFlags & kFlagClip) {
    m_nSavedScissor = GsState_GetScissor();
    MenuSetScissor(static_cast<std::int16_t>(m_fClipX0), static_cast<std::int16_t>(m_fClipX1),
                   static_cast<std::int16_t>(m_fClipY0), static_cast<std::int16_t>(m_fClipY1));
  }
}

void CMenuItemState::EndDraw() {
  if (m_nFlags & kFlagClip) {
    const std::uint64_t s = m_nSavedScissor;
    // The saved word holds x0, x1, y0 and y1 as 11-bit fields at bits 0, 16, 32 and 48.
    GsState_SetScissor(static_cast<int>(s & 0x7FF), static_cast<int>(s >> 16 & 0x7FF),
                       static_cast<int>(s >> 32 & 0x7FF), static_cast<int>(s >> 48 & 0x7FF));
  }
  if (m_nBlendKind != -1) GsState_SetBlend(m_nSavedBlend);
}

void MenuSetScissor(std::int16_t x0, std::int16_t x1, std::int16_t y0, std::int16_t y1) {
  // The limits are inclusive: -10 to 700 becomes 0 to 639.
  GsState_SetScissor(std::max<int>(x0, 0), std::min<int>(x1, 639), std::max<int>(y0, 0),
                     std::min<int>(y1, 223));
}
