#pragma once
// The animation and draw state every 2D item carries beside its scene node: the timing values its
// screen runs the item's movement with, the visible flag, the clip rectangle and the blend kind, and
// the save and restore of the scissor and blend mode around the item's drawing.
#include <cstdint>

class CSceneNode;

class CMenuItemState {
 public:
  enum : std::uint32_t { kFlagClip = 4 };

  CMenuItemState() = default;
  virtual ~CMenuItemState() = default;

  void SetTiming(float inStart, float outStart, float frames);
  // The fourth value is not kept; duration ends up equal to frames.
  void SetTiming4(float inStart, float outStart, float frames, float fourth);
  // In-start, out-start, remaining, duration.
  const float* GetTiming() const { return &m_fInStart; }
  void SetRemaining(float frames) { m_fRemaining = frames; }
  float GetStart(int direction) const { return direction == 0 ? m_fInStart : m_fOutStart; }

  void SetFlags(std::uint32_t flags) { m_nFlags = flags; }
  std::uint32_t GetFlags() const { return m_nFlags; }
  void SetClipRect(float x0, float x1, float y0, float y1);
  void SetVisible(std::uint8_t visible) { m_bVisible = visible; }
  std::uint8_t IsVisible() const { return m_bVisible; }
  // Draw order among siblings: depth x 1000, truncated.
  static void SetDepth(float depth, CSceneNode* node);
  // Kind 1 normal blending, 10 additive; other kinds change nothing. The level has no effect.
  void SetDrawMode(int kind, int level);
  int GetBlendKind() const { return m_nBlendKind; }

  void BeginDraw();
  void EndDraw();

  float m_fInStart = 0.0f;
  float m_fOutStart = 0.0f;
  float m_fRemaining = 0.0f;
  float m_fDuration = 0.0f;
  std::uint8_t m_bVisible = 1;
  std::uint32_t m_nFlags = 0;
  std::uint32_t m_nUnused = 0;
  float m_fClipX0 = 0.0f, m_fClipX1 = 0.0f, m_fClipY0 = 0.0f, m_fClipY1 = 0.0f;
  std::int32_t m_nBlendKind = -1;  // -1 leaves the current blend mode alone
  std::uint64_t m_nSavedScissor = 0;
  std::int32_t m_nSavedBlend = -1;
};

// Scissor in frame coordinates (640 x 224): x clamped to 0..639, lines to 0..223.
void MenuSetScissor(std::int16_t x0, std::int16_t x1, std::int16_t y0, std::int16_t y1);

// The draw order of a sprite or glyph-string item through its item state.
template <class Item>
void MenuItem_SetDepth(Item* item, float depth) {
  CMenuItemState::SetDepth(depth, item);
}
