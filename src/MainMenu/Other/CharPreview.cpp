// The golfer preview: its slots, the load job on the background thread and the per-frame update.
#include "MainMenu/Other/CharPreview.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Lib/File/File.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/PackDir.h"
#include "Lib/HiG/GsState.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/StateNodes.h"
#include "MainMenu/Main/MainMenu.h"
#include "Game/CharaModel/CharaModel.h"
#include "MainMenu/Other/MenuCoreThread.h"
#include "qmk/qmkBase/qmkDebug.h"

// Shows one golfer while the next loads, using two model slots that swap roles. CharPreview_Update
// notices a new golfer, switches m_nCurrentSlot, clears m_bIdle and queues the load;
// CharPreview_LoadJob fills that slot and sets m_bIdle and m_bSwapPending; a later update binds
// the animation, attaches the model and empties the other slot. All of this state lives in the one
// object behind g_pCharPreview. CharPreview_Setup has to run after CharPreview_Reset, because it
// clears the m_bAbort flag that stops both the update and the job.
CharPreview* g_pCharPreview = nullptr;

namespace {

constexpr float kPi = 3.14159265358979f;
// Minus 0.15 pi, a turn of -27 degrees.
constexpr float kPoseAngle = -0.4712389f;
constexpr float kSlideStep = 0.2f;
constexpr float kPanStep = 0.14f;
const Vector4 kCameraStart = {-1.5f, 0.9f, 3.6f, 1.0f};

CSceneNode* g_pLayer = nullptr;

CSceneNode* Layer2() {
  // A layer set by CharPreview_SetLayer wins over the menu's. With neither, the result is null and
  // Attach leaves the node detached.
  if (g_pLayer) return g_pLayer;
  CMainMenu* menu = CMainMenu::GetInstance();
  return menu ? menu->GetLayer(2) : nullptr;
}

// Under layer 2, once.
void Attach(CSceneNode* node) {
  node->Detach();
  if (CSceneNode* layer = Layer2()) layer->AddChild(node);
}

// The camera placed at the position, turned half about y and half about z; camera 1 sees through it.
void PlaceCamera(const Vector4& position) {
  Matrix4 placement, view;
  MatUnit(placement);
  MatRotY(placement, placement, kPi);
  MatRotZ(placement, placement, kPi);
  // The position is written after both turns so that they do not act on it. The two half turns
  // together keep x and flip y and z.
  placement.m[3][0] = position.x;
  placement.m[3][1] = position.y;
  placement.m[3][2] = position.z;
  placement.m[3][3] = 1.0f;
  MatInverse(view, placement);
  CMainMenu* menu = CMainMenu::GetInstance();
  if (CCamera* camera = menu ? menu->GetCamera(1) : nullptr) camera->SetViewMatrix(view);
}

void SetLight(CLightRecord& light, float level, float x, float y, float z) {
  light.colour = Vector4{level, level, level, 1.0f};
  Vector4 d{x, y, z, 1.0f};
  // A zero direction has no length to divide by, so it skips the normalizing.
  if (x != 0.0f || y != 0.0f || z != 0.0f) VecNormalize(d, d);
  d.w = 1.0f;
  light.direction = d;
}

template <class T>
void DeleteAndClear(T*& p) {
  delete p;
  p = nullptr;
}

void Free(std::uint8_t*& p, std::uint32_t& size) {
  // Pointer and size are cleared together through the references, so freeing an empty entry again
  // does nothing.
  if (p) MemFree(p);
  p = nullptr;
  size = 0;
}

// Everything the slot's load read: its animation, its raw packs and its unpacked packs.
void FreeSlotBuffers(CharPreview& p, int s) {
  // A stock model's data and textures lie inside these buffers, so each caller runs ReleaseSlot on
  // the model first.
  Free(p.m_apAnime[s], p.m_anAnimeSize[s]);
  for (int v = 0; v < 4; ++v) Free(p.m_apRawPack[s][v], p.m_anRawSize[s][v]);
  for (int k = 0; k < 2; ++k) Free(p.m_apDecoded[s][k], p.m_anDecodedSize[s][k]);
}

// Null counts as aligned, so callers test for a missing entry separately.
bool Aligned(const void* data) { return (reinterpret_cast<std::uintptr_t>(data) & 15u) == 0; }

// The whole file in a new block taken from the top of the heap; null when it cannot be read.
std::uint8_t* ReadWhole(const char* path, std::uint32_t* size) {
  *size = 0;
  CFile file;
  if (!file.Open(path)) return nullptr;
  const std::uint32_t n = file.GetSize();
  // An empty file, or one larger than the largest free block, is refused before anything is
  // allocated.
  if (n == 0 || n > GetMaxFreeBlock()) {
    file.Close();
    return nullptr;
  }
  // The previous allocation mode is put back right after the block is taken, so that later
  // allocations are placed as before.
  const std::int32_t mode = SetHeapAllocMode(1);
  auto* block = static_cast<std::uint8_t*>(MemAlloc(n, __FILE__, __LINE__, 16));
  SetHeapAllocMode(mode);
  const int got = file.ReadSync(block, static_cast<int>(n));
  file.Close();
  // A short read is accepted: the size reported is the number of bytes that arrived, not the
  // file's length.
  if (got <= 0) {
    MemFree(block);
    return nullptr;
  }
  *size = static_cast<std::uint32_t>(got);
  return block;
}

std::uint8_t* Unpack(const std::uint8_t* packed, std::uint32_t packedSize, std::uint32_t* size) {
  const std::int32_t mode = SetHeapAllocMode(1);
  std::uint8_t* image = MenuUnpack(packed, packedSize, size);
  SetHeapAllocMode(mode);
  return image;
}

// The slot's textures taken from the unpacked pack of the variant (unpacked now for 1-3); false
// when that pack does not unpack.
bool ApplyVariant(CharPreview& p, int s, std::uint32_t v) {
  Free(p.m_apDecoded[s][1], p.m_anDecodedSize[s][1]);
  // Entry 0 holds the unpacked pack of variant 0 and stays as long as the golfer does, because the
  // model itself lies in it. Entry 1 holds whichever of the variants 1-3 is in use.
  const std::uint8_t* image = p.m_apDecoded[s][0];
  std::uint32_t size = p.m_anDecodedSize[s][0];
  if (v != 0) {
    p.m_apDecoded[s][1] = Unpack(p.m_apRawPack[s][v], p.m_anRawSize[s][v], &p.m_anDecodedSize[s][1]);
    image = p.m_apDecoded[s][1];
    size = p.m_anDecodedSize[s][1];
  }
  CPackDir pack;
  if (image == nullptr || !pack.Attach(image, size)) return false;
  CharPreviewModel* slot = p.m_apSlot[s];
  for (int i = 0; i < slot->GetTextureCount(); ++i) {
    // Textures are matched by name, so a variant's pack has to use the model's texture names. A
    // name it lacks gives a null picture of size 0.
    const char* name = slot->GetTextureEntry(i);
    const void* data = name ? pack.GetData(name) : nullptr;
    // Pictures are read in place: one a damaged pack puts off its alignment is left out.
    if (!Aligned(data)) data = nullptr;
    slot->SetTextureValue(i, const_cast<void*>(data), data ? pack.GetFoundSize() : 0);
  }
  slot->ReloadTextures();
  return true;
}

// A load that cannot go on: told once, the slot given back empty, the preview ready for the next
// golfer; the loader leaves its mode.
bool FailLoad(CharPreview& p, int s, const char* path, const char* why) {
  // m_nCharacter keeps the failed golfer, so CharPreview_Update sees no change and does not
  // request the same load again every frame. ReleaseSlot sets the slot's own character to -1,
  // which also rules out a colour change on the empty slot.
  AppLog("chara preview: \"%s\" %s; golfer %d is not shown\n", path, why, p.m_nCharacter);
  p.m_apSlot[s]->ReleaseSlot();
  FreeSlotBuffers(p, s);
  p.m_bSwapPending = 0;
  p.m_bIdle = 1;
  return true;
}

// Steps 3 of the stock golfer's load; true when the loader is to leave its mode.
bool LoadStock(CharPreview& p, int s, int c, std::uint32_t v, char* animPath, bool* done) {
  *done = false;
  // There are two results: done becomes true only once animPath is filled in, and the return value
  // counts only while done is false. An abort therefore returns true with done still false.
  CharPreviewModel* slot = p.m_apSlot[s];
  char path[kCharaPathSize];
  // All four colour packs are read now, so that a later colour change only has to unpack one and
  // needs no file access. Golfer 0 reads c1_0.lza to c1_3.lza.
  for (int k = 0; k < 4; ++k) {
    std::snprintf(path, sizeof path, "menu/model/chara_tm2/c%d_%d.lza", c + 1, k);
    p.m_apRawPack[s][k] = ReadWhole(path, &p.m_anRawSize[s][k]);
    if (p.m_apRawPack[s][k] == nullptr) return FailLoad(p, s, path, "is missing");
    // Packs read before an abort stay in the slot until the next load into it or
    // CharPreview_Destroy frees them.
    if (p.m_bAbort) return true;
  }
  // The loop left the path on pack 3, while the messages below concern pack 0.
  std::snprintf(path, sizeof path, "menu/model/chara_tm2/c%d_%d.lza", c + 1, 0);
  p.m_apDecoded[s][0] = Unpack(p.m_apRawPack[s][0], p.m_anRawSize[s][0], &p.m_anDecodedSize[s][0]);
  // Variant 0 is served from the unpacked copy from here on, so its packed form is not kept. That
  // is why CharPreview_Update tests for variant 0 apart from the raw pack pointer.
  Free(p.m_apRawPack[s][0], p.m_anRawSize[s][0]);
  CPackDir pack;
  if (p.m_apDecoded[s][0] == nullptr || !pack.Attach(p.m_apDecoded[s][0], p.m_anDecodedSize[s][0]))
    return FailLoad(p, s, path, "is damaged");
  if (p.m_bAbort) return true;
  char model[16];
  std::snprintf(model, sizeof model, "c%02d.gom", c + 1);
  void* data = const_cast<void*>(pack.GetData(model));
  if (data == nullptr) return FailLoad(p, s, path, "holds no model");
  // The model is set up in place, which needs its words aligned.
  if (!Aligned(data)) return FailLoad(p, s, path, "is damaged");
  // The local pack is the current one only during the model's load. The previous pointer must come
  // back before this function returns, since the local object ends there.
  CPackDir* const previous = g_FileDevice.m_pCurPack;
  g_FileDevice.m_pCurPack = &pack;
  slot->LoadFromPack(data, 0, pack.GetFoundSize());
  g_FileDevice.m_pCurPack = previous;
  // The images the model read for itself make way for the pack's.
  for (int i = 0; i < slot->GetTextureCount(); ++i) {
    // These images belong to the heap and are freed here. The pointers set by ApplyVariant point
    // into the unpacked pack, so ReleaseSlot later clears them without freeing.
    if (void* image = slot->GetTextureValue(i)) HiMemFree(image);
    slot->SetTextureValue(i, nullptr, 0);
  }
  if (!ApplyVariant(p, s, v)) {
    std::snprintf(path, sizeof path, "menu/model/chara_tm2/c%d_%u.lza", c + 1, v);
    return FailLoad(p, s, path, "is damaged");
  }
  // Golfer 0 gives chara/c01/anm/c01_102_0.anm.
  std::snprintf(animPath, kCharaPathSize, "chara/c%02d/anm/c%02d_102_0.anm", c + 1, c + 1);
  *done = true;
  return false;
}

// Step 4, the custom golfer's assembly in the slot's cache context; true when the loader is to
// leave its mode.
bool LoadCustom(CharPreview& p, int s, int c, char* animPath, bool* done) {
  *done = false;
  std::uint8_t* raw = g_pGameState ? g_pGameState->m_SaveData.GetCustomLook(c) : nullptr;
  if (raw == nullptr) return FailLoad(p, s, "save", "holds no look");
  const CharaLook look = CharaLook_Read(raw);
  CharPreviewModel* slot = p.m_apSlot[s];
  // The slot number doubles as the cache context. CharPreview_LoadJob stored the same number in
  // m_nCacheContext, so ReleaseSlot later unloads from the context that was filled here.
  HiPlugCache_Clear(static_cast<int>(s));
  HiPlugCache_Select(static_cast<int>(s));
  SetHiPlugCacheMode(1);
  char rel[kCharaPathSize], path[kCharaPathSize];
  // The abort flag is tested before each part, so a long assembly stops after the part in
  // progress.
  for (int t = 0; t < kCharaTextureSlots && !p.m_bAbort; ++t) {
    if (!CharaModel_TexturePath(look, t, rel)) continue;
    std::snprintf(path, sizeof path, "%s%s", CharaModel_RootDir(), rel);
    slot->LoadTexture(path);
  }
  if (!p.m_bAbort) {
    CharaModel_CorePath(look.sex, look.build, path);
    slot->ReloadFromFile(path, "core", 1);
  }
  for (int m = 0; m < kCharaMeshParts && !p.m_bAbort; ++m) {
    if (!CharaModel_MeshPath(look, m, rel)) continue;
    std::snprintf(path, sizeof path, "%s%s", CharaModel_RootDir(), rel);
    slot->ReloadFromFile(path, CharaModel_MeshPartName(m), 0);
  }
  // The cache mode is switched off before the abort test, so that an aborted assembly does not
  // leave it on.
  SetHiPlugCacheMode(0);
  if (p.m_bAbort) return true;
  // Custom golfers take their animations from the numbers after the 13 stock ones: sex 0 and build
  // 0 give 13 and so c14, sex 1 and build 1 give 16 and so c17.
  const int n = 13 + 2 * look.sex + look.build;
  std::snprintf(animPath, kCharaPathSize, "chara/c%02d/anm/c%02d_102_0.anm", n + 1, n + 1);
  *done = true;
  return false;
}

}  // namespace

