/*
 * Assembles vertex shader source, from a file or from memory, into token buffers handed out
 * through COM-style pointers. Both entry points end in AssembleText, which runs vs::Assemble and
 * wraps its tokens, constants or error text in Buffer objects. The file route first finds the path
 * with ResolvePath and loads the source with ReadRegularFile. Output pointers may be null, and
 * that output is then skipped.
 */
#include "d3dx8shader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <strings.h>
#include <string>
#include <vector>

#include "vs/VsAssembler.h"
#include "win32/comobject.h"

namespace {

// Owns a copy of the bytes, so the data it was made from may go away. The private destructor rules
// out local instances and deletion from outside.
class Buffer final : public win32::ComObject<ID3DXBuffer> {
 public:
  explicit Buffer(size_t size) : data_(size) {}
  LPVOID GetBufferPointer() override { return data_.empty() ? nullptr : data_.data(); }
  DWORD GetBufferSize() override { return static_cast<DWORD>(data_.size()); }
  unsigned char* Data() { return data_.data(); }

 private:
  ~Buffer() override = default;
  std::vector<unsigned char> data_;
};

LPD3DXBUFFER MakeBuffer(const void* data, size_t size) {
  Buffer* b = new (std::nothrow) Buffer(size);
  if (b && size) std::memcpy(b->Data(), data, size);
  return b;
}

// A null out means the caller does not want this output, and nothing is allocated.
void Give(LPD3DXBUFFER* out, const void* data, size_t size) {
  if (out) *out = MakeBuffer(data, size);
}

// The extra byte is the terminating zero, so the buffer can be read as a C string: "abc" takes 4
// bytes.
void GiveText(LPD3DXBUFFER* out, const std::string& text) { Give(out, text.c_str(), text.size() + 1); }

// Outputs are cleared first, so after a failure only the error buffer can be set, and after
// success it stays null. Sizes are passed on in bytes: 5 tokens make a 20-byte buffer.
HRESULT AssembleText(std::string_view text, std::string_view name, LPD3DXBUFFER* ppConstants,
                     LPD3DXBUFFER* ppCompiledShader, LPD3DXBUFFER* ppCompilationErrors) {
  if (ppConstants) *ppConstants = nullptr;
  if (ppCompiledShader) *ppCompiledShader = nullptr;
  if (ppCompilationErrors) *ppCompilationErrors = nullptr;
  vs::AssembleResult result;
  if (!vs::Assemble(text, name, result)) {
    GiveText(ppCompilationErrors, result.errors);
    return D3DXERR_INVALIDDATA;
  }
  Give(ppCompiledShader, result.tokens.data(), result.tokens.size() * sizeof(uint32_t));
  // Without constants the output stays null instead of pointing to an empty buffer.
  if (!result.constants.empty())
    Give(ppConstants, result.constants.data(), result.constants.size() * sizeof(uint32_t));
  return S_OK;
}

// The data folder may come from a system that ignores case and writes '\': each component of the
// path is matched without regard to case when the exact name is missing.
// Reads a shader source whole. Only a regular file is read: a folder cannot be read, and a pipe or a
// device would block the start for ever (it is opened without waiting and refused).
bool ReadRegularFile(const std::filesystem::path& path, std::string* text) {
  // 1,048,576 bytes; a source of exactly this size is still accepted.
  constexpr off_t kMaxSource = 1 << 20;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // Checks the opened descriptor, not the path, so the file judged is the one that is read.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxSource;
  char buffer[8192];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    text->append(buffer, std::size_t(n));
    // Checked again while reading, since the file can grow after fstat. On failure text may hold
    // part of the source.
    ok = text->size() <= std::size_t(kMaxSource);
  }
  ::close(fd);
  return ok;
}

// Returns the path as given when it exists. Otherwise it is rebuilt from the root or "." one
// component at a time: "Data\Sky.vsh" can become "./data/sky.vsh". A component with no match is
// kept as written, so the later open fails.
std::filesystem::path ResolvePath(std::string name) {
  for (char& ch : name)
    if (ch == '\\') ch = '/';
  std::filesystem::path path(name);
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return path;
  std::filesystem::path resolved = path.is_absolute() ? path.root_path() : std::filesystem::path(".");
  for (const auto& part : path.relative_path()) {
    std::filesystem::path next = resolved / part;
    if (!std::filesystem::exists(next, ec)) {
      const std::string want = part.string();
      for (const auto& entry : std::filesystem::directory_iterator(resolved, ec)) {
        const std::string have = entry.path().filename().string();
        // The lengths must agree first, because strncasecmp compares only that many characters and
        // would accept a mere prefix.
        if (have.size() == want.size() && strncasecmp(have.c_str(), want.c_str(), have.size()) == 0) {
          next = entry.path();
          break;
        }
      }
    }
    resolved = next;
  }
  return resolved;
}

}  // namespace

// The DWORD parameter is ignored. Messages carry the name as the caller gave it, not the resolved
// path.
HRESULT D3DXAssembleShaderFromFileA(LPCSTR pSrcFile, DWORD, LPD3DXBUFFER* ppConstants,
                                    LPD3DXBUFFER* ppCompiledShader, LPD3DXBUFFER* ppCompilationErrors) {
  if (ppConstants) *ppConstants = nullptr;
  if (ppCompiledShader) *ppCompiledShader = nullptr;
  if (ppCompilationErrors) *ppCompilationErrors = nullptr;
  if (!pSrcFile) return E_INVALIDARG;
  std::string text;
  if (!ReadRegularFile(ResolvePath(pSrcFile), &text)) {
    GiveText(ppCompilationErrors, std::string(pSrcFile) + ": error: cannot open file\n");
    return E_FAIL;
  }
  return AssembleText(text, pSrcFile, ppConstants, ppCompiledShader, ppCompilationErrors);
}

// The text needs no terminating zero, as its length is explicit. A null pointer with length 0 is
// assembled as empty text.
HRESULT D3DXAssembleShader(LPCVOID pSrcData, UINT SrcDataLen, DWORD, LPD3DXBUFFER* ppConstants,
                           LPD3DXBUFFER* ppCompiledShader, LPD3DXBUFFER* ppCompilationErrors) {
  if (!pSrcData && SrcDataLen) return E_INVALIDARG;
  const std::string_view text(static_cast<const char*>(pSrcData), pSrcData ? SrcDataLen : 0);
  return AssembleText(text, "", ppConstants, ppCompiledShader, ppCompilationErrors);
}
