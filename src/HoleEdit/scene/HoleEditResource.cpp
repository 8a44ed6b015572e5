// The editor's archives: page and chip textures, object models and sky packs.
#include "HoleEdit/scene/HoleEditResource.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CourseEdit/treeanime/TreeAnime.h"
#include "CourseEdit/treeanime/TreeSway.h"
#include "HoleEdit/cursor/HoleEditCursor.h"
#include "HoleEdit/overlay/HoleEditOverlayView.h"

#include "Lib/File/FileDevice.h"
#include "Lib/File/ReadWholeFile.h"
#include "Lib/File/Slz.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/FogNode.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Sprite/Texture.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

// Block n of an SLZ chain unpacked into a new buffer opened as a pack; false when the chain has no
// such block or the block is no pack.
bool UnpackPack(const std::uint8_t* chain, std::size_t size, int n, std::unique_ptr<std::uint8_t[]>* out,
                CPackDir* dir) {
  const std::uint32_t unpacked = SlzData::GetSize(chain, size, n);
  if (unpacked == 0) return false;
  std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[unpacked]);
  if (!SlzData::Decode(chain, size, buffer.get(), unpacked, n)) return false;
  if (!dir->Attach(buffer.get(), unpacked)) return false;
  *out = std::move(buffer);
  return true;
}

// The pack stays the current memory pack while the object lives.
class PackScope {
 public:
  explicit PackScope(CPackDir* pack) : m_pPrevious(g_FileDevice.m_pCurPack) {
    g_FileDevice.m_pCurPack = pack;
  }
  ~PackScope() { g_FileDevice.m_pCurPack = m_pPrevious; }
  PackScope(const PackScope&) = delete;
  PackScope& operator=(const PackScope&) = delete;

 private:
  CPackDir* m_pPrevious;
};

}  // namespace

HoleEditResource::HoleEditResource() = default;

HoleEditResource::~HoleEditResource() {
  g_FileDevice.m_pCurPack = nullptr;
  for (CAlphaTestNode& node : m_AlphaTest) node.Detach();
  for (HoleEditCursor*& cursor : m_pCursor) {
    delete cursor;
    cursor = nullptr;
  }
  for (CModelNode*& model : m_pObject) {
    if (!model) continue;
    model->Detach();
    delete model;
    model = nullptr;
  }
  for (CModelNodeEx*& model : m_pPreview) {
    if (!model) continue;
    model->Detach();
    delete model;
    model = nullptr;
  }
  for (TexRecord*& texture : m_pTexture) {
    if (texture) Texture_Release(texture);
    texture = nullptr;
  }
}

bool HoleEditResource::Load(CSceneNode* layer) {
  m_pLayer = layer;
  return LoadMenu() && LoadObjects(layer) && LoadSkies();
}

bool HoleEditResource::LoadMenu() {
  std::size_t size = 0;
  const std::unique_ptr<std::uint8_t[]> file = ReadWholeFile("he/menu.lza", &size);
  if (!file || !UnpackPack(file.get(), size, 1, &m_pChip, &m_ChipDir) ||
      !UnpackPack(file.get(), size, 0, &m_pMenu, &m_MenuDir)) {
    AppLog("hole editor: \"he/menu.lza\" is missing or damaged\n");
    return false;
  }
  char path[96];
  {
    PackScope scope(&m_MenuDir);
    for (int i = 0; i < kMenuTextures; ++i) {
      std::snprintf(path, sizeof path, "%s.tm2", GetMenuTextureName(i));
      m_pTexture[i] = Texture_Load(path, path);
    }
  }
  PackScope scope(&m_ChipDir);
  for (int m = 0; m < kChipTextures; ++m) {
    std::snprintf(path, sizeof path, "Chip/%s.tm2", GetMaterialName(m));
    m_pTexture[kMenuTextures + m] = Texture_Load(path, path);
  }
  return true;
}

