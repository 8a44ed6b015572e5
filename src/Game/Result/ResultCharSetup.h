#pragma once
// The growth screen after a round: a custom golfer spends its growth points at once, with the club
// house's set-up editor (columns, bars, shot parameters, equipment, icons and the yes/no prompt). The
// points word follows the points added while the screen is open, so the level shown rises at once;
// only the current player's controller counts. It leads to the winner screen after a won regular
// tournament, else the results end.
#include <cstdint>

#include "Game/Growth/CharSetupModel.h"
#include "Game/Growth/CharSetupView.h"
#include "Game/Result/ResultCore.h"
#include "Menu/Main/MenuItemState.h"

class CResultCharSetup : public CResultCore {
 public:
  static constexpr int kSpriteCount = 30;
  static constexpr int kPolyCount = CHARSETUP_POLYS;
  static constexpr int kColumns = CharSetupModel::kColumns;
  // Sprites 0-16 are the set-up's (CharSetupSprite); then the bar behind the buttons and the buttons.
  enum Sprite { kButtonBar = CHARSETUP_SPRITES, kFirstEditButton = 18, kFirstPromptButton = 26 };

  CResultCharSetup();
  ~CResultCharSetup() override;

  void Load() override;
  void Show() override;
  void Hide() override { StandardHide(); }
  void Open() override;
  void OpeningStep() override;
  void OpenTick() override;
  void Close() override;
  void ClosingStep() override;
  void Animate(int direction) override;
  bool IsAnimDone() override;
  void Refresh() override;

  // The current player's golfer id.
  int Golfer() const;
  // The shot values with and without items; the points word follows the points added meanwhile.
  void CalcParams();
  // Sprites 18-25 while editing, 26-29 while the prompt is open.
  void ShowButtons();

  CharSetupModel m_Setup;
  CMenuItemState m_aColumn[kColumns];
  InpaneVec2 m_aColumnOfs[kColumns] = {};
  std::int16_t m_asColumnStep[kColumns] = {};
  TexRecord* m_apIcon[CharSetupModel::kIcons] = {};
  std::int32_t m_nLevelShown = 0;  // the level as last drawn

 private:
  void Explain();
  void Confirm();
  void DrawPrompt();
};

// The layout tables (sprites, their start offsets, polys).
extern const MenuLayoutEntry* const ResultCharSetupSprites;  // kSpriteCount rows
extern const PolyLayoutEntry* const ResultCharSetupPolys;    // kPolyCount rows
extern const ResultTextEntry ResultCharSetupPrints[2];
