// The model drawing harness (ModelDrawEnv.h).
#include "ModelDrawEnv.h"

#include <d3d8.h>
#include <d3d8seam.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>

#include "Addr32.h"
#include "SceneHome.h"
#include "fixtures/Slz.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/PackDir.h"
#include "Lib/File/ReadWholeFile.h"
#include "Lib/File/Slz.h"
#include "Lib/HiG/GsState.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/Utillty/HiError.h"
#include "Lib/HiG/HiG.h"
#include "Lib/HiP/HiPCamera.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/HiP/HiPlugMicro.h"
#include "Lib/HiP/HiPlugShape.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Memory/MemoryArena.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/FogNode.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Scene/Scene.h"
#include "qmk/Graphic/Graphic.h"
#include "qmk/Gs/GsInterpreter.h"
#include "qmk/Gs/Vu1Micro.h"
#include "qmk/console/ConsoleDma.h"
#include "qmk/console/ConsoleThread.h"
#include "qmk/console/GsEnvironment.h"
#include "qmk/console/PacketMemory.h"
#include "qmk/console/VBlankService.h"
#include "qmk/qmkApp/DrawingPath.h"
#include "qmk/qmkApp/FrameSkip.h"
#include "qmk/qmkBase/qmkDebug.h"
#include "win32/time.h"

namespace support {

namespace {

// One list serves every harness object, because the error callback is a plain function with no
// instance to write to. Stop leaves it alone, so a run's errors stay readable until the next Start
// empties it.
std::vector<std::string>& ErrorLines() {
  static std::vector<std::string> lines;
  return lines;
}
void OnError(const char* text) { ErrorLines().emplace_back(text); }

}  // namespace

ModelDrawEnv::ModelDrawEnv() = default;
ModelDrawEnv::~ModelDrawEnv() { Stop(); }

// Stop does not touch failure_, so the reason survives the teardown. The false lets Start leave
// with a single return.
bool ModelDrawEnv::Fail(const std::string& why) {
  failure_ = why;
  Stop();
  return false;
}

// Stopping first makes a second Start on the same object legal. With frameBytes 0 the packet
// buffers stay as g_HiG.Init() made them.
bool ModelDrawEnv::Start(std::uint32_t frameBytes) {
  Stop();
  failure_.clear();
  // The game's own vertex shaders, so that the camera and the model's matrices place the picture.
  home_ = std::make_unique<SceneHome>();
  clock_ = std::make_unique<win32::TestClock>();
  AppLogRestartForTest();

  d3d8seam::ResetAdapter();
  d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
  if (d3d_ == nullptr) return Fail("Direct3DCreate8");
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferWidth = kWidth;
  pp.BackBufferHeight = kHeight;
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.Windowed = TRUE;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D24S8;
  // Pixels() locks the back buffer, which Direct3D 8 permits only on a device created with this
  // flag.
  pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  if (d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, reinterpret_cast<HWND>(0x1234), 0x44, &pp,
                         &device_) != D3D_OK)
    return Fail("CreateDevice");
  // From here Stop must run its full teardown. A failure above takes its short path, since the
  // critical section it would delete does not exist yet.
  started_ = true;

  CGraphic::m_pD3DD = device_;
  CGraphic::m_Option = CGraphic::kDefaultOption;
  CGraphic::m_Option.bSnapshot = 0;
  CGraphic::m_nTextureFormat = D3DFMT_A8R8G8B8;
  CGraphic::m_nTextureModulate = D3DTOP_MODULATE2X;
  CGraphic::m_bScreenScaled = 0;
  CGraphic::m_pTex = nullptr;
  for (auto& r : CGraphic::m_riTable) r = TextureRecord{nullptr, 0, 0, D3DFMT_UNKNOWN, 0, 0, kNoPalette};
  CGraphic::m_nTexBlock = CGraphic::m_nPalBlock = kNoBlock;
  InitializeCriticalSection(&CGraphic::m_csTexture);
  // Stop does not tear the heap down, so a later Start in the same process finds it and skips
  // this.
  if (!GetMainHeap()) InitMemory();
  // The engine's packets live in the game heap's arena: that is the console memory here.
  if (!ConsoleSetPacketMemory(GetMemoryArena(), kMemoryArenaSize)) return Fail("ConsoleSetPacketMemory");
  // These modules keep their state in globals, so whatever an earlier harness left has to be
  // cleared before anything is built on them.
  ConsoleDmaResetForTest();
  GsResetForTest();
  GsSwapResetForTest();
  Vu1ResetForTest();
  ConsoleIntcReset();
  ResetFramePacingForTest();
  InstallDrawingPath();
  // Every frame is drawn: a harness frame is never skipped by the pacing.
  GetFrameSettings().frameskip = 0;
  CVertex::m_nResident[0] = CVertex::m_nResident[1] = 0;
  if (!CGraphic::m_Vertex.Create()) return Fail("CVertex::Create (vertex shaders)");

