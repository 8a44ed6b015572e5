#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The buttons of each box type, the one Enter presses and the answer of Esc or the close box.
TEST(MessageBox, ButtonSetsDefaultsAndTheCloseAnswer) {
  struct Case {
    UINT type;
    std::vector<int> ids;
    int defaultId, closeId;
  } cases[] = {
      {MB_OK, {IDOK}, IDOK, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION, {IDYES, IDNO}, IDNO, IDNO},
      {MB_YESNO, {IDYES, IDNO}, IDYES, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {IDABORT, IDRETRY, IDIGNORE}, IDRETRY, IDABORT},
      {MB_RETRYCANCEL | MB_DEFBUTTON3, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL},  // no third: the first
  };
  for (const Case& c : cases) {
    const win32::MessageBoxButtons b = win32::ButtonsOf(c.type);
    EXPECT_EQ(b.ids, c.ids) << std::hex << c.type;
    EXPECT_EQ(b.defaultId, c.defaultId) << std::hex << c.type;
    EXPECT_EQ(b.closeId, c.closeId) << std::hex << c.type;
  }
  // Without a display the box says its text and answers as Enter would.
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxA(nullptr, "delete?", "cap", MB_YESNO | MB_DEFBUTTON2), IDNO);
  testing::internal::GetCapturedStderr();
}

}  // namespace
