#pragma once
// The character set-up screen (menu id 6): a player-made golfer's growth points spent on its seven
// growth values, with bars, the shot parameters with and without items, grades, equipment against
// capacity and drive distance. Leaving asks whether to keep the distribution; it always returns to the
// character editor.
#include <cstdint>

#include "Game/Growth/CharSetupModel.h"
#include "Game/Growth/CharSetupView.h"
#include "MainMenu/Main/MenuScreen.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

struct TexRecord;

class CCharSetup : public CMenuScreen {
 public:
  static constexpr int kSprites = CHARSETUP_SPRITES;
  static constexpr int kPolys = CHARSETUP_POLYS;
  static constexpr int kColumns = CharSetupModel::kColumns;

  CCharSetup();
  ~CCharSetup() override;

  void StartStep() override;
  void MainStep() override;
  void EndStep() override;
  void Draw() override;

  int Golfer() const;
  void CalcParams();
  // The equipment rows as drawn.
  CharSetupEquipment EquipmentRows() const;

  CharSetupModel m_Setup;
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
  TexRecord* m_apIcon[CharSetupModel::kIcons] = {};

 protected:
  virtual void Sound(int bank, int id);

 private:
  void Init();
  void SetGuide(bool prompt);
  void Slide(int direction);
  bool Settled() const;
  void Input();
  // The keys of one controller; true when one of them ends the frame's input.
  bool InputPort(int port);
  // The explanation button held on any of the frame's controllers.
  void Explain(std::int32_t held);
  void LeaveSetup();
  // One line per point moved, so that each press can be seen to have been taken.
  void LogColumn() const;
  void Attach();
  void DetachAll();
  void DrawPrompt();
  bool m_bAttached = false;
};

// The screen's layout rows (CCharSetup::kSprites and kPolys of them).
extern const MenuLayoutEntry* const CharSetupLayout;
extern const PolyLayoutEntry* const CharSetupPolys;
