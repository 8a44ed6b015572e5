#pragma once
// The one road of the programs' text to GTK: code page 932 to UTF-8, Windows line ends, and the
// resources' '&' mnemonics as GTK's '_'.
#include <string>

namespace mfc {

// With mnemonic: "&&" is a plain '&', "&N" marks N, a literal '_' is doubled.
std::string GtkText(const std::string& cp932, bool mnemonic = false);

}  // namespace mfc
