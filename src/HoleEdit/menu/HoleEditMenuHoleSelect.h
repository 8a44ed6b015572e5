#pragma once
// Page 1 of the editor: one of the two edit courses as a grid of its 18 holes with the current
// hole's data. The player picks course and hole, copies, swaps and deletes holes, changes the course
// setting and sky, saves and loads the course-edit data through the memory-card screen (offering the
// two default courses when the card has none) and leaves. The chosen hole is built behind the page.
#include <cstdint>

#include "HoleEdit/menu/HoleEditMenuCore.h"

class EditCourseSet;

class HoleEditMenuHoleSelect : public HoleEditMenuCore {
 public:
  enum Step : std::int32_t {
    kBrowse = 0,
    kCourseChange = 1,
    kSlideHole = 2,  // overwrite and delete questions
    kSlideSave = 3,
    kSlideInitial = 4,
    kAskHole = 5,
    kSave = 6,
    kAskSave = 7,
    kSaving = 8,
    kLoad = 9,
    kLoading = 10,
    kAskInitial = 11,
  };
  enum Question : std::int32_t { kDelete = 0, kCopy = 1, kSwap = 2, kInitial = 3, kSaveQuestion = 4 };

  void Update() override;
  void OnEnter(HoleEditMenuCore* previous) override;
  void OnLeave(HoleEditMenuCore* next) override;
  std::int32_t GetOpenFrames() override { return 30; }
  std::int32_t GetCloseFrames() override { return 30; }

  void CopyHole();
  void SwapHole();
  void ClearHole();
  // Both courses from "he/course.lza"; false (one log line, courses unchanged) unless the file holds
  // two blocks of exactly one course image each.
  static bool LoadDefaultCourses(EditCourseSet& set);
  // Every hole of both courses gets the date (BCD year - 2000, month, day).
  static void StampDate(EditCourseSet& set, const std::uint8_t date[3]);

  // Hole moves in the grid of two rows of nine.
  static std::int32_t HoleAcross(std::int32_t hole) { return hole < 9 ? hole + 9 : hole - 9; }
  static std::int32_t HoleRight(std::int32_t hole) { return hole / 9 * 9 + (hole % 9 + 1) % 9; }
  static std::int32_t HoleLeft(std::int32_t hole) { return hole / 9 * 9 + (hole % 9 + 8) % 9; }
  // The questions' texts (Shift-JIS).
  static const char* QuestionText(std::int32_t index);

  std::int32_t m_nFrame = 0;
  std::uint8_t m_bFrameSlides = 1;
  std::int32_t m_nStep = kBrowse;
  std::int32_t m_nNextStep = kBrowse;
  std::uint8_t m_bCourseChanged = 0;
  std::int32_t m_nMarkHole = -1;
  std::int32_t m_nMarkCourse = 0;
  std::int32_t m_nQuestion = kCopy;
  std::uint8_t m_bOpening = 0;
  std::uint8_t m_bLeaveAfter = 0;
  std::uint8_t m_bLeaveRequest = 0;
  std::uint8_t m_bLoadRequest = 0;
  std::int32_t m_nYesNo = 1;
  std::int32_t m_nReloadCount = 0;
  std::int32_t m_nSettingOld = 0, m_nSettingNew = 0, m_nSettingFade = -1, m_nSettingCourse = 0;
  std::int32_t m_nSkyOld = 0, m_nSkyNew = 0, m_nSkyFade = -1, m_nSkyCourse = 0;
  std::int32_t m_nSlide = 0;

 private:
  void Reload();
  void Browse(EditCourseSet& set);
  void Input(EditCourseSet& set);
  void AskQuestion(std::int32_t kind, std::int32_t step);
  void QuestionInput(EditCourseSet& set);
  void Slide(std::int32_t openStep);
  void StartCard(EditCourseSet& set, bool save);
  void FinishCard(EditCourseSet& set, bool save);
  void RunCard(bool waiting);
  void LeaveToEntry();
  void ClearMark() { m_nMarkHole = -1; }
  void AfterHoleChange(EditCourseSet& set);

  // Drawing (HoleEditHoleSelectDraw.cpp).
  void DrawPanels(const EditCourseSet& set, std::int32_t course, float offset, std::int32_t alpha);
  void DrawCoursePanel(const EditCourseSet& set, std::int32_t course, float offset, std::int32_t alpha);
  void DrawHolePanel(const EditCourseSet& set, std::int32_t course, float offset, std::int32_t alpha);
  void DrawSettingPanel(const EditCourseSet& set, std::int32_t course, float offset, std::int32_t alpha);
  void DrawSkyPanel(const EditCourseSet& set, std::int32_t course, float offset, std::int32_t alpha);
  void DrawFrame(std::int32_t alpha);
  void DrawQuestion(std::int32_t alpha);
};
