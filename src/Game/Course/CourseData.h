#pragma once
// The per-hole data derived from the course description and the course model: pins of the three
// cup variants, tees, the shot route with the hole length and its points, copies of the light and
// weather records, and the out-of-bounds areas.
#include <cstdint>

#include "CourseEdit/hep/hep.h"
#include "Game/Course/IsInnerOBArea.h"
#include "qmk/console/VuMath.h"

class CModelNode;
struct HoleInfo;

class CCourseData {
 public:
  static constexpr int kMaxOBAreas = 16;
  static constexpr int kMaxPoints = 1024;
  static constexpr int kRouteCount = 4;
  static constexpr int kRouteLength = 9;

  CCourseData();
  ~CCourseData();
  CCourseData(const CCourseData&) = delete;
  CCourseData& operator=(const CCourseData&) = delete;

  // Keeps the hep, copies its light and weathers, finds the pins ("hrchy_cupcap%02d" nodes of the
  // model) and the tees (rays down onto the model's collision), and with withOBAreas (stock
  // courses) builds the out-of-bounds areas. A null model leaves pins and tees at zero.
  void Build(CHep* hep, CModelNode* courseModel, bool withOBAreas);
  // The out-of-bounds areas of the kept hep's OB polygons (at most 16).
  void BuildOBAreas();
  // Route r from the tee of teeIndex through shot point r to the target; the length (metres, cut
  // toward zero) goes into hole->m_usLength, and the points are laid from the pin of pinVariant
  // back to the tee every 5 units. par3: the hole's par is 3 (straight tee-to-target length).
  void BuildRoute(int r, int teeIndex, int pinVariant, bool par3, HoleInfo* hole);
  // Frees the out-of-bounds areas and clears the hep and the built flag.
  void Release();

  // True when p is out of bounds: inside a flagged area, or outside every unflagged one.
  bool IsOB(const Vector4& p) const;

  Vector4 GetPoint(int i) const { return m_aPoints[i]; }
  int GetPointCount() const { return m_nPointCount; }
  const Vector4& GetPin(int variant) const { return m_aPin[variant]; }
  const Vector4& GetTee(int index) const { return m_aTee[index]; }
  int GetOBAreaCount() const { return m_nOBAreaCount; }
  const OBArea& GetOBArea(int i) const { return m_aOBArea[i]; }

  CHep* m_pHep;  // not owned
  Vector4 m_aRoute[kRouteCount][kRouteLength];
  Vector4 m_aPoints[kMaxPoints];
  int32_t m_nPointCount;
  HepLight m_Light;
  HepWeatherEnv m_aWeather[4];
  uint8_t m_bBuilt;
  uint8_t m_bEdit;  // built without OB areas: the route aims at pin 0
  int16_t m_nOBAreaCount;
  OBArea m_aOBArea[kMaxOBAreas];
  Vector4 m_aPin[4];
  Vector4 m_aTee[4];

 private:
  void FindPins(CModelNode* courseModel);
  void FindTees(CModelNode* courseModel);
  void AddOBArea(const Vector4* points, int n);
};
