/*
 * Converts text between code page 932, UTF-8 and UTF-16 with iconv, for the std::string helpers
 * and for the two Win32 conversion calls. Each conversion goes through Converter::Run; the callers
 * differ in the callback that decides whether bad input is replaced or ends the conversion. UTF-16
 * passes through iconv as little-endian bytes, which ToUtf16 and FromUtf16 turn into units and
 * back. Converters live as long as their thread and are reused, so Run resets their state before
 * it starts.
 */
#include "win32/codepage.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <iconv.h>

#include "win32/errors.h"

namespace {

// One converter per direction and thread: iconv descriptors are not thread-safe, and opening one
// per call is slow.
class Converter {
 public:
  // iconv_open takes the target encoding first. A failed open is kept, not reported here: ok()
  // turns false and Run then returns false with empty output.
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  // A copy would close the same descriptor twice.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != (iconv_t)-1; }

  // Converts in; at each input it cannot convert, calls bad(out, in, left), which appends a
  // replacement and returns how many input bytes to skip, or 0 to give up (then returns false).
  template <class Bad>
  bool Run(std::string_view in, std::string& out, Bad bad) {
    out.clear();
    if (!ok()) return false;
    // Clears the shift state that an earlier Run on this thread may have left, above all one that
    // gave up halfway.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char chunk[1024];
    while (left > 0) {
      char* dst = chunk;
      std::size_t room = sizeof chunk;
      // iconv moves src and dst forward even when it fails, so the text before a bad input is
      // already in chunk and src stands at the bad input itself.
      std::size_t r = iconv(cd_, &src, &left, &dst, &room);
      // Saved at once, because the append below may allocate and change errno.
      int err = errno;
      out.append(chunk, dst - chunk);
      if (r != (std::size_t)-1) continue;
      // The chunk was full, which is no error: its content has been appended, so the next round
      // goes on from src with an empty chunk.
      if (err == E2BIG) continue;
      // Reached for invalid or unconvertible input and for a character cut off at the end. With
      // "a", 0xFF, "b" from UTF-8 and a callback that adds '?' and skips one byte, the result is
      // "a?b".
      std::size_t skip = bad(out, src, left);
      // A skip beyond left would wrap the unsigned count and send src past the input.
      if (skip == 0 || skip > left) return false;
      src += skip;
      left -= skip;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = chunk;
    std::size_t room = sizeof chunk;
    // A null input makes iconv write out whatever it still holds back, which a stateful encoding
    // needs to end properly.
    iconv(cd_, nullptr, nullptr, &dst, &room);
    out.append(chunk, dst - chunk);
    return true;
  }

 private:
  iconv_t cd_;
};

// Returns the calling thread's own converter, so the reference must not be handed to another
// thread. A name other than "UTF-8" selects UTF-16LE; naming the byte order keeps iconv from
// writing a byte order mark.
Converter& FromCp932(const char* to) {
  if (std::strcmp(to, "UTF-8") == 0) {
    thread_local Converter c("UTF-8", "CP932");
    return c;
  }
  thread_local Converter c("UTF-16LE", "CP932");
  return c;
}

Converter& ToCp932(const char* from) {
  if (std::strcmp(from, "UTF-8") == 0) {
    thread_local Converter c("CP932", "UTF-8");
    return c;
  }
  thread_local Converter c("CP932", "UTF-16LE");
  return c;
}

// Bytes to skip at a UTF-8 input that does not convert: a whole well-formed character, or one
// byte of a malformed one.
std::size_t Utf8SkipLength(const char* at, std::size_t left) {
  // 0xC0, 0xC1 and 0xF5 upwards cannot start a character, so they count as one malformed byte. F0
  // 9F 98 80 is skipped whole and costs one replacement; F0 9F at the end of the text is skipped
  // byte by byte and costs two.
  unsigned char c = static_cast<unsigned char>(*at);
  std::size_t n = (c >= 0xC2 && c <= 0xDF)   ? 2
                  : (c >= 0xE0 && c <= 0xEF) ? 3
                  : (c >= 0xF0 && c <= 0xF4) ? 4
                                             : 1;
  if (n > left) return 1;
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(at[i]) & 0xC0) != 0x80) return 1;
  return n;
}

