// Course objects: obstacle nodes and their list, placed model holders, placed animated objects.
#include "Game/Course/CourseObject.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>

#include "Lib/File/FileDevice.h"
#include "Lib/File/ReadWholeFile.h"
#include "Lib/HiG/HiGMotionAtLoad.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Utillty/QuatToMatrix.h"
#include "CourseEdit/treeanime/BoundBox.h"

namespace {
// Loads obstacle models from files or memory images, turns hep placements into world matrices with
// axis-aligned boxes, and moves animated objects along a path. An obstacle node keeps the file's
// bytes beside its model, and each model loads from a block of its own. A placed object has a
// fixed order of calls: LoadPath reads the numbers out of the file name, LoadModel builds its file
// names from them, and Update then moves the visible model by the path's motion node.
constexpr float kDegToRad = 0.017453292f;
}  // namespace

// Returns a pointer into the argument, not a copy: "a/b/pine.gom" gives "pine.gom", and a name
// ending in "/" gives an empty string.
const char* AfterLastSlash(const char* name) {
  const char* slash = std::strrchr(name, '/');
  return slash ? slash + 1 : name;
}

CCourseObjectNode::CCourseObjectNode()
    : m_nKey(-1), m_pName(nullptr), m_pFolder(nullptr), m_pModel(nullptr), m_nReserved(-1) {}

CCourseObjectNode::~CCourseObjectNode() { Release(); }

// Stores both pointers without copying the text, so the strings must live as long as the node uses
// them.
void CCourseObjectNode::Set(const char* name, const char* folder, std::int32_t key) {
  m_pName = name;
  m_pFolder = folder;
  m_nKey = key;
}

const char* CCourseObjectNode::LoadName(const char* name, bool packCurrent) {
  return packCurrent ? AfterLastSlash(name) : name;
}

bool CCourseObjectNode::LoadModel(const char* name, const char* folder, std::int32_t key) {
  delete m_pModel;
  // Allocated before the file is read, so m_pModel points to the new model even when false is
  // returned; CourseTrees_MakeTree loads the collision into it before looking at the result.
  m_pModel = GAME_NEW CModelNode;
  m_pModel->SetCloneMode(1);
  m_pModel->SetPlugFlag2(0);
  const char* file = LoadName(name, g_FileDevice.m_pCurPack != nullptr);
  Set(name, folder, key);
  std::size_t size = 0;
  std::unique_ptr<std::uint8_t[]> bytes = ReadWholeFile(file, &size);
  if (!bytes) return false;
  m_Image.assign(bytes.get(), bytes.get() + size);
  const bool loaded = ModelNode_LoadCopy(m_pModel, m_Image);
  // Set after the load, which chooses a program from the shapes of its own.
  m_pModel->m_Model.SetMicro(16);
  return loaded;
}

// The key is kept. A second call changes nothing, because delete accepts null.
void CCourseObjectNode::Release() {
  delete m_pModel;
  m_pModel = nullptr;
  m_Image.clear();
  m_pName = nullptr;
  m_pFolder = nullptr;
}

CCourseObjectNode* CCourseObjectList::Find(std::int32_t key) const {
  for (CLinkNode* n = GetHead(); n; n = n->next) {
    auto* node = static_cast<CCourseObjectNode*>(n);
    if (node->m_nKey == key) return node;
  }
  return nullptr;
}

void CCourseObject::RotationOf(const HepObject& o, Matrix4& r) {
  // Kind 1 ignores m_vRot; every other value ignores the quaternion.
  if (o.m_nRotKind == 1) {
    QuatToMatrix(r, o.m_vQuat);
    return;
  }
  MatUnit(r);
  MatRotY(r, r, o.m_vRot.y * kDegToRad);
  MatRotZ(r, r, o.m_vRot.z * kDegToRad);
  MatRotX(r, r, o.m_vRot.x * kDegToRad);
}

void CCourseObject::SetMatrix(CCourseModelHolder* holder) {
  const HepObject& o = *holder->m_pObject;
  Matrix4 rotation;
  RotationOf(o, rotation);
  Matrix4 world;
  for (int row = 0; row < 3; ++row) {
    // Each row takes one factor, so the scale acts along the model's own axes before it is turned;
    // the position is written afterwards and stays unscaled.
    const float s = row == 0 ? o.m_vScale.x : row == 1 ? o.m_vScale.y : o.m_vScale.z;
    for (int col = 0; col < 4; ++col) world.m[row][col] = s * rotation.m[row][col];
  }
  world.m[3][0] = o.m_vPos.x;
  world.m[3][1] = o.m_vPos.y;
  world.m[3][2] = o.m_vPos.z;
  world.m[3][3] = 1.0f;
  *holder->m_Model.GetMatrix() = world;
  CBoundBox box;
  box.Set(holder->m_Model.m_vBounds[0], holder->m_Model.m_vBounds[1], world);
  // Starting from a real corner rather than zero keeps the box from stretching to the origin. A
  // box from -1 to 1 in x and z, turned 45 degrees about Y, ends up spanning about -1.41 to 1.41.
  Vector4 lo = box.m_vCorner[0], hi = box.m_vCorner[0];
  for (const Vector4& c : box.m_vCorner) {
    lo.x = std::min(lo.x, c.x), lo.y = std::min(lo.y, c.y), lo.z = std::min(lo.z, c.z);
    hi.x = std::max(hi.x, c.x), hi.y = std::max(hi.y, c.y), hi.z = std::max(hi.z, c.z);
  }
  // Course::UpdateNearTrees tests this copy against the view segment, so it must be refreshed
  // whenever the matrix changes.
  holder->m_vBox[0] = lo;
  holder->m_vBox[1] = hi;
  holder->m_Model.m_vTestBox[0] = lo;
  holder->m_Model.m_vTestBox[1] = hi;
}

