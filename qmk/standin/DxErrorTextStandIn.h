#pragma once
// STAND-IN for the DirectX error texts of the Direct3D substitute (dxerr8.h), which is being built
// elsewhere. Replace the includes of this header with <dxerr8.h> and delete it and its source.
#include <windows.h>

const char* DXGetErrorString8A(HRESULT hr);
const char* DXGetErrorDescription8A(HRESULT hr);