CharPreviewModel::CharPreviewModel() : m_nCacheContext(0), m_nCharacter(-1) { SetPlugFlag(1); }

CharPreviewModel::~CharPreviewModel() { ReleaseSlot(); }

void CharPreviewModel::ReleaseSlot() {
  // The character decides how the slot is emptied, so it is read before being reset below. An
  // empty slot, with -1, takes the stock branch.
  const bool custom = m_nCharacter >= kCharPreviewStockGolfers;
  if (custom) {
    HiPlugCache_Select(static_cast<int>(m_nCacheContext));
    SetHiPlugCacheMode(1);
  } else {
    // The images are the preview's unpacked packs, not the model's to free.
    for (int i = 0; i < GetTextureCount(); ++i) SetTextureValue(i, nullptr, 0);
  }
  // Unloading comes after the borrowed texture pointers are cleared, or after the custom golfer's
  // cache context is selected, because it works on what those steps prepared.
  Unload();
  if (custom) SetHiPlugCacheMode(0);
  m_nCacheContext = 0;
  m_nCharacter = -1;
}

// This affects the next Attach; nodes already in a scene stay where they are.
void CharPreview_SetLayer(CSceneNode* layer) { g_pLayer = layer; }

void CharPreview_Create() {
  CharPreview_Destroy();
  // The braces zero every pointer, size and flag, so FreeSlotBuffers also works on a slot that was
  // never loaded.
  auto* p = GAME_NEW CharPreview{};
  p->m_nCharacter = -1;
  p->m_nVariant = 0xFFFFFFFFu;
  for (CharPreviewModel*& slot : p->m_apSlot) slot = GAME_NEW CharPreviewModel;
  p->m_bIdle = 1;
  p->m_vCameraPosition = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  p->m_pAlphaTest = GAME_NEW CAlphaTestNode;
  // The object is published complete, and before the job that reads it through this pointer is
  // registered.
  g_pCharPreview = p;
  CMenuCoreThread::SetPreviewStep(MENU_LOAD_CHARA_PREVIEW, &CharPreview_LoadJob);
}

