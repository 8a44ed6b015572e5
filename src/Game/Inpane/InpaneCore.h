#pragma once
// The base of every pane of the head-up display: a node of the task list with the open, open-and-
// stepping and closing life of a 2D page, two draw nodes that hang the pane's items under the round's
// 2D pass, the item arrays it owns and frees, and its colour set. Beside it the helpers the panes
// share with the in-play menu pages and the result screens: the layout loaders, the archive cache and
// the two glyph-string writers.
#include <cstdint>

#include "Lib/Scene/StateNodes.h"
#include "Lib/Utillty/Color.h"
#include "qmk/Thread/PriorityList.h"

class CMenuItemState;
class CMenuPoly;
class CMenuSprite;
class CMenuText;
class CPrimitiveNode;
struct MenuLayoutEntry;
struct TexRecord;
struct TextLayoutEntry;

struct InpaneVec2 {
  float x = 0.0f;
  float y = 0.0f;
};

// The five texture archives of the head-up display.
enum InpaneArchive {
  INPANE_ARC_SUB,
  INPANE_ARC_TRAINING,
  INPANE_ARC_SCORECARD,
  INPANE_ARC_RANKING,
  INPANE_ARC_SKINS,
  INPANE_ARC_COUNT
};
// "inpane/sub" ... "result/ResultSkinsScore2" (without ".lza").
const char* InpaneArchiveName(int index);

// Screen-space depth of the primitives written directly (glyphs, letters).
constexpr float kInpaneDepth = 16777215.0f;
// Longest text the glyph writers lay out.
constexpr int kInpaneGlyphTextMax = 128;

class CInpaneCore : public CPriorityNode {
 public:
  enum State : std::int32_t { STATE_OPENING = 0, STATE_OPEN = 1, STATE_CLOSING = 2 };
  static constexpr int kColors = 11;

  CInpaneCore();
  ~CInpaneCore() override;
  CInpaneCore(const CInpaneCore&) = delete;
  CInpaneCore& operator=(const CInpaneCore&) = delete;

  // The task-list step: nothing while closed, else the state's step, then the refresh.
  void Update() override;
  virtual void Load() {}
  virtual void Reload() {}
  virtual void Show() {}
  virtual void Hide() {}
  virtual void PostDraw() {}
  virtual void Open() {}
  virtual void OpeningStep() {}
  virtual void OpenTick() {}
  // The caller sets m_nState to 2 first.
  virtual void Close() {}
  virtual void ClosingStep() {}
  virtual void Animate(bool closing) { (void)closing; }
  virtual bool IsAnimDone() { return true; }
  virtual void Refresh() {}
  // Stores the wish; true re-attaches the draw root under the 2D pass, false detaches it.
  virtual void SetVisible(bool visible);
  // Attached only when both the argument and the stored wish are true; the wish is kept.
  virtual void SetShown(bool shown);

  // What the manager and the container forward to particular panes; each of those panes answers its
  // own, every other pane ignores them.
  virtual void SetCarryOnly(bool carryOnly) { (void)carryOnly; }  // power gauge
  virtual void SetPercent(int percent) { (void)percent; }         // ball
  virtual void AddItem(int slot) { (void)slot; }                  // items
  virtual void ClearItems() {}                                    // items
  virtual void SetListMode(int mode) { (void)mode; }              // player list: 0 shows, 1 hides
  virtual void ShowMessage(int kind, int value) {                 // small message
    (void)kind;
    (void)value;
  }
  virtual int GetResult() { return 0; }              // training menu, mission window: the answer
  virtual bool GetChangeFlag() { return false; }     // hole settings: changed
  virtual void SetChangeFlag(bool on) { (void)on; }  // hole settings
  virtual bool IsRequestSet() { return false; }      // score card, ranking: a swap is asked for
  virtual void MarkNewStar() {}                      // score card
  virtual int GetShownFrames() { return 60; }        // remaining distance: frames shown, up to 60

