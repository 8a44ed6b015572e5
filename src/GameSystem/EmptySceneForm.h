#pragma once
// The form in the slot of a scene the program registered no maker for (a tool or test that links
// only part of the game): it notes its id in the application log once and asks for the scene that
// follows it in the usual flow, so the game runs on past it.
#include <cstdint>

#include "Lib/Form/Form.h"

class CEmptySceneForm : public CForm {
 public:
  // next < 0: stays current (the main menu, whose next scene the player would choose).
  CEmptySceneForm(int id, int next);
  void Update() override;
  int Init(CForm* previous) override;

  int m_nId;
  int m_nNext;
  bool m_bLogged = false;
  bool m_bRequested = false;
};

// The scene that follows a scene in the usual flow: 0 -> 1, 1 -> 2, the main menu stays (-1), the
// round, the story, the set-up menu, the hole editor and the movie -> 2, the versus intro -> 3.
int EmptySceneNextScene(int id);
