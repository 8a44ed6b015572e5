#pragma once
// The model drawing harness of the tests and benchmarks: a headless 640 x 480 software device behind
// the GS emulation, the game's vertex shaders in a scratch working folder, the engine's drawing
// context and plug registry, a scene with a camera, and model nodes loaded from files or SLZ packs
// in that folder. One frame runs the engine's order: the camera, the scene's packets, the packet
// kick through DMA channel 1, the VIF1 walker and the micro-program emulation; the presented
// picture is then read back pixel by pixel.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/PackDir.h"

struct IDirect3D8;
struct IDirect3DDevice8;
class CCamera;
class CCameraNode;
class CModelNode;
class CPackDir;
class CScene;
class SceneHome;
namespace win32 {
class TestClock;
}

namespace support {

class ModelDrawEnv {
 public:
  static constexpr int kWidth = 640, kHeight = 480;

  ModelDrawEnv();
  ~ModelDrawEnv();
  ModelDrawEnv(const ModelDrawEnv&) = delete;
  ModelDrawEnv& operator=(const ModelDrawEnv&) = delete;

  // Sets everything up; false (with the reason in Failure()) when a piece does not start.
  // The packet buffers are the game's, as the drawing context's start-up leaves them; frameBytes
  // (both halves of the per-frame buffer) makes them anew at another size, for benchmarks only.
  bool Start(std::uint32_t frameBytes = 0);
  // Puts everything back (also done by the destructor).
  void Stop();
  const std::string& Failure() const { return failure_; }

  // The scratch working folder, where the file device finds files by name.
  std::filesystem::path Folder() const;
  void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
  // Writes the files as a pack packed into one SLZ block (method 1).
  void WritePack(const std::string& name, const fixtures::PackDirBuilder& files) const;
  // Reads and unpacks a pack and makes it the file device's current memory pack (files are then
  // found in it first); false when it is missing or damaged. ClosePack forgets it.
  bool OpenPack(const std::string& name);
  void ClosePack();

  // A new model node loaded by name (from the current pack or the folder) and hung under the
  // scene's camera node; the harness owns it. Null when the load fails.
  CModelNode* LoadModel(const std::string& name);
  // Hangs a node the caller made (and set up) under the camera node; the harness then owns it.
  CModelNode* Adopt(CModelNode* node);
  // Takes the node out of the scene and deletes it.
  void RemoveModel(CModelNode* node);

  CScene& Scene();
  CCamera& Camera();
  CCameraNode& CameraNode();

  // One engine frame: the camera's update, the scene's packets, their kick and the present.
  void DrawFrame();
  // Clears the back buffer and depth buffer to a colour (0xRRGGBB).
  void Clear(std::uint32_t rgb = 0);

  // The presented picture: 0x00RRGGBB at (x, y); all pixels row by row.
  std::uint32_t Rgb(int x, int y);
  std::vector<std::uint32_t> Pixels();
  // Pixels that differ from the colour.
  int CountNot(std::uint32_t rgb);
  // Mean position of the pixels whose colour is near `rgb` in every channel (false when none).
  bool Centroid(std::uint32_t rgb, int tolerance, float* x, float* y, int* count = nullptr);
  // Saves the picture as a 24-bit BMP (for a person looking at a failure).
  bool SaveBmp(const std::filesystem::path& path);

  // Messages the engine reported through HiErrorPrintf since Start.
  const std::vector<std::string>& Errors() const;
  void ClearErrors();

  IDirect3DDevice8* Device() const { return device_; }

 private:
  bool Fail(const std::string& why);

  std::string failure_;
  bool started_ = false;
  std::unique_ptr<SceneHome> home_;
  std::unique_ptr<win32::TestClock> clock_;
  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
  std::unique_ptr<CScene> scene_;
  CCamera* camera_ = nullptr;
  CCameraNode* cameraNode_ = nullptr;
  std::vector<CModelNode*> models_;
  std::unique_ptr<std::uint8_t[]> packImage_;
  std::unique_ptr<CPackDir> pack_;
};

}  // namespace support
