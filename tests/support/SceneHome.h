#pragma once
// A ScratchHome whose shader set is the demo folder's own, so that a scene run in this process
// places its 3D models through the camera: the stand-in set passes positions through untransformed
// and no model would reach the picture. For test programs that link pelmo_demodata.
#include "DataSets.h"
#include "DemoFolder.h"
#include "ScratchHome.h"

class SceneHome : public ScratchHome {
 public:
  SceneHome() {
    demo::DemoFolder shaders;
    demo::AddVertexShaders(shaders);
    // Where the stand-ins stood: the working folder a class started directly reads, and datat/.
    shaders.Write(root() + "/work");
    shaders.Write(root() + "/work/datat");
  }
};
