// The versus introduction's pose records and golfer file names.
#include "GameSystem/VsPose.h"

#include <cstdio>

namespace {

// Records with an offset or a turn; every other record stands at the slide with no turn.
struct PoseShift {
  int index;
  float position[3];
  float rotation[3];
};
// The index is variant + 2 x kind, so 24 and 25 are the two variants of kind 12. PoseTable writes
// through it unchecked, so it must stay below kVsPoseRecords.
constexpr PoseShift kShifts[] = {
    {7, {0.0f, 0.0f, -0.35f}, {0.0f, 0.0f, 0.0f}},  {9, {0.0f, 0.05f, -0.1f}, {0.0f, 0.0f, 0.0f}},
    {24, {0.0f, 0.2f, 0.15f}, {0.0f, 0.0f, 0.0f}},  {25, {0.0f, 0.2f, 0.15f}, {0.0f, -0.2f, 0.0f}},
    {26, {0.0f, 0.0f, -0.25f}, {0.0f, 0.0f, 0.0f}}, {28, {0.0f, 0.0f, -0.25f}, {0.0f, 0.0f, 0.0f}},
    {33, {0.0f, 0.1f, 0.0f}, {0.0f, 0.0f, 0.0f}},
};

struct PoseTable {
  VsPoseRecord records[kVsPoseRecords];
  PoseTable() {
    // Even indices are variant 0 and take "500_0", odd ones take "501_0". This assigns whole
    // records, so it has to run before the shifts are copied in.
    for (int i = 0; i < kVsPoseRecords; ++i) records[i] = {i % 2 == 0 ? "500_0" : "501_0", {}, {}, 1, 0};
    for (const PoseShift& s : kShifts)
      for (int k = 0; k < 3; ++k) {
        records[s.index].position[k] = s.position[k];
        records[s.index].rotation[k] = s.rotation[k];
      }
  }
};

// Joins two bytes, low byte first: word 1 comes from bytes 2 and 3. A null look reads as 0.
int LookWord(const std::uint8_t* look, int word) {
  return look ? look[2 * word] | look[2 * word + 1] << 8 : 0;
}

int CustomKind(const std::uint8_t* look) {
  // A word outside 0-1 would reach past the table: such a look is read as 0.
  const int first = LookWord(look, 0), second = LookWord(look, 1);
  // Gives 13 to 16. Kind 16 with variant 1 is index 33, the last record of the table.
  return 13 + 2 * (first == 1 ? 1 : 0) + (second == 1 ? 1 : 0);
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// may be kept.
const VsPoseRecord& VsPose_Record(int index) {
  static const PoseTable table;
  return table.records[index >= 0 && index < kVsPoseRecords ? index : 0];
}

int VsPose_Kind(int character, const std::uint8_t* look) {
  return character >= 0 && character < kVsStockGolfers ? character : CustomKind(look);
}

int VsPose_FileNo(int character, const std::uint8_t* look) {
  // Tested before the general rule, which would give 13. Custom golfers get 14 to 17.
  if (character == 12) return 20;
  return VsPose_Kind(character, look) + 1;
}

int VsPose_VoiceBankNo(int character, const std::uint8_t* look) { return VsPose_Kind(character, look) + 1; }

void VsPose_ModelPath(int fileNo, char* out, int size) {
  std::snprintf(out, static_cast<std::size_t>(size), "chara/c%02d/gom/c%02d.gom", fileNo, fileNo);
}

void VsPose_AnimPath(int fileNo, const char* suffix, char* out, int size) {
  std::snprintf(out, static_cast<std::size_t>(size), "chara/c%02d/anm/c%02d_%s.anm", fileNo, fileNo, suffix);
}

void VsPose_TexturePath(int fileNo, int variant, const char* entry, char* out, int size) {
  // A null entry leaves the path ending in the slash after the variant number.
  std::snprintf(out, static_cast<std::size_t>(size), "chara/c%02d/gom/%02d/%s", fileNo, variant,
                entry ? entry : "");
}

void VsPose_VoiceBankPath(int bankNo, char* out, int size) {
  std::snprintf(out, static_cast<std::size_t>(size), "SE/menu/se_c%02d_menu/se_c%02d_menu", bankNo, bankNo);
}
