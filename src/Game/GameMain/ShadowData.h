#pragma once
// The check of a hole's shadow data file (".swd") before the shadow object takes it: the shadow
// object turns every record's offsets into addresses and walks the records and their packet data
// without bounds, so a file must show that each offset lands inside it.
#include <cstdint>

// True for an image of box records as the shadow geometry generator writes them: record 0 first, each
// child after its parent and inside the image, at most 520 records and 32 levels, packet data
// 16-byte aligned inside the image, nothing relocated yet.
bool ShadowData_Check(const std::uint8_t* image, std::uint32_t size);
