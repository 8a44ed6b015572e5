// The batch interpreter over real vertex layouts: fetch of every data type, batches, a0 addressing
// per vertex, defaults, constant changes and the bounds of the streams.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "VsTestSupport.h"
#include "fixtures/VsVertexRecord.h"

namespace {

using namespace vs;

// Failures are reported with EXPECT because ASSERT macros return void and cannot be used in a
// function that returns a value. After a failure the caller still receives whatever was left in
// the Program, so the first reported error is the one to read.
Program Translate(const std::string& source) {
  AssembleResult r;
  EXPECT_TRUE(Assemble(source, "", r)) << r.errors;
  Program p;
  std::string error;
  EXPECT_TRUE(TranslateShader(r.tokens.data(), r.tokens.size(), p, &error)) << error;
  return p;
}

Declaration Decl(const std::vector<uint32_t>& tokens) {
  Declaration d;
  std::string error;
  EXPECT_TRUE(ParseDeclaration(tokens.data(), tokens.size(), d, &error)) << error;
  return d;
}

// GoogleTest builds a new fixture for each test, so constants start at zero and no stream setting
// carries over. Within one test the same executor serves every Run, which the tests on program
// switches and temporaries depend on.
class ExecutorTest : public ::testing::Test {
 protected:
  void SetConstant(int reg, float x, float y, float z, float w) {
    constants[reg][0] = x;
    constants[reg][1] = y;
    constants[reg][2] = z;
    constants[reg][3] = w;
  }
  float constants[96][4] = {};
  Executor executor;
  // Entries hold raw pointers into buffers owned by the test body, so those buffers must outlive
  // the last Run or Next that reads them.
  StreamSource streams[kMaxStreams];
};

TEST_F(ExecutorTest, GameVertexThroughTransformShader) {
  // m4x4 takes one dot product of v0 with each of c4 to c7, so each constant register yields one
  // component of oPos.
  const Program p = Translate("vs.1.1\nm4x4 oPos, v0, c4\nmov oD0, v5\nmov oT0, v7\nmov oT1, v3\n");
  const Declaration d = Decl(fixtures::VsVertexDeclaration());
  // c4-c7: rows of the transposed matrix scale 2 and move x by 10.
  SetConstant(4, 2, 0, 0, 10);
  SetConstant(5, 0, 2, 0, 0);
  SetConstant(6, 0, 0, 2, 0);
  SetConstant(7, 0, 0, 0, 1);
  const auto bytes = fixtures::VsVertexRecords({{1, 2, 3, 0, 1, 0, 0x80FF4000u, 0.25f, 0.75f}});
  streams[0] = {bytes.data(), bytes.size(), fixtures::kVsVertexSize};
  VertexOut out{};
  std::string error;
  ASSERT_TRUE(executor.Run(p, d, constants, streams, 0, 1, &out, &error)) << error;
  // The position is (1, 2, 3) with w filled as 1, so x is 1*2 + 1*10 = 12. Without the filled w
  // the translation would vanish and x would be 2.
  EXPECT_EQ(out.pos[0], 12.0f);
  EXPECT_EQ(out.pos[1], 4.0f);
  EXPECT_EQ(out.pos[2], 6.0f);
  EXPECT_EQ(out.pos[3], 1.0f);
  // The colour 0x80FF4000 is alpha 0x80, red 0xFF, green 0x40, blue 0x00. The register receives it
  // red first and alpha last, each divided by 255.
  EXPECT_EQ(out.diffuse[0], 1.0f);
  EXPECT_FLOAT_EQ(out.diffuse[1], 64 / 255.0f);
  EXPECT_EQ(out.diffuse[2], 0.0f);
  EXPECT_FLOAT_EQ(out.diffuse[3], 128 / 255.0f);
  EXPECT_EQ(out.tex[0][0], 0.25f);
  EXPECT_EQ(out.tex[0][1], 0.75f);
  EXPECT_EQ(out.tex[0][2], 0.0f);  // float2 fills z = 0, w = 1
  EXPECT_EQ(out.tex[0][3], 1.0f);
  // oT1 copies v3, the normal (0, 1, 0), so its w of 1 is again the fill for a missing fourth
  // component.
  EXPECT_EQ(out.tex[1][1], 1.0f);
  EXPECT_EQ(out.tex[1][3], 1.0f);
}

TEST_F(ExecutorTest, EveryDataTypeExpands) {
  // One 32-byte vertex: float1, float2 at 4, short2 at 12, short4 at 16, ubyte4 at 24, colour at 28.
  const Declaration d = Decl({DeclStreamToken(0), DeclRegToken(0, kTypeFloat1), DeclRegToken(1, kTypeFloat2),
                              DeclRegToken(2, kTypeShort2), DeclRegToken(3, kTypeShort4),
                              DeclRegToken(4, kTypeUByte4), DeclRegToken(5, kTypeColor), kDeclEndToken});
  uint8_t v[32] = {};
  const float f[3] = {1.5f, -2, 3};
  // Twelve bytes cover two elements: 1.5 is the float1 at offset 0, and (-2, 3) is the float2 at
  // offset 4.
  std::memcpy(v, f, 12);
  // The first two values form the short2 at offset 12 and the other four the short4 at offset 16.
  const int16_t s[6] = {-7, 300, 1, -2, 3, -32768};
  std::memcpy(v + 12, s, 12);
  const uint8_t b[8] = {0, 128, 200, 255, 0x33, 0x66, 0x99, 0xCC};  // colour 0xCC996633
  std::memcpy(v + 24, b, 8);
  // Size and stride are both 32, so the stream holds exactly one vertex and the colour ends on its
  // last byte.
  streams[0] = {v, sizeof v, sizeof v};
  const Program p = Translate(
      "vs.1.1\nmov oT0, v0\nmov oT1, v1\nmov oT2, v2\nmov oT3, v3\nmov oT4, v4\n"
      "mov oT5, v5\nmov oT6, v6\n");
  VertexOut o{};
  ASSERT_TRUE(executor.Run(p, d, constants, streams, 0, 1, &o));
  // Shorts and ubyte4 arrive as plain whole numbers, so -32768 and 255 stay as they are; only the
  // colour is scaled by 1/255. Its bytes lie in memory as blue, green, red, alpha and are
  // reordered to red first.
  const float want[7][4] = {{1.5f, 0, 0, 1},    {-2, 3, 0, 1},
                            {-7, 300, 0, 1},    {1, -2, 3, -32768},
                            {0, 128, 200, 255}, {0x99 / 255.0f, 0x66 / 255.0f, 0x33 / 255.0f, 0xCC / 255.0f},
                            {0, 0, 0, 1}};  // v6 is not declared
  for (int t = 0; t < 7; ++t)
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(o.tex[t][c], want[t][c]) << "oT" << t << " component " << c;
}

TEST_F(ExecutorTest, OutputsNotWrittenKeepTheirDefaults) {
  const Program p = Translate("vs.1.1\nmov oPos, v0\n");
  // The mask must hold the oPos bit alone, so every other value checked below has to come from the
  // executor's defaults.
  EXPECT_EQ(p.outputsWritten, 1u << kOutPos);
  const Declaration d = Decl(fixtures::VsVertexDeclaration());
  const auto bytes = fixtures::VsVertexRecords({{1, 2, 3, 0, 0, 0, 0, 0, 0}});
  streams[0] = {bytes.data(), bytes.size(), fixtures::kVsVertexSize};
  VertexOut o{};
  ASSERT_TRUE(executor.Run(p, d, constants, streams, 0, 1, &o));
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(o.diffuse[c], 1.0f);
    EXPECT_EQ(o.specular[c], 0.0f);
    for (int t = 0; t < 8; ++t) EXPECT_EQ(o.tex[t][c], c == 3 ? 1.0f : 0.0f);
  }
  EXPECT_EQ(o.fog, 1.0f);
  EXPECT_EQ(o.pointSize, 1.0f);
}

