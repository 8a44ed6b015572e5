#pragma once
// Scene nodes whose only job is to change the GS drawing state at their place in the scene graph.
#include <cstdint>

#include "Lib/Scene/SceneNode.h"

class COffsetNode : public CSceneNode {
 public:
  COffsetNode() : m_nX(0), m_nY(0) {}
  void Draw() override;
  // Screen position (x, y) of the frame's top-left corner as GS XYOFFSET words.
  void SetPos(int x, int y);

  std::uint32_t m_nX;
  std::uint32_t m_nY;
};

class CDepthStateNode : public CSceneNode {
 public:
  CDepthStateNode() : m_bWrite(1), m_nMethod(2) {}
  void Draw() override;
  void Set(int ignored, int write, int method) {
    (void)ignored;
    m_bWrite = static_cast<std::uint8_t>(write);
    m_nMethod = method;
  }
  void SetZWrite(std::uint8_t write) { m_bWrite = write; }
  void SetZTest(int method) { m_nMethod = method; }

  std::uint8_t m_bWrite;
  std::int32_t m_nMethod;
};

class CScreenRectNode : public CSceneNode {
 public:
  CScreenRectNode() : m_nZ(0) {}
  // A sprite over the whole frame at depth z, drawn with the alpha test off and the depth test
  // "always"; the three states are restored afterwards.
  void Draw() override;
  void SetZ(std::int32_t z) { m_nZ = z; }

  std::int32_t m_nZ;
};

class CAlphaTestNode : public CSceneNode {
 public:
  CAlphaTestNode() : m_bEnable(1), m_nMethod(5), m_nRef(40), m_nFail(3) {}
  void Draw() override;
  void Set(int enable, int method, int reference, int fail) {
    m_bEnable = static_cast<std::uint8_t>(enable);
    m_nMethod = method;
    m_nRef = reference;
    m_nFail = fail;
  }

  std::uint8_t m_bEnable;
  std::int32_t m_nMethod;
  std::int32_t m_nRef;
  std::int32_t m_nFail;
};

class CBlendStateNode : public CSceneNode {
 public:
  CBlendStateNode() : m_nBlend(0) {}
  void Draw() override;

  std::int32_t m_nBlend;
};
