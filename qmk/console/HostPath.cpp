/*
 * Maps CP932 game paths with either slash onto the host's UTF-8 file tree. HostResolvePath
 * converts the encoding, turns the separators round and, when the result does not exist as
 * written, walks it folder by folder, replacing a missing name by an entry that differs only in
 * ASCII case. The encoding and device-prefix helpers can also be called alone, and no state is
 * kept between calls.
 */
#include "qmk/console/HostPath.h"

#include <dirent.h>
#include <iconv.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

namespace {

bool IsAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

std::string Convert(const std::string& text, const char* to, const char* from) {
  if (IsAscii(text)) return text;
  iconv_t cd = iconv_open(to, from);
  if (cd == (iconv_t)-1) return text;
  // Room for three bytes per input byte: a half-width katakana is one byte in CP932 and three in
  // UTF-8.
  std::string out(text.size() * 3 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* o = out.data();
  std::size_t outLeft = out.size();
  while (inLeft > 0) {
    // On failure iconv leaves the pointers and counts at the byte it stopped on, so the loop can
    // copy that byte and resume behind it.
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == (std::size_t)-1) {
      if (outLeft == 0) break;
      *o++ = *in++;  // keep a byte that does not convert
      --outLeft;
      --inLeft;
    }
  }
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

bool Exists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a dangling symbolic link counts as existing.
  return ::lstat(path.c_str(), &st) == 0;
}

// An entry of folder whose name equals name ignoring ASCII case; the exact name wins over others.
bool FindIgnoringCase(const std::string& folder, const std::string& name, std::string* found) {
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return false;
  bool any = false;
  while (dirent* e = ::readdir(d)) {
    if (HostNamesEqualIgnoringCase(e->d_name, name)) {
      *found = e->d_name;
      any = true;
      break;
    }
  }
  ::closedir(d);
  return any;
}

}  // namespace

// Folds A to Z only; bytes of multi-byte characters must match exactly.
bool HostNamesEqualIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string HostCp932ToUtf8(const std::string& text) { return Convert(text, "UTF-8", "CP932"); }
std::string HostUtf8ToCp932(const std::string& text) { return Convert(text, "CP932", "UTF-8"); }

// Returns a pointer into path, not a copy. "dev0:\a\b" gives "\a\b"; with keepDriveColon, a colon
// directly followed by a backslash leaves the path whole.
const char* HostDropDevicePrefix(const char* path, bool keepDriveColon) {
  if (!path) return path;
  const char* colon = std::strchr(path, ':');
  if (!colon) return path;
  for (const char* p = path; p < colon; ++p)
    if (*p == '/' || *p == '\\') return path;  // a colon inside a folder name, not a device
  if (keepDriveColon && colon[1] == '\\') return path;
  return colon + 1;
}

std::string HostResolvePath(const char* path) {
  std::string text = HostCp932ToUtf8(path ? path : "");
  for (char& c : text)
    if (c == '\\') c = '/';
  if (text.empty() || Exists(text)) return text;

  std::string out = text[0] == '/' ? "/" : "";
  auto join = [&](const std::string& name) {
    if (out.empty()) return name;
    if (out == "/") return out + name;
    return out + "/" + name;
  };
  // Once a component has no match, the rest is appended as given, so a file yet to be created
  // still lands under the real folders: with only "data" present, "Data/New/x" becomes
  // "data/New/x".
  bool matching = true;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t slash = text.find('/', start);
    if (slash == std::string::npos) slash = text.size();
    std::string part = text.substr(start, slash - start);
    start = slash + 1;
    // Doubled and trailing slashes produce empty parts and vanish here.
    if (part.empty()) continue;
    std::string candidate = join(part);
    if (matching && part != "." && part != ".." && !Exists(candidate)) {
      std::string found;
      if (FindIgnoringCase(out.empty() ? "." : out, part, &found))
        candidate = join(found);
      else
        matching = false;  // nothing below a missing folder can match
    }
    out = candidate;
  }
  return out;
}
