#pragma once
// The stage of an episode: its course description, course, sky and cloud models, its obstacles and
// swaying trees, its lighting environments and the table of named stage positions the actors stand on. It
// loads like a course hole, from the stage's own files and without what the ball needs.
#include <cstdint>

#include "Game/Course/Course.h"
#include "Lib/Scene/StateNodes.h"

class CHep;
class CModelNode;
class CModelNodeEx;

class CScenarioWorld {
 public:
  static constexpr int kPositions = 100;
  static constexpr int kMaxModels = 64;
  static constexpr int kMaxOverhead = 32;

  CScenarioWorld();
  ~CScenarioWorld();
  CScenarioWorld(const CScenarioWorld&) = delete;
  CScenarioWorld& operator=(const CScenarioWorld&) = delete;

  // False (after one log line) when the stage description or its packs are missing; the stage then
  // stays empty and every position zero.
  bool Load(const char* stageName);
  void Update();
  void SetEnvironment(int n);
  void Release();

  // A stage rotation (radians) from a frame's quaternion (x, y, z, w).
  static Vector4 RotationFromQuaternion(float x, float y, float z, float w);

  std::int32_t m_nStage = 0;
  std::int32_t m_nLayout = 0;
  std::int32_t m_nFrame = 0;
  std::int32_t m_nFrameStep = 1;
  CHep* m_pHep = nullptr;
  char m_szHepDir[256] = {};
  char m_szHepFile[256] = {};
  CModelNode* m_pCourse = nullptr;
  CModelNode* m_pModel[kMaxModels] = {};
  std::int32_t m_nModelCount = 0;
  CModelNode* m_pOverhead[kMaxOverhead] = {};
  std::int32_t m_nOverheadCount = 0;
  CModelNode* m_pSky = nullptr;
  CModelNodeEx* m_pCloud = nullptr;
  std::int32_t m_nObstacleCount = 0;
  CCourseObjectNode** m_ppObstacles = nullptr;
  CCourseObjectList m_ObjectList;
  CLinkList m_TreeList;  // CCourseModelHolder
  std::int32_t m_nTreeCount = 0;
  Vector4 m_vPosition[kPositions] = {};
  Vector4 m_vRotation[kPositions] = {};
  float m_fSwayPhase = 0.0f;
  std::int32_t m_nSwayFrame = 0;
  float m_fCloudDir = 0.0f;
  float m_fCloudSpeed = 0.0f;
  float m_fCloudFrame = 0.0f;
  CDepthStateNode m_Depth[2];
  CourseArchive m_Pack;
  CourseArchive m_TexPack;
  CourseArchive m_ObjectPack;
  CourseArchive m_TreeAnimePack;

 private:
  bool LoadModels();
  void LoadSkyAndCloud();
  void LoadTrees();
  void ReleaseTrees();
  void FillPositions();
  void Place(CModelNode* model, int light, int fog, CSceneNode* parent);
};
