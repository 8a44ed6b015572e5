// The script interpreter of the episode core: one frame of the run state, the commands, the text
// pages and choices, the actors' animation queue.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "GameSystem/VoiceQueue.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/PackDir.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Utillty/PadManager.h"
#include "Scenario/Episode/ScenarioCore.h"
#include "Scenario/ScenarioForm.h"
#include "Scenario/ScenarioModel.h"
#include "Scenario/ScenarioWorld.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

// Degrees to radians: command 21 gives its angles in degrees, so 90 becomes about 1.5708.
constexpr float kDegree = 0.017453292f;
// Scripts that jump about without waiting end their frame here, so one frame always ends.
constexpr int kCommandsPerFrame = 4096;

// Held-frame counter of a button on the first controller: 1 on the frame after the press.
bool Pressed(int button) { return g_PadManager.pads[0].buttons[button] == 1; }

}  // namespace

// Only windows whose text was switched on by command 8 are asked, so a window without active text
// cannot hold the script up. Both the command loop and the frame wait depend on this.
bool CScenarioEpisode::Ready() const {
  for (const CMessageWindow& w : m_Window) {
    if (w.m_bTextActive && !w.IsTextDone()) return false;
  }
  return true;
}

void CScenarioEpisode::Se(int bank, int sound) {
  if (g_pScenarioForm) g_pScenarioForm->PlaySe(bank, sound);
}

void CScenarioEpisode::StopEpisodeBank() {
  if (!g_pScenarioForm) return;
  g_pScenarioForm->StopSe(2);
  g_pScenarioForm->ReleaseSe(2);
}

// The order fixes what a command can affect in its own frame. AnimationStep comes before the
// commands, so an animation asked for by command 24 or 26 starts on the next frame. The windows
// and the fade are stepped after them, so they already work with what the commands of this frame
// have set.
void CScenarioEpisode::RunScript() {
  if (m_pWorld) m_pWorld->Update();
  for (int slot = 0; slot < kAnimSlots; ++slot) {
    if (CScenarioModel* model = m_pModel[slot]) {
      model->ApplyFrame();
      model->SetMode(2);
    }
  }
  AnimationStep();
  // The count is a member and is cleared only here, because StepState and RunCommands can call
  // each other within a frame; a local counter would start again at each nested call.
  m_nFrameCommands = 0;
  StepState();
  for (CMessageWindow& w : m_Window) w.Update();
  FadeStep();
}

// Takes one step in the current run state. RunCommands calls it again when a command changes the
// state, so a new wait, page or choice gets its first step in the same frame.
void CScenarioEpisode::StepState() {
  switch (m_nRunState) {
    case kRunStart:
      m_nRunState = kRunCommands;
      [[fallthrough]];
    case kRunCommands:
      if (Ready()) RunCommands();
      break;
    // Time passes only while all active text is typed out and no window is moving. With command 2
    // and "3" the count reaches 1 in the command's own frame and 3 two frames later; the commands
    // go on in the frame after that. A count of zero or less still ends the frame.
    case kRunWait: {
      bool idle = Ready();
      for (const CMessageWindow& w : m_Window) idle = idle && !w.IsAnimating();
      if (idle) {
        if (m_nWaitCount < m_nWaitFrames) ++m_nWaitCount;
        if (m_nWaitCount >= m_nWaitFrames) m_nRunState = kRunCommands;
      }
      break;
    }
    // Reading takes two presses if the page is still typing: the first completes the text, the
    // second dismisses it. Pressed is true for a single frame, so holding the button does not do
    // both.
    case kRunRead: {
      CMessageWindow& w = m_Window[m_nWindow];
      if (!w.IsTextDone()) {
        if (Pressed(PAD_CIRCLE)) {
          w.SkipText();
          Se(1, 1);
        }
      } else {
        w.m_bCursor = 1;
        if (Pressed(PAD_CIRCLE)) {
          w.m_bCursor = 0;
          Se(1, 1);
          StopEpisodeBank();
          // The commands go on in the next frame, since this branch does not call RunCommands.
          m_nRunState = kRunCommands;
        }
      }
      break;
    }
    case kRunChoice: {
      CMessageWindow& w = m_Window[m_nWindow];
      if (Pressed(PAD_CIRCLE)) {
        // The state is changed before RunCommands, because the commands may set a new one, such as
        // a wait, which a later assignment would overwrite.
        m_nRunState = kRunCommands;
        // The choice is stored before the commands go on, so that a command 11 straight after the
        // options can already branch on it. A variable outside the range drops the result.
        if (m_nChoiceVar >= 0 && m_nChoiceVar < kVars) m_nVar[m_nChoiceVar] = w.m_nSelected;
        Se(1, 1);
        RunCommands();
      } else if (Pressed(PAD_UP)) {
        w.SelectPrevious();
        Se(1, 0);
        StopEpisodeBank();
      } else if (Pressed(PAD_DOWN)) {
        w.SelectNext();
        Se(1, 0);
      }
      break;
    }
    case kRunEnd:
      // Reached in the frame after the script ended, as ending the script stops the command loop
      // without stepping the new state.
      m_bFinished = 1;
      break;
    default:
      break;
  }
}

