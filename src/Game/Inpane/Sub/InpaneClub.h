#pragma once
// The club pane at the lower left of the aiming screen: the picture of the selected club's kind
// (wood, iron or putter), its short name and distance, and above them the current player's distance
// to the pin, in the units of the options.
#include <cstdint>

#include "Game/Inpane/InpaneCore.h"

class CInpaneClub : public CInpaneCore {
 public:
  static constexpr int kSprites = 2;
  static constexpr int kPolys = 2;
  static constexpr int kClubs = 14;
  enum { SPRITE_FRAME, SPRITE_CLUB };
  enum { POLY_PIN, POLY_CLUB };
  enum { KIND_WOOD, KIND_IRON, KIND_PUTTER, KINDS };

  CInpaneClub();
  ~CInpaneClub() override;

  void Load() override;
  void Show() override;
  void Hide() override;
  void Open() override;
  void OpeningStep() override { CommonOpeningStep(); }
  void Close() override;
  void ClosingStep() override { HidingClosingStep(); }
  void Animate(bool closing) override;
  bool IsAnimDone() override;
  void Refresh() override;

  void ResetSlides();
  void PlaceSprite(std::int16_t i);
  void UpdatePinDistance();
  void UpdateClubTexts();
  void UpdateClubPicture();
  int PutClubText(CMenuPoly* prim, float x, float y, const char* text, int first, int align, float scale,
                  int fixedOne);

  // The short name of a club index ("1W" ... "SW", "p" the putter); empty outside 0-13.
  static const char* ClubName(int club);
  // The picture kind of a club index: 0-2 wood, 3-12 iron, 13 putter, any other wood.
  static int ClubKindOf(int club);
  // The distance to the pin (metres) and the club's distance (metres) as the pane writes them by the
  // unit options; empty for an unknown unit. A putt uses the putting unit.
  static void FormatPinDistance(char* out, int size, float d, bool putt);
  static void FormatClubDistance(char* out, int size, float d, bool putt);

  TexRecord* m_ClubTex[KINDS] = {};
};

CInpaneCore* InpaneClub_Make();
