/*
 * Captures the calls made to the rasterizer as a byte stream and plays them back later. While
 * recording, each call appends an opcode and its arguments to ops_, and a colour target, depth
 * target or texture is replaced by an id, its contents being copied when first met. Save appends
 * the new textures and one frame to the file. Loading rebuilds textures and targets in memory of
 * its own, and Play decodes the opcodes into the same calls on a Rasterizer. Writer and reader
 * share raw struct layouts and field order, so a change to one side needs the same change in the
 * other.
 */
#include "RasterRecord.h"

#include <time.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "CacheLineAllocator.h"

namespace pelmo_d3d8 {
namespace {

// The file: a header, then chunks. A texture chunk precedes the first frame that samples it.
constexpr char kMagic[4] = {'P', 'R', 'R', '1'};
enum Chunk : std::uint8_t { kTextureChunk = 'T', kFrameChunk = 'F' };
// The values are stored in the file, one byte each, so reordering them changes what existing
// recordings mean.
enum Op : std::uint8_t { kBegin, kAgain, kTriangle, kLine, kPoint, kEnd, kClear, kFlush };

// The two sizes let the loader refuse a file whose states or vertices were laid out differently,
// since both are stored as plain memory images.
struct Header {
  char magic[4];
  std::uint32_t stateSize, vertexSize;
};

// Copies the object's bytes as they lie in memory, padding included, so T must be trivially
// copyable. Arrays work too: an int32_t[4] adds 16 bytes.
template <class T>
void Append(std::vector<std::uint8_t>& out, const T& value) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
  out.insert(out.end(), p, p + sizeof(T));
}
void AppendBytes(std::vector<std::uint8_t>& out, const void* bytes, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  out.insert(out.end(), p, p + size);
}

// Reads values in order from a run of bytes; `ok` turns false past its end.
struct Reader {
  const std::uint8_t* p;
  const std::uint8_t* end;
  bool ok = true;
  template <class T>
  T Get() {
    T value{};
    Bytes(&value, sizeof(T));
    return value;
  }
  void Bytes(void* out, std::size_t size) {
    // A short read moves p to the end, so later reads of a value fail as well and give zeros.
    // Callers can therefore read several fields and test `ok` once.
    if (static_cast<std::size_t>(end - p) < size) {
      ok = false;
      p = end;
      return;
    }
    // Values are packed without alignment in the stream, so they are copied out and not read
    // through a cast pointer.
    std::memcpy(out, p, size);
    p += size;
  }
};

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The pitch is in bytes here but in floats for depth: 640 x 480 at 4 bytes per pixel has pitch
// 2560 and takes 1,228,800 bytes; a depth buffer of that size has pitch 640 and takes the same.
std::size_t ColorBytes(const ColorTarget& t) {
  return static_cast<std::size_t>(t.pitch) * static_cast<std::size_t>(t.height);
}
std::size_t DepthBytes(const DepthTarget& t) {
  return sizeof(float) * static_cast<std::size_t>(t.pitch) * static_cast<std::size_t>(t.height);
}

}  // namespace

// ---- recording --------------------------------------------------------------------------------

RasterRecorder::RasterRecorder(std::string path) : path_(std::move(path)) {
  // Truncates whatever the path held and leaves just the header; Save reopens the file to append
  // to it.
  if (std::FILE* f = std::fopen(path_.c_str(), "wb")) {
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.stateSize = sizeof(RasterState);
    h.vertexSize = sizeof(RVertex);
    std::fwrite(&h, sizeof h, 1, f);
    std::fclose(f);
  }
}

template <class T>
void RasterRecorder::Put(const T& value) {
  Append(ops_, value);
}

