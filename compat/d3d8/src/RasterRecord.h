#pragma once
// The calls made on a rasterizer over a frame, written to a file, and the frames of such a file
// drawn again: a fixed, repeatable input for measuring the rasterizer on a game's own frames (the
// file is read by the build that wrote it; textures seen before in the file are not written again).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Raster.h"

namespace pelmo_d3d8 {

// Collects one frame's calls at a time; Save appends the frame to the file.
class RasterRecorder {
 public:
  explicit RasterRecorder(std::string path);
  // Starts a frame: the state of the draw that is open (a BeginAgain may follow without a Begin).
  void Start(const RasterState& state, const ColorTarget& color, const DepthTarget* depth);
  void Begin(const RasterState& state, const ColorTarget& color, const DepthTarget* depth);
  void BeginAgain();
  void Triangle(const RVertex& a, const RVertex& b, const RVertex& c, const RVertex& flat);
  void Line(const RVertex& a, const RVertex& b, bool lastPixel);
  void Point(const RVertex& a);
  void EndDraw();
  void Clear(const ColorTarget* color, const std::uint8_t* pixel, const DepthTarget* depth, float z, int x0,
             int y0, int x1, int y1);
  void Flush();
  // Appends the frame to the file; false when it could not be written.
  bool Save();
  const std::string& Path() const { return path_; }

 private:
  struct Target {
    int id;
    std::vector<std::uint8_t> first;  // its content when the frame first used it
  };
  template <class T>
  void Put(const T& value);
  int ColorId(const ColorTarget& t);
  int DepthId(const DepthTarget& t);
  int TextureId(const MipLevel& level);
  void PutState(const RasterState& state, const ColorTarget& color, const DepthTarget* depth);

  std::string path_;
  std::vector<std::uint8_t> ops_;       // the frame's calls
  std::vector<std::uint8_t> textures_;  // textures first seen in this frame
  std::map<const void*, Target> colors_, depths_;
  std::vector<ColorTarget> colorDescs_;
  std::vector<DepthTarget> depthDescs_;
  // Textures already in the file: by where they lie, their size and a hash of their texels.
  std::map<std::tuple<const void*, int, int, std::uint64_t>, int> known_;
  int nextTexture_ = 0;
};

// What a replayed draw was: for the tools that count a frame's pixels by kind of layer.
struct ReplayedDraw {
  const RasterState* state;
  const ColorTarget* color;
  const DepthTarget* depth;               // or null
  const std::vector<RVertex>* triangles;  // each triangle's three vertices and its flat one
  double ms;                              // wall time from its Begin to the end of its EndDraw
};

// The frames of a recorded file, read whole.
class RecordedFrames {
 public:
  explicit RecordedFrames(const std::string& path);
  ~RecordedFrames();
  bool Ok() const { return ok_; }
  int Count() const { return static_cast<int>(frames_.size()); }
  // Puts the frame's targets back as the frame found them.
  void Reset(int frame);
  // Makes the frame's calls on `raster` (and flushes it). `afterDraw`, when given, is called after
  // each draw's EndDraw.
  void Play(int frame, Rasterizer& raster, const std::function<void(const ReplayedDraw&)>& afterDraw = {});
  // The frame's targets (as the last Play of that frame left them).
  int ColorTargets(int frame) const;
  const ColorTarget& Color(int frame, int target) const;
  int DepthTargets(int frame) const;
  const DepthTarget& Depth(int frame, int target) const;

 private:
  struct Buffer;
  struct Frame;
  bool ok_ = false;
  std::vector<std::unique_ptr<Frame>> frames_;
  std::vector<std::vector<std::uint32_t>> textures_;
};

}  // namespace pelmo_d3d8
