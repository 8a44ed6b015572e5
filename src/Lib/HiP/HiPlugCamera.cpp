// The camera plug-in: binding (every offset checked against the data block before and after the
// one relocation), camera selection, track evaluation and the view matrix.
#include "Lib/HiP/HiPlugCamera.h"

#include <cstring>
#include <set>

#include "Addr32.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/Utillty/HiError.h"
#include "Lib/Utillty/MathUtil.h"
#include "Lib/Utillty/QuatToMatrix.h"

namespace {

// Plays the cameras of one data block. The initial call allocates a work record, checks and
// relocates the data, and attaches the record to the plug only on success. Each pre-calc call then
// takes frame and camera from the owner's arguments, evaluates the tracks into eye and rotation,
// derives the view from these and steps the frame. The getters read the work record and the data
// it points to. They follow 32-bit addresses in that data unchecked, which holds because binding
// checked them first.
struct CameraWork {
  Matrix4 product;  // not used
  Matrix4 second;
  Matrix4 view;  // world to camera
  HiPCameraHeader* data;
  HiPCameraRecord* camera;
  std::uint32_t frame;
  std::int32_t selected;
  Vector4 eye;
  Vector4 rotation;
  std::uint32_t rotationKind;
  Vector4 further;
  std::uint32_t word;
  HiGPlugBlock* plug;
  bool eulerReported;
};

struct ErrorRow {
  const char* message;
  int result;
};
// Rows are picked by position through the number handed to CameraError, so a new row goes at the
// end. GetParams also reads row 0 directly.
const ErrorRow kErrors[] = {
    {"HiP Camera : can't allocate memory\n", HIG_NO_MEMORY},
    {"HiP Camera : can't find CAMERA_DATA\n", HIG_INVALID_DATA},
    {"HiP Camera : can't find MICRO_DATA\n", HIG_INVALID_DATA},
    {"HiP Camera : plug stack is null\n", HIG_INVALID_DATA},
    {"HiP Camera : Not Version\n", HIG_INVALID_DATA},
};

// The camera plug-in reports every error every time.
int CameraError(int index) {
  HiGGetWorkArea()->lastError = kErrors[index].message;
  HiErrorPrintf("%s", kErrors[index].message);
  return kErrors[index].result;
}

CameraWork* WorkOf(HiGPlugBlock* plug) {
  return plug ? static_cast<CameraWork*>(addr32::FromAddr(plug->work)) : nullptr;
}

std::uint8_t* HeadOf(HiPCameraHeader* data) {
  return reinterpret_cast<std::uint8_t*>(data) - sizeof(HiGDataBlock);
}
std::uint32_t SizeOf(HiPCameraHeader* data) {
  return reinterpret_cast<HiGDataBlock*>(HeadOf(data))->rows * 16u;
}
HiPCameraRecord* CameraAt(HiPCameraHeader* data, std::uint32_t i) {
  return reinterpret_cast<HiPCameraRecord*>(data + 1) + i;
}
template <class T>
T* At(std::uint32_t address) {
  return static_cast<T*>(addr32::FromAddr(address));
}
std::uint32_t Entry(std::uint32_t array, std::uint32_t k) { return At<std::uint32_t>(array)[k]; }
const std::uint32_t* KeyFrames(const HiPCameraKeys* keys) {
  return reinterpret_cast<const std::uint32_t*>(keys + 1);
}
const Vector4* Values(const HiPCameraValues* values) { return reinterpret_cast<const Vector4*>(values + 1); }

// --- Checks and relocation -------------------------------------------------------------------------

// Offsets of one camera block as file offsets (base 0) or addresses (base = the block's address).
class CameraCheck {
 public:
  CameraCheck(std::uint8_t* head, std::uint32_t size, std::uint32_t base)
      : head_(head), size_(size), base_(base) {}
  // Unsigned arithmetic lets one comparison cover both ends: a word below base_ wraps to a huge
  // offset and fails. Subtracting from size_ keeps a sum of offset and bytes from overflowing.
  // With size 320, offset 304 passes for 16 bytes and fails for 20.
  bool Span(std::uint32_t word, std::uint64_t bytes) const {
    const std::uint32_t offset = word - base_;
    return offset <= size_ && bytes <= size_ - offset && offset % 4 == 0;
  }
  bool Name(std::uint32_t word) const {
    const std::uint32_t offset = word - base_;
    return offset < size_ && std::memchr(head_ + offset, 0, size_ - offset) != nullptr;
  }
  // Reads without a check of its own: the caller has to pass the same word through Span first.
  std::uint32_t Word(std::uint32_t word) const {
    std::uint32_t value;
    std::memcpy(&value, head_ + (word - base_), 4);
    return value;
  }

