// The growth editor's state shared by both set-up screens.
#include "Game/Growth/CharSetupModel.h"

#include <algorithm>

#include "Game/GameData/GameState.h"
#include "Game/GameData/GolferParam.h"

namespace {
// Holds the numbers behind the growth editor and moves them on a frame at a time, without drawing
// or reading keys. Open starts a visit; Calc then fills the shot values and icons, which Open
// leaves as they were, so it has to run before the first draw. MoveCursor and Explain arm picture
// tweens through ArmPicture, and StepPictures plays them out on the shared per-column arrays.
constexpr int kMarkerFade = 60;
}

CharSetupModel::CharSetupModel() { m_Fader.Set(kMarkerFade, CColor(192, 128, 128, 128), CColor(0, 0, 0, 0)); }

void CharSetupModel::Open(const CSaveData& save, int golfer) {
  m_Growth.Read(save, golfer);
  m_nCursor = m_nPrevious = 0;
  m_Fader.m_nStep = 0;
  for (int c = 0; c < kColumns; ++c) {
    m_afScale[c] = m_afStartScale[c] = 0.0f;
    m_afTween[c][0] = m_afTween[c][1] = 0.0f;
    m_aucShrink[c] = 0;
    m_abPicture[c] = 0;
  }
  m_bExplain = 0;
  m_bPrompt = 0;
  m_ucChoice = 0;
  m_nBlink = 0;
}

void CharSetupModel::Tick() {
  m_nBlink = (m_nBlink + 1) % 60;
  m_Fader.Step();
}

void CharSetupModel::MoveCursor(int step) {
  m_nPrevious = m_nCursor;
  // Only the sign of step counts, and 0 goes forward. Adding kColumns first keeps the sum from
  // going negative: from column 0 a step back gives (0 + 7 - 1) % 7 = 6.
  m_nCursor = static_cast<std::int16_t>((m_nCursor + kColumns + (step < 0 ? -1 : 1)) % kColumns);
  m_Fader.m_nStep = 0;
  if (m_bExplain) ArmPicture(m_nPrevious, true);
}

// Only the armed column stays visible. The tween starts from the present scale, so a picture
// reversed halfway does not jump.
void CharSetupModel::ArmPicture(int column, bool shrink) {
  for (std::uint8_t& shown : m_abPicture) shown = 0;
  m_abPicture[column] = 1;
  m_afStartScale[column] = m_afScale[column];
  m_afTween[column][0] = m_afTween[column][1] = float(kPictureFrames);
  m_aucShrink[column] = shrink ? 1 : 0;
}

void CharSetupModel::Explain(bool held) {
  m_bExplain = held ? 1 : 0;
  ArmPicture(m_nCursor, !held);
}

void CharSetupModel::OpenPrompt() {
  m_bPrompt = 1;
  m_nBlink = 0;
}

void CharSetupModel::ClosePrompt() {
  m_bPrompt = 0;
  m_ucChoice = 0;
}

void CharSetupModel::ToggleChoice() {
  m_ucChoice = static_cast<std::uint8_t>(1 - m_ucChoice);
  m_nBlink = 0;
}

void CharSetupModel::Calc(CSaveData& save, const CPlayerState* player, bool followPoints) {
  m_Growth.CalcParams(save, player ? player->m_asItem : nullptr, &m_Plain, &m_WithItems, followPoints);
  // The icons show what the equipped items make of the golfer's curve and height: the draw, fade and
  // straight accessories replace the curve, the high, low and mid ones the height.
  m_nDirIcon = CharSetup_DirIcon(player ? player->CalcParamWithItems(PARAM_NATURAL_CURVE) : 0);
  m_nHeightIcon = CharSetup_HeightIcon(player ? player->CalcHeightParam() : 100);
}

void CharSetupModel::StepPictures() {
  for (int c = 0; c < kColumns; ++c) {
    float& remaining = m_afTween[c][0];
    if (remaining <= 0.0f) continue;
    const float duration = m_afTween[c][1];
    // Each step covers a sixth of the way from the start scale: growing from 0.4 adds 0.1 a frame
    // and reaches 1 after six. The clamp keeps rounding inside 0 to 1.
    m_afScale[c] += m_aucShrink[c] ? -m_afStartScale[c] / duration : (1.0f - m_afStartScale[c]) / duration;
    m_afScale[c] = std::clamp(m_afScale[c], 0.0f, 1.0f);
    remaining -= 1.0f;
    if (remaining <= 0.0f && m_aucShrink[c]) m_abPicture[c] = 0;
  }
}

int CharSetup_DirIcon(int curve) {
  const int sign = ClassifySign(curve);
  return sign == 0 ? CharSetupModel::kDirR : sign == 1 ? CharSetupModel::kDirS : CharSetupModel::kDirL;
}

int CharSetup_HeightIcon(int height) {
  const int cls = ClassifyPercent(height);
  return cls == 0 ? CharSetupModel::kHigh : cls == 1 ? CharSetupModel::kMid : CharSetupModel::kLow;
}
