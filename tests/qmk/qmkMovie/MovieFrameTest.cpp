// Frames copied into the movie texture: every texel compared exactly with the decoded frame it
// came from, in both texture formats and with the texture manager's divisors.
#include <streams.h>

#include <mutex>

#include "MovieWindow.h"

namespace {

const CLSID kRendererId = {0x71771540, 0x2017, 0x11CF, {0xAE, 0x26, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x67}};

// Keeps a copy of every frame the graph hands it: the pictures the texture must show.
class FrameKeeper : public CBaseVideoRenderer {
 public:
  FrameKeeper() : CBaseVideoRenderer(kRendererId, nullptr, nullptr, nullptr) {}
  HRESULT CheckMediaType(const CMediaType* pmt) override {
    return *pmt->Subtype() == MEDIASUBTYPE_RGB24 ? S_OK : E_FAIL;
  }
  HRESULT DoRenderSample(IMediaSample* sample) override {
    BYTE* p = nullptr;
    sample->GetPointer(&p);
    std::lock_guard<std::mutex> hold(lock);
    frames.emplace_back(p, p + sample->GetActualDataLength());
    return S_OK;
  }
  std::mutex lock;
  std::vector<std::vector<BYTE>> frames;
};

// The decoded frames of a clip (bottom-up 24-bit rows), read through a graph of its own.
std::vector<std::vector<BYTE>> DecodedFrames(const char* name, win32::TestClock& clock) {
  CComPtr<IGraphBuilder> graph;
  CComPtr<IMediaControl> control;
  CComPtr<IMediaEvent> event;
  EXPECT_EQ(graph.CoCreateInstance(CLSID_FilterGraph), S_OK);
  auto* keeper = new FrameKeeper;
  keeper->AddRef();
  std::u16string wide(name, name + std::char_traits<char>::length(name));
  EXPECT_EQ(graph->AddFilter(keeper, u"KEEPER"), S_OK);
  EXPECT_EQ(graph->RenderFile(wide.c_str(), nullptr), S_OK);
  graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
  graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&event));
  EXPECT_EQ(control->Run(), S_OK);
  // Every frame falls due and the clip ends; the graph hands each frame over in turn all the same.
  clock.AdvanceMs(kClipMs + kFrameMs);
  LONG code = 0;
  EXPECT_EQ(event->WaitForCompletion(10000, &code), S_OK);
  control->Stop();
  std::vector<std::vector<BYTE>> frames = keeper->frames;
  keeper->Release();
  return frames;
}

struct Layout {
  int videoWidth, videoHeight, pitch;
  int divX, divY;
  D3DFORMAT format;
};

// The texel the renderer must write at (x, y): the frame pixel of every divX-th column of every
// divY-th row, counted from the top of the picture.
std::uint32_t ExpectedTexel(const std::vector<BYTE>& frame, const Layout& l, int x, int y) {
  const BYTE* p =
      frame.data() + static_cast<std::size_t>(l.videoHeight - 1 - y * l.divY) * l.pitch + 3 * x * l.divX;
  const std::uint32_t b = p[0], g = p[1], r = p[2];
  if (l.format == D3DFMT_A8R8G8B8) return 0xFF000000u | r << 16 | g << 8 | b;
  return 0x8000u | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
}

// The frame whose texels the texture holds exactly, or -1. Read under the texture lock, as the
// drawing of the 2D queue does.
int FrameInTexture(const std::vector<std::vector<BYTE>>& frames, const Layout& l) {
  const int w = l.videoWidth / l.divX, h = l.videoHeight / l.divY;
  const int bytes = l.format == D3DFMT_A8R8G8B8 ? 4 : 2;
  std::vector<std::uint32_t> texels;
  EnterCriticalSection(&CGraphic::m_csTexture);
  D3DLOCKED_RECT lr;
  if (g_pMovieTexture->LockRect(0, &lr, nullptr, D3DLOCK_READONLY) == D3D_OK) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const BYTE* t = static_cast<const BYTE*>(lr.pBits) + y * lr.Pitch + x * bytes;
        texels.push_back(bytes == 4 ? t[0] | t[1] << 8 | t[2] << 16 | static_cast<std::uint32_t>(t[3]) << 24
                                    : static_cast<std::uint32_t>(t[0] | t[1] << 8));
      }
    g_pMovieTexture->UnlockRect(0);
  }
  LeaveCriticalSection(&CGraphic::m_csTexture);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    bool same = texels.size() == static_cast<std::size_t>(w * h);
    for (int y = 0; same && y < h; ++y)
      for (int x = 0; same && x < w; ++x) same = texels[y * w + x] == ExpectedTexel(frames[i], l, x, y);
    if (same) return static_cast<int>(i);
  }
  return -1;
}

