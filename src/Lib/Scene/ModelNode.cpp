// The model node and the model node with transform components.
#include "Lib/Scene/ModelNode.h"

#include <cfloat>
#include <cstdio>

#include "Lib/Collision/Octree/BoxTests.h"
#include "Lib/Collision/VectorHelpers.h"
#include "Lib/Scene/Projection.h"

namespace {

// Wraps a model object as a scene node: the load calls fill the model and then run ResetAnimation,
// which takes bounds, frame range and priority from the new data. Per frame, ApplyFrame hands the
// counter's frame to the animations, UpdateMotion or UpdateMotionWith moves the model, and Draw
// renders it after the attached nodes. TestRay tests a world-space segment with the inherited
// collision component, which is loaded separately from the model.
constexpr std::int32_t kDefaultPriority = 128;

}  // namespace

CModelNode::CModelNode() {
  Vec4Pair_Init(m_vBounds[0], m_vBounds[1]);
  Vec4Pair_Init(m_vTestBox[0], m_vTestBox[1]);
  m_Frame.Reset();
  Reset();
}

CModelNode::~CModelNode() { Unload(); }

void CModelNode::Reset() {
  // A loaded model gives its data and plugs back first, so that a reset node loads afresh.
  m_Model.Release();
  m_Model.Clear();
  m_bVisible = 1;
  m_bHidden = 0;
  m_pAttachA = nullptr;
  m_pAttachB = nullptr;
  SetMode(3);
  MatUnit(m_Model.GetWorldMatrix());
  // The root matrix points at the model's own world matrix until SetParentMatrix supplies another.
  m_Model.SetRootMatrix(&m_Model.GetWorldMatrix());
}

bool CModelNode::LoadFromFolder(const char* folder, const char* name) {
  char path[256];
  // A null folder or name counts as empty, and a path longer than 255 characters is cut.
  std::snprintf(path, sizeof path, "%s%s", folder ? folder : "", name ? name : "");
  const bool ok = m_Model.Load(path, nullptr, 0);
  ResetAnimation();
  return ok;
}

bool CModelNode::LoadByName(const char* path) {
  const bool ok = m_Model.Load(path, nullptr, 0);
  ResetAnimation();
  return ok;
}

void CModelNode::LoadFromPack(void* data, int owned, std::uint32_t size) {
  m_Model.Attach(data, nullptr, owned != 0, 0, size);
  ResetAnimation();
}

bool CModelNode::LoadWithTextures(const char* path) {
  // Id 1 marks the entry the next call replaces.
  m_Model.RemoveDataById(1);
  const bool ok = m_Model.Reload(path, nullptr, 1);
  ResetAnimation();
  // The shapes draw the positions of their data again, not what a morph last left there.
  m_Model.ResetVertices();
  return ok;
}

void CModelNode::LoadWithTextureList(void* data, int owned, std::uint32_t size) {
  if (!data) return;
  m_Model.RemoveDataById(1);
  m_Model.ReloadAttach(data, nullptr, owned != 0, 1, size);
  ResetAnimation();
  m_Model.ResetVertices();
}

bool CModelNode::ReloadFromFile(const char* path, const char* name, std::uint8_t textures) {
  const bool ok = m_Model.ReloadKeepTextures(path, name, 0, textures);
  ResetAnimation();
  return ok;
}

void CModelNode::ReloadFromMemory(void* data, const char* name, int owned, std::uint8_t textures,
                                  std::uint32_t size) {
  m_Model.ReloadAttachKeepTextures(data, name, owned != 0, 0, textures, size);
  ResetAnimation();
}

std::uint32_t CModelNode::LoadIntoBuffer(const char* path, void* buffer, std::uint32_t space,
                                         const char* name, std::uint8_t textures) {
  const std::uint32_t size = m_Model.LoadIntoKeepTextures(path, buffer, space, name, 0, textures);
  ResetAnimation();
  return size;
}

void CModelNode::Unload() {
  // Leaves the scene before the model's data goes. Unlike Release, this frees the model at once
  // and the node itself can be loaded again.
  Detach();
  m_Model.Release();
}

void CModelNode::Release() {
  // Only the clone and scene links are cut now. The model and the collision component stay until
  // the destructor runs, a few updates later, because packets may still refer to them.
  DetachClones();
  Detach();
  CDeferredDelete::Release();
}

void CModelNode::CopyFrom(CModelNode* other) {
  if (other == nullptr) return;
  m_vBounds[0] = other->m_vBounds[0];
  m_vBounds[1] = other->m_vBounds[1];
  // The cull mode, bounds and model are taken over; the frame counter, visibility and attached
  // nodes stay this node's own.
  SetMode(other->GetMode());
  m_Model.CreateClone(&other->m_Model);
}

