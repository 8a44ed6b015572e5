#pragma once
// The engine's one error channel: the model layer, its plug-ins and the services below them (heap,
// files) report through it.

// Receives each wrapped error text ("error: ...\n").
typedef void (*HiErrorCallback)(const char* text);

// Formats the message, wraps it as "error: %s\n", writes it to standard error and hands it to the
// error callback.
void HiErrorPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the error callback (null restores the default, which prints through DebugPrintf);
// returns the previous one.
HiErrorCallback HiSetErrorCallback(HiErrorCallback callback);
