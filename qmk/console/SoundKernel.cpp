/*
 * Keeps fixed tables of sequence banks, wave banks, links and play chains, and turns an effect
 * request into calls on the registered player. A link joins one sequence bank to one wave bank; a
 * play walks the event stream of the first and looks up each note's tone and sample in the second.
 * The index of a chain record is also the effect channel it sounds on. SoundKernelResetTables must
 * run before the first bind, because a free record is marked by id -1 and the zeroed tables would
 * count as taken.
 */
#include "qmk/console/SoundKernel.h"

#include <cstdio>
#include <cstring>
#include <list>
#include <map>
#include <vector>

#include <windows.h>

#include "qmk/console/SoundBank.h"
#include "qmk/console/SoundHandle.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

constexpr int kBanks = 16;
constexpr int kChains = 32;
constexpr int kStreams = 0, kEffects = 1;

const SoundKernelPlayer* g_player;

struct SeqBankHeader;
struct SeqBankRecord {
  int id;
  std::uint8_t* data;
  std::uint32_t size;
  SeqBankHeader* header;  // created by the binding, with or without a sequence table
};
struct WaveBankRecord {
  int id;
  std::uint8_t* whd;
  std::uint32_t whdSize;
  std::uint8_t* wbd;
  std::uint32_t wbdSize;
  // The name offsets the file gave each record: the release puts them back, so that binding the
  // same data again reads the same names, and nothing of a record but its offset is ever trusted.
  std::vector<std::uint32_t> nameOffsets;
};
struct LinkRecord {
  int id;
  int seqBank;
  int waveBank;
};
// One sounding note. The records of a play are joined through next, -1 at the end, and the index
// of the first is the handle the caller gets.
struct ChainRecord {
  int id;
  int link;
  int next;
};

// The runtime slots inside bank data are kept here, keyed by the slot's address: each binding
// remembers the holder before it and gives it back when released.
struct SeqBankHeader {
  // Null when the data has no sequence table; such a header holds no slot.
  std::uint8_t* data;
  std::uint32_t size;
  SeqTable table;
  SeqBankHeader* previous;
};
struct WaveBankHeader {
  WaveBlock block;
  WaveBankHeader* previous;
};

SeqBankRecord g_seq[kBanks];
WaveBankRecord g_wave[kBanks];
LinkRecord g_link[kBanks];
ChainRecord g_chain[kChains];
std::map<const void*, SeqBankHeader*> g_seqSlots;
std::map<const void*, WaveBankHeader*> g_waveSlots;
// These lists own every header, whether or not it holds a slot; the slot maps only point at them.
std::list<SeqBankHeader*> g_seqHeaders;
std::list<WaveBankHeader*> g_waveHeaders;

// The voice stream's list: one record, already named so that the first request is accepted, then
// the terminator with its negative key.
SoundSampleRecord g_voiceList[2] = {{0, 0, 0, SAMPLE_NAMED, 0}, {0, -1, 0, 0, 0}};
char g_voiceName[MAX_PATH];

// Finds a record without marking it: id -1 asks for the first free one, any other id only for
// itself. The caller must write the record's id before the next take, or the same one is handed
// out again.
template <class R, int N>
int TakeRecord(R (&table)[N], int id) {
  if (id == -1) {
    for (int i = 0; i < N; ++i)
      if (table[i].id == -1) return i;
    return -1;
  }
  if (id < 0 || id >= N || table[id].id != -1) return -1;
  return id;
}

// The address serves only as a map key; nothing is read or written there.
const void* SeqSlot(const SeqBankHeader& h) { return h.data + h.table.offset + 24; }

// Gives the newest holder of the slot, which may belong to another record when the same data is
// bound twice.
SeqBankHeader* SeqHeaderOf(const SeqBankRecord& r) {
  SeqTable table;
  if (!SeqFindTable(r.data, r.size, &table)) return nullptr;
  auto found = g_seqSlots.find(r.data + table.offset + 24);
  return found == g_seqSlots.end() ? nullptr : found->second;
}

