#pragma once
// The hole settings of training: on the option page the wind direction, wind strength, weather and
// cup position of the current hole, changed at once while a 3D arrow shows the wind; on the selection
// page the course, hole, situation and tee, which reload the hole when applied. A page switch closes
// the pane and slides it in again with the other page; quitting or applying closes it for good, and
// the round reads the change flag to restart the hole.
#include <cstdint>

#include "Game/Inpane/ColorFader.h"
#include "Game/Inpane/InpaneCore.h"
#include "Game/Inpane/WindArrow.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Scene/StateNodes.h"

class CInpaneHoleSetting : public CInpaneCore {
 public:
  static constexpr int kSprites = 4;
  static constexpr int kPolys = 3;
  static constexpr int kRows = 6;
  enum { POLY_BARS, POLY_HIGHLIGHT, POLY_WIND };
  enum { PAGE_OPTION, PAGE_SELECT };

  CInpaneHoleSetting();
  ~CInpaneHoleSetting() override;

  void Load() override;
  void Show() override;
  void Hide() override;
  void Open() override;
  void OpeningStep() override;
  void OpenTick() override;
  void Close() override;
  void ClosingStep() override;
  void Animate(bool closing) override;
  bool IsAnimDone() override;
  void Refresh() override;
  bool GetChangeFlag() override { return m_bChanged != 0; }
  void SetChangeFlag(bool on) override { m_bChanged = on ? 1 : 0; }

  // The next course (dir +1 or -1) among the open courses 0-6, wrapping; a course with no other open
  // one keeps its value.
  static int StepCourse(int course, int dir);
  // The direction as shown: stored degrees plus 180, rounded to tenths, 360 shown as 0.
  static float ShownDirection(float degrees);

  // Menu steps of the two pages (InpaneHoleSettingMenu.cpp); false when the frame ended early.
  bool OptionTick();
  bool SelectTick();
  bool MoveCursor(std::int32_t& cursor);
  void ChangeOption(int dir);
  void TurnWind();
  void ChangeSelection(int dir);
  void Apply();
  void StartClosing(bool quit, int sound);

  // Drawing (InpaneHoleSettingDraw.cpp).
  void DrawPage();
  void DrawRows(const char* const labels[kRows], const char* const values[4]);
  void UpdateArrow();

  CColorFader m_Fader;
  std::uint8_t m_bWaitPicture = 0;
  std::uint8_t m_bChanged = 0;
  CModelNodeEx m_WindModel;
  COffsetNode m_ArrowBase;
  COffsetNode m_ArrowSub;
  float m_fDirStep = 0.0f;
  WindArrowAnim m_ArrowAnim;
  std::uint8_t m_bQuit = 0;
  std::int32_t m_nPage = PAGE_OPTION;
  std::int32_t m_nOptionCursor = 0;
  std::int32_t m_nSelectCursor = 0;
  std::int32_t m_nHole = 0;
  std::int32_t m_nCourse = 0;
  std::int32_t m_nSituation = 0;
  std::int32_t m_nTee = 0;
  float m_fWindDir = 0.0f;
  std::int32_t m_nWindSpeed = 0;
  std::int32_t m_nWeather = 0;
  std::int32_t m_nCupPos = 0;
};

CInpaneCore* InpaneHoleSetting_Make();
