// The fuzz targets' scratch folder and file writer.
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fuzz {

const std::string& ScratchFolder() {
  static const std::string folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pelmo-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) return std::string(".");
    // Targets write card files of almost a megabyte there: the folder goes when the process ends.
    static char made[4096];
    std::snprintf(made, sizeof made, "%s", pattern.c_str());
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(made, error);
    });
    return pattern;
  }();
  return folder;
}

void UseScratchHome() {
  setenv("XDG_DATA_HOME", (ScratchFolder() + "/data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (ScratchFolder() + "/config").c_str(), 1);
}

std::string WriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = ScratchFolder() + "/" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

}  // namespace fuzz
