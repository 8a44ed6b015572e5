// The validation messages of a hole that cannot be played.
#include "HoleEdit/menu/HoleEditErrorWindow.h"

#include "GameSystem/PlaySe.h"
#include "HoleEdit/menu/HoleEditMenuCore.h"
#include "HoleEdit/menu/HoleEditPadInput.h"
#include "HoleEdit/scene/HoleEditResource.h"
#include "Menu/Main/MenuText.h"

namespace HoleEditErrorWindow {

namespace {

// Turns a set of validation error bits into a few lines of text and draws them in a window that
// slides in from the right. A bit's number is its index in the message table, and the group table
// refers to messages by the same numbers. Draw asks Lines for the text on each call, then centres
// and prints it; CloseInput only reports the closing press and leaves the page to act on it.
const char* const kMessages[8] = {
    "ティー位置が設定されていません",           "ティー位置がティーグラウンド上にありません",
    "カップ位置が設定されていません",           "カップ位置がグリーン上にありません",
    "カップ位置がグリーンエッジから近すぎます", "ポリゴン数が多すぎます。",
    "ティーの周りの起伏が激しすぎます。",       "ティーの近くには木を置かないでください。",
};

// Each group gives at most its first set bit.
const std::int32_t kGroups[5][3] = {{0, 1, -1}, {2, 3, 4}, {5, -1, -1}, {6, -1, -1}, {7, -1, -1}};

constexpr float kWindowX = -256.0f, kWindowY = -64.0f, kWindowWidth = 512.0f;

}  // namespace

const char* Message(std::int32_t bit) { return bit >= 0 && bit < 8 ? kMessages[bit] : ""; }

// Bits 0, 1 and 3 (0x0B) give two lines: message 0 from the first group, where bit 1 is passed
// over, and message 3 from the second. Five groups can report but only four lines fit, so a fifth
// is counted without being stored and the result is cut to kMaxLines.
std::int32_t Lines(std::uint32_t bits, const char* lines[kMaxLines]) {
  std::int32_t count = 0;
  for (const auto& group : kGroups) {
    for (std::int32_t bit : group) {
      if (bit < 0 || !(bits >> bit & 1u)) continue;
      if (count < kMaxLines) lines[count] = kMessages[bit];
      ++count;
      break;
    }
  }
  return count < kMaxLines ? count : kMaxLines;
}

bool CloseInput() {
  if (!HoleEditPadInput::Pressed(PAD_CROSS) && !HoleEditPadInput::Pressed(PAD_CIRCLE)) return false;
  PlaySe(1, 0);
  return true;
}

void Draw(HoleEditMenuCore& page, std::uint32_t bits, std::int32_t slide) {
  HoleEditMotion motion;
  // Slide 0 puts the window 400 to the right with alpha 0; slide 10 puts it at kWindowX with alpha
  // 255.
  motion.m_fStart = 400.0f;
  motion.m_fEnd = 0.0f;
  motion.m_nLength = 10;
  motion.Step(slide);
  const float x = kWindowX + motion.m_fPos;
  const std::int32_t alpha = motion.m_nAlpha;
  HoleEditResource* resource = HoleEditGetServices().resource;
  page.DrawSprite(resource ? resource->GetTexture(14) : nullptr, CColor(255, 255, 255, alpha), x, kWindowY);
  CMenuText* font = HoleEditGetServices().font;
  if (!font) return;
  const char* lines[kMaxLines] = {};
  const std::int32_t count = Lines(bits, lines);
  const float previous = font->SetScale(16.0f);
  font->SetColor(CColor(0.89f, 0.89f, 0.89f, alpha / 255.0f));
  // The block stands centred in the window: raised for two and three lines.
  const float raise = count == 2 ? 10.0f : count == 3 ? 18.0f : 0.0f;
  for (std::int32_t i = 0; i < count; ++i) {
    FontBox box{};
    font->MeasureString(lines[i], &box, false);
    // Print takes screen coordinates, so 320 and 224 are added here; DrawSprite adds them itself.
    font->Print(x + (kWindowWidth - box.width) * 0.5f + 320.0f, kWindowY + 52.0f - raise + i * 20.0f + 224.0f,
                0.0f, "%s", lines[i]);
  }
  font->SetScale(previous);
}

}  // namespace HoleEditErrorWindow
