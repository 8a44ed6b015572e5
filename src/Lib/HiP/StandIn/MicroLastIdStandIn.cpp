// STAND-IN: see MicroLastIdStandIn.h.
#include "Lib/HiP/StandIn/MicroLastIdStandIn.h"

#include "Lib/HiG/HiDma.h"

namespace {
// Starting at -1, which matches no valid id, makes the first selection upload its program.
std::int32_t g_LastId = -1;
}  // namespace

std::int32_t HiPMicro_GetLastId() { return g_LastId; }
void HiPMicro_SetLastId(std::int32_t id) { g_LastId = id; }

void HiPCamera_SetClipParams(float xScale, float yScale, float nearZ, float farZ) {
  // With near 1 and far 101 this is 50 and the centre is 51; an x scale of 2 then gives 25.
  const float half = (farZ - nearZ) / 2.0f;
  const float row[4] = {half / xScale, half / yScale, (nearZ + farZ) / 2.0f, half};
  HiDmaPacket packet;
  HiDma_Begin(&packet);
  HiDma_AddFlush(&packet);
  HiDma_OpenUnpack(&packet, 30);
  HiDma_AddRow(&packet, row);
  HiDma_CloseUnpack(&packet);
  HiDma_End(&packet);
}
