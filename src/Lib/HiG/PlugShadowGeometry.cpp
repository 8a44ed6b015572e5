// CPlugShadowObj: the geometry shadows. The shadow data image built from a model and relocated once,
// the list of objects and their groups by light-space boxes, and per frame each group's shadow
// texture and the box-tree records near it drawn with program 19.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Addr32.h"
#include "Lib/HiG/GsState.h"
#include "Lib/HiG/HiGView.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiG/HiMicroState.h"
#include "Lib/HiG/ObbGen.h"
#include "Lib/HiG/PlugShadowObj.h"
#include "Lib/HiG/PlugShadowRows.h"
#include "Lib/HiG/ShadowGroups.h"
#include "Lib/HiG/ShadowLight.h"
#include "Lib/HiG/ShadowMesh.h"
#include "Lib/HiG/ShadowShapeWalk.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "Lib/Memory/MainHeap.h"
#include "qmk/console/GsPacketLayout.h"
#include "qmk/qmkTexture/Texture.h"
#include "qmk/Graphic/GraphicManagerCalls.h"

// Casts shadows in two stages for each group of nearby objects: the group is drawn from the light
// into one GS target, then that texture is drawn onto the box-tree records it can reach. An image
// must be set through BuildShadow or SetShadowData first, since DrawGroup returns without one. The
// per-entry arrays are sized whenever the object list changes, filled by GeometryPass with
// light-space boxes, and read by DrawGroup. All groups share the same target, so each group is
// drawn and used before the next one starts.
extern CGsMemoryMgr g_GsMemoryMgr;

namespace {

constexpr int S = kShadowSize;

}  // namespace

// --- The list and its entries ---------------------------------------------------------------------

void CPlugShadowObj::FreeEntries() {
  m_Objects.clear();
  m_Order.clear();
  m_Next.clear();
  m_Tail.clear();
  m_Min.clear();
  m_Max.clear();
  m_EntryCount = 0;
}

// Sizes the arrays for the most entries GeometryPass can need. A clone base counts as its clones
// and not as itself: two plain objects and a base with three clones give 2 + 3 = 5. Disabled
// objects are counted too, so enabling one later needs no rebuild, whereas a clone added to a
// listed base has its place only after the next rebuild.
void CPlugShadowObj::RebuildEntries() {
  FreeEntries();
  int n = 0;
  for (CLinkNode* node = m_GeometryList.GetHead(); node; node = node->next) {
    auto* object = static_cast<CPlugShadowObj*>(node);
    if (object->m_ShapeArgs.objectMode == 1)
      n += object->m_Clones.GetCount();
    else
      ++n;
  }
  const auto size = static_cast<std::size_t>(n);
  m_Objects.assign(size, nullptr);
  m_Order.assign(size, -1);
  m_Next.assign(size, -1);
  m_Tail.assign(size, 0);
  m_Min.assign(size, Vector4{});
  m_Max.assign(size, Vector4{});
  m_EntryCount = n;
}

// The object is itself the list node and carries the links, so it must not sit in another list
// through the same links. The rebuild discards the previous boxes and chains, which GeometryPass
// fills again.
int CPlugShadowObj::AddShadowObject(CPlugShadowObj* object) {
  m_GeometryList.InsertAfter(nullptr, object);
  RebuildEntries();
  return m_GeometryList.GetCount();
}

int CPlugShadowObj::RemoveShadowObject(CPlugShadowObj* object) {
  m_GeometryList.Remove(object);
  RebuildEntries();
  return m_GeometryList.GetCount();
}

void CPlugShadowObj::ClearShadowObjects() {
  while (m_GeometryList.GetHead()) m_GeometryList.Remove(m_GeometryList.GetHead());
  FreeEntries();
}

// --- The shadow data image ------------------------------------------------------------------------

void CPlugShadowObj::BuildShadow(CPlugObj* model) {
  ReleaseShadow();
  if (model == nullptr) return;
  // The heap mode is switched just for the two scratch arrays and put back before any other work,
  // so the generator allocates under the caller's mode.
  const std::int32_t mode = SetHeapAllocMode(1);
  auto* vertices =
      static_cast<Vector4*>(MemAlloc(sizeof(Vector4) * kShadowMeshVertices, __FILE__, __LINE__, 16));
  auto* triangles =
      static_cast<ObbTriangle*>(MemAlloc(sizeof(ObbTriangle) * kShadowMeshTriangles, __FILE__, __LINE__, 16));
  SetHeapAllocMode(mode);
  std::memset(triangles, 0, sizeof(ObbTriangle) * kShadowMeshTriangles);
  CShadowMesh mesh(vertices, triangles);
  Shadow_ForEachShapeVertex(
      model, [&](ShadowVertexStart start, const Vector4& p, float alpha, std::uint32_t flag) {
        if (start == SHADOW_NEW_SHAPE) mesh.BeginShape();
        if (start == SHADOW_NEW_GROUP) mesh.NewStrip();
        return mesh.AddVertex(Vector4{p.x, p.y, p.z, alpha}, (flag & kObbStripStart) != 0);
      });
  CObbGen generator;
  // The scratch arrays are needed until Generate returns. If it gives null, SetShadowData is not
  // called and the flag that ReleaseShadow cleared stays clear.
  m_BuiltImage = generator.Generate(vertices, triangles, mesh.TriangleCount());
  MemFree(vertices);
  MemFree(triangles);
  if (m_BuiltImage) SetShadowData(m_BuiltImage);
}

