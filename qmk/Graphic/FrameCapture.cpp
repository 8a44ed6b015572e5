// Frame capture: chosen presented frames saved as BMP files in a folder named by the environment.
#include "qmk/Graphic/FrameCapture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "qmk/Graphic/Graphic.h"
#include "qmk/qmkBase/AppLogWatch.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

// Empty means capture is off; the other functions test this instead of a separate flag.
std::string g_folder;
std::set<unsigned> g_frames;
unsigned g_presented;
// Guards the pending request, the watched beginnings, the series and the lines to tell, which
// other threads may touch through a request or a log line.
std::mutex g_requestLock;
std::string g_requested;
// The watched line beginnings not yet seen, the frames they asked for, and the lines to log at the
// next present (the watcher runs under the log's lock and cannot log itself).
std::vector<std::string> g_watched;
std::set<unsigned> g_series;
std::vector<std::string> g_told;

std::vector<std::string> SplitWatched(const char* list) {
  std::vector<std::string> items;
  std::string item;
  for (const char* c = list;; ++c) {
    if (*c && *c != '|') {
      item += *c;
      continue;
    }
    // Empty items are dropped, so "a||b" gives two; an empty beginning would match every line.
    if (!item.empty()) items.push_back(item);
    item.clear();
    if (!*c) return items;
  }
}

void WatchLine(const char* line) {
  const std::lock_guard<std::mutex> hold(g_requestLock);
  for (auto it = g_watched.begin(); it != g_watched.end(); ++it) {
    if (std::strncmp(line, it->c_str(), it->size()) != 0) continue;
    // With 9 frames presented so far, first is 10 and the series is 10, 14, 18, 22, 26, 30 and 34.
    const unsigned first = g_presented + 1;
    for (unsigned k = 0; k <= kFrameCaptureSpan; k += kFrameCaptureStep) g_series.insert(first + k);
    char told[160];
    std::snprintf(told, sizeof told, "frame capture: \"%s\" from frame %u\n", it->c_str(), first);
    g_told.push_back(told);
    // Each beginning fires once. The erase invalidates the iterator, so the loop must end here,
    // and one line serves one beginning at most.
    g_watched.erase(it);
    return;
  }
}

std::set<unsigned> ParseFrames(const char* list) {
  std::set<unsigned> frames;
  std::string item;
  const std::string text = list;
  // Runs one step past the last character so that the final number is handled like those before a
  // comma.
  for (std::size_t at = 0; at <= text.size(); ++at) {
    if (at < text.size() && text[at] != ',') {
      item += text[at];
      continue;
    }
    char* end = nullptr;
    const unsigned long n = std::strtoul(item.c_str(), &end, 10);
    // strtoul accepts a minus sign and wraps the value round, so the sign is tested separately; 0
    // is refused because frames count from 1.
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
  // The watcher comes off first, so that no log line adds frames while the state is cleared.
  AppLogSetWatcher(nullptr);
  g_folder.clear();
  g_frames.clear();
  g_presented = 0;
  {
    const std::lock_guard<std::mutex> hold(g_requestLock);
    g_watched.clear();
    g_series.clear();
    g_told.clear();
  }
  const char* folder = std::getenv("PELMO_FRAME_CAPTURE");
  if (!folder || !*folder) return;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  g_folder = error ? folder : absolute.string();
  std::filesystem::create_directories(g_folder, error);
  const char* at = std::getenv("PELMO_FRAME_CAPTURE_AT");
  g_frames = ParseFrames(at && *at ? at : "1");
  const char* on = std::getenv("PELMO_FRAME_CAPTURE_ON");
  if (!on || !*on) return;
  // Filled before the watcher is set, so WatchLine finds the list complete.
  g_watched = SplitWatched(on);
  if (!g_watched.empty()) AppLogSetWatcher(WatchLine);
}

bool FrameCaptureChosen(unsigned frame) {
  const std::lock_guard<std::mutex> hold(g_requestLock);
  return g_frames.count(frame) != 0 || g_series.count(frame) != 0;
}

bool FrameCaptureOn() { return !g_folder.empty(); }

std::string FrameCapturePath(unsigned frame) {
  if (g_folder.empty()) return "";
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%05u.bmp", frame);
  return g_folder + name;
}

void FrameCaptureRequest(const std::string& path) {
  const std::lock_guard<std::mutex> hold(g_requestLock);
  g_requested = path;
}

void FrameCaptureBeforePresent() {
  if (g_folder.empty()) return;
  std::string requested;
  std::vector<std::string> told;
  bool chosen = false;
  {
    const std::lock_guard<std::mutex> hold(g_requestLock);
    // Counted before the lookup, so the first present is frame 1.
    ++g_presented;
    // Taking the request out under the lock serves it once; a request that arrives later waits for
    // the next present.
    requested.swap(g_requested);
    told.swap(g_told);
    chosen = g_frames.count(g_presented) != 0 || g_series.erase(g_presented) != 0;
  }
  // Logged only after g_requestLock is released: AppLog can run WatchLine, which takes the same
  // lock and would block for good.
  for (const std::string& line : told) AppLog("%s", line.c_str());
  if ((!chosen && requested.empty()) || !CGraphic::m_pD3DD) return;
  IDirect3DSurface8* surface = nullptr;
  if (!DXCHECK(CGraphic::m_pD3DD->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface))) return;
  // A frame both chosen and requested is written to two files from the one surface; an empty path
  // marks the unused place.
  for (const std::string& path : {chosen ? FrameCapturePath(g_presented) : std::string(), requested})
    if (!path.empty() && CGraphic::SaveSurface(path.c_str(), surface))
      AppLog("frame %u saved: %s\n", g_presented, path.c_str());
  // GetBackBuffer added a reference, which must be given back on each captured frame.
  surface->Release();
}
