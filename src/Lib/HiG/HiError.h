#pragma once
// The error channel now lives with the engine's base services; this name stays so that code still
// including it from the model layer keeps building.
#include "Lib/Utillty/HiError.h"
