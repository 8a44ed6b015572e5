/*
 * Parses a RIFF wave file and serves the bytes of its data chunk with a position counted from the
 * start of that chunk. Open reads the format and the optional sampler chunk, then uses ResetFile
 * to find the data and set the size. SetReadingFromMemory swaps the file for a copy, after which
 * ResetFile and Read work on that copy through the same position fields. The format, sampler chunk
 * and copy belong to the object and outlive Close.
 */
#include "qmk/Sample/Wave.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr FOURCC kWave = mmioFOURCC('W', 'A', 'V', 'E');
constexpr FOURCC kFmt = mmioFOURCC('f', 'm', 't', ' ');
constexpr FOURCC kData = mmioFOURCC('d', 'a', 't', 'a');
constexpr FOURCC kSmpl = mmioFOURCC('s', 'm', 'p', 'l');

// Bytes the file really holds from the current offset on.
DWORD BytesLeft(HMMIO mmio) {
  // Measures by seeking to the end and then restores the offset, so the caller's reading goes on
  // where it was.
  LONG here = mmioSeek(mmio, 0, SEEK_CUR);
  LONG end = mmioSeek(mmio, 0, SEEK_END);
  mmioSeek(mmio, here, SEEK_SET);
  return here < 0 || end < here ? 0 : DWORD(end - here);
}

}  // namespace

CWave::CWave()
    : m_pwfx(nullptr),
      m_pSampler(nullptr),
      m_hmmio(nullptr),
      m_ck{},
      m_ckRiff{},
      m_dwSize(0),
      m_dwPos(0),
      m_szName{},
      m_dwFlags(0),
      m_bIsReadingFromMemory(FALSE),
      m_pbData(nullptr),
      m_pbDataCur(nullptr),
      m_dwSamplerSize(0) {}

CWave::~CWave() {
  Close();
  FreeFormat();
  delete[] m_pbData;
}

void CWave::FreeFormat() {
  delete[] reinterpret_cast<BYTE*>(m_pwfx);
  m_pwfx = nullptr;
  delete[] m_pSampler;
  m_pSampler = nullptr;
  m_dwSamplerSize = 0;
}

HRESULT CWave::Open(HMODULE, const char* name, DWORD mode) {
  if (!name) return E_INVALIDARG;
  m_dwFlags = mode;
  if (mode != WAVEFILE_READ) return E_FAIL;
  // Everything from an earlier file is dropped first, so one object can be opened repeatedly.
  FreeFormat();
  delete[] m_pbData;
  m_pbData = m_pbDataCur = nullptr;
  m_bIsReadingFromMemory = FALSE;
  Close();
  m_hmmio = mmioOpenA(const_cast<char*>(name), nullptr, MMIO_ALLOCBUF | MMIO_READ);
  if (!m_hmmio) return E_FAIL;
  if (FAILED(ReadMMIO()) || FAILED(ResetFile(0))) {
    Close();
    return E_FAIL;
  }
  std::snprintf(m_szName, sizeof m_szName, "%s", name);
  return S_OK;
}

