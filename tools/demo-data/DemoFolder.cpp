// The demo folder's archives and loose files, written through the fixture builders.
#include "DemoFolder.h"

#include <set>
#include <stdexcept>

#include "fixtures/DiskArchive.h"

namespace demo {

fixtures::PackDirBuilder& DemoFolder::Archive(const std::string& name) { return archives_[name]; }

void DemoFolder::File(const std::string& path, fixtures::Bytes bytes) {
  if (!files_.emplace(path, std::move(bytes)).second) throw std::logic_error(path + " is added twice");
}

void DemoFolder::File(const std::string& path, const std::string& text) {
  File(path, fixtures::Bytes(text.begin(), text.end()));
}

void DemoFolder::Write(const std::filesystem::path& folder) const {
  // The game reads the first of two entries of one path, so a data set that added a file another
  // one holds already would go unseen.
  for (const auto& [name, tree] : archives_) {
    std::set<std::string> seen;
    for (const std::string& path : tree.FilePaths())
      if (!seen.insert(path).second) throw std::logic_error(name + ": " + path + " is added twice");
  }
  for (const auto& [name, tree] : archives_) fixtures::WriteDiskArchive(folder, name, tree);
  for (const auto& [path, bytes] : files_) fixtures::WriteBytes(folder / path, bytes);
}

}  // namespace demo
