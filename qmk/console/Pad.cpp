/*
 * Forwards pad calls to the registered PadSource and answers 0 where there is none. Each
 * forwarding call loads the pointer once, so its null check and its use see the same source even
 * if another thread clears it meanwhile; the PadSource object must therefore outlive calls in
 * progress.
 */
#include "qmk/console/Pad.h"

#include <atomic>

namespace {

// Set on the window thread at start-up and end, read on the game thread.
std::atomic<const PadSource*> g_source{nullptr};

}  // namespace

void PadSetSource(const PadSource* source) { g_source.store(source); }

int PadRead(int port, int, std::uint8_t* report) {
  const PadSource* source = g_source.load();
  if (port != 0 || !source) return 0;
  return source->read(report);
}

int PadInfoMode(int port, int, int term, int) {
  const PadSource* source = g_source.load();
  if (port != 0 || term != 1 || !source) return 0;
  return source->mode();
}

int PadGetState(int port, int slot) {
  const PadSource* source = g_source.load();
  if (port != 0 || slot != 0 || !source) return 0;
  return source->state();
}

int PadSetActuator(int port, int, const std::uint8_t* actuator) {
  const PadSource* source = g_source.load();
  if (port != 0 || !source) return 0;
  return source->setActuator(actuator);
}

void SetKeyboardPadMode(int mode) {
  if (const PadSource* source = g_source.load()) source->setKeyMode(mode);
}

// Succeeds for every port, even one that PadGetState reports as empty.
int PadPortOpen(int, int, void*) { return 1; }
int PadInfoAct(int, int, int, int) { return 0; }
int PadSetActAlign(int, int, const std::uint8_t*) { return 0; }
