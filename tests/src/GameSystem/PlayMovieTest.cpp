// The movie player loop on a game thread of its own while this thread is the window's: a movie
// that does not open returns -1 at once; a generated clip plays to its end and returns 1, with the
// display gamma given back.
#include <atomic>
#include <memory>
#include <thread>

#include "Game/GameData/GameState.h"
#include "Game/GameData/SaveData.h"
#include "GameSystem/MovieForm.h"
#include "Lib/HiG/HiG.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "MovieWindow.h"
#include "SteppedGame.h"
#include "qmk/console/PacketMemory.h"
#include "Lib/Memory/MemoryArena.h"

namespace {

class PlayMovieTest : public MovieWindow {
 protected:
  // PlayMovie on another thread, pumping this window's messages until it returns; the movie's
  // clock moves a frame on at each turn of the pump.
  int Play(const char* path, int skippable) {
    std::atomic<int> result{0};
    std::atomic<bool> finished{false};
    std::thread game([&] {
      result = PlayMovie(path, skippable);
      finished = true;
    });
    const bool ended = PumpUntil([&] {
      if (finished.load()) return true;
      clock.AdvanceMs(kFrameMs);
      return false;
    });
    if (!ended) MovieStop();
    game.join();
    EXPECT_TRUE(ended);
    return result;
  }
};

TEST_F(PlayMovieTest, AMovieThatDoesNotOpenReturnsMinusOne) {
  EnsureGameHeap();
  EXPECT_EQ(Play("host0:PSS/MISSING.PSS", 1), -1);
  EXPECT_EQ(MovieIsOpen(), nullptr);
}

TEST_F(PlayMovieTest, AClipPlaysToItsEndWithoutThePrefix) {
  EnsureGameHeap();
  ASSERT_TRUE(ConsoleSetPacketMemory(GetMemoryArena(), kMemoryArenaSize));
  const float gamma = GetDisplayGamma();
  EXPECT_EQ(Play("host0:PSS/OPENING.PSS", 0), 1);
  EXPECT_EQ(GetDisplayGamma(), gamma);
  EXPECT_TRUE(PumpUntil([] { return g_pGB == nullptr; }));  // closed
}

// Notes the requested scene.
class NoteSwitch : public CFormSwitcher {
 public:
  int Init() override { return 0; }
  int Run() override { return 0; }
  int Term() override { return 0; }
  int SetNextScene(int id) override { return next = id; }
  CForm* GetScene(int) override { return nullptr; }
  int next = -100;
};

// The ending's word: on the first viewing it is not skippable, and bit 800 is set after it even
// when its file is missing; then the scene asks for its stored next scene.
TEST_F(PlayMovieTest, TheEndingSetsItsBitEvenWhenItsMovieDoesNotOpen) {
  EnsureGameHeap();
  ASSERT_TRUE(ConsoleSetPacketMemory(GetMemoryArena(), kMemoryArenaSize));
  // The GS memory as the game system's start-up makes it, before the HiG context's regions.
  g_GsMemoryMgr.~CGsMemoryMgr();
  new (&g_GsMemoryMgr) CGsMemoryMgr();
  g_GsMemoryMgr.Init();
  g_HiG.Init();
  auto state = std::make_unique<CGameState>();
  g_pGameState = state.get();
  state->m_Round.m_nMovie = 1;
  ASSERT_EQ(CSaveData::GetFlag800(), 0);
  NoteSwitch system;
  CMovieForm form;
  form.m_nNextScene = 2;
  form.Init(nullptr);
  std::atomic<bool> finished{false};
  std::thread game([&] {
    form.Update();
    finished = true;
  });
  EXPECT_TRUE(PumpUntil([&] { return finished.load(); }));
  game.join();
  EXPECT_EQ(CSaveData::GetFlag800(), 1);
  EXPECT_EQ(system.next, 2);
  g_pGameState = nullptr;
}

}  // namespace
