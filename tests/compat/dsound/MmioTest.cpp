// RIFF chunk walk over files written by the WAV fixture builder.
#include <gtest/gtest.h>
#include <mmsystem.h>

#include <string>

#include "ScratchFolder.h"
#include "fixtures/WaveFile.h"

namespace {

struct Opened {
  HMMIO h;
  explicit Opened(const std::string& path)
      : h(mmioOpenA(const_cast<char*>(path.c_str()), nullptr, MMIO_READ)) {}
  ~Opened() {
    if (h) mmioClose(h, 0);
  }
};

TEST(Mmio, WalksRiffWaveChunks) {
  support::ScratchFolder dir;
  fixtures::WaveFile(1, 22050, 16).Constant(10, 7).Loop(2, 8).Write(dir / "a.wav");
  Opened f((dir / "a.wav").string());
  ASSERT_NE(f.h, nullptr);
  MMCKINFO riff{};
  ASSERT_EQ(mmioDescend(f.h, &riff, nullptr, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(riff.ckid, FOURCC_RIFF);
  EXPECT_EQ(riff.fccType, mmioFOURCC('W', 'A', 'V', 'E'));
  MMCKINFO ck{};
  ck.ckid = mmioFOURCC('d', 'a', 't', 'a');
  ASSERT_EQ(mmioDescend(f.h, &ck, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
  EXPECT_EQ(ck.cksize, 20u);
  std::int16_t s[10];
  EXPECT_EQ(mmioRead(f.h, reinterpret_cast<HPSTR>(s), 40), 20);
  EXPECT_EQ(s[0], 7);
  // Back to the body: "smpl" lies before "data" and is found from the start of the form.
  mmioSeek(f.h, riff.dwDataOffset + 4, SEEK_SET);
  ck.ckid = mmioFOURCC('s', 'm', 'p', 'l');
  ASSERT_EQ(mmioDescend(f.h, &ck, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
  EXPECT_EQ(ck.cksize, 60u);
  ASSERT_EQ(mmioAscend(f.h, &ck, 0), MMSYSERR_NOERROR);
  ck.ckid = mmioFOURCC('c', 'u', 'e', ' ');
  EXPECT_EQ(mmioDescend(f.h, &ck, &riff, MMIO_FINDCHUNK), MMIOERR_CHUNKNOTFOUND);
}

TEST(Mmio, ChunkSizesPastTheFileEndFindNothing) {
  support::ScratchFolder dir;
  // A "fmt " chunk that claims far more than the file holds: the walk stops at the file end.
  auto bytes = fixtures::WaveFile(1, 22050, 16).Constant(4, 1).Bytes();
  bytes[16] = 0xFF;
  bytes[17] = 0xFF;
  bytes[18] = 0xFF;
  bytes[19] = 0x7F;
  FILE* out = fopen((dir / "b.wav").c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size(), out);
  fclose(out);
  Opened f((dir / "b.wav").string());
  ASSERT_NE(f.h, nullptr);
  MMCKINFO riff{};
  riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  ASSERT_EQ(mmioDescend(f.h, &riff, nullptr, MMIO_FINDRIFF), MMSYSERR_NOERROR);
  MMCKINFO ck{};
  ck.ckid = mmioFOURCC('d', 'a', 't', 'a');
  EXPECT_EQ(mmioDescend(f.h, &ck, &riff, MMIO_FINDCHUNK), MMIOERR_CHUNKNOTFOUND);
}

TEST(Mmio, OpensOnlyRegularFilesForReading) {
  support::ScratchFolder dir;
  EXPECT_EQ(Opened(dir.Path().string()).h, nullptr);
  EXPECT_EQ(Opened((dir / "missing.wav").string()).h, nullptr);
  fixtures::WaveFile(1, 8000, 8).Constant(4, 0).Write(dir / "c.wav");
  // Windows separators and any case of the name find the file.
  EXPECT_NE(Opened((dir.Path().string() + "\\C.WAV")).h, nullptr);
}

}  // namespace
