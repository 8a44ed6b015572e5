// The picture of each window: an SDL renderer with one streaming texture that the frames are
// written into, shown 1:1 or scaled to fit with black borders, with the gamma ramp applied by the
// display where it can, else by the frame's writer. On a software renderer the writer scales the
// frame itself into a texture of the output's size, in the pass it makes anyway.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "WindowLayer.h"
#include "win32/present.h"
#include "win32/threads.h"

namespace {

struct Screen {
  std::mutex lock;
  HWND hwnd = nullptr;
  SDL_Window* window = nullptr;
  DWORD threadId = 0;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  // the frames'
  // The texture's size and the frame's place in it: the frame's size and the whole texture, or
  // (scaling) the output's size and the frame's fitted place.
  int textureWidth = 0, textureHeight = 0;
  RECT place{};
  bool scales = false;  // a software renderer: the writer scales, not SDL
  // The texture stays locked while it waits for the next frame, so that a frame written from
  // another thread needs no SDL call there.
  void* pixels = nullptr;
  int pitch = 0;
  int wantWidth = 0, wantHeight = 0;  // a size asked for from another thread
  bool hasFrame = false;
  bool pending = false;
  bool gammaProbed = false;
  bool hardwareGamma = false;
  bool rampChanged = false;
  std::array<Uint16, 768> ramp{};
};

struct ScreenTable {
  std::mutex lock;
  std::map<HWND, std::shared_ptr<Screen>> screens;
};

ScreenTable& Screens() {
  static auto* table = new ScreenTable;
  return *table;
}

std::shared_ptr<Screen> FindScreen(HWND hwnd) {
  ScreenTable& t = Screens();
  std::lock_guard<std::mutex> lock(t.lock);
  auto it = t.screens.find(hwnd);
  return it == t.screens.end() ? nullptr : it->second;
}

void Relock(Screen& s) {
  if (!s.pixels && s.texture && SDL_LockTexture(s.texture, nullptr, &s.pixels, &s.pitch) != 0)
    s.pixels = nullptr;
}

// The display applies the ramp only where setting the window's ramp works while it has the focus
// (SDL keeps the ramp of an unfocused window for later and restores the desktop's on focus loss).
void ProbeGamma(Screen& s) {
  if (s.gammaProbed || SDL_GetKeyboardFocus() != s.window) return;
  s.gammaProbed = true;
  Uint16 r[256], g[256], b[256];
  s.hardwareGamma =
      SDL_GetWindowGammaRamp(s.window, r, g, b) == 0 && SDL_SetWindowGammaRamp(s.window, r, g, b) == 0;
}

// The texture size frames of width x height want: their own, or the output's when scaling.
void TextureSize(Screen& s, int width, int height, int* textureWidth, int* textureHeight) {
  *textureWidth = width, *textureHeight = height;
  int outWidth = 0, outHeight = 0;
  if (s.scales && SDL_GetRendererOutputSize(s.renderer, &outWidth, &outHeight) == 0 && outWidth > 0 &&
      outHeight > 0)
    *textureWidth = outWidth, *textureHeight = outHeight;
}

// On the window's thread, with the screen locked.
void Prepare(Screen& s, int width, int height) {
  s.wantWidth = s.wantHeight = 0;
  if (!s.renderer || width <= 0 || height <= 0) return;
  int textureWidth = 0, textureHeight = 0;
  TextureSize(s, width, height, &textureWidth, &textureHeight);
  if (s.texture && s.width == width && s.height == height && s.textureWidth == textureWidth &&
      s.textureHeight == textureHeight) {
    Relock(s);
    return;
  }
  if (s.texture) SDL_DestroyTexture(s.texture);
  s.pixels = nullptr;
  s.hasFrame = s.pending = false;
  s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, textureWidth,
                                textureHeight);
  s.width = s.texture ? width : 0;
  s.height = s.texture ? height : 0;
  s.textureWidth = s.texture ? textureWidth : 0;
  s.textureHeight = s.texture ? textureHeight : 0;
  s.place = win32::FitFrame(width, height, s.textureWidth, s.textureHeight);
  if (!s.texture) return;
  // Black until the first frame comes.
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  SDL_RenderPresent(s.renderer);
  // Scaled screens look smoother filtered; a 1:1 copy is exact either way.
  SDL_SetTextureScaleMode(s.texture, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_NONE);  // the frame replaces what is under it
  ProbeGamma(s);
  Relock(s);
}

