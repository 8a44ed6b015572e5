// Fuzz target: RIFF WAVE files opened, read from the file and from a memory copy, and rewound.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "qmk/Sample/Wave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteScratchFile("fuzz.wav", data, size);
  CWave wave;
  if (FAILED(wave.Open(nullptr, path.c_str(), WAVEFILE_READ))) return 0;
  std::vector<BYTE> buffer(4096);
  DWORD read = 0;
  wave.Read(buffer.data(), DWORD(buffer.size()), &read);
  wave.ResetFile(wave.GetSize() / 2);
  wave.Read(buffer.data(), DWORD(buffer.size()), &read);
  if (wave.GetSize() <= (1u << 20) && SUCCEEDED(wave.SetReadingFromMemory())) {
    wave.ResetFile(1);
    wave.Read(buffer.data(), DWORD(buffer.size()), &read);
  }
  return 0;
}
