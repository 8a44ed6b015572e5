// Shared accessors into plug data.
#include "Lib/HiP/HiPData.h"

#include "Addr32.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/Utillty/HiError.h"

#include <cstring>

namespace {

constexpr int kRow = 16;

std::uint8_t* Bytes(void* p) { return static_cast<std::uint8_t*>(p); }

// The index counts 32-bit words, so index 4 reads bytes 16 to 19. Copying the bytes avoids any
// demand on the record's alignment.
std::uint32_t Word(const void* record, int index) {
  std::uint32_t value;
  std::memcpy(&value, static_cast<const std::uint8_t*>(record) + 4 * index, 4);
  return value;
}

}  // namespace

void* HiPlugMicro_GetData(HiGPlugBlock* plug) {
  return HiGGetPlugData(plug, HiGTypeWord0(HIG_KIND_MICRO), HiGTypeWord1(1));
}

void* HiPlugAnime_GetData(HiGPlugBlock* plug) {
  return HiGGetPlugData(plug, HiGTypeWord0(HIG_KIND_ANIME), HiGTypeWord1(1));
}

// The links are followed as addresses, so the data must be relocated first. Record 0 is returned
// without reading a link.
void* HiPShape_GetDataHead(void* data, int i) {
  void* record = Bytes(data) + kRow;
  for (int k = 0; k < i; ++k) {
    const std::uint32_t next = Word(record, 4);
    if (next == 0xFFFFFFFFu || next == 0) {
      HiErrorPrintf("sceHiPlugShapeGetDataHeadC ERROR\n");
      return nullptr;
    }
    record = addr32::FromAddr(next);
  }
  return record;
}

// Steps by sizes instead of addresses, so it also works before relocation. Nothing marks the end
// here: i must be below the number of records.
void* HiPShape_GetDataHeadBySize(void* data, int i) {
  std::uint8_t* record = Bytes(data) + kRow;
  for (int k = 0; k < i; ++k) record += Word(record, 2);
  return record;
}

void* HiPShape_GetGeometryBySize(void* data, int i) {
  std::uint8_t* record = Bytes(data) + 8 * kRow;
  for (int k = 0; k < i; ++k) record += Word(record, 1);
  return record;
}

// A null link ends the walk and gives null without a message, unlike HiPShape_GetDataHead.
void* HiPShape_GetMaterial(void* data, int i) {
  void* record = Bytes(data) + 8 * kRow;
  for (int k = 0; k < i && record != nullptr; ++k) record = addr32::FromAddr(Word(record, 2));
  return record;
}

void* HiPShape_GetIndexed(void* record, int i) {
  if (record == nullptr || i < 0 || static_cast<std::uint32_t>(i) >= Word(record, 0)) {
    HiErrorPrintf("index over");
    return nullptr;
  }
  return addr32::FromAddr(Word(record, 1 + i));
}

void* HiPHrchy_GetNode(void* data, int i) { return Bytes(data) + kRow + 112 * i; }

void* HiPData_GetRow(void* data, int i) { return Bytes(data) + kRow * (i + 1); }

// The mask drops the upper bits of the first word before the length is taken: 0x8003 gives 3 + 1 =
// 4 rows, a step of 64 bytes.
void* HiPData_GetVarRecord(void* data, int i) {
  std::uint8_t* record = Bytes(data) + kRow;
  for (int k = 0; k < i; ++k) record += kRow * ((Word(record, 0) & 0x7FFF) + 1);
  return record;
}

// With a third word of 3 and i = 2 the record number is 3 + 4 = 7, which lies 16 + 224 = 240 bytes
// into the payload.
void* HiPData_GetPairRecord(void* data, int i) { return Bytes(data) + kRow + 32 * (Word(data, 2) + 2 * i); }

void* HiPlugAnime_GetTrack(void* data, int i) { return Bytes(data) + kRow + 32 * i; }

int HiPlugAnime_FindKey(int n, const std::uint16_t* keys, int frame) {
  // Testing i + 1 against n first keeps the read of keys[i + 1] inside the array.
  auto qualifies = [&](int i) { return i + 1 < n && keys[i] <= frame && frame <= keys[i + 1]; };
  if (n < 2) return -1;
  // A frame equal to a shared key fits two segments; this test lets segment 0 win. With keys 0,
  // 10, 20, frame 10 gives 0.
  if (qualifies(0)) return 0;
  int low = 0, high = n;
  for (;;) {
    const int middle = low + (high - low) / 2;
    if (qualifies(middle)) return middle;
    // Nothing left to halve: the keys do not hold the frame.
    if (high - low <= 1) return -1;
    // While more than one index is left, middle lies strictly between low and high, so each pass
    // shrinks the range. With keys 0, 10, 20, 30 and frame 15, middle 2 lowers high to 2, then
    // middle 1 qualifies.
    if (keys[middle] <= frame)
      low = middle;
    else
      high = middle;
  }
}
