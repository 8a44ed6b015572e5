#pragma once
// The player set-up screen (menu id 35): two to four slots, each a person on one of the active
// controllers or a computer golfer of normal or strong play; the cursor's slot is the last that
// takes part. Confirm hands the line-up to the golfer selection for several players (menu id 14),
// cancel goes back to the top menu.
#include <cstdint>

#include "MainMenu/Main/MenuScreen.h"
#include "MainMenu/Other/MenuPulse.h"
#include "MainMenu/Other/MenuGlyphString.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

struct TexRecord;

// The slot glyph font "PlayerSelect_Font": digits, marks and port letters (shared with the team set-up).
extern const MenuGlyph PlayerSelectGlyphs[15];
// Draws a slot's player number and its person or computer lines centred on the column at x.
void PlayerSelect_DrawSlot(MenuGlyphSprites& glyphs, float x, float upperY, float lowerY, int player,
                           std::int16_t setting, int pad, const CColor& colour);

class CPlayerSelect : public CMenuScreen {
 public:
  static constexpr int kSprites = 27;
  static constexpr int kFont = kSprites;  // the glyph font's own slot
  static constexpr int kPitch = 91;
  static constexpr std::int32_t kNextMenu = 14;

  CPlayerSelect();
  ~CPlayerSelect() override;
  void StartStep() override;
  void MainStep() override;
  void EndStep() override;
  void Draw() override;
  // Places, slides and tints the items for the frame (Draw does it while the items hang in the menu).
  void PlaceItems();

  // The settings and cursor as they stand; the number of players that take part.
  int Participants() const { return m_nCursor + 1 > m_nMinPlayers ? m_nCursor + 1 : m_nMinPlayers; }
  // One controller's buttons (public for the screen's tests); false once the frame's input ends.
  bool ReadPad(int c);

  std::int16_t m_nSetting[4] = {-1, -1, -1, -1};
  std::int16_t m_nCursor = 0;
  std::int16_t m_nShownCursor = -1;
  std::int16_t m_nSlots = 4;
  std::int16_t m_nMinPlayers = 2;
  std::int16_t m_nVariant = 0;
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
  void ColourSlots();
  void UpdatePulse();
  void StartLeaving();
  void Attach();
  void DetachAll();
  std::int32_t NextMenu() const { return m_nDecision < 0 ? 2 : kNextMenu; }
  bool m_bAttached = false;
  bool m_bLeaveSetUp = false;
};

extern const MenuLayoutEntry PlayerSelectLayout[CPlayerSelect::kSprites + 1];
