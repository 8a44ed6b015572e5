#pragma once
// The application object of the settings tool: single copy, switches, the main dialog and the start
// of the game.
#include <afxwin.h>

inline constexpr char kToolMutexName[] = "{A17C4E92-6B3D-4F58-8A20-C9E1D5B7F342}";
inline constexpr char kGameProgram[] = "Pelmo21t.exe";

class CConfigApp : public CWinApp {
 public:
  BOOL InitInstance() override;
  int ExitInstance() override { return m_nResult; }
  // The program's own folder, ending with a backslash.
  static void GetProgramFolder(char* folder);

  int m_nResult = 0;
  bool m_bPregame = false;
};
extern CConfigApp theApp;

// What the switches ask for.
struct ToolSwitches {
  bool pregame = false;
  bool checkopen = false;
  bool vs = false;
};
ToolSwitches ParseSwitches(int argc, char** argv);