// Only 24-bit RGB video is taken; other decoder outputs must come through the graph's converter.
TEST(TextureRenderer, AcceptsOnly24BitRgbVideo) {
  struct Row {
    GUID formatType, major, subtype;
    HRESULT expected;
  };
  const GUID kOther = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  const Row rows[] = {
      {FORMAT_VideoInfo, MEDIATYPE_Video, MEDIASUBTYPE_RGB24, S_OK},
      {FORMAT_VideoInfo, MEDIATYPE_Video, MEDIASUBTYPE_RGB32, E_FAIL},
      {FORMAT_VideoInfo, kOther, MEDIASUBTYPE_RGB24, E_FAIL},
      {kOther, MEDIATYPE_Video, MEDIASUBTYPE_RGB24, E_INVALIDARG},
  };
  HRESULT hr = E_FAIL;
  auto* renderer = new CTextureRenderer(nullptr, &hr);
  renderer->AddRef();
  EXPECT_EQ(hr, S_OK);
  for (const Row& row : rows) {
    CMediaType type;
    type.formattype = row.formatType;
    type.majortype = row.major;
    type.subtype = row.subtype;
    EXPECT_EQ(renderer->CheckMediaType(&type), row.expected);
  }
  renderer->Release();
}

using MovieFrameTest = MovieWindow;

TEST_F(MovieFrameTest, EveryFrameLandsInTheTextureTexelForTexel) {
  const std::vector<std::vector<BYTE>> frames = DecodedFrames(kClipName, clock);
  ASSERT_EQ(frames.size(), kClipFrames.size());
  struct Case {
    D3DFORMAT format;
    std::uint32_t maxWidth, maxHeight;
    UINT texWidth, texHeight;
    int divX, divY;
  };
  const Case cases[] = {
      {D3DFMT_A8R8G8B8, 256, 256, 64, 64, 1, 1},
      {D3DFMT_A1R5G5B5, 256, 256, 64, 64, 1, 1},
      {D3DFMT_A8R8G8B8, 16, 32, 16, 32, 4, 2},  // 64 × 48 into 16 × 32: every 4th column, every 2nd row
      {D3DFMT_A1R5G5B5, 32, 16, 32, 16, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format << " " << c.maxWidth << "x" << c.maxHeight);
    const bool fromA8 = c.format == D3DFMT_A8R8G8B8;
    if (!fromA8)  // a device without these formats gets the 1-bit alpha one
      for (D3DFORMAT f : {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4})
        d3d8seam::SetFormatAnswer(0, D3DRTYPE_TEXTURE, f, D3DERR_NOTAVAILABLE);
    CGraphic::m_nMaxTextureWidth = c.maxWidth;
    CGraphic::m_nMaxTextureHeight = c.maxHeight;

    GsTexDesc* tex = OpenMovie(kClipName);
    ASSERT_NE(tex, nullptr);
    ASSERT_EQ(g_nMovieFormat, c.format);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(g_pMovieTexture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, c.texWidth);
    EXPECT_EQ(desc.Height, c.texHeight);
    const TexInfo* info = CGraphic::m_Texture.GetTexInfo(*tex->pTex0 & 0x3FFF);
    ASSERT_EQ(info->nDivX, c.divX);
    ASSERT_EQ(info->nDivY, c.divY);
    const Layout layout{64, 48, 192, c.divX, c.divY, c.format};

    // One step of the clock per frame: the texture holds each frame of the movie in turn, exactly.
    std::vector<int> seen, expected;
    ASSERT_TRUE(PlayFirstFrame());
    seen.push_back(FrameInTexture(frames, layout));
    for (std::size_t i = 1; i < frames.size(); ++i) {
      ASSERT_TRUE(NextFrame()) << i;
      seen.push_back(FrameInTexture(frames, layout));
    }
    for (std::size_t i = 0; i < frames.size(); ++i) expected.push_back(static_cast<int>(i));
    EXPECT_EQ(seen, expected);
    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_EQ(FrameInTexture(frames, layout), static_cast<int>(frames.size()) - 1);
    CloseMovie();
    d3d8seam::ResetAdapter();
  }
}

}  // namespace
