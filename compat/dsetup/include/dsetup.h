#pragma once
// The DirectX setup library: its version query, and the module "DSETUP.DLL" that offers it by name.
#include <windows.h>

// Version 0x00040008 with revision 0x0001032A is DirectX 8.1, what our substitutes implement.
INT WINAPI DirectXSetupGetVersion(DWORD* version, DWORD* revision);

namespace dsetup {
// Registers "DSETUP.DLL" with its export "DirectXSetupGetVersion", as if the library were installed.
void InstallModule();
// Test seam: the answer of the version query (result nonzero = success).
void SetVersionForTest(INT result, DWORD version, DWORD revision);
void ResetVersionForTest();
}  // namespace dsetup