 private:
  std::uint8_t* head_;
  std::uint32_t size_;
  std::uint32_t base_;
};

bool CheckData(HiPCameraHeader* data) {
  std::uint8_t* head = HeadOf(data);
  const std::uint32_t size = SizeOf(data);
  const CameraCheck check(head, size, data->relocated ? addr32::ToAddr(head) : 0);
  // The caller has made sure that size is at least 32, or this subtraction would wrap. The 32
  // bytes are block head and camera header: a 320-byte block has room for (320 - 32) / 96 = 3
  // records.
  if (data->count > (size - 32) / sizeof(HiPCameraRecord)) return false;
  for (std::uint32_t i = 0; i < data->count; ++i) {
    const HiPCameraRecord* camera = CameraAt(data, i);
    if (!check.Name(camera->name) || !check.Span(camera->keyArray, 4ull * camera->tracks) ||
        !check.Span(camera->valueArray, 4ull * camera->tracks))
      return false;
    for (std::uint32_t k = 0; k < camera->tracks; ++k) {
      const std::uint32_t keys = check.Word(camera->keyArray + 4 * k);
      const std::uint32_t values = check.Word(camera->valueArray + 4 * k);
      // The 16-byte heads have to be inside before the key count at offset 12 can be read, and
      // only that count tells how long the two arrays are.
      if (!check.Span(keys, 16) || !check.Span(values, 16)) return false;
      const std::uint64_t n = check.Word(keys + 12);
      // Values carry no count of their own, so the key count sizes both arrays: 3 keys need 16 +
      // 12 bytes of key frames and 16 + 48 bytes of values. The 64-bit n keeps a huge count from
      // wrapping to a small one.
      if (!check.Span(keys, 16 + 4 * n) || !check.Span(values, 16 + 16 * n)) return false;
    }
  }
  return true;
}

// Every offset word is relocated once, however many cameras share it (arrays shared between
// cameras are common in files that repeat a track).
void Relocate(HiPCameraHeader* data) {
  std::uint8_t* head = HeadOf(data);
  const std::uint32_t base = addr32::ToAddr(head);
  // Words are gathered first and changed afterwards, because finding the track words needs
  // keyArray and valueArray still as file offsets. The set drops repeats: a word shared by two
  // cameras would otherwise get base added twice.
  std::set<std::uint32_t*> words;
  auto word = [&](std::uint32_t offset) { return reinterpret_cast<std::uint32_t*>(head + offset); };
  for (std::uint32_t i = 0; i < data->count; ++i) {
    HiPCameraRecord* camera = CameraAt(data, i);
    words.insert(&camera->name);
    words.insert(&camera->keyArray);
    words.insert(&camera->valueArray);
    for (std::uint32_t k = 0; k < camera->tracks; ++k) {
      words.insert(word(camera->keyArray + 4 * k));
      words.insert(word(camera->valueArray + 4 * k));
    }
  }
  for (std::uint32_t* w : words) {
    std::uint32_t value;
    std::memcpy(&value, w, 4);
    value += base;
    std::memcpy(w, &value, 4);
  }
  data->relocated = 1;
}

// --- Evaluation ------------------------------------------------------------------------------------

void BaseView(CameraWork* work) {
  const HiPCameraRecord* c = work->camera;
  const Vector4 eye = {c->eye[0], c->eye[1], c->eye[2], c->eye[3]};
  const Vector4 zdir = {c->target[0] - c->eye[0], c->target[1] - c->eye[1], c->target[2] - c->eye[2], 1.0f};
  const Vector4 up = {c->up[0], c->up[1], c->up[2], c->up[3]};
  MatCamera(work->view, eye, zdir, up);
}

void Lerp(Vector4& out, const Vector4& a, const Vector4& b, float u, int components) {
  const float* pa = &a.x;
  const float* pb = &b.x;
  float* po = &out.x;
  for (int k = 0; k < components; ++k) po[k] = (1.0f - u) * pa[k] + u * pb[k];
}

void EvaluateTrack(CameraWork* work, const HiPCameraKeys* keys, const HiPCameraValues* values,
                   std::uint32_t t) {
  const std::uint32_t n = keys->count;
  const std::uint32_t* frames = KeyFrames(keys);
  std::uint32_t i = 0, j = 0;
  float u = 0.0f;
  // With a single key i, j and u stay 0 and that key plays unblended. Otherwise, for key frames 0,
  // 10, 30 and t = 15, the segment is i = 1 and u = (15 - 10) / 20 = 0.25.
  if (n >= 2) {
    i = static_cast<std::uint32_t>(HiPlugCamera_FindSegment(t, frames, n));
    j = i + 1;
    // A segment of length 0 has no inside: it plays its first key.
    const std::uint32_t span = frames[j] - frames[i];
    // FindSegment also answers 0 for a t before the first key; the comparison then leaves u at 0
    // instead of letting the unsigned difference wrap.
    if (span != 0 && t >= frames[i]) u = static_cast<float>(t - frames[i]) / static_cast<float>(span);
  }
  // The four kinds refused here leave eye and rotation at their previous values.
  switch (keys->interpolation) {
    case HIP_CAMERA_CONSTANT:
      HiErrorPrintf("CONSTANT 非対応");
      return;
    case HIP_CAMERA_HERMITE:
      HiErrorPrintf("HERMITE 非対応");
      return;
    case HIP_CAMERA_BEZIER:
      HiErrorPrintf("BEZIER 非対応");
      return;
    case HIP_CAMERA_BSPLINE:
      HiErrorPrintf("BSPLINE 非対応");
      return;
    default:
      break;
  }
  const Vector4& a = Values(values)[i];
  const Vector4& b = Values(values)[j];
  const std::uint32_t channel = values->channel;
  // Slerp applies to quaternion channels alone; another channel marked slerp drops into the
  // branches below and is blended linearly. One branch at most runs per track, so the order of
  // these tests decides when several channel bits are set.
  if (keys->interpolation == HIP_CAMERA_SLERP && (channel & HIP_CAMERA_QUATERNION)) {
    QuatSlerp(work->rotation, u, a, b);
    work->rotationKind = HIP_CAMERA_QUATERNION;
  } else if (channel & HIP_CAMERA_POSITION) {
    Lerp(work->eye, a, b, u, 3);
    work->eye.w = 1.0f;
  } else if (channel & HIP_CAMERA_EULER) {
    Lerp(work->rotation, a, b, u, 3);
    work->rotationKind = channel & HIP_CAMERA_EULER;
  } else if (channel & HIP_CAMERA_QUATERNION) {
    HiErrorPrintf("クオータニオンですが補間方法が線形です！ 球面線形に切り替えて");
    Lerp(work->rotation, a, b, u, 4);
  } else if (channel & HIP_CAMERA_FURTHER) {
    Lerp(work->further, a, b, u, 3);
  }
}

void Evaluate(CameraWork* work) {
  const HiPCameraRecord* camera = work->camera;
  if (camera == nullptr || camera->tracks == 0) return;  // keeps its base view
  std::uint32_t t = work->frame;
  for (std::uint32_t k = 0; k < camera->tracks; ++k) {
    const auto* keys = At<const HiPCameraKeys>(Entry(camera->keyArray, k));
    const auto* values = At<const HiPCameraValues>(Entry(camera->valueArray, k));
    // A track without keys has nothing to play.
    if (keys->count == 0) continue;
    const std::uint32_t last = KeyFrames(keys)[keys->count - 1];
    // A frame at the last key wraps to the start: with last = 30, an incoming 30 plays 0 and 31
    // plays 1. A last of 0, as with one key at frame 0, would make the modulo divide by zero. The
    // wrapped t is also what the next track starts from.
    t = last ? t % last : 0;
    EvaluateTrack(work, keys, values, t);
  }
  if (work->rotationKind & HIP_CAMERA_EULER) {
    // The rotation orders have no defined axis sequence: the view stays as it was.
    if (!work->eulerReported)
      HiErrorPrintf("HiP Camera : Euler rotations are not supported; the view stays as it was\n");
    work->eulerReported = true;
    return;
  }
  // The camera looks along its local -y: turn by 90 degrees about x first.
  const float s = 0.70710678f, c = 0.70710678f;
  const Vector4& q = work->rotation;
  // This is the product q * (s, 0, 0, c), with s and c the sine and cosine of 45 degrees, half the
  // turn. The identity (0, 0, 0, 1) becomes (0.7071, 0, 0, 0.7071).
  const Vector4 turned = {c * q.x + s * q.w, c * q.y + s * q.z, c * q.z - s * q.y, c * q.w - s * q.x};
  Matrix4 m;
  QuatToMatrix(m, turned);
  // Rotation plus eye in the last row place the camera in the world; the inverse then maps the
  // world to the camera.
  m.m[3][0] = work->eye.x;
  m.m[3][1] = work->eye.y;
  m.m[3][2] = work->eye.z;
  m.m[3][3] = 1.0f;
  MatInverse(work->view, m);
}

// The selection, the record pointer and the view change together. A refused index touches none of
// them, so the previous camera goes on playing.
bool Select(CameraWork* work, std::int32_t index) {
  if (index < 0 || static_cast<std::uint32_t>(index) >= work->data->count) {
    HiErrorPrintf("index over");
    return false;
  }
  work->selected = index;
  work->camera = CameraAt(work->data, static_cast<std::uint32_t>(index));
  BaseView(work);
  return true;
}

std::uint32_t LengthOf(const HiPCameraRecord* camera);

// Frames are ints to the model object and its owners: a key frame past that range is refused rather
// than wrapped to a negative length.
bool FramesFit(HiPCameraHeader* data) {
  for (std::uint32_t i = 0; i < data->count; ++i)
    if (LengthOf(CameraAt(data, i)) > 0x7FFFFFFFu) return false;
  return true;
}

int Bind(HiGPlugBlock* plug, CameraWork* work) {
  auto* data =
      static_cast<HiPCameraHeader*>(HiGGetPlugData(plug, HiGTypeWord0(HIG_KIND_CAMERA), HiGTypeWord1(1)));
  if (data == nullptr) return CameraError(1);
  if (SizeOf(data) < 32) {
    HiErrorPrintf("HiP Camera : CAMERA_DATA too short\n");
    return HIG_INVALID_DATA;
  }
  if (data->version != 1) return CameraError(4);
  if (!CheckData(data)) {
    HiErrorPrintf("HiP Camera : CAMERA_DATA lies outside its data block\n");
    return HIG_INVALID_DATA;
  }
  if (data->relocated == 0) {
    Relocate(data);
    // Relocation can change words that the checks read (a key count laid over an offset).
    if (!CheckData(data)) {
      HiErrorPrintf("HiP Camera : CAMERA_DATA lies outside its data block\n");
      return HIG_INVALID_DATA;
    }
  }
  // Has to come after relocation, since LengthOf follows the track words as addresses.
  if (!FramesFit(data)) {
    HiErrorPrintf("HiP Camera : CAMERA_DATA has a key frame beyond the frame range\n");
    return HIG_INVALID_DATA;
  }
  work->data = data;
  // The selection is 0 at this point, so data without a single camera is refused here. A bound
  // plug therefore has a current camera.
  return Select(work, work->selected) ? HIG_OK : HIG_INVALID_DATA;
}

int Frame(HiGPlugBlock* plug, CameraWork* work) {
  if (auto* args = At<HiPCameraArgs>(plug->args)) {
    // Without useFrame the plug runs on its own counter, which goes up by one per call; with it
    // the counter is overwritten and goes on from there.
    if (args->useFrame) work->frame = args->frame;
    args->outFrame = work->frame;
    if (args->matchName) {
      const char* name = At<const char>(args->name);
      // The first camera of that name wins and its position is written back into the owner's
      // record; without a match the index already there is used.
      for (std::uint32_t i = 0; name != nullptr && i < work->data->count; ++i) {
        if (std::strcmp(At<const char>(CameraAt(work->data, i)->name), name) == 0) {
          args->index = static_cast<std::int32_t>(i);
          break;
        }
      }
    }
    if (args->index != work->selected) Select(work, args->index);
  }
  Evaluate(work);
  work->frame += 1;
  return HIG_OK;
}

}  // namespace

