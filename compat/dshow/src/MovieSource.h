#pragma once
// Demuxes and decodes one movie file with FFmpeg: video frames converted to bottom-up RGB rows for
// the renderer, sound converted to 16-bit stereo for the movie sound (or the test sink).
#include <cstdint>
#include <string>
#include <vector>

#include "MovieSound.h"
#include "dshow.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;

namespace dshow {

class MovieSource {
 public:
  MovieSource() = default;
  ~MovieSource();
  MovieSource(const MovieSource&) = delete;
  MovieSource& operator=(const MovieSource&) = delete;

  // Opens the file and decodes its first picture; a failure result says why nothing can play.
  HRESULT Open(const std::string& hostPath);
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  double FrameDuration() const { return m_frameDuration; }

  // The output rows: 3 (RGB24) or 4 (RGB32) bytes per pixel, blue first, rows bottom-up, each
  // row padded to 4 bytes.
  void SetOutput(int bytesPerPixel);
  int Pitch() const { return m_pitch; }

  // Converts the next picture into out (Pitch() * Height() bytes) and gives its presentation
  // time in seconds; false at the end of the stream. Sound met on the way goes to the sink.
  bool NextFrame(std::vector<BYTE>& out, double& pts, LONG volume);
  // Rate of the sound track, 0 without one.
  int SoundRate() const;
  // Where sound goes when no test sink is set; none: dropped.
  void SetSoundOut(MovieSound* out) { m_soundOut = out; }

 private:
  bool DecodePicture(LONG volume);
  void SendSound(LONG volume);
  void Close();

  AVFormatContext* m_format = nullptr;
  AVCodecContext* m_video = nullptr;
  AVCodecContext* m_audio = nullptr;
  AVFrame* m_frame = nullptr;
  AVFrame* m_soundFrame = nullptr;
  AVPacket* m_packet = nullptr;
  SwsContext* m_sws = nullptr;
  SwrContext* m_swr = nullptr;
  int m_videoStream = -1;
  int m_audioStream = -1;
  int m_width = 0;
  int m_height = 0;
  int m_bytesPerPixel = 3;
  int m_pitch = 0;
  double m_frameDuration = 1.0 / 30.0;
  double m_lastPts = -1.0;
  bool m_pending = false;     // m_frame holds a decoded picture not handed out yet
  bool m_demuxEnded = false;  // decoders were sent their end-of-stream
  bool m_videoEnded = false;
  std::vector<std::int16_t> m_sound;
  MovieSound* m_soundOut = nullptr;
};

}  // namespace dshow