  // The manager is a global, so it is destroyed and built again in place: its address stays the
  // same while its contents start fresh.
  g_GsMemoryMgr.~CGsMemoryMgr();
  new (&g_GsMemoryMgr) CGsMemoryMgr();
  g_GsMemoryMgr.Init();
  SetVBlankServiceEnabled(1);
  GsState_ResetForTest();
  HiShape_ResetForTest();
  HiPMicro_ResetForTest();
  HiPCamera_ResetForTest();
  CCameraNode::ResetCurrentForTest();
  CFogNode::ResetCurrentForTest();
  HiPlugCache_ClearAll();
  HiPlugCache_Select(0);
  HiP_RegisterPlugins();
  // The game's start-up: the packet buffers as the drawing context makes them, holding the GS state
  // it sends, which the first frame then kicks.
  g_HiG.Init();
  if (frameBytes != 0) {
    // A benchmark's bigger frames: made anew, they drop the start-up state, which a benchmark that
    // only times its frames does not look at.
    if (Vu1PacketBufInit(HIDMA_HEAP_SIZE, HIDMA_SCRATCH_SIZE, frameBytes, 1) != 0)
      return Fail("Vu1PacketBufInit");
    if (HiDma_GetCurrentIndex() != 0) HiDma_SwapBuffer();
  }
  // Emptied just before the callback goes in, so the list holds only what is reported after the
  // engine's start-up.
  ErrorLines().clear();
  HiSetErrorCallback(&OnError);

  g_FileDevice.SetDefaultFlags(16);
  g_FileDevice.m_bHostMode = 1;
  g_FileDevice.Reset();
  g_FileDevice.m_pCurPack = nullptr;

  scene_ = std::make_unique<CScene>();
  // The harness owns the camera and its node, and Stop deletes both. Models are added as children
  // of this node, so the scene itself needs only this one Add.
  cameraNode_ = GAME_NEW CCameraNode;
  camera_ = GAME_NEW CCamera;
  camera_->SetCameraNode(cameraNode_);
  scene_->Add(cameraNode_);
  Clear(0);
  return true;
}

// Teardown goes from users to what they use: models, scene, camera, engine resources, device, then
// the home folder. A second call is harmless, as started_ is false and the pointers are null by
// then.
void ModelDrawEnv::Stop() {
  // Reached when Start never ran, failed before the device existed, or was already undone. Only
  // d3d_, the clock and the home can be left to drop.
  if (!started_) {
    if (d3d_) d3d_->Release(), d3d_ = nullptr;
    clock_.reset();
    home_.reset();
    return;
  }
  ClosePack();
  // Each node leaves its parent before it is deleted, so the tree never holds a pointer to a freed
  // model.
  for (CModelNode* node : models_) {
    node->Detach();
    delete node;
  }
  models_.clear();
  if (scene_) scene_->Clear();
  delete camera_;
  camera_ = nullptr;
  if (cameraNode_) cameraNode_->Detach();
  delete cameraNode_;
  cameraNode_ = nullptr;
  scene_.reset();
  HiSetErrorCallback(nullptr);
  HiPlugCache_ClearAll();
  CCameraNode::ResetCurrentForTest();
  CFogNode::ResetCurrentForTest();
  // Textures and shaders go while m_pD3DD and the critical section are still there. Both are taken
  // away only further down.
  CGraphic::m_Texture.Term();
  CGraphic::m_Vertex.Term();
  ConsoleSetPacketMemory(nullptr, 0);
  for (auto& r : CGraphic::m_riTable)
    if (r.pD3DT) r.pD3DT->Release(), r.pD3DT = nullptr;
  DeleteCriticalSection(&CGraphic::m_csTexture);
  CGraphic::m_pD3DD = nullptr;
  if (device_) device_->Release(), device_ = nullptr;
  if (d3d_) d3d_->Release(), d3d_ = nullptr;
  started_ = false;
  clock_.reset();
  home_.reset();
}

