// Fuzz target: menu archives as the club house reads them. The file is read by the archive loader
// in pieces, unpacked and built into the title screen (its pictures from the archive), and read
// again synchronously as the common pack from which the guide bar takes its 46 pictures and lays a
// row out. A damaged archive must end the load with a screen built without pictures.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Utillty/HiError.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Other/MenuCoreThread.h"
#include "MainMenu/OtherTask/MenuGuide.h"
#include "MainMenu/OtherTask/MenuGuideState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    fuzz::UseScratchHome();
    InitMemory();
    HiSetErrorCallback([](const char*) {});
    g_FileDevice.SetDefaultFlags(16);
    g_FileDevice.m_bHostMode = 1;
    return true;
  }();
  (void)ready;
  if (size > (1u << 22)) return 0;
  Texture_CreateTable(64);
  const std::string path = fuzz::WriteScratchFile("archive.lza", data, size);

  CMenuCoreThread::SetScreenMaker(&CMainMenu::CreateScreen);
  auto* loader = new CMenuCoreThread;
  loader->Request(MENU_LOAD_SCREEN, path.c_str(), MENU_TITLE);
  for (int turn = 0; turn < 4 && loader->Mode() != MENU_LOAD_IDLE; ++turn) loader->Run();
  // No archive may keep the loader busy: it is done, with the screen built.
  if (loader->Mode() != MENU_LOAD_IDLE || !loader->IsDone() || !MenuScreenSlots[MENU_TITLE]) std::abort();
  delete loader;
  CMainMenu::DeleteAllScreens();
  CMenuCoreThread::SetScreenMaker(nullptr);

  std::uint8_t* image = nullptr;
  const std::uint32_t unpacked = MenuLoadArchive(path.c_str(), &image);
  if (image && MenuCommonPack.Attach(image, unpacked)) {
    CMenuGuideState state;
    g_pMenuGuideState = &state;
    {
      CMenuGuide guide;
      const std::int32_t row[4] = {3, 13, 0, 14};
      state.SetRow(row, 4);
      state.SetSlide(0, 0, 2, 0);
      for (int frame = 0; frame < 3; ++frame) guide.Update();
    }
    g_pMenuGuideState = nullptr;
  }
  MenuCommonPack.Clear();
  if (image) MemFree(image);
  g_FileDevice.m_pCurPack = nullptr;
  Texture_CreateTable(64);
  return 0;
}
