#pragma once
// Stand-in for the model scene node of the club, pin and tee until the model plug-ins land: it keeps
// what the props set and read (visibility bytes, frame counter, drawing mode, world matrix, parent
// matrix, bounding box, the files and data it was given) and loads a file when the file layer can
// open it. The model plug-ins replace it with the real model node.

#include <cstdint>
#include <string>

#include "Lib/Scene/SceneNode.h"
#include "qmk/console/VuMath.h"

class PropModel : public CSceneNode {
 public:
  PropModel();

  // Clears the model.
  void Reset();
  // Loads a model or animation file (through the current memory pack first); false when it is absent.
  bool LoadByName(const char* file);
  // Attaches in-memory model or motion data; with data and no list the animation restarts at frame 0;
  // nothing for null data.
  void LoadWithTextureList(const void* data, const void* list);
  void SetMode(int mode) { m_nMode = mode; }
  void SetAttachA(CSceneNode* node) { m_pAttachA = node; }
  void SetParentMatrix(const Matrix4* matrix) { m_pParentMatrix = matrix; }
  Matrix4* GetMatrix() { return &m_mWorld; }
  // The bounding box of the loaded model.
  void ComputeBounds();
  // Applies the frame counter's current frame to the model.
  void ApplyFrame() { m_fAppliedFrame = m_fFrame; }

  std::uint8_t m_ucVisible;
  std::uint8_t m_ucDrawn;
  float m_fFrame;
  int m_nMode;
  Matrix4 m_mWorld;
  Vector4 m_vMin;
  Vector4 m_vMax;
  const Matrix4* m_pParentMatrix;
  CSceneNode* m_pAttachA;

  // Stand-in only: what the model was given.
  std::string m_sModel;  // the last model file loaded
  std::string m_sAnim;   // the last animation file loaded
  const void* m_pData;   // the last in-memory data attached
  float m_fAppliedFrame;
  int m_nLoads;
  // Stand-in only: the bounding box a model file gives (the stand-in reads no geometry); null = empty.
  static void (*s_pfnBounds)(const char* file, Vector4* min, Vector4* max);
};

// The model with its own scale, rotation (radians) and position, its matrix rebuilt from them.
class PropModelEx : public PropModel {
 public:
  PropModelEx();
  // World matrix := scale, rotation Z then Y then X, translation.
  void UpdateTransform();

  Vector4 m_vScale;
  Vector4 m_vRotation;
  Vector4 m_vPosition;
};
