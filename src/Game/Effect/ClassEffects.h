#pragma once
// The round's effects that draw themselves rather than play a script: the shot bursts, the ground
// shot effects, the contact effects, the tree hits, the weather and the master ball.
#include "Game/Effect/ContactEffects.h"
#include "Game/Effect/GroundShot.h"
#include "Game/Effect/MasterBall.h"
#include "Game/Effect/ShotBurst.h"
#include "Game/Effect/TreeEffect.h"
#include "Game/Effect/WeatherEffects.h"
