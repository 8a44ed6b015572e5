// Every vs.1.1 instruction against hand-computed results, with the special cases of each.
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

#include "VsTestSupport.h"

namespace {

using vstest::Vec4;
constexpr float kInf = std::numeric_limits<float>::infinity();

// One row of the table: body is placed after the two loading moves, must write its result to oT0,
// and is compared with expected component by component.
struct Case {
  const char* name;
  const char* body;  // r0 = v0 = (1, 2, 3, 4) and r1 = v1 = (2, -1, 0.5, 3) are loaded first
  Vec4 expected;
  float tolerance = 0.0f;  // relative; 0 = exact
};

// The constants are shared by the whole table, so changing one can alter several rows. c0 supplies
// 0 and 1, c4 to c7 are matrix rows, c8 has negative fractions, and c9 to c13 are lit inputs with
// x, y and the power in w.
class InstructionTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    h.SetConstant(0, {0, 0, 0, 1});
    h.SetConstant(1, {1, 2, 3, 4});
    h.SetConstant(2, {0.5f, -1, 2, -3});
    h.SetConstant(3, {-4, 0, 8, 2.5f});
    h.SetConstant(4, {1, 2, 3, 4});
    h.SetConstant(5, {5, 6, 7, 8});
    h.SetConstant(6, {9, 10, 11, 12});
    h.SetConstant(7, {13, 14, 15, 16});
    h.SetConstant(8, {-0.25f, 1.75f, -1, 2.5f});
    h.SetConstant(9, {0.5f, 0.25f, 0, 2});
    h.SetConstant(10, {-0.5f, 0.25f, 0, 2});
    h.SetConstant(11, {0.5f, -0.25f, 0, 2});
    h.SetConstant(12, {0.5f, 2, 0, 200});
    h.SetConstant(13, {0.5f, 2, 0, -200});
  }
  vstest::Harness h;
};

TEST_P(InstructionTest, GivesHandComputedResult) {
  const Case& c = GetParam();
  const std::string source = std::string("vs.1.1\nmov r0, v0\nmov r1, v1\n") + c.body + "\n";
  // v0 and v1 are loaded into temporaries by the prologue, so rows can overwrite r0 and test
  // instructions whose destination is also a source.
  const Vec4 got = h.RunOne(source, {1, 2, 3, 4}, {2, -1, 0.5f, 3});
  for (int k = 0; k < 4; ++k) {
    const float want = c.expected[k];
    // Infinity has to be compared exactly, because the difference of two equal infinities is NaN
    // and EXPECT_NEAR would fail. The tiny term added to the other bound keeps it above zero even
    // when the expected value is 0.
    if (std::isinf(want) || c.tolerance == 0.0f)
      EXPECT_EQ(got[k], want) << c.name << " component " << k;
    else
      EXPECT_NEAR(got[k], want, std::fabs(want) * c.tolerance + 1e-45f) << c.name << " component " << k;
  }
}

// lit limits its power to about ±127.9961. c12 asks for 2 to the power 200 and gets 2^127.9961,
// which still fits in a float, where 2^200 would be infinity.
const float kPow2Clamped = std::pow(2.0f, 127.9961f);
// This value lies below the smallest normal float, 2^-126, where fewer mantissa bits remain, so
// its row has a wider tolerance than the high one.
const float kPow2ClampedNeg = std::pow(2.0f, -127.9961f);

