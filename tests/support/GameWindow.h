#pragma once
// The shown window that bears the game's title on a virtual X server (its name read back as the
// window manager reads it), waiting up to ms; 0 when there is none.
#include <algorithm>
#include <string>
#include <thread>

#include "VirtualDisplay.h"
#include "qmk/qmkBase/qmkDebug.h"
#include "win32/codepage.h"

inline unsigned long GameWindow(const VirtualDisplay& display, unsigned ms = 10000) {
  const std::string title = win32::Cp932ToUtf8(g_szAppTitle) + "\n";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const std::string all = display.XdoTool("search --onlyvisible --name .");
    for (std::size_t at = 0; at < all.size();) {
      const std::size_t end = std::min(all.find('\n', at), all.size());
      const std::string id = all.substr(at, end - at);
      if (!id.empty() && display.XdoTool("getwindowname " + id) == title) return std::stoul(id);
      at = end + 1;
    }
    if (std::chrono::steady_clock::now() >= deadline) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}
