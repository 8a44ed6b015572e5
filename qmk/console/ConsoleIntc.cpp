/*
 * Keeps a handler and an enabled flag for each slot; a raise calls the handler directly on the
 * caller's thread and returns after it. After a transfer ConsoleDmaSend raises the DMA slot first,
 * then the interrupt slots belonging to that channel.
 */
#include "qmk/console/ConsoleThread.h"

namespace {

struct Slot {
  std::int32_t enabled;
  ConsoleIntcHandler handler;
};

Slot g_Intc[CONSOLE_INTC_SLOTS];
Slot g_Dmac[CONSOLE_DMAC_SLOTS];

bool Valid(int slot, int count) { return slot >= 0 && slot < count; }

}  // namespace

// The id is slot + 1, so 0 can mean a refused slot. Installing does not enable: ConsoleIntcEnable
// may come before or after.
int ConsoleIntcAddHandler(int slot, ConsoleIntcHandler handler) {
  if (!Valid(slot, CONSOLE_INTC_SLOTS)) return 0;
  g_Intc[slot].handler = handler;
  return slot + 1;
}

int ConsoleIntcRemoveHandler(int slot, int) {
  // The enabled flag stays set, so a handler installed later runs without another enable.
  if (Valid(slot, CONSOLE_INTC_SLOTS)) g_Intc[slot].handler = nullptr;
  return 0;
}

int ConsoleIntcEnable(int slot) {
  if (Valid(slot, CONSOLE_INTC_SLOTS)) g_Intc[slot].enabled = 1;
  return 0;
}

int ConsoleIntcDisable(int slot) {
  if (Valid(slot, CONSOLE_INTC_SLOTS)) g_Intc[slot].enabled = 0;
  return 0;
}

int ConsoleIntcRaise(int slot) {
  if (!Valid(slot, CONSOLE_INTC_SLOTS)) return 0;
  const Slot& s = g_Intc[slot];
  return s.enabled && s.handler ? s.handler(slot) : 0;
}

// Slot 3 comes last for each channel, and its result is the one returned.
int ConsoleIntcRaiseEvent(int channel) {
  switch (channel) {
    case 0:
      ConsoleIntcRaise(4);
      ConsoleIntcRaise(6);
      return ConsoleIntcRaise(3);
    case 1:
      ConsoleIntcRaise(0);
      ConsoleIntcRaise(5);
      ConsoleIntcRaise(7);
      return ConsoleIntcRaise(3);
    case 2:
      ConsoleIntcRaise(0);
      return ConsoleIntcRaise(3);
    case 3:
    case 4:
      ConsoleIntcRaise(8);
      return ConsoleIntcRaise(3);
    case 8:
    case 9:
      ConsoleIntcRaise(1);
      ConsoleIntcRaise(1);
      return ConsoleIntcRaise(3);
    default:
      return ConsoleIntcRaise(3);
  }
}

int ConsoleDmacRaise(int channel) {
  if (!Valid(channel, CONSOLE_DMAC_SLOTS)) return 0;
  const Slot& s = g_Dmac[channel];
  return s.enabled && s.handler ? s.handler(channel) : 0;
}

void ConsoleIntcReset() {
  for (Slot& s : g_Intc) s = Slot{};
  for (Slot& s : g_Dmac) s = Slot{};
}