TEST_F(ExecutorTest, FogAndPointSizeTakeX) {
  // The sources 0.25 and 3 differ from the default of 1 for fog and point size, so a write that
  // got lost would show.
  const Program p = Translate("vs.1.1\nmov oPos, v0\nmov oFog.x, v0.y\nmov oPts.x, v0.z\nmov oD1, v0.zyxw\n");
  const Declaration d = Decl(fixtures::VsVertexDeclaration());
  const auto bytes = fixtures::VsVertexRecords({{1, 0.25f, 3, 0, 0, 0, 0, 0, 0}});
  streams[0] = {bytes.data(), bytes.size(), fixtures::kVsVertexSize};
  VertexOut o{};
  ASSERT_TRUE(executor.Run(p, d, constants, streams, 0, 1, &o));
  EXPECT_EQ(o.fog, 0.25f);
  EXPECT_EQ(o.pointSize, 3.0f);
  EXPECT_EQ(o.specular[0], 3.0f);
}

// a0.x differs per vertex within one batch; addresses outside c0-c95 read zero.
TEST_F(ExecutorTest, RelativeAddressingPerVertexAcrossBatches) {
  // Register k holds (k, 2k, 0, 1), so a result tells which register was read. The w of 1
  // separates c0, which is (0, 0, 0, 1), from an address out of range, which gives four zeros.
  for (int k = 0; k < 96; ++k) SetConstant(k, static_cast<float>(k), 2.0f * k, 0, 1);
  const Program p =
      Translate("vs.1.1\nmov a0.x, v0.x\nmov oPos, v0\nmov oT0, c[a0.x + 1]\nmov oT1, -c[a0.x].yx\n");
  const int n = 210;  // more than three batches
  std::vector<fixtures::VsVertexFields> in(n);
  // x runs from -2.25 to 102.25 in steps of 0.5, so the addresses leave the constant range at both
  // ends.
  for (int i = 0; i < n; ++i) in[i] = {i * 0.5f - 2.25f, 0, 0, 0, 0, 0, 0, 0, 0};
  const auto bytes = fixtures::VsVertexRecords(in);
  streams[0] = {bytes.data(), bytes.size(), fixtures::kVsVertexSize};
  std::vector<VertexOut> out(n);
  ASSERT_TRUE(executor.Run(p, Decl(fixtures::VsVertexDeclaration()), constants, streams, 0, n, out.data()));
  for (int i = 0; i < n; ++i) {
    // The address is rounded down, not toward zero. At i = 4 x is -0.25 and a0 is -1, so c[a0.x +
    // 1] reads c0 while c[a0.x] is outside; truncation would give 0 and read c1 and c0.
    const int a0 = static_cast<int>(std::floor(i * 0.5f - 2.25f));
    const int k = a0 + 1;
    // The range test applies to the sum of a0 and the offset. At i = 195 a0 is 95, so c[a0.x + 1]
    // reads zero while c[a0.x] still reads c95.
    const bool inside = k >= 0 && k < 96;
    EXPECT_EQ(out[i].tex[0][0], inside ? k : 0.0f) << i;
    EXPECT_EQ(out[i].tex[0][1], inside ? 2.0f * k : 0.0f) << i;
    EXPECT_EQ(out[i].tex[0][3], inside ? 1.0f : 0.0f) << i;
    const bool inside1 = a0 >= 0 && a0 < 96;
    // The swizzle .yx repeats its last letter, so oT1 is (-2k, -k, -k, -k) for register k = a0.
    EXPECT_EQ(out[i].tex[1][0], inside1 ? -2.0f * a0 : 0.0f) << i;
    EXPECT_EQ(out[i].tex[1][1], inside1 ? -1.0f * a0 : 0.0f) << i;
    EXPECT_EQ(out[i].pos[0], i * 0.5f - 2.25f) << i;
  }
}