int HiPlugCamera(HiGPlugBlock* plug, int code) {
  switch (code) {
    case HIG_PROCESS_INIT: {
      auto* work = static_cast<CameraWork*>(HiMemAlloc(sizeof(CameraWork), __FILE__, __LINE__));
      if (work == nullptr) return CameraError(0);
      work->frame = 0;
      work->selected = 0;
      work->eye = Vector4{0, 0, 0, 1};
      work->rotation = Vector4{0, 0, 0, 1};
      work->plug = plug;
      // Bind selects the camera stored in work->selected, so that is set above. plug->work is
      // written only after success, so a failed set-up leaves no pointer to the freed record.
      if (const int result = Bind(plug, work); result != HIG_OK) {
        HiMemFree(work);
        return result;
      }
      plug->work = addr32::ToAddr(work);
      return HIG_OK;
    }
    case HIG_PROCESS_PRE_CALC: {
      CameraWork* work = WorkOf(plug);
      if (work == nullptr) return CameraError(3);
      return Frame(plug, work);
    }
    case HIG_PROCESS_POST_CALC:
      return HIG_OK;
    case HIG_PROCESS_END: {
      CameraWork* work = WorkOf(plug);
      if (work == nullptr) return CameraError(3);
      HiMemFree(work);
      plug->work = 0;
      plug->args = 0;
      return HIG_OK;
    }
    case HIG_PROCESS_RELOAD:
      // The slot belongs to the cache context current at this call. Initialisation does not enter
      // the plug, so this is the step that makes it findable.
      sceHiPlugSetPluginCache(HIP_CACHE_CAMERA, plug);
      return HIG_OK;
    default:
      HiErrorPrintf("想定外");
      return HIG_OK;
  }
}

