#pragma once
// The shared tables of the built terrain: the points of one cell in eight orientations, the 55 tile
// patterns that draw a cell, the blend of two surface kinds and the chip names of the materials.
#include <cstdint>
#include <vector>

constexpr std::int32_t MATERIAL_COUNT = 19;
constexpr std::int32_t MATERIAL_WATER = 9;
constexpr std::int32_t MATERIAL_CUP = 10;
constexpr std::int32_t MATERIAL_COLOR = 18;
constexpr std::int32_t TILE_PATTERN_COUNT = 55;
constexpr std::int32_t TILE_PATTERN_CUP = 41;
constexpr std::int32_t TILE_POINT_COUNT = 104;
constexpr std::int32_t MIX_NONE = -99;

enum TileLayer : std::int32_t { LAYER_A = 0, LAYER_EDGE = 1, LAYER_B = 2 };

struct TilePoint {
  float x, y, z;  // x and z in metres from the cell's corner; y 0 upper level, -0.4 lower level
};

// One triangle strip of a pattern; point -k is point k lowered to the cup floor.
struct TileItem {
  std::int32_t layer;
  std::vector<std::int32_t> points;
  std::vector<float> u, v;
};

struct TilePattern {
  std::vector<TileItem> items;
  std::int32_t layerItems[3] = {};  // items per layer
};

// The chip texture name of material 0-18.
const char* MaterialName(std::int32_t material);
// Blend material of kinds a and b (negative: v flipped); MIX_NONE when there is none.
std::int32_t MixMaterial(std::int32_t a, std::int32_t b);
// Point k (0-103) of orientation o (0-7).
const TilePoint& OrientedPoint(std::int32_t orientation, std::int32_t point);
// Pattern p (0-54); patterns out of range give pattern 0.
const TilePattern& GetTilePattern(std::int32_t pattern);