// A null image only stops the drawing: the target and the flag stay as they are, and DrawGroup
// returns at its own null test. Any failure to get GS memory further down leaves m_GeometryPair
// null, which stops DrawGroup in the same way.
void CPlugShadowObj::SetShadowData(void* image) {
  m_DrawnImage = image;
  if (image == nullptr) return;
  Obb_Relocate(image);
  // A second image set replaces the target of the first rather than holding two.
  if (m_GeometryTarget) {
    TextureRelease(m_GeometryTarget);
    delete m_GeometryTarget;
    delete m_GeometryPair;
    m_GeometryTarget = nullptr;
    m_GeometryPair = nullptr;
  }
  if (m_GeometryBlock) g_GsMemoryMgr.Free(m_GeometryBlock);
  m_GeometryBlock = nullptr;
  const std::uint32_t size = GsImageSize(S, S, 2, 0, 256) + 8192;
  const int choice = g_GsMemoryMgr.GetAllocTypeChoice(size, 2, 0);
  if (choice < 0) return;
  // Locked: the target is held across frames, and the bulk free of unlocked blocks a texture's draw
  // makes would otherwise take it from under the object.
  m_GeometryBlock = g_GsMemoryMgr.AllocN(size, choice, 1, 0, 0, nullptr, 256, __FILE__, __LINE__, 1);
  if (m_GeometryBlock == nullptr) return;
  m_GeometryAddress = m_GeometryBlock->address;
  // The descriptor and the object share this pair. DrawGroup reads the target's register values
  // from it, so it has to live as long as the target does.
  m_GeometryPair = new std::uint64_t(0x00A00000u);
  m_GeometryTarget = new GsTexDesc{nullptr, S, S, nullptr, m_GeometryPair};
  TextureUploadMode5(m_GeometryTarget);
  // Set last, once the block and the target exist, because this bit makes Render run GeometryPass
  // instead of drawing the model.
  m_ShadowFlags |= kShadowData;
}

// Each pointer is cleared after its release, so a second call does no harm; BuildShadow and the
// destructor both depend on that.
void CPlugShadowObj::ReleaseShadow() {
  CObbGen generator;
  // Only the object whose built image still lies in the generator's output empties it: the output
  // is shared, and another object's image there must not go with this object.
  if (m_BuiltImage != nullptr && m_BuiltImage == CObbGen::GetOutputData()) {
    if (m_DrawnImage == m_BuiltImage) m_DrawnImage = nullptr;
    CObbGen::ReleaseOutput();
  }
  m_BuiltImage = nullptr;
  m_ShadowFlags &= ~kShadowData;
  if (m_GeometryTarget) {
    TextureRelease(m_GeometryTarget);
    delete m_GeometryTarget;
    m_GeometryTarget = nullptr;
  }
  delete m_GeometryPair;
  m_GeometryPair = nullptr;
  if (m_GeometryBlock) g_GsMemoryMgr.Free(m_GeometryBlock);
  m_GeometryBlock = nullptr;
}

// --- Per frame ------------------------------------------------------------------------------------

void CPlugShadowObj::AddObjectBounds(int i, CPlugObj* object, const Matrix4& lightInverse) {
  m_Objects[static_cast<std::size_t>(i)] = object;
  // The stored bounds (a clone's are its base's); a model whose bounds were never computed falls
  // back on its hierarchy's.
  CPlugObj* source = object->GetCloneBase() ? object->GetCloneBase() : object;
  Vector4 bounds[2] = {source->GetBounds()[0], source->GetBounds()[1]};
  // A minimum above the maximum in x marks bounds that hold nothing yet.
  if (bounds[0].x > bounds[1].x) source->GetHrchyBounds(&bounds[0], &bounds[1]);
  Matrix4 m = object->GetWorldMatrix();
  auto* shadow = CPlugShadowObj::AsShadow(object);
  // A separate root matrix places the hierarchy before the world matrix does. When the root
  // pointer is the object's own world matrix it is left out, as the world transform would
  // otherwise be applied twice.
  if (shadow && shadow->m_RootMatrix && shadow->m_RootMatrix != &shadow->m_World)
    m = Shadow_Then(*shadow->m_RootMatrix, m);
  Vector4 lo, hi;
  // World and inverse light are joined first, so the box is fitted once, along the light's axes,
  // and not widened by a second fit.
  Shadow_TransformBox(bounds[0], bounds[1], Shadow_Then(m, lightInverse), &lo, &hi);
  ShadowEntries entries{m_Min.data(), m_Max.data(), m_Order.data(), m_Next.data(), m_Tail.data()};
  Shadow_AddEntryBox(entries, i, lo, hi);
}

