// The demo folder's archives and loose files, written through the fixture builders.
#include "DemoFolder.h"

#include "fixtures/DiskArchive.h"

namespace demo {

fixtures::PackDirBuilder& DemoFolder::Archive(const std::string& name) { return archives_[name]; }

void DemoFolder::File(const std::string& path, fixtures::Bytes bytes) { files_[path] = std::move(bytes); }

void DemoFolder::File(const std::string& path, const std::string& text) {
  files_[path] = fixtures::Bytes(text.begin(), text.end());
}

void DemoFolder::Write(const std::filesystem::path& folder) const {
  for (const auto& [name, tree] : archives_) fixtures::WriteDiskArchive(folder, name, tree);
  for (const auto& [path, bytes] : files_) fixtures::WriteBytes(folder / path, bytes);
}

}  // namespace demo