// Removes the header from its slot (restoring the previous holder, wherever in the chain it sits)
// and deletes it.
void DeleteSeqHeader(SeqBankHeader* h) {
  // The table is looked up again in the data, and the slot is touched only if it is still at the
  // offset found when binding.
  if (h->data) {
    SeqTable table;
    if (SeqFindTable(h->data, h->size, &table) && table.offset == h->table.offset) {
      auto found = g_seqSlots.find(SeqSlot(*h));
      if (found != g_seqSlots.end()) {
        if (found->second == h) {
          found->second = h->previous;
        } else {
          for (SeqBankHeader* k = found->second; k; k = k->previous)
            if (k->previous == h) k->previous = h->previous;
        }
        if (!found->second) g_seqSlots.erase(found);
      }
    }
  }
  g_seqHeaders.remove(h);
  delete h;
}

// h must be the slot's current holder, since the slot passes straight to h->previous. An entry
// left with null is erased, so a found slot has a holder.
void DeleteWaveHeader(const void* slot, WaveBankHeader* h) {
  g_waveSlots[slot] = h->previous;
  if (!h->previous) g_waveSlots.erase(slot);
  g_waveHeaders.remove(h);
  delete h;
}

const void* WaveSlot(const WaveBankRecord& r, const WaveBlock& b) { return r.whd + b.block + 56; }

// Stops and frees the chain from record i on.
void StopChain(int i) {
  while (i >= 0 && i < kChains && g_chain[i].id != -1) {
    // Read before the record is cleared, which would lose the rest of the chain.
    const int next = g_chain[i].next;
    if (g_player) g_player->stop(kEffects, i);
    g_chain[i] = {-1, -1, -1};
    i = next;
  }
}

// Sounds one tone on a channel, or returns quietly when the bank, tone or sample is not there. The
// caller's chain record stays taken either way.
void PlayNote(int channel, const LinkRecord& link, int set, int program, int tone) {
  if (link.waveBank < 0 || g_wave[link.waveBank].id == -1) return;
  const WaveBankRecord& w = g_wave[link.waveBank];
  WaveBlock block;
  if (!WaveFindBlock(w.whd, w.whdSize, &block)) return;
  const ToneInfo info = WaveFindTone(w.whd, w.whdSize, block, set, program, tone);
  // The sample list starts at the first byte of the bank, so the tone's sample number indexes it
  // directly.
  auto* list = reinterpret_cast<SoundSampleRecord*>(w.whd);
  const int count = SampleListCount(list, w.whdSize);
  if (info.sample < 0 || info.sample >= count) return;
  const SoundKernelPlayer* p = g_player;
  if (!p || !SoundRecordHoldsSample(list[info.sample])) return;
  p->attach(kEffects, channel, list[info.sample], 2);
  // Scales 0..127 to 0..16383: 127 gives 16383 and 64 gives 8256.
  const int volume = info.volume * 16383 / 127;
  p->setVolume(kEffects, channel, volume, volume);
  // There are 64 steps below the centre and 63 above, so each side has its own divisor and both
  // ends are reached: 0 gives -16383, 64 gives 0, 127 gives 16383.
  int pan = 0;
  if (info.pan < 64)
    pan = (info.pan - 64) * 16383 / 64;
  else if (info.pan > 64)
    pan = (info.pan - 64) * 16383 / 63;
  p->setEffectPan(channel, pan);
  p->setEffectNotePitch(channel, info.coarse, info.fine);
  p->play(kEffects, channel, nullptr);
}

}  // namespace

// Only the pointer is kept, so the player must outlive its registration.
void SoundKernelSetPlayer(const SoundKernelPlayer* player) { g_player = player; }

// The state is tested first because word 0 of a named record is also a live handle, but of a text.
// The handle test then catches a sample that has been dropped since.
bool SoundRecordHoldsSample(const SoundSampleRecord& record) {
  return SoundRecordState(record) == SAMPLE_LOADED && SoundHandlePointer(record.wName) != nullptr;
}

