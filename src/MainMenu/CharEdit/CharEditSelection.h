#pragma once
// The editor's working choices for a custom golfer: ten rows (name, sex, body, voice, hair, hat,
// top, bottom, shoes, done) with a choice and a colour variant per row and sex, their display names,
// the random golfer, and the conversion of the choices into the look every golfer model is built
// from.
#include <cstdint>

#include "Game/CharaModel/CharaModel.h"

constexpr int kCharEditRows = 10;
constexpr int kCharEditNameSize = 32;

enum CharEditRow {
  CHAREDIT_ROW_NAME,
  CHAREDIT_ROW_SEX,
  CHAREDIT_ROW_BODY,
  CHAREDIT_ROW_VOICE,
  CHAREDIT_ROW_HAIR,
  CHAREDIT_ROW_HAT,
  CHAREDIT_ROW_TOP,
  CHAREDIT_ROW_BOTTOM,
  CHAREDIT_ROW_SHOES,
  CHAREDIT_ROW_DONE,
};

struct CharEditSelection {
  std::int32_t sex = 0;  // 0 man, 1 woman: which block of choices is in use
  char name[kCharEditNameSize] = {};
  std::int32_t choices[2][kCharEditRows] = {};
  std::int32_t variants[2][kCharEditRows] = {};
  std::int32_t row = 0;
  const char* curName = nullptr;
  const char* prevName = nullptr;
};

// The random source of the random golfer and the default names; the platform's rand unless a test
// puts its own.
using CharEditRandFn = int (*)();
void CharEdit_SetRand(CharEditRandFn fn);
int CharEdit_Rand();

// A new selection: everything 0 but the hat of both sexes (no hat).
void CharEdit_InitSelection(CharEditSelection* sel);
int CharEdit_GetChoiceMax(int sex, int row);
int CharEdit_GetChoiceMin(int sex, int row);
int CharEdit_GetVariantCount(const CharEditSelection& sel, int row);
int CharEdit_GetCurVariantCount(const CharEditSelection& sel);
int CharEdit_GetCurVariant(const CharEditSelection& sel);
void CharEdit_SetCurVariant(CharEditSelection* sel, int variant);
// The choice of a row for a sex; -1 while the editor only shows a stored golfer (viewOnly), whose
// rows then show no value.
int CharEdit_GetChoice(const CharEditSelection& sel, int sex, int row, bool viewOnly);
// The display name of the current sex's choice of a row ("なし" where there is none).
const char* CharEdit_GetChoiceName(const CharEditSelection& sel, int row);
// The look of the selection's current sex.
void CharEdit_BuildLook(const CharEditSelection& sel, CharaLook* look);
// Random choices for rows 2-8 of the current sex.
void CharEdit_Randomize(CharEditSelection* sel);
// A new golfer: the man, then the woman randomised; the sex is left a woman. The two default names
// (man, woman) are drawn from the opponent names and copied with at most 31 characters.
void CharEdit_NewGolfer(CharEditSelection* sel, char manName[kCharEditNameSize],
                        char womanName[kCharEditNameSize]);
// The selection that shows a stored look: its sex, and that sex's body row at the build's first
// complexion.
void CharEdit_SelectFromLook(CharEditSelection* sel, const CharaLook& look);
// Copies a name with at most 31 characters and a terminator.
void CharEdit_CopyName(char out[kCharEditNameSize], const char* name);