// Runs commands until one waits, ends the frame or changes the run state. A waiting command leaves
// m_nCmd where it is and is executed again from its start in the next frame.
void CScenarioEpisode::RunCommands() {
  for (;;) {
    const ScriptCommand* cmd = Command();
    if (!cmd) {
      // A script that runs past its last command (or has none) ends as command 33 would.
      m_nRunState = kRunEnd;
      return;
    }
    // The command over the limit has not run yet and m_nCmd still points at it, so the next frame
    // goes on from there without losing anything.
    if (++m_nFrameCommands > kCommandsPerFrame) return;
    // A run of text lines is taken as one page of up to eight. A further line directly after them
    // begins a new page in the same window, so a command 1 has to stand between pages that are to
    // be read.
    if (cmd->id == kScriptTextLine) {
      TextPage();
      continue;
    }
    const Flow flow = Execute(*cmd);
    if (flow == Flow::kWait) return;
    if (flow == Flow::kEndFrame) return;
    if (flow == Flow::kState) {
      // This may lead back into RunCommands when a choice is confirmed at once; the shared
      // m_nFrameCommands keeps that nesting bounded.
      StepState();
      return;
    }
  }
}

// Moves m_nCmd onto the label command itself, so callers advance once more to pass it. The text
// has to match exactly, and without a match m_nCmd is left unchanged.
bool CScenarioEpisode::FindLabel(const char* label) {
  bool found = false;
  const int n = CommandCount();
  for (int i = 0; i < n; ++i) {
    const ScriptCommand& c = m_pHeader->commands[i];
    if (c.id == 14 && c.text == label) {
      // The last matching label wins.
      m_nCmd = i;
      found = true;
    }
  }
  return found;
}

