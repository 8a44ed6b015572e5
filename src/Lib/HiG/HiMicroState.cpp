// The micro programs' parameter rows (fog, ambient, light colours and directions, view direction)
// and the id of the program packet called last.
#include "Lib/HiG/HiMicroState.h"

#include <cstring>

#include "Lib/HiG/HiDma.h"

namespace {

struct FogCache {
  float nearZ, farZ;
  int on;
  // False until a first send, so the zeroed cache cannot pass for a fog row already sent.
  bool valid;
};
FogCache g_Fog = {};
std::int32_t g_lastId = 0;

// Each row is 16 bytes. A packet begun here is also ended here; a given one stays open for its
// caller to end.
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
  if (given == nullptr) HiDma_End(&own);
}

}  // namespace

void HiPMicro_SetFog(float nearZ, float farZ, int on, HiDmaPacket* packet) {
  // Reduced to 0 or 1 so that two different non-zero switches compare equal in the cache.
  const int sw = on ? 1 : 0;
  if (g_Fog.valid && g_Fog.nearZ == nearZ && g_Fog.farZ == farZ && g_Fog.on == sw) return;
  const float scale = -1.0f / (farZ - nearZ);
  // Integer words, so the float bits are copied in unconverted beside the switch. Near 100 and far
  // 600 give -0.002 and 600.
  std::uint32_t row[4];
  std::memcpy(&row[0], &scale, 4);
  std::memcpy(&row[1], &farZ, 4);
  row[2] = static_cast<std::uint32_t>(sw);
  row[3] = 0x37800080u;
  Upload(28, row, 1, packet);
  // Remembered once queued, not once executed; if the packet is dropped, HiPMicro_ForgetFog must
  // follow or the same fog is skipped next time.
  g_Fog = FogCache{nearZ, farZ, sw, true};
}

void HiPMicro_ForgetFog() { g_Fog = FogCache{}; }

void HiPMicro_SetAmbient(const Vector4& colour) { Upload(43, &colour, 1, nullptr); }

void HiPMicro_SetLightColours(const Vector4& c0, const Vector4& c1, const Vector4& c2) {
  const Vector4 rows[3] = {c0, c1, c2};
  Upload(40, rows, 3, nullptr);
}

void HiPMicro_SetLightDirections(const Vector4& d0, const Vector4& d1, const Vector4& d2) {
  // One component of all three lights per row, so a matrix product with a normal yields the three
  // dot products together.
  const Vector4 rows[3] = {{d0.x, d1.x, d2.x, 0}, {d0.y, d1.y, d2.y, 0}, {d0.z, d1.z, d2.z, 0}};
  Upload(32, rows, 3, nullptr);
}

void HiPMicro_SetViewDirection(const Vector4& v) {
  const Vector4 row = {-v.x, -v.y, -v.z, v.w};
  Upload(31, &row, 1, nullptr);
}

std::int32_t HiPMicro_GetLastId() { return g_lastId; }
void HiPMicro_SetLastId(std::int32_t id) { g_lastId = id; }
void HiPMicro_ForgetAtKick() { g_lastId = 0; }