TEST_F(ExecutorTest, HugeAddressValuesReadZero) {
  // c0 holds 5 everywhere so that an address wrongly falling back to 0 would show as 5 and not as
  // the expected zero.
  SetConstant(0, 5, 5, 5, 5);
  const Program p = Translate("vs.1.1\nmov a0.x, v0.x\nmov oPos, v0\nmov oT0, c[a0.x]\n");
  // The first three values have no int equivalent, and a plain C++ cast of them would be
  // undefined. The fourth rounds down to 0 and must still read c0 beside them.
  const auto bytes = fixtures::VsVertexRecords({{1e30f, 0, 0, 0, 0, 0, 0, 0, 0},
                                                {-1e30f, 0, 0, 0, 0, 0, 0, 0, 0},
                                                {std::nanf(""), 0, 0, 0, 0, 0, 0, 0, 0},
                                                {0.5f, 0, 0, 0, 0, 0, 0, 0, 0}});
  streams[0] = {bytes.data(), bytes.size(), fixtures::kVsVertexSize};
  VertexOut out[4];
  ASSERT_TRUE(executor.Run(p, Decl(fixtures::VsVertexDeclaration()), constants, streams, 0, 4, out));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i].tex[0][0], 0.0f) << i;
  EXPECT_EQ(out[3].tex[0][0], 5.0f);
}

