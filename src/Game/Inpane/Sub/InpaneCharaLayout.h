#pragma once
// The golfer face pane's layout: the four player tags, the seven glyph strings (texts, four faces,
// computer tags, gauges), the players' colours and the slides of the left and right blocks.
#include <cstdint>

#include "Game/Inpane/InpaneCore.h"
#include "Menu/Main/MenuLayout.h"

inline constexpr float kCharaIn = 10.0f, kCharaOut = 0.0f, kCharaFrames = 10.0f;

inline const MenuLayoutEntry kCharaTagRows[4] = {
    {"Inpane_1P", 6, 104, 32, 23, 3.0f, kCharaIn, kCharaOut, kCharaFrames, 0.0f, {0xE2, 0x51, 0x54, 0xFF}},
    {"Inpane_2P", 6, 200, 32, 23, 3.0f, kCharaIn, kCharaOut, kCharaFrames, 0.0f, {0x2D, 0xBD, 0xF4, 0xFF}},
    {"Inpane_3P", 566, 104, 32, 23, 3.0f, kCharaIn, kCharaOut, kCharaFrames, 0.0f, {0x38, 0xD1, 0x90, 0xFF}},
    {"Inpane_4P", 566, 200, 32, 23, 3.0f, kCharaIn, kCharaOut, kCharaFrames, 0.0f, {0xAC, 0x56, 0xA9, 0xFF}},
};

// The face strings name "Inpane_1P" only until the faces replace it.
inline const PolyLayoutEntry kCharaPolyRows[7] = {
    {"Inpane_Font", 16, 112, 256, 64, 3.0f, kCharaIn, kCharaOut, kCharaFrames, 0.0f, 0xFFFFFFFFu, 6, 80},
    {"Inpane_1P", 16, 112, 48, 48, 2.9f, kCharaIn, kCharaOut, kCharaFrames, 0.0f, 0xFFFFFFFFu, 6, 1},
    {"Inpane_1P", 16, 208, 48, 48, 2.9f, kCharaIn, kCharaOut, kCharaFrames, 0.0f, 0xFFFFFFFFu, 6, 1},
    {"Inpane_1P", 576, 112, 48, 48, 2.9f, kCharaIn, kCharaOut, kCharaFrames, 0.0f, 0xFFFFFFFFu, 6, 1},
    {"Inpane_1P", 576, 208, 48, 48, 2.9f, kCharaIn, kCharaOut, kCharaFrames, 0.0f, 0xFFFFFFFFu, 6, 1},
    {"Inpane_COM", 0, 0, 32, 16, 2.9f, kCharaIn, kCharaOut, kCharaFrames, 0.0f, 0xED4822FFu, 6, 4},
    {"Inpane_VitGauge", 0, 0, 96, 8, 2.9f, kCharaIn, kCharaOut, kCharaFrames, 0.0f, 0xFFFFFFFFu, 6, 8},
};

inline constexpr std::uint32_t kCharaPlayerColors[4] = {0xE25154FFu, 0x2DBDF4FFu, 0x38D190FFu, 0xAC56A9FFu};

// Left blocks come in from the left, right blocks from the right.
inline constexpr InpaneVec2 kCharaTagSlide[4] = {{-200, 0}, {-200, 0}, {200, 0}, {200, 0}};
inline constexpr InpaneVec2 kCharaPolySlide[7] = {{-200, 0}, {-200, 0}, {-200, 0}, {200, 0},
                                                  {200, 0},  {0, 0},    {0, 0}};
inline constexpr InpaneVec2 kCharaGroupSlide = {-300, 0};
