#pragma once
// The camera state every drawing plug-in needs: the four view matrices the current camera node
// uploads into VU1 data memory each frame, the clip parameters, a kept copy of the world-to-view
// matrix and of the eye, and the builder of the projection matrices of the camera object.
#include "qmk/console/VuMath.h"

// VU1 data rows of the camera state.
enum : unsigned {
  HIP_VU_WORLD_SCREEN = 16,
  HIP_VU_WORLD_VIEW = 20,
  HIP_VU_CLIP_PARAMS = 30,
  HIP_VU_CLIP_SCREEN = 44,
  HIP_VU_WORLD_CLIP = 48,
};

// Each uploads the matrix (FLUSH, then an UNPACK of four rows to its VU1 address) in a per-frame
// packet; the world-to-view matrix is also kept for HiPCamera_GetWorldView.
void HiPCamera_SetWorldScreen(const Matrix4& m);
void HiPCamera_SetWorldView(const Matrix4& m);
void HiPCamera_SetWorldClip(const Matrix4& m);
void HiPCamera_SetClipScreen(const Matrix4& m);
const Matrix4& HiPCamera_GetWorldView();

// One row to VU1 address 30: (((far - near) / 2) / xScale, ((far - near) / 2) / yScale,
// (near + far) / 2, (far - near) / 2).
void HiPCamera_SetClipParams(float xScale, float yScale, float nearZ, float farZ);

// The eye position (x, y, z, 1), (0, 0, 0, 1) at start.
void HiPCamera_SetPosition(const Vector4& eye);
const Vector4& HiPCamera_GetPosition();

// View-to-screen, view-to-clip and the view-to-screen matrix of MatViewScreen, from the field of
// view (radians), the depth range, the frame size and the screen centre. The depth range follows the
// HiG context's depth bits. Returns 0.
int HiPCamera_BuildProjection(Matrix4& viewScreen, Matrix4& viewClip, Matrix4& third, float fov, float nearZ,
                              float farZ, float width, float height, float centreX, float centreY);

// Back to the start state (a new run in the same process, as in tests).
void HiPCamera_ResetForTest();
