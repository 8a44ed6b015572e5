// Frame capture: chosen presented frames saved as BMP files in a folder named by the environment.
#include "qmk/Graphic/FrameCapture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "qmk/Graphic/Graphic.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

std::string g_folder;
std::set<unsigned> g_frames;
unsigned g_presented;

std::set<unsigned> ParseFrames(const char* list) {
  std::set<unsigned> frames;
  std::string item;
  const std::string text = list;
  for (std::size_t at = 0; at <= text.size(); ++at) {
    if (at < text.size() && text[at] != ',') {
      item += text[at];
      continue;
    }
    char* end = nullptr;
    const unsigned long n = std::strtoul(item.c_str(), &end, 10);
    if (item.empty() || *end != '\0' || n == 0 || n > 0xFFFFFFFFul || item[0] == '-') {
      std::fprintf(stderr, "Pelmo21t: PELMO_FRAME_CAPTURE_AT: \"%s\" is not a frame number, skipped\n",
                   item.c_str());
    } else {
      frames.insert(static_cast<unsigned>(n));
    }
    item.clear();
  }
  return frames;
}

}  // namespace

void FrameCaptureReadEnvironment() {
  g_folder.clear();
  g_frames.clear();
  g_presented = 0;
  const char* folder = std::getenv("PELMO_FRAME_CAPTURE");
  if (!folder || !*folder) return;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  g_folder = error ? folder : absolute.string();
  std::filesystem::create_directories(g_folder, error);
  const char* at = std::getenv("PELMO_FRAME_CAPTURE_AT");
  g_frames = ParseFrames(at && *at ? at : "1");
}

bool FrameCaptureOn() { return !g_folder.empty(); }

std::string FrameCapturePath(unsigned frame) {
  if (g_folder.empty()) return "";
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%05u.bmp", frame);
  return g_folder + name;
}

void FrameCaptureBeforePresent() {
  if (g_folder.empty()) return;
  ++g_presented;
  if (!g_frames.count(g_presented) || !CGraphic::m_pD3DD) return;
  IDirect3DSurface8* surface = nullptr;
  if (!DXCHECK(CGraphic::m_pD3DD->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface))) return;
  const std::string path = FrameCapturePath(g_presented);
  if (CGraphic::SaveSurface(path.c_str(), surface)) AppLog("frame %u saved: %s\n", g_presented, path.c_str());
  surface->Release();
}
