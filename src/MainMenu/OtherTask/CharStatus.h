#pragma once
// The character status panel: the resident in the lower part of the club house that shows the
// golfer a screen looks at: six shot parameters as bar pairs (without and with the equipment) with
// grade marks, the drive distance, capacity and item points as numbers, the direction and height
// marks, and the four equipped items with their points. Screens drive it through the character
// status part of the request record; it runs every frame whatever screen is current.
#include <cstdint>

#include "Game/GameData/CharGrowth.h"
#include "MainMenu/Main/MenuScreen.h"
#include "MainMenu/Other/MenuGlyphLoad.h"
#include "Menu/Main/MenuFontOut.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

class CMenuGuideState;
struct TexRecord;

// The length in pixels a bar moves to for a value: value x 1.2 - 40, within 0..116.
float CharState_BarTarget(float value);
// The drive distance as shown: metres truncated (unit 1), else yards rounded from them.
int CharState_DistanceShown(float metres, int unit);

// The panel's value set.
enum CharStateValue {
  CHARSTATE_CAPACITY = 6,
  CHARSTATE_DIRECTION = 7,
  CHARSTATE_DISTANCE = 8,
  CHARSTATE_HEIGHT = 9,
  CHARSTATE_POINTS = 10,
  CHARSTATE_VALUES = 12,
};

// A golfer the panel shows: an unlocked stock golfer or an in-use custom golfer (any, with showAll).
bool CharState_IsAvailable(int chara, bool showAll);
// The four items the values are computed with for player p (4 and above: stock golfer p - 4's
// defaults): none without equipment, the record's preview equipment with preview.
void CharState_Items(const CMenuGuideState& record, int player, bool equip, bool preview,
                     std::int16_t items[4]);
// The 12 values of player p and character c; all 0 for an unavailable golfer.
void CharState_CalcValues(const CMenuGuideState& record, int player, int chara, bool equip, bool preview,
                          float out[CHARSTATE_VALUES]);

class CCharState : public CMenuScreen {
 public:
  static constexpr int kItems = 45;
  static constexpr int kSprites = 50;
  static constexpr int kStrings = 7;
  static constexpr int kBars = 6;
  static constexpr float kRefreshFrames = 10.0f;
  static constexpr int kNumberFrames = 20;
  // Item roles.
  static constexpr int kUnitSign = 3;
  static constexpr int kMarks = 4;  // 4-6 direction, 7-9 height
  static constexpr int kRows = 10;
  static constexpr int kGrades = 14;
  static constexpr int kGoldEnds = 20;
  static constexpr int kTealEnds = 26;
  static constexpr int kGoldBars = 32;
  static constexpr int kTealBars = 38;
  static constexpr int kCursor = 44;

  // Builds every item, resets and loads the panel.
  CCharState();
  ~CCharState() override;
  void Exec() override;
  void Draw() override;

  void Reset();
  void Load();
  void SetInTiming();

  // The record served (the scene's by default).
  CMenuGuideState* m_pState = nullptr;

  CMenuSprite m_aSprite[kSprites];
  float m_afOffset[kSprites][2] = {};
  float m_afSlide[kSprites] = {};
  float m_afAlphaOffset[kSprites] = {};
  TexRecord* m_apTexture[kItems] = {};
  CMenuFontOut m_aString[kStrings];
  MenuGlyphFont m_aGlyphFont[2];
  float m_afStringOffset[kStrings][2] = {};
  float m_afStringSlide[kStrings] = {};
  CMenuTextEx m_Text;
  float m_afTextOffset[2] = {};
  float m_fTextSlide = 0.0f;

  float m_afValue[CHARSTATE_VALUES] = {};
  float m_afOld[CHARSTATE_VALUES] = {};
  float m_afNew[CHARSTATE_VALUES] = {};
  float m_afShown[3] = {};  // drive distance, capacity, item points
  float m_afBarPlain[kBars] = {};
  float m_afBarEquip[kBars] = {};
  float m_afStartPlain[kBars] = {};
  float m_afStartEquip[kBars] = {};
  std::int16_t m_nNumberCounter = 0;
  float m_fRefreshFrames = kRefreshFrames;
  float m_fRefreshCountdown = 0.0f;
  float m_fPulse = 0.0f;
  std::uint8_t m_nPulseDirection = 0;
  float m_fCursorFadeStep = 0.0f;
  std::int32_t m_nCursorFade = 0;
  std::uint8_t m_abMarkedRow[4] = {};
  std::uint32_t m_nTextColor = 0xD9D9D9FFu;
  std::int16_t m_nLastCursorRow = -1;
  std::uint8_t m_bVisible = 0;
  // The change last animated (shown, previous character): a change is animated once.
  std::int32_t m_anCompared[2] = {-2, -2};

 private:
  void MoveItems(int direction);
  void UpdateRows();
  void ApplyPanelRequest();
  void StepRefresh();
  void ChangeValues();
  void Attach();
  void DrawTexts();
};

extern const MenuLayoutEntry CharStateLayout[CCharState::kItems];
