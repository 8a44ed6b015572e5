// The micro plug-in: per-plug program packets built once, the micro data row uploaded per model,
// and the program packet called only when the program changes within a frame.
#include "Lib/HiP/HiPlugMicro.h"

#include <cstring>

#include "Addr32.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiG/HiMicroState.h"
#include "Lib/HiG/HiTextureLod.h"
#include "Lib/HiP/HiPData.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/Utillty/HiError.h"
#include "qmk/Gs/MicroProgramTable.h"

namespace {

// Sizes the per-program arrays of the work record and bounds the id checks, so the program table
// must hold at least this many entries.
constexpr int kIds = MICRO_PROGRAM_IDS;
// The program's parameter header goes to VU1 row 8; the double-buffered input area runs from row
// 180 to 1020.
constexpr std::uint32_t kHeaderRow = 8, kDataRow = 29, kBase = 180, kTop = 1020;

// One record per plug, made by SetUp and released at HIG_PROCESS_END. The program packets upload
// header and gifTag as two consecutive rows starting at header, so these two fields must stay
// adjacent and in this order.
struct MicroWork {
  std::uint32_t header[4];  // (1, 0x20000000, 238, 0)
  std::uint32_t gifTag[4];  // (0, registers << 28, register list, 0)
  // Chosen by Prepare and read by Upload in the same frame; at -1 Upload calls no program packet
  // and sends just the data row.
  std::int32_t current;     // -1: none
  HiDmaHandle* programs;    // kIds program packets
  std::uint32_t* flags;     // kIds flag words
  HiDmaHandle dataPacket;
  const MicroProgramEntry* table;
  std::int32_t count;
  // The one-row program packets the program packets call: a ret tag with NOP and MPG <number>.
  alignas(16) std::uint32_t programRows[kIds][4];
};

struct ErrorRow {
  const char* message;
  int result;
};
// MicroError takes an index into this table, so the order of the rows is fixed by the numbers at
// its call sites.
const ErrorRow kErrors[] = {
    {"HiP Micro : can't allocate memory from HiG Heap\n", HIG_NO_MEMORY},
    {"HiP Micro : fail to make micro code packet.\n", HIG_FAILURE},
    {"HiP Micro : fail to make micro data packet.\n", HIG_FAILURE},
    {"HiP Micro : plug stack is null.\n", HIG_INVALID_DATA},
    {"HiP Micro : illegal micro id\n", HIG_INVALID_VALUE},
    {"HiP Micro : micro data error. \n", HIG_FAILURE},
};
// -1 matches no row, so the first error is always reported.
int g_lastError = -1;

// An error that repeats is printed once, but its result is still returned on every call. A
// different error in between makes the first one print again.
int MicroError(int index) {
  if (index != g_lastError) {
    g_lastError = index;
    HiGGetWorkArea()->lastError = kErrors[index].message;
    HiErrorPrintf("%s", kErrors[index].message);
  }
  return kErrors[index].result;
}

MicroWork* WorkOf(HiGPlugBlock* plug) { return static_cast<MicroWork*>(addr32::FromAddr(plug->work)); }

// Row 13 of the micro data, or null when the data are missing or too short to hold it.
std::uint32_t* DataRow(HiGPlugBlock* plug) {
  auto* payload = static_cast<std::uint8_t*>(HiPlugMicro_GetData(plug));
  if (payload == nullptr) return nullptr;
  // The block head sits directly in front of the payload. Its row count includes the head, so row
  // 13 needs a count of at least 15; the row then starts 208 bytes into the payload.
  const auto* head = reinterpret_cast<const HiGDataBlock*>(payload - sizeof(HiGDataBlock));
  if (head->rows < 1 + HIP_MICRO_DATA_MIN_ROWS) return nullptr;
  return reinterpret_cast<std::uint32_t*>(payload + 16 * HIP_MICRO_DATA_ROW);
}

// The packets go first because their handles are read from the programs array, and the work record
// goes last because it holds both array pointers.
void FreePackets(MicroWork* work) {
  if (work->programs != nullptr) {
    for (int i = 0; i < kIds; ++i) {
      if (work->programs[i] != nullptr) HiDma_FreePacket(work->programs[i]);
    }
  }
  if (work->dataPacket != nullptr) HiDma_FreePacket(work->dataPacket);
  HiMemFree(work->programs);
  HiMemFree(work->flags);
  HiMemFree(work);
}

// The packet calls the MPG row, then refers to the header and GIF tag rows inside the work record.
// Prepare can therefore change the tag in place without a rebuild, but the record must not move or
// be freed while the packet exists.
int BuildProgramPacket(MicroWork* work, int id) {
  HiDmaPacket packet;
  HiDma_BeginPersistent(&packet);
  HiDma_AddCall(&packet, work->programRows[id]);
  HiDma_AddRefUnpack(&packet, kHeaderRow, work->header, 2);
  HiDma_AddBaseOffset(&packet, kBase, kTop);
  return HiDma_EndPersistent(&packet, &work->programs[id]);
}

// The data row is checked before anything is allocated, and plug->work is set only once every
// packet exists, so a failed set-up never publishes a partial record.
int SetUp(HiGPlugBlock* plug) {
  std::uint32_t* row = DataRow(plug);
  if (row == nullptr) return MicroError(5);
  auto* work = static_cast<MicroWork*>(HiMemAlloc(sizeof(MicroWork), __FILE__, __LINE__));
  if (work == nullptr) return MicroError(0);
  work->programs = static_cast<HiDmaHandle*>(HiMemAlloc(sizeof(HiDmaHandle) * kIds, __FILE__, __LINE__));
  work->flags = static_cast<std::uint32_t*>(HiMemAlloc(sizeof(std::uint32_t) * kIds, __FILE__, __LINE__));
  if (work->programs == nullptr || work->flags == nullptr) {
    FreePackets(work);
    return MicroError(0);
  }
  work->table = g_MicroProgramTable;
  work->count = kIds;
  work->current = -1;
  for (int i = 0; i < kIds; ++i) {
    work->flags[i] = g_MicroProgramTable[i].flag;
    work->programRows[i][0] = 0x60000000u;  // ret
    work->programRows[i][1] = 0;
    work->programRows[i][2] = 0;                                                        // NOP
    // The NOP and MPG codes travel in the upper half of the ret tag itself, which has no data rows
    // of its own. Program number 5 gives 0x4A000005; the mask keeps a larger number out of the
    // command bits.
    work->programRows[i][3] = 0x4A000000u | (g_MicroProgramTable[i].number & 0xFFFFu);  // MPG
  }
  for (int i = 0; i < kIds; ++i) {
    if (const int result = BuildProgramPacket(work, i); result != HIG_OK) {
      HiErrorPrintf("err &d");
      FreePackets(work);
      return MicroError(1);
    }
  }
  HiDmaPacket packet;
  HiDma_BeginPersistent(&packet);
  // The packet refers to the row inside the model's data, so what Prepare writes there each frame
  // is uploaded without building the packet again.
  HiDma_AddRefUnpack(&packet, kDataRow, row, 1);
  if (const int result = HiDma_EndPersistent(&packet, &work->dataPacket); result != HIG_OK) {
    HiErrorPrintf("err &d");
    FreePackets(work);
    return MicroError(2);
  }
  const std::uint32_t header[4] = {1, 0x20000000u, 238, 0};
  // The header may be filled after the program packets are built, since they hold its address and
  // it is read when they are sent.
  std::memcpy(work->header, header, sizeof header);
  plug->work = addr32::ToAddr(work);
  // The plug set up last takes the cache slot.
  sceHiPlugSetPluginCache(HIP_CACHE_MICRO, plug);
  return HIG_OK;
}

bool ValidId(std::int32_t id) { return id >= 0 && id < kIds; }

// Missing arguments and ids past the table both select program 0. An id of -1 is kept and leaves
// the GIF tag as it was; other negative ids are kept too and refused later by Upload.
int Prepare(HiGPlugBlock* plug, MicroWork* work) {
  std::uint32_t* row = DataRow(plug);
  if (row == nullptr) return MicroError(5);
  const auto* args = static_cast<const HiPMicroArgs*>(addr32::FromAddr(plug->args));
  std::int32_t id = args ? args->id : 0;
  if (id >= kIds) id = 0;
  work->current = id;
  if (args != nullptr) {
    // fogNear and fogFar must differ. With 100 and 600 the row receives -1/500 = -0.002 and 600.
    // Without arguments the row keeps its previous fog values.
    const float scale = -1.0f / (args->fogFar - args->fogNear);
    std::memcpy(&row[0], &scale, 4);
    std::memcpy(&row[1], &args->fogFar, 4);
  }
  const std::uint32_t flag = ValidId(id) ? work->flags[id] : 0;
  if (id != -1) {
    // No program of the table has bit 1, so models draw with three registers.
    work->gifTag[1] = (flag & 2 ? 4u : 3u) << 28;
    // The register list must match the count above: three nibbles for three registers, four for
    // four.
    work->gifTag[2] = flag & 2 ? 0x412Eu : 0x412u;
  }
  // Bit 0 of the program's flag word adds 0x20, so the word is 0x40 or 0x60.
  row[2] = 0x40u | (ValidId(id) && (flag & 1) ? 0x20u : 0u);
  row[3] = 0;
  return HIG_OK;
}

// The program packet must precede the data packet in the chain. If two models in a row use id 3,
// the second finds 3 as the last id and calls its data packet alone.
int Upload(MicroWork* work) {
  HiDmaPacket packet;
  HiDma_Begin(&packet);
  int result = HIG_OK;
  if (work->current != -1 && work->current != HiPMicro_GetLastId()) {
    std::int32_t id = work->current >= kIds ? 0 : work->current;
    // -1 was excluded above, so this catches ids of -2 and below. The data packet is then left out
    // as well.
    if (id < 0) {
      result = MicroError(4);
    } else {
      HiDma_AddCallHandle(&packet, work->programs[id]);
      HiPMicro_SetLastId(work->current);
    }
  }
  if (result == HIG_OK) HiDma_AddCallHandle(&packet, work->dataPacket);
  // Reached after an error too, so the packet that was begun is always ended.
  HiDma_End(&packet);
  return result;
}

}  // namespace

