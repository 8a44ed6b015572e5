#pragma once
// The plug-in cache: four contexts of well-known plugs (micro, shape, hierarchy, animation, camera,
// textures, skins, morph) through which plug-ins of one model find each other by slot, and the two
// process-wide switches that steer how the plug-ins bind (the motion-at-load switch is the model
// object's, included here for the plug-ins that read it).
#include <cstdint>

#include "Lib/HiG/HiGMotionAtLoad.h"

struct HiGPlugBlock;

constexpr int HIP_CACHE_CONTEXTS = 4;
constexpr int HIP_CACHE_SLOTS = 23;

// Well-known slots.
enum : int {
  HIP_CACHE_MICRO = 0,
  HIP_CACHE_SHAPE = 3,
  HIP_CACHE_SHAPE_SHARED = 4,
  HIP_CACHE_HRCHY = 5,
  HIP_CACHE_HRCHY_SHARED = 6,
  HIP_CACHE_ANIME = 7,
  HIP_CACHE_CAMERA = 9,
  HIP_CACHE_TIM2 = 11,
  HIP_CACHE_TIM2_SECOND = 12,
  HIP_CACHE_SKIN = 16,
  HIP_CACHE_SKIN_SECOND = 17,
  HIP_CACHE_MORPH = 20,
  HIP_CACHE_UVANIME = 21,
  HIP_CACHE_SHOWANIME = 22,
};

// Makes a context current (0-3); a larger one prints "index over" and keeps the current one.
void HiPlugCache_Select(int context);
// Slots of the current context; 23 or more is refused with a message (and a get gives null).
void sceHiPlugSetPluginCache(int slot, HiGPlugBlock* plug);
HiGPlugBlock* sceHiPlugGetPluginCache(int slot);
void HiPlugCache_ClearAll();
void HiPlugCache_Clear(int context);

// While set, the plug-ins find the hierarchy in the shared slot 6 instead of slot 5.
void SetHiPlugCacheMode(std::uint8_t mode);
std::uint8_t GetHiPlugCacheMode();
