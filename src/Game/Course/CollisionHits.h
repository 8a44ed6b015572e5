#pragma once
// The course's contact exclusion: the collision query's exclusion table, added to by triangle.
#include "Lib/Collision/CollisionHits.h"
