// Text for GTK widgets from the programs' code-page-932 resources.
#include "GtkText.h"

#include "win32/codepage.h"

namespace mfc {

std::string GtkText(const std::string& cp932, bool mnemonic) {
  // Converted before the scan because the second byte of a code-page-932 character can equal '_',
  // while a UTF-8 byte below 0x80 is a whole character.
  const std::string utf8 = win32::Cp932ToUtf8(cp932);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    if (!mnemonic) {
      out += c;
    } else if (c == '&') {
      // A single '&' at the very end is dropped; "(&N)" becomes "(_N)".
      if (i + 1 < utf8.size() && utf8[i + 1] == '&') {
        out += '&';
        ++i;
      } else if (i + 1 < utf8.size()) {
        out += '_';
      }
    } else if (c == '_') {
      out += "__";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace mfc
