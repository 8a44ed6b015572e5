// Fuzz target: the in-play menu's pack "Inpane/PlayMenu.lza" (the pages' pictures and fonts) and, in
// training, the item archive "Inpane/itemarc.arc", both the input, loaded by every page and the
// frame, then the equipment page opened and stepped.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "Game/GameData/GameState.h"
#include "Game/PlayMenu/PlayMenuFrame.h"
#include "Game/PlayMenu/PlayMenuMgr.h"
#include "Lib/File/File.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"

namespace {

void Write(const std::string& path, const std::uint8_t* data, std::size_t size) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string root = [] {
    mkdir(fuzz::ScratchFolder().c_str(), 0700);
    fuzz::UseScratchHome();
    if (!GetMainHeap()) InitMemory();
    const std::string work = fuzz::ScratchFolder() + "/work";
    mkdir(work.c_str(), 0700);
    mkdir((work + "/Inpane").c_str(), 0700);
    if (chdir(work.c_str()) != 0) return std::string();
    g_FileDevice.SetDefaultFlags(FILE_HOST);
    g_FileDevice.m_bHostMode = 1;
    g_FileDevice.Reset();
    return work;
  }();
  if (root.empty() || size > (1u << 20)) return 0;
  Write(root + "/Inpane/PlayMenu.lza", data, size);
  Write(root + "/Inpane/itemarc.arc", data, size);
  Texture_CreateTable(256);
  {
    CGameState state;
    g_pGameState = &state;
    for (int mode : {0, static_cast<int>(GAMEMODE_TRAINING)}) {
      state.m_Round.m_nGameMode = mode;
      CPlayMenuMgr mgr;
      mgr.LoadAll();
      mgr.Open(PLAYMENU_ITEM);
      for (int i = 0; i < 25; ++i) {
        mgr.m_pCurrent->Update();
        mgr.m_pFrame->Update();
        mgr.Draw();
      }
    }
    g_pGameState = nullptr;
  }
  Texture_CreateTable(0);
  return 0;
}
