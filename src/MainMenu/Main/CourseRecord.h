#pragma once
// The course records screen (menu id 22): the play record of each stock course and a total, one at
// a time under a row of tabs. Cancel goes back to the top menu; a shoulder button to the survival
// ranking (menu id 25).
#include <cstdint>

#include "MainMenu/Main/CourseRecordText.h"
#include "MainMenu/Main/MenuScreen.h"
#include "MainMenu/Other/MenuColourFade.h"
#include "MainMenu/Other/MenuPulse.h"
#include "MainMenu/Other/MenuGlyphString.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"

struct TexRecord;

class CCourseRecord : public CMenuScreen {
 public:
  static constexpr int kRows = 31;  // the 30 layout rows and the record font
  static constexpr int kTotal = 7;

  CCourseRecord();
  ~CCourseRecord() override;

  void StartStep() override;
  void MainStep() override;
  void EndStep() override;
  void Draw() override;

  // The record the cursor shows (a course's, or the total built now).
  CourseRecord ShownRecord() const;
  // The lines of that record in the save block's units.
  CourseRecordLines ShownLines() const;
  std::int32_t NextMenu() const { return m_nResult == -1 ? 2 : 25; }

  std::int32_t m_nResult = 0;  // 0 go on / to the ranking, -1 cancelled
  std::uint8_t m_abOpen[8] = {};
  MenuPulse m_BarPulse;
  MenuColourFade m_Highlight;  // the chosen tab's colour, faded in from the shadow while opening

  CMenuSprite m_aSprite[kRows];
  TexRecord* m_apTexture[kRows] = {};
  MenuGlyphSprites m_Glyphs;

 protected:
  virtual void Sound(int bank, int id);

 private:
  void Open();
  void ReadPads();
  void Move(int direction);
  void StartLeaving();
  void PlaceItems();
  void Attach();
  void DetachAll();
  bool m_bAttached = false;
  bool m_bLeaveSetUp = false;
};

extern const MenuLayoutEntry CourseRecordLayout[CCourseRecord::kRows];
extern const MenuGlyph CourseRecordGlyphs[20];
