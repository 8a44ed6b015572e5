// Fuzz target: archive directory images (packs and the directory half of disk archives): attach,
// change folders and look names up, each hit's data range checked against the image.
#include <cstdint>
#include <cstdlib>

#include "Lib/File/PackDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CPackDir dir;
  if (!dir.Attach(data, size)) return 0;
  static const char* const kPaths[] = {"a",     "dir/b",     "/dir/b", "dir", "..",   "dir/../a", "x/y/z",
                                       "DIR/B", "dir/sub/c", "",       "/",   "dir/", "a/b"};
  for (const char* path : kPaths) {
    dir.Lookup(path);
    // Offsets of a disk archive's directory lie in its data file: only a pack's must be in the image.
    std::uint32_t found = 0;
    dir.Find(path, &found);
    PackEntry entry;
    dir.FindFile(path, &entry);
    if (const void* p = dir.GetData(path)) {
      const auto* b = static_cast<const std::uint8_t*>(p);
      if (b < data || b + dir.GetFoundSize() > data + size) std::abort();
    }
  }
  for (const char* path : kPaths) {
    if (dir.SetDir(path)) dir.Lookup("b");
  }
  return 0;
}
