/*
 * Tests playing a movie file through a DirectShow filter graph, with a renderer of the test's own
 * that records the colours and start time of each frame. The fixture writes a short clip of known
 * colours; a test calls Build to create the graph and add the renderer, then renders a file and
 * runs the graph. Movie time comes from a test clock that moves when the test advances it, while
 * waits in real time give the graph's own work a chance to catch up. Completion is learned from
 * WaitForCompletion, and at the end the count of live renderers must be back at 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include <dshowseam.h>
#include <dsound/Mixer.h>
#include <streams.h>

#include "fixtures/MovieClip.h"
#include "ScratchFolder.h"
#include "Watchdog.h"

namespace {

using fixtures::ClipColour;
using fixtures::ClipFrame;

const CLSID kRendererId = {0x71771540, 0x2017, 0x11CF, {0xAE, 0x26, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x67}};

struct Seen {
  ClipColour bottom;  // first row of the buffer
  ClipColour top;     // last row
  REFERENCE_TIME start;
};

// A renderer that keeps the colours of every frame it is handed.
class TestRenderer : public CBaseVideoRenderer {
 public:
  TestRenderer(std::vector<GUID> accepted, std::atomic<int>* alive, HRESULT setResult = S_OK)
      : CBaseVideoRenderer(kRendererId, nullptr, nullptr, &m_ctorResult),
        m_accepted(std::move(accepted)),
        m_alive(alive),
        m_setResult(setResult) {
    // The shared count outlives the renderer and so can prove that the graph has given up its
    // references.
    if (m_alive) ++*m_alive;
  }
  ~TestRenderer() override {
    if (m_alive) --*m_alive;
  }

  HRESULT CheckMediaType(const CMediaType* pmt) override {
    if (!(*pmt->FormatType() == FORMAT_VideoInfo)) return E_INVALIDARG;
    if (!(*pmt->Type() == MEDIATYPE_Video)) return E_FAIL;
    // An empty list refuses every subtype, which is how a test gets a renderer that takes no RGB.
    for (const GUID& g : m_accepted)
      if (*pmt->Subtype() == g) return S_OK;
    return E_FAIL;
  }
  HRESULT SetMediaType(const CMediaType* pmt) override {
    const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(pmt->Format());
    width = info->bmiHeader.biWidth;
    height = info->bmiHeader.biHeight;
    bytesPerPixel = info->bmiHeader.biBitCount / 8;
    // Rows are padded to a multiple of 4 bytes: 64 pixels of 3 bytes need no padding (192), while
    // 5 pixels would go from 15 to 16.
    pitch = (width * bytesPerPixel + 3) & ~3;
    return m_setResult;
  }
  HRESULT DoRenderSample(IMediaSample* sample) override {
    BYTE* p = nullptr;
    EXPECT_EQ(S_OK, sample->GetPointer(&p));
    EXPECT_EQ(pitch * height, sample->GetActualDataLength());
    Seen s{};
    // Samples pixel 2 of the first and last rows. The last row starts at (48 - 1) x 192 = 9024 in
    // the 24-bit case, and bytes are stored blue, green, red, so index 2 is red.
    const BYTE* bottom = p + 2 * bytesPerPixel;
    const BYTE* top = p + static_cast<size_t>(height - 1) * pitch + 2 * bytesPerPixel;
    s.bottom = {bottom[2], bottom[1], bottom[0]};
    s.top = {top[2], top[1], top[0]};
    REFERENCE_TIME end = 0;
    sample->GetTime(&s.start, &end);
    // Frames can be delivered on another thread while a test asks for Count, so the two share the
    // lock.
    std::lock_guard<std::mutex> hold(lock);
    frames.push_back(s);
    return S_OK;
  }
  size_t Count() {
    std::lock_guard<std::mutex> hold(lock);
    return frames.size();
  }

  int width = 0, height = 0, bytesPerPixel = 0, pitch = 0;
  std::mutex lock;
  std::vector<Seen> frames;

 private:
  HRESULT m_ctorResult = E_FAIL;
  std::vector<GUID> m_accepted;
  std::atomic<int>* m_alive;
  HRESULT m_setResult;
};

std::u16string Wide(const std::string& s) {
  // A length of -1 includes the final null, so "a.mpg" gives n = 6 and the string ends with a null
  // of its own; Render passes it on by c_str().
  int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
  std::u16string w(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, w.data(), n);
  return w;
}

bool Near(ClipColour a, ClipColour b) {
  // The lossy video codec shifts colours a little: 243 for 255 passes, 242 does not.
  return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
}

// The eight top colours are all different, and so are the eight bottom ones, so a lost, repeated
// or misplaced frame shows. At 0.04 s each they last 0.32 s.
const std::vector<ClipFrame> kFrames = {
    {{255, 0, 0}, {0, 0, 255}},     {{0, 255, 0}, {255, 255, 255}},   {{0, 0, 255}, {0, 0, 0}},
    {{255, 255, 0}, {0, 255, 255}}, {{255, 0, 255}, {128, 128, 128}}, {{0, 0, 0}, {255, 0, 0}},
    {{255, 255, 255}, {0, 255, 0}}, {{128, 128, 128}, {255, 255, 0}},
};

// A graph with the test renderer added, and the interfaces the program asks of it. The graph runs
// on the test's clock, which moves only when the test advances it.
class FilterGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(S_OK, CoInitialize(nullptr));
    fixtures::MovieClipParams params;
    params.frames = kFrames;
    clip = (folder / "opening.mpg").string();
    ASSERT_TRUE(fixtures::WriteMovieClip(clip, params));
  }
  void TearDown() override {
    // The graph and the test's own reference must go before the count is checked, and COM is shut
    // down after the last interface.
    Release();
    EXPECT_EQ(0, alive.load());
    CoUninitialize();
  }
  void Build(std::vector<GUID> accepted = {MEDIASUBTYPE_RGB24}, HRESULT setResult = S_OK) {
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IGraphBuilder,
                                     reinterpret_cast<void**>(&gb)));
    renderer = new TestRenderer(std::move(accepted), &alive, setResult);
    // This reference belongs to the test, which reads the recorded frames whatever the graph does
    // with its own.
    renderer->AddRef();
    ASSERT_EQ(S_OK, gb->AddFilter(renderer, u"TEXTURERENDERER"));
    ASSERT_EQ(S_OK, gb->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&mc)));
    ASSERT_EQ(S_OK, gb->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&me)));
    ASSERT_EQ(S_OK, gb->QueryInterface(IID_IMediaPosition, reinterpret_cast<void**>(&mp)));
    ASSERT_EQ(S_OK, gb->QueryInterface(IID_IBasicAudio, reinterpret_cast<void**>(&ba)));
  }
  HRESULT Render(const std::string& path) { return gb->RenderFile(Wide(path).c_str(), nullptr); }
  // Advances the clock in steps of stepMs until the graph reports completion (at most limitMs of
  // movie time); the completion code, or 0 when it never came.
  LONG PlayToTheEnd(DWORD stepMs = 20, DWORD limitMs = 10000) {
    LONG code = 0;
    for (DWORD played = 0; played <= limitMs; played += stepMs) {
      // Waits up to 2 ms of real time before each step of movie time, so that the graph's work can
      // keep up with the clock.
      if (me->WaitForCompletion(2, &code) == S_OK) return code;
      clock.AdvanceMs(stepMs);
    }
    return 0;
  }
  double Position() {
    REFTIME t = -1;
    EXPECT_EQ(S_OK, mp->get_CurrentPosition(&t));
    return t;
  }
  void Release() {
    // Stops the graph before its interfaces go. Each pointer is set to null afterwards, so
    // TearDown can call this again after a test has done so.
    if (mc) mc->Stop();
    for (IUnknown** p : {reinterpret_cast<IUnknown**>(&mc), reinterpret_cast<IUnknown**>(&me),
                         reinterpret_cast<IUnknown**>(&mp), reinterpret_cast<IUnknown**>(&ba),
                         reinterpret_cast<IUnknown**>(&gb)}) {
      if (*p) (*p)->Release();
      *p = nullptr;
    }
    if (renderer) renderer->Release();
    renderer = nullptr;
  }

  win32::TestClock clock;
  support::ScratchFolder folder;
  std::string clip;
  std::atomic<int> alive{0};
  IGraphBuilder* gb = nullptr;
  IMediaControl* mc = nullptr;
  IMediaEvent* me = nullptr;
  IMediaPosition* mp = nullptr;
  IBasicAudio* ba = nullptr;
  TestRenderer* renderer = nullptr;
};

TEST_F(FilterGraphTest, PlaysEveryFrameInOrderBottomUpAndCompletes) {
  Build();
  ASSERT_EQ(S_OK, Render(clip));
  EXPECT_EQ(64, renderer->width);
  EXPECT_EQ(48, renderer->height);  // positive: rows bottom-up
  EXPECT_EQ(3, renderer->bytesPerPixel);
  EXPECT_EQ(0, renderer->Count());  // nothing is drawn before the graph runs
  EXPECT_DOUBLE_EQ(0.0, Position());

  ASSERT_EQ(S_OK, mc->Run());
  LONG code = PlayToTheEnd();
  EXPECT_EQ(EC_COMPLETE, code);
  ASSERT_EQ(kFrames.size(), renderer->frames.size());
  for (size_t i = 0; i < kFrames.size(); ++i) {
    const Seen& s = renderer->frames[i];
    EXPECT_TRUE(Near(kFrames[i].top, s.top)) << "frame " << i;
    EXPECT_TRUE(Near(kFrames[i].bottom, s.bottom)) << "frame " << i;
    // Frame 3 is due at 1,200,000 units of 100 ns, or 0.12 s; the tolerance is 0.1 ms.
    EXPECT_NEAR(i * 400000.0, static_cast<double>(s.start), 1000.0) << "frame " << i;  // 1/25 s apart
  }
  EXPECT_NEAR(0.32, Position(), 0.001);  // the end of the last frame
  REFTIME duration = 0;
  EXPECT_EQ(S_OK, mp->get_Duration(&duration));
  EXPECT_NEAR(0.32, duration, 0.001);
  // Completion stays reported while the graph runs.
  code = 0;
  EXPECT_EQ(S_OK, me->WaitForCompletion(0, &code));
  EXPECT_EQ(EC_COMPLETE, code);
}

TEST_F(FilterGraphTest, FramesArriveAtTheirPresentationTime) {
  Build();
  ASSERT_EQ(S_OK, Render(clip));
  ASSERT_EQ(S_OK, mc->Run());
  // At 0 only the first picture is due, however long the test waits.
  ASSERT_TRUE(WaitUntil([&] { return renderer->Count() == 1; }));
  // The test clock stands still during this sleep, so a graph that played by real time would draw
  // a second picture.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(1u, renderer->Count());
  LONG code = -1;
  // A wait that runs out also overwrites the code with 0, hence the -1 before it.
  EXPECT_EQ(E_ABORT, me->WaitForCompletion(0, &code));
  EXPECT_EQ(0, code);
  // 0.1 s on, the pictures of 0, 0.04 and 0.08 are shown; 0.32 s of movie is not over yet.
  clock.AdvanceMs(100);
  ASSERT_TRUE(WaitUntil([&] { return renderer->Count() == 3; }));
  EXPECT_NEAR(0.1, Position(), 1e-6);
  EXPECT_EQ(E_ABORT, me->WaitForCompletion(0, &code));
  // At the end of the last picture the movie completes.
  clock.AdvanceMs(230);
  // 100 + 230 = 330 ms, just past the end at 320 ms.
  EXPECT_EQ(S_OK, me->WaitForCompletion(5000, &code));
  EXPECT_EQ(kFrames.size(), renderer->Count());
}

TEST_F(FilterGraphTest, PauseHoldsTheClockAndStopKeepsThePosition) {
  Build();
  ASSERT_EQ(S_OK, Render(clip));
  LONG code = -1;
  EXPECT_EQ(VFW_E_WRONG_STATE, me->WaitForCompletion(0, &code));  // stopped
  ASSERT_EQ(S_OK, mc->Run());
  // At 50 ms the pictures of 0 and 40 ms are due and that of 80 ms is not.
  clock.AdvanceMs(50);
  ASSERT_TRUE(WaitUntil([&] { return renderer->Count() == 2; }));
  ASSERT_EQ(S_OK, mc->Pause());
  EXPECT_EQ(VFW_E_WRONG_STATE, me->WaitForCompletion(0, &code));
  size_t shown = renderer->Count();
  double held = Position();
  // Clock time that passes during the pause must not count: the position stays at 0.05 s and no
  // frame is added.
  clock.AdvanceMs(150);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(shown, renderer->Count());
  EXPECT_DOUBLE_EQ(held, Position());

  EXPECT_NEAR(0.05, held, 1e-6);
  ASSERT_EQ(S_OK, mc->Stop());
  EXPECT_DOUBLE_EQ(held, Position());
  // Run goes on from the kept position; starting over would show the first frames twice and exceed
  // eight.
  ASSERT_EQ(S_OK, mc->Run());
  EXPECT_EQ(EC_COMPLETE, PlayToTheEnd());
  // Every frame exactly once, in order, across the pause and the stop.
  ASSERT_EQ(kFrames.size(), renderer->frames.size());
  for (size_t i = 0; i < kFrames.size(); ++i) EXPECT_TRUE(Near(kFrames[i].top, renderer->frames[i].top)) << i;
}

TEST_F(FilterGraphTest, ARendererOfOnly32BitRgbGetsConvertedFrames) {
  Build({MEDIASUBTYPE_RGB32});
  ASSERT_EQ(S_OK, Render(clip));
  EXPECT_EQ(4, renderer->bytesPerPixel);
  ASSERT_EQ(S_OK, mc->Run());
  ASSERT_EQ(EC_COMPLETE, PlayToTheEnd());
  ASSERT_EQ(kFrames.size(), renderer->frames.size());
  EXPECT_TRUE(Near(kFrames[3].bottom, renderer->frames[3].bottom));
}

TEST_F(FilterGraphTest, RenderFileFailsCleanly) {
  std::string garbage = (folder / "broken.mpg").string();
  {
    std::ofstream out(garbage, std::ios::binary);
    for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919) >> 3));
  }
  std::string empty = (folder / "empty.mpg").string();
  std::ofstream(empty, std::ios::binary).close();
  struct Case {
    const char* what;
    std::string path;
    std::vector<GUID> accepted;
    HRESULT setResult;
    HRESULT expected;  // S_OK: any failure
  };
  const Case cases[] = {
      {"missing file", (folder / "missing.mpg").string(), {MEDIASUBTYPE_RGB24}, S_OK, HRESULT_FILE_NOT_FOUND},
      {"undecodable file", garbage, {MEDIASUBTYPE_RGB24}, S_OK, S_OK},
      {"empty file", empty, {MEDIASUBTYPE_RGB24}, S_OK, S_OK},
      {"renderer takes no RGB", clip, {}, S_OK, VFW_E_CANNOT_CONNECT},
      {"renderer's set-up fails",
       clip,
       {MEDIASUBTYPE_RGB24},
       VFW_E_TYPE_NOT_ACCEPTED,
       VFW_E_TYPE_NOT_ACCEPTED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(c.accepted, c.setResult);
    HRESULT hr = Render(c.path);
    EXPECT_TRUE(FAILED(hr));
    if (c.expected != S_OK) {
      EXPECT_EQ(c.expected, hr);
    }
    EXPECT_EQ(VFW_E_WRONG_STATE, mc->Run());
    // Build overwrites the pointers, so each case has to release its graph first.
    Release();
    EXPECT_EQ(0, alive.load());  // the graph let go of the renderer
  }
}

TEST_F(FilterGraphTest, SoundIsDecodedWithTheGraphVolume) {
  std::mutex lock;
  int frames = 0;
  int rate = 0;
  // 1 is outside the allowed range of -10000 to 0, so it shows if the sink is never called.
  LONG volume = 1;
  dshow::SetAudioSink([&](const std::int16_t*, int n, int r, LONG v) {
    std::lock_guard<std::mutex> hold(lock);
    frames += n;
    rate = r;
    volume = v;
  });
  Build();
  ASSERT_EQ(S_OK, Render(clip));
  EXPECT_EQ(E_INVALIDARG, ba->put_Volume(1));
  EXPECT_EQ(E_INVALIDARG, ba->put_Volume(-10001));
  // Volume is in hundredths of a decibel: -602 is -6.02 dB, about half the amplitude.
  ASSERT_EQ(S_OK, ba->put_Volume(-602));
  ASSERT_EQ(S_OK, mc->Run());
  ASSERT_EQ(EC_COMPLETE, PlayToTheEnd());
  mc->Stop();
  // The sink refers to local variables, so it is removed before they go out of scope.
  dshow::SetAudioSink(nullptr);
  std::lock_guard<std::mutex> hold(lock);
  EXPECT_EQ(44100, rate);
  EXPECT_EQ(-602, volume);
  // 4,410 frames is a tenth of a second, enough to prove that sound flowed without fixing the
  // exact amount.
  EXPECT_GT(frames, 44100 / 10);
}

// Without a sink the sound plays through the DirectSound substitute at the graph's volume, mixed
// here by hand; once the movie has completed the looping buffer is silent, not repeating itself.
TEST_F(FilterGraphTest, SoundPlaysThroughTheMixerAndFallsSilentAtTheEnd) {
  dsound::SetManualMode(true);
  fixtures::MovieClipParams params;
  for (int i = 0; i < 5; ++i) params.frames.insert(params.frames.end(), kFrames.begin(), kFrames.end());
  const std::string longer = (folder / "longer.mpg").string();
  ASSERT_TRUE(fixtures::WriteMovieClip(longer, params));
  Build();
  ASSERT_EQ(S_OK, Render(longer));
  ASSERT_EQ(S_OK, ba->put_Volume(-602));
  ASSERT_EQ(S_OK, mc->Run());
  // 480 stereo frames are 960 values; for 10 ms that means 48,000 frames a second.
  std::vector<std::int16_t> mix(2 * 480);
  int peak = 0;
  LONG code = 0;
  bool completed = false;
  // 10 ms of output per 10 ms of the clock, until the movie completes.
  for (int i = 0; i < 1000 && !completed; ++i) {
    completed = me->WaitForCompletion(5, &code) == S_OK;
    clock.AdvanceMs(10);
    dsound::MixFrames(mix.data(), 480);
    for (std::int16_t s : mix) peak = std::max(peak, std::abs(int(s)));
  }
  EXPECT_TRUE(completed);
  // The tone's 8,000 at -6.02 dB, give or take the codec.
  EXPECT_GT(peak, 3400);
  EXPECT_LT(peak, 4600);
  dsound::MixFrames(mix.data(), 480);
  // All 960 values must be 0; a buffer still looping would repeat the last stretch of the tone.
  EXPECT_EQ(std::count(mix.begin(), mix.end(), 0), std::ptrdiff_t(mix.size()));
  Release();
  EXPECT_EQ(0, dsound::LiveBufferCount());
  // Manual mode is not tied to this graph, so it is switched off for the tests that follow.
  dsound::SetManualMode(false);
}

TEST(FilterGraphCom, OnlyTheFilterGraphIsMadeAndItAnswersItsInterfaces) {
  // Starts non-null to show that a refusal writes null.
  void* p = reinterpret_cast<void*>(1);
  const CLSID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(other, nullptr, CLSCTX_INPROC, IID_IGraphBuilder, &p));
  EXPECT_EQ(nullptr, p);
  EXPECT_EQ(E_NOINTERFACE, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IBaseFilter, &p));
  EXPECT_EQ(nullptr, p);
  IUnknown* unknown = nullptr;
  ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IUnknown,
                                   reinterpret_cast<void**>(&unknown)));
  IMediaControl* mc = nullptr;
  ASSERT_EQ(S_OK, unknown->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&mc)));
  EXPECT_EQ(VFW_E_WRONG_STATE, mc->Run());  // nothing rendered
  mc->Release();
  // No references are left: the one taken through mc was given back, and creating the graph leaked
  // none.
  EXPECT_EQ(0u, unknown->Release());
}

}  // namespace
