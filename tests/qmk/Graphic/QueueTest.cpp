#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <string>
#include <vector>

#include "GraphicQueueProbe.h"
#include "GraphicFixture.h"

namespace {

constexpr D3DCOLOR kRed = 0xFFFF0000;
constexpr D3DCOLOR kGreen = 0xFF00FF00;

class QueueTest : public GraphicTest {
 protected:
  void SetUp() override {
    GraphicTest::SetUp();
    Start();
    // 2D drawing as the GS emulation leaves it: no depth test of its own in these cases.
    ASSERT_EQ(CGraphic::m_pD3DD->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
    ClearTo(0x000000);
    TakeCalls();
  }
  // Queues the two corners of a sprite and completes it.
  static void QueueSprite(float x0, float y0, float x1, float y1, D3DCOLOR color, float z = 0.5f) {
    CGraphicQueueProbe::Slots()[0] = {x0, y0, 0.0f, 1.0f, 0xFF123456, 0.25f, 0.5f};
    CGraphicQueueProbe::Slots()[3] = {x1, y1, z, 1.0f, color, 0.75f, 1.0f};
    CGraphicQueueProbe::Slots()[1] = CGraphicQueueProbe::Slots()[2] = {-1, -1, -1, -1, 0, 9.0f, 9.0f};
    CGraphicQueueProbe::Count() = 4;
    CGraphic::ExpandSprite();
    CGraphicQueueProbe::Primitive() = D3DPT_TRIANGLESTRIP;
  }
};

// The queue is one DrawPrimitiveUP whose primitive count follows the type; culling off first.
TEST_F(QueueTest, PrimitiveCountsByType) {
  struct Row {
    D3DPRIMITIVETYPE type;
    int n;
    const char* call;
  } rows[] = {{D3DPT_TRIANGLESTRIP, 4, "DrawPrimitiveUP(5, 2, 28)"},
              {D3DPT_TRIANGLELIST, 7, "DrawPrimitiveUP(4, 2, 28)"},
              {D3DPT_POINTLIST, 5, "DrawPrimitiveUP(1, 5, 28)"},
              {D3DPT_LINELIST, 7, "DrawPrimitiveUP(2, 3, 28)"},
              {D3DPT_LINESTRIP, 4, "DrawPrimitiveUP(3, 3, 28)"},
              {D3DPT_TRIANGLEFAN, 5, "DrawPrimitiveUP(6, 3, 28)"}};
  for (const Row& row : rows) {
    CGraphicQueueProbe::Primitive() = row.type;
    CGraphicQueueProbe::Count() = row.n;
    ASSERT_TRUE(CGraphic::DrawQueue(false));
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"SetRenderState(D3DRS_CULLMODE, 1)",
                                                     "SetVertexShader(0x144)", row.call}));
  }
  // Too few vertices for one primitive: nothing is drawn.
  CGraphicQueueProbe::Count() = 1;
  ASSERT_TRUE(CGraphic::DrawQueue(false));
  EXPECT_TRUE(TakeCalls("DrawPrimitiveUP").empty());
}

TEST_F(QueueTest, SpriteCornersBecomeARectangle) {
  QueueSprite(10, 20, 110, 70, kGreen);
  const VSVERTEX2D* v = CGraphicQueueProbe::Slots();
  const float xy[4][2] = {{10, 20}, {110, 20}, {10, 70}, {110, 70}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v[i].x, xy[i][0]) << i;
    EXPECT_EQ(v[i].y, xy[i][1]) << i;
    EXPECT_EQ(v[i].z, 0.5f) << i;
    EXPECT_EQ(v[i].diffuse, kGreen) << i;
  }
  // Without a bound texture the coordinates of the new corners are not touched.
  EXPECT_EQ(v[1].u, 9.0f);
  ASSERT_TRUE(CGraphic::DrawQueue(false));
  EXPECT_EQ(Pixel(10, 20), 0x00FF00u);
  EXPECT_EQ(Pixel(109, 69), 0x00FF00u);
  EXPECT_EQ(Pixel(110, 69), 0x000000u);
  EXPECT_EQ(Pixel(109, 70), 0x000000u);
  EXPECT_EQ(Pixel(9, 20), 0x000000u);

  CGraphic::m_nTexBlock = 0x100;
  QueueSprite(10, 20, 110, 70, kGreen);
  EXPECT_EQ(v[1].u, 0.75f);
  EXPECT_EQ(v[1].v, 0.5f);
  EXPECT_EQ(v[2].u, 0.25f);
  EXPECT_EQ(v[2].v, 1.0f);
}

