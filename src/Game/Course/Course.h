#pragma once
// The course of the running round: one object per hole. It loads the hole's description and packs,
// builds the course, sky, cloud, tree, placed-object and out-of-bounds pile models with their
// collision, animates them every frame, applies a weather's lights and fog, and answers the ball's
// and the round's questions about the hole.
#include <cstdint>
#include <memory>

#include "CourseEdit/OBPile.h"
#include "CourseEdit/hep/hep.h"
#include "Game/Ball/BallSeams.h"
#include "Game/Course/BoundaryWalls.h"
#include "Game/Course/CourseData.h"
#include "Game/Course/CourseObject.h"
#include "Game/Course/CourseTreeBuilder.h"
#include "Game/GameData/RoundCourse.h"
#include "Lib/Collision/CollisionAttach.h"
#include "Lib/Collision/CollisionComponent.h"
#include "Lib/File/PackDir.h"
#include "Lib/Scene/StateNodes.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/ModelNode.h"

// A light's values as the weather sets them: colours 0-1 (bytes / 255).
struct CourseLightValues {
  Vector4 position;
  Vector4 direction;
  Vector4 colour;
  Vector4 colour2;
};
struct CourseFogValues {
  std::uint8_t r, g, b;
  float start;
  float far;
};
// Everything ApplyWeather sets, for the record of weather w (2 and 3 exchanged).
struct CourseWeatherValues {
  int record;
  CourseLightValues light1, light11;       // position, direction, Ambient_Light and Directional
  Vector4 light2, light3, light4, light9;  // Ground, Sky, Tree, Tree with alpha 0.4
  CourseFogValues fog[2];                  // Course, Sky
};
CourseWeatherValues Course_WeatherValues(const CHep& hep, int weather);

// One archive slot: an unpacked (or read) image and its directory. The image lives in the game heap,
// whose addresses the model plug-ins keep when a model is read in place from it.
struct CourseArchive {
  struct HeapFree {
    void operator()(std::uint8_t* p) const;
  };
  std::unique_ptr<std::uint8_t, HeapFree> buffer;
  std::size_t size = 0;
  CPackDir dir;

  // Block 0 of an SLZ chain unpacked as the image; false (nothing kept) when it is damaged.
  bool Unpack(const std::uint8_t* packed, std::size_t packedSize);
  // A copy of a plain archive image; false (nothing kept) when it is not one.
  bool Adopt(const std::uint8_t* image, std::size_t imageSize);
  bool IsLoaded() const { return dir.IsValid(); }
  void Free() {
    dir.Clear();
    buffer.reset();
    size = 0;
  }
};

class Course : public IRoundCourse, public IBallCourse {
 public:
  static constexpr int kMaxModels = 64;
  static constexpr int kMaxOverhead = 32;
  enum ArchiveSlot {
    SLOT_COURSE = 0,
    SLOT_TEXTURES = 1,
    SLOT_OBJECTS = 3,
    SLOT_TREE_ANIME = 4,
    SLOT_PLACED = 5
  };

  Course();
  ~Course() override;
  Course(const Course&) = delete;
  Course& operator=(const Course&) = delete;

  // Loads the hole set in m_nCourse, m_nHole and m_nLayout. False, after one log line, when the
  // description, a pack or the model list is missing or damaged (what was built stays until Release).
  bool Load();
  void Update();
  void ApplyWeather(int weather);
  void SetVisible(bool visible);
  void SaveState();
  void RestoreState();
  // The animation clocks (frame, cloud, tree sway) as they stood `before` updates ahead of the given
  // values under the current hole's wind (0: the values themselves); a cloud value that is not a
  // finite number leaves the cloud's clock as it is.
  void SetClocks(std::int32_t frame, float cloud, std::int32_t sway, int before = 0);
  void PlaceObjects();
  // Chooses the round's tee and the hole's pin, opens that cup and covers the others, and lays the
  // route (its length into the hole's record).
  void SetupCupCaps();
  // The boundary walls against a moving sphere (the result Init by the caller).
  bool HitTest(const CSphere& sphere, const CSegmentPtrs& move, CCollisionResult& result);
  void ReleaseModels();
  void Release();

  // Trees (stock and edit course).
  void CreateTree();
  CCourseModelHolder* CreateTreeObject(CCourseObjectNode* obstacle, HepObject* object);
  void DeleteTree(CCourseModelHolder* tree);
  void DeleteAllTrees();
  // Out-of-bounds piles along the hep's OB polygons.
  void BuildOBPiles();
  void ReleaseOBPiles();

  int GetLoadProgress() const { return m_nLoadProgress; }
  int GetAnimationFrame() override { return m_nFrame; }
  CModelNode* GetCourseModel() const { return m_pCourseModel; }
  const CourseWeatherValues& GetWeatherValues() const { return m_Weather; }

