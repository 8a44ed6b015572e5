#pragma once
// The editor's sky: two sky models (double buffer); a requested sky is loaded from its sky pack on
// the frame after the request, with the long-frame flag raised one frame ahead.
#include <cstdint>

#include "qmk/Thread/PriorityList.h"

class CModelNode;
class CSceneNode;
class HoleEditResource;

class HoleEditSky : public CPriorityNode {
 public:
  HoleEditSky(HoleEditResource* resource, CSceneNode* layer, CSceneNode* light, CSceneNode* fog);
  ~HoleEditSky() override;

  // id < 0 hides the sky; the shown (or already requested) sky shows again; another id is loaded.
  void RequestSky(std::int32_t id);
  void Update() override;

  std::int32_t ShownSky() const { return m_nId[m_nShown]; }

  CModelNode* m_pModel[2] = {};
  std::int32_t m_nShown = 0;
  std::int32_t m_nId[2] = {-1, -1};
  std::int32_t m_nLoading = -1;
  std::int32_t m_nPhase = 0;
  std::uint8_t m_bJustLoaded = 0;
  std::uint8_t m_bChange = 0;

 private:
  HoleEditResource* m_pResource;
  CSceneNode* m_pLayer;
  CSceneNode* m_pLight;
  CSceneNode* m_pFog;
};