// Arguments are parsed from the command's text over preset defaults, which stay in place when the
// text is short. A command returns kWait before it changes anything or advances, because it will
// be executed again from the start; the others move m_nCmd themselves, except where the script
// ends.
CScenarioEpisode::Flow CScenarioEpisode::Execute(const ScriptCommand& cmd) {
  const char* text = cmd.text.c_str();
  switch (cmd.id) {
    case 1:
      m_nRunState = kRunRead;
      Advance();
      return Flow::kState;
    case 2: {
      int frames = 0;
      std::sscanf(text, "%d", &frames);
      m_nWaitFrames = frames;
      m_nWaitCount = 0;
      m_nRunState = kRunWait;
      Advance();
      return Flow::kState;
    }
    case 3:
      if (m_nReturn < kReturns) {
        m_pReturn[m_nReturn++] = m_nCmd + 1;
      } else {
        AppLog("scenario: the return stack is full; command 3 is refused\n");
      }
      Advance();
      return Flow::kContinue;
    case 4:
      if (m_nReturn == 0) {
        // Nothing to return to: the script ends here.
        m_nRunState = kRunEnd;
        return Flow::kEndFrame;
      }
      // The saved index is already the command to go on with, so no Advance follows; one would
      // skip a command.
      m_nCmd = m_pReturn[--m_nReturn];
      return Flow::kContinue;
    case 5: {
      char letter = 0;
      int var = -1, count = 0;
      // With "M[3],2" the variable is 3 and the option count 2; the letter is read only to get
      // past it.
      std::sscanf(text, "%c[%d],%d", &letter, &var, &count);
      // Choice reads the option lines from the current command onwards, so command 5 itself has to
      // be passed first.
      Advance();
      Choice(var, count);
      m_nChoiceVar = static_cast<std::int16_t>(var);
      m_nRunState = kRunChoice;
      return Flow::kState;
    }
    case 6:
    case 7: {
      int w = -1;
      std::sscanf(text, "%d", &w);
      if (CMessageWindow* win = Window(w)) {
        // A window in motion is left to finish, since Open would restart its timer and offset
        // halfway.
        if (win->IsAnimating()) return Flow::kWait;
        // Closing a window makes it current too, so the next page lands in it.
        m_nWindow = w;
        win->Open(cmd.id == 6 ? 1 : 0);
      }
      Advance();
      return Flow::kContinue;
    }
    case 8: {
      int w = -1, s = -1, p = -1, x = 0, y = 0;
      const int got = std::sscanf(text, "%d,%d,%d,%d,%d", &w, &s, &p, &x, &y);
      // A window of -1 means the current one. Negative style and plate values keep what the window
      // has, and the position changes only when all five numbers were given.
      CMessageWindow* win = w == -1 ? Window(m_nWindow) : Window(w);
      if (win) {
        if (win->IsAnimating()) return Flow::kWait;
        if (w >= 0) m_nWindow = w;
        if (s >= 0) win->m_nStyle = static_cast<std::uint16_t>(s);
        if (p >= 0) win->m_nPlate = static_cast<std::int16_t>(p);
        // Script positions count from the top left of a 640 by 448 screen, window positions from
        // its centre: 100,300 becomes -220,76.
        if (got >= 5) win->m_vPos = {static_cast<float>(x) - 320.0f, static_cast<float>(y) - 224.0f};
        win->m_bTextActive = 1;
        win->m_nTyping = 0;
      }
      Advance();
      return Flow::kContinue;
    }
    case 9: {
      int w = -1, x = 0, y = 0;
      std::sscanf(text, "%d,%d,%d", &w, &x, &y);
      if (CMessageWindow* win = Window(w)) {
        if (win->IsAnimating()) return Flow::kWait;
        win->m_vPos = {static_cast<float>(x) - 320.0f, static_cast<float>(y) - 224.0f};
      }
      Advance();
      return Flow::kContinue;
    }
    case 10: {
      int w = -1, x = 0, y = 0, k = 0, n = 0, extra = 0;
      std::sscanf(text, "%d,%d,%d,%d,%d,%d", &w, &x, &y, &k, &n, &extra);
      if (CMessageWindow* win = Window(w)) {
        if (win->IsAnimating()) return Flow::kWait;
        // This only prepares a move. The window plays it when command 6 or 7 next opens or closes
        // it, and resetting m_fAnimFrame here is what lets the move run from its beginning.
        win->m_vTarget = {static_cast<float>(x) - 320.0f, static_cast<float>(y) - 224.0f};
        win->m_nAnimKind = static_cast<std::int16_t>(k >= 0 && k <= 2 ? k : 0);
        win->m_fAnimFrame = 0.0f;
        win->m_fAnimFrames = static_cast<float>(n);
        win->m_fExtra = static_cast<float>(extra);
      }
      Advance();
      return Flow::kContinue;
    }
    case 11:
      Switch();
      return Flow::kContinue;
    // These do nothing but end the frame. Command 12 gets here only when Switch has not consumed
    // it as part of a case list.
    case 12:
    case 16:
    case 29:
    case 30:
      Advance();
      return Flow::kEndFrame;
    case 13: {
      Advance();
      FindLabel(CustomIsMan() ? "MAN" : "WOMAN");
      Advance();
      return Flow::kContinue;
    }
    case 14:
      Advance();
      return Flow::kContinue;
    // A jump to an unknown label is not an error: the script goes on with the command after it.
    case 15: {
      const std::string label = cmd.text;
      if (!FindLabel(label.c_str())) {
        Advance();
        return Flow::kContinue;
      }
      Advance();
      return Flow::kContinue;
    }
    case 17:
      Assign(text);
      Advance();
      return Flow::kEndFrame;
    case 18: {
      int n = -1;
      std::sscanf(text, "%d", &n);
      // Empty text leaves -1, which CameraPath takes as the request to release the camera path.
      CameraPath(n);
      Advance();
      return Flow::kContinue;
    }
    case 19:
      if (!CameraDone()) return Flow::kWait;
      Advance();
      return Flow::kContinue;
    case 20:
    case 21: {
      int slot = -1;
      float v[3] = {};
      std::sscanf(text, "%d,%f,%f,%f", &slot, &v[0], &v[1], &v[2]);
      if (CScenarioModel* a = Actor(slot)) {
        if (cmd.id == 20) {
          a->m_vTranslation = {v[0], v[1], v[2], 1.0f};
        } else {
          a->m_vRotation = {v[0] * kDegree, v[1] * kDegree, v[2] * kDegree, 1.0f};
          a->m_bRotationSet = 1;
        }
        a->RebuildTransform();
      }
      Advance();
      return Flow::kContinue;
    }
    case 22: {
      int slot = -1, p = -1;
      std::sscanf(text, "%d,%d", &slot, &p);
      if (CScenarioModel* a = Actor(slot)) {
        // The index has to be set first, as the position and rotation copied below belong to it.
        // The stored rotation is used as it is, without the degree conversion of command 21.
        a->SetPositionIndex(p);
        a->m_vTranslation = a->m_vPos;
        a->m_vTranslation.w = 1.0f;
        a->m_vRotation = a->m_vRot;
        a->m_bRotationSet = 1;
        a->RebuildTransform();
      }
      Advance();
      return Flow::kContinue;
    }
    case 23: {
      int slot = -1, on = 0;
      std::sscanf(text, "%d,%d", &slot, &on);
      if (CScenarioModel* a = Actor(slot)) a->SetShown(on != 0 ? 1 : 0);
      Advance();
      return Flow::kContinue;
    }
    case 24:
    case 26: {
      int slot = -1, anim = -1, loops = 0;
      std::sscanf(text, "%d,%d,%d", &slot, &anim, &loops);
      // Animation records exist for slots 0-4 only.
      if (slot >= 0 && slot < kAnimSlots) {
        // Command 24 interrupts whatever the actor is playing, while 26 waits for it to end. Only
        // 24 sets the loop count, so a queued animation starts with the count last given for its
        // slot.
        if (cmd.id == 24) {
          m_Anim[slot].nPlay = static_cast<std::int16_t>(anim);
          m_Anim[slot].nLoops = static_cast<std::int16_t>(loops);
        } else {
          m_Anim[slot].nNext = static_cast<std::int16_t>(anim);
        }
      }
      Advance();
      return Flow::kContinue;
    }
    case 25: {
      int slot = -1;
      std::sscanf(text, "%d", &slot);
      // A slot without an actor counts as done, so the script cannot hang on it.
      if (!ActorDone(slot)) return Flow::kWait;
      Advance();
      return Flow::kContinue;
    }
    case 27: {
      int n = 0;
      std::sscanf(text, "%d", &n);
      PlayVoice(n + 26);
      Advance();
      return Flow::kContinue;
    }
    case 28: {
      int n = 0;
      std::sscanf(text, "%d", &n);
      if (g_pScenarioForm) {
        // The form holds one request at a time and -1 marks the place as free. Waiting here keeps
        // a second sound from overwriting one that has not been taken yet.
        if (g_pScenarioForm->m_nSeRequest != -1) return Flow::kWait;
        g_pScenarioForm->m_nSeRequest = n;
      }
      Advance();
      return Flow::kContinue;
    }
    case 31: {
      int n = 0;
      std::sscanf(text, "%d", &n);
      if (m_pWorld) m_pWorld->SetEnvironment(n);
      Advance();
      return Flow::kContinue;
    }
    case 32: {
      int mode = 0, frames = 0, alpha = 0;
      unsigned colour = 0;
      std::sscanf(text, "%d,%d,%x,%d", &mode, &frames, &colour, &alpha);
      // Both ends get the same colour, so only the alpha changes. Mode 0 goes from opaque to clear
      // and mode 1 the other way; mode 2 keeps the start alpha as it stands and goes to the given
      // one, of which only the low byte counts, so 300 becomes 44.
      m_nFadeFrom = m_nFadeTo = colour;
      if (mode == 0) {
        m_nFadeFromAlpha = 255;
        m_nFadeToAlpha = 0;
      } else if (mode == 1) {
        m_nFadeFromAlpha = 0;
        m_nFadeToAlpha = 255;
      } else if (mode == 2) {
        m_nFadeToAlpha = static_cast<std::uint32_t>(alpha) & 0xFFu;
      }
      m_fFadeCount = 0.0f;
      m_fFadeFrames = static_cast<float>(frames);
      Advance();
      return Flow::kContinue;
    }
    case 33:
      m_nRunState = kRunEnd;
      return Flow::kEndFrame;
    // Unknown commands are passed over, one per frame.
    default:
      Advance();
      return Flow::kEndFrame;
  }
}

