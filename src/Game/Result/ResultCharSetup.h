#pragma once
// The growth screen after a round: a custom golfer spends its growth points at once, with the club
// house's set-up editor (columns, bars, shot parameters, equipment, icons and the yes/no prompt). The
// points word follows the points added while the screen is open, so the level shown rises at once;
// only the current player's controller counts. It leads to the winner screen after a won regular
// tournament, else the results end.
#include <cstdint>

#include "Game/GameData/CharGrowth.h"
#include "Game/Inpane/ColorFader.h"
#include "Game/Result/ResultCore.h"
#include "Menu/Main/MenuItemState.h"

class CResultCharSetup : public CResultCore {
 public:
  static constexpr int kSpriteCount = 30;
  static constexpr int kPolyCount = 11;
  static constexpr int kColumns = CharGrowth::kColumns;
  enum Sprite {
    kTitle = 0,
    kStarFrame,
    kNameFrame,
    kMarker,
    kCaption,
    kParamFrame = 11,
    kItemFrame,
    kWeightFrame,
    kDirIcon,
    kHeightIcon,
    kEndFrame,
    kButtonBar,
    kFirstEditButton = 18,
    kFirstPromptButton = 26
  };
  enum Poly {
    kBars = 0,
    kBacks,
    kPieces,
    kParamPlain,
    kParamPlainTip,
    kParamItems,
    kParamItemsTip,
    kNumbers,
    kRanks,
    kValues,
    kChoiceBar
  };
  enum Icon { kDirR = 0, kDirS, kDirL, kHigh, kMid, kLow, kIcons };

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

  CharGrowth m_Growth;
  CMenuItemState m_aColumn[kColumns];
  InpaneVec2 m_aColumnOfs[kColumns] = {};
  std::int16_t m_asColumnStep[kColumns] = {};
  CColorFader m_Fader;
  TexRecord* m_apIcon[kIcons] = {};
  std::int16_t m_nCursor = 0;
  std::int16_t m_nPrevious = 0;
  float m_afScale[kColumns] = {};
  float m_afStartScale[kColumns] = {};
  float m_afTween[kColumns][2] = {};  // remaining, duration
  std::uint8_t m_aucShrink[kColumns] = {};
  std::uint8_t m_bExplain = 0;
  GrowthShotValues m_Plain = {};
  GrowthShotValues m_WithItems = {};
  std::uint8_t m_bPrompt = 0;
  std::uint8_t m_ucChoice = 0;  // 0 "いいえ", 1 "はい"
  std::int32_t m_nBlink = 0;
  std::int32_t m_nLevelShown = 0;  // the level as last drawn

 private:
  void Explain();
  void ArmTween(int column, bool shrink);
  void Confirm();
  void PlaceItems();
  void DrawPrompt();
  void DrawColumns();
  void DrawParams();
  void DrawEquipment();
  void DrawExplanations();
  int PutGlyphs(int poly, const GrowthGlyphTable& table, float x, float y, const char* text, int first,
                int alignment, std::uint32_t rgba);
};

// The layout tables (sprites, their start offsets, polys).
extern const MenuLayoutEntry ResultCharSetupSprites[CResultCharSetup::kSpriteCount];
extern const PolyLayoutEntry ResultCharSetupPolys[CResultCharSetup::kPolyCount];
extern const ResultTextEntry ResultCharSetupPrints[2];