  // IRoundCourse and IBallCourse.
  Vector4 GetPinPosition() override { return m_vPinPos; }
  Vector4 GetTeePosition() override { return m_vTeePos; }
  Vector4 GetBallPosition() override { return m_vBallPos; }
  // Set by the ball's owner whenever the ball moves (tee, each step, replay).
  void SetBallPosition(const Vector4& position) { m_vBallPos = position; }
  int GetPointCount() override { return m_CourseData.GetPointCount(); }
  Vector4 GetPoint(int i) override { return m_CourseData.GetPoint(i); }
  bool CastRay(const Vector4& from, const Vector4& to, Vector4* normal) override;
  bool IsLineClear(const Vector4& from, const Vector4& to) override;
  bool GetGroundHeight(const Vector4& at, float* height) override;
  bool TestObjects(const CSphere& sphere, const CSegmentPtrs& segment, CCollisionResult& result) override;
  bool TestGround(const CSphere& sphere, const CSegmentPtrs& segment, CCollisionResult& result) override;
  bool TestFaces(const CSegment& segment, CCollisionResult& result) override;
  float GetGroundHeight(float x, float z) override;
  float GetModelY() override;
  bool GetModelBox(Vector4& min, Vector4& max) override;
  bool IsOB(const Vector4& point) override;
  void SetAttachFrame(int frame) override;

  // Set by the round driver before Load.
  std::int32_t m_nCourse;
  std::int32_t m_nHole;
  std::int32_t m_nLayout;

  std::int32_t m_nLoadProgress;
  std::uint8_t m_bEdit;
  std::int32_t m_nFrame;
  std::int32_t m_nFrameStep;
  std::int32_t m_nSavedFrame;
  float m_fCloudFrame;
  float m_fSavedCloudFrame;
  CHep* m_pHep;
  char m_szHepFolder[256];
  const char* m_pHepFileName;
  void* m_pEditImage[3];  // terrain model, water model, water animation
  std::uint32_t m_nEditImageSize[3];
  CModelNode* m_pCourseModel;
  CModelNode* m_pModels[kMaxModels];
  std::int32_t m_nModelCount;
  CModelNode* m_pOverheadModels[kMaxOverhead];
  std::int32_t m_nOverheadCount;
  CModelNode* m_pSky;
  CModelNodeEx* m_pCloud;
  CModelNode* m_pOBPileModel;
  std::int32_t m_nOBPileCount;
  COBPile* m_pOBPiles;
  std::int32_t m_nObstacleCount;
  CCourseObjectNode** m_ppObstacles;
  CCourseObjectList m_ObjectList;
  CLinkList m_TreeList;  // CCourseModelHolder
  std::int32_t m_nTreeCount;
  std::int32_t m_nObstacleKindsInUse;
  std::int32_t m_nTeeIndex;
  Vector4 m_vTeePos;
  std::int32_t m_nPinVariant;
  Vector4 m_vPinPos;
  Vector4 m_vBallPos;
  float m_fSwayPhase;
  std::int32_t m_nSwayFrame;
  std::int32_t m_nSavedSwayFrame;
  CCourseListHolder m_PlacedObjects;
  std::int32_t m_nWeatherRecord;
  float m_fCloudDirection;
  float m_fCloudSpeed;
  CDepthStateNode* m_pDepthNode[2];
  CCollisionComponent* m_pTreeCollision;
  CCollisionComponent* m_pOBPileCollision;
  CourseArchive m_Archive[8];
  CourseWeatherValues m_Weather;
  CCourseData m_CourseData;
  CBoundaryWalls m_Walls;
  CCollisionAttach m_Attach;
  CLightNode* m_pOverheadLights[kMaxOverhead];  // made by ApplyWeather, one per overhead model

 private:
  bool LoadStock();
  bool LoadEdit();
  bool LoadModelList();
  bool LoadSkyAndCloud();
  bool LoadTreesAndObstacles();
  int MakeObstacleNodes(bool progress);
  // The trees' packs, the round's world node, light set 4 and fog node 0, and the tree collision.
  CourseTreeSetup TreeSetup();
  void CountObstacleKindsInUse();
  void LoadOBPileModel();
  void LoadIntroCamera();
  void PatchCupHeights();
  void UpdateNearTrees();
  // The course models' motion with game camera 2's projection record.
  void FollowAddressView();
  // Reads a pack: SLZ-packed (block 0 unpacked) or a plain archive image. False after one log line.
  bool OpenArchive(int slot, const char* path, bool packed);
  // A copy of a pack entry in a heap block for a model to own; null when the entry is missing.
  // A heap copy of a pack entry (null when absent) and its byte size in *size.
  void* CopyEntry(int slot, const char* name, std::uint32_t* size);
  void SetupModel(CModelNode* model, int light, int fog, CSceneNode* parent);
};
