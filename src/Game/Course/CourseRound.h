#pragma once
// What the course asks of the round that owns it: the round's scene nodes (render-pass camera
// nodes, light-set nodes, fog nodes), its main pack, its game cameras by id and the rendering
// camera. The round registers itself here; with none registered the course builds its models
// without lights, fog or parents and loads no intro camera.
#include "qmk/console/VuMath.h"

class CSceneNode;
class CLightNode;
class CFogNode;
class CPackDir;
class CCamera;

class ICourseRound {
 public:
  virtual ~ICourseRound() = default;
  // Render-pass camera node i (0 is the 3D world pass).
  virtual CSceneNode* GetCameraNode(int i) = 0;
  // Light-set node i of 12.
  virtual CLightNode* GetLightNode(int i) = 0;
  // Fog node i of 2.
  virtual CFogNode* GetFogNode(int i) = 0;
  // The pack that holds the out-of-bounds pile ("OBPile.gom", "obpile.col"), or null.
  virtual CPackDir* GetMainPack() = 0;
  // Game camera id of the round's camera manager, or null.
  virtual CCamera* GetGameCamera(int id) = 0;
  // The rendering camera's camera-to-world matrix; false when there is none.
  virtual bool GetCameraToWorld(Matrix4* matrix) = 0;
};

ICourseRound* GetCourseRound();
void SetCourseRound(ICourseRound* round);