// Only forgets the records; the headers they point at are not deleted here.
void SoundKernelResetTables() {
  for (auto& r : g_seq) r = {-1, nullptr, 0, nullptr};
  for (auto& r : g_wave) r = {-1, nullptr, 0, nullptr, 0, {}};
  for (auto& r : g_link) r = {-1, -1, -1};
  for (auto& r : g_chain) r = {-1, -1, -1};
}

void SoundKernelDeleteHeaders() {
  for (SeqBankHeader* h : g_seqHeaders) delete h;
  for (WaveBankHeader* h : g_waveHeaders) delete h;
  g_seqHeaders.clear();
  g_waveHeaders.clear();
  g_seqSlots.clear();
  g_waveSlots.clear();
  SoundKernelResetTables();
}

int SoundKernelBindSeqBank(int command, int id, void* data, std::uint32_t size) {
  // Here data carries a bank number, not an address. The link must already have been made by
  // command 5 of SoundKernelBindWaveBank, which sets seqBank to -1 and would wipe a number stored
  // earlier.
  if (command == 5) {
    if (id < 0 || id >= kBanks) return SK_ERROR_BIND;
    g_link[id].seqBank = int(reinterpret_cast<std::intptr_t>(data));
    return id;
  }
  if (command != 0) return SK_ERROR_BIND;
  const int r = TakeRecord(g_seq, id);
  if (r < 0) return SK_ERROR_BIND;
  auto* h = new SeqBankHeader{static_cast<std::uint8_t*>(data), size, {0, 0}, nullptr};
  g_seqHeaders.push_back(h);
  if (SeqFindTable(h->data, size, &h->table)) {
    // A new slot starts as null, so the first holder has no previous; a second binding of the same
    // data stacks on top of the first.
    auto& slot = g_seqSlots[SeqSlot(*h)];
    h->previous = slot;
    slot = h;
  } else {
    h->data = nullptr;  // without a sequence table only the record keeps the data
  }
  g_seq[r] = {r, static_cast<std::uint8_t*>(data), size, h};
  return r;
}

int SoundKernelReleaseSeqBank(int command, int id) {
  if (command != 0 || id < 0 || id >= kBanks) return 0;
  // A free record has no header, so releasing it twice does nothing more.
  if (g_seq[id].header) DeleteSeqHeader(g_seq[id].header);
  g_seq[id] = {-1, nullptr, 0, nullptr};
  return 0;
}

int SoundKernelBindWaveBank(int command, int id, void* list, std::uint32_t listSize, void* names,
                            std::uint32_t namesSize) {
  // Makes a link; list carries the wave bank's number. The sequence bank is joined afterwards.
  if (command == 5) {
    const int r = TakeRecord(g_link, id);
    if (r < 0) return SK_ERROR_BIND;
    g_link[r] = {r, -1, int(reinterpret_cast<std::intptr_t>(list))};
    return r;
  }
  if (command != 3) return SK_ERROR_BIND;
  auto* records = static_cast<SoundSampleRecord*>(list);
  const int count = records ? SampleListCount(records, listSize) : -1;
  if (count < 0) {
    AppLog("SoundKernelBindWaveBank: sample list without its end\n");
    return SK_ERROR_BIND;
  }
  // Taken before any record is rewritten, so a refused id leaves the data as it was.
  const int r = TakeRecord(g_wave, id);
  if (r < 0) return SK_ERROR_BIND;
  const char* text = static_cast<const char*>(names);
  std::vector<std::uint32_t> offsets(std::size_t(count), 0);
  for (int i = 0; i < count; ++i) {
    SoundSampleRecord& rec = records[i];
    // Every record starts unbound whatever the file says: a state or handle taken from the data
    // would name any object of the process as this record's sample.
    offsets[std::size_t(i)] = rec.wName;
    const std::uint32_t offset = rec.wName;
    // Names come from data: only a terminated text inside the names that stays in the data folder.
    const char* name = nullptr;
    // The offset is compared first, so the length passed to memchr can't wrap below zero. With 10
    // bytes of names and offset 7, a zero must lie in bytes 7 to 9. A refused name becomes handle
    // 0, and the rest of the list still binds.
    if (text && offset < namesSize && std::memchr(text + offset, 0, namesSize - offset) &&
        IsDataFolderPath(text + offset))
      name = text + offset;
    else
      AppLog("SoundKernelBindWaveBank: sound name %u refused\n", unsigned(i));
    rec.wName = SoundHandleOf(name);
    rec.wSavedName = 0;
    rec.wState = SAMPLE_NAMED;
  }
  // Called once all records are named. Its result is not used: the bank stays bound, and a record
  // without a sample is skipped when a note wants it.
  if (g_player) g_player->loadList(records, kEffects, 2);
  g_wave[r] = {r,         static_cast<std::uint8_t*>(list),
               listSize,  static_cast<std::uint8_t*>(names),
               namesSize, std::move(offsets)};
  WaveBlock block;
  if (WaveFindBlock(g_wave[r].whd, listSize, &block)) {
    auto* h = new WaveBankHeader{block, nullptr};
    g_waveHeaders.push_back(h);
    auto& slot = g_waveSlots[WaveSlot(g_wave[r], block)];
    h->previous = slot;
    slot = h;
  }
  return r;
}

