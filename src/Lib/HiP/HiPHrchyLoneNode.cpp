// The stand-alone hierarchy node: one object's matrices from its translation, rotation and scale.
#include "Lib/HiP/HiPlugHrchy.h"
#include "Lib/Utillty/QuatToMatrix.h"

void HiPHrchy_InitNode(HiPHrchyLoneNode* node) {
  // Translation and rotation are both (0, 0, 0, 1): a point and the unit quaternion.
  *node = HiPHrchyLoneNode{{0, 0, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {}, {}};
  MatUnit(node->world);
  MatUnit(node->normal);
}

void HiPHrchy_UpdateNode(HiPHrchyLoneNode* node) {
  Matrix4 r;
  QuatToMatrix(r, Vector4{node->rotation[0], node->rotation[1], node->rotation[2], node->rotation[3]});
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) r.m[row][col] *= node->scale[row];
  }
  node->normal = r;
  for (int col = 0; col < 3; ++col) r.m[3][col] = node->translation[col];
  node->world = r;
}

const Matrix4& HiPHrchy_GetNodeMatrix(const HiPHrchyLoneNode* node) { return node->world; }
