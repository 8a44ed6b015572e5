// CPlugShadowObj: lists, the caster drawing into a shadow texture, and the per-frame drawing of the
// texture shadows (the preparation is in PlugShadowPrepare.cpp, the geometry shadows in
// PlugShadowGeometry.cpp).
#include "Lib/HiG/PlugShadowObj.h"

#include <cstring>

#include "Lib/HiG/GsState.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiGView.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiG/HiMicroState.h"
#include "Lib/HiG/PlugShadowRows.h"
#include "qmk/console/GsPacketLayout.h"
#include "qmk/qmkApp/FrameSkip.h"
#include "qmk/qmkTexture/Texture.h"
#include "qmk/qmkVertex/Vertex.h"

namespace {

// Decides what a shadow object draws: itself as a plain model, itself as a caster into someone's
// shadow, or the shadows it holds. Whoever draws casters sets the shared camera with
// Shadow_SetCamera and the object's special mode, then calls Render. The caster path borrows micro
// program 9 while choosing the vertex layout from the model's own id, and puts the id back
// afterwards.
Matrix4 g_ShadowCamera = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
CPlugShadowObj::DrawFinishedHandler g_DrawFinished = nullptr;

// The drawing-mode table: layout descriptor by micro id (stride, layout; float 64).
struct Mode {
  std::uint32_t stride, layout;
};
// Known ids have fixed layouts. For the others the model decides: a colour size of 0 with bit 0 of
// the flags set gives stride 1 and layout 2, with the value 128.
Mode ModeOf(std::int32_t id, std::uint32_t shapeFlags, std::uint32_t colourSize, float* value) {
  *value = 64.0f;
  switch (id) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 5:
    case 11:
    case 13:
    case 14:
    case 15:
      return {4, 2};
    case 3:
    case 6:
    case 10:
    case 12:
    case 16:
    case 17:
      return {3, 1};
    case 7:
    case 8:
    case 9:
      return {3, 2};
    default:
      *value = 128.0f;
      return {colourSize != 0 ? 2u : 1u, (shapeFlags & 1) ? 2u : 1u};
  }
}

}  // namespace

const Matrix4& Shadow_GetCamera() { return g_ShadowCamera; }
void Shadow_SetCamera(const Matrix4& m) { g_ShadowCamera = m; }
// Does nothing until a handler has been set.
void Shadow_DrawFinished() {
  if (g_DrawFinished) g_DrawFinished(1);
}
void CPlugShadowObj::SetDrawFinishedHandler(DrawFinishedHandler handler) { g_DrawFinished = handler; }

// With no shadow flags and the normal mode, a new object renders as a plain model.
CPlugShadowObj::CPlugShadowObj()
    : CPlugObj(PlugObjKind::Shadow),
      m_ShadowFlags(0),
      m_TextureBlock(0),
      m_PaletteBlock(0),
      m_CasterCount(0),
      m_Palette(nullptr),
      m_BuiltImage(nullptr),
      m_DrawnImage(nullptr),
      m_GeometryBlock(nullptr),
      m_GeometryAddress(0),
      m_GeometryTarget(nullptr),
      m_GeometryPair(nullptr),
      m_LightDirection{0.0f, -1.0f, 0.0f, 0.0f},
      m_Reach(5.0f),
      m_EntryCount(0),
      m_Strength(1.0f),
      m_SpecialMode(kDrawNormal),
      m_ProgramRows(nullptr) {}

// Listed objects are unlinked while the lists still exist, since the links lie in the objects
// themselves.
CPlugShadowObj::~CPlugShadowObj() {
  ReleaseTextures();
  ClearCasters();
  ClearSecondList();
  ReleaseShadow();
  ClearShadowObjects();
  FreeEntries();
  HiMemFree(m_ProgramRows);
}

