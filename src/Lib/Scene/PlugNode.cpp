// The plug node.
#include "Lib/Scene/PlugNode.h"

CPlugNode::CPlugNode() { m_Model.Clear(); }

CPlugNode::~CPlugNode() = default;

void CPlugNode::Release() {
  Detach();
  CDeferredDelete::Release();
}
