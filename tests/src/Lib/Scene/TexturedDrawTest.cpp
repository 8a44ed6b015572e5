// End to end on the software device's pixels: textured sprites built by a primitive node and by a
// vertex-array node go through the packet builder, DMA channel 1, the VIF1 walker, the micro-program
// emulation and the GS walker, and show the texels of their TIM2 pictures.
#include "../HiG/TextureDrawEnv.h"
#include "Lib/HiG/HiMicroState.h"
#include "Lib/HiP/HiPlugMicro.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/PrimitiveNode.h"
#include "Lib/Scene/VertexArrayNode.h"
#include "win32/time.h"

namespace {

constexpr std::uint32_t kRed = 0x800000FFu, kBlue = 0x80FF0000u, kGreen = 0x8000FF00u;

class TexturedDraw : public TextureDrawEnv {
 protected:
  // Left half red, right half blue, 32-bit texels.
  static fixtures::Tim2Picture Direct() {
    fixtures::Tim2Picture s = fixtures::Tim2Direct32(8, 8);
    s.data = {Pixels32(8, 8, [](int x, int) { return x < 4 ? kRed : kBlue; })};
    return s;
  }
  // Left half index 1 (red), right half index 2 (green), 8-bit with a 256-colour 32-bit CLUT.
  static fixtures::Tim2Picture Indexed() {
    fixtures::Tim2Picture s = fixtures::Tim2Indexed8(16, 16);
    s.data = {fixtures::Bytes()};
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) s.data[0].push_back(x < 8 ? 1 : 2);
    s.clut.assign(256 * 4, 0);
    std::memcpy(&s.clut[4], &kRed, 4);
    std::memcpy(&s.clut[8], &kGreen, 4);
    return s;
  }
  static bool Mostly(std::uint32_t rgb, int channel) {
    const std::uint32_t c[3] = {rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF};
    for (int k = 0; k < 3; ++k) {
      if (k == channel ? c[k] < 0x60 : c[k] > 0x20) return false;
    }
    return true;
  }
};

// A primitive-node sprite over (120, 140)-(220, 240) with the whole picture: the left half of the
// sprite shows the left texels, the right half the right ones.
TEST_F(TexturedDraw, PrimitiveNodeSpriteShowsItsTexels) {
  struct Row {
    fixtures::Tim2Picture desc;
    int right;  // channel of the right half: 2 blue, 1 green
  } rows[] = {{Direct(), 2}, {Indexed(), 1}};
  for (const Row& r : rows) {
    win32::TestClock clock;
    Frame();
    TexRecord* record = Record(r.desc);
    CPrimitiveNode sprite;
    sprite.Setup(1, 6);
    sprite.SetTexture(record);
    const float corners[2][3] = {{-200, -100, 256}, {-100, 0, 256}};
    const float st[2][2] = {{0, 0}, {1, 1}};
    for (std::uint32_t i = 0; i < 2; ++i) sprite.SetXYZ(i, corners[i]), sprite.SetUV(i, st[i]);
    sprite.SetColorAll(0xFFFFFFFF);
    sprite.Draw();
    Frame();
    EXPECT_EQ(record->gsState, 8u);
    EXPECT_TRUE(Mostly(Rgb(130, 190), 0)) << std::hex << Rgb(130, 190);
    EXPECT_TRUE(Mostly(Rgb(210, 190), r.right)) << std::hex << Rgb(210, 190);
    EXPECT_EQ(Rgb(230, 190), 0x000000u);
    EXPECT_TRUE(Errors().empty());
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
  }
}

// A vertex-array sprite, rebuilt every frame or built once, drawn by the "micro_vertexarray" program
// through its vertex shader (a pass-through here: positions are in clip space).
TEST_F(TexturedDraw, VertexArraySpriteShowsItsTexels) {
  for (bool isStatic : {false, true}) {
    win32::TestClock clock;
    HiPMicro_SetLastId(-1);
    Frame();
    TexRecord* record = Record(Direct());
    CVertexArrayNode* node = GAME_NEW CVertexArrayNode;
    node->SetTexture(record);
    node->SetupSingle(1, 6, isStatic);
    const float corners[2][4] = {{-0.25f, 0.25f, 0.5f, 1.0f}, {0.25f, -0.25f, 0.5f, 1.0f}};
    const float st[2][2] = {{0, 0}, {1, 1}};
    for (std::uint32_t i = 0; i < 2; ++i) node->SetXYZ(i, corners[i]), node->SetUV(i, st[i]);
    node->SetColorAll(255, 255, 255, 128);
    node->Draw();
    Frame();
    EXPECT_EQ(record->gsState, 8u);
    EXPECT_TRUE(Mostly(Rgb(250, 240), 0)) << isStatic << std::hex << " " << Rgb(250, 240);
    EXPECT_TRUE(Mostly(Rgb(390, 240), 2)) << isStatic << std::hex << " " << Rgb(390, 240);
    EXPECT_EQ(Rgb(230, 240), 0x000000u);
    EXPECT_TRUE(Errors().empty());
    delete node;
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
  }
}

}  // namespace
