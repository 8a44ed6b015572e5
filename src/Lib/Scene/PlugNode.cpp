// The plug node.
#include "Lib/Scene/PlugNode.h"

#include "Lib/HiG/ObbGen.h"

// Holds a bare model object, detaches before queuing itself for deletion, and unhooks the shadow
// image before releasing the shadow.
CPlugNode::CPlugNode() { m_Model.Clear(); }

CPlugNode::~CPlugNode() = default;

void CPlugNode::Release() {
  Detach();
  CDeferredDelete::Release();
}

void* CPlugNode::TakeShadowData() {
  void* image = CObbGen::GetOutputData();
  CObbGen::SetOutputData(nullptr);
  m_Model.ReleaseShadow();
  return image;
}
