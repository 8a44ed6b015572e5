#pragma once
// The demo data folder while it is put together: the disk archives by name, each a tree of files,
// and the loose files beside them (shaders, WAV files); written out in one go at the end.
#include <filesystem>
#include <map>
#include <string>

#include "fixtures/PackDir.h"

namespace demo {

class DemoFolder {
 public:
  // The archive of that name ("DIMG0/SE": DIMG0/SE.qph and DIMG0/SE.arc), empty at its first mention.
  fixtures::PackDirBuilder& Archive(const std::string& name);
  // A file outside the archives, at a path relative to the data folder; throws for a path added before.
  void File(const std::string& path, fixtures::Bytes bytes);
  void File(const std::string& path, const std::string& text);

  // Writes every archive and file below folder (made as needed). Throws on a failed write and for an
  // archive that holds one path twice.
  void Write(const std::filesystem::path& folder) const;

  const std::map<std::string, fixtures::PackDirBuilder>& Archives() const { return archives_; }
  const std::map<std::string, fixtures::Bytes>& Files() const { return files_; }

 private:
  std::map<std::string, fixtures::PackDirBuilder> archives_;
  std::map<std::string, fixtures::Bytes> files_;
};

}  // namespace demo
