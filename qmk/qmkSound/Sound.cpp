/*
 * Loads samples for lists of records, binds them to channels and plays them. A record goes from
 * named to loading to loaded, either directly through LoadSampleList or on the request thread; a
 * loaded sample is then attached to a channel, which borrows a free instance of it, and played.
 * The instance's refill and end events wake the group's threads, which act on whatever the channel
 * holds by then. The channel's critical section guards its attached instance, a separate mutex
 * guards the sample list, and record states are read and written atomically. Init must come before
 * any channel call, and Term ends the threads before it deletes what they use.
 */
#include "qmk/qmkSound/Sound.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>

#include "qmk/qmkBase/qmkDebug.h"
#include "qmk/Sample/Sample.h"
#include "qmk/console/SoundHandle.h"
#include "qmk/console/SoundKernel.h"
#include "qmk/qmkSound/SoundKernelPlayer.h"

LPDIRECTSOUND8 CSound::m_pDS = nullptr;
LPDIRECTSOUNDBUFFER CSound::m_pDSB = nullptr;
SoundChannel CSound::m_Stream[kStreamChannels];
SoundChannel CSound::m_Effect[kEffectChannels];
HANDLE CSound::m_hStreamRefill[kStreamChannels];
HANDLE CSound::m_hStreamEnd[kStreamChannels];
HANDLE CSound::m_hEffectRefill[kEffectChannels];
HANDLE CSound::m_hEffectEnd[kEffectChannels];
int CSound::m_nMasterLeft = 0;
int CSound::m_nMasterRight = 0;
// Atomic because channels of one group are attached and stopped under different locks, so no
// single lock covers the count.
std::atomic<int> CSound::m_nActive[2];
CIntrusiveList CSound::m_SampleList;
HANDLE CSound::m_hThread[5];
DWORD CSound::m_dwThreadId[5];

namespace {

// Indices into m_hThread and m_dwThreadId; Term ends the threads in this order, the loader first.
enum { kRequestThread, kStreamRefillThread, kStreamEndThread, kEffectRefillThread, kEffectEndThread };

// The sample list is changed by the request thread and by the binding on the game's threads.
std::mutex g_sampleListLock;
// Channel locks and events exist (Init got that far), so Term may tear them down.
bool g_channelsMade = false;

struct SoundRequest {
  SoundSampleRecord* list;
  int group;
  int mode;
  SoundListCallback callback;
  void* argument;
};

// The record is plain data shared between threads, so its state word is accessed through an atomic
// reference.
std::atomic_ref<std::uint16_t> StateOf(SoundSampleRecord& r) {
  return std::atomic_ref<std::uint16_t>(r.wState);
}

SoundChannel* Channels(int group) { return group == 1 ? CSound::m_Effect : CSound::m_Stream; }

unsigned __stdcall RequestThread(void*) {
  MSG msg;
  // GetMessageA gives 0 for WM_QUIT and -1 for an error; both end the thread.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message != WM_USER) continue;
    auto* request = reinterpret_cast<SoundRequest*>(msg.lParam);
    CSound::LoadSampleList(request->list, request->group, request->mode);
    // The callback runs on this thread and also after a failed load, so it has to look at the
    // record states to learn the outcome.
    if (request->callback) request->callback(request->list, request->argument);
    delete request;
  }
  return 0;
}

// Waits on the group's events; returns the channel whose event fired, or -1 on WM_QUIT.
int WaitChannelEvent(const HANDLE* events, int count) {
  for (;;) {
    // The wait also wakes for posted messages, which is how Term's WM_QUIT gets through. The call
    // accepts at most 63 handles, and the larger group has 32.
    DWORD r = MsgWaitForMultipleObjects(DWORD(count), events, FALSE, INFINITE, QS_ALLEVENTS);
    if (r < WAIT_OBJECT_0 + DWORD(count)) return int(r - WAIT_OBJECT_0);
    // The index just past the events means a message arrived; any other result is a failed wait
    // and ends the thread as well.
    if (r != WAIT_OBJECT_0 + DWORD(count)) return -1;
    MSG msg;
    // The whole queue is emptied because messages already looked at would not wake the next wait.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
      if (msg.message == WM_QUIT) return -1;
  }
}

