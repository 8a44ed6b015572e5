/*
 * Keeps a small registry in two in-memory hives, each backed by one UTF-8 text file under the
 * user's configuration folder. A call takes the store mutex, turns its handle into a hive and a
 * folded path, and brings that hive up to date with its file before looking the path up. Changes
 * go through Modify, which adds a lock between processes, syncs again, edits the map and has Save
 * replace the file. Handles hold paths, not pointers into the map, because a sync or a rollback
 * replaces the map's contents; a key can therefore vanish under an open handle, and callers must
 * look it up on each use.
 */
#include "win32/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Errors.h"
#include "XdgFolders.h"
#include "win32/codepage.h"
#include "win32/errors.h"

namespace {

// 16 MiB. A file of exactly this size is still read; one byte more makes Sync treat it as damaged.
constexpr std::size_t kMaxStoreBytes = 16u << 20;

// Names compare without regard to ASCII case; the second byte of a double-byte character is never
// folded (it may fall in the ASCII letter range).
std::string Fold(const std::string& name) {
  // The length never changes, so the folded name can serve as a map key while the original
  // spelling is kept for the file. For example "Run" gives "run", but the bytes 83 41 stay as they
  // are: folding the 41 to 61 would turn them into a different character.
  std::string out = name;
  for (std::size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (win32::IsCp932LeadByte(c)) {
      // Steps over the trail byte. A lead byte that ends the string just ends the loop.
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

// Splits a key path at '\' (never at a trail byte); nothing when a component is empty.
std::optional<std::vector<std::string>> SplitKeyPath(const char* path) {
  std::vector<std::string> parts;
  // An empty list means the base key itself and is not an error; callers tell it apart from
  // nullopt, which marks a malformed path.
  if (!path || !*path) return parts;
  std::string current;
  for (const char* p = path; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    // The byte 5C can be a trail byte, as in 83 5C, so both bytes are copied together before the
    // test for a separator. The check of p[1] keeps a lone lead byte at the end from swallowing
    // the terminator.
    if (win32::IsCp932LeadByte(c) && p[1]) {
      current += *p++;
      current += *p;
    } else if (c == '\\') {
      // Rejects a leading or doubled separator: "a\\b" with two separators in a row reaches this
      // point with nothing collected. A trailing one is caught after the loop.
      if (current.empty()) return std::nullopt;
      parts.push_back(current);
      current.clear();
    } else if (c < 0x20) {
      return std::nullopt;  // the store keeps one key per line
    } else {
      current += *p;
    }
  }
  if (current.empty()) return std::nullopt;
  parts.push_back(current);
  return parts;
}

// The root's path is empty, so its children get no leading separator: "" and "Software" give
// "Software", then "Software" and "Foo" give "Software\Foo".
std::string Join(const std::string& base, const std::string& part) {
  return base.empty() ? part : base + "\\" + part;
}

struct Value {
  std::string name;  // code page 932, as first written
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

struct Key {
  std::string path;                     // code page 932, as created
  std::map<std::string, Value> values;  // by folded name
};

using KeyMap = std::map<std::string, Key>;  // by folded path; "" is the hive's root

// Fingerprint used to notice that the store file changed. Two stamps of a missing file are equal,
// so an absent store is not reloaded on every call. The inode is compared because a save renames a
// new file into place, which can leave size and time looking the same.
struct FileStamp {
  bool exists = false;
  bool regular = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};
  bool operator==(const FileStamp& o) const {
    return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size &&
           mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
  }
};

FileStamp StampOf(const std::string& file) {
  FileStamp s;
  struct stat st;
  if (::stat(file.c_str(), &st) == 0) {
    s.exists = true;
    s.regular = S_ISREG(st.st_mode);
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
  }
  return s;
}

struct Hive {
  Hive(const char* l, const char* f) : label(l), fileName(f) {}
  const char* label;
  const char* fileName;
  std::string file;  // the store file this hive was read from
  bool loaded = false;
  FileStamp stamp;
  KeyMap keys;
  bool damaged = false;  // the file had lines that were skipped: kept beside it at the next write
  bool refused = false;  // something other than a file stands in its place: neither read nor replaced
};

// What an HKEY from NewHandle points to. It owns no key: the path is looked up again on each use.
// The access mask is checked when values are read, set or deleted.
struct OpenKey {
  int hive;
  std::string path;  // folded
  REGSAM access;
};

// The mutex guards the hives and the set of open handles. The hive numbers in OpenKey and Resolved
// index this array, so its order must match the numbers Resolve returns.
struct Registry {
  std::mutex lock;
  Hive hives[2] = {{"HKEY_CURRENT_USER", "current_user.reg"}, {"HKEY_LOCAL_MACHINE", "local_machine.reg"}};
  std::set<OpenKey*> open;
};

Registry& Store() {
  // Allocated once and never destroyed, so calls made while other static objects are being torn
  // down still find it.
  static Registry* r = new Registry;
  return *r;
}

std::string StoreFolder() {
  std::string config = win32::detail::XdgConfigHome();
  return config.empty() ? config : config + "/pelmo21t";
}

// Does nothing when the root is already there. Every load calls it, so the predefined keys can be
// opened even with no store file.
void EnsureRoot(KeyMap& keys) { keys.try_emplace(std::string(), Key{}); }

// Adds the key and its missing parents.
Key& AddKey(KeyMap& keys, const std::vector<std::string>& parts) {
  // Walks from the root, building the spelled path and the folded path side by side. Existing keys
  // keep their first spelling and their values, so adding the same path twice is harmless. The
  // returned reference survives later insertions, since map nodes do not move, but not the removal
  // of the key.
  EnsureRoot(keys);
  std::string path, folded;
  Key* key = &keys[std::string()];
  for (const std::string& part : parts) {
    path = Join(path, part);
    folded = Join(folded, Fold(part));
    auto [it, added] = keys.try_emplace(folded, Key{});
    if (added) it->second.path = path;
    key = &it->second;
  }
  return *key;
}

// ---- the store file ----

std::string Quote(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    // Escapes line breaks as well as quotes and backslashes, because the file holds one value per
    // line. Working byte by byte is sound in UTF-8, where bytes of multi-byte characters are all
    // 80 or above. ParseValueLine undoes exactly these four escapes.
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

std::string HexBytes(const std::vector<BYTE>& data) {
  std::string out;
  // Room for a comma, two digits and the terminator.
  char b[4];
  for (std::size_t i = 0; i < data.size(); ++i) {
    std::snprintf(b, sizeof b, i ? ",%02x" : "%02x", data[i]);
    out += b;
  }
  return out;
}

std::string Serialise(const Hive& hive) {
  std::string out = "; pelmo21t registry store: ";
  out += hive.label;
  out += " (UTF-8). Replaced whole on every change.\n";
  for (const auto& [folded, key] : hive.keys) {
    // The root exists in every hive, so it is written only when it has values, as "[]". Parse
    // reads that line back as an empty path, which is the root again.
    if (folded.empty() && key.values.empty()) continue;
    out += "\n[" + win32::Cp932ToUtf8(key.path) + "]\n";
    for (const auto& [foldedName, v] : key.values) {
      out += v.name.empty() ? std::string("@") : Quote(win32::Cp932ToUtf8(v.name));
      char line[32];
      // Only a four-byte REG_DWORD takes the short form. One of another length goes out as hex
      // bytes with its type number, so its data comes back unchanged.
      if (v.type == REG_DWORD && v.data.size() == 4) {
        // The bytes are stored low byte first: 01 02 00 00 is written as dword:00000201, and
        // ParseValueLine splits it back in the same order whatever the machine's byte order.
        DWORD d = static_cast<DWORD>(v.data[0]) | (static_cast<DWORD>(v.data[1]) << 8) |
                  (static_cast<DWORD>(v.data[2]) << 16) | (static_cast<DWORD>(v.data[3]) << 24);
        std::snprintf(line, sizeof line, "=dword:%08x\n", d);
        out += line;
      } else {
        if (v.type == REG_BINARY)
          out += "=hex:";
        else {
          std::snprintf(line, sizeof line, "=hex(%x):", v.type);
          out += line;
        }
        out += HexBytes(v.data) + "\n";
      }
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHexNumber(const std::string& s, std::size_t begin, std::size_t end, DWORD* out) {
  // One to eight digits, which is what 32 bits can hold. On failure the output is left untouched.
  if (begin >= end || end - begin > 8) return false;
  DWORD v = 0;
  for (std::size_t i = begin; i < end; ++i) {
    int d = HexDigit(s[i]);
    if (d < 0) return false;
    v = (v << 4) | static_cast<DWORD>(d);
  }
  *out = v;
  return true;
}

// Expects a non-empty line that begins with '@' or a quote, which Parse has checked. On failure
// the value may be half filled, and the caller has to drop it.
bool ParseValueLine(const std::string& line, Value* v) {
  std::size_t i = 0;
  std::string nameUtf8;
  if (line[0] == '@') {
    i = 1;
  } else {
    for (i = 1;; ++i) {
      if (i >= line.size()) return false;
      char c = line[i];
      if (c == '"') break;
      if (c == '\\') {
        if (++i >= line.size()) return false;
        char e = line[i];
        if (e == 'n')
          c = '\n';
        else if (e == 'r')
          c = '\r';
        else if (e == '\\' || e == '"')
          c = e;
        else
          return false;
      }
      nameUtf8 += c;
    }
    ++i;
  }
  // A name that has no exact form in code page 932 makes the line damaged, since callers could not
  // ask for the value by that name.
  std::optional<std::string> name = win32::Utf8ToCp932Exact(nameUtf8);
  if (!name || i >= line.size() || line[i] != '=') return false;
  ++i;
  v->name = *name;
  v->data.clear();
  // The index may equal the line's length here, when nothing follows '='; compare accepts that
  // position and simply finds no match.
  if (line.compare(i, 6, "dword:") == 0) {
    DWORD d;
    if (line.size() - (i + 6) != 8 || !ParseHexNumber(line, i + 6, line.size(), &d)) return false;
    v->type = REG_DWORD;
    for (int k = 0; k < 4; ++k) v->data.push_back(static_cast<BYTE>(d >> (8 * k)));
    return true;
  }
  if (line.compare(i, 4, "hex:") == 0) {
    v->type = REG_BINARY;
    i += 4;
  } else if (line.compare(i, 4, "hex(") == 0) {
    std::size_t close = line.find("):", i + 4);
    if (close == std::string::npos || !ParseHexNumber(line, i + 4, close, &v->type)) return false;
    i = close + 2;
  } else {
    return false;
  }
  // Reads two digits and then a comma, or the end. "hex:" alone gives empty data, "01,02" gives
  // two bytes, and "01," is refused by the trailing-comma test, as the loop would otherwise end
  // there as if the line were complete.
  while (i < line.size()) {
    if (i + 2 > line.size()) return false;
    int hi = HexDigit(line[i]), lo = HexDigit(line[i + 1]);
    if (hi < 0 || lo < 0) return false;
    v->data.push_back(static_cast<BYTE>(hi * 16 + lo));
    i += 2;
    if (i < line.size() && line[i++] != ',') return false;
    if (i == line.size() && line.back() == ',') return false;
  }
  return true;
}

// Reads the store. A damaged line is skipped (values under a damaged key line with it), so every
// valid line is kept; one line on standard error names the first damaged one.
void Parse(Hive& hive, const std::string& text) {
  // Built apart from the hive and moved in at the end. The current pointer stays valid while keys
  // are added, because the map's nodes stay where they are.
  KeyMap keys;
  EnsureRoot(keys);
  Key* current = nullptr;
  bool inDamagedKey = false;
  std::size_t lineNumber = 0, pos = 0, firstDamaged = 0, damagedLines = 0;
  const auto damage = [&] {
    if (!firstDamaged) firstDamaged = lineNumber;
    ++damagedLines;
  };
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    // For a last line without a newline this lands past the end of the text and stops the loop.
    pos = end + 1;
    ++lineNumber;
    // Accepts files saved with CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      std::optional<std::string> path;
      std::optional<std::vector<std::string>> parts;
      if (line.back() != ']' || !(path = win32::Utf8ToCp932Exact(line.substr(1, line.size() - 2))) ||
          !(parts = SplitKeyPath(path->c_str()))) {
        damage();
        current = nullptr;
        inDamagedKey = true;
        continue;
      }
      // Two lines for the same key, even in different case, lead to the same entry, so their
      // values are merged.
      current = &AddKey(keys, *parts);
      inDamagedKey = false;
    } else if (line[0] == '"' || line[0] == '@') {
      Value v;
      if (!current || !ParseValueLine(line, &v)) {
        // Values under a damaged key are dropped without being counted, as the key line already
        // was. A value line before the first key line does count.
        if (!inDamagedKey) damage();
        continue;
      }
      // When a name occurs twice under a key, the later line wins.
      current->values[Fold(v.name)] = std::move(v);
    } else {
      damage();
    }
  }
  hive.damaged = damagedLines != 0;
  if (hive.damaged)
    std::fprintf(stderr, "pelmo21t: the registry store %s is damaged (line %zu, %zu damaged lines skipped)\n",
                 hive.file.c_str(), firstDamaged, damagedLines);
  hive.keys = std::move(keys);
}

// Where the hive's store file is now ($XDG_CONFIG_HOME is read each time: tests change it).
std::string StoreFileOf(const Hive& hive) {
  std::string folder = StoreFolder();
  return folder.empty() ? folder : folder + "/" + hive.fileName;
}

// Brings the hive up to date with its file (another process may have written it).
void Sync(Hive& hive) {
  std::string file = StoreFileOf(hive);
  FileStamp stamp = StampOf(file);
  // The path is compared too, so a changed configuration folder leads to a reload even when
  // neither place has a file.
  if (hive.loaded && hive.file == file && hive.stamp == stamp) return;
  hive.file = file;
  hive.loaded = true;
  // The stamp was taken before the read. If the file is replaced in between, the next call sees a
  // different stamp and reads again.
  hive.stamp = stamp;
  hive.keys.clear();
  hive.damaged = false;
  hive.refused = false;
  EnsureRoot(hive.keys);
  if (!stamp.exists) return;
  // A pipe would block the read and a folder cannot be read: the hive starts empty, and what stands
  // there is the user's, so no write replaces it either.
  if (!stamp.regular) {
    hive.refused = true;
    std::fprintf(stderr,
                 "pelmo21t: the registry store %s is not a regular file; it is neither read nor replaced, "
                 "the defaults are used\n",
                 file.c_str());
    return;
  }
  std::string text;
  if (stamp.size > static_cast<off_t>(kMaxStoreBytes)) {
    // Marking it damaged makes the next save keep the oversized file beside the new one.
    hive.damaged = true;
    std::fprintf(stderr, "pelmo21t: the registry store %s is damaged (too large); it reads as empty\n",
                 file.c_str());
    return;
  }
  if (FILE* f = std::fopen(file.c_str(), "rb")) {
    char buffer[8192];
    std::size_t n;
    // The size is checked again while reading, since the file may have grown after the stamp was
    // taken.
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() <= kMaxStoreBytes)
      text.append(buffer, n);
    std::fclose(f);
  }
  Parse(hive, text);
}

// Replaces the store file with the hive: a temporary file beside it, renamed into place.
LONG Save(Hive& hive) {
  if (hive.file.empty()) return ERROR_PATH_NOT_FOUND;
  if (hive.refused) return ERROR_ACCESS_DENIED;
  std::string folder = hive.file.substr(0, hive.file.find_last_of('/'));
  if (!win32::detail::MakeFolders(folder)) return ERROR_PATH_NOT_FOUND;
  std::string text = Serialise(hive);
  std::string temp = hive.file + ".XXXXXX";
  // Replaces the six X characters in place with a unique suffix. The file lies in the store's own
  // folder because rename cannot cross file systems.
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return static_cast<LONG>(win32::detail::ErrorFromErrno(errno, temp));
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // A write may be interrupted or take only part of the text, so the loop continues from what
    // was accepted.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  int err = done == text.size() ? 0 : (errno ? errno : EIO);
  // Some write errors are reported only on close. An earlier error is kept, as it is nearer the
  // cause.
  if (::close(fd) != 0 && !err) err = errno;
  // The damaged file stays beside the new one, so that nothing it held is lost for good.
  if (!err && hive.damaged) {
    // A hard link needs a free name, hence the unlink of an older copy first. The link keeps the
    // old contents reachable after the rename takes over the store's name. A store file that has
    // gone missing is no error, as there is nothing to keep.
    const std::string kept = hive.file + ".damaged";
    ::unlink(kept.c_str());
    if (::link(hive.file.c_str(), kept.c_str()) != 0 && errno != ENOENT) err = errno;
  }
  if (!err && ::rename(temp.c_str(), hive.file.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(temp.c_str());
    return static_cast<LONG>(win32::detail::ErrorFromErrno(err, hive.file));
  }
  // Records the file just written, so the next Sync does not read back what memory already holds.
  hive.stamp = StampOf(hive.file);
  // Cleared so that a later save does not replace the kept damaged copy with a sound one.
  hive.damaged = false;
  return ERROR_SUCCESS;
}

// Serialises changes of several processes: held around read, change and write of a store file.
class StoreFileLock {
 public:
  explicit StoreFileLock(const std::string& file) {
    if (file.empty()) return;
    win32::detail::MakeFolders(file.substr(0, file.find_last_of('/')));
    // The lock is on a separate file because the store itself is replaced by rename: a lock on the
    // old file would not hold back a process that opens the new one. O_CLOEXEC keeps a program
    // started meanwhile from inheriting the descriptor and, with it, the lock.
    fd_ = ::open((file + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~StoreFileLock() {
    // Closing the descriptor also releases the lock.
    if (fd_ >= 0) ::close(fd_);
  }
  StoreFileLock(const StoreFileLock&) = delete;
  StoreFileLock& operator=(const StoreFileLock&) = delete;

 private:
  int fd_ = -1;
};

// Applies change to the hive and writes it; the hive is left as it was when writing fails.
template <class Change>
LONG Modify(Hive& hive, Change change) {
  // Taken before Sync and held until return, so the change is applied to the newest contents and
  // another process's change is not overwritten.
  StoreFileLock fileLock(StoreFileOf(hive));
  Sync(hive);
  KeyMap before = hive.keys;
  LONG r = change(hive.keys);
  // Nothing is written or restored here, so a change must make its checks and return its error
  // before it alters the map.
  if (r != ERROR_SUCCESS) return r;
  r = Save(hive);
  if (r != ERROR_SUCCESS) hive.keys = std::move(before);
  return r;
}

struct Resolved {
  int hive = -1;
  std::string path;
  REGSAM access = 0;
};

// Under the store lock.
std::optional<Resolved> Resolve(HKEY key) {
  if (key == HKEY_CURRENT_USER) return Resolved{0, std::string(), KEY_ALL_ACCESS};
  if (key == HKEY_LOCAL_MACHINE) return Resolved{1, std::string(), KEY_ALL_ACCESS};
  auto* open = reinterpret_cast<OpenKey*>(key);
  if (!Store().open.count(open)) return std::nullopt;
  return Resolved{open->hive, open->path, open->access};
}

HKEY NewHandle(int hive, const std::string& path, REGSAM access) {
  auto* open = new OpenKey{hive, path, access};
  Store().open.insert(open);
  return reinterpret_cast<HKEY>(open);
}

std::string FoldedPath(const std::string& base, const std::vector<std::string>& parts) {
  std::string path = base;
  for (const std::string& p : parts) path = Join(path, Fold(p));
  return path;
}

}  // namespace

namespace win32 {
void ReloadRegistryForTest() {
  // Open handles stay usable: the next call through one of them syncs the hive and looks its path
  // up afresh.
  std::lock_guard<std::mutex> lock(Store().lock);
  for (Hive& h : Store().hives) {
    h.loaded = false;
    h.keys.clear();
  }
}
}  // namespace win32

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> lock(Store().lock);
  std::optional<Resolved> base = Resolve(key);
  if (!base) return ERROR_INVALID_HANDLE;
  // A null or empty subkey gives no parts, so the result is a second handle to the base key with
  // its own access mask. A malformed path is reported like a missing key.
  std::optional<std::vector<std::string>> parts = SplitKeyPath(subKey);
  if (!parts) return ERROR_FILE_NOT_FOUND;
  Hive& hive = Store().hives[base->hive];
  Sync(hive);
  std::string path = FoldedPath(base->path, *parts);
  if (!hive.keys.count(path)) return ERROR_FILE_NOT_FOUND;
  *result = NewHandle(base->hive, path, access);
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, LPSECURITY_ATTRIBUTES,
                     PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> lock(Store().lock);
  std::optional<Resolved> base = Resolve(key);
  if (!base) return ERROR_INVALID_HANDLE;
  std::optional<std::vector<std::string>> parts = SplitKeyPath(subKey);
  // The name has to convert to UTF-8 exactly, because the store file is UTF-8 and must give the
  // same key when read back.
  if (!parts || !win32::Cp932ToUtf8Exact(subKey ? subKey : "")) return ERROR_INVALID_PARAMETER;
  Hive& hive = Store().hives[base->hive];
  Sync(hive);
  // Without this check, AddKey would bring a deleted base key back as a missing parent.
  if (!hive.keys.count(base->path)) return ERROR_KEY_DELETED;
  std::string path = FoldedPath(base->path, *parts);
  bool existed = hive.keys.count(path) != 0;
  // An existing key is only opened, with no write to the file.
  if (!existed) {
    std::vector<std::string> full;
    // The new key's path starts from the base key's stored spelling, not the folded one in the
    // handle: a handle on "Software" and the subkey "Foo" give "Software\Foo". For the root the
    // list is empty.
    std::optional<std::vector<std::string>> baseParts = SplitKeyPath(hive.keys[base->path].path.c_str());
    if (baseParts) full = *baseParts;
    full.insert(full.end(), parts->begin(), parts->end());
    LONG r = Modify(hive, [&](KeyMap& keys) {
      AddKey(keys, full);
      return static_cast<LONG>(ERROR_SUCCESS);
    });
    if (r != ERROR_SUCCESS) return r;
  }
  if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *result = NewHandle(base->hive, path, access);
  return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  if (data && !dataSize) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> lock(Store().lock);
  std::optional<Resolved> k = Resolve(key);
  if (!k) return ERROR_INVALID_HANDLE;
  if (!(k->access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  Hive& hive = Store().hives[k->hive];
  Sync(hive);
  auto keyIt = hive.keys.find(k->path);
  if (keyIt == hive.keys.end()) return ERROR_KEY_DELETED;
  auto it = keyIt->second.values.find(Fold(name ? name : ""));
  if (it == keyIt->second.values.end()) return ERROR_FILE_NOT_FOUND;
  const Value& v = it->second;
  // Set before the size check, so the caller learns the type even when the buffer is too small.
  if (type) *type = v.type;
  DWORD size = static_cast<DWORD>(v.data.size());
  // A call without a buffer asks for the size only and succeeds.
  if (!data) {
    if (dataSize) *dataSize = size;
    return ERROR_SUCCESS;
  }
  // For a four-byte value and a buffer of two, the caller gets 4 in dataSize and ERROR_MORE_DATA,
  // and nothing is copied.
  if (*dataSize < size) {
    *dataSize = size;
    return ERROR_MORE_DATA;
  }
  // An empty vector may have a null data pointer, which memcpy must not be given.
  if (size) std::memcpy(data, v.data.data(), size);
  *dataSize = size;
  return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  if (!data && dataSize) return ERROR_INVALID_PARAMETER;
  // A null name and an empty one both mean the key's default value, written as '@' in the file.
  std::string valueName = name ? name : "";
  if (!win32::Cp932ToUtf8Exact(valueName)) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> lock(Store().lock);
  std::optional<Resolved> k = Resolve(key);
  if (!k) return ERROR_INVALID_HANDLE;
  if (!(k->access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  Hive& hive = Store().hives[k->hive];
  return Modify(hive, [&](KeyMap& keys) {
    auto keyIt = keys.find(k->path);
    if (keyIt == keys.end()) return static_cast<LONG>(ERROR_KEY_DELETED);
    Value v;
    v.name = valueName;
    v.type = type;
    v.data.assign(data, data + dataSize);
    // An entry with the same folded name is replaced whole, including its type and spelling.
    keyIt->second.values[Fold(valueName)] = std::move(v);
    return static_cast<LONG>(ERROR_SUCCESS);
  });
}

LONG RegDeleteValueA(HKEY key, LPCSTR name) {
  std::lock_guard<std::mutex> lock(Store().lock);
  std::optional<Resolved> k = Resolve(key);
  if (!k) return ERROR_INVALID_HANDLE;
  if (!(k->access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  Hive& hive = Store().hives[k->hive];
  return Modify(hive, [&](KeyMap& keys) {
    auto keyIt = keys.find(k->path);
    if (keyIt == keys.end()) return static_cast<LONG>(ERROR_KEY_DELETED);
    // A missing value is returned as an error, so Modify skips the write.
    return static_cast<LONG>(keyIt->second.values.erase(Fold(name ? name : "")) ? ERROR_SUCCESS
                                                                                : ERROR_FILE_NOT_FOUND);
  });
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey) {
  std::optional<std::vector<std::string>> parts = SplitKeyPath(subKey);
  // An empty path would name the handle's own key, or the root, so it is refused.
  if (!parts || parts->empty()) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> lock(Store().lock);
  std::optional<Resolved> base = Resolve(key);
  if (!base) return ERROR_INVALID_HANDLE;
  Hive& hive = Store().hives[base->hive];
  std::string path = FoldedPath(base->path, *parts);
  return Modify(hive, [&](KeyMap& keys) {
    auto it = keys.find(path);
    if (it == keys.end()) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    auto next = std::next(it);
    // Paths starting with the same text are adjacent in the map, but subkeys need not come first:
    // "foo bar" sorts between "foo" and "foo\x", because a space is below the backslash. The scan
    // therefore passes over such siblings until the prefix ends.
    for (; next != keys.end() && next->first.compare(0, path.size(), path) == 0; ++next)
      if (next->first.size() > path.size() && next->first[path.size()] == '\\')
        return static_cast<LONG>(ERROR_ACCESS_DENIED);  // it still has subkeys
    keys.erase(it);
    return static_cast<LONG>(ERROR_SUCCESS);
  });
}

LONG RegFlushKey(HKEY key) {
  std::lock_guard<std::mutex> lock(Store().lock);
  std::optional<Resolved> k = Resolve(key);
  if (!k) return ERROR_INVALID_HANDLE;
  const Hive& hive = Store().hives[k->hive];
  // The path is empty until a call has synced the hive, or when there is no configuration folder.
  if (hive.file.empty() || hive.refused) return ERROR_SUCCESS;
  // The file was already replaced on each change; here it reaches the disk.
  for (const std::string& path : {hive.file, hive.file.substr(0, hive.file.find_last_of('/'))}) {
    // The file comes first, then its folder, since the rename is recorded in the folder and not in
    // the file.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  }
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
  std::lock_guard<std::mutex> lock(Store().lock);
  auto* open = reinterpret_cast<OpenKey*>(key);
  // Removed from the set before it is freed, so Resolve no longer accepts the handle. A second
  // close finds nothing to erase and frees nothing twice.
  if (!Store().open.erase(open)) return ERROR_INVALID_HANDLE;
  delete open;
  return ERROR_SUCCESS;
}
