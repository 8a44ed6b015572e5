#pragma once
// Reads the application log as it grows: each Take() returns what was written since the last Take(),
// one element per line with its '\n' kept. A log emptied by a new run (shorter than what was read)
// is read again from its start.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

class LogTail {
 public:
  explicit LogTail(std::string path) : path_(std::move(path)) { Take(); }

  std::vector<std::string> Take() {
    std::vector<std::string> lines;
    std::string text = TakeText();
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      end = end == std::string::npos ? text.size() : end + 1;
      lines.push_back(text.substr(start, end - start));
      start = end;
    }
    return lines;
  }

  std::string TakeText() {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path_, ec);
    if (ec) {
      offset_ = 0;
      return {};
    }
    if (size < offset_) offset_ = 0;
    std::ifstream in(path_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset_));
    std::string text(size - offset_, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    offset_ += text.size();
    return text;
  }

 private:
  std::string path_;
  std::uintmax_t offset_ = 0;
};