void HiPlugCamera_GetViewMatrix(HiGPlugBlock* plug, Matrix4& out) {
  if (CameraWork* work = WorkOf(plug)) out = work->view;
}

void HiPlugCamera_GetEye(HiGPlugBlock* plug, Vector4& out) {
  if (CameraWork* work = WorkOf(plug)) {
    out.x = work->eye.x;
    out.y = work->eye.y;
    out.z = work->eye.z;
  }
}

int HiPlugCamera_GetParams(HiGPlugBlock* plug, float* p0, float* p1, float* p2, float* p3) {
  CameraWork* work = WorkOf(plug);
  // On failure the four outputs stay untouched; the message is recorded in the work area but not
  // printed, unlike in CameraError.
  if (work == nullptr || work->camera == nullptr) {
    HiGGetWorkArea()->lastError = kErrors[0].message;
    return kErrors[0].result;
  }
  *p0 = work->camera->projection[0];
  *p1 = work->camera->projection[1];
  *p2 = work->camera->projection[2];
  *p3 = work->camera->projection[3];
  return HIG_OK;
}

int HiPlugCamera_GetCount(HiGPlugBlock* plug) {
  CameraWork* work = WorkOf(plug);
  return work ? static_cast<int>(work->data->count) : -1;
}

int HiPlugCamera_FindByName(HiGPlugBlock* plug, const char* name) {
  CameraWork* work = WorkOf(plug);
  if (work == nullptr || name == nullptr) return -1;
  for (std::uint32_t i = 0; i < work->data->count; ++i) {
    const HiPCameraRecord* camera = CameraAt(work->data, i);
    // Returns the index field from the file, whereas Frame selects by position in the table; the
    // two agree only where the file numbers its cameras in order.
    if (std::strcmp(At<const char>(camera->name), name) == 0) return static_cast<int>(camera->index);
  }
  return -1;
}

