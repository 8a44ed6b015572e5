#pragma once
// The TIM2 checks of the model layer: header and picture look-ups that report through the Tim2
// plug-in's error table and return HiG status codes.
#include <cstdint>

#include "Lib/Texture/Tim2.h"

// The Tim2 plug-in's errors (message and status in HiTim2_Error).
enum : int {
  HITIM2_ERR_NOT_TIM2 = 0,
  HITIM2_ERR_NOT_ALLOWED = 1,
  HITIM2_ERR_ARG_TOO_HUGE = 2,
  HITIM2_ERR_INVALID_ALIGN = 3,
  HITIM2_ERR_NO_IMAGE = 4,
  HITIM2_ERR_INVALID_CLUT = 5,
  HITIM2_ERR_NO_MEMORY = 6,
  HITIM2_ERR_PLUG_BROKEN = 7,
  HITIM2_ERR_DATA_NULL = 8,
  HITIM2_ERR_DATA_BROKEN = 9,
  HITIM2_ERR_TEXENV_BROKEN = 10,
  HITIM2_ERR_NOT_VERSION = 11,
};

// 0 for "TIM2" of version 3, or 4 with format id 0 or 1; else error 0 (identifier) or 1.
int HiTim2_CheckHeader(const void* image);
// Picture header n; error 2 when n is not below the picture count, 3 for a format id not 0 or 1.
int HiTim2_GetPicture(void* image, int n, Tim2PictureHeader** out);
int HiTim2_GetPicture0(void* image, Tim2PictureHeader** out);
// Reports error n (printed only when it differs from the last one) and returns its status.
int HiTim2_Error(int n);
// Forgets the last reported error (a new run in the same process, as in tests).
void HiTim2_ResetErrorForTest();
