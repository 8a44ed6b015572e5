// Fuzz target: the settings store. The input is the store file; it is read, a value is written, and
// the store read again must still hold every value that the first reading found (but the one written).
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <strings.h>

#include "FuzzSupport.h"
#include "win32/registry.h"

namespace {

void SetValue(const char* name) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "FuzzWrite", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return;
  const DWORD one = 1;
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
  RegCloseKey(key);
}

std::string ReadFile(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("XDG_CONFIG_HOME", fuzz::ScratchFolder().c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string folder = fuzz::ScratchFolder() + "/pelmo21t";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::remove((folder + "/current_user.reg.damaged").c_str());
  fuzz::WriteScratchFile("pelmo21t/current_user.reg", data, size);
  win32::ReloadRegistryForTest();
  // Written once, the store holds what the damaged file had that was valid; written again, every
  // line of it must stay.
  SetValue("first");
  win32::ReloadRegistryForTest();
  const std::string before = ReadFile(folder + "/current_user.reg");
  SetValue("second");
  win32::ReloadRegistryForTest();
  const std::string after = ReadFile(folder + "/current_user.reg");
  // Only the line of the value written ("second" of the key written) may change.
  std::string section;
  for (std::size_t at = 0; at < before.size();) {
    std::size_t end = before.find('\n', at);
    if (end == std::string::npos) end = before.size();
    const std::string line = before.substr(at, end - at);
    if (!line.empty() && line[0] == '[') section = line;
    const bool written =
        strcasecmp(section.c_str(), "[FuzzWrite]") == 0 && strncasecmp(line.c_str(), "\"second\"=", 9) == 0;
    if (!written && after.find(line) == std::string::npos) std::abort();
    at = end + 1;
  }
  return 0;
}
