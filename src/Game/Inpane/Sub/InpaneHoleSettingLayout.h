/*
 * These are compile-time tables only: timing, slide offsets, and the rows that give each sprite,
 * text and polygon its place, depth and colour. A slide table runs parallel to its row table, so
 * slide i belongs to row i and the two must keep the same length and order.
 */
#pragma once
// The hole settings' layout: where its pictures, rows and wind label stand and how far they slide.
#include "Game/Inpane/InpaneCore.h"
#include "Menu/Main/MenuLayout.h"

// The rows below spell out the same timing as 10, 0, 10, so a change here has to be repeated in
// them.
constexpr float kHoleSettingIn = 10.0f, kHoleSettingOut = 0.0f, kHoleSettingFrames = 10.0f;
constexpr int kHoleSettingCourses = 7;
constexpr InpaneVec2 kHoleSettingSlide = {-400.0f, 0.0f};
constexpr InpaneVec2 kHoleSettingTextSlide = {120.0f, 0.0f};
constexpr InpaneVec2 kHoleSettingGroupSlide = {200.0f, 0.0f};
constexpr float kHoleSettingGroupX = 600.0f, kHoleSettingGroupY = 48.0f;

inline constexpr MenuLayoutEntry kHoleSettingSprites[4] = {
    {"Inpane_HoleOption", 16, 120, 128, 24, 3.1f, 10, 0, 10, 0, {255, 255, 255, 255}},
    {"Inpane_HoleSelect", 16, 120, 128, 24, 3.1f, 10, 0, 10, 0, {255, 255, 255, 255}},
    {"Inpane_HoleSetting", 16, 140, 256, 128, 3.1f, 10, 0, 10, 0, {255, 255, 255, 255}},
    {"Inpane_HoleMenu", 16, 280, 256, 64, 3.1f, 10, 0, 10, 0, {255, 255, 255, 255}},
};
inline constexpr InpaneVec2 kHoleSettingSpriteSlides[4] = {kHoleSettingSlide, kHoleSettingSlide,
                                                           kHoleSettingSlide, kHoleSettingSlide};
inline constexpr TextLayoutEntry kHoleSettingText = {"TrainingFont", 3.1f, 0xD9D9D9FFu};
inline constexpr PolyLayoutEntry kHoleSettingPolys[3] = {
    {"Inpane_HoleBack", 16, 143, 170, 28, 2.9f, 10, 0, 10, 0, 0x00000080u, 6, 6},
    {"Inpane_HoleAdd", 16, 143, 170, 28, 2.9f, 10, 0, 10, 0, 0xFFFFFFFFu, 6, 1},
    {"Inpane_Font", 0, 0, 256, 64, 3.0f, 10, 0, 10, 0, 0xFFFFFFFFu, 6, 8},
};
// The first two rows travel with the sprites, from 400 to the left. The font row uses the opposite
// side, with the same 200 as kHoleSettingGroupSlide.
inline constexpr InpaneVec2 kHoleSettingPolySlides[3] = {
    kHoleSettingSlide, kHoleSettingSlide, {200.0f, 0.0f}};
