// The editor's 3D markers.
#include "HoleEdit/cursor/HoleEditCursor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "HoleEdit/overlay/HoleEditOverlayGeom.h"
#include "HoleEdit/overlay/HoleEditOverlayView.h"
#include "HoleEdit/overlay/HoleEditReadOut.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/FogNode.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/ModelNode.h"

namespace {

// Places, scales and draws the markers from a table with one row per kind. The constructor loads
// the model and joins the editor's frame list; Update turns m_vPos and the camera's distance into
// the model's matrix, and Draw then shows the model and the picture. Code outside moves a marker
// by writing m_vPos, which takes effect at the next Update. The overlay view can be absent, so the
// constructor, Update and DrawIcon each test it.
struct KindRow {
  const char* model;
  std::int32_t id;
  float size;
  std::int32_t icon;
};

// Indexed directly by kind, so the rows must stay in the order of CursorKind. The targets share
// one model and differ in object id and picture.
constexpr KindRow kKinds[CURSOR_KINDS] = {
    {"cursor", 0, 1.0f, -1},    {"pin01", 23, 0.05f, 210},  {"tee", 24, 0.4f, 211},
    {"target", 25, 0.05f, 213}, {"target", 26, 0.05f, 214}, {"target", 27, 0.05f, 215},
    {"target", 28, 0.05f, 216},
};

// Guards the table: the four lookups below return a fallback for a kind outside it instead of
// reading past its end.
bool IsKind(std::int32_t kind) { return kind >= 0 && kind < CURSOR_KINDS; }

constexpr std::int32_t kLightSet = 2, kFog = 0, kMicro = 13, kListPriority = 2;
constexpr float kRadians = 3.14159265f / 180.0f;
constexpr std::uint32_t kSprite = 6;

}  // namespace

const char* HoleEditCursor::ModelName(std::int32_t kind) { return IsKind(kind) ? kKinds[kind].model : ""; }
std::int32_t HoleEditCursor::ObjectId(std::int32_t kind) { return IsKind(kind) ? kKinds[kind].id : 0; }
float HoleEditCursor::SizeFactor(std::int32_t kind) { return IsKind(kind) ? kKinds[kind].size : 0.0f; }
std::int32_t HoleEditCursor::IconTexture(std::int32_t kind) { return IsKind(kind) ? kKinds[kind].icon : -1; }

// Growing the model in step with the distance cancels the shrinking by perspective. At distance
// 100 the edit cursor gets 100 * 0.05 * 1.0 = 5, the pin 100 * 0.05 * 0.05 = 0.25.
float HoleEditCursor::ScaleAt(float distance, std::int32_t kind) {
  return distance * 0.05f * SizeFactor(kind);
}

HoleEditCursor::HoleEditCursor(std::int32_t kind) : m_pModel(GAME_NEW CModelNodeEx), m_nKind(kind) {
  // From the root of the model folder, whichever folder of it the last load left current.
  char path[64];
  // For the pin this gives "/pin01/pin01.gom". The pack is searched with the leading slash, the
  // loader gets the name without it.
  std::snprintf(path, sizeof path, "/%s/%s.gom", ModelName(kind), ModelName(kind));
  // A model missing from the current pack is not asked of the loader, which would report it again.
  const CPackDir* pack = g_FileDevice.m_pCurPack;
  // The order of the tests matters: a bad kind stops before any lookup, and with no current pack
  // the loader is asked directly. On failure the marker lives on without a model and can still
  // show its picture.
  m_bLoaded = IsKind(kind) && (!pack || pack->Find(path, nullptr) >= 0) && m_pModel->LoadByName(path + 1);
  m_Object.m_pModel = m_pModel;
  m_Object.m_Object.m_nKind = ObjectId(kind);
  m_Object.m_Object.m_vPos = m_Object.m_Object.m_vRot = m_Object.m_Object.m_vScale = Vector4{0, 0, 0, 1};
  if (kind != CURSOR_EDIT) SquareBox();
  const HoleEditOverlayView* view = HoleEditOverlays::GetView();
  if (view) {
    m_pModel->SetAttachA(view->LightSet(kLightSet));
    m_pModel->SetAttachB(view->Fog(kFog));
  }
  if (m_bLoaded) m_pModel->m_Model.SetMicro(kMicro);
  // Without a view there is no list to join, so nothing in this constructor arranges the per-frame
  // calls.
  if (CPriorityList* list = view ? view->FrameList() : nullptr) list->Insert(this, kListPriority);
}

// Leaves the list and the scene before the model is deleted, so that neither can reach a marker
// whose model is gone. m_Object only borrows the model pointer, hence it is cleared and not
// deleted.
HoleEditCursor::~HoleEditCursor() {
  if (CPriorityNode::m_pPrev || CPriorityNode::m_pNext) CPriorityList::Unlink(this);
  Detach();
  delete m_pModel;
  m_pModel = nullptr;
  m_Object.m_pModel = nullptr;
}

