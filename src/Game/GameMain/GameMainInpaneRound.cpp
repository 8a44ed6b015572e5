// The head-up display's seam to the round.
#include "Game/GameMain/GameMainInpaneRound.h"

#include "Game/Course/Course.h"
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/PictureLoader.h"
#include "Game/Inpane/InpaneRound.h"

namespace {

// Forwards the head-up display's calls to the round last given to GameMain_RegisterInpane. One
// shared object holds the round's pointer; while it is null, the calls that need a round do
// nothing and a distance reads 0.
class RoundInpaneSeam : public IInpaneRound {
 public:
  CGameMain* m_pRound = nullptr;
  void ChangePlayer() override {
    if (m_pRound) m_pRound->ChangePlayer();
  }
  void SetupLighting(bool on) override {
    if (m_pRound) m_pRound->SetupLighting(on);
  }
  void SetupCupCaps() override {
    if (m_pRound && m_pRound->m_pCourse) m_pRound->m_pCourse->SetupCupCaps();
  }
  float DistXZ(const Vector4& point) override { return m_pRound ? m_pRound->DistXZ(point) : 0.0f; }
  void ResetPlayerBalls() override {
    if (m_pRound) m_pRound->ResetPlayerBalls();
  }
  bool IsPictureLoaderBusy() override { return GetPictureLoader()->m_bBusy != 0; }
};
RoundInpaneSeam g_Seam;

}  // namespace

void GameMain_RegisterInpane(CGameMain* round) {
  // The pointer is stored before the display gets the object, so its first call already finds the
  // round.
  g_Seam.m_pRound = round;
  Inpane_SetRound(round ? &g_Seam : nullptr);
}