// Ids count from 0 in order of first use since Start and index colorDescs_. The contents are
// copied at that first use, so this has to run before the draw or clear changes the memory.
int RasterRecorder::ColorId(const ColorTarget& t) {
  auto [it, added] = colors_.try_emplace(t.bits, Target{static_cast<int>(colorDescs_.size()), {}});
  if (added) {
    colorDescs_.push_back(t);
    it->second.first.assign(t.bits, t.bits + ColorBytes(t));
  }
  return it->second.id;
}

int RasterRecorder::DepthId(const DepthTarget& t) {
  auto [it, added] = depths_.try_emplace(t.bits, Target{static_cast<int>(depthDescs_.size()), {}});
  if (added) {
    depthDescs_.push_back(t);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(t.bits);
    it->second.first.assign(bytes, bytes + DepthBytes(t));
  }
  return it->second.id;
}

int RasterRecorder::TextureId(const MipLevel& level) {
  const std::size_t bytes =
      sizeof(std::uint32_t) * static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height);
  // The contents are part of the key: a texture rewritten in place at the same address hashes
  // differently and gets a new id and chunk. One that is unchanged is written once, as known_ and
  // nextTexture_ carry over from frame to frame.
  const std::uint64_t hash =
      std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(level.texels), bytes));
  auto [it, added] = known_.try_emplace({level.texels, level.width, level.height, hash}, nextTexture_);
  if (added) {
    ++nextTexture_;
    textures_.push_back(kTextureChunk);
    Append(textures_, it->second);
    Append(textures_, level.width);
    Append(textures_, level.height);
    AppendBytes(textures_, level.texels, bytes);
  }
  return it->second;
}

void RasterRecorder::PutState(const RasterState& state, const ColorTarget& color, const DepthTarget* depth) {
  // Works on a copy because the texel pointers are cleared below; they mean nothing in another
  // process. The ids stored after the state take their place.
  RasterState st = state;
  std::int32_t ids[16] = {};
  for (int l = 0; l < st.levelCount; ++l) {
    // Must come before the pointer is cleared, since TextureId reads the texels through it.
    ids[l] = TextureId(st.levels[l]);
    st.levels[l].texels = nullptr;
  }
  Put(kBegin);
  Put(st);
  Put(ids);
  Put(static_cast<std::int32_t>(ColorId(color)));
  // -1 stands for no depth buffer; Play turns it back into null.
  Put(static_cast<std::int32_t>(depth && depth->bits ? DepthId(*depth) : -1));
}

void RasterRecorder::Start(const RasterState& state, const ColorTarget& color, const DepthTarget* depth) {
  ops_.clear();
  textures_.clear();
  colors_.clear();
  depths_.clear();
  colorDescs_.clear();
  depthDescs_.clear();
  // A draw may already have set the state that the next BeginAgain refers to, so that state is
  // recorded first. Without it a leading kAgain would have nothing to repeat on replay.
  if (color.bits) PutState(state, color, depth);
}

void RasterRecorder::Begin(const RasterState& state, const ColorTarget& color, const DepthTarget* depth) {
  PutState(state, color, depth);
}
void RasterRecorder::BeginAgain() { Put(kAgain); }
void RasterRecorder::Triangle(const RVertex& a, const RVertex& b, const RVertex& c, const RVertex& flat) {
  Put(kTriangle);
  Put(a);
  Put(b);
  Put(c);
  Put(flat);
}
void RasterRecorder::Line(const RVertex& a, const RVertex& b, bool lastPixel) {
  Put(kLine);
  Put(a);
  Put(b);
  Put(static_cast<std::uint8_t>(lastPixel));
}
void RasterRecorder::Point(const RVertex& a) {
  Put(kPoint);
  Put(a);
}
void RasterRecorder::EndDraw() { Put(kEnd); }
void RasterRecorder::Clear(const ColorTarget* color, const std::uint8_t* pixel, const DepthTarget* depth,
                           float z, int x0, int y0, int x1, int y1) {
  Put(kClear);
  Put(static_cast<std::int32_t>(color && color->bits ? ColorId(*color) : -1));
  std::uint8_t px[4] = {};
  // Four bytes are read whatever the format, so `pixel` must have four readable bytes when a
  // colour target is given. Without one, zeros are stored to keep the record the same length.
  if (color) std::memcpy(px, pixel, sizeof px);
  Put(px);
  Put(static_cast<std::int32_t>(depth && depth->bits ? DepthId(*depth) : -1));
  Put(z);
  const std::int32_t rect[4] = {x0, y0, x1, y1};
  Put(rect);
}
void RasterRecorder::Flush() { Put(kFlush); }

