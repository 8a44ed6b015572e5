#pragma once
// Debug print of the game program: formatted into a 512-byte buffer on the stack and passed to the
// debugger output. Callable from any thread.
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