// A sprite drawn with the depth clear leaves depth 1.0 inside its truncated rectangle only.
TEST_F(QueueTest, DepthClearCoversTheSpriteRectangle) {
  ASSERT_EQ(CGraphic::m_pD3DD->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.0f, 0), D3D_OK);
  QueueSprite(10, 20, 110.7f, 70.2f, kRed);
  TakeCalls();
  ASSERT_TRUE(CGraphic::DrawQueue(true));
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{
                             "SetRenderState(D3DRS_CULLMODE, 1)", "SetVertexShader(0x144)",
                             "SetRenderState(D3DRS_ZWRITEENABLE, 0)", "DrawPrimitiveUP(5, 2, 28)",
                             "SetRenderState(D3DRS_ZWRITEENABLE, 1)", "Clear(1, 0x2, 0x00000000, 1, 0)"}));
  // Whatever passes a depth test at 0.5 now shows the cleared rectangle.
  ASSERT_EQ(CGraphic::m_pD3DD->SetRenderState(D3DRS_ZENABLE, TRUE), D3D_OK);
  QueueSprite(0, 0, 640, 480, kGreen);
  ASSERT_TRUE(CGraphic::DrawQueue(false));
  EXPECT_EQ(Pixel(10, 20), 0x00FF00u);
  EXPECT_EQ(Pixel(109, 69), 0x00FF00u);
  EXPECT_NE(Pixel(110, 69), 0x00FF00u);
  EXPECT_NE(Pixel(109, 70), 0x00FF00u);
  EXPECT_NE(Pixel(9, 19), 0x00FF00u);
}

TEST_F(QueueTest, CountsOutsideTheQueueAreRefused) {
  for (std::int32_t n : {-1, 1821}) {
    CGraphicQueueProbe::Count() = n;
    EXPECT_FALSE(CGraphic::DrawQueue(false));
    EXPECT_EQ(TakeLog(),
              std::vector<std::string>{"CGraphic::DrawQueue: m_nVertexCount = " + std::to_string(n) + "\n"});
  }
  EXPECT_TRUE(TakeCalls("DrawPrimitiveUP").empty());
  CGraphicQueueProbe::Count() = 3;
  CGraphicQueueProbe::Slots()[0].x = 7.0f;
  CGraphic::ExpandSprite();
  EXPECT_EQ(CGraphicQueueProbe::Slots()[0].x, 7.0f);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"CGraphic::ExpandSprite: m_nVertexCount = 3\n"});
}

// The textured draw waits for the texture lock that the movie renderer holds while it copies a
// frame; the untextured draw does not take it.
TEST_F(QueueTest, TexturedDrawWaitsForTheTextureLock) {
  QueueSprite(0, 0, 64, 64, kGreen);
  HANDLE held = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE drawn = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::thread holder([&] {
    EnterCriticalSection(&CGraphic::m_csTexture);
    SetEvent(held);
    WaitForSingleObject(release, 10000);
    LeaveCriticalSection(&CGraphic::m_csTexture);
  });
  ASSERT_EQ(WaitForSingleObject(held, 10000), WAIT_OBJECT_0);

  CGraphic::m_nTexBlock = kNoBlock;
  EXPECT_TRUE(CGraphic::DrawQueue(false));  // would hang here if it took the lock

  CGraphic::m_nTexBlock = 0x100;
  std::atomic<bool> result{false};
  std::thread drawer([&] {
    result = CGraphic::DrawQueue(false);
    SetEvent(drawn);
  });
  EXPECT_EQ(WaitForSingleObject(drawn, 200), static_cast<DWORD>(WAIT_TIMEOUT));
  SetEvent(release);
  EXPECT_EQ(WaitForSingleObject(drawn, 10000), WAIT_OBJECT_0);
  drawer.join();
  holder.join();
  EXPECT_TRUE(result);
  EXPECT_EQ(TakeCalls("DrawPrimitiveUP").size(), 2u);
  for (HANDLE h : {held, release, drawn}) CloseHandle(h);
}

}  // namespace
