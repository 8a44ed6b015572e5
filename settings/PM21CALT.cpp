// Entry of the settings tool: its resources, then the application object's run.
#include "ConfigApp.h"
#include "Resources.h"

int main(int argc, char** argv) {
  // Ctrl+C or a SIGTERM ends the tool as its Cancel would, without saving and without the game.
  win32::EndProcessOnSignals(IDCANCEL);
  // The desktop entry groups the tool's windows with the game's by this class.
  mfc::SetWindowClass("Pelmo21t");
  RegisterToolResources();
  return theApp.Run(argc, argv);
}