void CPlugShadowObj::GeometryPass() {
  const Matrix4 light = Shadow_LightFrame(m_LightDirection);
  Matrix4 lightInverse;
  MatInverse(lightInverse, light);
  if (m_EntryCount == 0) return;
  int i = 0;
  auto entry = [&](CPlugObj* object) {
    // Clones may have joined a base since the arrays were sized; entries beyond that size are left
    // out instead of being written past the end.
    if (i >= m_EntryCount) return;
    if (!object->IsEnabled()) {
      m_Objects[static_cast<std::size_t>(i)] = object;
      // Any order other than -1 keeps an entry from starting a group, so 9999 leaves a disabled
      // object undrawn. Its chain is closed on itself to keep the arrays consistent.
      m_Order[static_cast<std::size_t>(i)] = 9999;
      m_Next[static_cast<std::size_t>(i)] = -1;
      m_Tail[static_cast<std::size_t>(i)] = i;
    } else {
      AddObjectBounds(i, object, lightInverse);
    }
    ++i;
  };
  for (CLinkNode* node = m_GeometryList.GetHead(); node; node = node->next) {
    auto* object = static_cast<CPlugShadowObj*>(node);
    if (object->m_ShapeArgs.objectMode == 1) {
      for (CLinkNode* c = object->m_Clones.GetHead(); c; c = c->next) entry(static_cast<CPlugObj*>(c));
    } else {
      entry(object);
    }
  }
  // Groups are drawn only after every box has been added, since a later object can still enlarge
  // an earlier group. An order of -1 marks the entry that heads a chain.
  for (int k = 0; k < i; ++k)
    if (m_Order[static_cast<std::size_t>(k)] == -1) DrawGroup(k, light);
}

void CPlugShadowObj::DrawGroup(int root, const Matrix4& light) {
  if (m_DrawnImage == nullptr || m_GeometryPair == nullptr) return;
  const bool depthWrite = GsState_IsZWrite();
  GsState_SetZWrite(false);
  ShadowSavedTarget saved;
  ShadowRows_SelectTarget(*m_GeometryPair, m_GeometryAddress, S, &saved);
  const Vector4& lo = m_Min[static_cast<std::size_t>(root)];
  const Vector4& hi = m_Max[static_cast<std::size_t>(root)];
  // The floor keeps the divisions by these ranges finite when a group is flat along x or y.
  const float xRange = std::max(hi.x - lo.x, 1e-6f), yRange = std::max(hi.y - lo.y, 1e-6f);
  // The box is lengthened by m_Reach past the far z side to take in surfaces beyond the casters.
  // With z from 0 to 10 and a reach of 5, the centre is 7.5 and the half depth 7.5, covering 0 to
  // 15.
  const Vector4 centre{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z + m_Reach) / 2, 1};
  const float extent[4] = {0.0f, xRange / 2, yRange / 2, (hi.z - lo.z + m_Reach) / 2};
  // The first value is the half diagonal, the radius of a sphere around the box, and the rest are
  // its half sizes. Halves of 3, 4 and 12 give 13. DrawNodes relies on this order.
  float box[4] = {std::sqrt(extent[1] * extent[1] + extent[2] * extent[2] + extent[3] * extent[3]), extent[1],
                  extent[2], extent[3]};
  Matrix4 frame = light;
  Vector4 origin;
  MatApply(origin, light, centre);
  // The frame keeps the light's axes but has its origin at the box centre in world space, so its
  // inverse puts that centre at zero.
  frame.m[3][0] = origin.x, frame.m[3][1] = origin.y, frame.m[3][2] = origin.z;
  Matrix4 worldToBox;
  MatInverse(worldToBox, frame);
  // Depth in the box is carried into the middle of the device's depth range.
  Matrix4 drawing = Shadow_Then(
      worldToBox, Shadow_Scale(S / xRange / 62.0f, S / yRange / -62.0f, 0.25f / std::max(extent[3], 1e-3f)));
  // The scale above brings z to between -0.25 and 0.25, and this shift makes it 0.25 to 0.75.
  drawing.m[3][2] += 0.5f;
  // RenderAsCaster reads this shared camera, so it must be set before any object of the group is
  // rendered.
  Shadow_SetCamera(drawing);
  ShadowRows_SetTest(0x30000);
  for (int e = root; e != -1; e = m_Next[static_cast<std::size_t>(e)]) {
    CPlugObj* object = m_Objects[static_cast<std::size_t>(e)];
    auto* shadow = CPlugShadowObj::AsShadow(object);
    // Sends Render to the caster path. It is put back right after the call, or the object's next
    // ordinary Render would still draw it as a caster.
    if (shadow) shadow->m_SpecialMode = kDrawGeometryCaster;
    object->SetShapeDepthWrite(0);
    object->Render();
    object->SetShapeDepthWrite(1);
    if (shadow) shadow->m_SpecialMode = kDrawNormal;
  }
  GsState_SetZWrite(depthWrite);
  ShadowRows_RestoreTarget(saved);
  // The target has just been drawn to and is about to be read as a texture, so texels buffered
  // earlier must be dropped.
  GsState_SendRegister(GS_TEXFLUSH, 0);
  const std::uint64_t pair = *m_GeometryPair;
  // Clears the buffer width and both texture size fields and keeps the rest of the pair. The new
  // values are a width of 2 units of 64 texels, 128, and sizes of 2 to the 7th, 128 each way.
  std::uint64_t tex0 = pair & ~((std::uint64_t{0x3F} << 14) | (std::uint64_t{0xFF} << 26));
  tex0 |= std::uint64_t{2} << 14 | std::uint64_t{7} << 26 | std::uint64_t{7} << 30;
  GsState_SendRegister(GS_TEX0_1, tex0);
  GsState_SendRegister(GS_TEX1_1, 0x60);
  GsState_SendRegister(GS_TEXA, 0x60);
  ShadowRows_SetTest(0x5001B);
  GsState_SendRegister(GS_CLAMP_1, 5);
  // Brings x and y inside the box to between -0.5 and 0.5: with an x range of 8, the edge at 4
  // becomes 0.5. Depth stays in world units.
  const Matrix4 receiver = Shadow_Then(worldToBox, Shadow_Scale(1.0f / xRange, 1.0f / yRange, 1.0f));
  ShadowRows_Upload(0x24, receiver.m, 4);
  GsState_SetZWrite(false);
  DrawNodes(static_cast<const std::uint8_t*>(m_DrawnImage), worldToBox, box);
  GsState_SetZWrite(depthWrite);
  ShadowRows_SetTest(0x50000);
  GsState_SendRegister(GS_TEXA, std::uint64_t{0x40} << 32);
}

