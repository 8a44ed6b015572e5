#pragma once
// Where Present sends the picture: a sink registered per window by the window substitute.
#include <cstdint>

#include "d3d8.h"

namespace d3d8present {

// Receives the presented back buffer as 32-bit X8R8G8B8 pixels with the gamma ramp applied.
// Called on the thread that calls Present; the pixels are valid only during the call.
using Sink = void (*)(HWND window, const std::uint32_t* pixels, int width, int height, int pitchBytes,
                      void* user);
// Answers the client size of a window, for windowed devices created with a 0 x 0 back buffer.
using SizeQuery = bool (*)(HWND window, int* width, int* height);

void SetSink(HWND window, Sink sink, void* user);
void RemoveSink(HWND window);
void SetSizeQuery(SizeQuery query);

}  // namespace d3d8present
