#pragma once
// The course select screen (menu id 21): the last choice before a round. Course among those present
// and opened (or the edit course), its variant (or edit course A or B), the round options and, in
// multi-player stroke play, each player's handicap; it writes the round record and leaves for the
// round or the versus introduction. Choosing the edit course first loads it from the course-edit
// save through the memory-card service.
#include <cstdint>

#include "Lib/Scene/PrimitiveNode.h"
#include "Lib/Scene/SceneNode.h"
#include "Lib/Utillty/Color.h"
#include "MainMenu/Main/MenuScreen.h"
#include "Menu/Main/MenuFontOut.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"
#include "MemoryCardEx/MemoryCardEx.h"

struct TexRecord;

// The memory-card service of the edit course load, run once per rendered frame.
class CCourseSelectCardNode : public CSceneNode {
 public:
  void Draw() override { m_Card.Update(); }
  CMemoryCardEx m_Card;
};

// Steps of the screen.
enum CourseSelectStep : std::int32_t {
  COURSE_STEP_BACK = -1,
  COURSE_STEP_COURSE = 0,
  COURSE_STEP_VARIANT = 1,
  COURSE_STEP_OPTIONS = 2,
  COURSE_STEP_HANDICAP = 3,
  COURSE_STEP_DECIDED = 4,
};

class CCourseSelect : public CMenuScreen {
 public:
  static constexpr int kSprites = 81;
  static constexpr int kLayoutSprites = 73;  // built with the screen; the other marks from their pack
  static constexpr int kGlyphs = 5;
  static constexpr int kTexts = 3;
  static constexpr int kMarks = 9;
  static constexpr int kPrims = 10;
  static constexpr int kCourses = 8;
  static constexpr int kEditCourse = 7;
  static constexpr int kPictures = 16;
  static constexpr int kFadeFrames = 16;
  static constexpr int kEditHeaderBytes = 144;
  static constexpr int kEditNameBytes = 64;
  // Item numbers.
  static constexpr int kTab = 2, kTabFrame = 10, kTabNumber = 12, kVariantButton = 21, kVariantLabel = 23;
  static constexpr int kPicture = 25, kEditPicture = 39, kOptionRow = 43, kHoleLabel = 45,
                       kFirstHoleLabel = 46;
  static constexpr int kOptionWord = 47, kHandicapFrame = 48, kPlayerRow = 49, kRowBar = 53,
                       kPlaceNumber = 57;
  static constexpr int kNameBar = 61, kGlow = 68, kMark = 72;

  CCourseSelect();
  ~CCourseSelect() override;
  void StartStep() override;
  void MainStep() override;
  void EndStep() override;
  void Draw() override;

  // Leaving back: 13 from single play, 14 from multi play (by the top menu's item), else -1.
  std::int32_t GetNextMenu() const;

  // Logic (CourseSelect.cpp).
  void Init();
  void AttachItems();
  void SetStepRange();
  void HandlePad();
  void ApplyInput();
  void BeginEnd();
  void Finish();
  // One step of the edit course load (CourseSelectEditLoad.cpp).
  void LoadEditCourse();
  // Edit course 0 (A) or 1 (B) exists by the header copy of the game state.
  static bool EditCourseExists(int k);
  // The mark number of edit course k when "29_%03d_bmark" with 41 + it names a mark; else -1.
  static std::int32_t EditMarkNumber(int k);
  // The name of edit course k from at most 64 header bytes, cut before an unpaired lead byte.
  static void EditCourseName(int k, char* out, int size);
  static int GameMode();
  static bool MultiStroke();

