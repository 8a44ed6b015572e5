// The terrain and water models of the hole being edited.
#include "HoleEdit/queue/HoleEditModelMgr.h"

#include <cstring>

#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/scene/HoleEditResource.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/ModelNode.h"
#include "qmk/console/ConsoleThread.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

// Builds the terrain and water models of one hole and puts them in the scene in place of the
// previous pair. Rebuild drops the old models first, has the geometry builder write new images,
// then loads scene nodes from them. Byte copies of the images, the grid they came from and the
// triangle counts per block are kept, so that the next incremental build can reuse blocks. A node
// is deleted before the image it was loaded from is freed.
void FreeImage(ModelImage& image) {
  if (image.m_pData) MemFree(image.m_pData);
  image = {};
}

// Asked during a build, because the user's hole can change while the images are being made; no
// course set counts as changed.
bool StillCurrent(std::int32_t course, std::int32_t hole) {
  const EditCourseSet* set = EditCourseSet::Get();
  return set && set->m_nCourse == course && set->m_nHole == hole;
}

}  // namespace

HoleEditModelMgr::HoleEditModelMgr(CSceneNode* layer, CSceneNode* light, CSceneNode* fog, const Vector4* sun,
                                   HoleEditResource* resource)
    : m_pLayer(layer), m_pLight(light), m_pFog(fog), m_pSun(sun), m_pResource(resource) {
  m_nPriority = -1;
}

HoleEditModelMgr::~HoleEditModelMgr() {
  RemoveTerrain();
  RemoveWater();
  if (m_pBuiltGrid) DeleteWorkGrid(m_pBuiltGrid);
}

void HoleEditModelMgr::RemoveTerrain() {
  if (m_pTerrain) {
    m_pTerrain->Detach();
    delete m_pTerrain;
    m_pTerrain = nullptr;
  }
  // Freed only after the node is gone, since the model works inside this image rather than in a
  // copy.
  FreeImage(m_TerrainImage);
  m_bShown = 0;
}

void HoleEditModelMgr::RemoveWater() {
  if (m_pWater) {
    m_pWater->Detach();
    delete m_pWater;
    m_pWater = nullptr;
  }
  FreeImage(m_WaterImage);
  FreeImage(m_WaterAnime);
}

// Takes the nodes out of the scene but keeps them and their images; RemoveTerrain and RemoveWater
// do the freeing.
void HoleEditModelMgr::Detach() {
  if (m_pTerrain) m_pTerrain->Detach();
  if (m_pWater) m_pWater->Detach();
  m_bShown = 0;
}

void HoleEditModelMgr::ReattachObjects() {
  if (m_pResource) m_pResource->AttachObjects();
}

