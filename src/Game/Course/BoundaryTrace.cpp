// Tracing the outline of a stock hole's ground into boundary walls.
#include "Game/Course/BoundaryWalls.h"

#include "Lib/Scene/ModelNode.h"

void CBoundaryWalls::Build(CModelNode* courseModel, int courseId, int hole) {
  Release();
  (void)courseModel;
  (void)courseId;
  (void)hole;
}