// Fills the current window with the next text lines. The window gets pointers into the script or
// into m_szSubst, not copies, so both have to stay in place while the page is shown.
void CScenarioEpisode::TextPage() {
  CMessageWindow& w = m_Window[m_nWindow];
  w.m_nShown = 0;
  w.m_nLine = 0;
  // Each page hands out the four name buffers from the first again. A fifth line with the mark is
  // shown as written.
  m_nSubst = 0;
  int k = 0;
  for (; k < 8; ++k) {
    const ScriptCommand* cmd = Command();
    if (!cmd || cmd->id != kScriptTextLine) break;
    const char* t = cmd->text.c_str();
    const char* mark = std::strstr(t, "$name$");
    // Only the first mark in a line is replaced. "Hi, $name$!" is split into "Hi, " and "!", the 6
    // being the length of the mark.
    if (mark && m_nSubst <= 3) {
      char* out = m_szSubst[m_nSubst];
      std::memset(out, 0, sizeof m_szSubst[0]);
      const std::string prefix(t, static_cast<std::size_t>(mark - t));
      // The line stays within its 64 bytes.
      std::snprintf(out, sizeof m_szSubst[0], "%s%s%s\n", prefix.c_str(), m_szName, mark + 6);
      w.m_pLine[k] = out;
      ++m_nSubst;
    } else {
      w.m_pLine[k] = t;
    }
    w.m_bChoice[k] = 0;
    w.m_nTyping = 0;
    Advance();
  }
  for (; k < 8; ++k) {
    // A null line is what tells the window that its page ends, so leftovers of a longer page must
    // be cleared.
    w.m_pLine[k] = nullptr;
    w.m_bChoice[k] = 0;
  }
  w.FitText(true, 18.0f, 18.0f);
}