bool RasterRecorder::Save() {
  // Textures go ahead of the frame chunk, so they are loaded before the frame that uses them.
  std::vector<std::uint8_t> out = std::move(textures_);
  // A moved-from vector has no specified contents, so it is emptied explicitly.
  textures_.clear();
  out.push_back(kFrameChunk);
  Append(out, static_cast<std::uint32_t>(colorDescs_.size()));
  for (const ColorTarget& t : colorDescs_) {
    Append(out, t);
    const auto& first = colors_.at(t.bits).first;
    AppendBytes(out, first.data(), first.size());
  }
  Append(out, static_cast<std::uint32_t>(depthDescs_.size()));
  for (const DepthTarget& t : depthDescs_) {
    Append(out, t);
    const auto& first = depths_.at(t.bits).first;
    AppendBytes(out, first.data(), first.size());
  }
  Append(out, static_cast<std::uint64_t>(ops_.size()));
  AppendBytes(out, ops_.data(), ops_.size());
  std::FILE* f = std::fopen(path_.c_str(), "ab");
  if (!f) return false;
  const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // The file is closed even after a short write, and a failing close counts as failure because
  // buffered data may reach the disk only then.
  return std::fclose(f) == 0 && written;
}

// ---- replaying --------------------------------------------------------------------------------

struct RecordedFrames::Buffer {
  std::vector<std::uint8_t, CacheLineAllocator<std::uint8_t>> bits;
  std::vector<std::uint8_t> first;
};

// The targets' pointers lead into colorBits and depthBits, so those buffers must not be resized
// once loaded.
struct RecordedFrames::Frame {
  std::vector<ColorTarget> colors;
  std::vector<DepthTarget> depths;
  std::vector<Buffer> colorBits, depthBits;
  std::vector<std::uint8_t> ops;
};

// Defined here, where Frame is a complete type, as deleting the frames requires.
RecordedFrames::~RecordedFrames() = default;

