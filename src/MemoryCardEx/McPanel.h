#pragma once
// The memory-card screen's panel: ground, frame, warning mark, yes and no plates and the cursor's
// highlight (one quad each, the size of its texture), the message text in the "mcfont" font and
// the percentage as a glyph string, all placed from a static layout table. The panel opens and
// closes by scaling its quads about its centre line.
#include <cstdint>
#include <memory>

#include "Menu/Main/MenuFontOut.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

struct TexRecord;

enum McPanelItem : int {
  MC_PANEL_GROUND = 0,
  MC_PANEL_FRAME,
  MC_PANEL_MARK,
  MC_PANEL_YES,
  MC_PANEL_NO,
  MC_PANEL_HIGHLIGHT,
  MC_PANEL_ITEMS
};

// The panel's quads in drawing order, with their textures' names.
extern const MenuLayoutEntry kMcPanelLayout[MC_PANEL_ITEMS];
// Where the message is laid out (screen pixels) and where the percentage stands.
constexpr float kMcTextX = 96.0f, kMcTextY = 172.0f, kMcTextW = 448.0f, kMcTextH = 64.0f;
constexpr float kMcPercentX = 320.0f, kMcPercentY = 248.0f;

struct McPanelView {
  float open;            // 0 closed (the centre line) .. 1 open
  const char* message;   // drawn while the panel is at least half open
  bool choice;           // yes and no plates shown
  int cursor;            // 1 yes, 0 no
  int highlightAlpha;    // 0-255
  const char* progress;  // the percentage, or null
};

class CMcPanel {
 public:
  CMcPanel();
  ~CMcPanel();

  // Builds the items while the pack that holds the font is the current memory pack; reads and
  // unpacks the panel pack for the textures and glyph data. False (and nothing drawn) when the
  // textures cannot be had; the text still draws when only its font is there.
  bool Load();
  void Release();
  void Draw(const McPanelView& view);

  std::unique_ptr<CMenuText> m_pText;
  CMenuSprite m_aSprite[MC_PANEL_ITEMS];
  CMenuFontOut m_Percent;
  TexRecord* m_apTexture[MC_PANEL_ITEMS + 1] = {};
  std::uint8_t* m_pGlyphData = nullptr;  // in the game heap
  bool m_bTextures = false;
};
