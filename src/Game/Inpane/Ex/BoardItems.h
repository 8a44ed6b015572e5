#pragma once
// What the score boards share to draw: a sprite quad of a primitive item, prints of a text item at a
// screen pixel with alignment and colour, a golfer's name, the fonts read from the mounted archives,
// the tween of a run of items and the pressed test of a pad button.
#include <cstdint>

#include "Game/Inpane/InpaneCore.h"
#include "Menu/Main/MenuItemState.h"

class CMenuPoly;
class CMenuText;

// Quad q of a sprite primitive from (x0, y0) to (x1, y1) in screen-centred pixels, its texture corners
// and one colour on both vertices.
void Board_Quad(CMenuPoly& poly, int q, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                float v1, std::uint32_t rgba);
// The same quad, untextured.
void Board_Box(CMenuPoly& poly, int q, float x0, float y0, float x1, float y1, std::uint32_t rgba);
// Prints at a screen pixel; align 0 left, 1 centre, 2 right.
void Board_Print(CMenuText& text, float x, float y, int align, std::uint32_t rgba, const char* format, ...)
    __attribute__((format(printf, 6, 7)));
// A golfer's name: a stock golfer's from the master data, a custom golfer's own.
void Board_GolferName(int id, char* out, int size);
// Loads "<folder><name>.lza" from the mounted archives (not from the pane's archive pack).
void Board_LoadFont(CMenuText& text, const char* folder, const char* name, std::uint32_t rgba, float depth);
// True on the first frame button n is held.
bool Board_Pressed(int button);
// One frame of the open or close tween of items [0, n) sliding from their start offsets (the item
// type kept: the arrays hold sprites, texts or primitives, not their base).
template <class Item>
void Board_Tween(Item* items, std::int16_t* counters, InpaneVec2* offsets, const InpaneVec2* starts, int n,
                 int frame, bool closing) {
  for (int i = 0; i < n; ++i)
    CInpaneCore::StepTween(items[i], counters[i], offsets[i], starts[i], frame, closing);
}
// True while none of items [0, n) has frames left.
template <class Item>
bool Board_Done(const Item* items, int n) {
  for (int i = 0; i < n; ++i)
    if (items[i].m_fRemaining > 0.0f) return false;
  return true;
}
