#pragma once
// The tree animation list ("TreeAnimeApply.txt"): which tree models share which sway animation.
// Module-level tables live from CreateRelevant to Release; the optional index speeds up FindSet.
#include <cstdint>

class CTreeAnime {
 public:
  static constexpr int kMaxModels = 128;

  // Reads and cuts the list (through the file layer, so a current pack is honoured); false, with
  // one report, when it cannot be read.
  static bool CreateRelevant(const char* file);
  // One entry per listed model, sorted by the name's first character.
  static void BuildIndex();
  // The name of the set that lists the model, or null.
  static const char* FindSet(const char* model);
  static void ReleaseIndex();
  static void Release();

  // What was read, for the course and for tests.
  static int GetSetCount();
  static const char* GetSetName(int set);
  static int GetModelCount(int set);
  static const char* GetModelName(int set, int model);
  static bool HasIndex();
};
