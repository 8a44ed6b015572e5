#pragma once
// The WinMM subset the game uses: the wave format record and buffered RIFF reading of files.
// timeGetTime comes with the clocks of <windows.h>.
#include <windows.h>

#define WAVE_FORMAT_PCM 1

#pragma pack(push, 2)
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);
typedef WAVEFORMATEX* LPWAVEFORMATEX;
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;

typedef UINT MMRESULT;
typedef DWORD FOURCC;
typedef char* HPSTR;
PELMO_DECLARE_HANDLE(HMMIO);

#define MMSYSERR_NOERROR 0
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_INVALPARAM 11
#define MMIOERR_BASE 256
#define MMIOERR_FILENOTFOUND (MMIOERR_BASE + 1)
#define MMIOERR_CANNOTSEEK (MMIOERR_BASE + 6)
#define MMIOERR_CHUNKNOTFOUND (MMIOERR_BASE + 9)

#define MMIO_READ 0x00000000
#define MMIO_ALLOCBUF 0x00010000
#define MMIO_FINDCHUNK 0x0010
#define MMIO_FINDRIFF 0x0020
#define MMIO_FINDLIST 0x0040

#define mmioFOURCC(c0, c1, c2, c3) \
  ((FOURCC)(BYTE)(c0) | ((FOURCC)(BYTE)(c1) << 8) | ((FOURCC)(BYTE)(c2) << 16) | ((FOURCC)(BYTE)(c3) << 24))
#define FOURCC_RIFF mmioFOURCC('R', 'I', 'F', 'F')
#define FOURCC_LIST mmioFOURCC('L', 'I', 'S', 'T')

struct MMCKINFO {
  FOURCC ckid;
  DWORD cksize;
  FOURCC fccType;
  DWORD dwDataOffset;
  DWORD dwFlags;
};
typedef MMCKINFO* LPMMCKINFO;
typedef const MMCKINFO* LPCMMCKINFO;

// Only files are served (the info record must be null): the name is a host path of the program, in
// code page 932, opened for reading. Null when it does not open.
struct MMIOINFO;
HMMIO mmioOpenA(LPSTR fileName, MMIOINFO* info, DWORD openFlags);
MMRESULT mmioClose(HMMIO mmio, UINT flags);
// Bytes read (fewer at the end of the file), -1 on error.
LONG mmioRead(HMMIO mmio, HPSTR buffer, LONG bytes);
// The new offset from the file start, -1 on error.
LONG mmioSeek(HMMIO mmio, LONG offset, int origin);
// Reads a chunk header at the current offset, or with MMIO_FINDCHUNK / MMIO_FINDRIFF / MMIO_FINDLIST
// the first such chunk with the id (or form type) asked, not beyond the parent chunk or the file.
// Leaves the file at the chunk's data (after the form type of a RIFF or LIST chunk).
MMRESULT mmioDescend(HMMIO mmio, LPMMCKINFO chunk, LPCMMCKINFO parent, UINT flags);
// Moves to the byte after the chunk (its size rounded up to even).
MMRESULT mmioAscend(HMMIO mmio, LPMMCKINFO chunk, UINT flags);
