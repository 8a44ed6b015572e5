/*
 * Finds sequence streams and tone records in raw bank bytes by following stored offsets, checking
 * them against the data size. SeqFindStream and WaveFindTone rely on the offsets that SeqFindTable
 * and WaveFindBlock filled in, so those must have succeeded first on the same data and size.
 * IsDataFolderPath is a separate check on path text.
 */
#include "qmk/console/SoundBank.h"

#include <cstring>

#include "qmk/console/SoundSampleRecord.h"

namespace {

// The 64-bit sum cannot wrap for the 32-bit values stored in the data: 0xFFFFFFF0 + 0x20 stays
// above any size.
bool Fits(std::uint64_t offset, std::uint64_t bytes, std::uint32_t size) { return offset + bytes <= size; }

std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

}  // namespace

bool SeqFindTable(const std::uint8_t* data, std::uint32_t size, SeqTable* table) {
  if (!data || !Fits(40, 4, size)) return false;
  const std::uint32_t t = U32(data + 40);
  if (t == 0xFFFFFFFFu || !Fits(t, 32, size)) return false;
  const std::uint32_t e = U32(data + t + 12);
  // The stored value is the highest index, not a count: with t = 100 and e = 3, four slots fill
  // bytes 132 to 147.
  if (!Fits(std::uint64_t(t) + 32, (std::uint64_t(e) + 1) * 4, size)) return false;
  table->offset = t;
  table->highestEntry = e;
  return true;
}

std::int64_t SeqFindStream(const std::uint8_t* data, std::uint32_t size, const SeqTable& table, int entry,
                           int sequence) {
  if (entry < 0 || std::uint32_t(entry) > table.highestEntry || sequence < 0) return -1;
  const std::uint64_t t = table.offset;
  // This read needs no check of its own, because SeqFindTable verified the slots up to
  // highestEntry.
  const std::uint64_t at = t + U32(data + t + 32 + 4 * std::uint64_t(entry));
  if (!Fits(at, 16, size)) return -1;
  const std::uint32_t s = U32(data + at);
  if (std::uint32_t(sequence) > s || !Fits(at + 16, (std::uint64_t(s) + 1) * 4, size)) return -1;
  for (std::uint32_t k = std::uint32_t(sequence); k <= s; ++k) {
    const std::uint32_t offset = U32(data + at + 16 + 4 * std::uint64_t(k));
    // An empty slot falls through to the next filled one: asking for 1 when 1 and 2 are empty
    // gives sequence 3.
    if (offset == 0xFFFFFFFFu) continue;
    const std::uint64_t stream = t + offset + 16;
    // Zero bytes are required, so the stream may start exactly at the end of the data; callers
    // must check before reading.
    return Fits(stream, 0, size) ? std::int64_t(stream) : -1;
  }
  return -1;
}

// The record with a negative nKey ends the list and is not counted; -1 means none was found within
// size.
int SampleListCount(const SoundSampleRecord* list, std::uint32_t size) {
  const std::uint32_t records = size / sizeof(SoundSampleRecord);
  for (std::uint32_t i = 0; i < records; ++i)
    if (list[i].nKey < 0) return int(i);
  return -1;
}

bool WaveFindBlock(const std::uint8_t* whd, std::uint32_t size, WaveBlock* block) {
  const int count = SampleListCount(reinterpret_cast<const SoundSampleRecord*>(whd), size);
  if (count < 0) return false;
  const std::uint64_t b = (std::uint64_t(count) + 1) * sizeof(SoundSampleRecord);
  if (!Fits(b, 60, size)) return false;
  const std::uint64_t a = b + U32(whd + b + 52);
  if (!Fits(a, 16, size)) return false;
  block->block = std::uint32_t(b);
  block->toneArea = std::uint32_t(a);
  return true;
}

ToneInfo WaveFindTone(const std::uint8_t* whd, std::uint32_t size, const WaveBlock& block, int set,
                      int program, int tone) {
  const ToneInfo none{-1, 0, 64, 0, 0};
  if (set < 0 || program < 0 || tone < 0) return none;
  const std::uint64_t a = block.toneArea;
  const std::uint64_t setSlot = a + 16 + 4 * std::uint64_t(set);
  if (!Fits(setSlot, 4, size)) return none;
  const std::uint64_t setStart = a + U32(whd + setSlot) + 4;
  const std::uint64_t programSlot = setStart + 4 * std::uint64_t(program);
  if (!Fits(programSlot, 4, size)) return none;
  const std::uint64_t programStart = a + U32(whd + programSlot);
  if (!Fits(programStart, 4, size)) return none;
  // The program's first word leads to its 50-byte tone records: start 1000, word 8 and tone 2 give
  // 1108.
  const std::uint64_t record = programStart + U32(whd + programStart) + 50 * std::uint64_t(tone);
  if (!Fits(record, 50, size)) return none;
  const std::uint8_t* r = whd + record;
  ToneInfo info;
  // Bytes FF FF become -1, the same sample value as in the not-found answer.
  info.sample = std::int16_t(std::uint16_t(r[0] | r[1] << 8));
  info.volume = r[3];
  info.pan = r[4] & 0x7F;
  info.coarse = std::int8_t(r[5]);
  info.fine = std::int8_t(r[6]);
  return info;
}

bool IsDataFolderPath(const char* path) {
  if (!path || !*path || path[0] == '/' || path[0] == '\\' || std::strchr(path, ':')) return false;
  const char* component = path;
  for (const char* p = path;; ++p) {
    if (*p == '/' || *p == '\\' || *p == '\0') {
      // Only a component that is exactly ".." is refused: "a/../b" fails, while "a/..b" passes.
      if (p - component == 2 && component[0] == '.' && component[1] == '.') return false;
      if (*p == '\0') return true;
      component = p + 1;
    }
  }
}