template <int Group>
unsigned __stdcall RefillThread(void*) {
  const HANDLE* events = Group == 1 ? CSound::m_hEffectRefill : CSound::m_hStreamRefill;
  for (;;) {
    int n = WaitChannelEvent(events, SoundGroupChannels(Group));
    if (n < 0) return 0;
    SoundChannel& c = Channels(Group)[n];
    EnterCriticalSection(&c.cs);
    // The channel may have been stopped between the event and the lock, so the sample is tested
    // again here.
    if (c.pSample) c.pSample->Refill();
    LeaveCriticalSection(&c.cs);
  }
}

// Handles the end event of a channel. OnEnd's result decides: 2 raises a stream's end flag and
// leaves the sample attached, 3 stops the channel, and other results change nothing here. The stop
// call enters the same critical section again, which Windows allows for the owning thread.
template <int Group>
unsigned __stdcall EndThread(void*) {
  const HANDLE* events = Group == 1 ? CSound::m_hEffectEnd : CSound::m_hStreamEnd;
  for (;;) {
    int n = WaitChannelEvent(events, SoundGroupChannels(Group));
    if (n < 0) return 0;
    SoundChannel& c = Channels(Group)[n];
    EnterCriticalSection(&c.cs);
    if (c.pSample) {
      const int result = c.pSample->OnEnd();
      if (Group == 0 && result == 2 && c.pEndFlag) {
        *c.pEndFlag = 1;
        c.pEndFlag = nullptr;
      }
      if (result == 3) {
        if (Group == 1)
          CSound::EffectStop(n);
        else
          CSound::StreamStop(n);
      }
    }
    LeaveCriticalSection(&c.cs);
  }
}

bool StartThread(int index, unsigned(__stdcall* proc)(void*), bool raised) {
  unsigned id = 0;
  HANDLE h = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, proc, nullptr, 0, &id));
  if (!h) return false;
  if (raised) SetThreadPriority(h, THREAD_PRIORITY_ABOVE_NORMAL);
  CSound::m_hThread[index] = h;
  CSound::m_dwThreadId[index] = id;
  return true;
}

// Releases the buffer before its device. The pointers are cleared, so Term may call this again
// after a failed Init.
void ReleaseDevice() {
  if (CSound::m_pDSB) {
    CSound::m_pDSB->Release();
    CSound::m_pDSB = nullptr;
  }
  if (CSound::m_pDS) {
    CSound::m_pDS->Release();
    CSound::m_pDS = nullptr;
  }
}

}  // namespace

