/*
 * Plays one movie through a renderer filter that the program supplies. RenderFile opens the source
 * and agrees on a pixel format with the renderer; SetState starts a streaming thread that decodes
 * frames, waits for each frame's time and hands it over. Callers and that thread share state,
 * position and volume under m_lock; m_wake rouses the thread, m_complete those in
 * WaitForCompletion. Decoding and renderer callbacks run with the lock released. The renderer must
 * be added before RenderFile, which must succeed before Run, Pause or Stop.
 */
#include "FilterGraph.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace dshow {

namespace {

// One decoded frame lent to the renderer for the length of DoRenderSample.
class FrameSample final : public IMediaSample {
 public:
  // Seconds become 100-nanosecond units: start 1.5 and duration 0.04 give 15000000 and 15400000.
  // The buffer is borrowed, so a renderer must copy the pixels it wants to keep.
  FrameSample(std::vector<BYTE>& buffer, double start, double duration)
      : m_buffer(buffer),
        m_start(static_cast<REFERENCE_TIME>(std::llround(start * 1e7))),
        m_end(static_cast<REFERENCE_TIME>(std::llround((start + duration) * 1e7))) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!(riid == IID_IUnknown)) return E_NOINTERFACE;
    *ppv = static_cast<IMediaSample*>(this);
    return S_OK;
  }
  // Lives on the streaming thread's stack: counting has nothing to free.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetPointer(BYTE** ppBuffer) override {
    if (!ppBuffer) return E_POINTER;
    *ppBuffer = m_buffer.data();
    return S_OK;
  }
  LONG GetSize() override { return static_cast<LONG>(m_buffer.size()); }
  LONG GetActualDataLength() override { return static_cast<LONG>(m_buffer.size()); }
  HRESULT GetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd) override {
    if (!pTimeStart || !pTimeEnd) return E_POINTER;
    *pTimeStart = m_start;
    *pTimeEnd = m_end;
    return S_OK;
  }

 private:
  std::vector<BYTE>& m_buffer;
  REFERENCE_TIME m_start, m_end;
};

}  // namespace

FilterGraph::~FilterGraph() {
  // The thread uses the source and the renderer, so it has to end before either is let go.
  StopStreaming();
  m_source.reset();
  for (IBaseFilter* filter : m_filters) filter->Release();
}

HRESULT FilterGraph::AddFilter(IBaseFilter* pFilter, LPCWSTR) {
  if (!pFilter) return E_POINTER;
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_state != State::Stopped) return VFW_E_WRONG_STATE;
  // The graph holds one reference per added entry, given back in the destructor.
  pFilter->AddRef();
  m_filters.push_back(pFilter);
  return S_OK;
}

HRESULT FilterGraph::RenderFile(LPCWSTR lpcwstrFile, LPCWSTR) {
  if (!lpcwstrFile) return E_POINTER;
  if (m_source) return VFW_E_WRONG_STATE;  // one movie per graph
  // The length of -1 makes the count include the terminating zero, so "a.avi" needs 6 bytes.
  int bytes = WideCharToMultiByte(CP_ACP, 0, lpcwstrFile, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return HRESULT_FILE_NOT_FOUND;
  std::string name(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, lpcwstrFile, -1, name.data(), bytes, nullptr, nullptr);
  std::optional<std::string> host = win32::HostPath(name.c_str());
  if (!host) return HRESULT_FILE_NOT_FOUND;

  CBaseVideoRenderer* renderer = nullptr;
  for (IBaseFilter* filter : m_filters) {
    renderer = dynamic_cast<CBaseVideoRenderer*>(filter);
    if (renderer) break;
  }
  auto source = std::make_unique<MovieSource>();
  HRESULT hr = source->Open(*host);
  if (FAILED(hr)) return hr;
  // With no window to show video in, a graph without the program's renderer cannot play.
  if (!renderer) return VFW_E_CANNOT_RENDER;
  // The sound decoded with the first picture was muted; the rest plays.
  if (source->SoundRate() > 0) m_sound.Open(source->SoundRate());
  source->SetSoundOut(&m_sound);
  m_source = std::move(source);
  hr = Connect(renderer);
  if (FAILED(hr)) {
    // Dropping the source lets a later RenderFile try again.
    m_source.reset();
    return hr;
  }
  // Set last, because SetState takes a non-null m_renderer as the sign that a movie is ready.
  m_renderer = renderer;
  return S_OK;
}

// Offers 24-bit RGB, then 32-bit RGB through the converter; the renderer takes the first it accepts.
HRESULT FilterGraph::Connect(CBaseVideoRenderer* renderer) {
  for (int bytesPerPixel : {3, 4}) {
    m_source->SetOutput(bytesPerPixel);
    VIDEOINFOHEADER info{};
    info.rcSource = {0, 0, m_source->Width(), m_source->Height()};
    info.rcTarget = info.rcSource;
    // At 25 frames a second, 0.04 s becomes 400000 units.
    info.AvgTimePerFrame = static_cast<REFERENCE_TIME>(std::llround(m_source->FrameDuration() * 1e7));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = m_source->Width();
    info.bmiHeader.biHeight = m_source->Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bytesPerPixel * 8);
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(m_source->Pitch() * m_source->Height());
    CMediaType type;
    type.majortype = MEDIATYPE_Video;
    type.subtype = bytesPerPixel == 3 ? MEDIASUBTYPE_RGB24 : MEDIASUBTYPE_RGB32;
    type.bFixedSizeSamples = TRUE;
    type.lSampleSize = info.bmiHeader.biSizeImage;
    type.formattype = FORMAT_VideoInfo;
    type.cbFormat = sizeof(info);
    // The format block is a local of this loop, so a renderer that needs it after SetMediaType
    // must copy it.
    type.pbFormat = reinterpret_cast<BYTE*>(&info);
    if (renderer->CheckMediaType(&type) != S_OK) continue;
    return renderer->SetMediaType(&type);
  }
  return VFW_E_CANNOT_CONNECT;
}

