// The opening movie's data set: a short generated clip, a sky over a green, in the movie folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

#include "DataSets.h"
#include "fixtures/MovieClip.h"

namespace demo {

void AddOpeningMovie(DemoFolder& folder) {
  // The encoder writes a file; the folder takes its bytes.
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("make-demo-data-" + std::to_string(getpid()) + ".mpg");
  const bool written = fixtures::WriteMovieClip(scratch.string(), fixtures::SkyOverGreenClip());
  std::ifstream in(scratch, std::ios::binary);
  fixtures::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::filesystem::remove(scratch);
  if (!written || bytes.empty()) throw std::runtime_error("the opening movie could not be encoded");
  folder.File(kOpeningMovie, bytes);
}

}  // namespace demo
