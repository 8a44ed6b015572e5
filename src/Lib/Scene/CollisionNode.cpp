// The collision node: loading or creating its collision component and forwarding the queries.
#include "Lib/Scene/CollisionNode.h"

#include <cstdio>
#include <cstring>

#include "Lib/Collision/CollisionComponent.h"
#include "Lib/Collision/CollisionFileFormat.h"
#include "Lib/File/File.h"
#include "Lib/Memory/GameNew.h"

// Keeps at most one collision component and passes each query on to it. Load builds the component
// from a file and Create from an image in memory; both drop the old one first and end with either
// a parsed component or a null m_pCollision. The queries test that pointer, so a node without a
// component answers kNoHit or false.
CCollisionNode::CCollisionNode() : m_pCollision(nullptr) {}

CCollisionNode::~CCollisionNode() { FreeComponent(); }

void CCollisionNode::FreeComponent() {
  // The component's destructor releases its parts and frees the image and pool it owns.
  delete m_pCollision;
  // Release and the destructor both come through here, so the pointer must be null for the second
  // delete to do nothing.
  m_pCollision = nullptr;
}

void CCollisionNode::MakeFileName(char* out, std::size_t size, const char* folder, const char* name) {
  std::snprintf(out, size, "%s%s", folder ? folder : "", name);
  const std::size_t length = std::strlen(out);
  // Only a dot fourth from the end counts as an extension: "map.bin" becomes "map.col", but
  // "map.x" becomes "map.x.col". Without room for ".col" and its terminator the name stays as it
  // is.
  if (length >= 4 && out[length - 4] == '.') {
    std::memcpy(out + length - 3, "col", 3);
  } else if (length + 4 < size) {
    std::memcpy(out + length, ".col", 5);
  }
}

bool CCollisionNode::Load(const char* folder, const char* name) {
  FreeComponent();
  char path[256];
  MakeFileName(path, sizeof path, folder, name);
  {
    // Opened only to see whether the file is there; the scope ends before the component loads the
    // same path.
    CFile file;
    if (!file.Open(path)) return false;
  }
  m_pCollision = GAME_NEW CCollisionComponent;
  if (!m_pCollision->Load(path)) {
    FreeComponent();
    return false;
  }
  return true;
}

bool CCollisionNode::Create(void* image, int owned) {
  FreeComponent();
  if (image == nullptr) return false;
  col::FileHeader header;
  // The image must hold at least a whole header, since its size is known only from there.
  std::memcpy(&header, image, sizeof header);
  m_pCollision = GAME_NEW CCollisionComponent;
  if (!m_pCollision->Parse(static_cast<std::uint8_t*>(image), header.totalSize)) {
    FreeComponent();
    return false;
  }
  // Ownership passes only after a successful parse, so a refused image still belongs to the
  // caller.
  if (owned) m_pCollision->m_image = static_cast<std::uint8_t*>(image);
  return true;
}

void CCollisionNode::Release() {
  FreeComponent();
  CSceneNode::Release();
}

float CCollisionNode::GetHeightAt(float x, float z) {
  return m_pCollision ? m_pCollision->GetHeightAt(x, z) : kNoHit;
}

float CCollisionNode::GetHeightBelow(float x, float y, float z) {
  return m_pCollision ? m_pCollision->GetHeightBelow(x, y, z) : kNoHit;
}

void CCollisionNode::GetGroundHeight(Vector4& point) {
  if (m_pCollision) {
    m_pCollision->GetGroundHeight(point);
  } else {
    point.y = kNoHit;
  }
}

bool CCollisionNode::HitTest(const CSphere& sphere, const CSegmentPtrs& segment, CCollisionResult& result) {
  return m_pCollision ? m_pCollision->TestSegment(sphere, segment, result) : false;
}

bool CCollisionNode::CollectFaces(const CSegment& segment, CCollisionResult& result) {
  return m_pCollision ? m_pCollision->TestRay(segment, result) : false;
}

bool CCollisionNode::HitTestSolid(const CSegment& segment, CCollisionResult& result) {
  return m_pCollision ? m_pCollision->TestSegmentSolid(segment, result) : false;
}
