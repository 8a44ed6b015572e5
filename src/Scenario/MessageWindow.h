#pragma once
// A message window of the story: up to eight lines of dialogue typed character by character, a name
// plate with the speaker, a bobbing cursor once the page is complete, opening and closing with one of
// three animations; in the choice style up to eight options as rows with the selected one lit. It
// draws with the current episode core's seven window textures and font on layer 2 of the story form.
#include <cstdint>

class CPrimitiveNode;
struct TexRecord;

// Typing steps once the typing counter exceeds this: one character every third frame.
extern std::int32_t g_nScenarioTextWait;
// The 60-frame cycle of the wait cursor.
extern std::int32_t g_nCursorTimer;

// Two floats of the centred 2D space (origin at the screen centre, 640 x 448).
struct WinVec2 {
  float x, y;
};

class CMessageWindow {
 public:
  enum : std::uint16_t { kStyleUnknown = 13, kStyleNarration = 90, kStyleChoice = 91 };
  enum : std::int32_t { kClosed = 0, kOpen = 1, kOpening = 2, kClosing = 3 };

  CMessageWindow();
  ~CMessageWindow();
  CMessageWindow(const CMessageWindow&) = delete;
  CMessageWindow& operator=(const CMessageWindow&) = delete;

  void Reset();
  void Clear();
  void Hide(int show);
  void Open(int open);
  bool IsTextDone() const;
  void SkipText();
  void SelectPrevious();
  void SelectNext();
  void FitText(bool remeasure, float cellW, float cellH);
  void Update();
  void DrawText();
  bool IsAnimating() const { return m_nState == kOpening || m_nState == kClosing; }
  int OptionCount() const;
  // Cells of a text: characters per line segment (a double-byte character one cell).
  static void MeasureCells(const char* text, int* widest, int* segments);
  // Bytes of the character at p: 2 for a Shift-JIS lead byte, else 1.
  static int CharBytes(const char* p);

  CPrimitiveNode* m_Prim[5] = {};
  TexRecord* const* m_pTex = nullptr;
  WinVec2 m_vOffset{};
  WinVec2 m_vVelocity{};
  WinVec2 m_vPos{};
  WinVec2 m_vTarget{};
  float m_fWidth = 0.0f, m_fHeight = 0.0f;
  std::uint16_t m_nStyle = 0;
  std::int16_t m_nPlate = 0;
  std::int16_t m_nAnimKind = 0;
  float m_fAnimFrame = 0.0f, m_fAnimFrames = 0.0f, m_fExtra = 0.0f;
  float m_fTimer = 0.0f;
  std::int32_t m_nState = kClosed;
  std::uint8_t m_bVisible = 0, m_bTextActive = 0, m_bCursor = 0;
  std::int16_t m_Rect[4] = {};
  std::int16_t m_DrawRect[4] = {};
  const char* m_pLine[8] = {};
  std::uint8_t m_bChoice[8] = {};
  std::int16_t m_nSelected = 0;
  std::int16_t m_nShown = 0;
  std::int16_t m_nLine = 0;
  std::int16_t m_nTyping = 0;
  // What the last primitive rebuild drew, for the tests and the frame checks.
  bool m_bPlateDrawn = false;
  bool m_bCursorDrawn = false;
  int m_nRowsDrawn = 0;

 private:
  void Animate();
  void BuildText();
  void BuildChoice();
  void DetachAll();
  CPrimitiveNode* Prim(int i, int sprites);
  void Sprite(CPrimitiveNode* p, int k, float l, float t, float r, float b, float u0, float v0, float u1,
              float v1, std::uint32_t rgba);
  void Attach(CPrimitiveNode* p, int texture);
};