namespace {

// The graph's clock is the system's performance counter, so a test's clock (win32::TestClock)
// drives the movie as well.
double ClockSeconds() {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Waits for a presentation time are cut into slices, so that a clock that does not run in real time
// (a test's) is read again soon after it moves.
std::chrono::duration<double> WaitSlice(double seconds) {
  // A wait of 0.2 s is cut to 5 ms; one of 2 ms stays whole.
  return std::chrono::duration<double>(std::min(seconds, 0.005));
}

}  // namespace

// Needs m_lock held. Adds the time since the last run began to the position saved before it: base
// 2.0, run start 10.0 and clock 13.5 give 5.5. Once the source has ended, the result stops at
// m_endTime.
double FilterGraph::StreamTimeLocked() const {
  double t = m_streamBase;
  if (m_state == State::Running) t += ClockSeconds() - m_runStart;
  if (m_ended && t > m_endTime) t = m_endTime;
  return t;
}

HRESULT FilterGraph::SetState(State state) {
  if (!m_renderer) return VFW_E_WRONG_STATE;  // nothing rendered yet
  if (state == State::Stopped) {
    StopStreaming();
    return S_OK;
  }
  bool start = false;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    // The elapsed time is saved before m_state changes, since StreamTimeLocked adds it only while
    // the state is Running.
    if (m_state == State::Running && state != State::Running) m_streamBase = StreamTimeLocked();
    if (state == State::Running && m_state != State::Running) m_runStart = ClockSeconds();
    // No joinable thread means a first start or a start after Stop. StartStreaming takes m_lock
    // itself, so it is called only after this block has released it.
    start = !m_thread.joinable();
    m_state = state;
  }
  if (state == State::Running)
    m_sound.Play();
  else
    m_sound.Pause();
  if (start) StartStreaming();
  m_wake.notify_all();
  m_complete.notify_all();
  return S_OK;
}

HRESULT FilterGraph::Run() { return SetState(State::Running); }
HRESULT FilterGraph::Pause() { return SetState(State::Paused); }
HRESULT FilterGraph::Stop() { return SetState(State::Stopped); }

void FilterGraph::StartStreaming() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_quit = false;
  m_thread = std::thread([this] { Stream(); });
}

// Stopping keeps the position: the next run goes on from where the movie stood.
void FilterGraph::StopStreaming() {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_state == State::Running) m_streamBase = StreamTimeLocked();
    m_state = State::Stopped;
    m_quit = true;
  }
  m_wake.notify_all();
  m_complete.notify_all();
  // Joins without m_lock, which the thread needs in order to see m_quit and leave. For the same
  // reason a renderer callback must not stop the graph: the thread cannot join itself.
  if (m_thread.joinable()) m_thread.join();
  m_sound.Pause();
}

