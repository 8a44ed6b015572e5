#pragma once
// Resource ids of the settings tool: dialogs, controls, bitmaps and strings.

#define IDD_ABOUTBOX 100
#define IDD_CONFIG 102
#define IDD_CALIB_START 132
#define IDD_CALIB_END 133
#define IDD_CALIB_BRAKE 135
#define IDD_CONFIRM 152
#define IDD_EXCONFIG 153
#define IDD_DEBUGCONFIG 159
#define IDD_DEVICESELECT 160
#define IDD_DEVICECONFIG 184

#define IDR_MAINFRAME 128
#define IDB_KEYBOARD 166
#define IDB_GAMEPAD 167
#define IDB_PAD 185
#define IDB_MARK_RED 190
#define IDB_MARK_YELLOW 191
#define IDB_MARK_BLUE 192
#define IDB_STEP_FIRST 211
#define IDB_BRAKE 221

#define IDM_ABOUTBOX 16
#define IDS_ABOUTBOX 101
#define IDS_WIZARD 103
#define IDS_BRAKE_STEP 2100

// The calibration wizard's command; the main dialog offers it as a button.
#define IDC_CALIBRATION 1001
