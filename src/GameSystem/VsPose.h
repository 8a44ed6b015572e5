#pragma once
// The versus introduction's golfer data: the pose records (one per pose variant and pose kind) and
// the file names of a golfer's model, pose animations, appearance textures and voice bank.
#include <cstdint>

struct VsPoseRecord {
  const char* suffix;  // of the animation file name
  float position[3];   // offset from the golfer's slide
  float rotation[3];   // radians
  std::int32_t voiceFrame;
  std::int32_t zero;
};

constexpr int kVsPoseRecords = 34;
constexpr int kVsStockGolfers = 13;

// Record index = variant + 2 x kind; an index outside the table reads record 0.
const VsPoseRecord& VsPose_Record(int index);
// The pose kind: the character id of a stock golfer, 13 + 2 x the first look word + the second of a
// custom one (look: the custom golfer's look record; none reads as words 0).
int VsPose_Kind(int character, const std::uint8_t* look);
// The number in a golfer's folder and file names: id + 1 for a stock golfer (golfer 12's files are
// number 20), 14 + 2 x the first look word + the second for a custom one.
int VsPose_FileNo(int character, const std::uint8_t* look);
// The number of a golfer's menu voice bank: id + 1 for every stock golfer, else as VsPose_FileNo.
int VsPose_VoiceBankNo(int character, const std::uint8_t* look);

// Paths into out (at least 64 characters).
void VsPose_ModelPath(int fileNo, char* out, int size);                     // "chara/cNN/gom/cNN.gom"
void VsPose_AnimPath(int fileNo, const char* suffix, char* out, int size);  // "chara/cNN/anm/cNN_S.anm"
void VsPose_TexturePath(int fileNo, int variant, const char* entry, char* out, int size);
void VsPose_VoiceBankPath(int bankNo, char* out, int size);  // "SE/menu/se_cNN_menu/se_cNN_menu"
