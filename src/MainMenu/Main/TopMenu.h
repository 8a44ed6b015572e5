#pragma once
// The top menu (menu id 2): the club house's first real choice. Its first page lists single play,
// multi play, data, course, character and options; the first three open a second page with the
// rules or data screens of their group. Choosing writes the play style, the game mode and the
// player count and leads to the screen that sets the round up; back asks the quit question.
#include <cstdint>

#include "MainMenu/Main/MenuScreen.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

struct TexRecord;

// How an item moves when the screen arrives (it starts there and ends at rest) and leaves (it starts
// at rest and ends there).
struct TopMenuMotion {
  float dx, dy;
  float alpha;  // added to the colour's alpha
};

class CMenuTop : public CMenuScreen {
 public:
  static constexpr int kEntries = 81;
  static constexpr int kSprites = 84;
  static constexpr int kTexts = 8;
  static constexpr int kPageFrames = 10;  // a page change slides the lists this long
  // The warning box's message that the round could not load its course.
  static constexpr int kWarningRoundNotLoaded = 6;

  // Builds the sprites from the top menu's archive (the current memory pack).
  CMenuTop();
  ~CMenuTop() override;

  void StartStep() override;
  void MainStep() override;
  void EndStep() override;
  void Draw() override;

  // The id the current choice leads to (0: none; negative: always ready).
  std::int32_t NextMenuId() const;
  // Entries of the page shown (6 on the first page; 5, 6 or 4 on a group's second page) and the
  // table index of its first entry.
  int EntryCount() const;
  int FirstEntry() const;
  // The game mode of a group's second-page entry (single and multi play; -1 elsewhere).
  static std::int32_t RuleMode(int group, int entry);

  std::int32_t Page() const { return m_anCursorWord[0]; }
  void SetPage(std::int32_t page) { m_anCursorWord[0] = page; }
  std::int32_t Group() const { return m_nCursor3; }

  CMenuSprite m_aSprite[kSprites];
  TexRecord* m_apTexture[kSprites] = {};
  CMenuTextEx m_aText[kTexts];
  float m_afOffset[kEntries][2] = {};
  float m_afAlpha[kEntries] = {};
  float m_afShift[kEntries] = {};  // where a page puts the item: 0, or off the screen
  float m_afTextAlpha[kTexts] = {};
  std::uint8_t m_bBusy = 0;
  std::uint8_t m_bQuit = 0;
  std::int32_t m_nShownPage = 0;  // the page of the previous frame
  std::int32_t m_nPageFrame = 0;  // frames left in a page change
  float m_fPulse = 0.0f;
  bool m_bAttached = false;

 private:
  void Restore();
  void ReadPads();
  void Move(int step);
  bool Selectable(int index) const;
  void ChangedPage();
  void AnimateItems(int direction);
  bool ItemsMoving() const;
  void RequestGuide() const;
  void StartExit();
  void WriteChoice();
  void Attach();
  void DetachAll();
  void PlacePageShift();
  void PrintDescription();
};

extern const MenuLayoutEntry TopMenuLayout[CMenuTop::kEntries];
extern const TopMenuMotion TopMenuMotions[CMenuTop::kEntries];

// Kept across visits, so that the menu opens where it was left.
extern std::int32_t TopMenuLastPage, TopMenuLastEntry, TopMenuLastGroup;
