#pragma once
// Names and descriptions of the DirectX result codes our substitutes return.
#include <windows.h>

const char* DXGetErrorString8A(HRESULT hr);
const char* DXGetErrorDescription8A(HRESULT hr);