int SoundKernelReleaseWaveBank(int command, int id) {
  if (id < 0 || id >= kBanks) return 0;
  if (command == 5) {
    g_link[id] = {-1, -1, -1};
    return 0;
  }
  if (command != 3 || g_wave[id].id == -1) return 0;
  WaveBankRecord& w = g_wave[id];
  WaveBlock block;
  if (WaveFindBlock(w.whd, w.whdSize, &block)) {
    auto found = g_waveSlots.find(WaveSlot(w, block));
    if (found != g_waveSlots.end() && found->second) DeleteWaveHeader(found->first, found->second);
  }
  auto* records = reinterpret_cast<SoundSampleRecord*>(w.whd);
  // Must come before the words are put back, while the records still show their state and sample
  // handle to the player.
  if (g_player) g_player->unloadList(records);
  // The data is left as it came from the file: its name offsets, every record unbound.
  for (std::size_t i = 0; i < w.nameOffsets.size(); ++i) {
    records[i].wName = w.nameOffsets[i];
    records[i].wSavedName = 0;
    records[i].wState = SAMPLE_UNBOUND;
  }
  w = {-1, nullptr, 0, nullptr, 0, {}};
  return 0;
}

// Command 2 stops the chain whose handle is passed as entry; command 0 starts a play and returns
// its handle. All notes of the stream are started within this one call, each on its own channel,
// with no timing between them.
int sceSkSsPlaySESQ(int link, std::uint16_t command, int, int entry, int sequence) {
  if (command == 2) {
    if (entry >= 0 && entry < kChains) StopChain(entry);
    return 0;
  }
  if (command != 0) return -1;
  if (link < 0 || link >= kBanks) return SK_ERROR_PLAY;
  const int handle = TakeRecord(g_chain, -1);
  if (handle < 0) return SK_ERROR_PLAY;
  g_chain[handle] = {handle, link, -1};

  // A play that fails gives back every record it took: kept records would starve every later
  // effect until everything stops.
  const auto fail = [handle] {
    StopChain(handle);
    return SK_ERROR_PLAY;
  };
  const LinkRecord& l = g_link[link];
  if (l.seqBank < 0 || l.seqBank >= kBanks || g_seq[l.seqBank].id == -1) return fail();
  const SeqBankRecord& bank = g_seq[l.seqBank];
  SeqBankHeader* h = SeqHeaderOf(bank);
  if (!h) return fail();
  const std::int64_t start = SeqFindStream(h->data, h->size, h->table, entry, sequence);
  if (start < 0) return fail();

  // The walk ends at 0xFF or, in damaged data, at the end of the bank.
  int current = handle;
  bool first = true;
  for (std::uint64_t at = std::uint64_t(start); at < h->size;) {
    const std::uint8_t status = h->data[at];
    if (status == 0xFF) break;
    // A note needs bits 0x80 and 0x10 both set; any other byte is stepped over alone. In 93 05 02
    // FF the note is set 3, program 5, tone 2, and FF then ends the walk.
    if ((status & 0x90) != 0x90) {
      ++at;
      continue;
    }
    // All three bytes must lie in the bank: with size 10, a note at 8 would need byte 10 and ends
    // the walk.
    if (at + 2 >= h->size) break;
    const int program = h->data[at + 1];
    const int tone = h->data[at + 2];
    at += 3;
    // The first note uses the record taken for the handle. Each later one is linked in before it
    // sounds, so a failure further on can stop it through the chain.
    if (!first) {
      const int next = TakeRecord(g_chain, -1);
      if (next < 0) return fail();
      g_chain[next] = {next, link, -1};
      g_chain[current].next = next;
      current = next;
    }
    first = false;
    PlayNote(current, l, status & 15, program, tone);
  }
  return handle;
}

