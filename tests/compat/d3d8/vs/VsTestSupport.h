/*
 * Turns shader text into output vertices by assembling, translating and executing it, with any
 * failure on the way recorded against the running test. The constants stay in the harness between
 * runs, so they must be set before the run that reads them.
 */
#pragma once
// Runs vs.1.1 text over vertices whose sixteen input registers are all float4 in one stream.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "vs/VsAssembler.h"
#include "vs/VsDeclaration.h"
#include "vs/VsExecutor.h"
#include "vs/VsProgram.h"

namespace vstest {

using Vec4 = std::array<float, 4>;
using InputVertex = std::array<Vec4, 16>;

// Registers follow one another without gaps, 16 bytes each, which matches the memory layout of
// InputVertex and its 256-byte size.
inline std::vector<uint32_t> AllFloat4Declaration() {
  std::vector<uint32_t> d{vs::DeclStreamToken(0)};
  for (uint32_t r = 0; r < 16; ++r) d.push_back(vs::DeclRegToken(r, vs::kTypeFloat4));
  d.push_back(vs::kDeclEndToken);
  return d;
}

struct Harness {
  float constants[96][4] = {};
  vs::Executor executor;

  void SetConstant(int reg, Vec4 v) { std::memcpy(constants[reg], v.data(), 16); }

  // Returns an empty vector if assembly or translation fails. A failed execution is reported too,
  // but the vector still has one entry per input vertex.
  std::vector<vs::VertexOut> Run(const std::string& source, const std::vector<InputVertex>& vertices) {
    vs::AssembleResult assembled;
    if (!vs::Assemble(source, "test.vsh", assembled)) {
      ADD_FAILURE() << assembled.errors;
      return {};
    }
    vs::Program program;
    std::string error;
    if (!vs::TranslateShader(assembled.tokens.data(), assembled.tokens.size(), program, &error)) {
      ADD_FAILURE() << error;
      return {};
    }
    vs::Declaration decl;
    const std::vector<uint32_t> tokens = AllFloat4Declaration();
    EXPECT_TRUE(vs::ParseDeclaration(tokens.data(), tokens.size(), decl, &error)) << error;
    std::vector<uint8_t> bytes(vertices.size() * sizeof(InputVertex));
    // An empty vector may return a null data pointer, which memcpy must not be given.
    if (!bytes.empty()) std::memcpy(bytes.data(), vertices.data(), bytes.size());
    vs::StreamSource streams[vs::kMaxStreams];
    streams[0] = vs::StreamSource{bytes.data(), bytes.size(), sizeof(InputVertex)};
    std::vector<vs::VertexOut> out(vertices.size());
    EXPECT_TRUE(executor.Run(program, decl, constants, streams, 0, static_cast<uint32_t>(vertices.size()),
                             out.data(), &error))
        << error;
    return out;
  }

  // One vertex with v0 and v1 given; returns oT0.
  Vec4 RunOne(const std::string& source, Vec4 v0, Vec4 v1 = {}) {
    InputVertex in{};
    in[0] = v0;
    in[1] = v1;
    const auto out = Run(source, {in});
    // Reached after a failure that Run has already reported; the zeros only keep the caller from
    // indexing an empty vector.
    if (out.empty()) return {};
    return {out[0].tex[0][0], out[0].tex[0][1], out[0].tex[0][2], out[0].tex[0][3]};
  }
};

}  // namespace vstest
