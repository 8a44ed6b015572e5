#pragma once
// The outcome in big letters: the score name at the hole-out, penalties, match and team results and
// mission verdicts fly into the middle of the screen one after the other; after a rest they rise,
// wobble and fly out, or tumble down, and the pane clears its message id.
#include <cstdint>

#include "Game/Inpane/InpaneCore.h"
#include "Game/Inpane/Sub/InpaneLetters.h"

struct ResultLetterMotion {
  float fallSpeed;
  float fallDistance;
  Vector4 spinRate;
  Vector4 spinAngle;
};

class CInpaneResult : public CInpaneCore {
 public:
  static constexpr int kMotions = 16;
  static constexpr int kOverPar = 30;

  CInpaneResult();
  ~CInpaneResult() override;

  void Load() override;
  void Show() override;
  void Hide() override;
  void Open() override;
  void OpeningStep() override { CommonOpeningStep(); }
  void OpenTick() override { ++m_nClock; }
  void Close() override;
  void ClosingStep() override { MessageClosingStep(); }
  void Animate(bool closing) override;
  bool IsAnimDone() override;
  void Refresh() override;

  void DrawLetters();
  // Corners TL, TR, BL, BR (centre-origin); a quad wholly off the screen is skipped and gives its
  // triangles to the next letter. Returns the next letter index.
  int PutLetterQuad(CMenuPoly* poly, const Vector4 corners[4], const float cell[4], const CColor& colour,
                    int q);
  CColor GetLetterColor(float fade, int kind) const;
  // The letter list of the current message (the over-par text from the pane's own list).
  const LetterRecord* Letters() const;
  // Builds the over-par text for N strokes over par (held within 0-99) into the pane's list.
  void BuildOverPar(int n);

  std::int32_t m_nClock = 0;
  std::int32_t m_nFlyFrames = 30;
  std::int32_t m_nHoldEnd = 0;
  std::int32_t m_nEndFrame = -1;
  std::int32_t m_nPhase = 0;
  float m_fLetterScale = 1.0f;
  ResultLetterMotion m_Motion[kMotions] = {};
  LetterRecord m_OverPar[4] = {};

 private:
  void ApplyRest(int id, int i, float w, float h, float s0, Vector4 corners[4]);
};

CInpaneCore* InpaneResult_Make();
