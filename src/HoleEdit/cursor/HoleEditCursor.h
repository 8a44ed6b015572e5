#pragma once
// The 3D markers of the hole editor: the edit cursor, the pin, the tee and the four aiming targets.
// Each is a small model placed at a position of the hole and scaled with its distance from the
// camera, so that its size on the screen stays the same; the pin, tee and targets also show a
// picture above them on the screen.
#include <cstdint>

#include "HoleEdit/HoleEditPlacedObject.h"
#include "Lib/Scene/PrimitiveNode.h"
#include "Lib/Scene/SceneNode.h"
#include "qmk/Thread/PriorityList.h"
#include "qmk/console/VuMath.h"

class CModelNodeEx;

enum CursorKind : std::int32_t {
  CURSOR_EDIT = 0,
  CURSOR_PIN = 1,
  CURSOR_TEE = 2,
  CURSOR_TARGET1 = 3,  // to CURSOR_TARGET1 + 3
  CURSOR_KINDS = 7,
};

class HoleEditCursor : public CSceneNode, public CPriorityNode {
 public:
  // Loads the kind's model from the current model folder, takes the editor's light and fog and
  // joins the editor's per-frame list.
  explicit HoleEditCursor(std::int32_t kind);
  ~HoleEditCursor() override;
  HoleEditCursor(const HoleEditCursor&) = delete;
  HoleEditCursor& operator=(const HoleEditCursor&) = delete;

  // Per frame: the scale for the camera's distance and the model's matrix.
  void Update() override;
  // The model, then the kind's picture over it.
  void Draw() override;

  // The kind's table: model name, object id, size factor and picture (-1 none); 0 for another kind.
  static const char* ModelName(std::int32_t kind);
  static std::int32_t ObjectId(std::int32_t kind);
  static float SizeFactor(std::int32_t kind);
  static std::int32_t IconTexture(std::int32_t kind);
  // The scale at a distance from the eye.
  static float ScaleAt(float distance, std::int32_t kind);

  bool ModelLoaded() const { return m_bLoaded; }

  CModelNodeEx* m_pModel;
  Vector4 m_vPos{0, 0, 0, 1};
  float m_fScale = 1.0f;
  std::int32_t m_nKind;
  // The marker as the object tool picks it: its id, vectors, model and box.
  HoleEditPlacedObject m_Object;

 private:
  void DrawIcon();
  void SquareBox();

  CPrimitiveNode m_Icon;
  bool m_bLoaded = false;
};