  // Presentation (CourseSelectItems.cpp).
  void BuildItems();
  void BuildMarks();
  void SetEditItemsVisible(bool visible);
  void ShowMarks();
  void SwingMarks();
  void ShadeMarks();
  // How much the lower corners of a mark turned by the angle are darkened: (angle + 10) x 4 from -10 on.
  static int MarkShade(float angle);
  void DrawMarks();
  void FadeMarks(int from, int to, int startFrame);
  void StepMarkFades();
  void ShowCourseName();
  void FadePictures();
  void CrossFadePictures(int oldPicture, int newPicture);
  void UpdateItems();
  void ColourTabs();
  void ColourRows();
  void PulseHighlight();
  void UpdateGlow();
  void ShowStepGlow();
  void StartGlowFade();
  void StepGlowFade();
  void SlideItems(int direction);
  bool SlidesDone() const;
  bool PictureFadesDone() const;
  void ResetTimings();
  void DrawDescription();
  void DrawOptions();
  void DrawHandicaps();
  void ColourPlayerRows();
  void DrawEditName();
  void DetachItems();
  // The mark of the current choice: course c below 7 its own, 7 the edit course's by the variant.
  int CurrentMark() const;
  int PictureOf(int course, int variant) const;

  // Fields of the screen.
  std::int32_t m_nStep = 0;
  std::int32_t m_nPreviousStep = 0;
  std::uint16_t m_anCursor[4] = {};
  std::uint16_t m_anPreviousCursor[4] = {};
  std::uint16_t m_nRangeLow = 0, m_nRangeHigh = 0;
  std::uint8_t m_abCourseOpen[kCourses] = {};
  std::uint32_t m_nHoleChoice = 3;
  std::uint32_t m_nHoleChoiceHigh = 3;
  std::uint32_t m_nOption = 0;
  std::uint16_t m_anHandicap[4] = {};
  std::uint32_t m_bEditTab = 0;
  std::uint8_t m_bMarksLoaded = 0;
  std::uint8_t m_bEditLoadActive = 0;
  std::uint32_t m_nEditLoadState = 0;
  CCourseSelectCardNode* m_pCard = nullptr;
  std::int32_t m_nNextMenu = -1;
  bool m_bAttached = false;

  // Items.
  CMenuSprite m_aSprite[kSprites];
  TexRecord* m_apTexture[kSprites] = {};
  CMenuFontOut m_aGlyph[kGlyphs];
  TexRecord* m_apGlyphTexture[kGlyphs] = {};
  void* m_apGlyphData[kGlyphs] = {};
  CMenuText m_aText[kTexts];
  CPrimitiveNode m_aPrim[kPrims];
  // Per item (sprites, then glyph strings, then texts): offset, slide speed, alpha offset.
  static constexpr int kItems = kSprites + kGlyphs + kTexts;
  float m_afOffsetX[kItems] = {};
  float m_afOffsetY[kItems] = {};
  float m_afSpeed[kItems] = {};
  std::int32_t m_anAlphaOffset[kItems] = {};
  float m_afRemaining[kItems] = {};
  std::uint8_t m_bTextsLoaded = 0;
  // The texture names of the edit course marks, kept per screen.
  char m_aszEditMark[2][16] = {};

  // Presentation fields.
  std::int32_t m_anPictureAlpha[kPictures] = {};
  struct Fade {
    std::int32_t start = 0, length = 0, remaining = 0, direction = 0;
  };
  Fade m_aPictureFade[kPictures];
  std::int32_t m_anMarkAlpha[kMarks] = {};
  Fade m_aMarkFade[kMarks];
  float m_fSwingAngle = 0.0f;
  std::uint8_t m_nSwingDirection = 1;
  float m_fGlowLevel = 0.0f;
  std::int32_t m_nGlowDirection = 0;
  std::int32_t m_nGlowFadeStart = 0, m_nGlowFadeRemaining = 0, m_nGlowFadeLength = 0;
  float m_fGlowFadeFrom = 0.0f;
  CColor m_Highlight;
};

extern const MenuLayoutEntry CourseSelectLayout[CCourseSelect::kSprites];
extern const MenuLayoutEntry CourseSelectGlyphLayout[CCourseSelect::kGlyphs];
extern const MenuLayoutEntry CourseSelectTextLayout[CCourseSelect::kTexts];
// The slide distance of item i (sprites, then glyph strings, then texts).
float CourseSelectSlide(int i);
extern const char* const CourseSelectDescription[CCourseSelect::kCourses];
