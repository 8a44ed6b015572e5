#pragma once
// Readers of the sound-effect bank layouts, used in place and checked against their sizes:
// "sq" (sequence tables and event streams) and "whd" (sample list, then the tone area).
#include <cstdint>

struct SoundSampleRecord;

// The sequence table of "sq" data: offset T, highest entry index E. False when there is none or it
// does not fit the data.
struct SeqTable {
  std::uint32_t offset;
  std::uint32_t highestEntry;
};
bool SeqFindTable(const std::uint8_t* data, std::uint32_t size, SeqTable* table);

// Offset from the data start of the first event byte of (entry, sequence), or -1: entry or sequence
// out of range, no present offset at or after the sequence, or an entry that leaves the data.
std::int64_t SeqFindStream(const std::uint8_t* data, std::uint32_t size, const SeqTable& table, int entry,
                           int sequence);

// Number of records of a sample list before its terminator, or -1 when the terminator is not within
// size bytes.
int SampleListCount(const SoundSampleRecord* list, std::uint32_t size);

// The "whd" block behind the sample list: its offset and the tone area's offset, both from the data
// start. False when either does not fit.
struct WaveBlock {
  std::uint32_t block;
  std::uint32_t toneArea;
};
bool WaveFindBlock(const std::uint8_t* whd, std::uint32_t size, WaveBlock* block);

struct ToneInfo {
  int sample;  // index in the sample list, -1 = none
  int volume;  // 0..127
  int pan;     // 0..127, 64 centre
  int coarse;  // semitones
  int fine;    // 1/127 semitone
};
// Tone t of program p of tone set s; a lookup that would leave the data gives sample -1, volume 0,
// pan 64, coarse 0 and fine 0.
ToneInfo WaveFindTone(const std::uint8_t* whd, std::uint32_t size, const WaveBlock& block, int set,
                      int program, int tone);

// True for a relative path that stays inside the data folder (no root, drive or device prefix, no
// ".." component).
bool IsDataFolderPath(const char* path);
