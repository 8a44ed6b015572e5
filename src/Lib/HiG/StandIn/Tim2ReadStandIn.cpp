// STAND-IN for the three TIM2 readers the residency code uses, until the TIM2 readers land.
#include "Lib/HiG/HiGData.h"
#include "Lib/HiP/HiTim2.h"

#include <cstdint>

int HiTim2_GetPicture0(void* image, Tim2PictureHeader** out) {
  auto* bytes = static_cast<std::uint8_t*>(image);
  *out = reinterpret_cast<Tim2PictureHeader*>(bytes + (bytes[5] ? 128 : 16));
  return HIG_OK;
}

void* Tim2GetImageData(Tim2PictureHeader* picture, int) {
  return reinterpret_cast<std::uint8_t*>(picture) + picture->headerSize;
}

void* Tim2GetClutData(Tim2PictureHeader* picture) {
  if (picture->clutColors == 0) return nullptr;
  return reinterpret_cast<std::uint8_t*>(picture) + picture->headerSize + picture->imageSize;
}
