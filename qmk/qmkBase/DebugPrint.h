#pragma once
// The debug print and the application log line: the diagnostics that code above the platform layer
// uses, declared without any Windows header.

// Formatted into a 512-byte buffer on the stack (longer texts are cut) and passed to the debugger
// output. Callable from any thread.
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends one formatted line to "/log.txt" in the per-user folder; the first line of a run empties
// the file. The file is opened and closed per line so the log survives a crash. Returns the bytes
// written, 0 when the file cannot be opened. Safe from any thread: lines never interleave.
int AppLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