void FilterGraph::Stream() {
  // The pending frame, its time and its flag live in the graph, not in the thread. A frame decoded
  // but not yet shown at Stop is therefore shown by the next thread instead of being lost.
  std::vector<BYTE>& buffer = m_buffer;
  double& pts = m_pts;
  bool& have = m_have;
  std::unique_lock<std::mutex> hold(m_lock);
  while (!m_quit) {
    if (!have && !m_ended) {
      // The volume is copied under the lock, so the slow decoding can run without blocking
      // callers.
      LONG volume = m_volume;
      hold.unlock();
      have = m_source->NextFrame(buffer, pts, volume);
      hold.lock();
      if (have) {
        // The maximum keeps the end from moving back when a frame carries an earlier time. A last
        // frame at 9.96 lasting 0.04 puts the end at 10.0.
        m_endTime = std::max(m_endTime, pts + m_source->FrameDuration());
      } else {
        m_ended = true;
      }
      continue;
    }
    if (m_state == State::Paused && have && !m_firstDelivered) {
      // Marked before the call, so the frame is delivered this way once. It stays pending, and
      // DoRenderSample gets it too when the graph runs.
      m_firstDelivered = true;
      hold.unlock();
      FrameSample sample(buffer, pts, m_source->FrameDuration());
      m_renderer->OnReceiveFirstSample(&sample);
      hold.lock();
      continue;
    }
    if (m_state != State::Running) {
      m_wake.wait(hold);
      continue;
    }
    m_firstDelivered = true;
    // Reached on every round while running; the short wait slices below keep these calls frequent.
    m_sound.Pump();
    double now = StreamTimeLocked();
    if (!have) {
      if (m_completed) {
        m_wake.wait(hold);
      } else if (now >= m_endTime) {
        // Completion waits for the last frame's full duration, not just for the source to run out.
        m_completed = true;
        m_sound.End();
        m_complete.notify_all();
      } else {
        m_wake.wait_for(hold, WaitSlice(m_endTime - now));
      }
      continue;
    }
    if (now < pts) {
      m_wake.wait_for(hold, WaitSlice(pts - now));
      continue;
    }
    hold.unlock();
    FrameSample sample(buffer, pts, m_source->FrameDuration());
    // A late frame is still shown, not dropped: any pts at or before the current time gets here.
    m_renderer->DoRenderSample(&sample);
    hold.lock();
    have = false;
  }
}

HRESULT FilterGraph::WaitForCompletion(LONG msTimeout, LONG* pEvCode) {
  if (!pEvCode) return E_POINTER;
  *pEvCode = 0;
  std::unique_lock<std::mutex> hold(m_lock);
  // A pause or stop also ends the wait, so a waiter is not left hanging on a movie that no longer
  // advances.
  auto done = [this] { return m_completed || m_state != State::Running; };
  // A negative time-out waits without limit; 0 just polls.
  if (msTimeout < 0) {
    m_complete.wait(hold, done);
  } else {
    m_complete.wait_for(hold, std::chrono::milliseconds(msTimeout), done);
  }
  // The state is checked first, so a movie that completed and was then paused reports the wrong
  // state.
  if (m_state != State::Running) return VFW_E_WRONG_STATE;
  if (!m_completed) return E_ABORT;
  *pEvCode = EC_COMPLETE;
  return S_OK;
}

HRESULT FilterGraph::get_Duration(REFTIME* plength) {
  if (!plength) return E_POINTER;
  std::lock_guard<std::mutex> hold(m_lock);
  *plength = m_endTime;
  return S_OK;
}

HRESULT FilterGraph::get_CurrentPosition(REFTIME* pllTime) {
  if (!pllTime) return E_POINTER;
  std::lock_guard<std::mutex> hold(m_lock);
  *pllTime = StreamTimeLocked();
  return S_OK;
}

HRESULT FilterGraph::put_Volume(LONG lVolume) {
  if (lVolume < -10000 || lVolume > 0) return E_INVALIDARG;
  std::lock_guard<std::mutex> hold(m_lock);
  // Stream reads this before each decode, so a change reaches the sound from the next decoded
  // frame on.
  m_volume = lVolume;
  return S_OK;
}

HRESULT FilterGraph::get_Volume(LONG* plVolume) {
  if (!plVolume) return E_POINTER;
  std::lock_guard<std::mutex> hold(m_lock);
  *plVolume = m_volume;
  return S_OK;
}

}  // namespace dshow
