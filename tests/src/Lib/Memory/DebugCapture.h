#pragma once
// Captures what the game prints to its debug output (standard error while PELMO_DEBUG is set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

inline const bool kDebugOutputOn = [] {
  setenv("PELMO_DEBUG", "1", 1);
  return true;
}();

inline std::string CaptureDebug(const std::function<void()>& body) {
  testing::internal::CaptureStderr();
  body();
  return testing::internal::GetCapturedStderr();
}
