// The golfer preview's stand-in.
#include "MainMenu/StandIn/CharPreviewStandIn.h"

#include "Lib/Memory/GameNew.h"
#include "qmk/qmkBase/DebugPrint.h"

// Holds the one preview object behind a global pointer and records the golfer last asked for, with
// no model to load or turn.
CharPreview* g_pCharPreview = nullptr;

namespace {

void SayOnce() {
  static bool said = false;
  if (said) return;
  said = true;
  AppLog("golfer preview: stand-in, no model is shown\n");
}

}  // namespace

void CharPreview_Create() {
  CharPreview_Destroy();
  g_pCharPreview = GAME_NEW CharPreview;
  SayOnce();
}

void CharPreview_Destroy() {
  delete g_pCharPreview;
  g_pCharPreview = nullptr;
}

void CharPreview_Setup() {
  if (!g_pCharPreview) g_pCharPreview = GAME_NEW CharPreview;
  g_pCharPreview->m_bAbort = 0;
  g_pCharPreview->m_bIdle = 1;
}

// Nothing is stored while the abort flag is set, so after CharPreview_Reset updates are dropped
// until Setup clears the flag or Create makes a new object.
void CharPreview_Update(std::int32_t character, std::uint32_t variant, bool show) {
  if (!g_pCharPreview || g_pCharPreview->m_bAbort || !show) return;
  g_pCharPreview->m_nCharacter = character;
  g_pCharPreview->m_nVariant = variant;
}

// Gives true with no preview object or after a reset, and false otherwise.
bool CharPreview_LoadJob() { return g_pCharPreview ? g_pCharPreview->m_bAbort != 0 : true; }

void CharPreview_Rotate() {}

void CharPreview_Reset() {
  if (!g_pCharPreview) return;
  g_pCharPreview->m_nCharacter = -1;
  g_pCharPreview->m_bAbort = 1;
}

void CharPreview_Detach() {}