bool HoleEditModelMgr::Rebuild(HoleEditData& record, std::int32_t course, std::int32_t hole, std::int32_t sky,
                               bool full) {
  // The images of the previous build, as written: unchanged blocks of the same hole are copied
  // from them.
  std::vector<std::uint8_t> oldTerrainBytes, oldWaterBytes;
  // Swapping leaves the member copies empty, so a build that fails below leaves no stale blocks
  // behind.
  oldTerrainBytes.swap(m_TerrainCopy);
  oldWaterBytes.swap(m_WaterCopy);
  const ModelImage oldTerrain{oldTerrainBytes.empty() ? nullptr : oldTerrainBytes.data(),
                              static_cast<std::uint32_t>(oldTerrainBytes.size())};
  const ModelImage oldWater{oldWaterBytes.empty() ? nullptr : oldWaterBytes.data(),
                            static_cast<std::uint32_t>(oldWaterBytes.size())};
  // Blocks are reusable only for the same course, hole and sky, and only with a grid to compare
  // against.
  const bool reuse = !full && m_pBuiltGrid && record.GetWork() && course == m_nBuiltCourse &&
                     hole == m_nBuiltHole && sky == m_nBuiltSky;
  // Cleared after the test above has read them; they stay -1 on failure, which forces the next
  // build to start from nothing.
  m_nBuiltCourse = m_nBuiltHole = -1;
  RemoveTerrain();
  // A full build also takes the resource objects out; the queue brings them back through
  // ReattachObjects.
  if (full && m_pResource) m_pResource->DetachObjects();
  RemoveWater();
  if (!record.m_bCreated) return false;
  HoleEditMakeGeom builder;
  if (reuse && oldTerrain.m_pData) builder.UsePrevious(oldTerrain, m_pBuiltGrid, &m_TerrainCounts);
  ModelImage terrain = builder.Build(record, false, sky, m_pSun);
  std::int32_t polygons = builder.LastTriangles();
  if (!terrain.m_pData) return false;
  // Read before the same builder goes on to the water, whose results are fetched by the same
  // calls.
  std::unordered_map<std::string, std::int32_t> terrainCounts = builder.LastBlockTriangles(), waterCounts;
  ModelImage water, anime;
  if (StillCurrent(course, hole) && !m_bLeaving) {
    if (reuse && oldWater.m_pData) builder.UsePrevious(oldWater, m_pBuiltGrid, &m_WaterCounts);
    water = builder.BuildWater(record, false);
    polygons += builder.LastTriangles();
    waterCounts = builder.LastBlockTriangles();
    if (water.m_pData) anime = builder.BuildUvAnime();
  }
  // The members do not own these images yet, so an abandoned build must free all three here.
  if (!StillCurrent(course, hole) || m_bLeaving) {
    FreeImage(terrain);
    FreeImage(water);
    FreeImage(anime);
    return false;
  }
  if (const WorkCell* grid = record.GetWork()) {
    if (!m_pBuiltGrid) m_pBuiltGrid = NewWorkGrid();
    std::memcpy(static_cast<void*>(m_pBuiltGrid), grid, sizeof(WorkCell) * GRID_CELLS);
    m_nBuiltCourse = course;
    m_nBuiltHole = hole;
    m_nBuiltSky = sky;
    m_TerrainCounts = std::move(terrainCounts);
    m_WaterCounts = std::move(waterCounts);
    const auto* t = static_cast<const std::uint8_t*>(terrain.m_pData);
    // Copied before LoadFromPack below, which changes the image in place.
    m_TerrainCopy.assign(t, t + terrain.m_uSize);
    const auto* w = static_cast<const std::uint8_t*>(water.m_pData);
    if (w) m_WaterCopy.assign(w, w + water.m_uSize);
  }
  // From here the members own the images, and RemoveTerrain and RemoveWater free them.
  m_TerrainImage = terrain;
  m_WaterImage = water;
  m_WaterAnime = anime;
  {
    // The terrain's chip textures come from the chip pack.
    if (m_pResource) m_pResource->UseChipPack();
    m_pTerrain = GAME_NEW CModelNode;
    m_pTerrain->SetPlugState(1);
    m_pTerrain->LoadFromPack(m_TerrainImage.m_pData, 0, m_TerrainImage.m_uSize);
    m_pTerrain->ComputeBounds(true);
    m_pTerrain->SetAttachA(m_pLight);
    m_pTerrain->SetAttachB(m_pFog);
    m_pTerrain->SetMode(7);
    m_pTerrain->SetPriority(128);
    // A hole without a water image leaves m_pWater null.
    if (m_WaterImage.m_pData) {
      m_pWater = GAME_NEW CModelNode;
      m_pWater->SetPlugState(1);
      m_pWater->LoadFromPack(m_WaterImage.m_pData, 0, m_WaterImage.m_uSize);
      if (m_WaterAnime.m_pData) m_pWater->LoadWithTextureList(m_WaterAnime.m_pData, 0, m_WaterAnime.m_uSize);
      m_pWater->ComputeBounds(true);
      m_pWater->SetAttachA(m_pLight);
      m_pWater->SetAttachB(m_pFog);
      m_pWater->SetMode(7);
      m_pWater->SetPriority(200);
    }
    g_FileDevice.m_pCurPack = nullptr;
  }
  record.m_nPolygonCount = polygons;
  // The turntable circles the middle of the playable area.
  const float x = (static_cast<float>(record.m_sGridX) + record.GetPlayableColumns() * 0.5f - 31.0f) * 4.0f;
  // Cells are 4 units wide, with column 31 and row 80 at the origin: m_sGridZ 20 with 100 rows
  // gives (20 + 50 - 80) * 4 = -40.
  const float z = (static_cast<float>(record.m_sGridZ) + record.GetPlayableRows() * 0.5f - 80.0f) * 4.0f;
  m_vCentre = {x, record.GetHeight(Vector4{x, 0, z, 1}), z, 1};
  if (m_pLayer) {
    m_pLayer->AddChild(m_pTerrain);
    if (m_pWater) m_pLayer->AddChild(m_pWater);
  }
  m_bShown = 1;
  AppLog("hole editor: course %c hole %d built, %d polygons\n", course == 0 ? 'A' : 'B', hole + 1, polygons);
  if (EditCourseSet* set = EditCourseSet::Get()) {
    // Interrupt 2 is the vertical-blank start, kept off while the objects are dropped.
    ConsoleIntcDisable(2);
    set->DropObjects();
    ConsoleIntcEnable(2);
  }
  return true;
}
