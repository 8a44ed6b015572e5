#pragma once
// Stand-in for the menu framework's loader of a custom golfer's model files until it lands: it
// reads nothing, so a custom golfer stands without a model.
#include <cstdint>

// Reads the model files of the custom golfer with the given look into the buffer (at most limit
// bytes); the bytes read.
std::uint32_t CharaModel_LoadToBuffer(const std::uint8_t* look, int golfer, std::uint8_t* buffer,
                                      std::uint32_t limit);