namespace {

// Key frames ascend, so the last one of a track is its largest. Tracks ending at 30 and 45 give
// 45, and a camera without keys gives 0.
std::uint32_t LengthOf(const HiPCameraRecord* camera) {
  std::uint32_t length = 0;
  for (std::uint32_t k = 0; k < camera->tracks; ++k) {
    const auto* keys = At<const HiPCameraKeys>(Entry(camera->keyArray, k));
    if (keys->count == 0) continue;
    const std::uint32_t last = KeyFrames(keys)[keys->count - 1];
    if (last > length) length = last;
  }
  return length;
}

}  // namespace

int HiPlugCamera_GetLength(HiGPlugBlock* plug) {
  CameraWork* work = WorkOf(plug);
  return work && work->camera ? static_cast<int>(LengthOf(work->camera)) : 0;
}

int HiPlugCamera_GetLengthAll(HiGPlugBlock* plug) {
  CameraWork* work = WorkOf(plug);
  if (work == nullptr) return 0;
  std::uint32_t length = 0;
  for (std::uint32_t i = 0; i < work->data->count; ++i) {
    const std::uint32_t l = LengthOf(CameraAt(work->data, i));
    if (l > length) length = l;
  }
  return static_cast<int>(length);
}

int HiPlugCamera_FindSegment(std::uint32_t t, const std::uint32_t* keys, std::uint32_t n) {
  // Written as i + 1 < n because n - 1 would wrap for n = 0. A t on a shared key belongs to the
  // earlier segment: for keys 0, 10, 30, t = 10 gives 0, which plays as u = 1.
  for (std::uint32_t i = 0; i + 1 < n; ++i) {
    if (keys[i] <= t && t <= keys[i + 1]) return static_cast<int>(i);
  }
  return 0;
}
