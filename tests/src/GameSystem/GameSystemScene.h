#pragma once
// The real game system on the demo folder, run in this process from a chosen first scene: the
// software device as the display, port 0 a pad whose buttons the test holds, the system started on
// the game thread and stepped one vertical blank at a time, its pictures read back and its log read
// after the run.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "DataSets.h"
#include "DemoFolder.h"
#include "Game/GameData/GameState.h"
#include "GameDrawingEnv.h"
#include "GameSystem/GameSystem.h"
#include "Lib/File/FileDevice.h"
#include "SceneHome.h"
#include "SteppedGame.h"
#include "qmk/console/Pad.h"

namespace scene_picture {

using Picture = std::vector<std::uint32_t>;

// A pixel of the 640 x 448 picture (0xRRGGBB), below the read-back's 16-line top border.
inline std::uint32_t At(const Picture& p, int x, int y) {
  return p[static_cast<std::size_t>(y + 16) * 640 + x] & 0xFFFFFF;
}

inline bool Near(std::uint32_t pixel, std::uint32_t rgb, int within) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(rgb >> shift & 0xFF)) > within)
      return false;
  return true;
}

}  // namespace scene_picture

class GameSystemScene : public GameDrawingEnv {
 protected:
  explicit GameSystemScene(const PadSource* pad) : pad_(pad) {}
  void SetUp() override {
    GameDrawingEnv::SetUp();
    // The display's mode list is read once here, as the program does before its first frame.
    D3DDISPLAYMODE mode;
    device->GetDisplayMode(&mode);
    PadSetSource(pad_);
  }
  void TearDown() override {
    PadSetSource(nullptr);
    g_pGameSystem = nullptr;
    GameDrawingEnv::TearDown();
  }

  // Writes the demo folder (after `edit`, when given, has changed it) and runs the system for up to
  // `frames` vertical blanks: `start` runs on the game thread after the system's start and answers the
  // first scene; `watch` runs on the test thread after each frame, false ends the run.
  void Run(const std::function<int(CGameState&)>& start, int frames, const std::function<bool(int)>& watch,
           const std::function<void(demo::DemoFolder&)>& edit = {}) {
    demo::DemoFolder folder = demo::BuildDemoFolder();
    if (edit) edit(folder);
    folder.Write(home_.root() + "/work");
    {
      SteppedGame game([&] {
        EnsureGameHeap();
        g_FileDevice.SetDefaultFlags(16);
        g_FileDevice.m_bHostMode = 1;
        auto* system = GAME_NEW CGameSystem;
        g_pGameSystem = system;
        system->Init();
        system->SetNextScene(start(*g_pGameState));
        system_ = system;
        system->Run();
      });
      for (int frame = 0; frame < frames; ++frame) {
        game.VBlank();
        if (!watch(frame)) break;
      }
    }
    log_ = home_.Read(home_.LogPath());
    if (system_ && system_->m_pForm) system_->m_pForm->Term(nullptr);
    ReleaseGameSystemRun();
  }

  // The game's own shaders, in place before the drawing set-up reads them.
  SceneHome home_;
  CGameSystem* system_ = nullptr;
  std::string log_;

 private:
  const PadSource* pad_;
};
