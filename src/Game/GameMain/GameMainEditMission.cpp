// Step 42, the development mission editor: a menu over the current mission's record whose value lines
// change it in memory, move its start across the course with the ball following, jump to any mission
// and save every mission's text. Its lines go to the debug output, written when they change.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "Game/Ball/Ball.h"
#include "Game/Club/Club.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/MissionText.h"
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/MissionEditor.h"
#include "Game/ShotInput/ShotInputMgr.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Collision/CollisionResult.h"
#include "Lib/Utillty/PadManager.h"
#include "Lib/Utillty/PadManager.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

constexpr int kButtonUp = PAD_UP;
constexpr int kButtonDown = PAD_DOWN;
constexpr int kButtonLess = PAD_LEFT;
constexpr int kButtonMore = PAD_RIGHT;
constexpr int kButtonPose = PAD_SQUARE;
constexpr int kButtonChoose = PAD_CIRCLE;
constexpr int kButtonJump = PAD_START;

enum EditMenu { MENU_EDIT, MENU_LOAD, MENU_SAVE, MENU_EXIT, MENU_LINES };

constexpr int kMissions = 100;
constexpr float kDropRadius = 0.021f;
constexpr float kDropLift = 0.01f;
constexpr int kTeeAttribute = 1;   // the teeing ground
constexpr int kDropAttribute = 4;  // what the start position counts as until the next set-up

bool Pressed(int button) { return GetPadButtonFrames(button) == 1; }

bool InMission() {
  const CRoundState& round = g_pGameState->m_Round;
  return round.m_nPlayStyle == 0 && round.m_nGameMode == GAMEMODE_MISSION;
}

// +1 for the add button, -1 for the subtract button, 0 for neither; the add button wins.
int LineDelta(bool repeats) {
  auto down = [repeats](int button) { return repeats ? GetPadTrigger1(button) : Pressed(button); };
  if (down(kButtonMore)) return 1;
  return down(kButtonLess) ? -1 : 0;
}

void SetInput(CShotInputMgr* mgr, bool on) {
  if (CShotInput* input = mgr ? mgr->GetActive() : nullptr) {
    if (!on) input->Reset();
    input->SetEnabled(on);
  }
  SetPadVibration(on ? 1 : 0);
}

}  // namespace

bool CGameMain::OpenMissionEditor() {
  if (!InMission()) return false;
  m_nEditReturnStep = m_nStep;
  SetInput(m_pShotInputMgr, false);
  RequestStep(STEP_EDIT_MISSION);
  return true;
}

void CGameMain::StepEditMission() {
  m_EditScreen.clear();
  const bool stay = InMission() && RunMissionEditor();
  if (m_EditScreen != m_EditShown) {
    m_EditShown = m_EditScreen;
    DebugPrintf("%s", "--- mission editor ---\n");
    for (std::size_t at = 0; at < m_EditShown.size();) {
      const std::size_t end = m_EditShown.find('\n', at);
      const std::size_t next = end == std::string::npos ? m_EditShown.size() : end + 1;
      DebugPrintf("%s", m_EditShown.substr(at, next - at).c_str());
      at = next;
    }
  }
  if (stay) return;
  // Without a stored step the round would stay here for ever: the shot is set up again instead.
  const int back = m_nEditReturnStep >= 0 ? m_nEditReturnStep : STEP_AIM_SETUP;
  RequestStep(back);
  m_nEditReturnStep = -1;
  if (back == STEP_AIM) SetInput(m_pShotInputMgr, true);
}

bool CGameMain::RunMissionEditor() {
  if (!m_bEditing) {
    const int move = Pressed(kButtonUp) ? -1 : Pressed(kButtonDown) ? 1 : 0;
    m_nEditMenuCursor = MissionEdit_Wrap(m_nEditMenuCursor, move, 0, MENU_LINES - 1);
  }
  const bool choose = Pressed(kButtonChoose);
  switch (m_nEditMenuCursor) {
    case MENU_EDIT:
      if (choose) {
        m_bEditing = m_bEditing ? 0 : 1;
        if (m_bEditing) m_nEditMission = g_pGameState->m_Round.GetMissionId();
      } else if (m_bEditing) {
        EditMissionRecord();
      }
      break;
    case MENU_SAVE:
      if (choose) SaveMissionText();
      break;
    case MENU_EXIT:
      if (choose) return false;
      break;
    default:  // LOAD has nothing to load
      break;
  }
  DrawDebugText(120, 40, 0, " << EDIT MISSION >>\n");
  DrawDebugText(120, 60, 0, " [ no% 3d ]\n", g_pGameState->m_Round.GetMissionId() + 1);
  DrawDebugText(100, 84 + 20 * m_nEditMenuCursor, 0, ">\n");
  static const char* const kMenu[MENU_LINES] = {"EDIT\n", "LOAD\n", "SAVE\n", "EXIT\n"};
  for (int i = 0; i < MENU_LINES; ++i) DrawDebugText(120, 84 + 20 * i, 0, "%s", kMenu[i]);
  return true;
}