// On the window's thread, with the screen locked.
void Show(Screen& s) {
  s.pending = false;
  if (!s.renderer || !s.texture || !s.hasFrame) return;
  if (s.hardwareGamma && s.rampChanged) {
    SDL_SetWindowGammaRamp(s.window, s.ramp.data(), s.ramp.data() + 256, s.ramp.data() + 512);
    s.rampChanged = false;
  }
  if (s.pixels) SDL_UnlockTexture(s.texture);
  s.pixels = nullptr;
  int outWidth = 0, outHeight = 0;
  if (SDL_GetRendererOutputSize(s.renderer, &outWidth, &outHeight) != 0)
    outWidth = s.width, outHeight = s.height;
  // A scaling screen whose output changed size shows this frame stretched, and the next frame is
  // written at the new size.
  if (s.scales && (outWidth != s.textureWidth || outHeight != s.textureHeight))
    s.wantWidth = s.width, s.wantHeight = s.height;
  RECT fit = win32::FitFrame(s.textureWidth, s.textureHeight, outWidth, outHeight);
  SDL_Rect dest{fit.left, fit.top, fit.right - fit.left, fit.bottom - fit.top};
  // Only the borders need black: a frame that fills the output (opaque, unblended) covers it all.
  if (dest.x > 0 || dest.y > 0 || dest.w < outWidth || dest.h < outHeight) {
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
  }
  SDL_RenderCopy(s.renderer, s.texture, nullptr, &dest);
  SDL_RenderPresent(s.renderer);
  Relock(s);
}

}  // namespace

