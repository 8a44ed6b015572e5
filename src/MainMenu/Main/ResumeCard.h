#pragma once
// The score card of a suspended round on the resume screen: which card a round gets, which window
// each golfer takes, the texts in the windows, the face files and the big letters of the survival
// win count.
#include <cstdint>

#include "Game/Inpane/InpaneGlyphs.h"

class CSaveData;
struct StoredRoundHeader;
struct StoredPlayer;
struct CustomCharacter;

constexpr int kResumeCardKinds = 10;
constexpr int kResumeCardWindows = 8;  // the window places
constexpr int kResumeCardBigQuads = 6;

// The card of the round record's play style and game mode: multi-player stroke play 9, any other
// multi-player mode its mode, single play its mode (a match-play tournament 6); -1 without a card.
int ResumeCard_Kind(int style, int mode);

// What the card reads of the suspended round of a kind.
struct ResumeRound {
  const StoredRoundHeader* header = nullptr;
  const StoredPlayer* players = nullptr;
  int count = 0;  // golfers stored, at most the slot's room
  const CustomCharacter* customs = nullptr;
  int customCount = 0;
  bool teams = false;
  std::int32_t teamTotal[2] = {};
};
bool ResumeCard_Read(const CSaveData& save, int kind, ResumeRound* out);

// The window place (0-7) of golfer n of count golfers, and the item (0-3) whose slide it follows.
int ResumeCard_WindowPlace(int kind, int golfer, int count, int team);
int ResumeCard_WindowItem(int kind, int golfer, int count, int team);

// Score "+5", "±0", "-3"; match standing "2UP", "EVEN", "3DOWN"; skins "7Pts".
void ResumeCard_ScoreText(int total, char* out, int size);
void ResumeCard_MatchText(int total, char* out, int size);
void ResumeCard_SkinsText(int points, char* out, int size);
// An equipment line: item ids 1-39 club sets, 40-70 balls, 71-99 accessories; 0 "なし".
const char* ResumeCard_ItemName(int item);
// The golfer's name: the stock short name, or the name of the custom golfer's stored copy (its
// field may lack the terminator), or the live one when the slot kept no copy for the golfer.
void ResumeCard_Name(const CSaveData& save, const ResumeRound& round, int golfer, char* out, int size);

// The picture number of a golfer: stock ids + 1; a custom golfer twice its look's first word + 14.
int ResumeCard_GolferNumber(const CSaveData& save, int charaId);
// "inpane/face/tm2/face_NN_FF.tm2" and its key "CResumeSelect:NN_FF" (face number + 1).
void ResumeCard_FaceName(int golferNumber, int face, char* file, int fileSize, char* key, int keySize);

// One picture of a kind's card: the item it goes into, its file and its key. Faces lie in the
// mounted archives, not in the screen's pack.
struct ResumeCardTexture {
  int item;
  char file[64];
  char key[64];
  bool face;
};
constexpr int kResumeCardTexturesMax = 9;  // title, four faces, four windows
// The pictures of a kind's card from its own slot of the save block: the title, the faces of the
// slot's golfers and the windows. Returns how many were written (0 for a kind without a card).
int ResumeCard_Textures(const CSaveData& save, int kind, ResumeCardTexture (&out)[kResumeCardTexturesMax]);

// Lays the win count out in big letters at their full widths from quad first (alignment 0 left, 1
// centre, 2 right of x) on a texture of the given size; characters without a glyph are skipped, quads
// beyond the room are dropped. *used := first + glyphs laid; returns the next free quad.
int ResumeCard_PutGlyphText(GlyphQuad* quads, int room, float x, float y, const char* text, int first,
                            int alignment, float scale, float texWidth, float texHeight, int* used);