// Returns false at the first failure. Term is still the counterpart then: it unregisters the
// player, skips thread handles that are null and tears down locks and events only if they were
// made.
bool CSound::Init(HWND hWnd) {
  CSample::SetChannelStop(kCSoundKernelPlayer.stop);
  SoundKernelSetPlayer(&kCSoundKernelPlayer);
  for (int g = 0; g < 2; ++g) {
    for (int i = 0; i < SoundGroupChannels(g); ++i) {
      SoundChannel& c = Channels(g)[i];
      c.pSample = nullptr;
      c.nLeft = c.nRight = c.nPitch = 0;
      c.pEndFlag = nullptr;
    }
    m_nActive[g] = 0;
  }
  m_nMasterLeft = m_nMasterRight = 0;

  if (!DXCHECK(DirectSoundCreate8(NULL, &m_pDS, NULL))) return false;
  if (!DXCHECK(m_pDS->SetCooperativeLevel(hWnd, DSSCL_PRIORITY))) {
    ReleaseDevice();
    return false;
  }
  WAVEFORMATEX wfx{};
  wfx.wFormatTag = WAVE_FORMAT_PCM;
  wfx.nChannels = 1;
  wfx.nSamplesPerSec = 11025;
  wfx.wBitsPerSample = 8;
  wfx.nBlockAlign = 1;
  wfx.nAvgBytesPerSec = 11025;
  DSBUFFERDESC dsbd{};
  dsbd.dwSize = sizeof dsbd;
  dsbd.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_LOCSOFTWARE | DSBCAPS_STATIC;
  // 183 one-byte samples at 11025 Hz last about 16.6 ms.
  dsbd.dwBufferBytes = 183;
  dsbd.lpwfxFormat = &wfx;
  BYTE* pLock = nullptr;
  DWORD dwLockSize = 0;
  if (!DXCHECK(m_pDS->CreateSoundBuffer(&dsbd, &m_pDSB, NULL)) ||
      !DXCHECK(m_pDSB->Lock(0, dsbd.dwBufferBytes, (LPVOID*)&pLock, &dwLockSize, NULL, NULL, 0L))) {
    ReleaseDevice();
    return false;
  }
  // Unsigned 8-bit PCM has its midpoint at 0x80, so this is silence; zeros would be full negative
  // deflection.
  std::memset(pLock, 0x80, dwLockSize);
  if (!DXCHECK(m_pDSB->Unlock(pLock, dwLockSize, NULL, 0)) || !DXCHECK(m_pDSB->SetVolume(DSBVOLUME_MIN))) {
    ReleaseDevice();
    return false;
  }

  g_channelsMade = true;
  for (int i = 0; i < kStreamChannels; ++i) {
    InitializeCriticalSection(&m_Stream[i].cs);
    // Auto-reset events, initially clear: each wakes one wait and needs no ResetEvent.
    m_hStreamRefill[i] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_hStreamEnd[i] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  }
  for (int i = 0; i < kEffectChannels; ++i) {
    InitializeCriticalSection(&m_Effect[i].cs);
    m_hEffectRefill[i] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_hEffectEnd[i] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  }
  // Threads start last because they use the events and locks at once. The chain stops at the first
  // failure, leaving the remaining handles null.
  bool started = StartThread(kRequestThread, RequestThread, false) &&
                 StartThread(kStreamRefillThread, RefillThread<0>, true) &&
                 StartThread(kStreamEndThread, EndThread<0>, true) &&
                 StartThread(kEffectRefillThread, RefillThread<1>, true) &&
                 StartThread(kEffectEndThread, EndThread<1>, true);
  SoundKernelResetTables();
  return started;
}

void CSound::Term() {
  for (int i = 0; i < 5; ++i) {
    if (!m_hThread[i]) continue;
    PostThreadMessageA(m_dwThreadId[i], WM_QUIT, 0, 0);
    // Each thread is joined before anything is freed, since it may be inside a channel lock or
    // still loading a list.
    WaitForSingleObject(m_hThread[i], INFINITE);
    CloseHandle(m_hThread[i]);
    m_hThread[i] = nullptr;
    m_dwThreadId[i] = 0;
  }
  // Samples first: deleting one stops its channel under the channel's lock.
  for (;;) {
    CSample* sample;
    {
      // The mutex covers only taking the sample off the list; the deletion below runs without it,
      // so it is not held while a channel lock is taken.
      std::lock_guard<std::mutex> guard(g_sampleListLock);
      sample = static_cast<CSample*>(m_SampleList.GetFirst());
      if (!sample) break;
      m_SampleList.Remove(sample);
    }
    SoundHandleDrop(sample);
    delete sample;
  }
  SoundKernelDeleteHeaders();
  SoundKernelSetPlayer(nullptr);
  CSample::SetChannelStop(nullptr);
  if (!g_channelsMade) {
    ReleaseDevice();
    return;
  }
  g_channelsMade = false;
  for (int i = 0; i < kStreamChannels; ++i) {
    CloseHandle(m_hStreamRefill[i]);
    CloseHandle(m_hStreamEnd[i]);
    m_hStreamRefill[i] = m_hStreamEnd[i] = nullptr;
    DeleteCriticalSection(&m_Stream[i].cs);
  }
  for (int i = 0; i < kEffectChannels; ++i) {
    CloseHandle(m_hEffectRefill[i]);
    CloseHandle(m_hEffectEnd[i]);
    m_hEffectRefill[i] = m_hEffectEnd[i] = nullptr;
    DeleteCriticalSection(&m_Effect[i].cs);
  }
  ReleaseDevice();
}

