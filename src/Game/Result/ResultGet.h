#pragma once
// What a round has earned, announced one entry at a time: the three acquisition lists the round
// fills when it ends (items, golfers that became available, a course) and the result screen "Get"
// that shows each entry in a frame under a popping line of big letters, then hands on.
#include <cstdint>

#include "Game/Result/ResultCore.h"

constexpr int kResultGetItemSlots = 8;
constexpr int kResultGetCharSlots = 4;
constexpr int kResultGetCourseSlots = 4;

// Ids front to back, -1 an empty slot; each current-entry index -1 after a clear.
extern std::int32_t g_ResultGetItems[kResultGetItemSlots];
extern std::int32_t g_ResultGetChars[kResultGetCharSlots];
extern std::int32_t g_ResultGetCourses[kResultGetCourseSlots];
extern std::int32_t g_ResultGetItemPos;
extern std::int32_t g_ResultGetCharPos;
extern std::int32_t g_ResultGetCoursePos;

void ResultGet_ClearItems();
void ResultGet_ClearChars();
void ResultGet_ClearCourses();
// An id already listed changes nothing; otherwise it takes the first empty slot (a full list keeps
// what it holds) and the list's current entry becomes 0.
void ResultGet_AddItem(int id);
void ResultGet_AddChar(int id);
void ResultGet_AddCourse(int id);

// The screen after the announcements (rule A) or when there is nothing to announce (rule B, where a
// custom golfer leads on only on a stock course).
int ResultGet_NextScreen(bool nothingShown);

// The pop of CONGRATULATIONS: letter i's scale and alpha byte in `state` at pop counter p.
struct ResultGetLetter {
  float scale;
  std::uint8_t alpha;
};
ResultGetLetter ResultGet_Letter(int state, int i, int p);

class CResultGet : public CResultCore {
 public:
  static constexpr int kSpriteCount = 7;
  static constexpr int kLetters = 16;
  enum Kind : std::int32_t { KIND_ITEMS = 0, KIND_CHARS = 1, KIND_COURSES = 2 };

  CResultGet();
  ~CResultGet() override;

  void Load() override;
  void Show() override;
  void Hide() override { StandardHide(); }
  void Open() override;
  void OpeningStep() override;
  void OpenTick() override;
  void Close() override;
  void ClosingStep() override;
  void Animate(int direction) override;
  bool IsAnimDone() override { return StandardIsAnimDone(); }
  void Refresh() override;

  TexRecord* m_pItemPic[kResultGetItemSlots] = {};
  TexRecord* m_pCharPic[kResultGetCharSlots] = {};
  TexRecord* m_pCoursePic[kResultGetCourseSlots] = {};
  std::int32_t m_nKind = KIND_ITEMS;
  std::uint8_t m_bSlideOut = 0;
  std::int32_t m_nPop = 0;

 private:
  // The id shown now, or -1.
  int CurrentId() const;
};
