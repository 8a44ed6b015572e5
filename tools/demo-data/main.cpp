// make-demo-data FOLDER: writes the demo data folder (the game's datat) from the fixture builders.
#include <cstdio>
#include <string>

#include "WriteDemoFolder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-demo-data FOLDER\n");
    return 2;
  }
  std::string error;
  if (!demo::WriteDemoFolder(argv[1], error)) {
    std::fprintf(stderr, "make-demo-data: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
