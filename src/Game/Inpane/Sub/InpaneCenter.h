#pragma once
// The centre message before a stroke: the player's number and the stroke slide in and out in three
// waves, and on the green the putt-for message either flies in as big letters along a curve from
// the viewer's left or zooms in as a picture. The pane plays the whole timeline from its clock,
// lets any button cut the hold short, and clears its message id when it has run out.
#include <cstdint>

#include "Game/Inpane/InpaneCore.h"
#include "Game/Inpane/Sub/InpaneLetters.h"

class CInpaneCenter : public CInpaneCore {
 public:
  static constexpr int kSprites = 4;
  static constexpr int kPolys = 3;
  static constexpr int kStates = 2;
  enum { SPRITE_PLAYER, SPRITE_TEE, SPRITE_SUFFIX, SPRITE_SHOT };
  enum { POLY_PICTURE, POLY_DIGITS, POLY_LETTERS };
  enum { SUFFIX_ST, SUFFIX_ND, SUFFIX_RD, SUFFIX_TH };

  CInpaneCenter();
  ~CInpaneCenter() override;

  void Load() override;
  void Show() override;
  void Hide() override;
  void Open() override;
  void OpeningStep() override { CommonOpeningStep(); }
  void OpenTick() override;
  void Close() override;
  void ClosingStep() override { MessageClosingStep(); }
  void Animate(bool closing) override;
  bool IsAnimDone() override;
  void Refresh() override;

  void ResetSprite(int i);
  void DrawMessage();
  int PutBigText(CMenuPoly* poly, float x, float y, const char* text, int first, int align, float scale,
                 int fixedOne);
  // A letter at depth Z scaled by 1 + (500 - Z) x 0.002 about the screen centre, as two triangles
  // of the poly from letter q; returns q + 1.
  int PutLetter3D(CMenuPoly* poly, const Vector4& position, const float cell[4], const CColor& colour,
                  float size, int q);
  CColor GetLetterColor(float fade, int kind) const;
  void DrawHeader(const int alpha[3], const float slide[3]);
  void DrawLetters(const LetterRecord* list);
  void DrawPicture(int alpha, float slide);

  // The letter list of a message id (1-4), null for the others.
  static const LetterRecord* Letters(int id);
  // Alpha (0-255) of entry wave k at clock t for hold end T.
  static int WaveAlpha(int t, int T, int k);
  static float WaveSlide(int t, int k, int alpha);
  // The ordinal suffix of stroke n (2 and more): ND, RD or TH.
  static int SuffixOf(int n);
  // The game modes that show the player header.
  static bool ShowsHeader(int mode);

  std::int32_t m_nClock = 0;
  std::int32_t m_nFlyFrames = 30;
  std::int32_t m_nHoldEnd = 40;
  std::int32_t m_bLeaving = 0;
  TexRecord* m_pSuffixTex[4] = {};
  TexRecord* m_pPuttTex[3] = {};
};

CInpaneCore* InpaneCenter_Make();
