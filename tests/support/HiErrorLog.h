#pragma once
// Collects the texts of the model layer's error channel for the length of one test.
#include "Lib/Utillty/HiError.h"

#include <string>
#include <vector>

class HiErrorLog {
 public:
  HiErrorLog() {
    Lines().clear();
    previous_ = HiSetErrorCallback([](const char* text) { Lines().emplace_back(text); });
  }
  ~HiErrorLog() { HiSetErrorCallback(previous_); }
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  static int Count(const std::string& part) {
    int n = 0;
    for (const std::string& line : Lines()) n += line.find(part) != std::string::npos;
    return n;
  }
  std::size_t Size() const { return Lines().size(); }
  void Clear() { Lines().clear(); }

 private:
  HiErrorCallback previous_;
};
