// The opening movie's data set: a short generated clip, a sky over a green, in the movie folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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
  // Without the encoders the folder still serves: the game notes the missing movie and goes on.
  if (!written || bytes.empty()) {
    std::fprintf(stderr, "make-demo-data: the opening movie could not be encoded; %s is left out\n",
                 kOpeningMovie);
    return;
  }
  folder.File(kOpeningMovie, bytes);
}

}  // namespace demo
