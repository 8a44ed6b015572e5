#pragma once
// CWave: reads RIFF WAVE sound through the multimedia I/O calls: its format, its sampler chunk and
// the bytes of its "data" chunk, from the file or from a memory copy of them.
#include <dsound.h>

#define WAVEFILE_READ 1
#define WAVEFILE_WRITE 2

class CWave {
 public:
  CWave();
  virtual ~CWave();

  // Resources do not exist on this platform: the module is not searched.
  HRESULT Open(HMODULE module, const char* name, DWORD mode);
  HRESULT ResetFile(DWORD offset = 0);
  HRESULT Read(BYTE* buffer, DWORD n, DWORD* read);
  DWORD GetPos() const { return m_dwPos; }
  HRESULT SetReadingFromMemory();
  void Close();

  DWORD GetSize() const { return m_dwSize; }
  const char* GetName() const { return m_szName; }
  bool IsReadingFromMemory() const { return m_bIsReadingFromMemory != 0; }

  WAVEFORMATEX* m_pwfx;
  BYTE* m_pSampler;
  HMMIO m_hmmio;
  MMCKINFO m_ck;
  MMCKINFO m_ckRiff;
  DWORD m_dwSize;
  DWORD m_dwPos;
  char m_szName[MAX_PATH];
  DWORD m_dwFlags;
  BOOL m_bIsReadingFromMemory;
  BYTE* m_pbData;
  BYTE* m_pbDataCur;
  // Bytes of the sampler chunk (at least 60 when there is one).
  DWORD m_dwSamplerSize;

 private:
  HRESULT ReadMMIO();
  void FreeFormat();
};
