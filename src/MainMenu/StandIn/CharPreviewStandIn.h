#pragma once
// Stand-in for the golfer preview of the golfer select screens: the same object and calls, showing
// no model. It says once in the log that it stands in; the real preview replaces it.
#include <cstdint>

class CharPreview {
 public:
  std::int32_t m_nCharacter = -1;
  std::uint32_t m_nVariant = 0xFFFFFFFFu;
  std::uint8_t m_bAbort = 0;
  std::uint8_t m_bIdle = 1;
};

// The one preview (null while none exists).
extern CharPreview* g_pCharPreview;

void CharPreview_Create();
void CharPreview_Destroy();
void CharPreview_Setup();
void CharPreview_Update(std::int32_t character, std::uint32_t variant, bool show);
bool CharPreview_LoadJob();
void CharPreview_Rotate();
void CharPreview_Reset();
void CharPreview_Detach();
