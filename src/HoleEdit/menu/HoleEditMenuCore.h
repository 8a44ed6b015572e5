#pragma once
// The base of the editor's menu pages: one page at a time in the priority list, with an opening,
// open and closing state, a switch that hands over to the next page when its closing frames are
// over, a scrolling background and the immediate 2D drawing helpers of every page.
#include <cstdint>
#include <deque>

#include "Lib/Utillty/Color.h"
#include "Menu/Main/MenuSprite.h"
#include "qmk/Thread/PriorityList.h"

struct TexRecord;

enum HoleEditPageId : std::int32_t {
  HOLE_EDIT_PAGE_ENTRY = 0,
  HOLE_EDIT_PAGE_HOLE_SELECT = 1,
  HOLE_EDIT_PAGE_NAME = 2,
  HOLE_EDIT_PAGE_EDIT = 3,
};

class HoleEditMenuCore : public CPriorityNode {
 public:
  enum State : std::int32_t { kOpening = 0, kClosing = 1, kOpen = 2 };

  HoleEditMenuCore();
  ~HoleEditMenuCore() override;

  // Every page's Update calls Run first; false when the page has just been replaced (and destroyed).
  bool Run();
  // Asks for the change to page id, only while open and with no change pending; a page that does
  // not exist refuses with one log line.
  void SwitchPage(std::int32_t id);
  // The 2D depth state (z test 1, z write off) or the 3D one.
  static void SetDrawState(bool twoD);

  void Update() override;
  virtual void OnEnter(HoleEditMenuCore* /*previous*/) {}
  virtual void OnLeave(HoleEditMenuCore* /*next*/) {}
  virtual std::int32_t GetOpenFrames() { return 0; }
  virtual std::int32_t GetCloseFrames() { return 0; }

  // Drawing helpers in the 640 x 448 space with the origin at the centre.
  void DrawSprite(TexRecord* texture, const CColor& colour, float x, float y);
  void DrawSpriteScaled(TexRecord* texture, float x, float y, const CColor& colour, bool mirror, float scale);
  void DrawSpritePart(TexRecord* texture, float x, float y, const CColor& colour, float u, float v, float w,
                      float h);
  void DrawGradient(TexRecord* texture, float x, float y, const CColor corner[4]);
  void DrawRect(float x, float y, float w, float h, const CColor& colour);
  // Digits and the characters ".yfcm@+-" of a digit strip; alignment 0 left, 1 right, 2 centred.
  void DrawNumber(TexRecord* digits, float x, float y, const char* text, const CColor& colour,
                  std::int32_t alignment, float scale);
  // The strip cell of a character, -1 for none; the advance of a character at scale 1.
  static std::int32_t DigitCell(char c);
  static float DigitAdvance(char c) { return c == '.' ? 6.0f : 16.0f; }

  // The page factory: null (with one log line) for a page that is not part of the editor yet.
  static HoleEditMenuCore* Create(std::int32_t id);
  // Sprites drawn by all pages start over (once per frame, by the scene).
  static void BeginFrame();

  std::int32_t m_nState = kOpen;
  std::int32_t m_nId = -1;
  HoleEditMenuCore* m_pNext = nullptr;
  std::int32_t m_nCounter = 0;

 protected:
  CMenuSprite* NextSprite();
};

// An eased motion of a page item: from its start toward its end after a delay.
struct HoleEditMotion {
  float m_fPos = 0, m_fEnd = 0, m_fStart = 0;
  std::int32_t m_nDelay = 0, m_nLength = 1;
  float m_fProgress = 0;
  std::int32_t m_nAlpha = 0;
  void Step(std::int32_t frame);
};

// Page 0: decides the first page when the editor starts and ends the editor when a page switches
// back to it.
class HoleEditPageEntry : public HoleEditMenuCore {
 public:
  explicit HoleEditPageEntry(bool returning) : m_bReturning(returning) {}
  // Joins the priority list and switches to the first page.
  void Start();
  void Update() override;
  void OnEnter(HoleEditMenuCore* previous) override;

  std::int32_t m_nExitCountdown = -1;
  bool m_bReturning;
};
