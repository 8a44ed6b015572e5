// Entry of the launcher: the DirectX setup library is part of the program, then the launcher's run.
#include <dsetup.h>

#include "Launcher.h"

int main() {
  dsetup::InstallModule();
  return LauncherMain();
}
