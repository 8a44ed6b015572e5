#pragma once
// Scene 5, the set-up text menu: a plain text menu over two dark panels that sets the round's game
// mode, course, hole, tournament, player count and golfers directly in the game state and starts a
// round with start. [EXIT] goes back to the main menu.
#include <cstdint>

#include "Lib/Form/Form.h"

class CFont;
class CPrimitiveNode;

class CResultForm : public CForm {
 public:
  // Button numbers of the pad queries.
  enum : int { kUp = 0, kDown = 1, kLeft = 2, kRight = 3, kCross = 5, kCircle = 7, kStart = 15 };
  // The question the menu asks of a button each frame (the pad's press by default).
  using ButtonQuery = bool (*)(int button);

  int Init(CForm* previous) override;
  void Update() override;
  void Term(CForm* next) override;

  // One frame of the menu: the buttons, then the texts printed (no drawing).
  void MenuFrame(ButtonQuery pressed);

  // The player count after left (dir -1) or right (+1) on [NUM] in a game mode.
  static int NextPlayerCount(int mode, int count, int dir);
  // A score as the record shows it: "+3", "-2", "±0".
  static void FormatScore(int score, char* out, int size);
  // A game mode's name; none for modes without one.
  static const char* ModeName(int mode);

  CFont* m_pFont = nullptr;
  CPrimitiveNode* m_pPanels = nullptr;
  std::int32_t m_nLevel = 0;
  std::int32_t m_nCursor0 = 0;
  std::int32_t m_nCursor1 = 0;
  std::int32_t m_nCursor2 = 0;

 private:
  void Buttons(ButtonQuery pressed);
  void ModeRow(int dir);
  void PlayerRow(int dir);
  void Print();
};
