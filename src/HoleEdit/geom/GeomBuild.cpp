// The three images of an edited hole: terrain, water and the water's texture scroll.
#include <cmath>

#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/geom/HoleEditMakeGeom.h"

// Turns an edited hole into model images and clears the working state around each run. Build and
// BuildWater follow one course: set the options, let BuildBlocks fill m_Blocks, write the image
// from them, count their triangles, then Release. The counts outlive the run while the block data
// does not. The play, sky and light options are members as well, and Release leaves them as they
// are.
HoleEditMakeGeom::HoleEditMakeGeom() { Release(); }

HoleEditMakeGeom::~HoleEditMakeGeom() { Release(); }

void HoleEditMakeGeom::Release() {
  m_Blocks.clear();
  m_Triangles.clear();
  m_Items.clear();
  m_RunLength.clear();
  m_Labels.clear();
  m_Fixups.clear();
  m_Previous = {};
  m_pPreviousGrid = nullptr;
  m_pPreviousCounts = nullptr;
}

ModelImage HoleEditMakeGeom::Build(const HoleEditData& hole, bool play, std::int32_t sky,
                                   const Vector4* light) {
  Prepare(play, sky, light);
  m_ucShapeTag = 128;
  ModelImage image;
  if (BuildBlocks(hole, false)) image = WriteModel();
  // Both counts read m_Blocks, so they must be taken before Release clears it.
  m_nTriangles = CountTriangles();
  CountBlockTriangles();
  Release();
  return image;
}

void HoleEditMakeGeom::Prepare(bool play, std::int32_t sky, const Vector4* light) {
  m_nSky = sky;
  m_bLit = false;
  m_vLight = {0, 0, 0, 1};
  if (light) {
    const float length = std::sqrt(light->x * light->x + light->y * light->y + light->z * light->z);
    // A light of zero length keeps the default vector but still switches m_bLit on. A light of (0,
    // 3, 4) becomes (0, 0.6, 0.8).
    if (length > 0.0f) m_vLight = {light->x / length, light->y / length, light->z / length, 1.0f};
    m_bLit = true;
  }
  m_bPlay = play;
}

ModelImage HoleEditMakeGeom::BuildWater(const HoleEditData& hole, bool play) {
  m_bPlay = play;
  m_ucShapeTag = 200;
  ModelImage image;
  // With no water blocks the image stays default-built, where Build would still write a model
  // without shapes.
  if (BuildBlocks(hole, true) && !m_Blocks.empty()) image = WriteModel();
  m_nTriangles = CountTriangles();
  CountBlockTriangles();
  Release();
  return image;
}

// The texture path in this image depends on m_bPlay, which is taken as the last build left it.
ModelImage HoleEditMakeGeom::BuildUvAnime() {
  return WriteImage({&HoleEditMakeGeom::WriteUvAnimeHead, &HoleEditMakeGeom::WriteUvAnimePlug,
                     &HoleEditMakeGeom::WriteUvAnimData});
}

ModelImage HoleEditMakeGeom::WriteModel() {
  return WriteImage(
      {&HoleEditMakeGeom::WriteHeadTop, &HoleEditMakeGeom::WriteFramePlug, &HoleEditMakeGeom::WriteMicroPlug,
       &HoleEditMakeGeom::WriteTim2Plug, &HoleEditMakeGeom::WriteShapePlug, &HoleEditMakeGeom::WriteHrchyPlug,
       &HoleEditMakeGeom::WriteTim2Data, &HoleEditMakeGeom::WriteTex2dEnv, &HoleEditMakeGeom::WriteShapeData,
       &HoleEditMakeGeom::WriteMicroData, &HoleEditMakeGeom::WriteBasematrix,
       &HoleEditMakeGeom::WriteHrchyData, &HoleEditMakeGeom::WritePivotData});
}

void HoleEditMakeGeom::CountBlockTriangles() {
  m_BlockTriangles.clear();
  for (const GeomBlock& block : m_Blocks) {
    std::int32_t count = 0;
    for (const MaterialRecord& material : block.m_Material) count += material.m_nTriangles;
    m_BlockTriangles[block.m_Name] = count;
  }
}

std::int32_t HoleEditMakeGeom::CountTriangles() const {
  std::int32_t count = 0;
  for (const GeomBlock& block : m_Blocks)
    for (const MaterialRecord& material : block.m_Material) count += material.m_nTriangles;
  return count;
}