bool HoleEditResource::LoadObjects(CSceneNode* layer) {
  std::size_t size = 0;
  const std::unique_ptr<std::uint8_t[]> file = ReadWholeFile("he/object.lza", &size);
  std::unique_ptr<std::uint8_t[]> pack;
  CPackDir dir;
  if (!file || !UnpackPack(file.get(), size, 0, &pack, &dir) || dir.Find("TreeAnimeApply.txt", nullptr) < 0) {
    AppLog("hole editor: \"he/object.lza\" is missing or damaged\n");
    return false;
  }
  PackScope scope(&dir);
  // The trees' sway sets, listed beside the models.
  if (CTreeAnime::CreateRelevant("TreeAnimeApply.txt")) CTreeAnime::BuildIndex();
  char path[96];
  for (int kind = 0; kind < 26; ++kind) {
    const char* name = GetObjectName(kind);
    std::snprintf(path, sizeof path, "%s/%s.gom", name, name);
    // Each load leaves the pack in the model's folder, so the model is looked up from the root.
    const bool held = dir.Find(("/" + std::string(path)).c_str(), nullptr) >= 0;
    auto* model = GAME_NEW CModelNode;
    model->SetPlugState(1);
    model->SetCloneMode(1);
    // A kind without its model stays an empty clone base.
    if (held) model->LoadByName(path);
    if (held) LoadTreeSway(model, name, &dir, "animation/%s.anm");
    model->ComputeBounds(true);
    LightObject(model, kind, held);
    model->SetPriority(160);
    m_pObject[kind] = model;
    // The object window's preview of the kind, from the same file.
    auto* preview = GAME_NEW CModelNodeEx;
    if (held) preview->LoadByName(path);
    LightObject(preview, kind, held);
    preview->SetPriority(160);
    m_pPreview[kind] = preview;
  }
  CTreeAnime::ReleaseIndex();
  CTreeAnime::Release();
  MakeCursors();
  // The objects (priority 160) are drawn between these two: their see-through edges leave the depth
  // alone, as the course's trees do in a round, and the reference goes back to the default after.
  m_AlphaTest[0].Set(1, 5, 80, 3);
  m_AlphaTest[0].SetPriority(159);
  m_AlphaTest[1].Set(1, 5, 40, 3);
  m_AlphaTest[1].SetPriority(161);
  if (layer)
    for (CAlphaTestNode& node : m_AlphaTest) layer->AddChild(&node);
  if (layer) AttachObjects();
  return true;
}

void HoleEditResource::LightObject(CModelNode* model, std::int32_t kind, bool loaded) {
  // Trees in the trees' light set and the markers in the sun's, all in the editor's fog, as the round
  // lights its course objects; the markers draw with the lit program of the edit markers.
  const HoleEditOverlayView* view = HoleEditOverlays::GetView();
  if (view) {
    model->SetAttachA(view->LightSet(kind < kFirstSunLitKind ? kTreeLightSet : kMarkerLightSet));
    model->SetAttachB(view->Fog(0));
  }
  // Set after the load, which chooses a program from the model's shapes.
  if (loaded && kind >= kFirstSunLitKind) model->m_Model.SetMicro(kMarkerMicro);
}

void HoleEditResource::MakeCursors() {
  for (std::int32_t kind = 0; kind < kMarkers; ++kind) {
    m_pCursor[kind] = GAME_NEW HoleEditCursor(kind);
    // The four targets share one model: a missing one is told once.
    const char* name = HoleEditCursor::ModelName(kind);
    const bool told = kind > 0 && std::strcmp(name, HoleEditCursor::ModelName(kind - 1)) == 0;
    if (!m_pCursor[kind]->ModelLoaded() && !told)
      AppLog("hole editor: the marker model \"%s/%s.gom\" did not load; the marker is drawn without it\n",
             name, name);
  }
  AppLog("hole editor: the edit cursor and the pin, tee and target markers are made\n");
}

bool HoleEditResource::LoadSkies() {
  std::size_t size = 0;
  const std::unique_ptr<std::uint8_t[]> file = ReadWholeFile("he/sky.lza", &size);
  bool ok = file != nullptr;
  for (int k = 0; ok && k < 4; ++k) ok = UnpackPack(file.get(), size, k, &m_pSky[k], &m_SkyDir[k]);
  if (!ok) AppLog("hole editor: \"he/sky.lza\" is missing or damaged\n");
  return ok;
}

void HoleEditResource::UseChipPack() { g_FileDevice.m_pCurPack = &m_ChipDir; }

void HoleEditResource::UseSkyPack(std::int32_t k) { g_FileDevice.m_pCurPack = SkyPack(k); }

void HoleEditResource::AttachObjects() {
  if (!m_pLayer) return;
  for (CModelNode* model : m_pObject)
    if (model && !model->GetParent()) m_pLayer->AddChild(model);
  m_bObjectsAttached = true;
}

void HoleEditResource::DetachObjects() {
  for (CModelNode* model : m_pObject)
    if (model) model->Detach();
  m_bObjectsAttached = false;
}

CModelNodeEx* HoleEditResource::GetPreviewModel(std::int32_t kind) const {
  return kind >= 0 && kind < 26 ? m_pPreview[kind] : nullptr;
}

void HoleEditResource::HidePreviews() {
  for (CModelNodeEx* model : m_pPreview)
    if (model) model->Detach();
}

CModelNode* HoleEditResource::GetObjectModel(std::int32_t kind) const {
  return kind >= 0 && kind < 26 ? m_pObject[kind] : nullptr;
}

HoleEditPlacedObject* HoleEditResource::GetMarker(std::int32_t index) {
  if (index < 0 || index >= kMarkers) return nullptr;
  return m_pCursor[index] ? &m_pCursor[index]->m_Object : &m_Marker[index];
}

HoleEditCursor* HoleEditResource::GetCursor(std::int32_t kind) const {
  return kind >= 0 && kind < kMarkers ? m_pCursor[kind] : nullptr;
}

TexRecord* HoleEditResource::GetTexture(std::int32_t index) const {
  return index >= 0 && index < kMenuTextures + kChipTextures ? m_pTexture[index] : nullptr;
}
