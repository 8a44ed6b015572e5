// The micro selector of vertex-array drawing: the program chosen by the plug's argument is uploaded
// with its two parameter rows, once while it stays the last one uploaded.
#include "Lib/HiP/HiPlugVertexArray.h"

#include <cstring>

#include "Addr32.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiG/HiMicroState.h"
#include "Lib/Utillty/HiError.h"
#include "qmk/console/GsPacketLayout.h"
#include "qmk/Gs/MicroProgramTable.h"

namespace {

// Work record: the parameter rows, the chosen id, and per id a one-row program packet (a ret tag
// whose MPG code carries the program number) with its flag word.
struct MicroWork {
  // Words 0 to 3 are fixed at init; words 4 to 7 hold nothing valid until the post-calc step
  // writes them, which it does before any upload.
  std::uint32_t param[8];
  std::uint32_t programs[HIVA_MICRO_IDS][4];
  std::uint32_t flags[HIVA_MICRO_IDS];
  std::int32_t id;
  std::uint32_t count;
};

struct ErrorRow {
  const char* message;
  int result;
};
const ErrorRow kErrors[] = {
    {"HiP Micro : can't allocate memory from HiG Heap\n", HIG_NO_MEMORY},
    {"HiP Micro : fail to make micro code packet.\n", HIG_FAILURE},
    {"HiP Micro : fail to make micro data packet.\n", HIG_FAILURE},
    {"HiP Micro : plug stack is null.\n", HIG_INVALID_DATA},
    {"HiP Micro : illegal micro id\n", HIG_INVALID_VALUE},
    {"HiP Micro : micro data error. \n", HIG_FAILURE},
};

// Records the message in the shared work area, prints it and hands back the row's result, so a
// caller can return it directly. The index must be 0 to 5.
int MicroError(int index) {
  HiGGetWorkArea()->lastError = kErrors[index].message;
  HiErrorPrintf("%s", kErrors[index].message);
  return kErrors[index].result;
}

// Calls the program first, then unpacks the two parameter rows to addresses 8 and 9, and sets base
// 120 and offset 1023 last.
void Upload(MicroWork* work, std::int32_t id) {
  HiDmaPacket packet;
  HiDma_Begin(&packet);
  HiDma_AddCall(&packet, work->programs[id]);
  HiDma_OpenUnpack(&packet, 8);
  HiDma_AddRow(&packet, work->param);
  HiDma_AddRow(&packet, work->param + 4);
  HiDma_CloseUnpack(&packet);
  HiDma_AddBaseOffset(&packet, 120, 1023);
  HiDma_End(&packet);
}

}  // namespace

int HiPlugVertexArrayMicro(HiGPlugBlock* plug, int code) {
  auto* work = static_cast<MicroWork*>(addr32::FromAddr(plug->work));
  switch (code) {
    case HIG_PROCESS_INIT: {
      // Checked before the allocation, so this failure leaves nothing to free.
      if (HiGGetPlugData(plug, HIVA_MICRO_WORD0, HIVA_MICRO_WORD1) == nullptr) return MicroError(5);
      work = static_cast<MicroWork*>(HiMemAlloc(sizeof(MicroWork), __FILE__, __LINE__));
      if (work == nullptr) return MicroError(0);
      const std::uint32_t header[4] = {1, 0x20000000, 238, 0};
      std::memcpy(work->param, header, sizeof header);
      for (int i = 0; i < HIVA_MICRO_IDS; ++i) {
        work->programs[i][0] = MakeDmaTagWord(DMA_RET, 0);
        work->programs[i][2] = MakeVifCode(VIF_NOP, 0, 0);
        work->programs[i][3] = MakeVifCode(VIF_MPG, 0, g_MicroProgramTable[i].number);
        work->flags[i] = g_MicroProgramTable[i].flag;
      }
      work->id = -1;
      work->count = HIVA_MICRO_IDS;
      plug->work = addr32::ToAddr(work);
      return HIG_OK;
    }
    case HIG_PROCESS_POST_CALC: {
      if (work == nullptr) return MicroError(3);
      // Stays -1, meaning no selection, when the plug has no argument.
      std::int32_t id = -1;
      if (plug->args != 0) std::memcpy(&id, addr32::FromAddr(plug->args), 4);
      // The unsigned comparison rejects both ends at once: 17 passes, 18 fails, and -5 becomes a
      // huge number and fails too.
      if (static_cast<std::uint32_t>(id) >= static_cast<std::uint32_t>(HIVA_MICRO_IDS)) id = -1;
      work->id = id;
      // Leaves the last uploaded id alone, so choosing that same program again later needs no new
      // upload.
      if (id == -1) return HIG_OK;
      const std::uint32_t second[4] = {0, 0x30000000, 1042, 0};
      std::memcpy(work->param + 4, second, sizeof second);
      // Skipping the upload loses no parameters, because both rows hold the same constants for
      // every id.
      if (id != HiPMicro_GetLastId()) {
        Upload(work, id);
        HiPMicro_SetLastId(id);
      }
      return HIG_OK;
    }
    case HIG_PROCESS_END:
      if (work == nullptr) return MicroError(3);
      HiMemFree(work);
      // The record is gone, so the plug must not keep its address.
      plug->work = 0;
      plug->args = 0;
      return HIG_OK;
    default:
      return HIG_OK;
  }
}
