#pragma once
// The process shell of the game program: the one window and its procedure, the frame loop of the
// window thread, the keyboard hook of the task-switch blocking, and closing from any thread.
#include <windows.h>

extern HINSTANCE g_hInstance;
extern HWND g_hWnd;
extern HHOOK g_hKeyboardHook;
extern int g_bActive;
extern int g_bSuspended;

// The program entry (src/main/WinMain.cpp); always 0.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

// Registers the class and creates the main window; false (after a log line) on failure.
bool CreateMainWindow(HINSTANCE instance, int showCommand);
LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// 1 blocks the task-switching keys, 0 lets them through again.
void DisableTaskSwitch(int bDisable);
// Runs message pump and frame passes until WM_QUIT; returns its wParam.
int MainLoop();
// Posts WM_CLOSE to the main window; safe from any thread.
void PostCloseMessage();

// Start-up failure texts, in the order the platform classes start.
extern const char* const g_szInitFailedApp;
extern const char* const g_szInitFailedClass[6];
// Shows the failed class's box with the DirectX failure record.
void ShowInitFailure(const char* message);
