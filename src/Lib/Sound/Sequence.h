#pragma once
// CSeq: sound effects addressed as (bank, number): up to 16 banks of three files each ("sq", "whd",
// "wbd") bound to the sound kernel, and 32 play slots freed when their sequences have finished.
// The sound lock keeps the sound-kernel calls of the game's threads apart.
#include <cstdint>

void SoundLock();
void SoundUnlock();
// Nothing to prepare on this platform.
bool SoundSystemInit();

constexpr int SEQ_BANKS = 16;
constexpr int SEQ_PLAY_SLOTS = 32;
constexpr int SEQ_BANK_TYPE = 10;

struct SeqBankSlot {
  std::int32_t nState;  // 0 free, 1 bound
  std::int32_t nType;
  std::int32_t nOther0;  // owned by the other bank type
  std::int32_t nOther1;
  void* pOther;
  std::int32_t nSeqBank;
  std::int32_t nWaveBank;
  std::int32_t nLink;
};

struct SeqPlaySlot {
  std::int32_t nState;  // 0 free, 1 playing, 4 playing started with mode 1
  std::int32_t nHandle;
  std::int32_t nNumber;
  std::int32_t nBank;
  std::int32_t nFade0;
  std::int32_t nFadeFrames;
  float fVolume;
  std::int32_t nFade3;
  std::int32_t nPan;
};

struct SeqBankData {
  std::uint8_t* pSq;
  std::uint32_t nSqSize;
  std::uint8_t* pWhd;
  std::uint32_t nWhdSize;
  std::uint8_t* pWbd;
  std::uint32_t nWbdSize;
  std::uint8_t bLoaded;
  std::uint8_t bBound;
};

class CSeq {
 public:
  CSeq();
  bool Init();
  void Term();
  void LoadBank(int n, const char* path);
  void SetBank(int n);
  void UnsetBank(int n);
  void FreeBank(int n);
  bool IsBankLoaded(int n) const;
  int Play(int bank, int number, int mode = 0);
  void Stop(int bank, int number);
  void StopBank(int bank);
  void Update();

  SeqBankSlot m_Bank[SEQ_BANKS];
  SeqPlaySlot m_Play[SEQ_PLAY_SLOTS];
  SeqBankData m_Data[SEQ_BANKS];
  std::int32_t m_nSetting0;
  std::int32_t m_nSetting1;
  std::int32_t m_nBankType;
  std::int32_t m_nPlayCounter;
  std::int32_t m_nSetting4;

 private:
  int BindBank(int n);
  void ReleaseBank(int n);
  int StopSlot(int slot);
  void FreeBlocks(int n);
  void ClearSlots();
};
