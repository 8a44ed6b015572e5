// Vertices per second through a 12-instruction transform-and-light vertex shader (target: at least
// 10 million per second on one core), on the game's 36-byte vertex.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "vs/VsAssembler.h"
#include "vs/VsDeclaration.h"
#include "vs/VsExecutor.h"
#include "vs/VsProgram.h"

namespace {

// The mnemonics count twelve instructions, and the inputs v0, v3, v5 and v7 have to match the
// registers named in the declaration tokens below.
const char kShader[] =
    "vs.1.1\n"
    "dp4 oPos.x, v0, c4\n"  // position into clip space
    "dp4 oPos.y, v0, c5\n"
    "dp4 oPos.z, v0, c6\n"
    "dp4 oPos.w, v0, c7\n"
    "dp3 r0.x, v3, c9\n"  // normal against two light directions
    "dp3 r0.y, v3, c10\n"
    "max r0, r0, c0.x\n"
    "mul r1, r0.x, c13\n"      // light 0
    "mad r1, r0.y, c14, r1\n"  // plus light 1
    "add r1, r1, c12\n"        // plus ambient
    "mul oD0, r1, v5\n"
    "mov oT0, v7\n";

struct Vertex {
  float x, y, z, nx, ny, nz;
  uint32_t diffuse;
  float u, v;
};
// The declaration describes tightly packed fields at offsets 0, 12, 24 and 28, so padding or a new
// member would break the match.
static_assert(sizeof(Vertex) == 36);

void BM_TransformAndLight(benchmark::State& state) {
  vs::AssembleResult assembled;
  if (!vs::Assemble(kShader, "", assembled)) {
    state.SkipWithError(assembled.errors.c_str());
    return;
  }
  vs::Program program;
  vs::TranslateShader(assembled.tokens.data(), assembled.tokens.size(), program, nullptr);
  // Elements follow the member order of Vertex, since each one's offset comes from the sizes of
  // those before it.
  const uint32_t declTokens[] = {vs::DeclStreamToken(0),
                                 vs::DeclRegToken(0, vs::kTypeFloat3),
                                 vs::DeclRegToken(3, vs::kTypeFloat3),
                                 vs::DeclRegToken(5, vs::kTypeColor),
                                 vs::DeclRegToken(7, vs::kTypeFloat2),
                                 vs::kDeclEndToken};
  vs::Declaration decl;
  // The 6 counts the tokens including the end token, so it changes with the array.
  vs::ParseDeclaration(declTokens, 6, decl, nullptr);

  const uint32_t count = static_cast<uint32_t>(state.range(0));
  std::vector<Vertex> vertices(count);
  for (uint32_t i = 0; i < count; ++i)
    vertices[i] = {float(i % 97), float(i % 13) * 0.5f, 3.0f, 0.0f, 0.6f, 0.8f, 0xFF808080u, 0.25f, 0.5f};
  float constants[96][4] = {};
  // Sets c0 to (0, 0, 0, 1), whose x is the zero that the shader's max clamps negative light to.
  constants[0][3] = 1;
  for (int r = 0; r < 4; ++r) constants[4 + r][r] = 1.5f;
  // With the normal (0, 0.6, 0.8), c9 and c10 give 0 and 0.6, so r1 becomes 0.6 * 0.25 + 0.25 =
  // 0.4 before the diffuse colour.
  for (int r = 0; r < 3; ++r) constants[9 + r][r] = 1.0f;
  for (int r = 12; r < 15; ++r)
    for (int c = 0; c < 4; ++c) constants[r][c] = 0.25f;
  vs::StreamSource streams[vs::kMaxStreams];
  // The stream points into the vector's storage, so vertices must not be resized from here on.
  streams[0] = {reinterpret_cast<const uint8_t*>(vertices.data()), vertices.size() * sizeof(Vertex),
                sizeof(Vertex)};
  std::vector<vs::VertexOut> out(count);
  vs::Executor executor;
  for (auto _ : state) {
    executor.Run(program, decl, constants, streams, 0, count, out.data());
    benchmark::DoNotOptimize(out.data());
    // Makes the compiler treat the output as read, so the vertex writes stay in every pass.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
// 1,820 vertices fill one of the game's vertex buffers; 24 is a short strip.
BENCHMARK(BM_TransformAndLight)->Arg(1820)->Arg(24);

}  // namespace