void CModelNode::ResetAnimation() {
  // Starts as an inverted box, the empty value for a minimum and maximum, before the model is
  // asked for its bounds.
  m_vBounds[0] = Vector4{FLT_MAX, FLT_MAX, FLT_MAX, 1.0f};
  m_vBounds[1] = Vector4{-FLT_MAX, -FLT_MAX, -FLT_MAX, 1.0f};
  m_Model.GetHrchyBounds(&m_vBounds[0], &m_vBounds[1]);
  m_vBounds[0].w = 1.0f;
  m_vBounds[1].w = 1.0f;
  m_Frame.m_fStart = 0.0f;
  m_Frame.m_fEnd = static_cast<float>(GetAnimLength());
  m_Frame.m_fCurrent = 0.0f;
  m_Frame.m_fSpeed = 1.0f;
  // A priority the owner set before loading is kept.
  if (m_nPriority == kDefaultPriority) m_nPriority = m_Model.GetMinPriority();
}

std::uint32_t CModelNode::GetAnimLength() {
  // The longest of the four animation kinds counts: lengths of 30, 0, 45 and 10 frames give 45.
  std::uint32_t n = m_Model.GetAnimeMaxFrame();
  const std::uint32_t others[] = {m_Model.GetUvAnimeMaxFrame(), m_Model.GetMorphMaxFrame(),
                                  m_Model.GetShowAnimeMaxFrame()};
  for (std::uint32_t v : others)
    if (v > n) n = v;
  return n;
}

void CModelNode::SetFrameInt(int n) {
  if (n < 0) {
    m_Model.SetAnimeUseFrame(0);
    m_Model.SetUvAnimeUseFrame(0);
    m_Model.SetMorphUseFrame(0);
    m_Model.SetShowAnimeUseFrame(0);
    return;
  }
  const auto f = static_cast<std::uint32_t>(n);
  m_Model.SetAnimeFrame(f);
  m_Model.SetUvAnimeFrame(f);
  m_Model.SetMorphFrame(f);
  m_Model.SetShowAnimeFrame(f);
  m_Model.SetAnimeUseFrame(1);
  m_Model.SetUvAnimeUseFrame(1);
  m_Model.SetMorphUseFrame(1);
  m_Model.SetShowAnimeUseFrame(1);
}

void CModelNode::ApplyFrame() {
  // The fraction is cut off, so 12.9 applies frame 12. The counter is updated only after its value
  // was used, so the first call after a load applies frame 0.
  SetFrameInt(static_cast<int>(m_Frame.m_fCurrent));
  m_Frame.Update();
}

void CModelNode::UpdateMotionWith(const CProjection* view) {
  m_Model.UpdateMotion();
  // Without a view record the motion still runs and the texture level stays as it was.
  if (view) m_Model.UpdateTextureLod(view->m_fFov, view->m_fWidth, view->m_fHeight);
}

void CModelNode::Draw() {
  // Only m_bVisible decides here; m_bHidden is not read. An invisible node does not draw its
  // attached nodes either.
  if (!m_bVisible) return;
  if (m_pAttachA) m_pAttachA->Draw();
  if (m_pAttachB) m_pAttachB->Draw();
  m_Model.Render();
}

void CModelNode::SetHidden(CModelNode* node, std::uint8_t h) {
  if (!node) return;
  node->m_bHidden = h;
  // Only the value 1 detaches; setting 0 again does not put the node back into the scene.
  if (h == 1) node->Detach();
}

// The model object adds the "shape_" prefix itself.
void CModelNode::FindShape(const char* name, bool on) { m_Model.FindShape(name ? name : "", on); }

bool CModelNode::TestRay(void*, const CSegment& segment, CCollisionResult& result) {
  const CBox box{m_vTestBox[0], m_vTestBox[1]};
  // A cheap rejection before the matrix work. The segment is still in world space here, so
  // m_vTestBox must be kept in world space too.
  if (!Box_IntersectsSegment(box, segment)) return false;
  const Matrix4& world = m_Model.GetWorldMatrix();
  Matrix4 inverse;
  MatUnit(inverse);
  MatInverse(inverse, world);
  CSegment local;
  // The collision faces are in model space, so the segment is taken there instead of moving every
  // face into the world.
  MatApply(local.m_start, inverse, segment.m_start);
  MatApply(local.m_end, inverse, segment.m_end);
  local.m_start.w = local.m_end.w = 1.0f;
  CollectFaces(local, result);
  // The hit is read from the distance, not from the return value of CollectFaces. The caller must
  // therefore pass a result whose m_distance is FLT_MAX; a distance left from an earlier query
  // would count as a hit. Without a component it stays FLT_MAX and the answer is false.
  if (result.m_distance == FLT_MAX) return false;
  // Copied first, because the source and the target of the transform would otherwise be the same
  // vector. m_distance is not converted and stays as the model-space query left it.
  Vector4 point = result.m_position;
  MatApply(result.m_position, world, point);
  result.m_position.w = 1.0f;
  Vector4 normal = result.m_normal;
  Vec4_Rotate(result.m_normal, normal, world);
  // A scale in the world matrix would change the normal's length.
  Vec4_Normalize3(result.m_normal);
  return true;
}

// The starting values describe no scaling, rotation or movement; nothing here writes them into the
// model's matrix.
CModelNodeEx::CModelNodeEx()
    : m_vScale{1, 1, 1, 1},
      m_vRotationDeg{0, 0, 0, 0},
      m_vTranslation{0, 0, 0, 1},
      m_vRotation{0, 0, 0, 0},
      m_bScaleSet(0),
      m_bRotationSet(0),
      m_bTranslationSet(0) {}
