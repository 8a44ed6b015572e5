// The course object: construction, release, visibility, saved animation state and the queries of
// the ball and the round.
#include "Game/Course/Course.h"

#include <cfloat>
#include <cstring>

#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"

// Owns the models, collision components and depth nodes of one hole and routes queries to
// whichever part can answer them. Ground queries go to the course model's collision and have a
// fixed answer when no model is loaded, with FLT_MAX meaning no ground height. Trees and piles
// have collision components of their own, which exist from construction onwards and are replaced,
// not just deleted, by Release. Boundary and out-of-bounds questions are passed on to the wall and
// course data members.
Course::Course()
    : m_nCourse(0),
      m_nHole(0),
      m_nLayout(0),
      m_nLoadProgress(0),
      m_bEdit(0),
      m_nFrame(0),
      m_nFrameStep(0),
      m_nSavedFrame(0),
      m_fCloudFrame(0.0f),
      m_fSavedCloudFrame(0.0f),
      m_pHep(nullptr),
      m_szHepFolder{},
      m_pHepFileName(nullptr),
      m_pEditImage{},
      m_nEditImageSize{},
      m_pCourseModel(nullptr),
      m_pModels{},
      m_nModelCount(0),
      m_pOverheadModels{},
      m_nOverheadCount(0),
      m_pSky(nullptr),
      m_pCloud(nullptr),
      m_pOBPileModel(nullptr),
      m_nOBPileCount(0),
      m_pOBPiles(nullptr),
      m_nObstacleCount(0),
      m_ppObstacles(nullptr),
      m_nTreeCount(0),
      m_nObstacleKindsInUse(0),
      m_nTeeIndex(0),
      m_vTeePos{0, 0, 0, 1},
      m_nPinVariant(0),
      m_vPinPos{0, 0, 0, 1},
      m_vBallPos{0, 0, 0, 1},
      m_fSwayPhase(0.0f),
      m_nSwayFrame(0),
      m_nSavedSwayFrame(0),
      m_nWeatherRecord(0),
      m_fCloudDirection(0.0f),
      m_fCloudSpeed(0.0f),
      m_pDepthNode{},
      m_pTreeCollision(GAME_NEW CCollisionComponent),
      m_pOBPileCollision(GAME_NEW CCollisionComponent),
      m_Weather{},
      m_pOverheadLights{} {
  m_pDepthNode[0] = GAME_NEW CDepthStateNode;
  m_pDepthNode[0]->SetZTest(1);
  m_pDepthNode[0]->SetPriority(3);
  m_pDepthNode[1] = GAME_NEW CDepthStateNode;
  m_pDepthNode[1]->SetZTest(2);
  m_pDepthNode[1]->SetPriority(4);
}

// Release only detaches the depth nodes and leaves two new collision components behind, so these
// four objects still have to be deleted after it.
Course::~Course() {
  Release();
  delete m_pDepthNode[0];
  delete m_pDepthNode[1];
  delete m_pTreeCollision;
  delete m_pOBPileCollision;
}

// Only detaches: nothing is deleted and no pointer or count is cleared, so the models remain owned
// here until Release.
void Course::ReleaseModels() {
  if (m_pOBPileModel) m_pOBPileModel->Detach();
  if (m_pCourseModel) m_pCourseModel->Detach();
  if (m_pCloud) m_pCloud->Detach();
  if (m_pSky) m_pSky->Detach();
  for (int i = 0; i < m_nObstacleCount; ++i) {
    if (m_ppObstacles[i] && m_ppObstacles[i]->m_pModel) m_ppObstacles[i]->m_pModel->Detach();
  }
}

void Course::Release() {
  for (CDepthStateNode* node : m_pDepthNode) {
    if (node) node->Detach();
  }
  ReleaseOBPiles();
  m_Attach.Release();
  DeleteAllTrees();
  if (m_pHep) m_pHep->m_ObjectList.DeleteAll();
  m_PlacedObjects.DeleteAll();
  delete m_pCourseModel;
  m_pCourseModel = nullptr;
  for (CLightNode*& light : m_pOverheadLights) {
    delete light;
    light = nullptr;
  }
  // The array entries keep their old addresses; zeroing the count is what keeps later loops, such
  // as the one in SetVisible, off the deleted models.
  for (int i = 0; i < m_nModelCount; ++i) delete m_pModels[i];
  m_nModelCount = 0;
  m_nOverheadCount = 0;
  delete m_pCloud;
  m_pCloud = nullptr;
  delete m_pSky;
  m_pSky = nullptr;
  CourseTrees_ReleaseObstacles({m_ppObstacles, m_nObstacleCount, m_ObjectList});
  // A model read in place keeps addresses inside its archive image, so the images go after the
  // course, listed, cloud and sky models.
  for (CourseArchive& archive : m_Archive) archive.Free();
  for (int i = 0; i < 3; ++i) {
    if (m_pEditImage[i]) MemFree(m_pEditImage[i]);
    m_pEditImage[i] = nullptr;
    m_nEditImageSize[i] = 0;
  }
  delete m_pOBPileModel;
  m_pOBPileModel = nullptr;
  if (m_pHep) {
    m_pHep->Release();
    delete m_pHep;
    m_pHep = nullptr;
  }
  m_pHepFileName = nullptr;
  m_CourseData.Release();
  m_Walls.Release();
  delete m_pTreeCollision;
  // A new component takes the old one's place because TestObjects and IsLineClear read m_partCount
  // without a null check.
  m_pTreeCollision = GAME_NEW CCollisionComponent;
  delete m_pOBPileCollision;
  m_pOBPileCollision = GAME_NEW CCollisionComponent;
}