namespace win32::detail {

void CreateScreen(HWND hwnd, SDL_Window* window) {
  if (!window) return;
  auto s = std::make_shared<Screen>();
  s->hwnd = hwnd;
  s->window = window;
  s->threadId = GetCurrentThreadId();
  // Made before the window is shown: a renderer that needs another kind of window recreates it.
  s->renderer = SDL_CreateRenderer(window, -1, 0);
  if (!s->renderer) s->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_RendererInfo info{};
  s->scales =
      s->renderer && SDL_GetRendererInfo(s->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  ScreenTable& t = Screens();
  std::lock_guard<std::mutex> lock(t.lock);
  t.screens[hwnd] = std::move(s);
}

void DestroyScreen(HWND hwnd) {
  std::shared_ptr<Screen> s;
  {
    ScreenTable& t = Screens();
    std::lock_guard<std::mutex> lock(t.lock);
    auto it = t.screens.find(hwnd);
    if (it == t.screens.end()) return;
    s = it->second;
    t.screens.erase(it);
  }
  std::lock_guard<std::mutex> lock(s->lock);
  if (s->texture) SDL_DestroyTexture(s->texture);
  if (s->renderer) SDL_DestroyRenderer(s->renderer);
  s->texture = nullptr;
  s->renderer = nullptr;
  s->pixels = nullptr;
}

void ExposeScreen(HWND hwnd) {
  if (std::shared_ptr<Screen> s = FindScreen(hwnd)) {
    std::lock_guard<std::mutex> lock(s->lock);
    s->pending = s->hasFrame;
  }
}

void ShowPendingScreens() {
  std::vector<std::shared_ptr<Screen>> mine;
  {
    ScreenTable& t = Screens();
    const DWORD self = GetCurrentThreadId();
    std::lock_guard<std::mutex> lock(t.lock);
    for (auto& [hwnd, s] : t.screens)
      if (s->threadId == self) mine.push_back(s);
  }
  for (auto& s : mine) {
    std::lock_guard<std::mutex> lock(s->lock);
    if (s->wantWidth > 0) Prepare(*s, s->wantWidth, s->wantHeight);
    if (s->pending) Show(*s);
  }
}

}  // namespace win32::detail

namespace win32 {

RECT FitFrame(int width, int height, int outWidth, int outHeight) {
  if (width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) return RECT{0, 0, 0, 0};
  int w = outWidth, h = outHeight;
  // Compare the aspect ratios without rounding: the limiting side fills the output.
  if (static_cast<long long>(width) * outHeight > static_cast<long long>(height) * outWidth) {
    h = static_cast<int>(static_cast<long long>(height) * outWidth / width);
  } else {
    w = static_cast<int>(static_cast<long long>(width) * outHeight / height);
  }
  const int left = (outWidth - w) / 2, top = (outHeight - h) / 2;
  return RECT{left, top, left + w, top + h};
}

void PrepareFrames(HWND window, int width, int height) {
  std::shared_ptr<Screen> s = FindScreen(window);
  if (!s || s->threadId != GetCurrentThreadId()) return;
  std::lock_guard<std::mutex> lock(s->lock);
  Prepare(*s, width, height);
}

bool ReadShownPicture(HWND window, std::vector<std::uint32_t>* pixels, int* width, int* height) {
  std::shared_ptr<Screen> s = FindScreen(window);
  if (!s || !pixels || !width || !height || s->threadId != GetCurrentThreadId()) return false;
  std::lock_guard<std::mutex> lock(s->lock);
  if (!s->renderer || !s->hasFrame || SDL_GetRendererOutputSize(s->renderer, width, height) != 0)
    return false;
  pixels->assign(static_cast<std::size_t>(*width) * *height, 0);
  return SDL_RenderReadPixels(s->renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels->data(), *width * 4) == 0;
}

bool ShowFrame(HWND window, int width, int height, const WORD* ramp, FrameWriter writer, void* context) {
  std::shared_ptr<Screen> s = FindScreen(window);
  if (!s || !writer) return false;
  std::lock_guard<std::mutex> lock(s->lock);
  const bool onWindowThread = s->threadId == GetCurrentThreadId();
  if (onWindowThread) Prepare(*s, width, height);
  if (!s->texture || s->width != width || s->height != height || !s->pixels) {
    if (!onWindowThread) s->wantWidth = width, s->wantHeight = height;
    return false;
  }
  auto* base = static_cast<std::uint8_t*>(s->pixels);
  const RECT& place = s->place;
  // Black around the frame's place (nothing when it fills the texture).
  for (int y = 0; y < s->textureHeight; ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(base + static_cast<std::size_t>(y) * s->pitch);
    if (y < place.top || y >= place.bottom) {
      std::fill(line, line + s->textureWidth, 0u);
    } else {
      std::fill(line, line + place.left, 0u);
      std::fill(line + place.right, line + s->textureWidth, 0u);
    }
  }
  auto* corner =
      reinterpret_cast<std::uint32_t*>(base + static_cast<std::size_t>(place.top) * s->pitch) + place.left;
  writer(FrameTarget{corner, s->pitch, !s->hardwareGamma, static_cast<int>(place.right - place.left),
                     static_cast<int>(place.bottom - place.top)},
         context);
  s->hasFrame = true;
  if (s->hardwareGamma && ramp && std::memcmp(s->ramp.data(), ramp, sizeof s->ramp) != 0) {
    std::memcpy(s->ramp.data(), ramp, sizeof s->ramp);
    s->rampChanged = true;
  }
  s->pending = true;
  if (onWindowThread) Show(*s);
  return true;
}

}  // namespace win32
