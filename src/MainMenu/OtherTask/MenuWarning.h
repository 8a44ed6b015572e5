#pragma once
// The warning box: the club house's resident message box. It slides in from the left with one of its
// fixed messages, for the quit question with a yes/no choice, and slides out when a player answers.
// Screens open it through the request record and wait until its request flag is 0 again.
#include <cstdint>

#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuText.h"
#include "qmk/Thread/PriorityList.h"

class CMenuGuideState;
struct TexRecord;

struct MenuWarningKind {
  std::int16_t x, y;  // top-left corner in the 640 x 448 screen
  std::int16_t width, height;
  std::uint8_t choice;  // a yes/no box
  const char* message;
  std::uint8_t centred;
};

// The last says that a round could not load its course.
constexpr int kMenuWarningKinds = 7;
extern const MenuWarningKind MenuWarningKinds[kMenuWarningKinds];
extern const PolyLayoutEntry MenuWarningPolys[2];

class MenuWarning : public CPriorityNode {
 public:
  enum State : std::int32_t { kOpening = 0, kShown = 1, kClosing = 2 };
  enum { kWindow = 0, kHighlight = 1 };
  static constexpr float kSlide = -600.0f;

  MenuWarning();
  ~MenuWarning() override;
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
  // The highlight's pulse at pulse counter p: 0 at 0, 1 at 30, back to 0 at 60.
  static float Pulse(std::int32_t p);

  // The record it serves (the scene's by default).
  CMenuGuideState* m_pState = nullptr;
  CMenuTextEx* m_pText = nullptr;
  CMenuPoly* m_pPoly = nullptr;  // window, highlight
  TexRecord* m_apTexture[2] = {};
  float (*m_pOffset)[2] = nullptr;
  std::int16_t* m_pStep = nullptr;
  float (*m_pCorner)[2] = nullptr;
  std::int32_t m_nState = kClosing;
  std::uint8_t m_bClosed = 1;
  std::uint8_t m_bChoice = 0;  // 1 yes, 0 no
  std::int32_t m_nKind = 0;
  std::int32_t m_nWidth = 320;
  std::int32_t m_nHeight = 128;
  std::uint8_t m_bHasChoice = 0;
  std::int32_t m_nFrame = 0;
  std::int32_t m_nPulse = 0;
};