void HoleEditCursor::SquareBox() {
  // The box square in x and z, so a turned marker is found by the same box.
  m_pModel->ComputeBounds(true);
  const Vector4 lo = m_pModel->m_vBounds[0], hi = m_pModel->m_vBounds[1];
  // The tee takes its half width from the right side alone, so hi.x = 2 gives 3.4. The others take
  // the farthest extent: x from -1 to 2 and z from -3 to 1 give 3. The height of the box is left
  // as computed.
  const float s = m_nKind == CURSOR_TEE
                      ? 1.7f * hi.x
                      : std::max({std::fabs(lo.x), std::fabs(lo.z), std::fabs(hi.x), std::fabs(hi.z)});
  m_pModel->m_vBounds[0].x = m_pModel->m_vBounds[0].z = -s;
  m_pModel->m_vBounds[1].x = m_pModel->m_vBounds[1].z = s;
}

void HoleEditCursor::Update() {
  const HoleEditOverlayView* view = HoleEditOverlays::GetView();
  const CCamera* camera = view ? view->ViewCamera() : nullptr;
  if (camera) {
    // The translation row of the camera-to-world matrix is the position of the eye.
    const float* eye = camera->m_mCameraToWorld.m[3];
    const float dx = m_vPos.x - eye[0], dy = m_vPos.y - eye[1], dz = m_vPos.z - eye[2];
    // With no camera this is skipped and the last scale stays in use, while the matrix below is
    // still rebuilt from m_vPos.
    m_fScale = ScaleAt(std::sqrt(dx * dx + dy * dy + dz * dz), m_nKind);
  }
  CModelNodeEx& model = *m_pModel;
  model.m_vScale = Vector4{m_fScale, m_fScale, m_fScale, 1.0f};
  model.m_vTranslation = m_vPos;
  // A rotation that was set explicitly is used as it stands; otherwise the angles kept in degrees
  // are converted to radians.
  const Vector4 angles = model.m_bRotationSet
                             ? model.m_vRotation
                             : Vector4{model.m_vRotationDeg.x * kRadians, model.m_vRotationDeg.y * kRadians,
                                       model.m_vRotationDeg.z * kRadians, 0.0f};
  Matrix4 m;
  MatUnit(m);
  // Scale comes first, then the turns about z, y and x, and the translation last, so that neither
  // scale nor rotation moves the marker away from m_vPos.
  m.m[0][0] = m.m[1][1] = m.m[2][2] = m_fScale;
  MatRotZ(m, m, angles.z);
  MatRotY(m, m, angles.y);
  MatRotX(m, m, angles.x);
  Matrix4 world;
  MatTranslate(world, m, m_vPos);
  *model.GetMatrix() = world;
  model.ApplyFrame();
}

void HoleEditCursor::Draw() {
  if (m_bLoaded) m_pModel->Draw();
  // Does not depend on m_bLoaded: a marker whose model failed to load is still marked by its
  // picture.
  if (IconTexture(m_nKind) >= 0) DrawIcon();
}

void HoleEditCursor::DrawIcon() {
  const HoleEditOverlayView* view = HoleEditOverlays::GetView();
  const CCamera* camera = view ? view->ViewCamera() : nullptr;
  TexRecord* icon = view ? view->MenuTexture(IconTexture(m_nKind)) : nullptr;
  if (!camera || !icon) return;
  const HoleEditOverlayGeom::ScreenPoint p =
      HoleEditOverlayGeom::Project(camera->m_mWorldScreen, m_vPos, 0.0f);
  float w = 0, h = 0, tw = 0, th = 0;
  HoleEditReadOut::PictureSize(icon, &w, &h);
  HoleEditReadOut::TextureSize(icon, &tw, &th);
  // Centred on the projected point and starting 50 above it. A point at (320, 200) with a picture
  // 32 wide gives left 304 and top 150.
  const float left = p.x - w / 2.0f, top = p.y - 50.0f;
  if (!HoleEditOverlayGeom::MarkerIconShown(left, top, p.z)) return;
  m_Icon.Setup(1, kSprite);
  m_Icon.SetTexture(icon);
  m_Icon.SetColorAll(0xA0A0A0FFu);
  // A sprite is given by two opposite corners, so two vertices are enough.
  const float corners[2][3] = {{left, top, static_cast<float>(p.z)},
                               {left + w, top + h, static_cast<float>(p.z)}};
  // The picture may fill only part of its texture: 48 wide in a texture of 64 ends at u = 0.75.
  const float uv[2][2] = {{0.0f, 0.0f}, {w / tw, h / th}};
  for (std::uint32_t v = 0; v < 2; ++v) {
    m_Icon.SetXYZ(v, corners[v]);
    m_Icon.SetUV(v, uv[v]);
  }
  m_Icon.Draw();
}
