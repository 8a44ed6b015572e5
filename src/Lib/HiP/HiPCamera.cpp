// The camera state: matrix and clip-parameter uploads, the kept view and eye, and the projection
// builder.
#include "Lib/HiP/HiPCamera.h"

#include <cmath>

#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiG.h"

namespace {

Matrix4 g_WorldView = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
Vector4 g_Eye = {0, 0, 0, 1};

// Copies count rows of 16 bytes. The flush comes first so that VU1 programs already started finish
// with the old rows. It opens its own packet, so it must not be called while another per-frame
// packet is open: both would write to the same place.
void Upload(std::uint32_t vuAddress, const void* rows, int count) {
  HiDmaPacket packet;
  HiDma_Begin(&packet);
  HiDma_AddFlush(&packet);
  HiDma_OpenUnpack(&packet, vuAddress);
  for (int i = 0; i < count; ++i) HiDma_AddRow(&packet, static_cast<const std::uint8_t*>(rows) + 16 * i);
  HiDma_CloseUnpack(&packet);
  HiDma_End(&packet);
}

}  // namespace

void HiPCamera_SetWorldScreen(const Matrix4& m) { Upload(HIP_VU_WORLD_SCREEN, &m, 4); }

void HiPCamera_SetWorldView(const Matrix4& m) {
  g_WorldView = m;
  Upload(HIP_VU_WORLD_VIEW, &m, 4);
}

void HiPCamera_SetWorldClip(const Matrix4& m) { Upload(HIP_VU_WORLD_CLIP, &m, 4); }
void HiPCamera_SetClipScreen(const Matrix4& m) { Upload(HIP_VU_CLIP_SCREEN, &m, 4); }
const Matrix4& HiPCamera_GetWorldView() { return g_WorldView; }

// Near 10, far 110 and scales 2 and 4 give the row 25, 12.5, 60, 50. Depths then lie within 50 of
// the middle value 60. Both scales must be nonzero.
void HiPCamera_SetClipParams(float xScale, float yScale, float nearZ, float farZ) {
  const float half = (farZ - nearZ) / 2.0f;
  const float row[4] = {half / xScale, half / yScale, (nearZ + farZ) / 2.0f, half};
  Upload(HIP_VU_CLIP_PARAMS, row, 1);
}

void HiPCamera_SetPosition(const Vector4& eye) { g_Eye = eye; }
const Vector4& HiPCamera_GetPosition() { return g_Eye; }

int HiPCamera_BuildProjection(Matrix4& viewScreen, Matrix4& viewClip, Matrix4& third, float fov, float nearZ,
                              float farZ, float width, float height, float centreX, float centreY) {
  // A width of 640 and a field of view of 90 degrees give 320 / 1 = 320.
  const float focal = (width / 2.0f) / std::tan(fov / 2.0f);
  const float sx = width / 640.0f;
  const float sy = height / 480.0f;
  const bool depth16 = g_HiG.m_nDepthBits == 16;
  const float zmin = depth16 ? 0.0f : 5.0f;
  const float zmax = depth16 ? 65535.0f : 16777000.0f;
  // These make the near plane zmax and the far plane zmin, so nearer points have larger depths.
  // With 16 bits, near 1 and far 2, a is 131070 and b is -65535: z = 1 gives 65535 and z = 2 gives
  // 0. nearZ and farZ must differ.
  const float a = (zmax - zmin) * nearZ * farZ / (farZ - nearZ);
  const float b = (zmin * farZ - zmax * nearZ) / (farZ - nearZ);

  // Row vectors: x' = x F sx + 2048 z, y' = y F sy + 2048 z, z' = B z + A, w' = z; after the divide by
  // w the depth is A / z + B.
  viewScreen =
      Matrix4{{{focal * sx, 0, 0, 0}, {0, focal * sy, 0, 0}, {2048.0f, 2048.0f, b, 1.0f}, {0, 0, a, 0}}};
  // After the divide by w, depth runs from -1 at the near plane to 1 at the far plane.
  viewClip = Matrix4{{{focal / centreX, 0, 0, 0},
                      {0, focal / centreY, 0, 0},
                      {0, 0, (nearZ + farZ) / (farZ - nearZ), 1.0f},
                      {0, 0, -2.0f * nearZ * farZ / (farZ - nearZ), 0}}};
  MatViewScreen(third, focal, sx, sy, 2048.0f, 2048.0f, zmin, zmax, nearZ, farZ);
  return 0;
}

// Resets only the kept copies; nothing is uploaded, so the rows in VU1 memory stay as they were.
void HiPCamera_ResetForTest() {
  MatUnit(g_WorldView);
  g_Eye = Vector4{0, 0, 0, 1};
}
