#pragma once
// CGameSystem: the top of the game thread. Mounts the data archives, creates the game state and the
// ten scenes, installs the interrupt handlers and the voice thread, and runs the scene machine one
// frame per vertical blank.
#include <cstdint>

#include "Lib/Form/Form.h"
#include "Lib/Sound/Sequence.h"

// Scene ids; other scenes ask for each other by these numbers.
enum SceneId : int {
  SCENE_MEMORY_CARD_CHECK = 0,
  SCENE_CORP_LOGO = 1,
  SCENE_MAIN_MENU = 2,
  SCENE_GAME_MAIN = 3,
  SCENE_SCENARIO = 4,
  SCENE_RESULT = 5,
  SCENE_VS = 6,
  SCENE_HOLE_EDIT = 7,
  SCENE_MOVIE = 8,
  SCENE_EXIT = 9,
  SCENE_TABLE_SIZE = 16,  // ids 10-15 are empty entries
};

// The pads and timers advance by this much per frame, whatever the real time (0x41855555).
constexpr float kFrameTimeMs = 16.666666f;

class CGameSystem : public CFormSwitcher {
 public:
  CGameSystem();
  ~CGameSystem() override;
  int Init() override;
  // The frame loop; returns the quit flag.
  int Run() override;
  int Term() override;
  // Ids 10-15 cancel a pending request.
  int SetNextScene(int id) override;
  CForm* GetScene(int id) override;
  virtual float GetFrameRate();

  // The per-frame wait for the vertical blank and the end of the previous drawing.
  void VWait();
  // Registers the interrupt handlers and starts the voice thread.
  void InitInterrupts();
  // Creates scenes 0-9; a failed allocation leaves its entry none.
  void CreateScenes();
  // One frame of Run's loop (everything after the switch), for tests that step the loop.
  void RunFrame();

  CSeq m_Seq;
  CForm* m_pScene[SCENE_TABLE_SIZE];
};

extern CGameSystem* g_pGameSystem;

// The scenes built above the game system (the main menu, the round, the hole editor, ...) come from
// makers the program registers before the game system starts; an id without one keeps the game
// system's own form. Null clears a maker.
using SceneMaker = CForm* (*)();
void SetSceneMaker(int id, SceneMaker make);

// The three steps of the game's main.
void CreateGameSystem();
void RunGameSystem();
void DeleteGameSystem();

// Start-up defaults in the game state.
void ResetPlayData();
