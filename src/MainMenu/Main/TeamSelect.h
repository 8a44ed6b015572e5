#pragma once
// The team set-up screen (menu id 36) of the best-ball match and the four-some: the first team is
// made up, then the second; each slot's player is a person on an active controller or a computer
// golfer. Confirming the second team hands the line-up to the golfer selection (menu id 14);
// cancelling the first goes back to the top menu.
#include <cstdint>

#include "MainMenu/Main/MenuScreen.h"
#include "MainMenu/Other/MenuPulse.h"
#include "MainMenu/Other/MenuGlyphString.h"
#include "MainMenu/Other/PlayerLineup.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

struct TexRecord;

class CTeamSelect : public CMenuScreen {
 public:
  static constexpr int kSprites = 37;
  static constexpr int kFont = kSprites;
  static constexpr int kPitch = 91;
  static constexpr int kRowStep = 118;
  static constexpr std::int32_t kNextMenu = 14;

  CTeamSelect();
  ~CTeamSelect() override;
  void StartStep() override;
  void MainStep() override;
  void EndStep() override;
  void Draw() override;
  // Places, slides and tints the items for the frame (Draw does it while the items hang in the menu).
  void PlaceItems();

  // One controller's buttons (public for the screen's tests); false once the frame's input ends.
  bool ReadPad(int c);
  // One line for each move of the cursor or change of team, so that the set-up can be followed in the log.
  void LogCursor() const;
  // The slot under the cursor after up or down: its setting and controller.
  void LogSetting() const;

  TeamLineup m_Lineup;
  std::int16_t m_nShownCursor[2] = {-1, -1};
  std::uint8_t m_nShownTeam = 0;
  std::int32_t m_nDecision = 0;
  MenuPulse m_Pulse;

  CMenuSprite m_aSprite[kSprites + 1];
  TexRecord* m_apTexture[kSprites + 1] = {};
  float m_afFixed[kSprites][2] = {};
  float m_afPos[kSprites][2] = {};
  CMenuTextEx m_Prompt;
  MenuGlyphSprites m_Glyphs;

 protected:
  virtual void Sound(int bank, int id);

 private:
  void Open();
  void UpdatePulse();
  void SetGuideList(int list);
  void StartLeaving();
  void Attach();
  void DetachAll();
  std::int32_t NextMenu() const { return m_nDecision < 0 ? 2 : kNextMenu; }
  bool m_bAttached = false;
  bool m_bLeaveSetUp = false;
};

extern const MenuLayoutEntry TeamSelectLayout[CTeamSelect::kSprites + 1];