// Reads the whole file, then its chunks in order. Any malformed chunk returns before ok_ is
// assigned at the end, though frames loaded up to then stay in frames_.
RecordedFrames::RecordedFrames(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return;
  std::vector<std::uint8_t> data;
  std::uint8_t block[1 << 16];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;)
    data.insert(data.end(), block, block + n);
  std::fclose(f);
  Reader in{data.data(), data.data() + data.size()};
  const Header h = in.Get<Header>();
  if (!in.ok || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.stateSize != sizeof(RasterState) ||
      h.vertexSize != sizeof(RVertex))
    return;
  auto take = [&in](Buffer& b, std::size_t size) {
    b.first.resize(size);
    in.Bytes(b.first.data(), size);
    b.bits = {b.first.begin(), b.first.end()};
  };
  while (in.ok && in.p < in.end) {
    const auto chunk = in.Get<std::uint8_t>();
    if (chunk == kTextureChunk) {
      const auto id = in.Get<std::int32_t>(), w = in.Get<std::int32_t>(), hgt = in.Get<std::int32_t>();
      // Ids must arrive as 0, 1, 2 and so on, because Play uses them as indices into textures_.
      // The size limits hold one texture to 8192 x 8192 x 4 bytes, 256 MiB.
      if (id != static_cast<int>(textures_.size()) || w <= 0 || hgt <= 0 || w > 8192 || hgt > 8192) return;
      textures_.emplace_back(static_cast<std::size_t>(w) * static_cast<std::size_t>(hgt));
      in.Bytes(textures_.back().data(), textures_.back().size() * sizeof(std::uint32_t));
    } else if (chunk == kFrameChunk) {
      auto frame = std::make_unique<Frame>();
      const auto colors = in.Get<std::uint32_t>();
      for (std::uint32_t i = 0; i < colors && in.ok; ++i) {
        ColorTarget t = in.Get<ColorTarget>();
        if (t.pitch <= 0 || t.height <= 0 || t.height > 8192 || t.pitch > (1 << 16)) return;
        frame->colorBits.emplace_back();
        take(frame->colorBits.back(), ColorBytes(t));
        // The recorded address belonged to the recording process. The new one stays valid when
        // colorBits grows, since moving a vector keeps its heap block.
        t.bits = frame->colorBits.back().bits.data();
        frame->colors.push_back(t);
      }
      const auto depths = in.Get<std::uint32_t>();
      for (std::uint32_t i = 0; i < depths && in.ok; ++i) {
        DepthTarget t = in.Get<DepthTarget>();
        // The limit of 16384 floats is 65536 bytes a row, the same as for colour targets.
        if (t.pitch <= 0 || t.height <= 0 || t.height > 8192 || t.pitch > (1 << 14)) return;
        frame->depthBits.emplace_back();
        take(frame->depthBits.back(), DepthBytes(t));
        t.bits = reinterpret_cast<float*>(frame->depthBits.back().bits.data());
        frame->depths.push_back(t);
      }
      const auto size = in.Get<std::uint64_t>();
      // Checked before the resize, so a damaged length cannot ask for a huge allocation.
      if (size > static_cast<std::uint64_t>(in.end - in.p)) return;
      frame->ops.resize(size);
      in.Bytes(frame->ops.data(), size);
      frames_.push_back(std::move(frame));
    } else {
      return;
    }
  }
  ok_ = in.ok;
}

int RecordedFrames::ColorTargets(int frame) const {
  return static_cast<int>(frames_[static_cast<std::size_t>(frame)]->colors.size());
}
const ColorTarget& RecordedFrames::Color(int frame, int target) const {
  return frames_[static_cast<std::size_t>(frame)]->colors[static_cast<std::size_t>(target)];
}
int RecordedFrames::DepthTargets(int frame) const {
  return static_cast<int>(frames_[static_cast<std::size_t>(frame)]->depths.size());
}
const DepthTarget& RecordedFrames::Depth(int frame, int target) const {
  return frames_[static_cast<std::size_t>(frame)]->depths[static_cast<std::size_t>(target)];
}

// Restores the targets to their contents before the frame, which Play has drawn over. Copying in
// place keeps the addresses handed out by Color and Depth valid.
void RecordedFrames::Reset(int index) {
  Frame& frame = *frames_[static_cast<std::size_t>(index)];
  for (std::vector<Buffer>* b : {&frame.colorBits, &frame.depthBits})
    for (Buffer& buffer : *b) std::memcpy(buffer.bits.data(), buffer.first.data(), buffer.first.size());
}

