// STAND-IN: see FileWorkerStandIn.h.
#include "qmk/standin/FileWorkerStandIn.h"

#include "qmk/standin/PlatformStandIn.h"

using namespace qmk::standin;

// Starts no thread; the result is 0 when InitShouldFail(kFile) is true and 1 otherwise.
int FileWorkerStart() {
  Record("FileWorkerStart");
  return InitShouldFail(kFile) ? 0 : 1;
}

void FileWorkerStop() { Record("FileWorkerStop"); }

void FileWorkerFramePass() {}
