#include "MovieSource.h"

#include <cerrno>
#include <mutex>

#include "dshowseam.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace dshow {

namespace {
std::mutex g_sinkLock;
AudioSink g_sink;

// Pictures larger than this are refused rather than trusted to fit in memory.
constexpr int kMaxSide = 8192;
}  // namespace

void SetAudioSink(AudioSink sink) {
  std::lock_guard<std::mutex> hold(g_sinkLock);
  g_sink = std::move(sink);
}

MovieSource::~MovieSource() { Close(); }

void MovieSource::Close() {
  sws_freeContext(m_sws);
  m_sws = nullptr;
  swr_free(&m_swr);
  av_frame_free(&m_frame);
  av_frame_free(&m_soundFrame);
  av_packet_free(&m_packet);
  avcodec_free_context(&m_video);
  avcodec_free_context(&m_audio);
  avformat_close_input(&m_format);
}

static AVCodecContext* OpenDecoder(AVFormatContext* format, int stream) {
  const AVCodecParameters* par = format->streams[stream]->codecpar;
  const AVCodec* codec = avcodec_find_decoder(par->codec_id);
  if (!codec) return nullptr;
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  if (!ctx) return nullptr;
  if (avcodec_parameters_to_context(ctx, par) < 0 || avcodec_open2(ctx, codec, nullptr) < 0) {
    avcodec_free_context(&ctx);
    return nullptr;
  }
  return ctx;
}

HRESULT MovieSource::Open(const std::string& hostPath) {
  if (hostPath.empty()) return HRESULT_FILE_NOT_FOUND;
  // The name is a file and nothing else: no protocol prefix inside it, and no playlist in the file
  // may reach out to other protocols.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  std::string url = "file:" + hostPath;
  int err = avformat_open_input(&m_format, url.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (err < 0) return err == AVERROR(ENOENT) ? HRESULT_FILE_NOT_FOUND : VFW_E_UNSUPPORTED_STREAM;
  if (avformat_find_stream_info(m_format, nullptr) < 0) return VFW_E_UNSUPPORTED_STREAM;
  m_videoStream = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (m_videoStream < 0) return VFW_E_CANNOT_RENDER;
  m_video = OpenDecoder(m_format, m_videoStream);
  if (!m_video) return VFW_E_UNSUPPORTED_STREAM;
  m_width = m_video->width;
  m_height = m_video->height;
  if (m_width <= 0 || m_height <= 0 || m_width > kMaxSide || m_height > kMaxSide)
    return VFW_E_UNSUPPORTED_STREAM;
  AVRational rate = av_guess_frame_rate(m_format, m_format->streams[m_videoStream], nullptr);
  if (rate.num > 0 && rate.den > 0) m_frameDuration = av_q2d(av_inv_q(rate));

  // A sound track that cannot be decoded leaves the movie silent rather than unplayable.
  m_audioStream = av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, m_videoStream, nullptr, 0);
  if (m_audioStream >= 0) {
    m_audio = OpenDecoder(m_format, m_audioStream);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (m_audio &&
        swr_alloc_set_opts2(&m_swr, &stereo, AV_SAMPLE_FMT_S16, m_audio->sample_rate, &m_audio->ch_layout,
                            m_audio->sample_fmt, m_audio->sample_rate, 0, nullptr) == 0 &&
        swr_init(m_swr) == 0) {
    } else {
      swr_free(&m_swr);
      avcodec_free_context(&m_audio);
      m_audioStream = -1;
    }
  }

  m_frame = av_frame_alloc();
  m_soundFrame = av_frame_alloc();
  m_packet = av_packet_alloc();
  if (!m_frame || !m_soundFrame || !m_packet) return E_OUTOFMEMORY;
  SetOutput(3);
  // A file that demuxes but yields no picture is as unplayable as one that does not open.
  if (!DecodePicture(-10000)) return VFW_E_UNSUPPORTED_STREAM;
  m_pending = true;
  return S_OK;
}

int MovieSource::SoundRate() const { return m_audio ? m_audio->sample_rate : 0; }