// Made on first use and kept until the destructor, so the address given to the call rows stays
// valid between frames. The first four words serve program 100, the next four program 101. Null
// means the allocation failed, and the next call tries again.
std::uint32_t* CPlugShadowObj::ProgramRows() {
  if (m_ProgramRows == nullptr) {
    m_ProgramRows = static_cast<std::uint32_t*>(HiMemAlloc(32, __FILE__, __LINE__));
    if (m_ProgramRows == nullptr) return nullptr;
    // ret tags with NOP and MPG 18 / MPG 19.
    const std::uint32_t rows[8] = {0x60000000u, 0, 0, 0x4A000000u | 18, 0x60000000u, 0, 0, 0x4A000000u | 19};
    std::memcpy(m_ProgramRows, rows, sizeof rows);
  }
  return m_ProgramRows;
}

int CPlugShadowObj::AddCaster(CPlugShadowObj* object) {
  m_CasterList.InsertAfter(nullptr, object);
  return m_CasterList.GetCount();
}
int CPlugShadowObj::AddToSecondList(CPlugShadowObj* object) {
  m_ReceiverList.InsertAfter(nullptr, object);
  return m_ReceiverList.GetCount();
}
void CPlugShadowObj::ClearCasters() {
  while (m_CasterList.GetHead()) m_CasterList.Remove(m_CasterList.GetHead());
}
void CPlugShadowObj::ClearSecondList() {
  while (m_ReceiverList.GetHead()) m_ReceiverList.Remove(m_ReceiverList.GetHead());
}

// Counts what would really be drawn. A clone base stands for its enabled clones and its own state
// is not looked at: an enabled plain object and a base with three clones, one of them disabled,
// give 1 + 2 = 3.
int CPlugShadowObj::CountCasters(const CLinkList& casters) {
  int n = 0;
  for (CLinkNode* node = casters.GetHead(); node; node = node->next) {
    auto* object = static_cast<CPlugShadowObj*>(node);
    if (object->m_ShapeArgs.objectMode == 1) {
      for (CLinkNode* c = object->m_Clones.GetHead(); c; c = c->next)
        if (static_cast<CPlugObj*>(c)->IsEnabled()) ++n;
    } else if (object->m_Enabled) {
      ++n;
    }
  }
  return n;
}

void CPlugShadowObj::Render() {
  // Tested before the flags, so that an object holding shadows of its own is still drawn as a
  // caster when asked.
  if (m_SpecialMode != kDrawNormal) {
    RenderAsCaster();
    return;
  }
  if (m_ShadowFlags == 0) {
    CPlugObj::Render();
    return;
  }
  // With shadows switched off, an object that holds shadow data draws nothing at all; it does not
  // fall back on the plain model.
  if (!GetShadowSetting()) return;
  if (m_ShadowFlags & kTextureShadows) DrawTextureShadows();
  if (m_ShadowFlags & kShadowData) GeometryPass();
}

namespace {

// One shape pass of a model drawn into a shadow: the shadow camera and the layout descriptor for
// micro `id` (kind 1 into a texture shadow, 2 into a geometry shadow), then the draw plugs with
// program 9 and the last program forgotten, so the next model calls its own again.
void LoadModes(CPlugObj& object, int code, std::int32_t id, std::uint32_t kind) {
  ShadowRows_Upload(0x7F, g_ShadowCamera.m, 4);
  float value;
  // The layout comes from the id passed in, because a clone is drawn under its base's id and not
  // its own.
  const Mode mode = ModeOf(id, object.GetShapeFlags(), object.GetColourSize(), &value);
  ShadowRows_UploadDescriptor(mode.stride, kind, mode.layout, value);
  const std::int32_t kept = object.GetMicro();
  object.SetMicro(9);
  // Forgetting the last program makes the draw plugs call theirs, even if the same id ran just
  // before.
  HiPMicro_SetLastId(-1);
  object.RerunDrawPlugs(code);
  object.SetMicro(kept);
}

void ShadowPasses(CPlugObj& object, std::int32_t id, std::uint32_t kind) {
  LoadModes(object, HIG_PROCESS_PRE_CALC, id, kind);
  LoadModes(object, HIG_PROCESS_POST_CALC, id, kind);
}

}  // namespace

