#pragma once
// Scene 4, the story: plays one episode on its stage and then decides where the story goes: a round
// of a tournament or of the match series, the next episode, the ending movie or the club house.
#include <cstdint>

#include "Lib/Form/Form.h"

class CCamera;
class CCameraNode;
class CFogNode;
class CGameState;
class CLightNode;
class CScenarioEpisode;

class CScenarioForm : public CForm {
 public:
  CScenarioForm();
  ~CScenarioForm() override;

  void Update() override;
  void Draw() override;
  int Init(CForm* previous) override;
  void Term(CForm* next) override;

  CCameraNode* GetLayer(int n) const { return n >= 0 && n < 3 ? m_pLayer[n] : nullptr; }
  CCamera* GetCamera(int n) const { return n >= 0 && n < 3 ? m_pCamera[n] : nullptr; }
  CLightNode* GetLight(int n) const { return n >= 0 && n < 12 ? m_pLight[n] : nullptr; }
  CFogNode* GetFog(int n) const { return n >= 0 && n < 2 ? m_pFog[n] : nullptr; }

  // Sequencer banks; bank 2 is the current episode bank (2 + m_nSeBank).
  void LoadSe(int bank, int n);
  void SetSe(int bank);
  void ReleaseSe(int bank);
  void PlaySe(int bank, int sound);
  void StopSe(int bank);

  // Where the story goes after episode e with result r: changes the round record (and the save
  // block) as the story asks and answers the next scene.
  static int DecideNext(CGameState& state, int e, int r);
  // The episode and result the round record asks for, marked as seen in the save block.
  static void ChooseEpisode(CGameState& state, std::int32_t* episode, std::int32_t* result);

  std::int32_t m_nEpisode = 0;
  std::int32_t m_nResult = 0;
  CScenarioEpisode* m_pCore = nullptr;
  char m_szPath[64] = {};
  CCameraNode* m_pLayer[3] = {};
  CCamera* m_pCamera[3] = {};
  CLightNode* m_pLight[12] = {};
  CFogNode* m_pFog[2] = {};
  std::int32_t m_nSeRequest = -1;
  std::int32_t m_nSeStep = -1;
  std::int32_t m_nSeBank = 0;
  std::int32_t m_nNextScene = -1;
  std::int32_t m_nTransition = 0;

 private:
  void DrawStep();
  int Bank(int bank) const { return bank == 2 ? 2 + m_nSeBank : bank; }
};

// The story form while it is current.
extern CScenarioForm* g_pScenarioForm;

// The scene maker of scene 4.
CForm* MakeScenarioForm();