// Components the body does not write show the output default (0, 0, 0, 1), hence {0, 13.5, 0, 1}
// for the masked dp4. For m4x4, (1, 2, 3, 4) times c4 is 1 + 4 + 9 + 16 = 30. expp of -1.5 gives
// 2^-2 = 0.25, the fraction 0.5 above the floor -2, and 2^-1.5. logp drops the sign: 3 is 1.5 *
// 2^1, so x is 1 and y is 1.5. Rows that write into their own source require all operands to be
// read before any component is stored.
INSTANTIATE_TEST_SUITE_P(
    Table, InstructionTest,
    ::testing::Values(
        Case{"mov", "mov oT0, r0", {1, 2, 3, 4}}, Case{"add", "add oT0, r0, r1", {3, 1, 3.5f, 7}},
        Case{"sub", "sub oT0, r0, r1", {-1, 3, 2.5f, 1}}, Case{"mul", "mul oT0, r0, r1", {2, -2, 1.5f, 12}},
        Case{"mad", "mad oT0, r0, r1, c1", {3, 0, 4.5f, 16}},
        Case{"dp3", "dp3 oT0, r0, r1", {1.5f, 1.5f, 1.5f, 1.5f}},
        Case{"dp4", "dp4 oT0, r0, r1", {13.5f, 13.5f, 13.5f, 13.5f}},
        Case{"dp4 masked", "dp4 oT0.y, r0, r1", {0, 13.5f, 0, 1}},
        Case{"min", "min oT0, r0, r1", {1, -1, 0.5f, 3}}, Case{"max", "max oT0, r0, r1", {2, 2, 3, 4}},
        Case{"slt", "slt oT0, r0, r1", {1, 0, 0, 0}}, Case{"sge", "sge oT0, r0, r1", {0, 1, 1, 1}},
        Case{"slt equal", "slt oT0, r0, r0", {0, 0, 0, 0}},
        Case{"sge equal", "sge oT0, r0, r0", {1, 1, 1, 1}},
        Case{"rcp", "rcp oT0, r0.w", {0.25f, 0.25f, 0.25f, 0.25f}},
        Case{"rcp reads w without swizzle", "rcp oT0, r1", {1 / 3.0f, 1 / 3.0f, 1 / 3.0f, 1 / 3.0f}},
        Case{"rcp of 0", "rcp oT0, c0.x", {kInf, kInf, kInf, kInf}},
        Case{"rcp of -0", "rcp oT0, -c0.x", {kInf, kInf, kInf, kInf}},
        Case{"rcp of 1", "rcp oT0, c0.w", {1, 1, 1, 1}},
        Case{"rsq", "rsq oT0, r0.w", {0.5f, 0.5f, 0.5f, 0.5f}},
        Case{"rsq of 0", "rsq oT0, c0.x", {kInf, kInf, kInf, kInf}},
        Case{"rsq of negative", "rsq oT0, c3.x", {0.5f, 0.5f, 0.5f, 0.5f}},
        Case{"rsq of 1", "rsq oT0, -r1.y", {1, 1, 1, 1}}, Case{"exp", "exp oT0, c3.z", {256, 256, 256, 256}},
        Case{"exp fraction", "exp oT0, c3.w", {5.656854f, 5.656854f, 5.656854f, 5.656854f}, 1e-6f},
        Case{"log", "log oT0, c3.z", {3, 3, 3, 3}}, Case{"log of negative", "log oT0, c3.x", {2, 2, 2, 2}},
        Case{"log of 0", "log oT0, c0.x", {-kInf, -kInf, -kInf, -kInf}},
        Case{"expp", "expp oT0, c3.w", {4, 0.5f, 5.656854f, 1}, 1e-4f},
        Case{"expp negative", "expp oT0, c3.x", {0.0625f, 0, 0.0625f, 1}},
        Case{"expp of -1.5", "mul r2, c2.w, c2.x\nexpp oT0, r2.x", {0.25f, 0.5f, 0.35355339f, 1}, 1e-4f},
        Case{"logp", "logp oT0, c3.z", {3, 1, 3, 1}},
        Case{"logp of negative", "logp oT0, c2.w", {1, 1.5f, 1.5849625f, 1}, 1e-4f},
        Case{"logp of 0", "logp oT0, c0.x", {-kInf, 1, -kInf, 1}},
        Case{"frc of negatives", "frc oT0, c8", {0.75f, 0.75f, 0, 0.5f}},
        Case{"frc xy", "frc oT0.xy, c8", {0.75f, 0.75f, 0, 1}},
        Case{"lit", "lit oT0, c9", {1, 0.5f, 0.0625f, 1}},
        Case{"lit x not positive", "lit oT0, c10", {1, 0, 0, 1}},
        Case{"lit y not positive", "lit oT0, c11", {1, 0.5f, 0, 1}},
        Case{"lit power clamped high", "lit oT0, c12", {1, 0.5f, kPow2Clamped, 1}, 1e-6f},
        Case{"lit power clamped low", "lit oT0, c13", {1, 0.5f, kPow2ClampedNeg, 1}, 1e-3f},
        Case{"dst", "dst oT0, r0, r1", {1, -2, 3, 3}}, Case{"m4x4", "m4x4 oT0, r0, c4", {30, 70, 110, 150}},
        Case{"m4x3", "m4x3 oT0.xyz, r0, c4", {30, 70, 110, 1}},
        Case{"m3x4", "m3x4 oT0, r0, c4", {14, 38, 62, 86}},
        Case{"m3x3", "m3x3 oT0.xyz, r0, c4", {14, 38, 62, 1}},
        Case{"m3x2", "m3x2 oT0.xy, r0, c4", {14, 38, 0, 1}},
        Case{"m4x4 of temporaries",
             "mov r4, c4\nmov r5, c5\nmov r6, c6\nmov r7, c7\nm4x4 oT0, r0, r4",
             {30, 70, 110, 150}},
        // Swizzles, masks and negation.
        Case{"mask and swizzle", "mov oT0.xz, r0.wzyx", {4, 0, 2, 1}},
        Case{"replicate", "mov oT0, r0.y", {2, 2, 2, 2}},
        Case{"short swizzle repeats its last", "mov oT0, r0.xz", {1, 3, 3, 3}},
        Case{"colour names", "mov oT0, r0.abgr", {4, 3, 2, 1}},
        Case{"negate", "mov oT0, -r0.zyxw", {-3, -2, -1, -4}},
        Case{"negate constant", "mov oT0, -c1", {-1, -2, -3, -4}},
        Case{"negate constant replicate", "add oT0, r0, -c1.w", {-3, -2, -1, 0}},
        Case{"negate input", "mul oT0, -v0.x, c1", {-1, -2, -3, -4}},
        Case{"swap through itself", "add r0.xy, r0.yx, c0\nmov oT0, r0", {2, 1, 3, 4}},
        Case{"overlapping read", "mul r0.yzw, r0.xxyz, r0\nmov oT0, r0", {1, 2, 6, 12}},
        Case{"matrix into its source", "m4x4 r0, r0, c4\nmov oT0, r0", {30, 70, 110, 150}},
        Case{"dst into its source", "dst r0, r0, r1\nmov oT0, r0", {1, -2, 3, 3}},
        Case{"lit into its source", "mov r0, c9\nlit r0, r0\nmov oT0, r0", {1, 0.5f, 0.0625f, 1}},
        Case{"rcp in place", "rcp r0.w, r0.w\nmov oT0, r0", {1, 2, 3, 0.25f}},
        Case{"dp3 replicated into its source", "dp3 r0.xw, r0, r0\nmov oT0, r0", {14, 2, 3, 14}},
        Case{"def", "def c20, 1, -2, 0.5, 1e2\nmov oT0, c20", {1, -2, 0.5f, 100}},
        Case{"def replaces the register's value", "def c1, 9, 8, 7, 6\nmov oT0, c1", {9, 8, 7, 6}}),
    [](const ::testing::TestParamInfo<Case>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, and they must be
      // unique. Two row names that differ only in punctuation would collide, while "rcp of 0" and
      // "rcp of -0" stay apart through the extra underscore.
      std::string name;
      // The cast is needed because isalnum is undefined for negative char values.
      for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// The partial-precision forms give about ten bits: the low mantissa bits of z are clear.
TEST(InstructionPrecisionTest, ExppAndLogpZIsReducedPrecision) {
  vstest::Harness h;
  h.SetConstant(0, {0, 0, 0, 2.3f});
  h.SetConstant(1, {0, 0, 0, 7.7f});
  const Vec4 e = h.RunOne("vs.1.1\nexpp oT0, c0.w\n", {});
  const Vec4 l = h.RunOne("vs.1.1\nlogp oT0, c1.w\n", {});
  uint32_t bits;
  // Copying the bytes gives the float's bit pattern without breaking the aliasing rules.
  std::memcpy(&bits, &e[2], 4);
  EXPECT_EQ(bits & 0xFFu, 0u);
  EXPECT_NEAR(e[2], std::exp2(2.3f), std::exp2(2.3f) * (1.0f / 1024));
  std::memcpy(&bits, &l[2], 4);
  EXPECT_EQ(bits & 0xFFu, 0u);
  // The bound here is absolute, while the one for expp scales with the result.
  EXPECT_NEAR(l[2], std::log2(7.7f), 1.0f / 1024);
  // 7.7 is 1.925 * 2^2, so logp gives the exponent 2 in x and the mantissa 1.925 in y; neither
  // goes through the reduced precision of z.
  EXPECT_EQ(l[0], 2.0f);
  EXPECT_FLOAT_EQ(l[1], 7.7f / 4);
}

}  // namespace
