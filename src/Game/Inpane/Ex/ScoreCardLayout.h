/*
 * Holds the score card's fixed placement data: where its three sprites and sixteen primitive items
 * rest, how far away they start their slide, and at which index a block's piece is found. The
 * start tables run parallel to the layout tables, so entry n of one belongs to entry n of the
 * other. The index functions turn a block and a row into a place in those same sixteen entries. A
 * changed order therefore has to be carried through the layout table, the start table and the
 * functions together.
 */
#pragma once
// The score card's layout tables: its sprites, its primitive items and where each slides in from.
#include "Game/Inpane/InpaneCore.h"
#include "Menu/Main/MenuLayout.h"

inline const MenuLayoutEntry kScoreCardSprites[3] = {
    {"Score_Title", 0, 32, 248, 32, 3.0f, 10, 30, 10, 0, {255, 255, 255, 255}},
    {"Score_Caption00", 472, 396, 152, 40, 3.0f, 30, 10, 10, 0, {255, 255, 255, 255}},
    {"Score_Caption01", 280, 396, 176, 40, 3.0f, 25, 15, 10, 0, {255, 255, 255, 255}},
};

// The last number of an entry matches the quads the drawing fills: 12 stripes (four rows of
// three), 6 frame pieces, 23 separators, 9 symbol cells and 18 stars (nine holes of two).
inline const PolyLayoutEntry kScoreCardPolys[16] = {
    {nullptr, 20, 64, 0, 0, 3.0f, 20, 20, 10, 0, 0xFFFFFF99u, 6, 12},
    {nullptr, 20, 216, 0, 0, 3.0f, 20, 20, 10, 0, 0xFFFFFF99u, 6, 12},
    {"Score_Frame", 20, 64, 0, 0, 3.0f, 20, 20, 10, 0, 0xFFFFFFFFu, 6, 6},
    {"same", 20, 216, 0, 0, 3.0f, 20, 20, 10, 0, 0xFFFFFFFFu, 6, 6},
    {"same", 20, 64, 0, 0, 3.0f, 20, 20, 10, 0, 0xFFFFFFFFu, 6, 23},
    {"same", 20, 216, 0, 0, 3.0f, 20, 20, 10, 0, 0xFFFFFFFFu, 6, 23},
    {"same", 144, 124, 0, 0, 3.0f, 20, 20, 10, 0, 0xFFFFFFFFu, 6, 9},
    {"same", 144, 148, 0, 0, 3.0f, 20, 20, 10, 0, 0xFFFFFFFFu, 6, 9},
    {"same", 144, 172, 0, 0, 3.0f, 20, 20, 10, 0, 0xFFFFFFFFu, 6, 9},
    {"same", 144, 196, 0, 0, 3.0f, 20, 20, 10, 0, 0xFFFFFFFFu, 6, 9},
    {"same", 144, 276, 0, 0, 3.0f, 20, 20, 10, 0, 0xFFFFFFFFu, 6, 9},
    {"same", 144, 300, 0, 0, 3.0f, 20, 20, 10, 0, 0xFFFFFFFFu, 6, 9},
    {"same", 144, 324, 0, 0, 3.0f, 20, 20, 10, 0, 0xFFFFFFFFu, 6, 9},
    {"same", 144, 348, 0, 0, 3.0f, 20, 20, 10, 0, 0xFFFFFFFFu, 6, 9},
    {"Score_Star", 142, 146, 0, 0, 3.0f, 20, 20, 10, 0, 0xA06020B2u, 6, 18},
    {"same", 142, 298, 0, 0, 3.0f, 20, 20, 10, 0, 0xA06020B2u, 6, 18},
};

// The upper block comes in from the right, the lower from the left.
inline const InpaneVec2 kScoreCardSpriteStart[3] = {{-600, 0}, {600, 0}, {600, 0}};
inline const InpaneVec2 kScoreCardPolyStart[16] = {
    {650, 0}, {-650, 0}, {650, 0},  {-650, 0}, {650, 0},  {-650, 0}, {650, 0}, {650, 0},
    {650, 0}, {650, 0},  {-650, 0}, {-650, 0}, {-650, 0}, {-650, 0}, {650, 0}, {-650, 0},
};

// Primitive items of a block (0 upper, 1 lower).
constexpr int ScoreCard_StripeItem(int block) { return block; }
constexpr int ScoreCard_FrameItem(int block) { return 2 + block; }
constexpr int ScoreCard_SeparatorItem(int block) { return 4 + block; }
// Block 1, row 2 gives 6 + 4 + 2 = 12, the entry at y 324.
constexpr int ScoreCard_CellItem(int block, int row) { return 6 + 4 * block + row; }
constexpr int ScoreCard_StarItem(int block) { return 14 + block; }
