// The version query of the DirectX setup library.
#include "dsetup.h"

namespace {

constexpr DWORD kVersion = 0x00040008;
constexpr DWORD kRevision = 0x0001032A;

// The defaults report success, so a fresh Answer{} is what ResetVersionForTest restores.
struct Answer {
  INT result = 1;
  DWORD version = kVersion;
  DWORD revision = kRevision;
};
Answer g_answer;

}  // namespace

// Either pointer may be null to skip that value. The values are written even when the result
// reports failure.
INT WINAPI DirectXSetupGetVersion(DWORD* version, DWORD* revision) {
  if (version) *version = g_answer.version;
  if (revision) *revision = g_answer.revision;
  return g_answer.result;
}

namespace dsetup {

void InstallModule() {
  win32::RegisterModule("DSETUP.DLL",
                        {{"DirectXSetupGetVersion", reinterpret_cast<FARPROC>(&DirectXSetupGetVersion)}});
}

void SetVersionForTest(INT result, DWORD version, DWORD revision) { g_answer = {result, version, revision}; }
void ResetVersionForTest() { g_answer = Answer{}; }

}  // namespace dsetup
