#pragma once
// The filter graph: one movie source feeding the program's renderer filter, with the control,
// event, position and volume interfaces on one object.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "MovieSound.h"
#include "MovieSource.h"
#include "streams.h"
#include "win32/comobject.h"

namespace dshow {

class FilterGraph final
    : public win32::ComObject<IGraphBuilder, IMediaControl, IMediaEvent, IMediaPosition, IBasicAudio> {
 public:
  FilterGraph() : ComObject(&IID_IGraphBuilder) {}
  ~FilterGraph() override;

  HRESULT AddFilter(IBaseFilter* pFilter, LPCWSTR pName) override;
  HRESULT RenderFile(LPCWSTR lpcwstrFile, LPCWSTR lpcwstrPlayList) override;

  HRESULT Run() override;
  HRESULT Pause() override;
  HRESULT Stop() override;

  HRESULT WaitForCompletion(LONG msTimeout, LONG* pEvCode) override;

  HRESULT get_Duration(REFTIME* plength) override;
  HRESULT get_CurrentPosition(REFTIME* pllTime) override;

  HRESULT put_Volume(LONG lVolume) override;
  HRESULT get_Volume(LONG* plVolume) override;

 private:
  enum class State { Stopped, Paused, Running };

  HRESULT Connect(CBaseVideoRenderer* renderer);
  void StartStreaming();
  void StopStreaming();
  void Stream();
  double StreamTimeLocked() const;
  HRESULT SetState(State state);

  std::vector<IBaseFilter*> m_filters;  // each holds a reference
  CBaseVideoRenderer* m_renderer = nullptr;
  MovieSound m_sound;  // outlives the source, which writes into it
  std::unique_ptr<MovieSource> m_source;

  mutable std::mutex m_lock;
  std::condition_variable m_wake;      // state changes, for the streaming thread
  std::condition_variable m_complete;  // completion, for WaitForCompletion
  std::thread m_thread;
  State m_state = State::Stopped;
  bool m_quit = false;
  bool m_ended = false;      // the source has no more pictures
  bool m_completed = false;  // EC_COMPLETE reported
  bool m_firstDelivered = false;
  double m_endTime = 0.0;     // end of the last picture, in stream seconds
  double m_streamBase = 0.0;  // stream time when the clock last stopped
  double m_runStart = 0.0;    // ClockSeconds() when the graph last started running
  LONG m_volume = 0;
  // The picture waiting for its time; it survives a stop, so a later run shows it.
  std::vector<BYTE> m_buffer;
  double m_pts = 0.0;
  bool m_have = false;
};

}  // namespace dshow
