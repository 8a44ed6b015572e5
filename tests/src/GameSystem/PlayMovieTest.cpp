// The movie player loop on a game thread of its own while this thread is the window's: a movie
// that does not open returns -1 at once; a generated clip plays to its end and returns 1, with the
// display gamma given back.
#include <atomic>
#include <thread>

#include "GameSystem/MovieForm.h"
#include "MovieWindow.h"
#include "SteppedGame.h"
#include "qmk/console/PacketMemory.h"
#include "Lib/Memory/MemoryArena.h"

namespace {

class PlayMovieTest : public MovieWindow {
 protected:
  // PlayMovie on another thread, pumping this window's messages until it returns.
  int Play(const char* path, int skippable) {
    std::atomic<int> result{0};
    std::atomic<bool> finished{false};
    std::thread game([&] {
      result = PlayMovie(path, skippable);
      finished = true;
    });
    const bool ended = PumpUntil([&] { return finished.load(); });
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

}  // namespace