void Course::SetVisible(bool visible) {
  const std::uint8_t v = visible ? 1 : 0;
  // Skips null, so slots without a model can be passed straight in.
  auto set = [v](CModelNode* m) {
    if (m) m->SetShown(v);
  };
  set(m_pCourseModel);
  for (int i = 0; i < m_nModelCount; ++i) set(m_pModels[i]);
  set(m_pOBPileModel);
  for (int i = 0; i < m_nObstacleCount; ++i) set(m_ppObstacles[i] ? m_ppObstacles[i]->m_pModel : nullptr);
  // A tree drawn on its own (close in front of the view) follows too.
  for (CLinkNode* n = m_TreeList.GetHead(); n; n = n->next)
    set(&static_cast<CCourseModelHolder*>(n)->m_Model);
}

// Covers just the frame, cloud and sway counters. RestoreState therefore leaves everything else,
// such as m_fSwayPhase and the ball position, as it stands.
void Course::SaveState() {
  m_nSavedFrame = m_nFrame;
  m_fSavedCloudFrame = m_fCloudFrame;
  m_nSavedSwayFrame = m_nSwayFrame;
}

void Course::RestoreState() {
  m_nFrame = m_nSavedFrame;
  m_fCloudFrame = m_fSavedCloudFrame;
  m_nSwayFrame = m_nSavedSwayFrame;
}

namespace {
// Gives a query its own prepared result, so that a hit recorded by one test cannot carry over into
// the next.
CCollisionResult NewResult() {
  CCollisionResult result;
  CollisionResult_Prepare(result);
  return result;
}
}  // namespace

// The normal is optional and is left unwritten when the ray misses.
bool Course::CastRay(const Vector4& from, const Vector4& to, Vector4* normal) {
  CCollisionResult result = NewResult();
  if (!TestFaces(CSegment{from, to}, result)) return false;
  if (normal) *normal = result.m_normal;
  return true;
}

// The first hit ends the search, with the ground tried before trees and piles. Without a course
// model the ground is skipped, and only trees and piles can block the line.
bool Course::IsLineClear(const Vector4& from, const Vector4& to) {
  const CSegment segment{from, to};
  if (m_pCourseModel && m_pCourseModel->m_pCollision) {
    CCollisionResult result = NewResult();
    if (m_pCourseModel->m_pCollision->TestRay(segment, result)) return false;
  }
  // Trees and piles are placed copies of their kinds' collision.
  for (CCollisionComponent* c : {m_pTreeCollision, m_pOBPileCollision}) {
    if (c->m_partCount == 0) continue;
    CCollisionResult result = NewResult();
    if (c->TestSegmentInstances(segment, 1.0f, result)) return false;
  }
  return true;
}

// FLT_MAX covers both a missing model and a position without ground. In either case *height is
// left untouched, so callers must check the return value before using it.
bool Course::GetGroundHeight(const Vector4& at, float* height) {
  const float h = GetGroundHeight(at.x, at.z);
  if (h == FLT_MAX) return false;
  if (height) *height = h;
  return true;
}

bool Course::TestObjects(const CSphere& sphere, const CSegmentPtrs& segment, CCollisionResult& result) {
  if (m_pOBPileCollision->m_partCount > 0) m_pOBPileCollision->TestSegment(sphere, segment, result);
  if (m_pTreeCollision->m_partCount > 0) m_pTreeCollision->TestSegment(sphere, segment, result);
  // Both tests write into the caller's result and the answer is read from it, so a contact already
  // held there on entry also gives true. The caller must prepare it first.
  return result.m_distance < FLT_MAX;
}

bool Course::TestGround(const CSphere& sphere, const CSegmentPtrs& segment, CCollisionResult& result) {
  if (!m_pCourseModel || !m_pCourseModel->m_pCollision) return false;
  return m_pCourseModel->m_pCollision->TestSegment(sphere, segment, result);
}

bool Course::TestFaces(const CSegment& segment, CCollisionResult& result) {
  if (!m_pCourseModel || !m_pCourseModel->m_pCollision) return false;
  return m_pCourseModel->m_pCollision->TestRay(segment, result);
}

float Course::GetGroundHeight(float x, float z) {
  if (!m_pCourseModel) return FLT_MAX;
  return m_pCourseModel->GetHeightAt(x, z);
}

// Row 3 of the matrix holds the translation, so this is the model's own height offset, not a
// ground height.
float Course::GetModelY() { return m_pCourseModel ? m_pCourseModel->GetMatrix()->m[3][1] : 0.0f; }

// On false, min and max keep whatever the caller had in them.
bool Course::GetModelBox(Vector4& min, Vector4& max) {
  if (!m_pCourseModel || !m_pCourseModel->m_pCollision) return false;
  min = m_pCourseModel->m_pCollision->m_boxMin;
  max = m_pCourseModel->m_pCollision->m_boxMax;
  return true;
}

bool Course::IsOB(const Vector4& point) { return m_CourseData.IsOB(point); }

void Course::SetAttachFrame(int frame) { m_Attach.Update(frame); }

bool Course::HitTest(const CSphere& sphere, const CSegmentPtrs& move, CCollisionResult& result) {
  return m_Walls.HitTest(sphere, move, result);
}
