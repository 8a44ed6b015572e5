// The settings tool's start: one copy, the switches, the main dialog, then the game.
#include "ConfigApp.h"

#include <strings.h>

#include <cstring>

#include "ConfigDlg.h"
#include "StartChain.h"
#include "ToolSettings.h"

CConfigApp theApp;
const char* g_pszMessageCaption = kToolCaption;

ToolSwitches ParseSwitches(int argc, char** argv) {
  ToolSwitches s;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (!a || (a[0] != '-' && a[0] != '/')) continue;
    if (strcasecmp(a + 1, "vs") == 0) s.vs = true;
    if (strcasecmp(a + 1, "pregame") == 0) s.pregame = true;
    if (strcasecmp(a + 1, "checkopen") == 0) s.checkopen = true;
  }
  return s;
}

void CConfigApp::GetProgramFolder(char* folder) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  char* slash = std::strrchr(path, '\\');
  if (slash) slash[1] = '\0';
  std::strcpy(folder, path);
}

BOOL CConfigApp::InitInstance() {
  Enable3dControls();
  if (CheckSingleInstance(kToolMutexName)) return FALSE;
  char folder[MAX_PATH];
  GetProgramFolder(folder);
  // Switches act in their order: "checkopen" may start the game before a later "pregame" is seen.
  for (int i = 1; i < __argc; ++i) {
    char* one[2] = {nullptr, __argv[i]};
    const ToolSwitches s = ParseSwitches(2, one);
    if (s.vs) OutputDebugStringA("INIT: Development Path Setting.\n");
    if (s.pregame) m_bPregame = true;
    if (s.checkopen && ReadConfigDword("CheckNotOpen", 0) != 0) {
      LaunchProgram(folder, kGameProgram, "", false);
      return FALSE;
    }
  }
  CConfigDlg dialog;
  m_pMainWnd = &dialog;
  m_nResult = static_cast<int>(dialog.DoModal());
  m_pMainWnd = nullptr;
  // A dialog that could not be shown (no display) leaves -1: the tool fails and starts nothing.
  if (m_bPregame && (m_nResult == 1 || m_nResult == 2)) LaunchProgram(folder, kGameProgram, "", false);
  return FALSE;
}
