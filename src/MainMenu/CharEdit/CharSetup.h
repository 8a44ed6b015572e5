#pragma once
// The character set-up screen (menu id 6): a player-made golfer's growth points spent on its seven
// growth values, with bars, the shot parameters with and without items, grades, equipment against
// capacity and drive distance. Leaving asks whether to keep the distribution; it always returns to the
// character editor.
#include <cstdint>

#include "Game/Inpane/ColorFader.h"
#include "Game/GameData/CharGrowth.h"
#include "MainMenu/Main/MenuScreen.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

struct TexRecord;

class CCharSetup : public CMenuScreen {
 public:
  static constexpr int kSprites = 17;
  static constexpr int kPolys = 11;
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
    kEndFrame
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

  CCharSetup();
  ~CCharSetup() override;

  void StartStep() override;
  void MainStep() override;
  void EndStep() override;
  void Draw() override;

  int Golfer() const;
  void CalcParams();
  // The equipment rows as drawn: weights ("--" when empty), item names, the sum against capacity.
  struct Equipment {
    char weight[4][8];
    const char* name[4];
    int sum, capacity;
    bool over;
  };
  Equipment EquipmentRows() const;

  CharGrowth m_Growth;
  std::int32_t m_nLeave = 0;  // -1 once leaving is confirmed
  CMenuSprite m_aSprite[kSprites];
  TexRecord* m_apTexture[kSprites] = {};
  CMenuTextEx m_Text;
  CMenuPoly m_aPoly[kPolys];
  TexRecord* m_apPolyTexture[kPolys] = {};
  CMenuItemState m_aColumn[kColumns];
  float m_afSpriteOffset[kSprites] = {};
  float m_afPolyOffset[kPolys] = {};
  float m_afColumnOffset[kColumns] = {};
  float m_afSpriteStep[kSprites] = {};
  std::int16_t m_asPolyStep[kPolys] = {};
  std::int16_t m_asColumnStep[kColumns] = {};
  CColorFader m_Fader;
  TexRecord* m_apIcon[kIcons] = {};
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

 protected:
  virtual void Sound(int bank, int id);

 private:
  void Init();
  void SetGuide(bool prompt);
  void Slide(int direction);
  bool Settled() const;
  void Input();
  void Explain(int port);
  void ArmTween(int column, bool shrink);
  void LeaveSetup();
  // One line per point moved, so that each press can be seen to have been taken.
  void LogColumn() const;
  void Attach();
  void DetachAll();
  void DrawColumns();
  void DrawParams();
  void DrawPointsAndEquipment();
  int PutGlyphs(int poly, const GrowthGlyphTable& table, float x, float y, const char* text, int first,
                int alignment, std::uint32_t rgba);
  bool m_bAttached = false;
};

extern const MenuLayoutEntry CharSetupLayout[CCharSetup::kSprites];
extern const PolyLayoutEntry CharSetupPolys[CCharSetup::kPolys];
