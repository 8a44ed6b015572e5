/*
 * Loads sound banks from files, binds them to the sound kernel and plays numbered effects from
 * them through a fixed table of play slots. A bank passes from LoadBank through SetBank to
 * UnsetBank, or to FreeBank if it was never bound. Play records the kernel's handle in a free
 * slot, and Update must be called regularly to free the slots whose effects have ended. The kernel
 * calls made here for binding, playing and status run under one global sound lock.
 */
#include "Lib/Sound/Sequence.h"

#include <atomic>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

#include "Lib/Memory/MainHeap.h"
#include "Lib/File/File.h"
#include "Lib/File/FileDevice.h"
#include "qmk/console/SoundKernel.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

std::atomic<std::uint8_t> g_soundLock{0};

void ClearPlaySlot(SeqPlaySlot& s) { s = {0, 0, 0, 0, 0, 60, 127.0f, 0, 64}; }

}  // namespace

// A spin lock without an owner: a thread that takes it twice waits forever. Methods here therefore
// release it before calling another method that locks.
void SoundLock() {
  while (g_soundLock.exchange(1, std::memory_order_acquire)) std::this_thread::yield();
}

void SoundUnlock() { g_soundLock.store(0, std::memory_order_release); }

bool SoundSystemInit() { return true; }

CSeq::CSeq() {
  ClearSlots();
  std::memset(m_Data, 0, sizeof m_Data);
  m_nSetting0 = 100;
  m_nSetting1 = -1;
  m_nBankType = SEQ_BANK_TYPE;
  m_nPlayCounter = 0;
  m_nSetting4 = 0;
}

// A slot without a binding names no kernel record, so that its effects stay silent instead of
// playing through link 0.
void CSeq::ClearSlots() {
  std::memset(m_Bank, 0, sizeof m_Bank);
  for (auto& b : m_Bank) b.nSeqBank = b.nWaveBank = b.nLink = -1;
  std::memset(m_Play, 0, sizeof m_Play);
}

bool CSeq::Init() {
  ClearSlots();
  const char* oldSite = SetAllocSite("FILE_ID_SE", 0);
  // The allocation mode and site are global settings, so both are put back once the menu bank is
  // loaded.
  const std::int32_t oldMode = SetHeapAllocMode(0);
  LoadBank(1, "SE/se_menu/se_menu");
  SetBank(1);
  SetHeapAllocMode(oldMode);
  SetAllocSite(oldSite, 0);
  return true;
}

void CSeq::Term() {
  UnsetBank(1);
  for (int n = 0; n < SEQ_BANKS; ++n) ReleaseBank(n);
}

// Expects a bank whose blocks are already freed, because the pointers are overwritten. A file that
// does not open leaves a null block of size 0, which BindBank checks for; the bank is marked
// loaded all the same.
void CSeq::LoadBank(int n, const char* path) {
  if (n < 0 || n >= SEQ_BANKS) return;
  SeqBankData& d = m_Data[n];
  // Bank files come from the archives or the host folder, never from a memory pack.
  CPackDir* pack = g_FileDevice.m_pCurPack;
  g_FileDevice.m_pCurPack = nullptr;
  static const char* const kEndings[3] = {"sq", "whd", "wbd"};
  std::uint8_t** blocks[3] = {&d.pSq, &d.pWhd, &d.pWbd};
  std::uint32_t* sizes[3] = {&d.nSqSize, &d.nWhdSize, &d.nWbdSize};
  for (int i = 0; i < 3; ++i) {
    char name[260];
    std::snprintf(name, sizeof name, "%s.%s", path, kEndings[i]);
    CFile file;
    *blocks[i] = nullptr;
    *sizes[i] = 0;
    if (!file.Open(name)) continue;
    const std::uint32_t size = file.GetSize();
    std::uint8_t* block = new ("src/Lib/Sound/Sequence", 917) std::uint8_t[size];
    // Archive sizes are whole sectors: the bank is the bytes really read, never the rounded size.
    const int got = file.ReadSync(block, int(size));
    // The smaller count wins: a 3,000-byte file read as two sectors gives min(4096, 3000) = 3000.
    const std::uint32_t exact = file.GetExactSize();
    file.Close();
    *blocks[i] = block;
    *sizes[i] = got > 0 ? std::min(std::uint32_t(got), exact) : 0;
  }
  g_FileDevice.m_pCurPack = pack;
  d.bLoaded = 1;
}

void CSeq::FreeBlocks(int n) {
  SeqBankData& d = m_Data[n];
  delete[] d.pSq;
  delete[] d.pWhd;
  delete[] d.pWbd;
  d.pSq = d.pWhd = d.pWbd = nullptr;
  d.nSqSize = d.nWhdSize = d.nWbdSize = 0;
}

// Moves the bank from loaded to bound, after which FreeBank refuses it and UnsetBank is the way to
// free its blocks. The flag is set whatever BindBank returns, so the blocks of a bank that failed
// to bind can still be freed that way.
void CSeq::SetBank(int n) {
  if (n < 0 || n >= SEQ_BANKS) return;
  SeqBankData& d = m_Data[n];
  if (!d.bLoaded || d.bBound) return;
  BindBank(n);
  d.bBound = 1;
  d.bLoaded = 0;
}

void CSeq::UnsetBank(int n) {
  if (n < 0 || n >= SEQ_BANKS || !m_Data[n].bBound) return;
  // The order matters: the kernel was given pointers into these blocks, so it stops and releases
  // the bank before the memory goes.
  StopBank(n);
  ReleaseBank(n);
  FreeBlocks(n);
  m_Data[n].bBound = 0;
}

