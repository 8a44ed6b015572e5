#pragma once
// The fixed tables of the region analysis: neighbour positions and their turns, the kinds' edge
// priorities and decision order, the neighbour lists that decide kind B, the small-region templates
// and the outline patterns with their edge outputs.
#include <cstdint>

// Neighbour positions 0-8 row by row around a cell (4 the cell itself), as cell-index offsets.
extern const std::int32_t kNeighbourOffset[9];
// perm(o, k): position k of orientation 0 read at perm(o, k) in orientation o.
extern const std::uint8_t kNeighbourTurn[8][9];
// Edge priority of a surface kind (lower wins the edge); none and unknown kinds rank above all.
std::int32_t KindPriority(std::int32_t kind);
// The kinds in the order of the edge decision.
extern const std::int32_t kEdgeDecisionOrder[8];
// Per edge class 0-53: the positions whose kinds decide kind B, as digits ("" none).
extern const char* const kKindBNeighbours[54];

// Edge codes: class = code >> 3, quarter turns = code & 3, mirrored = bit 2; in templates -1 makes the
// cell plain and -2 leaves it.
struct SmallTemplate {
  std::uint8_t width, height;
  bool mirrored;      // also tried mirrored
  const char* cells;  // rows top to bottom separated by "/": R (region) or o (outside) and the code
};
extern const SmallTemplate kSmallTemplates[];
extern const std::int32_t kSmallTemplateCount;

struct EdgeOutput {
  std::int8_t dx, dz;
  std::int16_t code;
};
struct OutlinePattern {
  const char* codes;  // step codes as digits, first 0
  std::uint8_t count;
  EdgeOutput out[6];
};
extern const OutlinePattern kOutlinePatterns[];
extern const std::int32_t kOutlinePatternCount;
