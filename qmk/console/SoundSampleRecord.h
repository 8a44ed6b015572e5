#pragma once
// The sample-list record of the sound banks (16 bytes, inside bank data used in place) and its
// states. Word 0 names the sound (a handle of its text, SoundHandle.h) and holds the loaded sample's
// handle while it is loaded; word 3 keeps the name meanwhile. A negative second word ends the list.
#include <atomic>
#include <cstdint>

struct SoundSampleRecord {
  std::uint32_t wName;
  std::int32_t nKey;
  std::uint16_t wUnused;
  std::uint16_t wState;
  std::uint32_t wSavedName;
};
static_assert(sizeof(SoundSampleRecord) == 16);

enum SoundSampleState : std::uint16_t {
  SAMPLE_UNBOUND = 0,
  SAMPLE_LOADED = 1,
  SAMPLE_LOADING = 2,
  SAMPLE_NAMED = 3,
};

// The state word, read safely while the sound class's request thread may change it.
inline std::uint16_t SoundRecordState(const SoundSampleRecord& record) {
  return std::atomic_ref<std::uint16_t>(const_cast<SoundSampleRecord&>(record).wState).load();
}