// PRE_CALC has to run before POST_CALC in a frame: it fills the data row and the current id that
// the upload relies on. Codes without a case are reported but still return HIG_OK.
int sceHiPlugMicro(HiGPlugBlock* plug, int code) {
  switch (code) {
    case HIG_PROCESS_INIT:
      return SetUp(plug);
    case HIG_PROCESS_PRE_CALC: {
      MicroWork* work = WorkOf(plug);
      if (work == nullptr) return MicroError(3);
      return Prepare(plug, work);
    }
    case HIG_PROCESS_POST_CALC: {
      MicroWork* work = WorkOf(plug);
      if (work == nullptr) return MicroError(3);
      return Upload(work);
    }
    case HIG_PROCESS_END: {
      MicroWork* work = WorkOf(plug);
      if (work == nullptr) return MicroError(3);
      FreePackets(work);
      plug->work = 0;
      plug->args = 0;
      // The slot is emptied only while it still names this plug; another plug registered since
      // then keeps it.
      if (sceHiPlugGetPluginCache(HIP_CACHE_MICRO) == plug) sceHiPlugSetPluginCache(HIP_CACHE_MICRO, nullptr);
      return HIG_OK;
    }
    case HIG_PROCESS_RELOAD:
      // The packets stay as they are; the plug only takes the cache slot again.
      sceHiPlugSetPluginCache(HIP_CACHE_MICRO, plug);
      return HIG_OK;
    default:
      HiErrorPrintf("sceHiPlugMicro 想定外");
      return HIG_OK;
  }
}

void HiPMicro_ResetForTest() {
  g_lastError = -1;
  HiPMicro_SetLastId(0);
  HiPMicro_ForgetFog();
  HiPMicro_SetLodOverride(false, 0.0f);
}