// Walks the tree from a record down, left before right. A rejected record takes its whole subtree
// with it, so its sphere must enclose everything below it.
void CPlugShadowObj::DrawNodes(const std::uint8_t* at, const Matrix4& worldToBox, const float* box) {
  const auto* record = reinterpret_cast<const ObbRecord*>(at);
  if (record == nullptr) return;
  const Vector4 c{record->frame[12], record->frame[13], record->frame[14], 1};
  Vector4 p;
  MatApply(p, worldToBox, c);
  const float r = record->radius;
  const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  // The sphere test comes first, then each axis. With box {13, 3, 4, 12} and radius 2, a centre at
  // (6, 0, 0) passes the first test, 6 against 15, but fails on x, 6 against 5.
  if (length > box[0] + r || std::fabs(p.x) > box[1] + r || std::fabs(p.y) > box[2] + r ||
      std::fabs(p.z) > box[3] + r)
    return;
  // A record without data draws nothing itself but still leads to its children.
  if (record->size != 0 && record->data != 0) {
    bool visible = true;
    if (const HiGViewVolume* camera = HiGView_GetCamera()) {
      Vector4 view;
      MatApply(view, camera->WorldView(), c);
      visible = camera->TestSphere(view, r) != HiGViewVolume::kOutside;
    }
    if (visible) {
      HiPMicro_SetFog(HiGView_FogNear(), HiGView_FogFar(), 0);
      ShadowRows_UploadDescriptor(2, 0, 1, m_Strength);
      // Without room for the rows this record is skipped, while its children are still tried.
      if (ShadowRows_Room(7)) {
        // The program is called only when another one ran last. Its call is the second row of four
        // words, hence the offset of 4.
        if (HiPMicro_GetLastId() != 101) {
          const std::uint32_t* rows = ProgramRows();
          ShadowRows_CallProgram(rows ? rows + 4 : nullptr);
        }
        ShadowRows_RefWithMatrix(record->data, record->size, m_World);
        HiPMicro_SetLastId(101);
      }
    }
  }
  // Child addresses are 32-bit words, and zero means there is no child.
  if (record->left)
    DrawNodes(static_cast<const std::uint8_t*>(addr32::FromAddr(record->left)), worldToBox, box);
  if (record->right)
    DrawNodes(static_cast<const std::uint8_t*>(addr32::FromAddr(record->right)), worldToBox, box);
}
