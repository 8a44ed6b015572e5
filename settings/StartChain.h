#pragma once
// The message box, single-instance check and program start that the settings tool and the launcher
// share (one source built into both programs).
#include <windows.h>

// The caption of this program's message boxes (each program sets its own).
extern const char* g_pszMessageCaption;

// printf-style text, 512 bytes at most, in a box without owner with the program's caption.
int ShowMessage(UINT flags, const char* format, ...);
// True when another copy holds the named mutex; otherwise takes it for the rest of the run.
bool CheckSingleInstance(const char* name);
// Starts folder\program with the arguments, the folder as its working folder, and waits until it is
// ready for input (or, with waitForExit, until it ends). Shows the failure message and gives false.
bool LaunchProgram(const char* folder, const char* program, const char* arguments, bool waitForExit,
                   DWORD* exitCode = nullptr);
