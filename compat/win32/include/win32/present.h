#pragma once
// The picture of a window: a device hands each finished frame to the window, which shows it with
// SDL's renderer. A window the size of the frame shows it 1:1; a larger one (full screen) shows it
// scaled to fit, aspect kept, with black borders. All SDL work runs on the window's thread; a frame
// written from another thread is shown the next time the window's thread looks at its queue.
#include <cstdint>
#include <vector>

#include "win32/wintypes.h"

namespace win32 {

// Where one frame is written: X8R8G8B8 words, rows pitchBytes apart. applyRamp is true when the
// display cannot apply the gamma ramp itself, so the writer must pass every pixel through it.
// width x height is the frame's place: the frame's own size, or (where the display would otherwise
// stretch it) the size it is shown at, which the writer fills through ScaleFrame.
struct FrameTarget {
  std::uint32_t* pixels;
  int pitchBytes;
  bool applyRamp;
  int width, height;
};
using FrameWriter = void (*)(const FrameTarget& target, void* context);

// Writes row y of a frame as X8R8G8B8 words into out.
using FrameRow = void (*)(int y, std::uint32_t* out, void* context);

// Fills the target's width x height with a width x height frame scaled with bilinear filtering
// (pixel centres aligned, edges clamped); each source row is asked for once, top to bottom.
void ScaleFrame(const FrameTarget& target, int width, int height, FrameRow row, void* context);
// ScaleFrame with the four-pixel vectors every x86-64 processor has, even where wider ones are
// there (the tests compare the two): the same bits either way.
void ScaleWithNarrowVectors(bool narrow);

// Shows a width x height frame in the window: the writer fills the window's frame buffer once (the
// only copy of the frame), then the window shows it. ramp holds 3 x 256 entries (red, green, blue),
// used by the display when applyRamp was false. False, with nothing written, when the window shows
// nothing: no such window, no display, or a frame size its thread has not prepared yet.
bool ShowFrame(HWND window, int width, int height, const WORD* ramp, FrameWriter writer, void* context);

// Prepares the window for frames of this size; only the window's own thread can (elsewhere the
// next ShowFrame asks the window's thread to). A device calls it when it builds its back buffer.
void PrepareFrames(HWND window, int width, int height);

// Where a frame of width x height lands in an output of outWidth x outHeight: 1:1 when the sizes
// match, else as large as fits with the aspect kept, centred.
RECT FitFrame(int width, int height, int outWidth, int outHeight);

// Test seam, on the window's thread: the window's whole output as last shown (X8R8G8B8 rows, no
// padding); false when the window has no picture. Exact with SDL's software renderer (the dummy
// driver's).
bool ReadShownPicture(HWND window, std::vector<std::uint32_t>* pixels, int* width, int* height);

}  // namespace win32
