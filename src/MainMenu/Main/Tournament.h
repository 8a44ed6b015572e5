#pragma once
// The tournament selection screen (menu id 9): the unlocked tournaments by class on seven pages, the
// row under the cursor with its badge, description, reward, course and tee set, and the stored
// result marks. Decide writes the tournament into the round record and leads into the round (27);
// cancel goes back to the golfer selection (13). A stock golfer may not enter the final tournament.
#include <cstdint>

#include "MainMenu/Main/MenuScreen.h"
#include "MainMenu/Other/MenuPulse.h"
#include "MainMenu/Main/TournamentBadge.h"
#include "MainMenu/Main/TournamentList.h"
#include "Menu/Main/MenuFontOut.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

struct TexRecord;

class CTournament : public CMenuScreen {
 public:
  // Sprite runs: title, class headings, and per row frame, background, square, marks; the cup names
  // and their shadows; the right-hand panel; page label and arrows; the cursor bar; the reward
  // pictures (one an item id, 1-99); the badges.
  enum : int {
    kTitle = 0,
    kHeading = 1,
    kFrame = 8,
    kBack = 15,
    kSquare = 22,
    kCupName = 29,
    kCupShadow = kCupName + kTournamentSlots,
    kPanel = kCupShadow + kTournamentSlots,
    kTeeSquare = kPanel + 5,
    kTeeLetter = kTeeSquare + 2,
    kWinMark = kTeeLetter + 2,
    kTargetMark = kWinMark + 7,
    kNewMark = kTargetMark + 7,
    kPageLabel = kNewMark + 7,
    kPageBack = kPageLabel + 1,
    kPageForward = kPageBack + 1,
    kCursorBar = kPageForward + 1,
    kReward = kCursorBar + 1,
    kBadge = kReward + kTournamentRewards,
    kSprites = kBadge + kTournamentSlots,
  };
  static constexpr int kRows = 7;

  CTournament();
  ~CTournament() override;

  void StartStep() override;
  void MainStep() override;
  void EndStep() override;
  void Draw() override;

  std::int32_t NextMenu() const { return m_nResult == -1 ? 13 : -1; }
  int CursorSlot() const;
  // The item id of the reward picture shown in the right-hand panel (0 none) and its turn in degrees.
  int ShownReward() const;
  float ShownRewardAngle() const;
  // The row's result mark as set on the page.
  TournamentMark RowMark(int row) const { return m_aeMark[row]; }

  std::int32_t m_nResult = 0;  // -1 cancelled
  std::int16_t m_nPage = 0, m_nPrevPage = 0, m_nLastPage = 0;
  std::int16_t m_nRow = 0, m_nPrevRow = 0;
  std::int32_t m_anPageLoad[kTournamentPages] = {};
  bool m_bLeavePending = false;
  // The page slide: 1 sliding out, 2 sliding in; its direction and frame.
  int m_nSlide = 0;
  int m_nSlideDirection = 0;
  int m_nSlideFrame = 0;
  MenuPulse m_BarPulse;
  float m_fNewPulse = 0.8f;
  int m_nPulseFrame = 0;
  int m_nPulseDirection = 0;
  TournamentMark m_aeMark[kRows] = {};
  int m_nGuideMode = 3;
  // The page number and the number of pages, as the glyph items show them.
  char m_aszPageNumber[2][4] = {};
  TournamentBadgeFade m_aBadgeFade[kTournamentSlots];
  TournamentBadgeSway m_Sway;
  TournamentPanelFlip m_Flip;
  // The reward of the cursor row; while a page turns, the flip hands it over to the next page's.
  int m_nReward = 0;
  TournamentRewardFlip m_RewardFlip;

  CMenuSprite m_aSprite[kSprites];
  TexRecord* m_apTexture[kSprites] = {};
  CMenuTextEx m_Caption;
  CMenuTextEx m_ItemText;
  CMenuFontOut m_aPageNumber[2];
  TexRecord* m_apPageTexture[2] = {};
  void* m_apPageData[2] = {};

 protected:
  virtual void Sound(int bank, int id);

 private:
  void Open();
  void LoadPage();
  void HandleInput();
  void StartPageSlide(int direction);
  void UpdatePageSlide();
  void RefreshPage();
  void SetRowColors();
  void SetResultMarks();
  void SetGuideEntries();
  // Fades the badge of slot `from` out and, when `to` is a slot, that one in; loaded badges only.
  void SetBadgeFade(int from, int to, int duration, int start);
  // The reward still to be won in a slot's tournament; 0 when none (or no slot).
  int RewardOf(int slot) const;
  void PlaceReward(float dx);
  void StepBadges();
  void PlaceBadges();
  void BeginLeave();
  float SlideOffset(int sprite) const;
  void PlaceItems();
  void Attach();
  void DetachAll();
  bool m_bAttached = false;
  bool m_bLeaving = false;
};
