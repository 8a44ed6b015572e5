#pragma once
// The survival ranking screen (menu id 25): the five best survival results of the save block with
// the golfers who reached them. Cancel goes back to the top menu; a shoulder button to the course
// records (menu id 22).
#include <cstdint>

#include "MainMenu/Main/MenuScreen.h"
#include "MainMenu/Other/MenuColourFade.h"
#include "MainMenu/Other/MenuPulse.h"
#include "Menu/Main/MenuFontOut.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

struct TexRecord;

class CSurvivalRank : public CMenuScreen {
 public:
  static constexpr int kRows = 8;
  static constexpr int kEntries = 5;

  CSurvivalRank();
  ~CSurvivalRank() override;

  void StartStep() override;
  void MainStep() override;
  void EndStep() override;
  void Draw() override;

  // What a row's score shows: "" for an empty entry, "--" for 0, else the number.
  void ScoreText(int row, char* out, int size) const;
  std::int32_t NextMenu() const { return m_nResult == -1 ? 2 : 22; }

  std::int32_t m_nResult = 1;  // 1 go on / to the records, -1 cancelled
  std::int16_t m_asScore[kEntries] = {-1, -1, -1, -1, -1};
  char m_aszName[kEntries][33] = {};  // the 32-byte field and an end
  MenuPulse m_BarPulse;
  MenuColourFade m_Highlight;  // the chosen row's colour, faded from white while opening
  std::int32_t m_nSavedSelected = 0;

  CMenuSprite m_aSprite[kRows];
  TexRecord* m_apTexture[kRows] = {};
  CMenuFontOut m_aScore[kEntries];
  TexRecord* m_apScoreTexture[kEntries] = {};
  void* m_apScoreData[kEntries] = {};
  CMenuTextEx m_Names;

 protected:
  virtual void Sound(int bank, int id);

 private:
  void Open();
  void ReadPads();
  void StartLeaving();
  void PlaceItems();
  void Attach();
  void DetachAll();
  bool m_bAttached = false;
  bool m_bLeaveSetUp = false;
};

extern const MenuLayoutEntry SurvivalRankLayout[CSurvivalRank::kRows];
extern const MenuLayoutEntry SurvivalRankScoreLayout[CSurvivalRank::kEntries];