// Takes the option lines that follow command 5 into the current window. Eight is the size of the
// window's line arrays, hence the limit.
void CScenarioEpisode::Choice(int /*var*/, int count) {
  CMessageWindow& w = m_Window[m_nWindow];
  if (count < 0) count = 0;
  if (count > 8) count = 8;
  w.m_nStyle = CMessageWindow::kStyleChoice;
  w.m_nShown = 0;
  w.m_nSelected = 0;
  // For a choice m_nLine holds the number of rows rather than the line being typed. The entry at
  // that index is null, or the index is 8, so the text counts as done and nothing is typed.
  w.m_nLine = static_cast<std::int16_t>(count);
  int k = 0;
  for (; k < count; ++k) {
    const ScriptCommand* cmd = Command();
    if (!cmd || cmd->id != kScriptTextLine) break;
    w.m_pLine[k] = cmd->text.c_str();
    w.m_bChoice[k] = 1;
    w.m_nTyping = 0;
    Advance();
  }
  for (; k < 8; ++k) {
    w.m_pLine[k] = nullptr;
    w.m_bChoice[k] = 0;
  }
  // The size is kept and only the rectangle follows the window's position.
  w.FitText(false, 18.0f, 18.0f);
}

// Command 11 names a variable, as in "M[2]", and the commands 12 after it each hold a value and a
// label, as in "1,LEFT". The first case with the variable's value decides.
void CScenarioEpisode::Switch() {
  char letter = 0;
  int v = -1;
  std::sscanf(Command()->text.c_str(), "%c[%d]", &letter, &v);
  Advance();
  const std::int16_t value = v >= 0 && v < kVars ? m_nVar[v] : 0;
  // An invalid variable reads as 0 above, so this flag is needed to keep it from matching a case
  // for 0.
  const bool valid = v >= 0 && v < kVars;
  while (const ScriptCommand* c = Command()) {
    if (c->id != 12) break;
    int caseValue = 0;
    char label[256] = {};
    // Reading stops at white space, so the label of a case cannot contain any.
    std::sscanf(c->text.c_str(), "%d,%255s", &caseValue, label);
    if (valid && value == caseValue) {
      // m_nCmd now stands on the label, and the Advance after the loop passes it.
      if (FindLabel(label)) break;
      // A matched case without its label: go on after the case list.
      while (Command() && Command()->id == 12) Advance();
      return;
    }
    Advance();
  }
  Advance();
}