  void InitColors();
  // Makes the owned arrays for the counts of sprites, texts, polygons and states; a kind counted 0
  // keeps its arrays null (a text item alone holds a 64 KiB print heap). Textures and tweens start
  // cleared.
  void AllocItems(int sprites, int texts, int polys, int states);
  // Empties the archive cache, then frees every owned array.
  void ReleaseItems();
  // Colours 5-9 of the set for players -1..3, packed; 0xFFFFFFFF for any other index.
  std::uint32_t GetPlayerColor(int index) const;
  // A message pane's message id: an unchanged id does nothing; -1 hides the pane, others show it.
  void SetMessage(int id);

  // The common bodies panes put into their opening and closing steps.
  void CommonOpeningStep();
  void CommonClosingStep();
  void HidingClosingStep();
  void MessageClosingStep();

  // One frame of an item's open or close tween (closing: counting up): when the item's start frame
  // for the direction is not after `frame` and frames remain, counter -= 10 / duration (truncated
  // toward zero), offset = counter^2 x slide x 0.01, one frame used.
  static void StepTween(CMenuItemState& state, std::int16_t& counter, InpaneVec2& offset, InpaneVec2 slide,
                        int frame, bool closing);

  // Layout loaders over [first, last) of a table (static: pages and screens use them too).
  static void SetupSprites(CMenuSprite* sprites, TexRecord** textures, const MenuLayoutEntry* table,
                           std::int16_t first, std::int16_t last);
  static void SetupTexts(CMenuText* texts, const TextLayoutEntry* table, std::int16_t first,
                         std::int16_t last);

  // The archive cache: one raw file image per archive, read on first use.
  static void LoadArchive(int index);
  static const std::uint8_t* GetArchive(int index, std::uint32_t* size = nullptr);
  static void FreeArchives();

  // Glyph strings (Inpane glyph fonts): lay `text` out as sprites first.. of the primitive, which
  // draws from the font's atlas; align 0 left of x, 1 centred, 2 right. Characters without a record
  // are skipped; a text beyond 128 characters or the primitive's room writes nothing. Returns the
  // next free sprite, which also becomes the primitive's draw count.
  static int PutGlyphText(CMenuPoly* prim, float x, float y, const char* text, int first, int align,
                          float scale, float spacing);
  // The digit-and-unit font: no trim; with fixedOne "1" keeps a 16-pixel cell, drawn shifted right.
  static int PutDigitText(CMenuPoly* prim, float x, float y, const char* text, int first, int align,
                          float scale, int fixedOne, unsigned z);

  CSceneNode* GetHudNode() const;
  // The two draw nodes under the 2D pass: the root at the given priority (depth test 1, no depth
  // writing; attached while the pane is visible), the sub node at 10000 under it (depth test 2,
  // depth writing).
  void AttachDrawNodes(int rootPriority);
  // Takes both draw nodes off and the first sprites, texts and polygons off them.
  void DetachDrawNodes(int sprites, int texts, int polys);
  // Gives back the pictures of the first sprites and polygons.
  void ReleaseItemTextures(int sprites, int polys);

  std::int32_t m_nState;
  std::int32_t m_nFrame;
  std::uint8_t m_bClosed;
  std::uint8_t m_bBusy;
  std::uint8_t m_bVisible;
  std::int32_t m_nArchive;
  // A message pane's message id (-1 none); kept here so the manager and the message closing step
  // reach it through any pane.
  std::int32_t m_nMessage = -1;
  CDepthStateNode m_RootNode;
  CDepthStateNode m_SubNode;
  CMenuSprite* m_pSprite;
  CMenuText* m_pText;
  CMenuPoly* m_pPoly;
  CMenuItemState* m_pState;
  TexRecord** m_pSpriteTex;
  TexRecord** m_pPolyTex;
  InpaneVec2* m_pSpriteOfs;
  InpaneVec2* m_pTextOfs;
  InpaneVec2* m_pPolyOfs;
  InpaneVec2* m_pStateOfs;
  std::int16_t* m_pSpriteTween;
  std::int16_t* m_pTextTween;
  std::int16_t* m_pPolyTween;
  std::int16_t* m_pStateTween;
  InpaneVec2* m_pTextPos;
  InpaneVec2* m_pPolyPos;
  InpaneVec2* m_pStatePos;
  CColor m_Color[kColors];
};