void CharPreview_Destroy() {
  CharPreview* p = g_pCharPreview;
  if (p == nullptr) return;
  // The nodes leave the scene before anything they draw from is released or deleted.
  CharPreview_Detach();
  for (int s = 0; s < 2; ++s) {
    p->m_apSlot[s]->ReleaseSlot();
    FreeSlotBuffers(*p, s);
  }
  DeleteAndClear(p->m_pAlphaTest);
  for (CharPreviewModel*& slot : p->m_apSlot) DeleteAndClear(slot);
  delete p;
  g_pCharPreview = nullptr;
}

void CharPreview_Setup() {
  if (g_pCharPreview == nullptr) CharPreview_Create();
  CharPreview& p = *g_pCharPreview;
  p.m_bAbort = 0;
  // A load stopped by an abort leaves m_bIdle at 0, and without this line CharPreview_Update would
  // wait for it forever.
  p.m_bIdle = 1;
  GsState_SetScissor(0, 639, 0, 223);
  CMainMenu* menu = CMainMenu::GetInstance();
  if (CLightNode* light = menu ? menu->GetLight(1) : nullptr) {
    light->m_vAmbient = Vector4{0.25f, 0.25f, 0.25f, 1.0f};
    SetLight(light->m_Light[0], 0.27f, 1.1f, 1.0f, 1.0f);
    SetLight(light->m_Light[1], 0.15f, 0.2f, 1.0f, 0.8f);
    SetLight(light->m_Light[2], 0.0f, 0.2f, 1.0f, 0.8f);
    CLightNode::ForgetCurrent();
  }
  p.m_pAlphaTest->Set(1, 5, 100, 3);
  p.m_pAlphaTest->SetPriority(0);
  Attach(p.m_pAlphaTest);
  PlaceCamera(kCameraStart);
  p.m_vCameraPosition = kCameraStart;
  for (CharPreviewModel* slot : p.m_apSlot) {
    // The turn is set once. The colour slide writes only row 3 of this matrix, so the pose
    // survives it.
    Matrix4& world = *slot->GetMatrix();
    MatUnit(world);
    MatRotY(world, world, kPoseAngle);
  }
}