// Copies the second operand to the first. "M[2],D[5]" sets variable 2 to 5, and "R[2],M[3]" copies
// variable 3 to it; M and R address the same array. A malformed text or a source out of range
// changes nothing.
void CScenarioEpisode::Assign(const char* text) {
  struct Operand {
    char letter = 0;
    int number = 0;
  } op[2];
  const char* p = text;
  for (Operand& o : op) {
    if (!p || *p == '\0') return;
    o.letter = *p;
    const char* open = std::strchr(p, '[');
    if (!open) return;
    o.number = std::atoi(open + 1);
    const char* comma = std::strchr(p, ',');
    p = comma ? comma + 1 : nullptr;
  }
  auto isVar = [](const Operand& o) {
    return (o.letter == 'M' || o.letter == 'R') && o.number >= 0 && o.number < kVars;
  };
  std::int16_t value;
  if (op[1].letter == 'D')
    value = static_cast<std::int16_t>(op[1].number);
  else if (isVar(op[1]))
    value = m_nVar[op[1].number];
  else
    return;
  // A literal destination is a temporary: nothing changes.
  if (isVar(op[0])) m_nVar[op[0].number] = value;
}

// Puts the actors back into layer 1 in slot order. Without a form they are left detached.
void CScenarioEpisode::ReattachActors() {
  CSceneNode* layer = g_pScenarioForm ? g_pScenarioForm->GetLayer(1) : nullptr;
  for (CScenarioModel* model : m_pModel) {
    if (!model) continue;
    model->Detach();
    if (layer) layer->AddChild(model);
  }
}

void CScenarioEpisode::CameraPath(int n) {
  CCamera* camera = g_pScenarioForm ? g_pScenarioForm->GetCamera(1) : nullptr;
  if (n == -1) {
    m_nCameraMode = 0;
    if (camera) camera->ReleasePlug();
  } else {
    m_nCameraMode = 1;
    // The camera file is loaded once and kept until a command 18 with -1 releases it; later paths
    // only select another camera in it.
    if (camera && !camera->HasPlugCamera() && m_pHeader) {
      int stage = 0;
      char letter = 'a';
      // A stage of "scenario/hep/stage03_a.hep" gives 3, and so the path
      // "scenario/stage2/03/a/000.cam".
      std::sscanf(m_pHeader->stage.c_str(), "scenario/hep/stage%02d_%c.hep", &stage, &letter);
      char path[64];
      std::snprintf(path, sizeof path, "%s%02d/a/000.cam", "scenario/stage2/", stage);
      CPackDir* previous = g_FileDevice.m_pCurPack;
      // The load runs with no current pack, and the previous one is put back right after it
      // because other loads rely on it.
      g_FileDevice.m_pCurPack = nullptr;
      camera->LoadPlug(path);
      g_FileDevice.m_pCurPack = previous;
    }
    if (camera && camera->HasPlugCamera()) {
      char name[32];
      std::snprintf(name, sizeof name, "Camera%02d", n);
      const int index = camera->SelectPlugCamera(name);
      if (index >= 0) {
        camera->SetPlugValue(index);
        camera->SetPlugMode(1);
        // Without the rewind CameraDone could still see the last frame of the path before and end
        // the wait at once.
        camera->SetPlugFrame(0.0f);
      }
    }
  }
  ReattachActors();
}

