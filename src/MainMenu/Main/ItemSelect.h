#pragma once
// The item selection screen (menu id 17): one equipment slot of the current player filled from the
// items the save data owns, ten cells a page. The item under the cursor is equipped as the cursor
// moves; cancel puts back the item of the entry. It returns to the golfer selection that opened it
// (menu id 13 or 14).
#include <cstdint>

#include "MainMenu/Main/MenuScreen.h"
#include "MainMenu/Other/ItemGrid.h"
#include "MainMenu/Other/MenuGlyphLoad.h"
#include "MainMenu/Other/MenuPulse.h"
#include "Menu/Main/MenuFontOut.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

struct TexRecord;

class CItemSelect : public CMenuScreen {
 public:
  static constexpr int kIcons = 99;
  static constexpr int kFirstIcon = 54;
  static constexpr int kSprites = kFirstIcon + kIcons;  // 153
  static constexpr int kGaugeFrames = 16;

  CItemSelect();
  ~CItemSelect() override;
  void StartStep() override;
  void MainStep() override;
  void EndStep() override;
  void Draw() override;
  // Places, slides and tints the items for the frame (Draw does it while the items hang in the menu).
  void PlaceItems();

  // Equips the item under the cursor (nothing when it is not owned).
  void Equip();
  // One controller's buttons (public for the screen's tests); false once the frame's input ends.
  bool ReadPad(int c);
  bool Owned(int index) const { return index >= 0 && index < m_Grid.count && m_bOwned[index] != 0; }
  std::int16_t& SlotItem();

  std::int32_t m_nSlot = 0;
  std::int16_t m_nReturnMenu = 13;
  std::int16_t m_nOriginalItem = 0;
  std::int32_t m_nDecision = 0;
  ItemGrid m_Grid;
  std::int16_t m_nShownPage = -1;
  std::int16_t m_nTurnFrame = -1;  // frames into a page turn, -1 none
  float m_afTurn[kSprites] = {};   // each sprite's turn about its upright axis, degrees
  std::int8_t m_nTurnDirection = 0;
  std::int16_t m_nTurnTarget = 0;
  std::uint8_t m_bOwned[39] = {};
  MenuPulse m_Pulse;
  CColor m_CursorColour;
  // The mastery gauge rises to the equipped item's mastery in equal steps after each cursor move.
  float m_fGaugeShown = 0.0f;
  float m_fGaugeLeft = 0.0f;

  CMenuSprite m_aSprite[kSprites];
  TexRecord* m_apTexture[kSprites] = {};
  CMenuTextEx m_aText[2];
  CMenuFontOut m_Points;  // the item's points
  MenuGlyphFont m_PointsFont;

 protected:
  virtual void Sound(int bank, int id);

 private:
  void Open();
  void ShowPage(int page);
  void StepTurn();
  void StepGauge();
  void ShowGauge();
  void DrawPoints(int index);
  float TextSlide(float start) const;
  void StartLeaving();
  void SetGuideList(int list);
  void Attach();
  void DetachAll();
  bool m_bAttached = false;
  bool m_bLeaveSetUp = false;
};

// The layout rows of the screen (the icons named by their item codes).
const MenuLayoutEntry* ItemSelectLayout();