// Gives an empty path when there is no home, that is before Start and after Stop.
std::filesystem::path ModelDrawEnv::Folder() const {
  return home_ ? std::filesystem::path(home_->root()) / "work" : std::filesystem::path();
}

// Missing parent folders are made, so a name such as "a/b.bin" works, and an existing file is
// replaced.
void ModelDrawEnv::WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
  const std::filesystem::path path = Folder() / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void ModelDrawEnv::WritePack(const std::string& name, const fixtures::PackDirBuilder& files) const {
  WriteFile(name, fixtures::SlzChain({files.BuildPack()}, 1));
}

// The old pack is closed first, so a failure leaves no pack open. The name goes to the reader as
// given, without Folder() in front.
bool ModelDrawEnv::OpenPack(const std::string& name) {
  ClosePack();
  std::size_t packedSize = 0;
  const std::unique_ptr<std::uint8_t[]> packed = ReadWholeFile(name.c_str(), &packedSize);
  if (!packed) return false;
  const std::uint32_t size = SlzData::GetSize(packed.get(), packedSize, 0);
  if (size == 0) return false;
  // The unpacked image is kept in a member because the pack is attached to this buffer. ClosePack
  // therefore drops the pack first and the image after it.
  packImage_.reset(new std::uint8_t[size]);
  pack_ = std::make_unique<CPackDir>();
  if (!SlzData::Decode(packed.get(), packedSize, packImage_.get(), size, 0) ||
      !pack_->Attach(packImage_.get(), size)) {
    ClosePack();
    return false;
  }
  g_FileDevice.m_pCurPack = pack_.get();
  return true;
}

void ModelDrawEnv::ClosePack() {
  // The device's pointer is cleared only if it still names this pack, so one that a test set
  // itself is left in place.
  if (pack_ && g_FileDevice.m_pCurPack == pack_.get()) g_FileDevice.m_pCurPack = nullptr;
  pack_.reset();
  packImage_.reset();
}

// A node that fails to load is deleted before it enters models_, so the caller gets nullptr and
// has nothing to clean up.
CModelNode* ModelDrawEnv::LoadModel(const std::string& name) {
  CModelNode* node = GAME_NEW CModelNode;
  if (!node->LoadByName(name.c_str())) {
    delete node;
    return nullptr;
  }
  models_.push_back(node);
  cameraNode_->AddChild(node);
  return node;
}

// Takes ownership: RemoveModel or Stop will delete the node, so the caller must not.
CModelNode* ModelDrawEnv::Adopt(CModelNode* node) {
  if (node == nullptr) return nullptr;
  models_.push_back(node);
  cameraNode_->AddChild(node);
  return node;
}

// Taking the node off the list keeps Stop from deleting it again. A node that is not on the list
// is neither detached nor deleted.
void ModelDrawEnv::RemoveModel(CModelNode* node) {
  for (auto it = models_.begin(); it != models_.end(); ++it)
    if (*it == node) {
      models_.erase(it);
      node->Detach();
      delete node;
      return;
    }
}

// These three dereference without a check, so they are valid only between a successful Start and
// the next Stop.
CScene& ModelDrawEnv::Scene() { return *scene_; }
CCamera& ModelDrawEnv::Camera() { return *camera_; }
CCameraNode& ModelDrawEnv::CameraNode() { return *cameraNode_; }

// The camera is updated first so that Render sees what a test has just changed. The buffer swap
// follows the kick, so the packets are sent before building moves on.
void ModelDrawEnv::DrawFrame() {
  camera_->Update();
  // The scene's drawing builds this frame's packets; the engine's next frame sends them.
  scene_->Render();
  g_HiG.NextFrame();
  g_HiG.SwapBuffers();
  GsState_Finish();
  HiDma_Kick();
  g_HiG.ClearFbpBufAddr();
  HiDma_SwapBuffer();
  // A little under a 60th of a second: the pacing never finds a frame late, so none is skipped.
  clock_->AdvanceMs(16);
}

// Takes 0xRRGGBB and forces the alpha byte to FF. Depth goes to 1.0, the far end, so anything
// nearer can be drawn.
void ModelDrawEnv::Clear(std::uint32_t rgb) {
  if (device_) device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u | rgb, 1.0f, 0);
}

