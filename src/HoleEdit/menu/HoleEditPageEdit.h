#pragma once
// Page 3 of the editor: the page on which the player shapes the current hole. A small step machine:
// odd steps slide a window in or out over 11 frames, even steps run it. From step 4 on a main wheel
// of four entries and a tool wheel of six turn under the header (hole, par, length, polygon use); the
// tools queue terrain and paint commands on the operation queue, and select undoes (and redoes) the
// last of them. What the page shows over the hole is gathered in its marker requests each frame.
#include <cstdint>

#include "HoleEdit/menu/HoleEditMarkers.h"
#include "HoleEdit/menu/HoleEditMenuCore.h"
#include "HoleEdit/overlay/HoleEditMarkerView.h"
#include "qmk/console/VuMath.h"

class CBoundBox;
class CModelNode;
class CPad;
class EditCourseSet;
class HoleEditData;
class HoleEditOperation;
class HoleEditPlacedObject;

class HoleEditPageEdit : public HoleEditMenuCore {
 public:
  static constexpr std::int32_t kSlideFrames = 10;  // a slide runs from 10 to 0 (or back): 11 frames
  static constexpr std::int32_t kWheelFrames = 8;
  static constexpr std::int32_t kPolygonBudget = 35000;
  static constexpr std::int32_t kPolygonLimitPercent = 130;
  static constexpr std::int32_t kHeightMax = 3750;
  static constexpr std::int32_t kSurfaceKinds = 9;

  HoleEditPageEdit();
  ~HoleEditPageEdit() override;

  void Update() override;
  void OnEnter(HoleEditMenuCore* previous) override;
  std::int32_t GetOpenFrames() override { return 20; }
  std::int32_t GetCloseFrames() override { return 20; }

  // Requests a caption picture for this frame.
  void ShowCaption(std::int32_t texture);
  const HoleEditMarkers& Markers() const { return m_Markers; }

  // The message after a paint that needs too many polygons (Shift-JIS).
  static const char* PolygonMessageText();
  // The step a closing slide returns to.
  static std::int32_t BackStep(std::int32_t step);
  // Width over which the header centres a hole number in the large digits.
  static std::int32_t HoleNumberWidth(std::int32_t number);
  // The header's length read-out: yards or metres, capped at 999, rounded.
  static std::int32_t ShownLength(float metres, bool yards);
  // The level tool's target height from a ground height in metres.
  static std::int32_t HeightFromGround(float metres);
  // The object tool's footprint test: the cursor (x and z) within the box's bottom face, corners
  // 0, 1, 6, 3; a cursor on an edge counts as inside.
  static bool InFootprint(const CBoundBox& box, const Vector4& cursor);
  // The highlight box: one strip of 20 vertices over the box's twelve edges.
  static constexpr std::int32_t kBoxVertices = 20;
  static void BoxStrip(const CBoundBox& box, Vector4 strip[kBoxVertices]);
  // The par after a right (step 1) or left (step -1) press: 3 to 5, wrapping.
  static std::int32_t NextPar(std::int32_t par, std::int32_t step);
  // A generation setting of a row after a right or left press: rows 0-2 wrap over 0-2, row 3 toggles.
  static std::int32_t NextSetting(std::int32_t row, std::int32_t value, std::int32_t step);
  // The hole panel's length read-out: yards or metres, rounded, not capped.
  static std::int32_t PanelLength(float metres, bool yards);
  // Width of a number in the par window's large digits, before scaling.
  static float LargeNumberWidth(const char* text);

  std::int32_t m_nStep = 0;
  std::int32_t m_nPrevStep = -1;
  std::uint8_t m_bForward = 0;
  std::int32_t m_nFrame = 0;
  std::int32_t m_nParCursor = 0;
  std::int32_t m_nGenRow = 0;
  std::int32_t m_nMenuCursor = 0;
  std::int32_t m_nToolCursor = 0;
  std::int32_t m_nFlattenChoice = 0;
  std::int32_t m_nObjectKind = 0;
  std::int32_t m_nLevelHeight = 500;
  std::int32_t m_nBrushSize = 3;
  std::int32_t m_nHeightStep = 200;
  std::int32_t m_nSurfaceChoice = 0;
  std::int32_t m_nYesNo = 0;
  std::uint8_t m_bHighlight = 0;
  std::uint8_t m_bNewHole = 1;
  std::int32_t m_nWheelTurn = 0;
  std::int32_t m_nWheelCount = 0;
  std::int32_t m_nGuideFade = 0;
  std::int32_t m_nHintFade[6] = {};
  CModelNode* m_pPreview = nullptr;
  HoleEditPlacedObject* m_pGrabbed = nullptr;
  Vector4 m_vGrabOffset{0, 0, 0, 1};
  float m_fPreviewTurn = 0.0f;  // degrees, kept across frames and kinds
  Vector4 m_vFirstPoint;
  std::int32_t m_nCaptionSlot = 0;
  std::int32_t m_bCaptionShown = 0;
  std::int32_t m_nCaption[3] = {-1, -1, -1};
  std::int32_t m_nCaptionFade[3] = {};
  std::uint32_t m_nErrorBits = 0;
  std::uint8_t m_bCheckPolygons = 0;
  std::int32_t m_nSounds = 0;      // sound effects played by the page so far
  std::int32_t m_nLastSound = -1;  // id of the last of them