TEST_F(ExecutorTest, FirstVertexAndSeveralStreams) {
  const Declaration d = Decl({DeclStreamToken(0), DeclRegToken(0, kTypeFloat3), DeclStreamToken(1),
                              DeclRegToken(1, kTypeFloat1), kDeclEndToken});
  std::vector<float> positions, weights;
  for (int i = 0; i < 100; ++i) {
    // The 99 lies past the declared float3. If the fetch took four floats, pos[3] would be 99
    // instead of the filled 1.
    positions.insert(positions.end(), {float(i), 0, 0, 99});  // 16-byte stride, one float unused
    weights.push_back(1000.0f + i);
  }
  streams[0] = {reinterpret_cast<const uint8_t*>(positions.data()), positions.size() * 4, 16};
  streams[1] = {reinterpret_cast<const uint8_t*>(weights.data()), weights.size() * 4, 4};
  const Program p = Translate("vs.1.1\nmov oPos, v0\nmov oT0, v1\n");
  std::vector<VertexOut> out(70);
  // Vertices 30 to 99 are used, the last one being the end of both streams. out[0] belongs to
  // vertex 30, and 70 vertices need a second batch, so the start offset must hold there too.
  ASSERT_TRUE(executor.Run(p, d, constants, streams, 30, 70, out.data()));
  for (int i = 0; i < 70; ++i) {
    EXPECT_EQ(out[i].pos[0], 30.0f + i);
    EXPECT_EQ(out[i].pos[3], 1.0f);
    EXPECT_EQ(out[i].tex[0][0], 1030.0f + i);
  }
}

TEST_F(ExecutorTest, RefusesStreamsTooShortOrMissing) {
  const Program p = Translate("vs.1.1\nmov oPos, v0\nmov oD0, v5\n");
  const Declaration d = Decl(fixtures::VsVertexDeclaration());
  const auto bytes = fixtures::VsVertexRecords(std::vector<fixtures::VsVertexFields>(3));
  std::vector<VertexOut> out(4);
  std::string error;
  // The texture coordinate (last 8 bytes) is not read: the colour of the last vertex must be whole.
  streams[0] = {bytes.data(), bytes.size() - 8, fixtures::kVsVertexSize};
  EXPECT_TRUE(executor.Run(p, d, constants, streams, 0, 3, out.data(), &error)) << error;
  // One byte less cuts into the colour of the third vertex, which v5 reads, so the whole run is
  // refused.
  streams[0] = {bytes.data(), bytes.size() - 9, fixtures::kVsVertexSize};
  EXPECT_FALSE(executor.Run(p, d, constants, streams, 0, 3, out.data(), &error));
  EXPECT_NE(error.find("stream 0"), std::string::npos);
  streams[0] = {bytes.data(), bytes.size(), fixtures::kVsVertexSize};
  // Starting at 1, three vertices would need records 1 to 3, but only 0 to 2 exist.
  EXPECT_FALSE(executor.Run(p, d, constants, streams, 1, 3, out.data(), &error));
  // In 32 bits 0xFFFFFFFF + 2 wraps to 1, which would look like a range inside the stream; the run
  // must be refused all the same.
  EXPECT_FALSE(executor.Run(p, d, constants, streams, 0xFFFFFFFFu, 2, out.data(), &error));
  EXPECT_TRUE(executor.Run(p, d, constants, streams, 1, 2, out.data(), &error)) << error;
  streams[0] = {nullptr, 0, fixtures::kVsVertexSize};
  EXPECT_FALSE(executor.Run(p, d, constants, streams, 0, 1, out.data(), &error));
  // A stream the program does not read is not needed: only v0 is read here.
  const Program onlyPosition = Translate("vs.1.1\nmov oPos, c0\n");
  // This program takes its position from c0 and reads no input register, so the null stream 0 does
  // not matter although the declaration names it.
  EXPECT_TRUE(executor.Run(onlyPosition, d, constants, streams, 0, 1, out.data(), &error)) << error;
  // With a count of zero nothing is fetched, so even the program that needs stream 0 succeeds.
  EXPECT_TRUE(executor.Run(p, d, constants, streams, 0, 0, out.data(), &error));
}