std::uint16_t CSound::RecordState(const SoundSampleRecord& record) { return SoundRecordState(record); }

CSample* CSound::RecordSample(const SoundSampleRecord& record) {
  // The state is tested before wName is read, because until loading is done that field holds the
  // handle of the name and not of a sample.
  if (RecordState(record) != SAMPLE_LOADED) return nullptr;
  return static_cast<CSample*>(SoundHandlePointer(record.wName));
}

// Marks the named records of a list as loading and hands the list to the request thread. The list
// ends at the first negative nKey and must stay alive until its records leave the loading state.
// If no record is in the named state, the result is true at once and the callback is not called.
bool CSound::RequestSampleList(SoundSampleRecord* list, int group, int mode, SoundListCallback callback,
                               void* argument) {
  bool any = false;
  for (SoundSampleRecord* r = list; r->nKey >= 0; ++r) {
    if (StateOf(*r).load() == SAMPLE_NAMED) {
      StateOf(*r).store(SAMPLE_LOADING);
      any = true;
    }
  }
  if (!any) return true;
  // Once posted, the request belongs to the request thread, which deletes it; it is freed here
  // only when the post fails.
  auto* request = new SoundRequest{list, group, mode, callback, argument};
  if (!PostThreadMessageA(m_dwThreadId[kRequestThread], WM_USER, 0, reinterpret_cast<LPARAM>(request))) {
    delete request;
    return false;
  }
  return true;
}

// Loads the records one by one and stops at the first failure. Records already loaded stay loaded,
// while the failed one and those after it return from loading to named so that they can be
// requested again.
bool CSound::LoadSampleList(SoundSampleRecord* list, int group, int mode) {
  for (SoundSampleRecord* r = list; r->nKey >= 0; ++r) {
    const std::uint16_t state = StateOf(*r).load();
    if (state != SAMPLE_LOADING && state != SAMPLE_NAMED) continue;
    // wName is about to be replaced by the sample's handle; UnloadSampleList restores the name
    // from this copy.
    r->wSavedName = r->wName;
    const char* name = static_cast<const char*>(SoundHandlePointer(r->wName));
    auto* sample = new CSample(group, m_pDS);
    if (!name || !sample->Create(nullptr, name, mode)) {
      delete sample;
      for (SoundSampleRecord* rest = r; rest->nKey >= 0; ++rest)
        if (StateOf(*rest).load() == SAMPLE_LOADING) StateOf(*rest).store(SAMPLE_NAMED);
      return false;
    }
    {
      std::lock_guard<std::mutex> guard(g_sampleListLock);
      m_SampleList.AddTail(sample);
    }
    r->wName = SoundHandleOf(sample);
    // Stored after wName, so a thread that sees the loaded state also sees the sample's handle.
    StateOf(*r).store(SAMPLE_LOADED);
  }
  return true;
}

// Waits in 16 ms steps for records still being loaded, then deletes the loaded samples and makes
// their records loadable again. Records that are merely named are passed over, so a second call on
// the same list does no harm.
void CSound::UnloadSampleList(SoundSampleRecord* list) {
  for (SoundSampleRecord* r = list; r->nKey >= 0; ++r) {
    while (StateOf(*r).load() == SAMPLE_LOADING) Sleep(16);
    // Only a loaded record has its name in word 3; the others still hold it in word 0.
    if (StateOf(*r).load() != SAMPLE_LOADED) continue;
    auto* sample = static_cast<CSample*>(SoundHandlePointer(r->wName));
    if (sample) {
      {
        std::lock_guard<std::mutex> guard(g_sampleListLock);
        m_SampleList.Remove(sample);
      }
      SoundHandleDrop(sample);
      delete sample;
    }
    r->wName = r->wSavedName;
    StateOf(*r).store(SAMPLE_NAMED);
  }
}

