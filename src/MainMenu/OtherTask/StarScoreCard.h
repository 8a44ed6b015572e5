#pragma once
// The star score card: the club house's resident pop-up that shows, for one course and one of two
// situations at a time, the stars a player-made golfer has earned on each of the 18 holes. Screens
// open it through the request record and wait until its request flag is 0 again.
#include <cstdint>

#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuText.h"
#include "qmk/Thread/PriorityList.h"

class CMenuGuideState;
class CDepthStateNode;
struct TexRecord;

extern const PolyLayoutEntry StarScorePolys[8];

class CStarScoreCard : public CPriorityNode {
 public:
  enum State : std::int32_t { kOpening = 0, kShown = 1, kClosing = 2 };
  enum Poly { kBackdrop = 0, kCard, kDigits, kStars, kSignL, kSignR, kCoursePlate, kSituationPlate, kPolys };
  static constexpr int kStarCount = 36;

  CStarScoreCard();
  ~CStarScoreCard() override;
  void Update() override;

  void Open();
  void Detach();
  void Draw();
  void Input();
  void MoveStep(int direction);
  bool IsSettled() const;
  void Setup();
  void OpeningStep();
  void ShownStep();
  void Close();
  void ClosingStep();
  void Load();
  void Unload();
  void Build();
  // The next open course from `course` going down (-1) or up (+1); with no other course open the
  // stepping stops after one pass at the course it started from.
  static std::int32_t StepCourse(std::int32_t course, int direction);
  // A star's top-left corner relative to its row's card half: row r, column c, star k (star 1 stands
  // 25 pixels above star 0).
  static void StarOffset(int r, int c, int k, float* x, float* y);
  // The character id shown: the round record's current player's.
  static int ShownCharacter();

  CMenuGuideState* m_pState = nullptr;
  CDepthStateNode* m_apDepth[2] = {};
  CMenuTextEx* m_pText = nullptr;
  CMenuPoly* m_pPoly = nullptr;
  TexRecord* m_apTexture[kPolys] = {};
  float m_aOffset[kPolys][2] = {};
  std::int16_t m_asStep[kPolys] = {};
  float m_aCorner[kPolys][2] = {};
  std::int32_t m_nState = kClosing;
  std::uint8_t m_bClosed = 1;
  std::int32_t m_nFrame = 0;
  std::int32_t m_nPulse = 0;
  std::int32_t m_nCourse = 0;
  std::int32_t m_nPrevCourse = 0;
  std::int32_t m_nSituation = 0;
  std::uint8_t m_ucBackdropAlpha = 0;  // the byte given to the backdrop's colour (0..255)

 protected:
  virtual void Sound(int bank, int id);
};