std::u16string ToUtf16(const std::string& bytes) {
  std::u16string s(bytes.size() / 2, u'\0');
  // The unsigned char casts stop a byte such as 0xFB from being sign-extended over the high half:
  // FB 30 becomes 0x30FB.
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                 (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return s;
}

std::string FromUtf16(std::u16string_view s) {
  std::string bytes(s.size() * 2, '\0');
  for (std::size_t i = 0; i < s.size(); ++i) {
    bytes[2 * i] = static_cast<char>(s[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(s[i] >> 8);
  }
  return bytes;
}

bool IsCodePage932(UINT codePage) { return codePage == CP_ACP || codePage == CP_OEMCP || codePage == 932; }

}  // namespace

namespace win32 {

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string out;
  FromCp932("UTF-8").Run(cp932, out, [](std::string& o, const char*, std::size_t) {
    o += '?';
    return std::size_t{1};
  });
  return out;
}

std::string Utf8ToCp932(std::string_view utf8) {
  std::string out;
  ToCp932("UTF-8").Run(utf8, out, [](std::string& o, const char* at, std::size_t left) {
    o += '?';
    return Utf8SkipLength(at, left);
  });
  return out;
}

// The callback returns 0, so the first bad input ends the run and the part already converted is
// dropped.
std::optional<std::string> Cp932ToUtf8Exact(std::string_view cp932) {
  std::string out;
  if (!FromCp932("UTF-8").Run(cp932, out,
                              [](std::string&, const char*, std::size_t) { return std::size_t{0}; }))
    return std::nullopt;
  return out;
}

std::optional<std::string> Utf8ToCp932Exact(std::string_view utf8) {
  std::string out;
  if (!ToCp932("UTF-8").Run(utf8, out, [](std::string&, const char*, std::size_t) { return std::size_t{0}; }))
    return std::nullopt;
  return out;
}

}  // namespace win32

// A length of -1 means NUL-terminated text, and the NUL is then converted and counted too. Zero
// outUnits asks for the size. Empty input is refused, so a result of 0 means failure.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int textBytes, LPWSTR out, int outUnits) {
  if (!text || textBytes == 0 || textBytes < -1 || outUnits < 0 || (outUnits > 0 && !out)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::size_t n = textBytes == -1 ? std::strlen(text) + 1 : static_cast<std::size_t>(textBytes);
  std::string_view in(text, n);
  std::string utf16le;
  const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
  bool ok;
  if (IsCodePage932(codePage)) {
    // An undecodable byte becomes the code page's default character, the middle dot.
    ok = FromCp932("UTF-16LE").Run(in, utf16le, [strict](std::string& o, const char*, std::size_t) {
      if (strict) return std::size_t{0};
      // The output buffer holds UTF-16LE bytes at this point, so U+30FB is appended low byte
      // first.
      o += "\xFB\x30";
      return std::size_t{1};
    });
  } else if (codePage == CP_UTF8) {
    thread_local Converter utf8("UTF-16LE", "UTF-8");
    ok = utf8.Run(in, utf16le, [strict](std::string& o, const char*, std::size_t) {
      if (strict) return std::size_t{0};
      o += "\xFD\xFF";
      return std::size_t{1};
    });
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!ok) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  std::u16string wide = ToUtf16(utf16le);
  // The size query comes after the full conversion, so it fails on the same input as the real call
  // and reports the same count. A surrogate pair counts as two units.
  if (outUnits == 0) return static_cast<int>(wide.size());
  // Checked before the copy, so a buffer that is too small stays untouched. An exact fit is
  // accepted, and no NUL is added beyond one in the input.
  if (wide.size() > static_cast<std::size_t>(outUnits)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, wide.data(), wide.size() * sizeof(WCHAR));
  return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR text, int textUnits, LPSTR out, int outBytes,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  if (!text || textUnits == 0 || textUnits < -1 || outBytes < 0 || (outBytes > 0 && !out)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::size_t n = 0;
  if (textUnits == -1) {
    while (text[n]) ++n;
    ++n;
  } else {
    n = static_cast<std::size_t>(textUnits);
  }
  std::string in = FromUtf16(std::u16string_view(text, n));
  std::string bytes;
  bool usedDefault = false;
  if (IsCodePage932(codePage)) {
    // The replacement goes into the output unconverted, so defaultChar must already be code page
    // 932 text.
    const std::string replacement = defaultChar ? std::string(defaultChar) : std::string("?");
    ToCp932("UTF-16LE").Run(in, bytes, [&](std::string& o, const char* at, std::size_t left) {
      usedDefault = true;
      o += replacement;
      // Skip one UTF-16 unit, or a whole surrogate pair.
      unsigned hi = static_cast<unsigned char>(at[1]);
      // at[1] is the high byte of a little-endian unit. U+1F600 is stored as 3D D8 00 DE, so 0xD8
      // marks a leading surrogate and all four bytes cost one replacement.
      std::size_t skip = (hi >= 0xD8 && hi <= 0xDB && left >= 4) ? 4 : 2;
      return skip <= left ? skip : left;
    });
  } else if (codePage == CP_UTF8) {
    // These two arguments are refused for UTF-8, as on Windows.
    if (defaultChar || usedDefaultChar) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    thread_local Converter utf8("UTF-8", "UTF-16LE");
    utf8.Run(in, bytes, [](std::string& o, const char*, std::size_t left) {
      // These are the UTF-8 bytes of U+FFFD. An unpaired surrogate ends up here, and only its own
      // two bytes are skipped, so the unit after it is still converted.
      o += "\xEF\xBF\xBD";
      return left >= 2 ? std::size_t{2} : left;
    });
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Set before the size checks, so a size query or a buffer that is too small reports it as well.
  if (usedDefaultChar) *usedDefaultChar = usedDefault ? TRUE : FALSE;
  if (outBytes == 0) return static_cast<int>(bytes.size());
  if (bytes.size() > static_cast<std::size_t>(outBytes)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, bytes.data(), bytes.size());
  return static_cast<int>(bytes.size());
}