// Detaches the channel's instance even when its Stop fails; the result only reports that failure.
// An empty channel counts as success. Callers may already hold the channel's lock.
bool CSound::StopChannel(int group, int channel) {
  SoundChannel& c = Channels(group)[channel];
  EnterCriticalSection(&c.cs);
  bool ok = true;
  if (CSample* sample = c.pSample) {
    if (m_nActive[group] == 1 && m_pDSB) {
      // The last voice of the group: one short silent sound, as the original device needed.
      m_pDSB->SetCurrentPosition(0);
      m_pDSB->Play(0, 0, 0);
    }
    ok = sample->Stop();
    // One past the last valid index marks the instance as attached to no channel.
    sample->m_nChannel = SoundGroupChannels(group);
    c.pSample = nullptr;
    --m_nActive[group];
    // Stopping a stream early also counts as its end, so whoever polls the flag is released. The
    // pointer is then dropped, as the flag may not outlive this playback.
    if (group == 0 && c.pEndFlag) {
      *c.pEndFlag = 1;
      c.pEndFlag = nullptr;
    }
  }
  LeaveCriticalSection(&c.cs);
  return ok;
}

// Replaces what the channel holds. A null sample only empties the channel and succeeds; a failed
// stop, or no free instance, leaves it empty and returns false.
bool CSound::Attach(int group, int channel, CSample* sample, int loopMode) {
  if (channel < 0 || channel >= SoundGroupChannels(group)) return false;
  SoundChannel& c = Channels(group)[channel];
  EnterCriticalSection(&c.cs);
  bool ok = true;
  if (c.pSample && !StopChannel(group, channel)) ok = false;
  if (ok && sample) {
    // The channel gets an instance and not the sample itself, so one loaded sample can be attached
    // to several channels as far as instances are free.
    CSample* instance = sample->GetFreeInstance();
    if (!instance) {
      ok = false;
    } else {
      c.pSample = instance;
      instance->m_nChannel = channel;
      ++m_nActive[group];
      const HANDLE refill = group == 1 ? m_hEffectRefill[channel] : m_hStreamRefill[channel];
      const HANDLE end = group == 1 ? m_hEffectEnd[channel] : m_hStreamEnd[channel];
      ok = instance->SetLoopMode(loopMode, refill, end);
    }
  }
  LeaveCriticalSection(&c.cs);
  return ok;
}

bool CSound::StreamAttach(int channel, CSample* sample, int loopMode) {
  return Attach(0, channel, sample, loopMode);
}
bool CSound::EffectAttach(int channel, CSample* sample, int loopMode) {
  return Attach(1, channel, sample, loopMode);
}

bool CSound::StreamStop(int channel) {
  if (channel < 0 || channel >= kStreamChannels) return false;
  return StopChannel(0, channel);
}

bool CSound::EffectStop(int channel) {
  if (channel < 0 || channel >= kEffectChannels) return false;
  return StopChannel(1, channel);
}

// Applies the stored pitch and volume, which may have been set while no sample was attached, then
// plays. With an empty channel it returns true and leaves *endFlag untouched.
bool CSound::StreamPlay(int channel, int* endFlag) {
  if (channel < 0 || channel >= kStreamChannels) return false;
  SoundChannel& c = m_Stream[channel];
  EnterCriticalSection(&c.cs);
  bool ok = true;
  if (CSample* s = c.pSample) {
    ok = s->SetPitch(c.nPitch) &&
         s->SetVolumePan(m_nMasterLeft * c.nLeft / 16383, m_nMasterRight * c.nRight / 16383);
    if (ok) {
      c.pEndFlag = endFlag;
      if (endFlag) *endFlag = 0;
      ok = s->Play();
    }
  }
  LeaveCriticalSection(&c.cs);
  return ok;
}

// Stored volume is not applied here as it is in StreamPlay; an effect receives it from
// EffectSetVolume while attached.
bool CSound::EffectPlay(int channel) {
  if (channel < 0 || channel >= kEffectChannels) return false;
  SoundChannel& c = m_Effect[channel];
  EnterCriticalSection(&c.cs);
  bool ok = true;
  if (c.pSample) {
    c.pEndFlag = nullptr;
    ok = c.pSample->Play();
  }
  LeaveCriticalSection(&c.cs);
  return ok;
}