// Having no path, no camera or no camera file counts as done, so command 19 cannot wait for
// something that does not run. Frames are compared as whole numbers: a length of 100 is done from
// frame 99.
bool CScenarioEpisode::CameraDone() const {
  if (m_nCameraMode == 0) return true;
  CCamera* camera = g_pScenarioForm ? g_pScenarioForm->GetCamera(1) : nullptr;
  if (!camera || !camera->HasPlugCamera()) return true;
  return static_cast<std::int64_t>(camera->GetPlugFrame()) >=
         static_cast<std::int64_t>(camera->GetPlugAnimLength2()) - 1;
}

// Loads an animation from the header's list into the actor's model and starts its frame counter.
// With always set the file is loaded even if the slot already has it.
void CScenarioEpisode::StartAnimation(int slot, int anim, bool always) {
  CScenarioModel* model = m_pModel[slot];
  const bool named = m_pHeader && anim >= 0 && anim < static_cast<int>(m_pHeader->anims.size());
  char file[256] = {};
  int folder = 0;
  // The stored path is cut down to its file name: "chara/c12/anm/walk.anm" leaves "walk.anm",
  // which is the name looked up in the animation pack.
  if (named) std::sscanf(m_pHeader->anims[anim].c_str(), "chara/c%d/anm/%255s", &folder, file);
  const bool remembered = !always && std::strstr(file, m_szAnimName[slot]) != nullptr;
  bool loaded = remembered;
  if (!remembered && named && m_pAnimePack) {
    CPackDir pack;
    if (pack.Attach(m_pAnimePack.get(), m_nAnimePackSize)) {
      CPackDir* previous = g_FileDevice.m_pCurPack;
      g_FileDevice.m_pCurPack = &pack;
      std::memset(m_szAnimName[slot], 0, sizeof m_szAnimName[slot]);
      std::snprintf(m_szAnimName[slot], sizeof m_szAnimName[slot], "%s", file);
      loaded = model->LoadWithTextures(file);
      // The pack lives only in this block, so the device must stop pointing at it before the block
      // ends.
      g_FileDevice.m_pCurPack = previous;
    }
  }
  CFrameCounter& c = model->m_Frame;
  if (!loaded) {
    // Without its animation the actor keeps its pose, and waiting for it ends at once.
    c.m_nState = CFrameCounter::kHeld;
    return;
  }
  c.m_fEnd = c.m_fEnd - 2.0f;
  c.m_fCurrent = 0.0f;
  c.m_nLoop = m_Anim[slot].nLoops;
  c.m_nState = CFrameCounter::kPlaying;
}

// An immediate request goes first and cuts off what is playing. A queued one waits until the
// counter has stopped; with nothing queued, an actor that has an m_nAnimId starts the same
// animation over. In both requests -1 means none.
void CScenarioEpisode::AnimationStep() {
  for (int slot = 0; slot < kAnimSlots; ++slot) {
    CScenarioModel* model = m_pModel[slot];
    if (!model) continue;
    Anim& a = m_Anim[slot];
    CFrameCounter& c = model->m_Frame;
    if (a.nPlay != -1) {
      StartAnimation(slot, a.nPlay, true);
      a.nPlay = -1;
    } else if (c.m_nState == CFrameCounter::kHeld || c.m_nState == CFrameCounter::kWrapped ||
               c.m_nState == CFrameCounter::kBound) {
      if (a.nNext != -1) {
        StartAnimation(slot, a.nNext, false);
        // From here on the animation repeats each time it ends, until another request replaces it.
        model->m_nAnimId = a.nNext;
        model->m_nLoopCount = 0;
        a.nNext = -1;
      } else if (model->m_nAnimId != -1) {
        c.m_nState = CFrameCounter::kPlaying;
        ++model->m_nLoopCount;
        c.m_fCurrent = 0.0f;
      }
    }
  }
}

bool CScenarioEpisode::ActorDone(int slot) const {
  const CScenarioModel* model = Actor(slot);
  if (!model) return true;
  const CFrameCounter& c = model->m_Frame;
  if (c.m_nState == CFrameCounter::kHeld || c.m_nState == CFrameCounter::kWrapped ||
      c.m_nState == CFrameCounter::kBound)
    return true;
  if (model->m_nAnimId == -1) return false;
  // AnimationStep restarts a repeating animation before the commands run, so its stopped state may
  // not be seen here. Its end is therefore recognised by the counter standing exactly on the last
  // frame.
  return c.m_fEnd == c.m_fCurrent;
}