void CharPreview_Update(std::int32_t character, std::uint32_t variant, bool show) {
  CharPreview* pp = g_pCharPreview;
  if (pp == nullptr) return;
  CharPreview& p = *pp;
  if (p.m_bAbort) return;
  // While the loader reads a menu archive the preview does not change.
  if (MenuLoader && MenuLoader->Mode() != MENU_LOAD_CHARA_PREVIEW &&
      !(MenuLoader->IsDone() && MenuLoader->Mode() == MENU_LOAD_IDLE))
    return;
  const int cur = static_cast<int>(p.m_nCurrentSlot & 1);
  CharPreviewModel* slot = p.m_apSlot[cur];
  // Hiding returns before the swap and the request, so a finished load waits until the preview is
  // shown again.
  if (!show) {
    slot->SetShown(0);
    return;
  }
  slot->SetShown(1);
  if (p.m_bSwapPending) {
    const bool custom = slot->m_nCharacter >= kCharPreviewStockGolfers;
    if (custom) {
      HiPlugCache_Select(static_cast<int>(slot->m_nCacheContext));
      SetHiPlugCacheMode(1);
    }
    slot->LoadWithTextureList(p.m_apAnime[cur], 0, p.m_anAnimeSize[cur]);
    if (custom) SetHiPlugCacheMode(0);
    slot->SetMode(3);
    Attach(slot);
    // The previous golfer is released only now, so the buffers of two golfers exist side by side
    // during a load.
    p.m_apSlot[1 - cur]->ReleaseSlot();
    FreeSlotBuffers(p, 1 - cur);
    p.m_bSwapPending = 0;
  }
  if (character >= kCharPreviewStockGolfers) {
    const bool used = g_pGameState && g_pGameState->m_SaveData.IsCustomIdUsed(character);
    if (!used) {
      slot->SetShown(0);
      return;
    }
  }
  Matrix4& world = *slot->GetMatrix();
  // A colour change takes 13 frames. The counter climbs to 6, moving x from 0.2 to 1.2, with the
  // model detached from 5 on; one frame swaps the textures and attaches it again; six more bring x
  // from 1.0 back to 0. A cursor move in the meantime waits for the end, because this block
  // returns.
  if (p.m_bIdle && p.m_nSlideState != 0) {
    switch (p.m_nSlideState) {
      case 1:
        ++p.m_nSlideCounter;
        world.m[3][0] = kSlideStep * static_cast<float>(p.m_nSlideCounter);
        world.m[3][1] = world.m[3][2] = 0.0f;
        world.m[3][3] = 1.0f;
        if (p.m_nSlideCounter > 4) slot->Detach();
        if (p.m_nSlideCounter > 5) p.m_nSlideState = 2;
        break;
      case 2:
        // A pack that does not unpack leaves the textures as they were.
        if (p.m_apRawPack[cur][p.m_nVariant & 3] || p.m_nVariant == 0) ApplyVariant(p, cur, p.m_nVariant & 3);
        p.m_nSlideState = 3;
        Attach(slot);
        break;
      default:
        --p.m_nSlideCounter;
        world.m[3][0] = kSlideStep * static_cast<float>(p.m_nSlideCounter);
        world.m[3][1] = world.m[3][2] = 0.0f;
        world.m[3][3] = 1.0f;
        if (p.m_nSlideCounter < 1) p.m_nSlideState = 0;
        break;
    }
    return;
  }
  if (character == p.m_nCharacter && character >= 0 && character < kCharPreviewStockGolfers) {
    if (!p.m_bIdle) return;
    // Only a golfer that stands in the slot changes colour.
    if (variant != p.m_nVariant && variant < 4 && slot->m_nCharacter == character) {
      // The new variant is recorded as the slide starts, so the comparison above does not start it
      // again once the slide ends.
      p.m_nSlideState = 1;
      p.m_nSlideCounter = 0;
      p.m_nVariant = variant;
    }
    return;
  }
  // A golfer chosen during a load is picked up by a later call once m_bIdle is back. A custom
  // golfer already chosen also ends here, so its variant has no effect.
  if (!p.m_bIdle || character == p.m_nCharacter) return;
  slot->Detach();
  // The slot, golfer and variant are all set before the request, since the job reads them from the
  // shared object. m_bIdle must be 0 by then, or the job returns without loading.
  p.m_nCurrentSlot = static_cast<std::uint32_t>(1 - cur);
  p.m_bIdle = 0;
  p.m_nCharacter = character;
  p.m_nVariant = variant;
  p.m_nSlideState = 0;
  if (MenuLoader) MenuLoader->Request(MENU_LOAD_CHARA_PREVIEW, "", -1);
}

