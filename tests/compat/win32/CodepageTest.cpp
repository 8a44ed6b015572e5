#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The narrow literal is code page 932 (the build's execution character set); the u8 one is UTF-8.
const char kTitle[] = "ポルメラ 岬のロングショット！ 体験版";
const char8_t kTitleUtf8[] = u8"ポルメラ 岬のロングショット！ 体験版";
const char16_t kTitleUtf16[] = u"ポルメラ 岬のロングショット！ 体験版";

std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

}  // namespace

TEST(Codepage, TitleRoundTripsBetweenCp932AndUtf8) {
  ASSERT_EQ(static_cast<unsigned char>(kTitle[0]), 0x83u);  // Shift-JIS bytes, not UTF-8
  EXPECT_EQ(win32::Cp932ToUtf8(kTitle), Utf8(kTitleUtf8));
  EXPECT_EQ(win32::Utf8ToCp932(Utf8(kTitleUtf8)), kTitle);
  EXPECT_EQ(win32::Cp932ToUtf8Exact(kTitle).value_or(""), Utf8(kTitleUtf8));
  EXPECT_EQ(win32::Utf8ToCp932Exact(Utf8(kTitleUtf8)).value_or(""), kTitle);
}

TEST(Codepage, TrailByteThatLooksLikeBackslashStaysInItsCharacter) {
  // "ソ" is 0x83 0x5C; a lone 0x5C is the backslash.
  EXPECT_EQ(win32::Cp932ToUtf8("\x83\x5C\\"), Utf8(u8"ソ\\"));
  EXPECT_EQ(win32::Utf8ToCp932(Utf8(u8"ソ\\")), "\x83\x5C\\");
}

TEST(Codepage, LossyConversionsReplaceWhatDoesNotConvert) {
  EXPECT_EQ(win32::Cp932ToUtf8("a\x82"), "a?");  // a lead byte without its trail
  EXPECT_EQ(win32::Utf8ToCp932("a\xC3\xA9\xE2\x82\xAC"
                               "b"),
            "a??b");  // UTF-8 of "aé€b"  // no code-page-932 form
  EXPECT_EQ(win32::Utf8ToCp932("a\xFF"
                               "b"),
            "a?b");  // not UTF-8
  EXPECT_FALSE(win32::Cp932ToUtf8Exact("a\x82").has_value());
  EXPECT_FALSE(win32::Utf8ToCp932Exact("\xC3\xA9").has_value());
}

TEST(Codepage, MultiByteToWideCharFollowsTheWindowsSizeRules) {
  WCHAR wide[64];
  // -1 counts the terminator; an output size of 0 asks for the size.
  int needed = MultiByteToWideChar(CP_ACP, 0, kTitle, -1, nullptr, 0);
  EXPECT_EQ(needed, static_cast<int>(std::char_traits<char16_t>::length(kTitleUtf16)) + 1);
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, kTitle, -1, wide, 64), needed);
  EXPECT_EQ(std::u16string(wide), kTitleUtf16);

  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, kTitle, -1, wide, 3), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  // An undecodable byte becomes the middle dot, or fails the call when asked.
  ASSERT_EQ(MultiByteToWideChar(932, 0, "a\x82", 2, wide, 64), 2);
  EXPECT_EQ(wide[1], u'\x30FB');
  EXPECT_EQ(MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, "a\x82", 2, wide, 64), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(Codepage, WideCharToMultiByteMarksTheDefaultCharacter) {
  char narrow[64];
  BOOL usedDefault = TRUE;
  int n = WideCharToMultiByte(CP_ACP, 0, kTitleUtf16, -1, narrow, sizeof narrow, nullptr, &usedDefault);
  EXPECT_EQ(n, static_cast<int>(sizeof kTitle));
  EXPECT_STREQ(narrow, kTitle);
  EXPECT_FALSE(usedDefault);

  n = WideCharToMultiByte(CP_ACP, 0, u"x\u00e9y", 3, narrow, sizeof narrow, nullptr, &usedDefault);
  EXPECT_EQ(std::string(narrow, n), "x?y");
  EXPECT_TRUE(usedDefault);
}

TEST(Codepage, DebugOutputIsUtf8OnStandardErrorWhenAskedFor) {
  setenv("PELMO_DEBUG", "1", 1);
  testing::internal::CaptureStderr();
  OutputDebugStringA(kTitle);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), Utf8(kTitleUtf8));
}
