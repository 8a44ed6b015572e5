// Entry of the settings tool: its resources, then the application object's run.
#include "ConfigApp.h"
#include "Resources.h"

int main(int argc, char** argv) {
  RegisterToolResources();
  return theApp.Run(argc, argv);
}