// Command 3 answers 0 while any channel of the chain plays, else SK_STATUS_DONE. A free or
// negative handle, such as a failed play's result, counts as done. The records stay taken until a
// stop.
int SoundKernelSeqStatus(int, std::uint16_t command, int, int handle) {
  if (command != 3) return 0;
  for (int i = handle; i >= 0 && i < kChains && g_chain[i].id != -1; i = g_chain[i].next)
    if (g_player && g_player->isPlaying(kEffects, i)) return 0;
  return SK_STATUS_DONE;
}

int SoundKernelStopAll(int link, std::uint16_t attribute) {
  if (attribute != 31 || link == -1) return 0;
  for (int i = 0; i < kChains; ++i) {
    // All records of a chain carry the same link, so clearing by link never leaves half a chain.
    if (g_chain[i].id == -1 || g_chain[i].link != link) continue;
    if (g_player) g_player->stop(kEffects, i);
    g_chain[i] = {-1, -1, -1};
  }
  return 0;
}

int SoundKernelSetPanVolume(int command, std::uint16_t attribute, std::int8_t left, std::int8_t right) {
  if (command == 3 && attribute == 128 && g_player)
    g_player->setMasterVolume(left * 16383 / 127, right * 16383 / 127);
  return 0;
}

// Stops at capacity, so a longer chain is cut short and the result never exceeds the array.
int SoundKernelChainChannels(int handle, int* channels, int capacity) {
  int n = 0;
  for (int i = handle; i >= 0 && i < kChains && g_chain[i].id != -1 && n < capacity; i = g_chain[i].next)
    channels[n++] = i;
  return n;
}

int SoundKernelHeaderCount() { return int(g_seqHeaders.size() + g_waveHeaders.size()); }

void VoiceStreamRequest(const char* name) {
  // A name is taken only while the record is unloaded: a loaded record holds its sample in word 0.
  if (SoundRecordState(g_voiceList[0]) == SAMPLE_NAMED) {
    // The buffer's address doesn't change, so a new text keeps the same handle. Names longer than
    // MAX_PATH - 1 characters are cut.
    std::snprintf(g_voiceName, sizeof g_voiceName, "%s", name ? name : "");
    g_voiceList[0].wName = SoundHandleOf(g_voiceName);
  }
  if (g_player) g_player->requestList(g_voiceList, kStreams, 2);
}

// Means only that no load is under way; it is also true before a request, so VoiceStreamStart
// checks for the sample itself.
bool VoiceStreamIsReady() { return SoundRecordState(g_voiceList[0]) != SAMPLE_LOADING; }

bool VoiceStreamStart(bool loop, int* endFlag) {
  const SoundKernelPlayer* p = g_player;
  if (!p || !SoundRecordHoldsSample(g_voiceList[0])) return false;
  // Play is reached only if the attach succeeded.
  return p->attach(kStreams, SK_VOICE_CHANNEL, g_voiceList[0], loop ? 1 : 0) &&
         p->play(kStreams, SK_VOICE_CHANNEL, endFlag);
}

bool VoiceStreamStop() { return g_player && g_player->stop(kStreams, SK_VOICE_CHANNEL); }

void VoiceStreamRelease() {
  if (g_player) g_player->unloadList(g_voiceList);
}

bool VoiceStreamSetVolume(int left, int right) {
  return g_player && g_player->setVolume(kStreams, SK_VOICE_CHANNEL, left, right);
}