static bool ChannelIsPlaying(SoundChannel& c) {
  EnterCriticalSection(&c.cs);
  bool playing = c.pSample && c.pSample->IsPlaying();
  LeaveCriticalSection(&c.cs);
  return playing;
}

bool CSound::StreamIsPlaying(int channel) {
  return channel >= 0 && channel < kStreamChannels && ChannelIsPlaying(m_Stream[channel]);
}

bool CSound::EffectIsPlaying(int channel) {
  return channel >= 0 && channel < kEffectChannels && ChannelIsPlaying(m_Effect[channel]);
}

static bool SetChannelVolume(SoundChannel& c, int left, int right) {
  // A negative value leaves that side as it was.
  if (left >= 0) c.nLeft = left;
  if (right >= 0) c.nRight = right;
  EnterCriticalSection(&c.cs);
  bool ok = true;
  if (c.pSample)
    ok = c.pSample->SetVolumePan(CSound::m_nMasterLeft * c.nLeft / 16383,
                                 CSound::m_nMasterRight * c.nRight / 16383);
  LeaveCriticalSection(&c.cs);
  return ok;
}

bool CSound::StreamSetVolume(int channel, int left, int right) {
  return channel >= 0 && channel < kStreamChannels && SetChannelVolume(m_Stream[channel], left, right);
}

bool CSound::EffectSetVolume(int channel, int left, int right) {
  return channel >= 0 && channel < kEffectChannels && SetChannelVolume(m_Effect[channel], left, right);
}

bool CSound::StreamSetPitch(int channel, int pitch) {
  if (channel < 0 || channel >= kStreamChannels) return false;
  SoundChannel& c = m_Stream[channel];
  // The most negative int means "keep the stored pitch", which is then applied again.
  if (pitch != int(0x80000000u)) c.nPitch = pitch;
  EnterCriticalSection(&c.cs);
  bool ok = c.pSample ? c.pSample->SetPitch(c.nPitch) : true;
  LeaveCriticalSection(&c.cs);
  return ok;
}

// Derives the frequency from the wave's own rate. Only the low byte of each argument counts, as a
// signed value: coarse is in semitones, and 127 fine steps make one more semitone. At 22050 Hz,
// coarse 12 gives 44100, and fine 127 on top gives 46722; coarse 0xF4 is -12 and gives 11025.
bool CSound::EffectSetNotePitch(int channel, int coarse, int fine) {
  if (channel < 0 || channel >= kEffectChannels) return false;
  SoundChannel& c = m_Effect[channel];
  EnterCriticalSection(&c.cs);
  bool ok = true;
  if (CSample* s = c.pSample) {
    const double rate = s->m_Wave.m_pwfx ? s->m_Wave.m_pwfx->nSamplesPerSec : 0;
    DWORD frequency = DWORD(rate * std::pow(2.0, std::int8_t(coarse) / 12.0));
    frequency = DWORD(frequency * std::pow(2.0, std::int8_t(fine) / 1524.0));
    ok = s->SetFrequency(frequency);
  }
  LeaveCriticalSection(&c.cs);
  return ok;
}

// Updates the streams that are playing; other streams take the new master volume in StreamPlay,
// and effects at their next EffectSetVolume. One failure makes the result false but does not stop
// the loop.
bool CSound::SetMasterVolume(int left, int right) {
  m_nMasterLeft = left;
  m_nMasterRight = right;
  bool ok = true;
  for (int i = 0; i < kStreamChannels; ++i) {
    SoundChannel& c = m_Stream[i];
    EnterCriticalSection(&c.cs);
    if (c.pSample && c.pSample->IsPlaying() &&
        !c.pSample->SetVolumePan(m_nMasterLeft * c.nLeft / 16383, m_nMasterRight * c.nRight / 16383))
      ok = false;
    LeaveCriticalSection(&c.cs);
  }
  return ok;
}
