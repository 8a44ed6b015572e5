// The test-play question and the hand-over of the edited hole to the round.
#include "HoleEdit/menu/HoleEditTestPlay.h"

#include <cmath>

#include "Game/Overlay/ScreenFade.h"
#include "GameSystem/PlaySe.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/menu/HoleEditMenuCore.h"
#include "HoleEdit/menu/HoleEditPadInput.h"
#include "HoleEdit/scene/HoleEditResource.h"
#include "Menu/Main/MenuText.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace HoleEditTestPlay {

namespace {

using HoleEditPadInput::Pressed;

// Takes the edited hole from the test-play question to the start of the round. Check stores and
// validates the hole and resets the answer; while the question is open, QuestionInput works on
// that answer and Draw shows it. A yes stores the hole again and goes through Request, which flags
// the scene, switches the page and starts the fade. The answer, slide and frame are passed in by
// the caller, so no state is kept here.
constexpr float kWindowX = -128.0f, kWindowY = -40.0f, kWindowWidth = 256.0f;
constexpr float kAnswerY = 40.0f;

TexRecord* Tex(std::int32_t index) {
  HoleEditResource* resource = HoleEditGetServices().resource;
  return resource ? resource->GetTexture(index) : nullptr;
}

}  // namespace

const char* QuestionText() { return "本当にテストプレイしますか？"; }

bool Check(std::uint32_t& errorBits, std::int32_t& yesNo) {
  EditCourseSet* set = EditCourseSet::Get();
  HoleEditData* hole = set ? set->GetCurrentHole() : nullptr;
  if (!hole) {
    // With no current hole the errors for tee and pin are reported, so the caller has a cause to
    // show on this path too.
    errorBits = HOLE_ERROR_NO_TEE | HOLE_ERROR_NO_PIN;
    return false;
  }
  // The set cannot be null here, since the hole was reached through it. The answer is reset only
  // after validation passes; a failed check leaves it alone.
  set->StoreHole(set->m_nCourse, set->m_nHole);
  errorBits = hole->Validate();
  AppLog("hole editor: test play checked, errors 0x%02x\n", errorBits);
  if (errorBits != 0) return false;
  yesNo = 0;
  return true;
}

Answer QuestionInput(HoleEditMenuCore& page, std::int32_t& yesNo) {
  if (Pressed(PAD_CIRCLE)) {
    if (yesNo != 0) return kClose;
    PlaySe(1, 1);
    if (EditCourseSet* set = EditCourseSet::Get()) set->StoreHole(set->m_nCourse, set->m_nHole);
    Request(page);
    return kStarted;
  }
  if (Pressed(PAD_CROSS)) {
    PlaySe(1, 0);
    return kClose;
  }
  if (Pressed(PAD_RIGHT) || Pressed(PAD_LEFT)) {
    // With two answers left and right do the same thing, and a value other than 0 or 1 also
    // returns to 0.
    yesNo = yesNo == 0 ? 1 : 0;
    PlaySe(1, 0);
  }
  return kStay;
}

void Request(HoleEditMenuCore& page) {
  HoleEditServices& services = HoleEditGetServices();
  // The flag and the fade are each optional, and the page switch happens without either.
  if (services.testPlay) *services.testPlay = 1;
  AppLog("hole editor: test play requested\n");
  page.SwitchPage(HOLE_EDIT_PAGE_ENTRY);
  if (ScreenFade* fade = services.fade) {
    fade->SetColor(ScreenFade::FADE_BLACK);
    fade->Start(ScreenFade::FADE_TO_OPAQUE, 30, 0, 0);
  }
}

void Draw(HoleEditMenuCore& page, std::int32_t yesNo, std::int32_t slide, std::int32_t frame) {
  HoleEditMotion motion;
  motion.m_fStart = -400.0f;
  motion.m_fEnd = 0.0f;
  motion.m_nLength = 10;
  // Slide 0 puts the window's left edge at -528, and slide 10 at its resting place of -128.
  motion.Step(slide);
  const float x = kWindowX + motion.m_fPos;
  const std::int32_t alpha = motion.m_nAlpha;
  page.DrawSprite(Tex(11), CColor(255, 255, 255, alpha), x, kWindowY);
  page.DrawSprite(Tex(12), CColor(255, 255, 255, alpha), x, kWindowY + kAnswerY);
  // The pulse runs between 0 and 1 over 60 frames. The highlight below turns that into a quarter
  // to a half of the window's alpha: for 255, 127 at frame 15 and 63 at frame 45.
  const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(frame % 60) / 60.0f * 6.2831855f);
  const bool yes = yesNo == 0;
  page.DrawRect(x + (yes ? 43.0f : 115.0f), kWindowY + kAnswerY, yes ? 38.0f : 55.0f, 16.0f,
                CColor(255, 220, 80, static_cast<std::int32_t>(alpha * 0.5f * (0.5f + 0.5f * pulse))));
  CMenuText* font = HoleEditGetServices().font;
  if (!font) return;
  // The scale is put back at the end, because other drawing uses the same font.
  const float previous = font->SetScale(18.0f);
  font->SetColor(CColor(0.89f, 0.89f, 0.89f, alpha / 255.0f));
  FontBox box{};
  font->MeasureString(QuestionText(), &box, false);
  font->Print(x + (kWindowWidth - box.width) * 0.5f + 320.0f, kWindowY + 16.0f + 224.0f, 0.0f, "%s",
              QuestionText());
  font->SetScale(previous);
}

}  // namespace HoleEditTestPlay
