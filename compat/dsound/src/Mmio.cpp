// Buffered reading of RIFF files: the chunk walk of the multimedia I/O calls, over stdio.
#include <mmsystem.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>

// Reads RIFF files through a stdio stream paired with the file size taken at opening. mmioDescend
// walks sibling chunks from the current position and leaves the stream at the contents of the
// match, which mmioRead then takes. mmioAscend moves past the chunk to its next sibling. The
// handle remembers no nesting: the caller's MMCKINFO structures carry it between the calls.
struct HMMIO__ {
  std::FILE* file;
  std::int64_t size;
};

namespace {

// Assembles the value from little-endian bytes whatever the host's order; the bytes of "RIFF" give
// 0x46464952.
bool ReadU32(std::FILE* file, DWORD* value) {
  unsigned char b[4];
  if (std::fread(b, 1, 4, file) != 4) return false;
  *value = DWORD(b[0]) | DWORD(b[1]) << 8 | DWORD(b[2]) << 16 | DWORD(b[3]) << 24;
  return true;
}

}  // namespace

HMMIO mmioOpenA(LPSTR fileName, MMIOINFO* info, DWORD openFlags) {
  if (!fileName || info || (openFlags & 3) != MMIO_READ) return nullptr;
  auto path = win32::HostPath(fileName);
  if (!path) return nullptr;
  std::FILE* file = std::fopen(path->c_str(), "rb");
  if (!file) return nullptr;
  struct stat st;
  // On Linux fopen can open a directory for reading, so anything but a regular file is refused
  // here.
  if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(file);
    return nullptr;
  }
  return new HMMIO__{file, static_cast<std::int64_t>(st.st_size)};
}

MMRESULT mmioClose(HMMIO mmio, UINT) {
  if (!mmio) return MMSYSERR_INVALHANDLE;
  std::fclose(mmio->file);
  delete mmio;
  return MMSYSERR_NOERROR;
}

LONG mmioRead(HMMIO mmio, HPSTR buffer, LONG bytes) {
  if (!mmio || bytes < 0 || (!buffer && bytes > 0)) return -1;
  return static_cast<LONG>(std::fread(buffer, 1, static_cast<std::size_t>(bytes), mmio->file));
}

LONG mmioSeek(HMMIO mmio, LONG offset, int origin) {
  if (!mmio) return -1;
  if (std::fseek(mmio->file, offset, origin) != 0) return -1;
  return static_cast<LONG>(std::ftell(mmio->file));
}

MMRESULT mmioDescend(HMMIO mmio, LPMMCKINFO chunk, LPCMMCKINFO parent, UINT flags) {
  if (!mmio || !chunk) return MMSYSERR_INVALPARAM;
  std::int64_t end = mmio->size;
  if (parent) {
    // 64-bit sums keep a large chunk size from wrapping. A parent with data at 8 and size 36 ends
    // at 44, or at the end of the file if that comes first.
    std::int64_t parentEnd = std::int64_t(parent->dwDataOffset) + parent->cksize;
    if (parentEnd < end) end = parentEnd;
  }
  std::int64_t at = std::ftell(mmio->file);
  for (;;) {
    if (at < 0 || at + 8 > end) return MMIOERR_CHUNKNOTFOUND;
    if (std::fseek(mmio->file, static_cast<long>(at), SEEK_SET) != 0) return MMIOERR_CANNOTSEEK;
    DWORD id = 0, size = 0, type = 0;
    if (!ReadU32(mmio->file, &id) || !ReadU32(mmio->file, &size)) return MMIOERR_CHUNKNOTFOUND;
    const std::int64_t data = at + 8;
    const bool form = id == FOURCC_RIFF || id == FOURCC_LIST;
    if (form && (data + 4 > end || !ReadU32(mmio->file, &type))) return MMIOERR_CHUNKNOTFOUND;
    bool match = true;
    // With no find flag the chunk at the current position matches, whatever its id.
    if (flags & MMIO_FINDCHUNK) match = id == chunk->ckid;
    if (flags & MMIO_FINDRIFF) match = id == FOURCC_RIFF && type == chunk->fccType;
    if (flags & MMIO_FINDLIST) match = id == FOURCC_LIST && type == chunk->fccType;
    if (match) {
      chunk->ckid = id;
      chunk->cksize = size;
      chunk->fccType = form ? type : 0;
      // For RIFF and LIST the offset is that of the form type, which the chunk size includes,
      // while the stream is left after it. The end computed from offset and size is thus right for
      // both kinds.
      chunk->dwDataOffset = static_cast<DWORD>(data);
      chunk->dwFlags = 0;
      std::fseek(mmio->file, static_cast<long>(form ? data + 4 : data), SEEK_SET);
      return MMSYSERR_NOERROR;
    }
    // Chunks are padded to even length: with data at 20 and size 5 the next header is at 26.
    at = data + size + (size & 1);
  }
}

MMRESULT mmioAscend(HMMIO mmio, LPMMCKINFO chunk, UINT) {
  if (!mmio || !chunk) return MMSYSERR_INVALPARAM;
  std::int64_t next = std::int64_t(chunk->dwDataOffset) + chunk->cksize + (chunk->cksize & 1);
  if (std::fseek(mmio->file, static_cast<long>(next), SEEK_SET) != 0) return MMIOERR_CANNOTSEEK;
  return MMSYSERR_NOERROR;
}