void CGameMain::EditMissionRecord() {
  CRoundState& round = g_pGameState->m_Round;
  MissionRecord* record = MasterData::EditMission(round.GetMissionId());
  if (!record) return;
  MissionRecord& m = *record;
  const int move = Pressed(kButtonUp) ? -1 : Pressed(kButtonDown) ? 1 : 0;
  m_nEditField = MissionEdit_Wrap(m_nEditField, move, 0, MEDIT_LINES - 1);
  if (Pressed(kButtonPose)) PoseGolferAtBall();

  // The stick walks the start position in the aim's frame; any move leaves the tee behind.
  const CPad& pad = g_PadManager.pads[0];
  Vector4 v{StickDeadZone(pad.analog[2]), 0.0f, StickDeadZone(pad.analog[3]), 0.0f};
  Matrix4 turn;
  MatUnit(turn);
  MatRotY(turn, turn, round.m_Shot.m_fAimAngle);
  MatApply(v, turn, v);
  Vector4 start{m.m_afStart[0] - v.x, m.m_afStart[1], m.m_afStart[2] - v.z, 1.0f};
  if (v.x != 0.0f || v.z != 0.0f) m.m_nTeeChoice = -1;
  if (m_pCourse) {
    Vector4 from{start.x, 1000.0f, start.z, 1.0f}, to{start.x, -1000.0f, start.z, 1.0f};
    Vector4 centre = from;
    float radius = kDropRadius;
    CCollisionResult hit;
    CollisionResult_Prepare(hit);
    if (m_pCourse->TestGround(CSphere{&centre, &radius}, CSegmentPtrs{&from, &to}, hit))
      start.y = hit.m_contact.y + kDropLift;
  }
  m.m_afStart[0] = start.x;
  m.m_afStart[1] = start.y;
  m.m_afStart[2] = start.z;

  CPlayerState& player = round.GetCurrentPlayer();
  player.m_vBallPos = start;
  player.m_nLie = 0;
  MatUnit(player.m_mBall);
  player.m_fPinDistance = DistXZ(start);
  player.SetAttribute(kDropAttribute);
  player.SetAttribute(kDropAttribute);
  player.m_ucOnTee = 1;
  player.m_ucByte309 = 1;
  if (m_pBall) {
    m_pBall->SetPosition(start);
    TellCourseTheBall();
  }
  round.SelectClubForDistance(player.m_fPinDistance);
  m_nClubIndex = round.m_nClub;
  if (m_pClub) m_pClub->Select(true);

  const int line = m_nEditField;
  const int delta = LineDelta(MissionEdit_Repeats(line));
  if (line == MEDIT_TEE_POS) {
    if (delta) EditMissionTee(m, delta);
  } else if (line == MEDIT_MISSION) {
    if (delta) m_nEditMission = MissionEdit_Wrap(m_nEditMission, delta, 0, kMissions - 1);
    if (Pressed(kButtonJump)) {
      // The mission end treats the mission before the chosen one as just played and opens the
      // chosen one; the first has none before it, so it is opened without recording anything.
      m_bEditJumpFirst = m_nEditMission == 0;
      round.SetMission(m_bEditJumpFirst ? 0 : m_nEditMission - 1);
      RequestStep(STEP_HOLE_END);
      return;
    }
  } else if (delta) {
    MissionEdit_Step(m, line, delta);
  }

  char text[64];
  DrawDebugText(200, 84 + 20 * m_nEditField, 0, ">\n");
  for (int i = 0; i < MEDIT_LINES; ++i) {
    MissionEdit_FormatLine(text, sizeof text, m, i, m_nEditMission);
    DrawDebugText(220, 84 + 20 * i, 0, "%s", text);
  }
}

void CGameMain::EditMissionTee(MissionRecord& m, int delta) {
  const int k = m.m_nTeeChoice + 1;
  m_nEditTeeCursor = MissionEdit_TeeCursor(m.m_nTeeChoice, delta);
  if (m_nEditTeeCursor == k) return;
  m.m_nTeeChoice = m_nEditTeeCursor - 1;
  if (m.m_nTeeChoice < 0) return;  // off the tee: the ball stays where it is
  CRoundState& round = g_pGameState->m_Round;
  round.m_ucTeeChoice = static_cast<std::uint8_t>(m.m_nTeeChoice);
  if (m_pCourse) {
    m_pCourse->SetupCupCaps();
    const Vector4 tee = m_pCourse->GetTeePosition();
    m.m_afStart[0] = tee.x;
    m.m_afStart[1] = tee.y;
    m.m_afStart[2] = tee.z;
  }
  CPlayerState& player = round.GetCurrentPlayer();
  player.m_vBallPos = Vector4{m.m_afStart[0], m.m_afStart[1], m.m_afStart[2], 1.0f};
  player.m_fPinDistance = DistXZ(player.m_vBallPos);
  player.SetAttribute(kTeeAttribute);
  player.SetAttribute(kTeeAttribute);
  player.m_ucOnTee = 1;
  player.m_ucByte309 = 1;
}

void CGameMain::SaveMissionText() {
  // One growing buffer: each piece is formatted whole at its end, however long it is.
  std::string text;
  m_nEditTextLength = 0;
  for (int m = 0; m < kMissions; ++m) {
    AppendMissionText(text, "ミッション%d-%d\n", m / 10 + 1, m % 10 + 1);
    AppendMissionText(text, "%s\r\n\r\n", Mission_BuildText(m));
  }
  MissionEdit_WriteUserFile(kMissionTextFile, text.data(), text.size());
}

int CGameMain::AppendMissionText(std::string& buffer, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n > 0) {
    const std::size_t at = buffer.size();
    buffer.resize(at + static_cast<std::size_t>(n) + 1);
    std::vsnprintf(&buffer[at], static_cast<std::size_t>(n) + 1, format, again);
    buffer.resize(at + static_cast<std::size_t>(n));
    m_nEditTextLength += n;
  }
  va_end(again);
  return n > 0 ? n : 0;
}

void CGameMain::DrawDebugText(float x, float y, int attribute, const char* format, ...) {
  (void)attribute;
  char line[256];
  const int head = std::snprintf(line, sizeof line, "%3d,%3d ", static_cast<int>(x), static_cast<int>(y));
  va_list args;
  va_start(args, format);
  std::vsnprintf(line + head, sizeof line - static_cast<std::size_t>(head), format, args);
  va_end(args);
  m_EditScreen += line;
}
