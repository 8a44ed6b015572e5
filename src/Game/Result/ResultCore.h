#pragma once
// The base of every result screen: a node of the task list with the opening, open and closing life
// of a 2D page, two depth-state nodes that hang its items under the round's 2D pass, the item arrays
// it owns and the standard slide of its items. Beside it the layout helpers the head-up display's
// panes and the in-play menu pages share: primitive items and sprites built from layout tables, text
// items with their fonts, formatted text printed by a text entry, the player colours and the glyph
// strings of the big-letter font.
#include <cstdint>

#include "Game/Inpane/InpaneCore.h"
#include "Game/Layout/ResultLayout.h"
#include "Lib/Scene/StateNodes.h"
#include "Lib/Utillty/Color.h"
#include "qmk/Thread/PriorityList.h"

class CMenuItemState;
class CMenuPoly;
class CMenuSprite;
class CMenuText;
struct MenuLayoutEntry;
struct PolyLayoutEntry;
struct TexRecord;
struct TextLayoutEntry;

// The result screens by id; the name of each is the middle of its archive's name.
enum ResultScreenId : std::int32_t {
  RESULT_SCORECARD = 0,
  RESULT_RANKING = 1,
  RESULT_WINNER = 2,
  RESULT_GET = 3,
  RESULT_RECORD = 4,
  RESULT_STROKE = 5,
  RESULT_MATCH = 6,
  RESULT_BESTBALL = 7,
  RESULT_FORESOME = 8,
  RESULT_SUDDENDEATH = 9,
  RESULT_SKINS = 10,
  RESULT_SKINSSCORE = 11,
  RESULT_SURVIVAL = 12,
  RESULT_MISSION = 13,
  RESULT_CHARSETUP = 14,
  RESULT_FINISHED = 15,
  RESULT_SCREEN_COUNT = 16
};

// The screen asked for: written by a screen when its closing ends, applied by the result manager.
extern std::int32_t ResultRequestedScreen;

// One block of printed text of a screen, placed relative to one of its sprites.
struct ResultTextEntry {
  std::int32_t text;    // text item index
  std::int32_t anchor;  // sprite index the text follows, -1 none
  std::uint32_t word2;
  std::int16_t x, y;  // offset from the anchor
  float inStart, outStart, frames;
  std::uint32_t word6;
  std::uint32_t color;  // 0xRRGGBBAA, 0 keeps the item's colour
  std::int32_t align;   // 0 left, 1 centre, 2 right, -1 keep
};

// The held-frame counter of button n on the first ready controller (port order) whose counter is
// above 0; 0 when there is none. 1 is the frame after the press.
std::int32_t AnyPadPressed(int button);

class CResultCore : public CPriorityNode, public CResultLayout {
 public:
  enum State : std::int32_t { STATE_OPENING = 0, STATE_OPEN = 1, STATE_CLOSING = 2 };
  static constexpr int kColors = 11;

  CResultCore();
  ~CResultCore() override;
  CResultCore(const CResultCore&) = delete;
  CResultCore& operator=(const CResultCore&) = delete;

  // The task-list step: the state's step (closing only while not closed), then the refresh.
  void Update() override;
  virtual void Load() {}
  virtual void Show() {}
  virtual void Hide() {}
  virtual void PostDraw() {}
  virtual void Open() {}
  virtual void OpeningStep();
  virtual void OpenTick() {}
  virtual void Close() {}
  virtual void ClosingStep();
  virtual void Animate(int direction) { (void)direction; }
  virtual bool IsAnimDone() { return true; }
  virtual void Refresh() {}

  // State 2, frame 0, closed and first showing set, the layer nodes' depth settings, no arrays.
  void Init();
  // Frees every owned array that is set and clears its pointer.
  void ReleaseItems();
  // Colours 5-9 of the set for players -1..3, packed; 0xFFFFFFFF for any other index.
  std::uint32_t GetPlayerColor(int p) const;

  // Text items [first, last): each named entry's font (and each "same" entry's, the last named one
  // again) from "result/" of the mounted archives, with the entry's colour and depth.
  static void SetupTexts(CMenuText* texts, const TextLayoutEntry* table, int first, int last);
  // Formats (at most 127 characters), applies the entry's alignment and colour and prints at (x, y).
  static int PrintText(const void* owner, CMenuText* text, const ResultTextEntry* entry, float x, float y,
                       const char* format, ...) __attribute__((format(printf, 6, 7)));
  // The big-letter glyph string without the glyphs' own spacing: only the extra comes off the
  // advance. Same arguments and answer as CInpaneCore::PutGlyphText.
  static int PutGlyphText2(CMenuPoly* prim, float x, float y, const char* text, int first, int align,
                           float scale, float extra);

  std::int32_t m_nState;
  std::int32_t m_nFrame;
  std::uint8_t m_bClosed;
  std::uint8_t m_bFirstShow;
  std::int32_t m_nNextScreen;
  std::uint8_t m_bAttached = 0;  // the items hang under the 2D pass (shown and not hidden since)
  CDepthStateNode m_LayerBegin;
  CDepthStateNode m_LayerEnd;
  CColor m_Color[kColors];

  // The screen's items and their slide, allocated by the screen (counts below), freed by the base.
  CMenuSprite* m_pSprite = nullptr;
  CMenuText* m_pText = nullptr;
  CMenuPoly* m_pPoly = nullptr;
  TexRecord** m_pSpriteTex = nullptr;
  TexRecord** m_pPolyTex = nullptr;
  InpaneVec2* m_pSpriteOfs = nullptr;
  InpaneVec2* m_pTextOfs = nullptr;
  InpaneVec2* m_pPolyOfs = nullptr;
  std::int16_t* m_pSpriteStep = nullptr;
  std::int16_t* m_pTextStep = nullptr;
  std::int16_t* m_pPolyStep = nullptr;
  InpaneVec2* m_pTextPos = nullptr;
  InpaneVec2* m_pPolyPos = nullptr;
  // The timing of each text placement (the text items carry one state, a screen may print several
  // placements with one item).
  CMenuItemState* m_pTextState = nullptr;

 protected:
  // What the standard bodies run over: the screen's static tables and counts.
  struct Layout {
    const MenuLayoutEntry* sprites = nullptr;
    const InpaneVec2* spriteStart = nullptr;
    int spriteCount = 0;
    int textItems = 0;
    const ResultTextEntry* texts = nullptr;
    const InpaneVec2* textStart = nullptr;
    int textCount = 0;
    const PolyLayoutEntry* polys = nullptr;
    const InpaneVec2* polyStart = nullptr;
    int polyCount = 0;
  };
  // Allocates the arrays for the layout's counts (texture arrays null).
  void AllocItems(const Layout& layout);
  // Hide, Open, then the layer nodes under the round's 2D pass and every item under the begin node.
  void StandardShow();
  void StandardHide();
  // State 0, frame 0, counters 10, offsets at their starts, timings from the tables; sprites placed
  // at their entries with their depth and colour.
  void StandardOpen();
  // Frame 0 and the timings set again.
  void StandardClose();
  void StandardAnimate(int direction);
  bool StandardIsAnimDone() const;
  // Sprite i at its layout position plus its slide offset.
  void PlaceSprite(int i);
  // Layout position of sprite i.
  float SpriteX(int i) const;
  float SpriteY(int i) const;

  Layout m_Layout;
};
