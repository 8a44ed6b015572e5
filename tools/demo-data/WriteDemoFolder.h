#pragma once
// Writes the demo folder at a path, replacing only a demo folder written before.
#include <filesystem>
#include <string>

namespace demo {

// The file in the folder that marks it as written by this program.
extern const char kMarkerFile[];

// Builds every data set and writes the folder: into a new folder beside it first, which then takes
// the place of the old one. A path that holds anything other than an empty folder or an earlier
// demo folder is left as it is (false, with the reason in error).
bool WriteDemoFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace demo
