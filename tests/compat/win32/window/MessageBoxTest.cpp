#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MessageBox, HookReceivesTheBox) {
  std::string text, caption;
  UINT type = 0;
  win32::SetMessageBoxHookForTest([&](HWND, const char* t, const char* c, UINT f) {
    text = t;
    caption = c;
    type = f;
    return IDOK;
  });
  EXPECT_EQ(MessageBoxA(nullptr, "body", "head", MB_ICONERROR), IDOK);
  win32::SetMessageBoxHookForTest({});
  EXPECT_EQ(text, "body");
  EXPECT_EQ(caption, "head");
  EXPECT_EQ(type, UINT{MB_ICONERROR});
}

TEST(MessageBox, WithoutDisplayTheTextGoesToStandardErrorAsUtf8) {
  testing::internal::CaptureStderr();
  MessageBoxA(nullptr, "\x83\x65\x83\x58\x83\x67", "cap", MB_OK);  // "テスト" in code page 932
  std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "cap: \xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\n");
}

}  // namespace
