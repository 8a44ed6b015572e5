#pragma once
#include <string>

namespace win32::detail {
// $XDG_CONFIG_HOME and $XDG_DATA_HOME as the XDG base directory rules give them (a relative or empty
// value is ignored; the defaults are ~/.config and ~/.local/share). Empty when no home is known.
std::string XdgConfigHome();
std::string XdgDataHome();
// Creates the folder and its missing parents (new ones with mode 0700); true when it exists after.
bool MakeFolders(const std::string& path);
}  // namespace win32::detail
