// The demo folder's vertex shaders, run through the vs.1.1 assembler and interpreter with the
// constants the micro-program emulation loads, against results worked out by hand.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "VertexShaders.h"
#include "fixtures/VsVertexRecord.h"
#include "vs/VsAssembler.h"
#include "vs/VsDeclaration.h"
#include "vs/VsExecutor.h"
#include "vs/VsProgram.h"

namespace {

using Vec4 = std::array<float, 4>;

// One vertex through the shader of table index `type`, with the game's vertex declaration.
struct ShaderRun {
  float constants[96][4] = {};

  void Set(int reg, Vec4 v) { std::memcpy(constants[reg], v.data(), sizeof v); }

  vs::VertexOut operator()(int type, const fixtures::VsVertexFields& vertex) {
    const demo::VertexShaderFile& file = demo::VertexShaderFiles()[type];
    vs::AssembleResult assembled;
    EXPECT_TRUE(vs::Assemble(file.text, file.path, assembled)) << assembled.errors;
    vs::Program program;
    std::string error;
    EXPECT_TRUE(vs::TranslateShader(assembled.tokens.data(), assembled.tokens.size(), program, &error))
        << error;
    vs::Declaration decl;
    const auto tokens = fixtures::VsVertexDeclaration();
    EXPECT_TRUE(vs::ParseDeclaration(tokens.data(), tokens.size(), decl, &error)) << error;
    const auto bytes = fixtures::VsVertexRecords({vertex});
    vs::StreamSource streams[vs::kMaxStreams];
    streams[0] = {bytes.data(), bytes.size(), fixtures::kVsVertexSize};
    vs::VertexOut out{};
    vs::Executor executor;
    EXPECT_TRUE(executor.Run(program, decl, constants, streams, 0, 1, &out, &error)) << error;
    return out;
  }
};

// The constants of one drawing, chosen so that every term shows:
ShaderRun Scene() {
  ShaderRun r;
  r.Set(0, {0, 0, 0, 1});
  r.Set(1, {0, 100, 0.01f, 0});  // fog from near 0 to far 100
  // Light colours (lights 0-2 in x, y, z) and the ambient colour (w), by channel.
  r.Set(2, {0.5f, 1.0f, 0.25f, 0.1f});
  r.Set(3, {0.25f, 1.0f, 0.5f, 0.2f});
  r.Set(4, {0.0f, 1.0f, 0.125f, 0.3f});
  // Clip space: x' = 2x + 1, y' = 2y, z' = z, w' = z.
  r.Set(5, {2, 0, 0, 1});
  r.Set(6, {0, 2, 0, 0});
  r.Set(7, {0, 0, 1, 0});
  r.Set(8, {0, 0, 1, 0});
  // Towards the lights: straight on, from behind, and at cosine 0.8 to the normal (0, 0, 1).
  r.Set(9, {0, 0, 1, 0});
  r.Set(10, {0, 0, -1, 0});
  r.Set(11, {0.6f, 0, 0.8f, 0});
  r.Set(12, {0.1f, 0.2f, 0.3f, 24.0f});   // ambient; as a shadow colour, strength 24 of 128
  r.Set(13, {0.5f, -0.25f, -0.001f, 0});  // screen offset and depth bias
  // Texture matrix: u' = u + 0.5, v' = 1 - v.
  r.Set(14, {1, 0, 0, 0.5f});
  r.Set(15, {0, -1, 0, 1});
  r.Set(16, {0, 0.6f, 0.8f, 1});  // towards the eye
  // c9-c11 transposed.
  r.Set(17, {0, 0, 0.6f, 0});
  r.Set(18, {0, 0, 0, 0});
  r.Set(19, {1, -1, 0.8f, 0});
  return r;
}

// Position (1, 2, 10), normal (0, 0, 1), colour 0x80FF8000, texture coordinate (0.25, 0.75).
const fixtures::VsVertexFields kVertex = {1, 2, 10, 0, 0, 1, 0x80FF8000u, 0.25f, 0.75f};
constexpr float k128 = 128.0f / 255.0f;

const Vec4 kPos = {3, 4, 10, 10};
const Vec4 kOffsetPos = {3 + 0.5f * 10, 4 - 0.25f * 10, 10, 10};
const Vec4 kBiasedPos = {3, 4, 10 - 0.001f * 10, 10};
const Vec4 kVertexColour = {1, k128, 0, k128};
const Vec4 kFull = {0.5f, 0.5f, 0.5f, 1};
// Ambient + light 0 fully + light 1 not at all + light 2 by 0.8:
// r 0.1 + 0.5 + 0.2 = 0.8, g 0.2 + 0.25 + 0.4 = 0.85, b 0.3 + 0 + 0.1 = 0.4.
const Vec4 kLight = {0.8f, 0.85f, 0.4f, 0};
// c12.w: the light set's alpha, which scales the lit shaders' (the shadow shaders' strength).
constexpr float kSetAlpha = 24.0f;
const Vec4 kLitVertex = {kLight[0] * 1, kLight[1] * k128, kLight[2] * 0, k128* kSetAlpha};
const Vec4 kLitFull = {kLight[0] * 0.5f, kLight[1] * 0.5f, kLight[2] * 0.5f, kSetAlpha};
// Eye (0, 0.6, 0.8) mirrored about the normal: (0, -0.6, 0.8); towards the lights 0.8, -0.8 (none),
// 0.64; to the 8th power 0.16777216 and 0.0281475; by the light colours, halved.
constexpr float kS0 = 0.16777216f, kS2 = 0.0281474977f;
const Vec4 kLitSpecular = {kLitVertex[0] + (kS0 * 0.5f + kS2 * 0.25f) * 0.5f,
                           kLitVertex[1] + (kS0 * 0.25f + kS2 * 0.5f) * 0.5f,
                           kLitVertex[2] + (kS2 * 0.125f) * 0.5f, k128* kSetAlpha};
// Shadow colour c12 with the vertex alpha times 24 / 128.
const Vec4 kShadow = {0.1f, 0.2f, 0.3f, k128 * 24.0f / 128.0f};
const Vec4 kShadowVolume = {0.1f, 0.2f, 0.3f, 24.0f};
const Vec4 kUv = {0.25f, 0.75f, 0, 1};
const Vec4 kUvMatrix = {0.75f, 0.25f, 0, 1};
const Vec4 kNoUv = {0, 0, 0, 1};  // not written
constexpr float kFog = (100 - 10) * 0.01f;
constexpr float kNoFog = 1;  // not written

struct Expected {
  const char* path;
  Vec4 pos;
  float fog;
  Vec4 tex;
  Vec4 colour;
};

const Expected kExpected[demo::kVertexShaderCount] = {
    {"vsh/base.vsh", kPos, kFog, kUv, kFull},
    {"vsh/base_diffuse.vsh", kPos, kFog, kUv, kVertexColour},
    {"vsh/base_diffuse_offset.vsh", kOffsetPos, kFog, kUv, kVertexColour},
    {"vsh/base_diffuse_anim.vsh", kPos, kFog, kUvMatrix, kVertexColour},
    {"vsh/base_diffuse_anim_offset.vsh", kOffsetPos, kFog, kUvMatrix, kVertexColour},
    {"vsh/base_diffuse_light.vsh", kPos, kFog, kUv, kLitVertex},
    {"vsh/base_diffuse_light_anim.vsh", kPos, kFog, kUvMatrix, kLitVertex},
    {"vsh/base_diffuse_light_anim_offset.vsh", kOffsetPos, kFog, kUvMatrix, kLitVertex},
    {"vsh/base_diffuse_light_anim_specular.vsh", kPos, kFog, kUvMatrix, kLitSpecular},
    {"vsh/base_diffuse_shadow_dynamic.vsh", kBiasedPos, kFog, kUv, kShadow},
    {"vsh/base_diffuse_shadow_static.vsh", kBiasedPos, kFog, kUv, kShadow},
    {"vsh/base_light.vsh", kPos, kFog, kUv, kLitFull},
    {"vsh/base_light_anim.vsh", kPos, kFog, kUvMatrix, kLitFull},
    {"vsh/base_light_anim_offset.vsh", kOffsetPos, kFog, kUvMatrix, kLitFull},
    {"vsh/base_shadow.vsh", kPos, kNoFog, kNoUv, kShadowVolume},
    {"vsh/diffuse.vsh", kPos, kNoFog, kUv, kVertexColour},
    {"vsh/diffuse_offset.vsh", kOffsetPos, kNoFog, kUv, kVertexColour},
};

void ExpectNear(const float* got, const Vec4& want, const char* what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << what << " component " << i;
}

TEST(DemoVertexShaders, EachComputesItsRoleFromTheMicroProgramConstants) {
  ShaderRun run = Scene();
  for (int type = 0; type < demo::kVertexShaderCount; ++type) {
    const Expected& e = kExpected[type];
    SCOPED_TRACE(e.path);
    ASSERT_STREQ(demo::VertexShaderFiles()[type].path, e.path);
    const vs::VertexOut out = run(type, kVertex);
    ExpectNear(out.pos, e.pos, "position");
    ExpectNear(out.diffuse, e.colour, "colour");
    ExpectNear(out.tex[0], e.tex, "texture coordinate");
    EXPECT_NEAR(out.fog, e.fog, 1e-5f);
  }
}

// Fog runs from 1 at the near plane down to 0 at the far plane; the lit shaders add nothing for a
// light behind the face, so a face turned away from every light shows the ambient colour alone.
TEST(DemoVertexShaders, FogEndsAndLightsFromBehind) {
  ShaderRun run = Scene();
  run.Set(1, {0, 50, 0.025f, 0});  // near 10, far 50
  fixtures::VsVertexFields v = kVertex;
  v.nz = -1;                     // facing away from lights 0 and 2, towards light 1's back
  run.Set(10, {0, 0, 0.5f, 0});  // light 1 now lies behind this face too
  const vs::VertexOut lit = run(5, v);
  ExpectNear(lit.diffuse, {0.1f * 1, 0.2f * k128, 0.3f * 0, k128 * kSetAlpha}, "ambient only");
  EXPECT_NEAR(lit.fog, 1.0f, 1e-6f);  // w = 10: the near plane
  v.z = 50;
  EXPECT_NEAR(run(1, v).fog, 0.0f, 1e-6f);  // w = 50: the far plane
}

// The files are what the data folder holds: a comment naming the file and its role, then vs.1.1.
TEST(DemoVertexShaders, FilesNameThemselves) {
  for (int type = 0; type < demo::kVertexShaderCount; ++type) {
    const demo::VertexShaderFile& f = demo::VertexShaderFiles()[type];
    EXPECT_EQ(f.text.rfind(std::string("; ") + f.path + ": ", 0), 0u) << f.text;
    EXPECT_NE(f.text.find("\nvs.1.1\n"), std::string::npos);
  }
}

}  // namespace
