#pragma once
// The DirectX SDK sample utilities, as the programs include them.
#include <windows.h>
