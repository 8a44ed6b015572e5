#pragma once
// The screen classes of the club house by menu id.
#include <cstdint>

class CMenuScreen;

// A new screen of the id's class; null for an id without one.
CMenuScreen* MenuNewScreen(std::int32_t id);
