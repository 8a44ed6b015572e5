// The model layer's TIM2 header and picture look-ups and the Tim2 plug-in's error table.
#include "Lib/HiG/HiTim2.h"

#include <cstring>

#include "Lib/HiG/HiGData.h"
#include "Lib/Utillty/HiError.h"

namespace {

struct Tim2Error {
  const char* message;
  int status;
};

// Row n belongs to the error constant of value n, so a row added or moved here must match the
// enum. Number 2, for example, gives the "too huge" message and HIG_INVALID_VALUE.
const Tim2Error kErrors[] = {
    {"HiP Tim2 : this is not TIM2 data file\n", HIG_INVALID_DATA},
    {"HiP Tim2 : this TIM2 data is not allowed\n", HIG_INVALID_DATA},
    {"HiP Tim2 : the argument is too huge\n", HIG_INVALID_VALUE},
    {"HiP Tim2 : invalid align ID\n", HIG_INVALID_DATA},
    {"HiP Tim2 : no image data\n", HIG_INVALID_DATA},
    {"HiP Tim2 : invalid clut format ID\n", HIG_INVALID_DATA},
    {"HiP Tim2 : can't allocate memory from HiG Heap\n", HIG_NO_MEMORY},
    {"HiP Tim2 : plug stack is broken", HIG_INVALID_DATA},
    {"HiP Tim2 : tim2 data address is NULL.\n", HIG_INVALID_DATA},
    {"HiP Tim2 : tim2 data broken\n", HIG_INVALID_DATA},
    {"HiP Tim2 : texenv data broken\n", HIG_INVALID_DATA},
    {"HiP Tim2 : NOT VERSION \n", HIG_INVALID_DATA},
};
constexpr int kErrorCount = sizeof(kErrors) / sizeof(kErrors[0]);

// -1 matches no row, so the first error of a run is printed even when it is number 0.
int g_lastError = -1;

}  // namespace

int HiTim2_Error(int n) {
  if (n < 0 || n >= kErrorCount) return HIG_INVALID_DATA;
  // A repeated error skips the printing and the work area's message but still returns its status:
  // the errors 0, 0, 1, 0 print three times.
  if (n != g_lastError) {
    g_lastError = n;
    HiGGetWorkArea()->lastError = kErrors[n].message;
    HiErrorPrintf("%s", kErrors[n].message);
  }
  return kErrors[n].status;
}

void HiTim2_ResetErrorForTest() { g_lastError = -1; }

int HiTim2_CheckHeader(const void* image) {
  const auto* header = static_cast<const Tim2FileHeader*>(image);
  if (std::memcmp(header->id, "TIM2", 4) != 0) return HiTim2_Error(HITIM2_ERR_NOT_TIM2);
  if (!(header->version == 3 || (header->version == 4 && header->formatId <= 1))) {
    return HiTim2_Error(HITIM2_ERR_NOT_ALLOWED);
  }
  return HIG_OK;
}

int HiTim2_GetPicture(void* image, int n, Tim2PictureHeader** out) {
  if (int status = HiTim2_CheckHeader(image)) return status;
  const auto* header = static_cast<const Tim2FileHeader*>(image);
  if (n < 0 || n >= header->pictures) return HiTim2_Error(HITIM2_ERR_ARG_TOO_HUGE);
  std::uint8_t* bytes = static_cast<std::uint8_t*>(image);
  // The format id sets how far into the file the first picture header starts.
  if (header->formatId == 0) {
    bytes += 16;
  } else if (header->formatId == 1) {
    bytes += 128;
  } else {
    // Reached by version 3 files, since the header check limits the format id for version 4 alone.
    return HiTim2_Error(HITIM2_ERR_INVALID_ALIGN);
  }
  // Pictures lie back to back, so picture 2 is found by adding the total sizes of pictures 0 and
  // 1.
  for (int i = 0; i < n; ++i) bytes += reinterpret_cast<Tim2PictureHeader*>(bytes)->totalSize;
  *out = reinterpret_cast<Tim2PictureHeader*>(bytes);
  return HIG_OK;
}

int HiTim2_GetPicture0(void* image, Tim2PictureHeader** out) { return HiTim2_GetPicture(image, 0, out); }
