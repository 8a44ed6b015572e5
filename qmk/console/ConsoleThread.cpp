/*
 * Forwards the console's thread calls to the baton threads; yield and wakeup both pass the baton
 * on and return their argument once it comes back.
 */
#include "qmk/console/ConsoleThread.h"

BatonThread* ConsoleThreadCreate(const ConsoleThreadParam* param) { return BatonThreadCreate(param->entry); }

int ConsoleThreadStart(BatonThread* thread, void* argument) {
  BatonThreadStart(thread, argument);
  return 0;
}

int ConsoleThreadDelete(BatonThread* thread) {
  BatonThreadDelete(thread);
  return 0;
}

BatonThread* ConsoleThreadGetCurrent() { return BatonGetCurrent(); }

int ConsoleThreadYield(int x) {
  BatonPass(0);
  return x;
}

int ConsoleThreadWakeup(int x) {
  BatonPass(0);
  return x;
}

int ReturnZero() { return 0; }
