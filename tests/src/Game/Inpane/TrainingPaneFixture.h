#pragma once
// The head-up display of a training round (or a test play) with the training archive in the data
// folder, a round seam that records what the hole settings ask of the round, and pad helpers: a tap
// fires the repeat triggers, a press is the first held frame of a confirm.
#include <string>
#include <vector>

#include "Game/Inpane/InpaneRound.h"
#include "Game/Inpane/Sub/InpaneHoleSetting.h"
#include "Game/Inpane/Sub/InpaneTrainingShot.h"
#include "ScoreBoardFixture.h"

struct RecordingInpaneRound : IInpaneRound {
  void ChangePlayer() override { calls.push_back("change-player"); }
  void SetupLighting(bool on) override { calls.push_back(on ? "lighting:1" : "lighting:0"); }
  void SetupCupCaps() override { calls.push_back("cup-caps"); }
  float DistXZ(const Vector4&) override {
    calls.push_back("dist");
    return distance;
  }
  void ResetPlayerBalls() override { calls.push_back("reset-balls"); }
  bool IsPictureLoaderBusy() override { return busy; }
  bool Called(const std::string& name) const {
    for (const std::string& c : calls)
      if (c == name) return true;
    return false;
  }
  std::vector<std::string> calls;
  float distance = 150.0f;
  bool busy = false;
};

class TrainingPanes : public ScoreBoards {
 protected:
  void SetUp() override {
    ScoreBoards::SetUp();
    const auto path = device_->Folder() / "inpane/training.lza";
    fixtures::WriteBytes(path, fixtures::InpaneArchiveLza(1));
    InpaneMakers_Set(PANE_TRAINING_SHOT, InpaneTrainingShot_Make);
    InpaneMakers_Set(PANE_HOLE_SETTING, InpaneHoleSetting_Make);
    Inpane_SetRound(&seam_);
  }
  void TearDown() override {
    Inpane_SetRound(nullptr);
    ScoreBoards::TearDown();
  }
  // A new display for the game mode, loaded from the archives.
  void Mode(int mode) {
    mgr_.reset();
    Round().m_nGameMode = mode;
    mgr_ = std::make_unique<CInpaneMgr>();
    mgr_->Load();
    g_TaskList.Clear();
  }
  CInpaneTrainingShot& Menu() { return *static_cast<CInpaneTrainingShot*>(mgr_->m_pTrainingShot); }
  CInpaneHoleSetting& Settings() { return *static_cast<CInpaneHoleSetting*>(mgr_->m_pHoleSetting); }
  // Shown, then stepped until open.
  static void OpenFully(CInpaneCore& pane) {
    pane.Show();
    for (int i = 0; i < 80 && pane.m_nState != CInpaneCore::STATE_OPEN; ++i) Step(&pane);
    ASSERT_EQ(pane.m_nState, CInpaneCore::STATE_OPEN);
  }
  // One frame with the text item emptied first; what it queued.
  std::vector<QueuedText> Frame(CInpaneCore& pane) {
    pane.m_pText[0].ClearEntries();
    Step(&pane);
    return Queued(pane.m_pText[0]);
  }
  // One frame with the button's repeat trigger firing.
  std::vector<QueuedText> Tap(CInpaneCore& pane, int button) {
    Counter(button) = 0;
    auto texts = Frame(pane);
    Release(button);
    return texts;
  }
  // One frame with the button on its first held frame.
  std::vector<QueuedText> PressOnce(CInpaneCore& pane, int button) {
    Press(button);
    auto texts = Frame(pane);
    Release(button);
    return texts;
  }
  static void StepUntilClosed(CInpaneCore& pane) {
    for (int i = 0; i < 80 && !pane.m_bClosed; ++i) Step(&pane);
  }
  bool Heard(int id) const {
    for (auto [slot, s] : heard_.played)
      if (slot == 1 && s == id) return true;
    return false;
  }

  RecordingInpaneRound seam_;
};
