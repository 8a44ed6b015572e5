// The menu screen base.
#include "MainMenu/Main/MenuScreen.h"

#include "Lib/Utillty/PadManager.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Other/MenuCoreThread.h"

namespace {

// Runs a screen frame by frame: Exec picks the step by m_nPhase, which the steps themselves
// advance, and then draws. A leaving screen calls StartMenu for the next id and polls IsMenuReady.
// Key repeat works on one delay per screen, shared by its keys and controllers: PadRepeat tests
// and arms it, and one PadRepeatTick after the tests counts it down.
const std::uint8_t kColors[CMenuScreen::kColorCount][4] = {
    {38, 38, 38, 255},    {38, 38, 38, 0},      {217, 217, 217, 255}, {217, 217, 217, 0},  {0, 0, 0, 153},
    {194, 17, 20, 217},   {29, 125, 180, 217},  {24, 145, 80, 217},   {140, 22, 135, 217}, {237, 72, 34, 217},
    {194, 17, 20, 217},   {29, 125, 180, 217},  {24, 145, 80, 217},   {140, 22, 135, 217}, {237, 72, 34, 217},
    {255, 255, 255, 255}, {166, 166, 166, 255},
};

// The stick's direction of each direction button, tested while the button is up.
constexpr int kStickButton[4] = {22, 23, 20, 21};

}  // namespace

CMenuScreen::CMenuScreen() { Reset(); }

void CMenuScreen::Reset() {
  m_nCurrent = 0;
  m_nPrevious = -1;
  m_nCursor3 = 0;
  m_anCursorWord[0] = m_anCursorWord[1] = 0;
  m_bEnd = 0;
  m_nRepeatDelay = 0;
  m_nFrame = 0;
  m_bKeySeen = 0;
  m_nPhase = 0;
  for (int i = 0; i < kColorCount; ++i)
    m_aColor[i] = CColor(int(kColors[i][0]), int(kColors[i][1]), int(kColors[i][2]), int(kColors[i][3]));
}

// Once m_bEnd is set EndStep no longer runs, but Draw still does; that is where a finished screen
// waits for the next one and switches to it.
void CMenuScreen::Exec() {
  if (m_nPhase == 0)
    StartStep();
  else if (m_nPhase == 1)
    MainStep();
  else if (!m_bEnd)
    EndStep();
  Draw();
}

void CMenuScreen::StartMenu(std::int32_t id) {
  if (!MenuScreenExists(id)) {
    char name[CMenuCoreThread::kNameSize];
    // An id without archive asks the loader for nothing; its screen is made when it is switched to.
    if (MenuLoader && MenuGetArchiveName(id, name, sizeof name))
      MenuLoader->Request(MENU_LOAD_SCREEN, name, id);
    m_nRequestedId = id;
  } else if (MenuLoader) {
    // Nothing needs loading, but IsMenuReady also asks for a done loader.
    MenuLoader->SetDone(1);
  }
}

bool CMenuScreen::IsMenuReady(std::int32_t id) {
  if (id < 0) return true;
  if (!MenuLoader) return MenuScreenExists(id);
  return MenuLoader->IsDone() && MenuLoader->Mode() == MENU_LOAD_IDLE && MenuScreenExists(id);
}

bool CMenuScreen::PadRepeat(int controller, int button, int single, int firstDelay, int repeatDelay) {
  if (controller < 0 || controller >= 8 || button < 0 || button >= PAD_BUTTON_COUNT + 8) return false;
  const CPad& pad = g_PadManager.pads[controller];
  std::int32_t n = PadHeldFrames(pad, button);
  if (single) {
    if (n != 1) return false;
    m_bKeySeen = 1;
    return true;
  }
  if (button < 4 && n < 1) n = PadHeldFrames(pad, kStickButton[button]);
  if (n < 1) return false;
  // Marked even while the delay runs, or PadRepeatTick would clear the delay and a held key would
  // answer on the next frame.
  m_bKeySeen = 1;
  if (m_nRepeatDelay > 0) return false;
  // With delays of 24 and 6 a held key answers on its frames 1, 25, 31 and 37, as the tick of the
  // same frame already takes 24 to 23.
  m_nRepeatDelay = n == 1 ? firstDelay : repeatDelay;
  return true;
}

void CMenuScreen::PadRepeatTick(int hold) {
  if (!m_bKeySeen && hold == 0)
    m_nRepeatDelay = 0;
  else
    --m_nRepeatDelay;
  m_bKeySeen = 0;
}

bool MenuPad_IsActive(int controller) {
  if (controller < 0 || controller >= 8) return false;
  return g_PadManager.pads[controller].IsReady() && MenuPadEnable[controller] != 0;
}
