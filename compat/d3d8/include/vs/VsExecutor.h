#pragma once
// Batch interpreter of translated vs.1.x programs. Vertices run in batches held as structure of
// arrays (one float array per register component), so every instruction is one tight loop over a
// batch: decoding and dispatch happen once per instruction per batch, never per vertex.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "vs/VsDeclaration.h"
#include "vs/VsProgram.h"

namespace vs {

// Processed vertex: the shader's outputs. Outputs the program never writes keep these values:
// position (0, 0, 0, 1), diffuse (1, 1, 1, 1), specular (0, 0, 0, 0), texture coordinates
// (0, 0, 0, 1), fog 1 and point size 1.
struct VertexOut {
  float pos[4];       // oPos, clip space
  float diffuse[4];   // oD0 (r, g, b, a)
  float specular[4];  // oD1
  float tex[8][4];    // oT0-oT7
  float fog;          // oFog.x
  float pointSize;    // oPts.x
};

struct StreamSource {
  const uint8_t* data = nullptr;
  size_t size = 0;      // bytes readable from data
  uint32_t stride = 0;  // bytes per vertex
};

class Executor {
 public:
  static constexpr int kBatch = 64;

  Executor();
  ~Executor();
  Executor(const Executor&) = delete;
  Executor& operator=(const Executor&) = delete;

  // Runs vertices first .. first + count - 1 of the streams through the program; constants are the
  // 96 constant registers (the program's def values take the place of theirs). False, with a reason,
  // when a stream the declaration uses is missing or too short; nothing is read out of bounds.
  bool Run(const Program& program, const Declaration& decl, const float (*constants)[4],
           const StreamSource* streams, uint32_t first, uint32_t count, VertexOut* out,
           std::string* error = nullptr);

  // The same run batch by batch, for callers that lay the outputs out themselves: Start checks the
  // streams as Run does; each Next runs the next batch (up to kBatch vertices) and returns its size
  // (0 at the end); Output(register, component) then points at that batch's values, one float per
  // vertex. Program, declaration and streams must stay alive until the last Next.
  bool Start(const Program& program, const Declaration& decl, const float (*constants)[4],
             const StreamSource* streams, uint32_t first, uint32_t count, std::string* error = nullptr);
  int Next();
  const float* Output(int outputRegister, int component) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vs
