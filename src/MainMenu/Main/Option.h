#pragma once
// The options screen (menu id 12): a list of four categories (sound, play, system data, back) and
// a panel of three items for each of the first three. Sound, music and brightness act at once; the
// system data is saved or loaded through the memory-card screen after a yes/no question, and leaving
// with auto-save on has the block saved when it changed since the last save or load.
#include <cstdint>

#include "MainMenu/Main/MenuScreen.h"
#include "MainMenu/Other/MenuPulse.h"
#include "MainMenu/Other/MenuGlyphString.h"
#include "MainMenu/Other/MenuPanelSlide.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

struct TexRecord;
class CSaveData;

class COption : public CMenuScreen {
 public:
  static constexpr int kSprites = 29;  // the 28 layout rows and the glyph font
  static constexpr int kCategories = 4;
  static constexpr int kTracks = 47;
  static constexpr std::int32_t kFirstStream = 38;

  enum Level : std::int32_t { kLevelList = 0, kLevelPanel = 1, kLevelLeave = -1 };
  enum Kind : std::int32_t { kKindNone = -1, kKindSave = 0, kKindLoad = 1 };

  COption();
  ~COption() override;

  void StartStep() override;
  void MainStep() override;
  void EndStep() override;
  void Draw() override;

  // The menu id after the screen; for a save, a load or a changed block it fills the memory-card
  // request of the shared menu state.
  std::int32_t GetNextMenu();
  // The screen values from the save block (the putt unit as stored - 1).
  void LoadValues();
  // Left (-1) or right (+1) on item of category; writes the option and acts at once.
  void ChangeValue(int category, int item, int direction);
  // Decide on an item: the music test, or the save and load questions.
  void DecideItem(int category, int item);
  // The brightness after one step: stepping past either end goes back to 0.
  static std::int32_t StepBrightness(std::int32_t value, int direction);
  static float GammaOf(std::int32_t brightness) { return brightness * 0.05f + 1.4f; }
  // The text the value of an item shows ("" for none).
  void ValueText(int category, int item, char* out, int size) const;

  std::int32_t m_nLevel = kLevelList;
  std::int16_t m_asItem[3] = {};
  std::int16_t m_asPrevItem[3] = {-1, -1, -1};
  std::int16_t m_asValue[3][3] = {};
  std::int32_t m_nConfirm = 0;  // 1 while the yes/no question shows
  std::int32_t m_nChoice = 1;   // 0 yes, 1 no
  std::int32_t m_nKind = kKindNone;
  std::int32_t m_nPulse = 0;
  std::int32_t m_nStream = kFirstStream;
  std::int32_t m_nChanged = 0;
  MenuPulse m_BarPulse;
  MenuPanelSlide m_aPanel[3];  // the panels of sound, play and system data

  CMenuSprite m_aSprite[kSprites];
  TexRecord* m_apTexture[kSprites] = {};
  CMenuTextEx m_aText[2];
  MenuGlyphSprites m_Glyphs;

 protected:
  // The screen's outlets to the sequencer and the club house's music.
  virtual void Sound(int bank, int id);
  virtual void PlayMusic(std::int32_t stream);
  virtual void StopMusic();
  virtual void ApplyGamma(float gamma);

 private:
  void Open();
  void ReadList(int c);
  void ReadPanel(int c);
  void ReadConfirm(int c);
  void StartLeaving();
  void PlaceItems();
  // Where panel p stands on this frame, relative to its layout place.
  void PanelOffset(int p, float* dx, float* dy) const;
  void StepPanels();
  void Attach();
  void DetachAll();
  bool m_bAttached = false;
  bool m_bLeaveSetUp = false;
};

extern const MenuLayoutEntry OptionLayout[COption::kSprites];
extern const MenuGlyph OptionGlyphs[21];
// The captions in "SelectFont": of an item by category and item, of a category on the list, and the
// save (0) and load (1) questions.
extern const char* const OptionCaption[4][3];
extern const char* const OptionListCaption[4];
extern const char* const OptionQuestion[2];