// A clone has only its shape data: its base runs the micro, hierarchy and texture steps with
// program 9, and the clone then draws with its own matrices under the base's program id.
void CPlugShadowObj::RenderAsCaster() {
  const std::uint32_t kind = m_SpecialMode == kDrawCaster ? 1u : 2u;
  switch (m_ShapeArgs.objectMode) {
    case 1: {
      // One run of the base's steps serves all its clones, so only the matrices change from clone
      // to clone.
      const std::int32_t id = m_MicroArgs.id;
      RunCloneBaseStepsWith(9);
      for (CLinkNode* n = m_Clones.GetHead(); n; n = n->next) {
        auto* clone = static_cast<CPlugObj*>(n);
        if (!clone->IsEnabled()) continue;
        // The clone's matrices have to be in place before its passes, or it would be drawn where
        // the previous one stood.
        clone->ApplyCloneMatrices();
        ShadowPasses(*clone, id, kind);
      }
      break;
    }
    case 2: {
      // A clone drawn by itself needs its base for the shared steps and the id; without one it
      // casts nothing.
      if (m_CloneBase == nullptr) break;
      const std::int32_t id = m_CloneBase->GetMicro();
      m_CloneBase->RunCloneBaseStepsWith(9);
      ApplyCloneMatrices();
      ShadowPasses(*this, id, kind);
      break;
    }
    default:
      ShadowPasses(*this, m_MicroArgs.id, kind);
      break;
  }
}

void CPlugShadowObj::DrawTextureShadows() {
  GsState_SetBlend(GS_BLEND_ALPHA);
  GsState_SendRegister(GS_TEXA, std::uint64_t{0x60} << 32);
  GsState_SendRegister(GS_TEX1_1, 0x60);
  // Saved so that the caller's depth writing returns after the loop, whichever groups are skipped.
  const bool depthWrite = GsState_IsZWrite();
  GsState_SetZWrite(false);
  ShadowRows_SetTest(0x5001B);
  GsState_SendRegister(GS_CLAMP_1, 5);
  ShadowRows_UploadDescriptor(2, 0, 1, m_Strength);
  const HiGViewVolume* camera = HiGView_GetCamera();
  for (const Caster& group : m_Casters) {
    // A group lacking its packet, image or texture has nothing complete to draw and is passed
    // over.
    if (group.packet == nullptr || group.image == nullptr || group.texture == nullptr) continue;
    if (camera) {
      Vector4 view;
      MatApply(view, camera->WorldView(), Vector4{group.bounds[0], group.bounds[1], group.bounds[2], 1.0f});
      // The bounds hold a world-space centre and, in the fourth place, the radius. With no camera
      // set, no group is culled.
      if (camera->TestSphere(view, group.bounds[3]) == HiGViewVolume::kOutside) continue;
    }
    HiPMicro_SetFog(HiGView_FogNear(), HiGView_FogFar(), 0);
    // Flushed for each group, before its texture is selected, so that texels of the group before
    // are not reused.
    GsState_SendRegister(GS_TEXFLUSH, 0);
    GsState_SendRegister(GS_TEX0_1, ShadowRows_Tex0(*group.texturePair, kShadowSize));
    // The last program id is left alone here, so the next group still judges correctly whether a
    // call is needed.
    if (!ShadowRows_Room(7)) continue;
    // Later groups reuse the loaded program; only the first, or one following another program,
    // calls it.
    if (HiPMicro_GetLastId() != 100) ShadowRows_CallProgram(ProgramRows());
    ShadowRows_CallWithMatrix(group.packet, m_World);
    HiPMicro_SetLastId(100);
  }
  ShadowRows_SetTest(0x50000);
  GsState_SetZWrite(depthWrite);
}
