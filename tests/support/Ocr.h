#pragma once
// What a picture says, read by the OCR engine (tesseract, started as a child process without a
// shell): a test checks that a window's text is readable by finding a short phrase in it. Screen type
// is small for the engine, so the picture is scaled up first.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace ocr {

// The text of a picture of width x height 0xRRGGBB pixels (rows top down), each pixel drawn as a
// scale x scale square; languages as tesseract names them. Empty when the engine cannot run.
inline std::string ReadText(const std::vector<std::uint32_t>& pixels, int width, int height, int scale = 3,
                            const std::string& languages = "jpn+eng") {
  char path[] = "/tmp/pelmo-ocr-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return "";
  std::string image =
      "P6\n" + std::to_string(width * scale) + " " + std::to_string(height * scale) + "\n255\n";
  std::string row;
  for (int y = 0; y < height; ++y) {
    row.clear();
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
      const char rgb[3] = {char(p >> 16), char(p >> 8), char(p)};
      for (int k = 0; k < scale; ++k) row.append(rgb, 3);
    }
    for (int k = 0; k < scale; ++k) image += row;
  }
  const bool written = ::write(fd, image.data(), image.size()) == static_cast<ssize_t>(image.size());
  ::close(fd);
  std::string text;
  int out[2];
  if (written && ::pipe(out) == 0) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // One block of text: a box's or a screen's lines, read in order.
    const char* argv[] = {"tesseract", path, "stdout", "-l", languages.c_str(), "--psm", "6", nullptr};
    // One thread: on a machine busy with other tests the engine's own threads only wait for each other.
    std::vector<std::string> env = {"OMP_THREAD_LIMIT=1"};
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("OMP_THREAD_LIMIT=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const bool started =
        posix_spawnp(&pid, "tesseract", &actions, nullptr, const_cast<char**>(argv), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char buffer[4096];
    ssize_t n;
    while (started && (n = ::read(out[0], buffer, sizeof buffer)) > 0)
      text.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    if (started) ::waitpid(pid, nullptr, 0);
  }
  ::unlink(path);
  return text;
}

// The text without white space: the engine puts spaces between Japanese characters and breaks lines
// where the picture does.
inline std::string Compact(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\n' && c != '\t' && c != '\r' && c != '\f') out += c;
  return out;
}

}  // namespace ocr
