// The movie scene and the movie player loop.
#include "GameSystem/MovieForm.h"

#include <atomic>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "Game/GameData/SaveData.h"
#include "GameSystem/FrameHandshake.h"
#include "GameSystem/GameSystem.h"
#include "GameSystem/PadQuery.h"
#include "GameSystem/VoiceQueue.h"
#include "Lib/HiG/HiG.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/Utillty/PadManager.h"
#include "Addr32.h"
#include "qmk/Graphic/Graphic.h"
#include "qmk/console/ConsoleDma.h"
#include "qmk/console/ConsoleThread.h"
#include "qmk/console/GsEnvironment.h"
#include "qmk/qmkBase/qmkDebug.h"
#include "qmk/qmkMovie/MovieCalls.h"

const char* const g_apszMovieFile[2] = {"host0:PSS/OPENING.PSS", "host0:PSS/ENDING.PSS"};

namespace {

// The frame is 640 x 224 around the drawing offset of the double buffer's environments.
constexpr int kLeft = 2048 - 320, kTop = 2048 - 112, kWidth = 640, kHeight = 224;
// The picture darkens by this while a movie plays (its colours are already display-ready).
constexpr float kMovieGamma = 0.71428573f;

std::uint64_t Xyz2(int x, int y) {
  return static_cast<std::uint64_t>(x * 16 & 0xFFFF) | static_cast<std::uint64_t>(y * 16 & 0xFFFF) << 16;
}

// A GIF A+D packet of the given register writes under a DMA cnt tag, ended by an all-zero tag, in
// packet memory (the data of a tag that ends the chain is not sent).
struct GifRecord {
  explicit GifRecord(int count) : count(count) {
    block =
        static_cast<Quadword*>(HiMemAlloc(static_cast<std::uint32_t>((count + 3) * 16), __FILE__, __LINE__));
    if (!block) return;
    std::memset(block, 0, static_cast<std::size_t>(count + 3) * 16);
    auto* dma = reinterpret_cast<DmaTag*>(&block[0]);
    dma->word0 = MakeDmaTagWord(DMA_CNT, static_cast<std::uint32_t>(count + 1));
    auto* gif = reinterpret_cast<GifTag*>(&block[1]);
    gif->lo = static_cast<std::uint64_t>(count) | 1ull << 15 | 1ull << 60;
    gif->regs = GIF_REG_AD;
  }
  ~GifRecord() { HiMemFree(block); }
  void Set(int i, int reg, std::uint64_t value) {
    auto* ad = reinterpret_cast<GsAdQuad*>(&block[2 + i]);
    ad->data = value;
    ad->reg = static_cast<std::uint64_t>(reg);
  }
  void Send() const {
    bool ok = false;
    const std::uint32_t address = addr32::ToAddr(block, &ok);
    if (block && ok) ConsoleDmaSend(ConsoleDmaGetChannel(2), address);
  }
  int count;
  Quadword* block = nullptr;
};

void SelectHalf0() {
  if (g_HiG.m_pDBuff) sceGsSwapDBuff(g_HiG.m_pDBuff, 0);
}

}  // namespace

bool MovieSkipRequested(int skippable, int position, int crossFrames) {
  return skippable != 0 && position > 10 && crossFrames == 1;
}

int CMovieForm::ChooseMovie(int word, int* skippable) {
  // The ending can be skipped once it has been watched to its end before.
  *skippable = word == 1 ? CSaveData::GetFlag800() : 1;
  return word == 1 ? 1 : 0;
}

int PlayMovie(const char* path, int skippable) {
  const float gamma = GetDisplayGamma();
  int done = 0;
  MovieOpen(std::strlen(path) > 6 ? path + 6 : "", &done);
  // The window thread sets the flag.
  while (std::atomic_ref<int>(done).load() == 0) ConsoleThreadYield(0);
  GsTexDesc* movie = MovieIsOpen();
  if (!movie) {
    AppLog("movie: \"%s\" did not open\n", path);
    return -1;
  }

  GifRecord clear(5);
  clear.Set(0, GS_PRIM, 6);
  clear.Set(1, GS_RGBAQ, 0x3F80000000000000ull);
  clear.Set(2, GS_XYZ2, Xyz2(kLeft, kTop));
  clear.Set(3, GS_XYZ2, Xyz2(kLeft + kWidth, kTop + kHeight));
  clear.Set(4, GS_PRIM, 6);
  GifRecord picture(7);
  picture.Set(0, GS_TEX0_1, movie->pTex0 ? *movie->pTex0 : 0);
  picture.Set(1, GS_PRIM, 6 | 1u << 4 | 1u << 8);  // sprite, textured, texel coordinates
  picture.Set(2, GS_RGBAQ, 0x3F80000080808080ull);
  picture.Set(3, GS_UV, 0);
  picture.Set(4, GS_XYZ2, Xyz2(kLeft, kTop));
  picture.Set(5, GS_UV,
              static_cast<std::uint64_t>(movie->nWidth * 16 & 0x3FFF) |
                  static_cast<std::uint64_t>(movie->nHeight * 16 & 0x3FFF) << 16);
  picture.Set(6, GS_XYZ2, Xyz2(kLeft + kWidth, kTop + kHeight));
  SelectHalf0();
  clear.Send();

  SetDisplayGamma(gamma * kMovieGamma);
  MoviePlay(16383);
  while (MovieIsBusy()) {
    if (MovieSkipRequested(skippable, MovieGetPosition(), GetPadButtonFrames(5))) {
      MovieStop();
      break;
    }
    if (MovieWaitEvent()) {
      SelectHalf0();
      picture.Send();
    }
    ConsoleThreadYield(0);
    g_PadManager.Update(kFrameTimeMs);
  }
  SelectHalf0();
  clear.Send();
  SetDisplayGamma(gamma);
  MovieClose();
  return 1;
}

int CMovieForm::Init(CForm*) {
  g_HiG.SetBgColor(0, 0, 0, 0);
  g_HiG.FlushFrames();
  return 0;
}

void CMovieForm::Update() {
  SelectVBlankHandlers(1);
  while (IsVoicePlaying()) ConsoleThreadYield(0);
  const int word = g_pGameState ? g_pGameState->m_Round.m_nMovie : 0;
  int skippable = 0;
  const int index = ChooseMovie(word, &skippable);
  PlayMovie(g_apszMovieFile[index], skippable);
  SelectVBlankHandlers(0);
  g_HiG.SetBgColor(0, 0, 0, 0);
  g_HiG.FlushFrames();
  if (word == 1) CSaveData::SetFlag800(1);
  ChangeScene(m_nNextScene);
}
