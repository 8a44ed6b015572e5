// The micro programs' parameter rows as the drawing context sends them: the fog row only when it
// changes, and the light, ambient and view rows at their VU1 rows.
#include "Lib/HiG/HiMicroState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "PacketTestEnv.h"

namespace {

class HiMicroState : public PacketTestEnv {
 protected:
  void SetUp() override {
    PacketTestEnv::SetUp();
    // The fog cache outlives a test, so it is emptied here; otherwise a row equal to the last one
    // sent would be skipped and the first size check would fail.
    HiPMicro_ForgetFog();
    HiPMicro_SetLastId(0);
  }
};

TEST_F(HiMicroState, FogRowIsSentOnlyWhenItChanges) {
  const std::uint8_t* from = Half().write;
  HiPMicro_SetFog(10, 110, 1);
  EXPECT_EQ(Half().write - from, 48) << "FLUSH, UNPACK tag, one row";
  const std::uint32_t* row = reinterpret_cast<const std::uint32_t*>(Half().write - 16);
  float scale;
  std::memcpy(&scale, &row[0], 4);
  // For a fog range of 10 to 110 the scale is -1 / (110 - 10) = -0.01.
  EXPECT_FLOAT_EQ(scale, -0.01f);
  EXPECT_EQ(row[2], 1u);
  EXPECT_EQ(row[3], 0x37800080u);
  // The tag starts 32 bytes back, just before the 16-byte row, and the low ten bits of its second
  // code hold the VU1 row.
  EXPECT_EQ(TagAt(Half().write - 32).code[1] & 0x3FFu, 28u);
  from = Half().write;
  HiPMicro_SetFog(10, 110, 1);
  EXPECT_EQ(Half().write, from) << "the cached values send nothing";
  HiPMicro_SetFog(10, 110, 0);
  EXPECT_EQ(Half().write - from, 48);
}

TEST_F(HiMicroState, LightAndViewRows) {
  HiPMicro_SetLightDirections({1, 2, 3, 9}, {4, 5, 6, 9}, {7, 8, 9, 9});
  // The three directions are sent transposed: row 0 holds the x components 1, 4, 7, and the 9s
  // given as w are replaced by 0.
  const float* rows = reinterpret_cast<const float*>(Half().write - 48);
  const float expected[12] = {1, 4, 7, 0, 2, 5, 8, 0, 3, 6, 9, 0};
  for (int k = 0; k < 12; ++k) EXPECT_FLOAT_EQ(rows[k], expected[k]) << k;
  EXPECT_EQ(TagAt(Half().write - 64).code[1] & 0x3FFu, 32u);
  HiPMicro_SetViewDirection({1, 2, 3, 0.5f});
  const float* row = reinterpret_cast<const float*>(Half().write - 16);
  // The direction is sent negated, so 1 becomes -1 and 3 becomes -3, but w stays 0.5.
  EXPECT_FLOAT_EQ(row[0], -1.0f);
  EXPECT_FLOAT_EQ(row[2], -3.0f);
  EXPECT_FLOAT_EQ(row[3], 0.5f);
  EXPECT_EQ(TagAt(Half().write - 32).code[1] & 0x3FFu, 31u);
  HiPMicro_SetAmbient({0.1f, 0.2f, 0.3f, 0});
  EXPECT_EQ(TagAt(Half().write - 32).code[1] & 0x3FFu, 43u);
  HiPMicro_SetLightColours({}, {}, {});
  EXPECT_EQ(TagAt(Half().write - 64).code[1] & 0x3FFu, 40u);
}

}  // namespace
