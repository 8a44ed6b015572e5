// STAND-IN: see PlugInStandIn.h.
#include "Lib/HiG/StandIn/PlugInStandIn.h"

#include <cstring>

#include "Lib/HiG/HiDma.h"

namespace {

// Sends camera matrices and the fog row to VU1 memory as unpacked 16-byte rows. The matrix setters
// pass through Upload on each call, and the world-view matrix is also kept here for reading back.
// The fog setter compares its input with the last values sent and skips a repeat.
Matrix4 g_WorldView = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

struct FogCache {
  float nearZ, farZ;
  int on;
  bool valid;
};
// Starts with valid false, so the first fog call is sent whatever its values.
FogCache g_Fog = {};

void Upload(std::uint32_t vuAddress, const void* rows, int count, HiDmaPacket* given) {
  HiDmaPacket own;
  HiDmaPacket* packet = given;
  if (packet == nullptr) {
    HiDma_Begin(&own);
    packet = &own;
  }
  HiDma_AddFlush(packet);
  HiDma_OpenUnpack(packet, vuAddress);
  for (int i = 0; i < count; ++i) HiDma_AddRow(packet, static_cast<const std::uint8_t*>(rows) + 16 * i);
  HiDma_CloseUnpack(packet);
  // A given packet stays open; ending it is left to the caller.
  if (given == nullptr) HiDma_End(&own);
}

}  // namespace

void HiPCamera_SetWorldScreen(const Matrix4& m) { Upload(16, &m, 4, nullptr); }

void HiPCamera_SetWorldView(const Matrix4& m) {
  g_WorldView = m;
  Upload(20, &m, 4, nullptr);
}

void HiPCamera_SetWorldClip(const Matrix4& m) { Upload(48, &m, 4, nullptr); }
void HiPCamera_SetClipScreen(const Matrix4& m) { Upload(44, &m, 4, nullptr); }
const Matrix4& HiPCamera_GetWorldView() { return g_WorldView; }

void HiPMicro_SetFog(float nearZ, float farZ, int on, HiDmaPacket* packet) {
  if (g_Fog.valid && g_Fog.nearZ == nearZ && g_Fog.farZ == farZ && g_Fog.on == on) return;
  // farZ must differ from nearZ. Near 10 and far 110 give a scale of -0.01.
  const float scale = -1.0f / (farZ - nearZ);
  std::uint32_t row[4];
  std::memcpy(&row[0], &scale, 4);
  std::memcpy(&row[1], &farZ, 4);
  row[2] = on ? 1 : 0;
  row[3] = 0x37800080u;
  Upload(28, row, 1, packet);
  // The row counts as sent from here on, even while a given packet is still open.
  g_Fog = FogCache{nearZ, farZ, on, true};
}

void HiDmaKickForgetStandIn() {
  // Nothing to forget until the micro plug-in and the light nodes keep their last-sent state.
}