TEST_F(ExecutorTest, ConstantChangesAndProgramSwitchesAreSeen) {
  const Program a = Translate("vs.1.1\nmov oPos, c1\n");
  const Program b = Translate("vs.1.1\nadd oPos, c1, c1\n");
  const Declaration d = Decl(fixtures::VsVertexDeclaration());
  VertexOut o{};
  SetConstant(1, 1, 2, 3, 4);
  ASSERT_TRUE(executor.Run(a, d, constants, streams, 0, 1, &o));
  EXPECT_EQ(o.pos[1], 2.0f);
  // The same array is changed in place between two runs of the same program, so a result of 2
  // would mean that values from the earlier run were reused.
  SetConstant(1, 5, 6, 7, 8);
  ASSERT_TRUE(executor.Run(a, d, constants, streams, 0, 1, &o));
  EXPECT_EQ(o.pos[1], 6.0f);
  // The second program doubles c1, giving 6 + 6 = 12; going back to the first must give 6 again.
  ASSERT_TRUE(executor.Run(b, d, constants, streams, 0, 1, &o));
  EXPECT_EQ(o.pos[1], 12.0f);
  ASSERT_TRUE(executor.Run(a, d, constants, streams, 0, 1, &o));
  EXPECT_EQ(o.pos[1], 6.0f);
}

// Temporaries start at zero on every run, whatever an earlier run left in them.
TEST_F(ExecutorTest, TemporariesStartAtZero) {
  const Program write = Translate("vs.1.1\nmov r3, c1\nmov oPos, r3\n");
  // Nothing writes r3 here, so a value left by the previous program would appear as 2 in pos[1].
  const Program read = Translate("vs.1.1\nmov oPos, r3\n");
  const Declaration d = Decl(fixtures::VsVertexDeclaration());
  SetConstant(1, 1, 2, 3, 4);
  VertexOut o{};
  ASSERT_TRUE(executor.Run(write, d, constants, streams, 0, 1, &o));
  ASSERT_TRUE(executor.Run(read, d, constants, streams, 0, 1, &o));
  EXPECT_EQ(o.pos[1], 0.0f);
}

}  // namespace

namespace {

// Batch by batch: sizes up to kBatch, outputs as one array per component, 0 at the end; a failed
// start leaves nothing to run.
TEST_F(ExecutorTest, BatchInterfaceGivesArraysPerComponent) {
  const Program p = Translate("vs.1.1\nmov oPos, v0\nmov oT3.y, v0.x\n");
  const Declaration d = Decl(fixtures::VsVertexDeclaration());
  std::vector<fixtures::VsVertexFields> in(100);
  for (int i = 0; i < 100; ++i) in[i].x = static_cast<float>(i);
  const auto bytes = fixtures::VsVertexRecords(in);
  streams[0] = {bytes.data(), bytes.size(), fixtures::kVsVertexSize};
  // Start checks the whole range up front; each Next then runs one batch and returns its vertex
  // count. Output must be read before the following Next, since its indices restart at 0 for each
  // batch.
  ASSERT_TRUE(executor.Start(p, d, constants, streams, 0, 100));
  ASSERT_EQ(executor.Next(), Executor::kBatch);
  EXPECT_EQ(executor.Output(kOutPos, 0)[5], 5.0f);
  EXPECT_EQ(executor.Output(kOutT0 + 3, 1)[63], 63.0f);
  EXPECT_EQ(executor.Output(kOutT0 + 3, 3)[0], 1.0f);  // not written: default
  // With 64 vertices in the first batch, 36 remain, and index 0 now stands for vertex 64.
  ASSERT_EQ(executor.Next(), 100 - Executor::kBatch);
  EXPECT_EQ(executor.Output(kOutPos, 0)[0], 64.0f);
  EXPECT_EQ(executor.Next(), 0);
  // Only 100 records exist, so 101 is refused.
  EXPECT_FALSE(executor.Start(p, d, constants, streams, 0, 101));
  EXPECT_EQ(executor.Next(), 0);
}

}  // namespace
