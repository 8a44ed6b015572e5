#pragma once
// Reads a whole file through CFile into a new array, cut to the file's exact size: the packs of the
// scenes and props that are unpacked in memory. Null (size 0) when it does not open or reads nothing.
#include <cstddef>
#include <cstdint>
#include <memory>

std::unique_ptr<std::uint8_t[]> ReadWholeFile(const char* path, std::size_t* size);
