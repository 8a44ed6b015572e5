#pragma once
// The replay menu (menu id 24): the 54 stored shot replays nine to a page on six pages, with the
// golfer, date, hole, score, distance and shot of the slot under the cursor. Triangle locks and
// unlocks a replay, the shoulder buttons turn pages, confirm plays the replay in the round scene and
// the menu reopens on the same page and cell afterwards; cancel returns to the top menu.
#include <cstdint>
#include <string>

#include "Game/GameData/SaveData.h"
#include "MainMenu/Main/MenuViewScreen.h"
#include "MainMenu/Main/VTRLockWobble.h"
#include "MainMenu/Main/VTRMenuText.h"
#include "MainMenu/Other/MenuGlyphString.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

struct TexRecord;

// A text item that keeps one formatted string and its place, printed again every frame.
class CVTRText : public CMenuTextEx {
 public:
  using CMenuTextEx::Print;
  void Print(float x, float y, const char* format, ...);
  void Clear() { m_Text.clear(); }
  // Queues the stored string (nothing when empty).
  void Queue(float dx);
  const std::string& Text() const { return m_Text; }

 private:
  std::string m_Text;
  float m_fX = 0.0f, m_fY = 0.0f;
};

class CVTRMenu : public CMenuViewScreen {
 public:
  // Per cell: 8 backings (courses 0-6, empty), 4 score icons, the lock.
  static constexpr int kPerCell = 13;
  // The detail panel: its backdrop and five bands, the fourth the picture of the club row.
  static constexpr int kDetailParts = 6;
  static constexpr int kTitle = 0, kGrid = 1, kCells = 2, kDetail = kCells + kPerCell * kVtrCells,
                       kRowPicture = kDetail + 3, kCourseName = kDetail + kDetailParts,
                       kDistanceLabel = kCourseName + 7, kUnitMark = kDistanceLabel + 4,
                       kResult = kUnitMark + 1, kPageMark = kResult + 6, kLayout = kPageMark + 3;
  static constexpr int kFlipFrames = 10;
  static constexpr int kWobbleFrames = 10;

  CVTRMenu();
  ~CVTRMenu() override;
  void StartStep() override;
  void MainStep() override;

  // One frame's input (public for the screen's tests).
  void ReadPads();
  int Slot() const { return m_nPage * kVtrCells + m_nCurrent; }
  bool Used(int cell) const;
  bool Locked(int cell) const;
  // Copies the page's nine records and lays the slots out.
  void ShowSlots();
  // Sets every item's place, size, colour and visibility for the frame.
  void PlaceItems();
  // The alpha of the backing under the cursor: from the others' 128 to 255 over frames 30-39 of the
  // opening.
  float HighlightAlpha() const;

  std::int32_t m_nMode = 0;  // 0 browsing, -1 leaving
  std::int16_t m_nPage = 0, m_nPreviousPage = 0;
  ReplayRecord m_aRecord[kVtrCells] = {};
  std::uint8_t m_bFlip = 0, m_bFlipSecondHalf = 0, m_bFlipForward = 0;
  std::int16_t m_nFlipFrame = 0;
  std::int16_t m_nLabel = -1;  // the distance label of the slot under the cursor
  float m_fIconScale = 1.0f;
  std::uint8_t m_bIconShrinking = 0;
  std::int16_t m_nIconFrame = 0;
  VtrLockWobble m_aWobble[kVtrCells];
  std::int16_t m_nOpenFrame = 0;  // frames since the screen opened, up to 40

  CMenuSprite m_aSprite[kLayout];
  TexRecord* m_apTexture[kLayout + 1] = {};  // the last: the glyph set's picture
  CVTRText m_aText[2];                       // golfer name, score text
  MenuGlyphSprites m_Glyphs;

 protected:
  virtual void Sound(int bank, int id);

 private:
  void Open() override;
  void LogReady() override;
  void DrawShown() override;
  bool AttachItems() override;
  void DetachItems() override;
  void SetGuide();
  void StepFlip();
  void PrintDetails();
};

const MenuLayoutEntry* VTRMenuLayout();
