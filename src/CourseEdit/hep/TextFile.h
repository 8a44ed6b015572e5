#pragma once
// The line reader lives with the engine's files, where the collision attachments read their lists
// too; the course-description code keeps including it by this name.
#include "Lib/File/TextFile.h"
