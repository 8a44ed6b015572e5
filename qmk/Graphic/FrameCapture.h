#pragma once
// Saving chosen presented frames, for end-to-end tests of the real program: PELMO_FRAME_CAPTURE
// names a folder and PELMO_FRAME_CAPTURE_AT the frame numbers (1 = the first frame presented,
// "1,2,90"); each chosen frame's back buffer is saved there as frame-NNNNN.bmp just before it is
// presented. PELMO_FRAME_CAPTURE_ON names log-line beginnings ("effect: bounce|effect: ripple"): the
// first line that starts with each has the next presented frame and every 4th after it, up to the 24th,
// saved as well, so that a test sees a moment the log marks at exact frames. Without
// PELMO_FRAME_CAPTURE nothing is counted or saved.
#include <string>

// Frames saved after a watched log line: the next presented frame, then every kFrameCaptureStep-th up to
// kFrameCaptureSpan frames after it.
constexpr unsigned kFrameCaptureStep = 4, kFrameCaptureSpan = 24;

// Reads the three variables, makes the folder and starts watching the log; a relative folder is taken from
// the current folder, so call it before the program moves into its data folder. Numbers that do not read as
// positive integers are said once on standard error and skipped.
void FrameCaptureReadEnvironment();

// Whether presented frame number `frame` will be saved (chosen or asked for by a watched line).
bool FrameCaptureChosen(unsigned frame);

// True while frames are being captured (the back buffer must then be lockable).
bool FrameCaptureOn();

// Counts a presented frame and saves it when it is a chosen one (the present path calls it).
void FrameCaptureBeforePresent();

// The file a chosen frame is saved in ("" while capture is off).
std::string FrameCapturePath(unsigned frame);

// Saves the next presented frame to path as well, asked from any thread while capture is on (a
// script that decides on what it sees instead of on frame numbers); a newer request replaces one
// not yet served.
void FrameCaptureRequest(const std::string& path);
