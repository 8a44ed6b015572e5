// Process entry of the game program: the command line (without the program name) goes to WinMain.
#include <string>

#include "qmk/Graphic/Graphic.h"
#include "qmk/qmkApp/qmkApp.h"
#include "qmk/qmkBase/qmkDebug.h"

int main(int argc, char** argv) {
  // The graphics settings look for "-w" among the arguments.
  CGraphic::m_argc = argc;
  CGraphic::m_argv = argv;
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  static int instance;
  const int result =
      WinMain(reinterpret_cast<HINSTANCE>(&instance), nullptr, commandLine.data(), SW_SHOWDEFAULT);
  // WinMain answers 0 as the game's shell expects; scripts learn of a failed start from the status.
  return result != 0 ? result : FatalMessageShown() ? 1 : 0;
}
