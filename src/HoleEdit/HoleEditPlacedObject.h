#pragma once
// A placed object of the hole being edited: its record, its model (a clone of the kind's object
// model) and a bounding box kept in step with the model's transform.
#include "CourseEdit/treeanime/BoundBox.h"
#include "HoleEdit/HoleEditData.h"
#include "Lib/Utillty/LinkList.h"
#include "qmk/console/VuMath.h"

class CModelNodeEx;

class HoleEditPlacedObject : public CLinkNode {
 public:
  HoleEditPlacedObject();

  // The matrix: scale, then the rotations about z, x and y (degrees), then the translation. With
  // push the model first takes the record's scale, rotation (wrapped, radians) and position. The
  // model follows the matrix, its bounds are recomputed and the box is transformed with them.
  void UpdateTransform(bool push);
  // The record's values into the model's components.
  void PushToModel();

  CModelNodeEx* m_pModel;
  HoleEditObject m_Object;
  CBoundBox m_Box;
  Matrix4 m_mMatrix;
};

// An angle in degrees wrapped into -180..180.
float WrapDegrees(float degrees);