bool CharPreview_LoadJob() {
  CharPreview* pp = g_pCharPreview;
  if (pp == nullptr) return true;
  CharPreview& p = *pp;
  const int s = static_cast<int>(p.m_nCurrentSlot & 1);
  const std::int32_t c = p.m_nCharacter;
  const std::uint32_t v = p.m_nVariant < 4 ? p.m_nVariant : 0;
  // With nothing to load the answer is just the abort flag, so the loader stays in this mode,
  // ready for the next golfer, until an abort.
  if (p.m_bIdle || c < 0) return p.m_bAbort != 0;
  CharPreviewModel* slot = p.m_apSlot[s];
  slot->ReleaseSlot();
  FreeSlotBuffers(p, s);
  slot->m_nCacheContext = static_cast<std::uint32_t>(s);
  // The character is stored before loading starts, so that a failure halfway releases the slot in
  // the right way.
  slot->m_nCharacter = c;
  slot->SetBasePath("");
  char animPath[kCharaPathSize];
  bool done = false;
  // Golfers 0-12 are stock and 13-16 custom; higher numbers fail.
  const bool leave = c < kCharPreviewStockGolfers ? LoadStock(p, s, c, v, animPath, &done)
                     : c <= 16                    ? LoadCustom(p, s, c, animPath, &done)
                                                  : FailLoad(p, s, "golfer", "is no golfer");
  if (!done) return leave;
  if (p.m_bAbort) return true;
  p.m_apAnime[s] = ReadWhole(animPath, &p.m_anAnimeSize[s]);
  if (p.m_apAnime[s] == nullptr) return FailLoad(p, s, animPath, "is missing");
  // The job leaves the scene alone: these flags tell CharPreview_Update to bind the animation and
  // attach the model.
  p.m_bIdle = 1;
  p.m_bSwapPending = 1;
  return p.m_bAbort != 0;
}

void CharPreview_Rotate() {
  CharPreview* p = g_pCharPreview;
  if (p == nullptr) return;
  // The camera moves sideways and keeps its facing: from the start at -1.5, one call gives -1.64.
  // CharPreview_Setup puts it back.
  p->m_vCameraPosition.x -= kPanStep;
  PlaceCamera(p->m_vCameraPosition);
}

void CharPreview_Reset() {
  if (g_pCharPreview == nullptr) return;
  // Nothing is freed here. The -1 makes the next golfer count as new, and the abort flag stops a
  // running load at its next test.
  g_pCharPreview->m_nCharacter = -1;
  g_pCharPreview->m_bAbort = 1;
}

void CharPreview_Detach() {
  CharPreview* p = g_pCharPreview;
  if (p == nullptr) return;
  // The models keep their data. CharPreview_Setup attaches the alpha test node again, but a model
  // returns only through a swap or a colour slide.
  p->m_pAlphaTest->Detach();
  for (CharPreviewModel* slot : p->m_apSlot) slot->Detach();
}
