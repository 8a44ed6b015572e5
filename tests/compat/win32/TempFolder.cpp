/*
 * Makes a uniquely named temporary folder and later deletes its whole tree; path_ stays empty when
 * creation failed.
 */
#include "TempFolder.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pelmo-win32-XXXXXX").string();
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}