void RecordedFrames::Play(int index, Rasterizer& raster,
                          const std::function<void(const ReplayedDraw&)>& afterDraw) {
  Frame& frame = *frames_[static_cast<std::size_t>(index)];
  // Ids out of range read as no target, so a damaged file draws nothing wrong.
  auto color = [&frame](std::int32_t id) -> const ColorTarget* {
    return id >= 0 && id < static_cast<int>(frame.colors.size()) ? &frame.colors[static_cast<std::size_t>(id)]
                                                                 : nullptr;
  };
  auto depth = [&frame](std::int32_t id) -> const DepthTarget* {
    return id >= 0 && id < static_cast<int>(frame.depths.size()) ? &frame.depths[static_cast<std::size_t>(id)]
                                                                 : nullptr;
  };
  Reader in{frame.ops.data(), frame.ops.data() + frame.ops.size()};
  RasterState state;
  const ColorTarget* drawColor = nullptr;
  const DepthTarget* drawDepth = nullptr;
  std::vector<RVertex> triangles;
  double start = 0;
  bool open = false;
  while (in.ok && in.p < in.end) {
    switch (in.Get<Op>()) {
      case kBegin: {
        state = in.Get<RasterState>();
        const auto ids = in.Get<std::array<std::int32_t, 16>>();
        const ColorTarget* ct = color(in.Get<std::int32_t>());
        const DepthTarget* dt = depth(in.Get<std::int32_t>());
        // A colour target is required, while a missing depth buffer is accepted.
        if (!in.ok || !ct || state.levelCount < 0 || state.levelCount > 16) return;
        for (int l = 0; l < state.levelCount; ++l) {
          // A negative id becomes a huge unsigned value, so the one comparison below rejects it
          // too: -1 turns into the largest size_t.
          const auto id = static_cast<std::size_t>(ids[static_cast<std::size_t>(l)]);
          if (id >= textures_.size()) return;
          state.levels[l].texels = textures_[id].data();
        }
        drawColor = ct, drawDepth = dt;
        triangles.clear();
        if (afterDraw) start = NowMs();
        raster.Begin(state, *ct, dt);
        open = true;
        break;
      }
      case kAgain:
        triangles.clear();
        if (afterDraw) start = NowMs();
        // `state`, drawColor and drawDepth keep the values of the last kBegin, so afterDraw still
        // reports the right ones.
        raster.BeginAgain();
        open = true;
        break;
      case kTriangle: {
        // Separate declarators are initialized left to right, matching the order of recording. As
        // arguments of a single call, the reads could run in any order.
        const auto a = in.Get<RVertex>(), b = in.Get<RVertex>(), c = in.Get<RVertex>(), f = in.Get<RVertex>();
        if (!open) return;
        // Four vertices per triangle, the last being the flat colour: a draw of two triangles
        // hands over eight. Lines and points are not collected.
        if (afterDraw) triangles.insert(triangles.end(), {a, b, c, f});
        raster.Triangle(a, b, c, f);
        break;
      }
      case kLine: {
        const auto a = in.Get<RVertex>(), b = in.Get<RVertex>();
        const auto last = in.Get<std::uint8_t>();
        if (!open) return;
        raster.Line(a, b, last != 0);
        break;
      }
      case kPoint: {
        const auto a = in.Get<RVertex>();
        if (!open) return;
        raster.Point(a);
        break;
      }
      case kEnd:
        raster.EndDraw();
        // The time runs from before Begin to after EndDraw. EndDraw normally just queues, so it
        // includes the draw's rasterization only when the rasterizer works in order. The triangle
        // list is reused by the next draw, so a callback that keeps it must copy it.
        if (afterDraw) afterDraw({&state, drawColor, drawDepth, &triangles, NowMs() - start});
        break;
      case kClear: {
        const ColorTarget* ct = color(in.Get<std::int32_t>());
        const auto px = in.Get<std::array<std::uint8_t, 4>>();
        const DepthTarget* dt = depth(in.Get<std::int32_t>());
        const auto z = in.Get<float>();
        const auto r = in.Get<std::array<std::int32_t, 4>>();
        // Tested after all the fields are read, so a truncated record does not clear with zeros
        // for a rectangle or depth.
        if (in.ok) raster.Clear(ct, px.data(), dt, z, r[0], r[1], r[2], r[3]);
        break;
      }
      case kFlush:
        raster.Flush();
        break;
      default:
        return;
    }
  }
  // Draws recorded after the last kFlush are still queued here; this puts their pixels into the
  // targets before the caller reads them.
  raster.Flush();
}

}  // namespace pelmo_d3d8