HRESULT CWave::ReadMMIO() {
  if (mmioDescend(m_hmmio, &m_ckRiff, nullptr, 0) != MMSYSERR_NOERROR) return E_FAIL;
  if (m_ckRiff.ckid != FOURCC_RIFF || m_ckRiff.fccType != kWave) return E_FAIL;
  MMCKINFO ck{};
  ck.ckid = kFmt;
  if (mmioDescend(m_hmmio, &ck, &m_ckRiff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return E_FAIL;
  if (ck.cksize < 16) return E_FAIL;
  BYTE head[16];
  if (mmioRead(m_hmmio, reinterpret_cast<HPSTR>(head), 16) != 16) return E_FAIL;
  WORD tag;
  std::memcpy(&tag, head, 2);
  // A PCM format chunk may stop after 16 bytes, without the extra-size field. The block always has
  // room for that field, and it stays 0 for PCM.
  WORD extra = 0;
  if (tag != WAVE_FORMAT_PCM) {
    if (mmioRead(m_hmmio, reinterpret_cast<HPSTR>(&extra), 2) != 2) return E_FAIL;
  }
  BYTE* block = new BYTE[sizeof(WAVEFORMATEX) + extra];
  std::memcpy(block, head, 16);
  std::memcpy(block + 16, &extra, 2);
  // Stored before the remaining checks, so FreeFormat releases the block even when one of them
  // fails.
  m_pwfx = reinterpret_cast<WAVEFORMATEX*>(block);
  if (extra && mmioRead(m_hmmio, reinterpret_cast<HPSTR>(block + sizeof(WAVEFORMATEX)), extra) != extra)
    return E_FAIL;
  // Everything later divides by the block alignment and sizes buffers from the byte rate: a format
  // without channels, rate or alignment, or whose PCM byte rate disagrees with them, is damage.
  const WAVEFORMATEX& f = *m_pwfx;
  if (f.nChannels == 0 || f.nSamplesPerSec == 0 || f.nBlockAlign == 0 ||
      std::uint64_t(f.nAvgBytesPerSec) > std::uint64_t(f.nSamplesPerSec) * f.nBlockAlign ||
      (tag == WAVE_FORMAT_PCM && f.nAvgBytesPerSec != f.nSamplesPerSec * f.nBlockAlign))
    return E_FAIL;
  // Leaves the format chunk, whatever its length, so that the next search starts at a chunk
  // header.
  if (mmioAscend(m_hmmio, &ck, 0) != MMSYSERR_NOERROR) return E_FAIL;

  MMCKINFO smpl{};
  smpl.ckid = kSmpl;
  // A missing sampler chunk is no error. 60 bytes cover the 36-byte header and one 24-byte loop
  // record, which holds the fields CSample reads.
  if (mmioDescend(m_hmmio, &smpl, &m_ckRiff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR && smpl.cksize >= 60) {
    // A damaged size is never trusted beyond what the file holds.
    const DWORD size = std::min<DWORD>(smpl.cksize, BytesLeft(m_hmmio));
    if (size >= 60) {
      m_pSampler = new BYTE[size];
      if (mmioRead(m_hmmio, reinterpret_cast<HPSTR>(m_pSampler), LONG(size)) == LONG(size)) {
        m_dwSamplerSize = size;
      } else {
        delete[] m_pSampler;
        m_pSampler = nullptr;
      }
    }
  }
  return S_OK;
}

HRESULT CWave::ResetFile(DWORD offset) {
  if (m_bIsReadingFromMemory) {
    m_dwPos = std::min(offset, m_dwSize);
    m_pbDataCur = m_pbData + m_dwPos;
    return S_OK;
  }
  if (!m_hmmio) return E_FAIL;
  // Goes back to just behind the WAVE form type and searches again, so the data chunk is found
  // wherever the last read or search ended.
  if (mmioSeek(m_hmmio, LONG(m_ckRiff.dwDataOffset + sizeof(FOURCC)), SEEK_SET) == -1) return E_FAIL;
  m_ck.ckid = kData;
  if (mmioDescend(m_hmmio, &m_ck, &m_ckRiff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return E_FAIL;
  // A "data" chunk that claims more than the file holds is read as far as the file goes.
  m_dwSize = std::min(m_ck.cksize, BytesLeft(m_hmmio));
  // The offset counts from the start of the sound data, and one past the end is cut to the end.
  offset = std::min(offset, m_dwSize);
  if (offset && mmioSeek(m_hmmio, LONG(offset), SEEK_CUR) == -1) return E_FAIL;
  m_dwPos = offset;
  return S_OK;
}

HRESULT CWave::Read(BYTE* buffer, DWORD n, DWORD* read) {
  if (read) *read = 0;
  // Limits the read to what is left of the data chunk. At the end it succeeds with a count of 0,
  // which Fill takes as the sign to write silence.
  const DWORD want = std::min(n, m_dwSize - std::min(m_dwPos, m_dwSize));
  if (m_bIsReadingFromMemory) {
    std::memcpy(buffer, m_pbDataCur, want);
    m_pbDataCur += want;
    m_dwPos += want;
    if (read) *read = want;
    return S_OK;
  }
  if (!m_hmmio || !buffer) return E_FAIL;
  LONG got = mmioRead(m_hmmio, reinterpret_cast<HPSTR>(buffer), LONG(want));
  if (got < 0) return E_FAIL;
  m_dwPos += DWORD(got);
  if (read) *read = DWORD(got);
  return S_OK;
}

HRESULT CWave::SetReadingFromMemory() {
  if (m_dwFlags != WAVEFILE_READ) return E_NOTIMPL;
  if (m_bIsReadingFromMemory) return S_OK;
  if (FAILED(ResetFile(0))) return E_FAIL;
  // At least one byte is allocated, so an empty sound still has a valid pointer.
  BYTE* data = new BYTE[m_dwSize ? m_dwSize : 1];
  DWORD got = 0;
  if (FAILED(Read(data, m_dwSize, &got)) || got != m_dwSize) {
    delete[] data;
    return E_FAIL;
  }
  // The file is closed and the flag set only once the copy is complete, because ResetFile and Read
  // above must still work on the file. After a failure the object goes on reading from the file.
  Close();
  m_pbData = data;
  m_pbDataCur = data;
  m_dwPos = 0;
  m_bIsReadingFromMemory = TRUE;
  return S_OK;
}

// Gives up only the file handle; a second call does nothing.
void CWave::Close() {
  if (m_hmmio) {
    mmioClose(m_hmmio, 0);
    m_hmmio = nullptr;
  }
}
