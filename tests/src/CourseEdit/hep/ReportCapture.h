#pragma once
// Captures the texts of the engine's error reports for the lifetime of the object.
#include "Lib/Utillty/HiError.h"

#include <string>
#include <vector>

class ReportCapture {
 public:
  ReportCapture() {
    Reports().clear();
    m_previous = HiSetErrorCallback([](const char* text) { Reports().push_back(text); });
  }
  ~ReportCapture() { HiSetErrorCallback(m_previous); }
  static std::vector<std::string>& Reports() {
    static std::vector<std::string> reports;
    return reports;
  }

 private:
  HiErrorCallback m_previous;
};
