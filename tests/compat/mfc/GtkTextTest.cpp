// The text the dialogs hand to GTK: UTF-8 from code page 932, Windows line ends, and the resources'
// '&' mnemonics as GTK's '_'.
#include <gtest/gtest.h>

#include "compat/mfc/src/GtkText.h"

namespace {

TEST(GtkText, ConvertsAndMarksMnemonics) {
  struct Case {
    const char* cp932;
    bool mnemonic;
    const char* utf8;
  } cases[] = {
      {"\x8e\x9f\x82\xd6(&N)", true, "\xe6\xac\xa1\xe3\x81\xb8(_N)"},  // "次へ(&N)"
      {"\x8e\x9f\x82\xd6(&N)", false, "\xe6\xac\xa1\xe3\x81\xb8(&N)"},
      {"A && B", true, "A & B"},
      {"snake_case", true, "snake__case"},
      {"snake_case", false, "snake_case"},
      {"ends with &", true, "ends with "},
      {"line\r\nnext", false, "line\nnext"},
      {"\xb6\xc5", false, "\xef\xbd\xb6\xef\xbe\x85"},  // half-width "ｶﾅ"
  };
  for (const Case& c : cases) EXPECT_EQ(mfc::GtkText(c.cp932, c.mnemonic), c.utf8) << c.cp932;
}

}  // namespace