// Returns the rows from top to bottom as 0xRRGGBB, or an empty list if the back buffer cannot be
// had or locked.
std::vector<std::uint32_t> ModelDrawEnv::Pixels() {
  std::vector<std::uint32_t> out;
  IDirect3DSurface8* bb = nullptr;
  if (!device_ || device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &bb) != D3D_OK || !bb) return out;
  D3DLOCKED_RECT lr;
  if (bb->LockRect(&lr, nullptr, D3DLOCK_READONLY) == D3D_OK) {
    out.reserve(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      // Rows are stepped by Pitch, which may be larger than kWidth * 4.
      const auto* row = static_cast<const std::uint8_t*>(lr.pBits) + static_cast<std::size_t>(y) * lr.Pitch;
      for (int x = 0; x < kWidth; ++x) {
        std::uint32_t v = 0;
        std::memcpy(&v, row + x * 4, 4);
        // The X byte of X8R8G8B8 has no defined value, so it is masked off to let colours compare
        // equal.
        out.push_back(v & 0xFFFFFF);
      }
    }
    bb->UnlockRect();
  }
  // GetBackBuffer added a reference, which has to be given back whether or not the lock succeeded.
  bb->Release();
  return out;
}

// 0xDEADBEEF cannot be mistaken for a pixel, whose top byte is always 0. Each call copies the
// whole picture, so use Pixels() once to test many points.
std::uint32_t ModelDrawEnv::Rgb(int x, int y) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0xDEADBEEF;
  const std::vector<std::uint32_t> p = Pixels();
  return p.empty() ? 0xDEADBEEF : p[static_cast<std::size_t>(y) * kWidth + x];
}

// Pass rgb with a zero top byte, or every pixel counts as different. An unreadable picture gives
// 0, the same as a full match.
int ModelDrawEnv::CountNot(std::uint32_t rgb) {
  int n = 0;
  for (std::uint32_t p : Pixels()) n += p != rgb;
  return n;
}

// The tolerance applies to each channel by itself. For 0xFF0000 with tolerance 8, 0xF80405 matches
// (off by 7, 4 and 5) and 0xF60000 does not (off by 9).
bool ModelDrawEnv::Centroid(std::uint32_t rgb, int tolerance, float* x, float* y, int* count) {
  const std::vector<std::uint32_t> p = Pixels();
  double sx = 0, sy = 0;
  int n = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    bool near = true;
    for (int shift : {0, 8, 16}) {
      const int a = static_cast<int>(p[i] >> shift & 0xFF), b = static_cast<int>(rgb >> shift & 0xFF);
      near = near && std::abs(a - b) <= tolerance;
    }
    if (!near) continue;
    // The index is y * kWidth + x, so the remainder gives the column and the quotient the row.
    sx += static_cast<double>(i % kWidth);
    sy += static_cast<double>(i / kWidth);
    ++n;
  }
  if (count) *count = n;
  // Without a match *x and *y keep their old values and nothing is divided by zero; count has
  // already been set to 0.
  if (n == 0) return false;
  *x = static_cast<float>(sx / n);
  *y = static_cast<float>(sy / n);
  return true;
}

bool ModelDrawEnv::SaveBmp(const std::filesystem::path& path) {
  const std::vector<std::uint32_t> p = Pixels();
  if (p.empty()) return false;
  // BMP rows must fill whole groups of 4 bytes. No padding is written, so this relies on kWidth
  // being a multiple of 4.
  const std::uint32_t rowBytes = kWidth * 3, imageBytes = rowBytes * kHeight;
  // 54 bytes are the 14-byte file header plus the 40-byte info header. The vector starts zeroed,
  // so header fields not set below are 0.
  std::vector<std::uint8_t> file(54 + imageBytes);
  auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&file[at], &v, 4); };
  auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(&file[at], &v, 2); };
  file[0] = 'B', file[1] = 'M';
  put32(2, static_cast<std::uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, kWidth);
  put32(22, kHeight);
  put16(26, 1);
  put16(28, 24);
  put32(34, imageBytes);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // A positive height in the header means the bottom row comes first, so y = 0 takes picture
      // row kHeight - 1.
      const std::uint32_t c = p[static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x];
      std::uint8_t* at = &file[54 + static_cast<std::size_t>(y) * rowBytes + x * 3];
      // BMP stores blue, green, red: 0x112233 is written as 33 22 11.
      at[0] = c & 0xFF, at[1] = c >> 8 & 0xFF, at[2] = c >> 16 & 0xFF;
    }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}

// This is the live list, not a copy, so later errors show up in it and ClearErrors empties it.
const std::vector<std::string>& ModelDrawEnv::Errors() const { return ErrorLines(); }
void ModelDrawEnv::ClearErrors() { ErrorLines().clear(); }

}  // namespace support
