#pragma once
// Page 2 of the editor: the player names the current edit course on an on-screen character grid
// (hiragana, katakana, or letters with digits and signs). The name is written in place into the
// course image, at most 20 bytes, and every change marks the courses unsaved; an empty name is
// refused with a message window, any other finishes back to the hole-select page.
#include <cstdint>

#include "HoleEdit/menu/HoleEditMenuCore.h"

struct EditCourse;

class HoleEditPageName : public HoleEditMenuCore {
 public:
  enum MessageState : std::int32_t { kInput = 0, kMessageMoving = 1, kMessageShown = 2 };
  static constexpr std::int32_t kNameLimit = 20;

  HoleEditPageName();

  void Update() override;
  std::int32_t GetOpenFrames() override { return 10; }
  std::int32_t GetCloseFrames() override { return 10; }

  // One frame of the player's input; the sound it played (bank 1), -1 for none.
  std::int32_t Input();
  // An empty name opens the message window; any other switches back to the hole-select page.
  void Finish();
  // Selects a set; the cursor leaves a cell that is empty there.
  void SelectSet(std::int32_t set);
  // The two lines of the empty-name message (Shift-JIS).
  static const char* MessageText(std::int32_t line);

  std::int32_t Cell() const { return m_nRow * 11 + m_nColumn; }

  std::int32_t m_nFrame = 0;
  std::int32_t m_nColumn = 0;
  std::int32_t m_nRow = 0;
  std::int32_t m_nSet = 0;
  EditCourse* m_pCourse = nullptr;
  std::int32_t m_nMessage = kInput;
  std::uint8_t m_bAppearing = 0;
  std::int32_t m_nWindow = 0;  // the message window's slide, 0-10

 private:
  void MoveTo(std::int32_t cell);
  std::int32_t Type();
  std::int32_t Delete();
  void Changed();

  // Drawing (HoleEditPageNameDraw.cpp).
  void DrawPage(std::int32_t brightness);
  void DrawFrame(std::int32_t alpha);
  void DrawCursor(float gridX, float gridY, std::int32_t alpha);
  void DrawMessage();
};
