// The game's main: the entry of the game thread, the first emulated console thread.
#include "GameSystem/GameSystem.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Font/DebugConsole.h"
#include "GameSystem/GameEntry.h"
#include "Game/GameMain/GameMain.h"
#include "HoleEdit/scene/HoleEdit.h"
#include "MainMenu/Main/MainMenu.h"
#include "Scenario/ScenarioForm.h"

// The program's debug console: built with the static objects, gone at exit.
CDebugConsole g_DebugConsole;

namespace game {

int main() {
  InitMemory();
  // Host files are the default back end, and a plain path opens as "host:<path>".
  g_FileDevice.SetDefaultFlags(16);
  g_FileDevice.m_bHostMode = 1;
  SetSceneMaker(SCENE_MAIN_MENU, MakeMainMenu);
  SetSceneMaker(SCENE_GAME_MAIN, MakeGameMain);
  SetSceneMaker(SCENE_HOLE_EDIT, MakeHoleEdit);
  SetSceneMaker(SCENE_SCENARIO, MakeScenarioForm);
  CreateGameSystem();
  g_FileDevice.Reset();
  RunGameSystem();
  DeleteGameSystem();
  return 0;
}

}  // namespace game
