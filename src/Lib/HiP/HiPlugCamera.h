#pragma once
// The camera plug-in: animated cameras stored in a model file. Each camera has a base eye, target
// and up vector and keyframe tracks for its position and rotation; per frame the selected camera
// is evaluated and gives a view matrix and an eye position.
#include <cstdint>

#include "qmk/console/VuMath.h"

struct HiGPlugBlock;

// Camera data (item 0x00070101/1). Offsets count from the data block's head and become 32-bit
// addresses once relocated.
struct HiPCameraHeader {
  std::uint32_t unused;
  std::uint32_t version;    // must be 1
  std::uint32_t relocated;  // 0 in the file, 1 once relocated
  std::uint32_t count;
};
static_assert(sizeof(HiPCameraHeader) == 16);

struct HiPCameraRecord {
  std::uint32_t name;
  std::uint32_t index;  // returned by the look-up by name
  std::uint32_t unused[2];
  float projection[4];  // returned as they are
  float eye[4];
  float target[4];
  float up[4];
  std::uint32_t tracks;
  std::uint32_t keyArray;    // offset of `tracks` offsets of track keys
  std::uint32_t valueArray;  // offset of `tracks` offsets of track values
  std::uint32_t unused2;
};
static_assert(sizeof(HiPCameraRecord) == 96);

// Track keys: interpolation, two unused words, key count n, then n u32 key frames ascending.
struct HiPCameraKeys {
  std::uint32_t interpolation;
  std::uint32_t unused[2];
  std::uint32_t count;
};
// Track values: channel flags, three unused words, then one 16-byte value per key.
struct HiPCameraValues {
  std::uint32_t channel;
  std::uint32_t unused[3];
};

enum : std::uint32_t {
  HIP_CAMERA_CONSTANT = 1,
  HIP_CAMERA_LINEAR = 2,
  HIP_CAMERA_HERMITE = 4,
  HIP_CAMERA_BEZIER = 8,
  HIP_CAMERA_BSPLINE = 16,
  HIP_CAMERA_SLERP = 32,
  HIP_CAMERA_POSITION = 0x200,
  HIP_CAMERA_EULER = 0xFC00,  // one bit per rotation order
  HIP_CAMERA_FURTHER = 0x10000,
  HIP_CAMERA_QUATERNION = 0x40000,
};

// The owner's argument record of a camera plug.
struct HiPCameraArgs {
  std::uint32_t frame;
  std::uint32_t useFrame;  // 1: play `frame`
  std::uint32_t outFrame;  // the frame played
  std::uint8_t matchName;  // 1: select the camera named by `name`
  std::uint8_t pad[3];
  std::uint32_t name;  // address of the camera name
  std::int32_t index;  // selected camera
};
static_assert(sizeof(HiPCameraArgs) == 24);

int HiPlugCamera(HiGPlugBlock* plug, int code);

// The current view matrix (world to camera), or the eye's x, y and z; nothing without a work record.
void HiPlugCamera_GetViewMatrix(HiGPlugBlock* plug, Matrix4& out);
void HiPlugCamera_GetEye(HiGPlugBlock* plug, Vector4& out);
// The current camera's four projection values; 1 without a current camera.
int HiPlugCamera_GetParams(HiGPlugBlock* plug, float* p0, float* p1, float* p2, float* p3);
// Number of cameras, -1 without a work record; the index value of the first camera of that name, -1.
int HiPlugCamera_GetCount(HiGPlugBlock* plug);
int HiPlugCamera_FindByName(HiGPlugBlock* plug, const char* name);
// The largest last key frame over the current camera's tracks, or over all cameras; 0 without data.
int HiPlugCamera_GetLength(HiGPlugBlock* plug);
int HiPlugCamera_GetLengthAll(HiGPlugBlock* plug);
// The first i in 0 .. n - 2 with keys[i] <= t <= keys[i + 1]; 0 when none or n is below 2.
int HiPlugCamera_FindSegment(std::uint32_t t, const std::uint32_t* keys, std::uint32_t n);
