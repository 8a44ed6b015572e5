// The engine's error channel: the wrapped text that standard error and the receiver get, texts cut
// at the buffer, and the way back to the default receiver, which prints to the debug output.
#include "Lib/Utillty/HiError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The debug output prints to standard error only while PELMO_DEBUG is set, read once.
const bool kDebugOutputOn = [] {
  setenv("PELMO_DEBUG", "1", 1);
  return true;
}();

std::vector<std::string> g_texts;
void Collect(const char* text) { g_texts.emplace_back(text); }

int Occurrences(const std::string& haystack, const std::string& needle) {
  int n = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
    ++n;
  return n;
}

TEST(HiError, EachMessageIsWrappedForStandardErrorAndTheReceiver) {
  const std::string longMessage(600, 'x');
  struct Case {
    const char* name;
    std::string message;
    std::string text;
  } cases[] = {
      {"plain", "no memory", "error: no memory\n"},
      {"empty", "", "error: \n"},
      {"percent signs are text", "100% %d", "error: 100% %d\n"},
      // The message is cut at 511 characters, then the wrapped text at 511 (without its newline).
      {"too long", longMessage, "error: " + std::string(504, 'x')},
  };
  const HiErrorCallback previous = HiSetErrorCallback(Collect);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_texts.clear();
    testing::internal::CaptureStderr();
    HiErrorPrintf("%s", c.message.c_str());
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_texts, std::vector<std::string>{c.text});
    EXPECT_EQ(printed, c.text) << "the receiver replaces the debug output";
  }
  HiSetErrorCallback(previous);
}

TEST(HiError, NullRestoresTheDefaultReceiver) {
  ASSERT_TRUE(kDebugOutputOn);
  const HiErrorCallback previous = HiSetErrorCallback(Collect);
  EXPECT_EQ(HiSetErrorCallback(nullptr), &Collect) << "the replaced receiver is returned";
  g_texts.clear();
  testing::internal::CaptureStderr();
  HiErrorPrintf("file %s not found", "a.bin");
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(g_texts.empty());
  EXPECT_EQ(Occurrences(printed, "error: file a.bin not found\n"), 2)
      << "standard error and the debug output";
  const HiErrorCallback fallback = HiSetErrorCallback(previous);
  EXPECT_NE(fallback, nullptr);
  EXPECT_NE(fallback, &Collect);
}

}  // namespace
