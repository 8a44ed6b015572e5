#pragma once
// The custom golfer editor (menu id 5): a list of ten rows (name, sex, body, voice, hair, hat, top,
// bottom, shoes, done) beside the golfer, rebuilt in the background after each change; a keyboard
// for the name and a save dialog over the list. It writes the golfer into its custom slot and hands
// over to the memory-card screen, the set-up screen or back to the screen it came from.
#include <cstdint>

#include "MainMenu/CharEdit/CharEditExit.h"
#include "MainMenu/CharEdit/CharEditGlyphRows.h"
#include "MainMenu/CharEdit/CharEditKeyboard.h"
#include "MainMenu/CharEdit/CharEditSelection.h"
#include "MainMenu/CharEdit/CharEditSlide.h"
#include "MainMenu/CharEdit/CharEditView.h"
#include "MainMenu/CharEdit/CharEditVoiceIcon.h"
#include "MainMenu/Main/MenuScreen.h"
#include "Menu/Main/MenuFontOut.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

struct TexRecord;
class CModelNode;
class CAlphaTestNode;

constexpr std::int32_t kMenuCharEdit = 5;

class CCharEdit : public CMenuScreen {
 public:
  static constexpr int kSprites = 56;
  static constexpr int kTexts = 5;
  static constexpr int kRowPlate = 2;
  static constexpr int kNamePlate = 15;
  static constexpr int kKeyFrame = 17;
  static constexpr int kKeyPage = 18;  // pages 18, 20, 22, each followed by its cell cursor
  static constexpr int kPreviewFrame = 24;
  static constexpr int kDialogFrame = 40;
  static constexpr int kDialogChoice = 41;
  static constexpr int kFullPanel = 54;
  static constexpr int kLoading = 55;
  static constexpr int kVoiceIcon = 32;  // and 33
  static constexpr int kVoiceMark = 36;

  CCharEdit();
  ~CCharEdit() override;
  void StartStep() override;
  void MainStep() override;
  void EndStep() override;
  void Draw() override;

  // The steps of the screen (public for its tests).
  void Init();
  void SetUp();
  void HandleList(int pad);
  void HandleChoices(int pad);
  void HandleNameEntry(int pad);
  void HandleSaveDialog(int pad);
  void ShowSaveDialog(int direction);
  // The dialog's slide; no input while it moves.
  void SaveDialogStep();
  void CheckEnd();
  void CommitSlot();
  std::int32_t GetNextMenu() const;
  void SetNextMenu();
  void PlayVoiceSample();
  // A change of a row: the variant clamped, the choice name slid toward direction (from the
  // name shown before), the look rebuilt and the preview marked.
  void AfterChoiceChange(int direction = 1, const char* before = nullptr);
  // The preview queued again once the loader is idle.
  void UpdatePreview();
  void ShowPanelsPublic() { ShowPanels(); }
  // The preview frame still slides in (start step) or out (end step).
  bool PreviewFrameSliding() const;
  void SetGuideMode(int mode);

  CharEditSelection m_Sel;
  CharaLook m_Look{};
  std::int32_t m_nMode = CHAREDIT_MODE_LIST;
  std::int32_t m_nPrevMode = CHAREDIT_MODE_LIST;
  std::int32_t m_nSlot = 0;
  bool m_bViewOnly = false;
  bool m_bSetUp = false;
  bool m_bNameTyped = false;
  bool m_bEndRequested = false;
  bool m_bEndFlag = false;
  bool m_bDirty = false;
  bool m_bCommitted = false;
  CharEditDialog m_Dialog;
  CharEditNameEntry m_Key;
  std::int32_t m_nTeardown = 0;
  std::int32_t m_nEndFrame = 0;
  char m_aszDefaultName[2][kCharEditNameSize] = {};
  float m_fAnimFrame = 0.0f;
  CharEditPanelMove m_NamePanel, m_CaptionPanel;
  bool m_bVariantPanel = false;  // the variant panel shows with the captions
  CharEditOffset m_aOffset[kSprites] = {};
  CharEditOffset m_aTextOffset[kTexts] = {};
  CharEditVoiceIcon m_Voice;
  CharEditNameSlide m_NameSlide;
  CharEditCamera m_Camera;
  CharEditTurn m_Turn;
  std::int32_t m_nVoiceBank = -1, m_nVoiceSample = -1;
  std::int32_t m_nLoadingPulse = 0;
  float m_fLoadingAlpha = 0.0f;
  std::int32_t m_nShownSlot = -1;

  CMenuSprite m_aSprite[kSprites];
  TexRecord* m_apTexture[kSprites] = {};
  CMenuTextEx m_aText[kTexts];
  // The choice names of rows 2-8 and the sliding pair; the last slot is never built.
  CMenuFontOut m_aGlyph[kCharEditGlyphSlots];
  TexRecord* m_apGlyphTexture[kCharEditGlyphSlots] = {};
  void* m_apGlyphData[kCharEditGlyphSlots] = {};
  CharEditOffset m_aGlyphOffset[kCharEditGlyphs] = {};
  CModelNode* m_pClub = nullptr;
  CModelNode* m_pShadow = nullptr;
  CAlphaTestNode* m_pAlphaTest = nullptr;

 private:
  void AttachItems();
  void DetachItems();
  void ShowPanels();
  void DrawTexts();
  // The glyph rows of this frame: names, places and the current row's highlight.
  void PlaceGlyphs();
  void PlacePreviews(float x);
  void PlaceItems();
  // The panels that follow the row, one frame on.
  void MovePanels();
  // The start (0) and end (1) slides and the panels' moves as item offsets.
  void SlideItems();
  void UpdateLoading();
  // The camera and the golfer's turn of this frame.
  void UpdateView();
  // The two voice icons in their window, the pulsing one scaled and rocked.
  void PlaceVoiceIcons();
  void LoadVoiceBanks();
};

extern const MenuLayoutEntry CharEditLayout[CCharEdit::kSprites];
