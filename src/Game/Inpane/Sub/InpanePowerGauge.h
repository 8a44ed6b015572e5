#pragma once
// The power gauge at the bottom of the aiming screen: the power bar over the ground profile along the
// aim with its distance labels and the pin flag, the dial with the tilting stick model and the lie
// band, the swing's stick trail, accuracy mark and shot-kind icon; or, in its reduced form, only the
// carry of the last shot.
#include <cstdint>

#include "Game/Inpane/InpaneCore.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Scene/StateNodes.h"

struct InpaneCarryGlyph {
  char code;
  std::int16_t u, v;
  std::uint8_t width, height;
};

class CInpanePowerGauge : public CInpaneCore {
 public:
  static constexpr int kSprites = 8;
  static constexpr int kPolys = 6;
  static constexpr int kCarryGlyphs = 14;
  enum {
    SPRITE_BACKING,
    SPRITE_LIE_BAND,
    SPRITE_FRAME,
    SPRITE_SCALE,
    SPRITE_DIAL,
    SPRITE_FLAG,
    SPRITE_SHOT_KIND,
    SPRITE_ACCURACY
  };
  enum { POLY_BAR, POLY_LABELS, POLY_PROFILE, POLY_PROFILE_LINE, POLY_CARRY, POLY_TRAIL };

  CInpanePowerGauge();
  ~CInpanePowerGauge() override;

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
  void SetCarryOnly(bool carryOnly) override { m_bCarryOnly = carryOnly ? 1 : 0; }

  void PlaceSprites();
  void UpdateLieBand();
  void UpdateCarry();
  void UpdatePowerBar();
  void UpdateProfile();
  void UpdateScaleLabels();
  void UpdateStick();
  void UpdateAccuracyMark();
  void UpdateShotKindIcon();
  void UpdateStickTrail();
  // Lays text out in the carry font from quad `first` (align 0 left, 1 centred, 2 right); characters
  // outside the font are skipped. Returns the quads used, which the poly then draws.
  int PutCarryText(CMenuPoly* poly, float x, float y, const char* text, int first, int align, float scale,
                   bool fixedOne);

  // The carry text and a distance label as the unit options format them; empty for an unknown unit.
  static void FormatCarry(char* out, int size, float metres, bool putt);
  static void FormatLabel(char* out, int size, float metres, bool putt);
  // The flag's alpha for the pin's yaw off the aim, in degrees: full to 20, none from 40.
  static float FlagAlpha(float degreesOff);
  // The display modes in which the pane shows nothing.
  static bool IsHiddenMode(int mode);

  CDepthStateNode m_FrontNode;
  CModelNodeEx m_StickModel;
  COffsetNode m_StickOffset;
  COffsetNode m_StickOffset2;
  CLightNode m_StickLight;
  std::uint8_t m_bCarryOnly = 0;
  TexRecord* m_pShotKindTex[4] = {};
  TexRecord* m_pAccuracyTex[5] = {};
  std::int32_t m_nAccuracyPop = 0;

 private:
  void ResetItems();
};

// The creation table's maker.
CInpaneCore* InpanePowerGauge_Make();

extern const InpaneCarryGlyph kCarryGlyph[CInpanePowerGauge::kCarryGlyphs];
