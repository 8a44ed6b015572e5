#pragma once
// The models of the hole being edited: the terrain and water models built from the current hole's
// work grid, shown in the 3D layer in place of the previous ones after each successful rebuild.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "HoleEdit/geom/HoleEditMakeGeom.h"
#include "HoleEdit/queue/HoleEditOperation.h"
#include "qmk/Thread/PriorityList.h"

class CModelNode;
class CSceneNode;
class HoleEditResource;

class HoleEditModelMgr : public CPriorityNode, public HoleEditRebuilder {
 public:
  // Models hang under layer and take light and fog; sun is the light direction of the terrain.
  HoleEditModelMgr(CSceneNode* layer, CSceneNode* light, CSceneNode* fog, const Vector4* sun,
                   HoleEditResource* resource);
  ~HoleEditModelMgr() override;

  bool Rebuild(HoleEditData& record, std::int32_t course, std::int32_t hole, std::int32_t sky,
               bool full) override;
  void ReattachObjects() override;
  // Both models leave the scene.
  void Detach();
  // Set while the editor leaves: nothing more is shown.
  void SetLeaving() { m_bLeaving = 1; }

  bool ModelsShown() const { return m_bShown != 0; }
  CModelNode* Terrain() const { return m_pTerrain; }
  // The centre of the shown terrain (the turntable camera's target).
  const Vector4& Centre() const { return m_vCentre; }

 private:
  void RemoveTerrain();
  void RemoveWater();

  CSceneNode* m_pLayer;
  CSceneNode* m_pLight;
  CSceneNode* m_pFog;
  const Vector4* m_pSun;
  HoleEditResource* m_pResource;
  std::uint8_t m_bShown = 0;
  std::uint8_t m_bLeaving = 0;
  CModelNode* m_pTerrain = nullptr;
  CModelNode* m_pWater = nullptr;
  ModelImage m_TerrainImage, m_WaterImage, m_WaterAnime;
  // What the shown images were built from: a rebuild of the same hole copies their unchanged blocks.
  // The models relocate their images in place: the blocks are copied from the images as written.
  std::vector<std::uint8_t> m_TerrainCopy, m_WaterCopy;
  WorkCell* m_pBuiltGrid = nullptr;
  std::int32_t m_nBuiltCourse = -1, m_nBuiltHole = -1, m_nBuiltSky = -1;
  std::unordered_map<std::string, std::int32_t> m_TerrainCounts, m_WaterCounts;
  Vector4 m_vCentre{0, 0, 0, 1};
};
