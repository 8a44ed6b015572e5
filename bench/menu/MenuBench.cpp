// Time of one screen switch of the club house as the loader does it while the previous screen
// slides out: the largest archive of the demo folder (the title's, 1.3 MB of pictures unpacked) read
// from a host file in 8,192-byte pieces, unpacked, and the title screen built from it with its
// pictures; then the screen and its pictures let go again.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "Lib/File/FileDevice.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Other/MenuCoreThread.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/MenuPacks.h"

namespace {

void BM_TitleSwitch(benchmark::State& state) {
  if (!GetMainHeap()) InitMemory();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pelmo-menu-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const fixtures::Bytes archive = fixtures::TitlePackLza();
  fixtures::WriteBytes(folder / "Title.lza", archive);
  const std::string path = (folder / "Title.lza").string();
  g_FileDevice.SetDefaultFlags(16);
  g_FileDevice.m_bHostMode = 1;
  Texture_CreateTable(64);
  CMenuCoreThread::SetScreenMaker(&CMainMenu::CreateScreen);
  CMenuCoreThread loader;
  for (auto _ : state) {
    loader.Request(MENU_LOAD_SCREEN, path.c_str(), MENU_TITLE);
    while (loader.Mode() != MENU_LOAD_IDLE) loader.Run();
    benchmark::DoNotOptimize(MenuScreenSlots[MENU_TITLE]);
    state.PauseTiming();
    CMainMenu::DeleteAllScreens();
    loader.Acknowledge(MENU_TITLE);
    state.ResumeTiming();
  }
  state.counters["archive_bytes"] = static_cast<double>(archive.size());
  CMenuCoreThread::SetScreenMaker(nullptr);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TitleSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