void ModelNodeEx_Compose(CModelNodeEx* node) {
  Matrix4 m;
  MatUnit(m);
  m.m[0][0] = node->m_vScale.x;
  m.m[1][1] = node->m_vScale.y;
  m.m[2][2] = node->m_vScale.z;
  const Vector4 radians{node->m_vRotationDeg.x * kDegToRad, node->m_vRotationDeg.y * kDegToRad,
                        node->m_vRotationDeg.z * kDegToRad, 0.0f};
  // With m_bRotationSet non-zero the radians already in m_vRotation are used and the degrees have
  // no effect.
  if (!node->m_bRotationSet) node->m_vRotation = radians;
  MatRotXYZ(m, m, node->m_vRotation);
  MatTranslate(m, m, node->m_vTranslation);
  *node->GetMatrix() = m;
}

void* MemAllocCopy(const std::vector<std::uint8_t>& bytes) {
  // An empty vector still requests one byte, and the copy is then skipped because data() may be
  // null.
  void* copy = MemAlloc(bytes.empty() ? 1 : bytes.size(), __FILE__, __LINE__, 64);
  if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
  return copy;
}

bool ModelNode_LoadCopy(CModelNode* node, const std::vector<std::uint8_t>& image) {
  if (image.empty()) return false;
  node->LoadFromPack(MemAllocCopy(image), 1, static_cast<std::uint32_t>(image.size()));
  // A single failed plug makes the whole load count as failed.
  return node->m_Model.GetFailedPlugCount() == 0;
}

CPlacedObject::CPlacedObject() : m_nGroup(0), m_nId(0), m_nAnim(0) { HiPHrchy_InitNode(&m_Motion); }
CPlacedObject::~CPlacedObject() = default;

bool CPlacedObject::ParseName(const char* name, std::int32_t* group, std::int32_t* id, std::int32_t* anim) {
  // "pld1_205_3_x.anm" gives 1, 205 and 3. On failure the leading numbers may already be written:
  // "pld1_205.anm" sets group and id, then returns false.
  return std::sscanf(AfterLastSlash(name), "pld%d_%d_%d_", group, id, anim) == 3;
}

void CPlacedObject::ArchiveName(char* out, std::size_t size, std::int32_t id) {
  std::snprintf(out, size, "am%03d.lza", id);
}
void CPlacedObject::ModelName(char* out, std::size_t size, std::int32_t id) {
  std::snprintf(out, size, "am%03d.gom", id);
}
// Id 205 with animation 3 gives "am205_03.anm"; the widths are minimums, so larger numbers simply
// make the name longer.
void CPlacedObject::AnimName(char* out, std::size_t size, std::int32_t id, std::int32_t anim) {
  std::snprintf(out, size, "am%03d_%02d.anm", id, anim);
}

bool CPlacedObject::LoadPath(const char* line) {
  // The path starts at its first frame when the object first steps, not at a frame run at load.
  const std::uint8_t motionAtLoad = HiPlug_GetMotionAtLoad();
  HiPlug_SetMotionAtLoad(0);
  const bool ok = m_PathModel.LoadByName(line);
  // Put back whether or not the load worked, so that later loads keep the caller's setting.
  HiPlug_SetMotionAtLoad(motionAtLoad);
  HiPHrchy_InitNode(&m_Motion);
  if (ok) m_PathModel.SetAnimeTarget(&m_Motion);
  // The numbers are read even after a failed load, but the result is true only when both steps
  // succeed.
  if (!ParseName(line, &m_nGroup, &m_nId, &m_nAnim)) return false;
  return ok;
}

bool CPlacedObject::LoadModel() {
  char name[32];
  ModelName(name, sizeof name, m_nId);
  bool ok = m_Model.LoadByName(name);
  // Id 205 needs both its model and its animation to load; id 120 needs only "am120.gom".
  if (ok && HasOwnAnimation(m_nId)) {
    AnimName(name, sizeof name, m_nId, m_nAnim);
    ok = m_Model.LoadWithTextures(name);
  }
  return ok;
}

void CPlacedObject::Update() {
  // The path model goes first because it drives m_Motion, whose matrix is read below.
  // Course::Update sets both models' frame numbers before this runs.
  m_PathModel.ApplyFrame();
  m_PathModel.UpdateMotion();
  // The motion node, just moved by the path's animation, carries the object along the path.
  HiPHrchy_UpdateNode(&m_Motion);
  *m_Model.GetMatrix() = HiPHrchy_GetNodeMatrix(&m_Motion);
  m_Model.ApplyFrame();
}

void CCourseListHolder::UpdateAll() {
  // The cast relies on the list holding only CPlacedObject nodes, the type Append accepts.
  for (CLinkNode* n = GetHead(); n; n = n->next) static_cast<CPlacedObject*>(n)->Update();
}

// Only the visible model is switched; UpdateAll still steps hidden objects, so they reappear at
// the right place on their path.
void CCourseListHolder::SetVisibleAll(bool visible) {
  for (CLinkNode* n = GetHead(); n; n = n->next) {
    static_cast<CPlacedObject*>(n)->m_Model.SetShown(visible ? 1 : 0);
  }
}