 private:
  // A sound effect of bank 1.
  void Sound(std::int32_t id);

  // Frame parts (HoleEditPageEdit.cpp).
  void Dispatch(EditCourseSet& set, HoleEditData& hole);
  void RunStep(EditCourseSet& set, HoleEditData& hole);
  void Slide();
  void OpenWindow(std::int32_t step);
  void CloseWindow(std::int32_t step);
  void AdvanceWheelTurn();
  void MainWheelInput(EditCourseSet& set);
  // Stores the hole and switches to the hole-select page.
  void StoreAndLeave(EditCourseSet& set);
  void ToolWheelInput();
  void UndoInput(HoleEditData& hole);
  void PlaceMarkers(const HoleEditData& hole);
  bool FirstPointSet() const;
  void ClearFirstPoint();
  Vector4 Cursor() const;
  HoleEditOperation* Queue() const;

  // Terrain tools (HoleEditPageEditTerrain.cpp).
  void RaiseTool();
  void SmoothTool();
  void LevelTool(const HoleEditData& hole);
  void FlattenTool();
  void ShowRectangle();
  void ShowHeightBalloon();

  // Surface painting (HoleEditPageEditPaint.cpp).
  void PaintTool(const HoleEditData& hole);
  void PolygonMessageInput();

  // Objects, tee, pin and targets (HoleEditPageEditObject.cpp, HoleEditPageEditObjectDraw.cpp).
  void ObjectTool(EditCourseSet& set, HoleEditData& hole);
  void ObjectPlacement(EditCourseSet& set, HoleEditData& hole);
  void MoveHeld(HoleEditData& hole, const Vector4& cursor);
  bool PlaceObject(EditCourseSet& set, HoleEditData& hole, const Vector4& at);
  void DeleteObject(EditCourseSet& set, HoleEditData& hole);
  void ShowObjectBox(const HoleEditPlacedObject& object, bool held);
  void ShowRoute(const HoleEditData& hole);
  void UpdateObjectHints(bool circleDown);
  void DrawObjectWindow();
  void DrawObjectHints();
  void ShowPreview();
  void HidePreview();
  // New-hole set-up (steps 0-2), par and generation windows (steps 21-24) (HoleEditPageEditSetup.cpp).
  static constexpr float kWindowTravel = 400.0f;
  void NewHoleSteps(EditCourseSet& set, HoleEditData& hole);
  void SetupWindowStep(EditCourseSet& set, HoleEditData& hole);
  void SetupEndStep(const EditCourseSet& set, const HoleEditData& hole);
  void ParInput(EditCourseSet& set, HoleEditData& hole);
  void GenerationInput(EditCourseSet& set, HoleEditData& hole);
  float WindowOffset() const;
  // Their drawing (HoleEditPageEditSetupDraw.cpp).
  void DrawParWindow(const HoleEditData& hole, float offset);
  void DrawGenerationWindow(const EditCourseSet& set, float offset);
  void DrawHolePanel(const EditCourseSet& set, const HoleEditData& hole, float offset);
  void DrawCourseSettingPanel(const EditCourseSet& set, float offset);
  void DrawSetupGuide(float x, float y, bool generate);
  void DrawLargeNumber(const char* text, float centreX, float y, const CColor& colour);

  // Drawing (HoleEditPageEditDraw.cpp).
  void DrawHeader(const EditCourseSet& set, const HoleEditData& hole);
  void DrawHoleNumber(std::int32_t number, float centreX, float y);
  void DrawGlyphs(const char* text, float rightX, float y, const CColor& colour);
  void DrawWheel(std::int32_t cursor, std::int32_t entries, std::int32_t firstIcon, bool turning, float x,
                 float y);
  void DrawWheels(const HoleEditData& hole);
  void DrawCaptions();
  void DrawGuideStrip();
  void DrawRaiseWindow();
  void DrawLevelWindow();
  void DrawFlattenWindow();
  void DrawPaintWindow();
  void DrawPolygonMessage();
  float SlideAlpha() const;
  // How far the sliding window is in: 0 out .. 10 in.
  std::int32_t WindowSlide() const;

  HoleEditMarkers m_Markers;
  // Hangs this frame's requests under the 3D layer; takes them off when the page goes.
  HoleEditMarkerView m_View;
};
