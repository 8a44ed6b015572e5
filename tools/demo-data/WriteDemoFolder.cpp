// Writing the demo folder so that a run never leaves half a folder, and never removes a folder it
// did not write.
#include "WriteDemoFolder.h"

#include <stdlib.h>

#include <exception>
#include <fstream>
#include <system_error>

#include "DataSets.h"

namespace demo {

namespace fs = std::filesystem;

const char kMarkerFile[] = ".demo-data";

namespace {

bool Replaceable(const fs::path& folder, std::string& error) {
  std::error_code ec;
  // Looks at the path itself without following a link, so a symbolic link is refused even if it
  // leads to a folder.
  const fs::file_status status = fs::symlink_status(folder, ec);
  if (!fs::exists(status)) return true;
  if (!fs::is_directory(status)) {
    error = folder.string() + " exists and is not a folder";
    return false;
  }
  if (fs::is_empty(folder, ec) || fs::is_regular_file(folder / kMarkerFile)) return true;
  error = folder.string() + " holds files that make-demo-data did not write; it is left as it is";
  return false;
}

}  // namespace

bool WriteDemoFolder(const fs::path& target, std::string& error) {
  const fs::path folder = fs::absolute(target).lexically_normal();
  // A root, or a path ending in a slash such as "out/", has an empty last component, and the name
  // of the temporary folder is built from that component.
  if (folder.filename().empty() || folder == folder.root_path()) {
    error = "no folder named";
    return false;
  }
  if (!Replaceable(folder, error)) return false;
  std::error_code ec;
  fs::create_directories(folder.parent_path(), ec);
  // A sibling folder lets the rename below stay within one directory. mkdtemp overwrites the six
  // X's in place, so pattern then holds the real name.
  std::string pattern = (folder.parent_path() / ("." + folder.filename().string() + ".XXXXXX")).string();
  if (!mkdtemp(pattern.data())) {
    error = "cannot make a folder beside " + folder.string();
    return false;
  }
  const fs::path fresh = pattern;
  try {
    BuildDemoFolder().Write(fresh);
    // Written after the data, so a failed Write leaves no marker.
    std::ofstream(fresh / kMarkerFile) << "written by make-demo-data\n";
  } catch (const std::exception& e) {
    fs::remove_all(fresh, ec);
    error = e.what();
    return false;
  }
  // The old folder goes only once the new one is complete; rename cannot replace a folder that
  // still has contents.
  fs::remove_all(folder, ec);
  fs::rename(fresh, folder, ec);
  if (ec) {
    error = "cannot put the new folder in place of " + folder.string() + ": " + ec.message();
    fs::remove_all(fresh, ec);
    return false;
  }
  return true;
}

}  // namespace demo
