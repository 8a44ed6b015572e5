#pragma once
// The console's thread and interrupt calls, answered by the baton threads and two handler tables.
#include <cstdint>

#include "qmk/Thread/Baton.h"

// The console's thread parameter record; only the entry is used.
struct ConsoleThreadParam {
  std::int32_t status;
  BatonEntry entry;
  void* stack;
  std::int32_t stackSize;
  void* globalPointer;
  std::int32_t initPriority;
  std::int32_t currentPriority;
};

BatonThread* ConsoleThreadCreate(const ConsoleThreadParam* param);
int ConsoleThreadStart(BatonThread* thread, void* argument);
int ConsoleThreadDelete(BatonThread* thread);
BatonThread* ConsoleThreadGetCurrent();
int ConsoleThreadYield(int x);
int ConsoleThreadWakeup(int x);
// The console's semaphore, cache-flush and wait calls need no work here.
int ReturnZero();

typedef int (*ConsoleIntcHandler)(int cause);

constexpr int CONSOLE_INTC_SLOTS = 11;
constexpr int CONSOLE_DMAC_SLOTS = 10;

// Returns slot + 1, the handler id.
int ConsoleIntcAddHandler(int slot, ConsoleIntcHandler handler);
int ConsoleIntcRemoveHandler(int slot, int id);
int ConsoleIntcEnable(int slot);
int ConsoleIntcDisable(int slot);
// Calls the slot's handler when it is installed and enabled: its result, else 0.
int ConsoleIntcRaise(int slot);
// Raises the slots of a finished DMA transfer on the channel; the result of the last raise.
int ConsoleIntcRaiseEvent(int channel);
int ConsoleDmacRaise(int channel);
// Empties both tables (a new run in the same process, as in tests).
void ConsoleIntcReset();
