// The six cycling palettes and the player base colours, stepped once per frame for every user.
#include <cstdint>

#include "Game/Inpane/ColorFader.h"

namespace {

// Keeps six colour cycles running for every caller at once: each steps through its own constant
// palette and holds one current colour. InitCycleColors has to run first, as it arms the faders;
// TickCycleColors then advances all six by one frame, and GetCycleColor only copies the result, so
// callers between two ticks get the same colour. The other two getters read the constant tables
// directly and depend on neither.
struct Entry {
  std::uint8_t r, g, b, a;
};

constexpr Entry kPalette0[] = {{224, 192, 224, 255}, {255, 96, 255, 255}, {224, 255, 255, 255},
                               {96, 96, 255, 255},   {64, 255, 192, 255}, {224, 255, 192, 255},
                               {64, 160, 128, 255},  {64, 255, 64, 255},  {255, 255, 64, 255},
                               {255, 224, 160, 255}, {255, 192, 64, 255}, {255, 64, 64, 255},
                               {255, 160, 224, 255}};
constexpr Entry kPalette1[] = {{160, 96, 32, 255},  {192, 128, 32, 255}, {208, 160, 64, 255},
                               {224, 192, 64, 255}, {255, 240, 64, 255}, {232, 224, 128, 255},
                               {208, 160, 64, 255}, {192, 128, 32, 255}};
constexpr Entry kPalette2[] = {{128, 128, 128, 255}, {144, 144, 144, 255}, {160, 160, 160, 255},
                               {255, 255, 255, 255}, {192, 192, 192, 255}, {160, 160, 160, 255},
                               {144, 144, 144, 255}, {128, 128, 128, 255}};
constexpr Entry kPalette3[] = {{248, 215, 196, 255}, {225, 187, 168, 255}, {188, 144, 122, 255},
                               {149, 94, 72, 255},   {129, 70, 52, 255},   {119, 60, 32, 255},
                               {109, 47, 22, 255},   {119, 60, 32, 255},   {129, 70, 52, 255},
                               {149, 94, 72, 255},   {188, 144, 122, 255}, {225, 187, 168, 255}};
constexpr Entry kPalette4[] = {{160, 32, 32, 255}, {200, 64, 64, 255},   {224, 64, 64, 255},
                               {232, 96, 96, 255}, {255, 160, 160, 255}, {232, 96, 96, 255},
                               {224, 64, 64, 255}, {200, 32, 32, 255}};
constexpr Entry kPalette5[] = {{32, 32, 160, 255}, {64, 64, 200, 255},   {64, 64, 224, 255},
                               {96, 96, 232, 255}, {160, 160, 255, 255}, {96, 96, 232, 255},
                               {64, 64, 224, 255}, {32, 32, 200, 255}};
// Not cycled: five fixed colours, so GetPlayerBaseColor takes 0 to 4.
constexpr Entry kPalette6[] = {
    {194, 17, 20, 255}, {29, 125, 180, 255}, {24, 145, 80, 255}, {140, 22, 135, 255}, {237, 72, 34, 255}};

// The cycling palettes must come first, since the loops over kCycling take entries 0 to 5 of this
// table.
constexpr const Entry* kPalettes[] = {kPalette0, kPalette1, kPalette2, kPalette3,
                                      kPalette4, kPalette5, kPalette6};
constexpr int kCycling = 6;
// The last index a cycle reaches before it wraps (each palette holds one entry more).
constexpr int kEntryCount[kCycling] = {12, 7, 7, 11, 7, 7};

struct Cycle {
  CColorFader fader;
  int frame = 0;
  int index = 0;
  int count = 0;
  CColor current;
};
Cycle g_Cycle[kCycling];

CColor ToColor(const Entry& e) { return CColor(e.r, e.g, e.b, e.a); }

}  // namespace

void InitCycleColors() {
  for (int p = 0; p < kCycling; ++p) {
    Cycle& c = g_Cycle[p];
    // Twelve frames is a whole pulse, there and back, but a segment uses only the first half. At
    // step 3 the weight is sin(pi / 4), about 0.71; at step 6 it would be 1, and by then the next
    // segment has been set.
    c.fader.Set(12, ToColor(kPalettes[p][0]), ToColor(kPalettes[p][1]));
    c.frame = 0;
    c.index = 0;
    c.current = ToColor(kPalettes[p][0]);
    c.count = kEntryCount[p];
  }
}

void TickCycleColors() {
  for (int p = 0; p < kCycling; ++p) {
    Cycle& c = g_Cycle[p];
    const Entry* palette = kPalettes[p];
    ++c.frame;
    c.fader.Step();
    if (c.frame % 6 == 0) {
      c.frame = 0;
      ++c.index;
      if (c.index == c.count) {
        c.fader.Set(12, ToColor(palette[c.count]), ToColor(palette[0]));
        c.index = 0;
      } else {
        // The index is below count here, so index + 1 is at most count, the palette's last entry:
        // in palette 0 the last such pair is 11 and 12.
        c.fader.Set(12, ToColor(palette[c.index]), ToColor(palette[c.index + 1]));
      }
    }
    c.current = c.fader.GetColor();
  }
}

void GetCycleColor(CColor* out, int i) { *out = g_Cycle[i].current; }

void GetPlayerBaseColor(CColor* out, int n) { *out = ToColor(kPalette6[n]); }

// The entry must lie within the chosen palette, and their sizes differ: 0 to 12 in palette 0, 0 to
// 4 in palette 6.
void GetPaletteColor(CColor* out, int palette, int entry) { *out = ToColor(kPalettes[palette][entry]); }
