#pragma once
// CCollisionAttach: the moving parts of a collision component tied to animated models. A list of
// animation files names the models; each moving part follows the matrix of the model node of its
// name, and keeps the previous frame's matrix so that queries see the surface move.
#include <cstdint>

#include "Lib/Collision/PartTable.h"
#include "qmk/console/VuMath.h"

class CCollisionComponent;
class CPlugObj;

class CCollisionAttach {
 public:
  // Longest list line and joined path, in characters.
  static constexpr int kLineSize = 256;

  CCollisionComponent* m_component;  // the component whose moving parts are driven
  CPlugObj* m_models;                // the models kept (an array)
  std::int32_t m_modelCount;
  Matrix4* m_ownMatrices;    // per attached part: its previous matrix (unit when created)
  Matrix4** m_nodeMatrices;  // per attached part: its current matrix, a model node's matrix
  std::int32_t m_attachedCount;

  CCollisionAttach();
  ~CCollisionAttach();
  CCollisionAttach(const CCollisionAttach&) = delete;
  CCollisionAttach& operator=(const CCollisionAttach&) = delete;

  // Reads the list (`size` bytes of text, which stay the caller's): every line that contains ".anm"
  // and does not begin with "pld" names an animation file relative to `folder` (joined as text, so
  // the folder ends with its separator); the model of the same name with the extension "gom" is
  // loaded with it. Moving parts of the component that find a node of their name in a model follow
  // it; the others are reported and stay static. Nothing happens without a component; a missing or
  // empty list is reported. A component attached before is let go first.
  void Create(CCollisionComponent* component, const char* folder, const char* list, std::uint32_t size);
  // Once per frame (and per simulated step): each attached part's current matrix becomes its
  // previous one, then every model is posed at `frame`.
  void Update(std::int32_t frame);
  // Frees the models and matrices. The component's attached parts are let go too (no current or
  // previous matrix, so they are tested as static parts), so the component must still be alive.
  void Release();
};
