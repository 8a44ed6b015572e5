#pragma once
// A disk archive: "<name>.qph", an archive directory image held in memory, and "<name>.arc", the
// data file that stays open and from which entries are read at their offsets. One entry may be open
// at a time; entry sizes are whole 2,048-byte sectors.
#include <cstdint>

#include "Lib/File/File.h"
#include "Lib/File/PackDir.h"

class CDiskArc {
 public:
  CDiskArc();
  ~CDiskArc();
  CDiskArc(const CDiskArc&) = delete;
  CDiskArc& operator=(const CDiskArc&) = delete;

  // name: path without extension relative to the data folder (such as DIMG0/MENU0).
  bool Open(const char* name);
  bool Exists(const char* path);
  bool OpenEntry(const char* path);
  bool CloseEntry();
  void Read(void* buffer, int n);
  void ReadAsync(void* buffer, int n);
  void Seek(int offset, int origin);
  bool IsReady();
  void Sync();

  bool IsEntryOpen() const { return m_bEntryOpen != 0; }
  std::uint32_t GetEntryStart() const { return m_nStart; }
  std::uint32_t GetEntryPosition() const { return m_nPosition; }
  std::uint32_t GetEntrySize() const { return m_nSize; }

 private:
  // Sets the view's directory to the path's folder and looks its name up; offset or -1.
  std::int32_t Locate(const char* path, std::uint32_t* size);

  std::uint8_t m_bEntryOpen;
  CPackDir m_Dir;
  std::uint8_t* m_pImage;
  CFile m_Data;
  std::uint32_t m_nStart;
  std::uint32_t m_nPosition;
  std::uint32_t m_nSize;
};