void MovieSource::SetOutput(int bytesPerPixel) {
  m_bytesPerPixel = bytesPerPixel;
  m_pitch = (m_width * bytesPerPixel + 3) & ~3;
}

void MovieSource::SendSound(LONG volume) {
  AudioSink sink;
  {
    std::lock_guard<std::mutex> hold(g_sinkLock);
    sink = g_sink;
  }
  int room = swr_get_out_samples(m_swr, m_soundFrame->nb_samples);
  if (room <= 0) return;
  m_sound.resize(static_cast<size_t>(room) * 2);
  uint8_t* out = reinterpret_cast<uint8_t*>(m_sound.data());
  int got = swr_convert(m_swr, &out, room, const_cast<const uint8_t**>(m_soundFrame->extended_data),
                        m_soundFrame->nb_samples);
  if (got <= 0) return;
  if (sink)
    sink(m_sound.data(), got, m_audio->sample_rate, volume);
  else if (m_soundOut)
    m_soundOut->Write(m_sound.data(), got, m_audio->sample_rate, volume);
}

// Reads packets until the video decoder gives a picture into m_frame; sound packets on the way are
// decoded and sent on.
bool MovieSource::DecodePicture(LONG volume) {
  while (!m_videoEnded) {
    int got = avcodec_receive_frame(m_video, m_frame);
    if (got == 0) return true;
    if (got == AVERROR_EOF) {
      m_videoEnded = true;
      break;
    }
    if (got != AVERROR(EAGAIN)) {
      m_videoEnded = true;  // a broken stream ends the movie
      break;
    }
    if (m_demuxEnded) {
      m_videoEnded = true;
      break;
    }
    if (av_read_frame(m_format, m_packet) < 0) {
      m_demuxEnded = true;
      avcodec_send_packet(m_video, nullptr);
      continue;
    }
    if (m_packet->stream_index == m_videoStream) {
      avcodec_send_packet(m_video, m_packet);  // a damaged packet is skipped by the decoder
    } else if (m_packet->stream_index == m_audioStream) {
      if (avcodec_send_packet(m_audio, m_packet) == 0) {
        while (avcodec_receive_frame(m_audio, m_soundFrame) == 0) {
          SendSound(volume);
          av_frame_unref(m_soundFrame);
        }
      }
    }
    av_packet_unref(m_packet);
  }
  return false;
}

bool MovieSource::NextFrame(std::vector<BYTE>& out, double& pts, LONG volume) {
  if (!m_pending && !DecodePicture(volume)) return false;
  m_pending = false;
  const AVStream* stream = m_format->streams[m_videoStream];
  int64_t ts = m_frame->best_effort_timestamp;
  double t = ts == AV_NOPTS_VALUE ? m_lastPts + m_frameDuration : ts * av_q2d(stream->time_base);
  if (stream->start_time != AV_NOPTS_VALUE) t -= stream->start_time * av_q2d(stream->time_base);
  // A picture without a usable time (the decoder's last one often has none) follows the one before.
  if (m_lastPts >= 0 && t <= m_lastPts) t = m_lastPts + m_frameDuration;
  if (t < 0) t = 0;
  m_lastPts = t;
  pts = t;

  out.resize(static_cast<size_t>(m_pitch) * m_height);
  AVPixelFormat dstFormat = m_bytesPerPixel == 4 ? AV_PIX_FMT_BGR0 : AV_PIX_FMT_BGR24;
  m_sws = sws_getCachedContext(m_sws, m_frame->width, m_frame->height,
                               static_cast<AVPixelFormat>(m_frame->format), m_width, m_height, dstFormat,
                               SWS_POINT, nullptr, nullptr, nullptr);
  if (m_sws) {
    // Bottom-up rows: start at the last row and step backwards.
    uint8_t* dst[4] = {out.data() + static_cast<size_t>(m_height - 1) * m_pitch, nullptr, nullptr, nullptr};
    int dstStride[4] = {-m_pitch, 0, 0, 0};
    sws_scale(m_sws, m_frame->data, m_frame->linesize, 0, m_frame->height, dst, dstStride);
  }
  av_frame_unref(m_frame);
  return true;
}

}  // namespace dshow
