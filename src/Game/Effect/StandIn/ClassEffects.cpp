// The stand-in effects are whole in their header.
#include "Game/Effect/StandIn/ClassEffects.h"
