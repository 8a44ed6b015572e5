// The letter lists of the shot result messages and the placement of the over-par text.
#include <algorithm>

#include "Game/Inpane/Sub/InpaneResult.h"

namespace {

// Holds the messages as lists of letters with their places and colour kinds, and assembles the one
// text that depends on a number, the strokes over par. A letter is stored as its cell in the big
// alphabet, A to Z as 0 to 25, with separate cells for the two punctuation marks. Letters picks
// the list for the current message id. DrawLetters then flies the rows in list order and stops at
// the end mark, so the order of rows is also the order of arrival.
constexpr std::int16_t L(char c) {
  return c == '!'   ? static_cast<std::int16_t>(CELL_BANG)
         : c == '.' ? static_cast<std::int16_t>(CELL_DOT)
                    : static_cast<std::int16_t>(c - 'A');
}

// There is no row for a blank: the gap between two words is simply a larger step in x. The last
// value is the kind, which sets the colour when the message has no cycling colour, and the alpha.
#define R(c, x, y, k) \
  { L(c), x, y, k }
// Lists carry no length, so each one needs this row. Without it DrawLetters would go on reading
// past the table.
#define END \
  { CELL_END, 0, 0, 0 }

// At the normal scale of 1.5 the P lands 52.5 left of the middle and 90 above it, before the rise
// lifts the word by another 80.
const LetterRecord kPar[] = {R('P', 35, -60, 0), R('A', 0, -60, 0), R('R', -38, -60, 0), END};
const LetterRecord kBogey[] = {R('B', 72, -60, 1),  R('O', 36, -60, 1),  R('G', 0, -60, 1),
                               R('E', -32, -60, 1), R('Y', -65, -60, 1), END};
// Two rows, 40 apart in the list and 60 on the screen. All of the upper row flies in before the
// lower. With the rise of 70 the upper row comes to rest at -75 * 1.5 - 70 = -182.5.
const LetterRecord kDoubleBogey[] = {R('D', 108, -75, 1), R('O', 72, -75, 1),   R('U', 36, -75, 1),
                                     R('B', 3, -75, 1),   R('L', -30, -75, 1),  R('E', -60, -75, 1),
                                     R('B', 12, -35, 1),  R('O', -23, -35, 1),  R('G', -59, -35, 1),
                                     R('E', -90, -35, 1), R('Y', -122, -35, 1), END};
const LetterRecord kTripleBogey[] = {R('T', 98, -75, 1),  R('R', 66, -75, 1),   R('I', 38, -75, 1),
                                     R('P', 12, -75, 1),  R('L', -19, -75, 1),  R('E', -48, -75, 1),
                                     R('B', 30, -35, 1),  R('O', -5, -35, 1),   R('G', -40, -35, 1),
                                     R('E', -72, -35, 1), R('Y', -105, -35, 1), END};
// The "!" has to stay at index 8. ApplyRest swings only that index, and the end of the swing is
// what starts the fly-out of the whole message.
const LetterRecord kNiceShot[] = {
    R('N', 78, -45, 2), R('I', 52, -45, 2), R('C', 28, -45, 2), R('E', -2, -45, 2), R('S', 38, -5, 0),
    R('H', 3, -5, 0),   R('O', -32, -5, 0), R('T', -67, -5, 0), R('!', -92, -5, 2), END};
// The step from E to U is 44 where its neighbours are about 30, and that makes the gap between the
// words.
const LetterRecord kGiveUp[] = {R('G', 84, -60, 1),
                                R('I', 60, -60, 1),
                                R('V', 32, -60, 1),
                                R('E', 2, -60, 1),
                                R('U', -42, -60, 1),
                                R('P', -76, -60, 1),
                                END};
const LetterRecord kAlbatross[] = {
    R('A', 132, -60, 2), R('L', 100, -60, 2), R('B', 68, -60, 2),  R('A', 35, -60, 2),   R('T', 0, -60, 2),
    R('R', -30, -60, 2), R('O', -65, -60, 2), R('S', -97, -60, 2), R('S', -128, -60, 2), END};
const LetterRecord kEagle[] = {R('E', 68, -60, 3),  R('A', 38, -60, 3),  R('G', 0, -60, 3),
                               R('L', -29, -60, 3), R('E', -59, -60, 3), END};
const LetterRecord kBirdie[] = {R('B', 70, -60, 4),
                                R('I', 46, -60, 4),
                                R('R', 22, -60, 4),
                                R('D', -12, -60, 4),
                                R('I', -38, -60, 4),
                                R('E', -62, -60, 4),
                                END};
// This message tumbles instead of rising, so its rows stay at these heights until the letters
// begin to fall.
const LetterRecord kWaterHazard[] = {R('W', 110, -45, 1), R('A', 69, -45, 1),  R('T', 32, -45, 1),
                                     R('E', 4, -45, 1),   R('R', -27, -45, 1), R('H', 54, -5, 1),
                                     R('A', 18, -5, 1),   R('Z', -18, -5, 1),  R('A', -50, -5, 1),
                                     R('R', -86, -5, 1),  R('D', -120, -5, 1), END};
const LetterRecord kUnplayable[] = {R('U', 142, -60, 1),
                                    R('N', 110, -60, 1),
                                    R('P', 75, -60, 1),
                                    R('L', 45, -60, 1),
                                    R('A', 14, -60, 1),
                                    R('Y', -22, -60, 1),
                                    R('A', -55, -60, 1),
                                    R('B', -90, -60, 1),
                                    R('L', -120, -60, 1),
                                    R('E', -150, -60, 1),
                                    END};
const LetterRecord kLostBall[] = {R('L', 122, -60, 1), R('O', 90, -60, 1),   R('S', 57, -60, 1),
                                  R('T', 25, -60, 1),  R('B', -25, -60, 1),  R('A', -60, -60, 1),
                                  R('L', -92, -60, 1), R('L', -120, -60, 1), END};
const LetterRecord kTripleScore[] = {R('T', 100, -45, 1), R('R', 70, -45, 1),  R('I', 44, -45, 1),
                                     R('P', 19, -45, 1),  R('L', -12, -45, 1), R('E', -42, -45, 1),
                                     R('S', 14, -5, 1),   R('C', -18, -5, 1),  R('O', -48, -5, 1),
                                     R('R', -80, -5, 1),  R('E', -115, -5, 1), END};
// Open shrinks this message to 0.75, so the outer letters land about 152 left and 157.5 right of
// the middle. At the full scale they would be at 202.5 and 210.
const LetterRecord kExtraHole[] = {
    R('E', 135, 0, 2), R('X', 104, 0, 2), R('T', 70, 0, 2),   R('R', 43, 0, 2),   R('A', 9, 0, 2),
    R('H', -45, 0, 0), R('O', -80, 0, 0), R('L', -110, 0, 0), R('E', -140, 0, 0), END};
// The dots are letters like the others and take their own 7 frames, so the hold begins at 7 * 4 +
// 23 = 51.
const LetterRecord kOB[] = {R('O', 32, -45, 1), R('.', 15, -45, 1), R('B', -13, -45, 1), R('.', -31, -45, 1),
                            END};
// With ten letters the last one lands at frame 93. The total has to stay within the 16 that
// DrawLetters will show.
const LetterRecord kHoleInOne[] = {R('H', 149, -60, 2),
                                   R('O', 115, -60, 2),
                                   R('L', 85, -60, 2),
                                   R('E', 53, -60, 2),
                                   R('I', 15, -60, 0),
                                   R('N', -10, -60, 0),
                                   R('O', -65, -60, 2),
                                   R('N', -100, -60, 2),
                                   R('E', -137, -60, 2),
                                   R('!', -161, -60, 2),
                                   END};
const LetterRecord kWin[] = {R('W', 25, -60, 0), R('I', -10, -60, 0), R('N', -35, -60, 0), END};
const LetterRecord kDraw[] = {R('D', 70, -60, 0), R('R', 30, -60, 0), R('A', -5, -60, 0), R('W', -55, -60, 0),
                              END};
const LetterRecord kLose[] = {R('L', 50, -60, 1), R('O', 16, -60, 1), R('S', -20, -60, 1),
                              R('E', -55, -60, 1), END};
// The two winning lists differ only in the fifth row, where the team letter has its own kind, 2
// for A and 5 for B. These ids have no cycling colour, so the kinds are what is seen.
const LetterRecord kTeamAWin[] = {R('T', 110, -60, 0), R('E', 80, -60, 0),   R('A', 50, -60, 0),
                                  R('M', 5, -60, 0),   R('A', -50, -60, 2),  R('W', -60, -10, 0),
                                  R('I', -95, -10, 0), R('N', -120, -10, 0), END};
const LetterRecord kTeamBWin[] = {R('T', 110, -60, 0), R('E', 80, -60, 0),   R('A', 50, -60, 0),
                                  R('M', 5, -60, 0),   R('B', -50, -60, 5),  R('W', -60, -10, 0),
                                  R('I', -95, -10, 0), R('N', -120, -10, 0), END};
// The losing lists keep the team letters' kinds 2 and 5 and give all other letters kind 1 in place
// of 0.
const LetterRecord kTeamALose[] = {
    R('T', 110, -60, 1), R('E', 80, -60, 1),  R('A', 50, -60, 1),   R('M', 5, -60, 1),    R('A', -50, -60, 2),
    R('L', -50, -10, 1), R('O', -84, -10, 1), R('S', -120, -10, 1), R('E', -155, -10, 1), END};
const LetterRecord kTeamBLose[] = {
    R('T', 110, -60, 1), R('E', 80, -60, 1),  R('A', 50, -60, 1),   R('M', 5, -60, 1),    R('B', -50, -60, 5),
    R('L', -50, -10, 1), R('O', -84, -10, 1), R('S', -120, -10, 1), R('E', -155, -10, 1), END};
const LetterRecord kMiss[] = {R('M', 45, -60, 1), R('I', 10, -60, 1), R('S', -16, -60, 1),
                              R('S', -51, -60, 1), END};
const LetterRecord kOK[] = {R('O', 31, -60, 0), R('.', 12, -60, 0), R('K', -17, -60, 0), R('.', -38, -60, 0),
                            END};
const LetterRecord kClear[] = {R('C', 82, -60, 2),
                               R('L', 51, -60, 2),
                               R('E', 20, -60, 2),
                               R('A', -13, -60, 2),
                               R('R', -54, -60, 2),
                               R('!', -90, -60, 2),
                               END};
// The three dots sit 12 higher than the letters, 18 on the screen, and each arrives as a letter of
// its own.
const LetterRecord kFailed[] = {
    R('F', 118, -60, 0), R('A', 86, -60, 0),  R('I', 56, -60, 0),  R('L', 32, -60, 0),   R('E', 0, -60, 0),
    R('D', -34, -60, 0), R('.', -70, -72, 0), R('.', -92, -72, 0), R('.', -114, -72, 0), END};
const LetterRecord kTimeOver[] = {R('T', 123, -60, 0), R('I', 100, -60, 0),  R('M', 68, -60, 0),
                                  R('E', 22, -60, 0),  R('O', -17, -60, 0),  R('V', -56, -60, 0),
                                  R('E', -86, -60, 0), R('R', -118, -60, 0), END};

#undef R
#undef END

// The position in this table is the message id, and RestOf, Tumbles, CycleOf and Open test the
// same ids as bare numbers, so an inserted or moved row means changing them all. CLEAR! and O.K.
// stand here twice because their ids differ in the cycling colour: 25 and 26 use cycles 1 and 0,
// 24 and 27 use 4 and 0.
const LetterRecord* const kLists[CInpaneResult::kOverPar] = {
    kPar,    kBogey,       kDoubleBogey, kTripleBogey, kNiceShot,    kGiveUp,    kAlbatross, kEagle,
    kBirdie, kWaterHazard, kUnplayable,  kLostBall,    kTripleScore, kExtraHole, kOB,        kHoleInOne,
    kWin,    kDraw,        kLose,        kTeamAWin,    kTeamBWin,    kTeamALose, kTeamBLose, kMiss,
    kOK,     kClear,       kClear,       kOK,          kFailed,      kTimeOver,
};

// Digits of the over-par text drawn with letter cells: 0 as O, 1 as I, 2 as Z.
std::int16_t DigitCell(int d) {
  static constexpr std::int16_t kLow[3] = {14, 8, 25};
  // Counts on the cells for 3 to 9 following one another, so 9 is CELL_THREE + 6.
  return d < 3 ? kLow[d] : static_cast<std::int16_t>(CELL_THREE + d - 3);
}

// Indexed by the tens digit. The plus moves further left as the number gets wider, from 15 for a
// single digit to 35 from twenty on.
constexpr std::int16_t kPlusX[10] = {15, 25, 35, 35, 35, 35, 35, 35, 35, 35};
constexpr std::int16_t kTensX[10] = {0, 2, 2, 4, 2, 2, 2, 2, 2, 2};
// Indexed by the last digit, as are the three tables below. After a 1, drawn as a narrow I, the
// last digit stands 7 to 9 closer than in the common row.
constexpr std::int16_t kLastTeens[10] = {-22, -24, -24, -21, -25, -23, -24, -23, -24, -22};
constexpr std::int16_t kLastCommon[10] = {-31, -29, -33, -30, -34, -32, -33, -32, -33, -31};
// One step closer than the common row, except for a last digit of 1, which stays at -29. The row
// for eighty and above goes one step the other way with the same exception.
constexpr std::int16_t kLastForties[10] = {-30, -29, -32, -29, -33, -31, -32, -31, -32, -30};
constexpr std::int16_t kLastHigh[10] = {-32, -29, -34, -31, -35, -33, -34, -33, -34, -32};

// Expects n within 0-99, as BuildOverPar has clamped it. A single digit has one fixed place; 47
// takes entry 7 of the forties, -31, and 85 takes entry 5 of the high row, -33.
std::int16_t LastDigitX(int n) {
  const int q = n / 10, r = n % 10;
  if (q == 0) return -15;
  if (q == 1) return kLastTeens[r];
  if (q == 4) return kLastForties[r];
  if (q >= 8) return kLastHigh[r];
  return kLastCommon[r];
}

}  // namespace

void CInpaneResult::BuildOverPar(int n) {
  // Keeps both digits within 0-9, the range of the placement tables. A score under par would come
  // in negative and is shown as 0.
  n = std::clamp(n, 0, 99);
  const int q = n / 10, r = n % 10;
  int i = 0;
  m_OverPar[i++] = {CELL_PLUS, kPlusX[q], -60, 1};
  if (q > 0) m_OverPar[i++] = {DigitCell(q), kTensX[q], -60, 1};
  m_OverPar[i++] = {DigitCell(r), LastDigitX(n), -60, 1};
  // Two digits use all four records of m_OverPar, this mark included. It is written on each build,
  // so a short text after a longer one ends in the right place.
  m_OverPar[i] = {CELL_END, 0, 0, 0};
}

// Returns null for -1 and any other id without a list, which DrawLetters checks for in its loop.
// The over-par pointer leads into the pane itself, so its letters change with the next
// BuildOverPar.
const LetterRecord* CInpaneResult::Letters() const {
  if (m_nMessage == kOverPar) return m_OverPar;
  return m_nMessage >= 0 && m_nMessage < kOverPar ? kLists[m_nMessage] : nullptr;
}