void CSeq::FreeBank(int n) {
  if (n < 0 || n >= SEQ_BANKS) return;
  if (!m_Data[n].bLoaded || m_Data[n].bBound) return;
  FreeBlocks(n);
  m_Data[n].bLoaded = 0;
}

bool CSeq::IsBankLoaded(int n) const { return n >= 0 && n < SEQ_BANKS && m_Data[n].bLoaded; }

// Returns 0 only when the sequence bank and both wave files are present and the slot was free;
// otherwise -1.
int CSeq::BindBank(int n) {
  SoundLock();
  SeqBankSlot& b = m_Bank[n];
  const SeqBankData& d = m_Data[n];
  int result = -1;
  if (b.nState != 0) {
    DebugPrintf("セットされていないバンクにしかＳＥをセットすることはできません。\n");
    DebugPrintf("Current Status[%d]\n", b.nState);
  } else {
    b.nType = SEQ_BANK_TYPE;
    if (d.pSq && d.nSqSize) {
      b.nSeqBank = SoundKernelBindSeqBank(0, -1, d.pSq, d.nSqSize);
      if (d.pWhd && d.nWhdSize && d.pWbd && d.nWbdSize) {
        b.nWaveBank = SoundKernelBindWaveBank(3, -1, d.pWhd, d.nWhdSize, d.pWbd, d.nWbdSize);
        // The calls with 5 carry a bank number in the pointer argument, not an address, hence the
        // size of 0. The first makes a link from the wave bank, the second attaches the sequence
        // bank to it, and effects are then played through that link.
        b.nLink = SoundKernelBindWaveBank(5, -1, reinterpret_cast<void*>(std::intptr_t(b.nWaveBank)), 0,
                                          nullptr, 0);
        SoundKernelBindSeqBank(5, b.nLink, reinterpret_cast<void*>(std::intptr_t(b.nSeqBank)), 0);
        b.nState = 1;
        result = 0;
      }
    }
  }
  SoundUnlock();
  return result;
}

void CSeq::ReleaseBank(int n) {
  SeqBankSlot& b = m_Bank[n];
  // A bank that is not bound is left alone, so Term can run over all the banks, including the one
  // it has just unset.
  if (b.nState != 1) return;
  SoundLock();
  b.nState = 0;
  SoundKernelStopAll(b.nLink, 31);
  // Slots of this bank are freed as well, so that Update does not ask about handles on a link that
  // is gone.
  for (auto& s : m_Play)
    if (s.nState != 0 && s.nBank == n) s.nState = 0;
  SoundKernelReleaseWaveBank(5, b.nLink);
  SoundKernelReleaseSeqBank(0, b.nSeqBank);
  SoundKernelReleaseWaveBank(3, b.nWaveBank);
  b.nSeqBank = b.nWaveBank = b.nLink = -1;
  SoundUnlock();
}

// Returns the play slot, not the kernel's handle. If the kernel refuses, the slot still keeps the
// negative handle, and StopSlot later frees it without a kernel call.
int CSeq::Play(int bank, int number, int mode) {
  int slot = -1;
  for (int i = 0; i < SEQ_PLAY_SLOTS; ++i)
    if (m_Play[i].nState == 0) {
      slot = i;
      break;
    }
  if (slot < 0) {
    DebugPrintf("CSeq::Play    ＳＥの同時再生数オーバー  try to play [%d]\n", number);
    return -1;
  }
  if (bank < 0 || bank >= SEQ_BANKS) return -1;
  SoundLock();
  const int handle = sceSkSsPlaySESQ(m_Bank[bank].nLink, 0, 10, 0, number);
  SoundUnlock();
  if (handle < 0) DebugPrintf("sceSkSsPlaySESQ(%d)\n", handle);
  SeqPlaySlot& s = m_Play[slot];
  ClearPlaySlot(s);
  s.nState = mode == 1 ? 4 : 1;
  s.nHandle = handle;
  s.nNumber = number;
  s.nBank = bank;
  return slot;
}

int CSeq::StopSlot(int slot) {
  if (slot < 0 || slot >= SEQ_PLAY_SLOTS || m_Play[slot].nState == 0) return -1;
  SeqPlaySlot& s = m_Play[slot];
  SoundLock();
  if (s.nHandle >= 0) sceSkSsPlaySESQ(m_Bank[s.nBank].nLink, 2, 10, s.nHandle);
  s.nState = 0;
  SoundUnlock();
  return 0;
}

void CSeq::Stop(int bank, int number) {
  for (int i = 0; i < SEQ_PLAY_SLOTS; ++i)
    if (m_Play[i].nState != 0 && m_Play[i].nBank == bank && m_Play[i].nNumber == number) StopSlot(i);
}

// Stops everything on the bank's link, but only if at least one slot is playing from it.
void CSeq::StopBank(int bank) {
  if (bank < 0 || bank >= SEQ_BANKS) return;
  for (auto& s : m_Play) {
    if (s.nState == 0 || s.nBank != bank) continue;
    SoundLock();
    SoundKernelStopAll(m_Bank[bank].nLink, 31);
    SoundUnlock();
    s.nState = 0;
  }
}

void CSeq::Update() {
  for (int i = 0; i < SEQ_PLAY_SLOTS; ++i) {
    SeqPlaySlot& s = m_Play[i];
    if (s.nState == 0 || m_Bank[s.nBank].nType != SEQ_BANK_TYPE) continue;
    SoundLock();
    const int status = SoundKernelSeqStatus(m_Bank[s.nBank].nLink, 3, 10, s.nHandle);
    SoundUnlock();
    // These five values keep the slot; every other status, errors included, ends it.
    if (status == 0 || status == 1 || status == 257 || status == 258 || status == 259) continue;
    StopSlot(i);
  }
}
