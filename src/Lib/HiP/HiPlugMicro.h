#pragma once
// The micro plug-in: which vector-unit micro program draws a model, loaded before the model's
// geometry, and the micro data row it uploads per model.
// A micro program here is a program number carried by an MPG code, from which the platform chooses
// its vertex shader.
#include <cstdint>

struct HiGPlugBlock;

// The owner's argument record of a micro plug.
struct HiPMicroArgs {
  std::int32_t id;  // micro program id 0-18 (18 draws as 0)
  float fogNear;
  float fogFar;
};
static_assert(sizeof(HiPMicroArgs) == 12);

// Micro data (item 0x00010101/1): the plug-in fills and uploads row 13 to VU1 row 29 each frame.
constexpr std::uint32_t HIP_MICRO_DATA_ROW = 13;
constexpr std::uint32_t HIP_MICRO_DATA_MIN_ROWS = HIP_MICRO_DATA_ROW + 1;

int sceHiPlugMicro(HiGPlugBlock* plug, int code);

// Back to the start state: no fog sent, last id 0, no override.
void HiPMicro_ResetForTest();
