#pragma once
// The sound class's channels and sample lists in the form the console's sound kernel drives them;
// CSound::Init registers it with the kernel.
#include "qmk/console/SoundKernel.h"

extern const SoundKernelPlayer kCSoundKernelPlayer;
