// Fuzz target: an episode file of the story, parsed by the episode core, then its script run for a
// few hundred frames with the first controller's buttons pressed in a pattern taken from the input.
#include <cstdint>

#include "FuzzSupport.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Utillty/PadManager.h"
#include "Scenario/Episode/ScenarioCore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    if (!GetMainHeap()) InitMemory();
    return true;
  }();
  (void)ready;
  if (size > (1u << 20)) return 0;
  fuzz::AlignedCopy copy(data, size);
  CScenarioEpisode core;
  core.LoadEpisodeImage(copy.data(), copy.size(), "fuzz.dat");
  CPad& pad = g_PadManager.pads[0];
  pad.state = 64;
  constexpr int kButtons[4] = {PAD_CIRCLE, PAD_UP, PAD_DOWN, PAD_CROSS};
  for (int frame = 0; frame < 600 && !core.m_bFinished; ++frame) {
    for (std::int32_t& b : pad.buttons) b = -1;
    // Every other frame a button's counter reads 1, as on the frame after a press.
    const std::uint8_t pick = size ? data[(frame / 2) % size] : 0;
    if (frame % 2 == 1) pad.buttons[kButtons[pick % 4]] = 1;
    core.RunScript();
  }
  for (std::int32_t& b : pad.buttons) b = -1;
  pad.state = 0;
  return 0;
}
