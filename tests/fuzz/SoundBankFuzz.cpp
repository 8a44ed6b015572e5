// Fuzz target: sound-effect bank layouts. The input is split into a sequence bank ("sq") and a wave
// header ("whd"); every sequence stream is located and every tone its notes name is looked up.
#include <cstdint>
#include <cstring>
#include <vector>

#include "qmk/console/SoundBank.h"
#include "qmk/qmkSound/Sound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::uint32_t split = 0;
  std::memcpy(&split, data, 4);
  data += 4;
  size -= 4;
  split = size ? split % (std::uint32_t(size) + 1) : 0;
  // Aligned copies: the sample list is read as records.
  std::vector<std::uint32_t> sqWords(split / 4 + 1), whdWords((size - split) / 4 + 1);
  auto* sq = reinterpret_cast<std::uint8_t*>(sqWords.data());
  auto* whd = reinterpret_cast<std::uint8_t*>(whdWords.data());
  std::memcpy(sq, data, split);
  std::memcpy(whd, data + split, size - split);
  const auto sqSize = std::uint32_t(split), whdSize = std::uint32_t(size - split);

  WaveBlock block{};
  const bool wave = WaveFindBlock(whd, whdSize, &block);
  SampleListCount(reinterpret_cast<const SoundSampleRecord*>(whd), whdSize);
  SeqTable table{};
  if (!SeqFindTable(sq, sqSize, &table)) return 0;
  for (int entry = 0; entry <= int(std::min<std::uint32_t>(table.highestEntry, 7)); ++entry) {
    for (int sequence = 0; sequence < 8; ++sequence) {
      const std::int64_t start = SeqFindStream(sq, sqSize, table, entry, sequence);
      if (start < 0) continue;
      for (std::uint64_t at = std::uint64_t(start); at + 2 < sqSize && sq[at] != 0xFF; ++at) {
        if ((sq[at] & 0x90) != 0x90) continue;
        if (wave) WaveFindTone(whd, whdSize, block, sq[at] & 15, sq[at + 1], sq[at + 2]);
        at += 2;
      }
    }
  }
  return 0;
}
