#pragma once
// The terrain and water of an edited hole, built in memory as model images the engine reads like
// files: blocks of up to 20 x 20 cells drawn from tile patterns, coloured, joined into one strip per
// material, and written by two passes of one writer sequence (count, then fill an exact block).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "HoleEdit/geom/TileTables.h"
#include "qmk/console/VuMath.h"

class HoleEditData;
struct WorkCell;

struct TerrainVertex {
  Vector4 m_vPos;
  Vector4 m_vNormal;  // w: lighting factor
  std::int32_t m_nTriangle;
  std::uint8_t m_ucCorner;
  std::int8_t m_cMembers;  // vertices at this position (first of a run), 0 for the others
  std::uint8_t m_ucPlain;
  std::uint8_t m_ucE, m_ucF, m_ucH, m_ucG;  // grass tint, opacity, hard-rough tint, green tint
  std::uint8_t m_ucR, m_ucGreen, m_ucB, m_ucAlpha;
  std::int32_t m_nOriginal;  // index before sorting

  void Reset();
};

struct TerrainTriangle {
  std::int32_t m_nVertex[3];
  std::uint8_t m_bValid;
  Vector4 m_vNormal;
};

struct StripPoint {
  std::int32_t m_nVertex;
  std::uint8_t m_bNoDraw;  // closes no triangle
  float m_fU, m_fV;
};

struct StripEntry {
  std::uint8_t m_bWinding;  // starts with reversed winding
  std::uint8_t m_bPlain;
  std::vector<StripPoint> m_Points;
};

struct MaterialRecord {
  std::vector<std::int32_t> m_Cells;  // cell indices; a border cell negated
  std::int32_t m_nTriangles = 0, m_nFirstTriangle = 0, m_nStrips = 0, m_nFirstStrip = 0;
};

struct GeomBlock {
  std::vector<TerrainVertex> m_Vertices;
  std::vector<StripEntry> m_Strips;  // after joining: one per material with strips
  MaterialRecord m_Material[MATERIAL_COUNT];
  Vector4 m_vMin, m_vMax;
  std::string m_Name;

  // The joined strip of a material; null when it has none.
  const StripEntry* MaterialStrip(std::int32_t material) const;
};

// A built image: its bytes live in one main-heap block (MemFree to release).
struct ModelImage {
  void* m_pData = nullptr;
  std::uint32_t m_uSize = 0;
};

class HoleEditMakeGeom {
 public:
  HoleEditMakeGeom();
  ~HoleEditMakeGeom();
  HoleEditMakeGeom(const HoleEditMakeGeom&) = delete;
  HoleEditMakeGeom& operator=(const HoleEditMakeGeom&) = delete;

  // The terrain image of the hole (its work grid attached and analysed); null data when it has none.
  ModelImage Build(const HoleEditData& hole, bool play, std::int32_t sky, const Vector4* light);
  // The water image, on the same builder after Build; null data without a pond.
  ModelImage BuildWater(const HoleEditData& hole, bool play);
  // The water's texture scroll, only when a water image was built.
  ModelImage BuildUvAnime();
  void Release();
  // Editor rebuilds: the next Build or BuildWater copies the blocks whose cells equal those of grid
  // from image (the previous build of the same kind of the same hole) instead of building them.
  // counts: the triangles of each block of that build (LastBlockTriangles), which a copied block
  // counts again.
  void UsePrevious(const ModelImage& image, const WorkCell* grid,
                   const std::unordered_map<std::string, std::int32_t>* counts = nullptr);
  // Triangles of each block of the image the last Build or BuildWater wrote, by block name.
  const std::unordered_map<std::string, std::int32_t>& LastBlockTriangles() const { return m_BlockTriangles; }
  // Triangles of the image the last Build or BuildWater wrote.
  std::int32_t LastTriangles() const { return m_nTriangles; }

  // The inputs of a build; Build sets them itself. With BuildBlocks, the geometry step alone (the
  // tests and the collision look at its blocks).
  void Prepare(bool play, std::int32_t sky, const Vector4* light);
  bool BuildBlocks(const HoleEditData& hole, bool water);
  const std::vector<GeomBlock>& Blocks() const { return m_Blocks; }
  bool MaterialUsed(std::int32_t material) const { return m_bUsed[material] != 0; }
  // Vertex numbers in 8 x 8 buckets over a block.
  using VertexBuckets = std::vector<std::int32_t>[8][8];
  // Every vertex whose flag is 0 fades the flag of the flagged vertices in the 3 x 3 buckets around
  // its own to (distance / radius) x 255 within the radius, never to 0.
  static void FeatherFlag(std::vector<TerrainVertex>& vertices, const VertexBuckets& buckets,
                          std::uint8_t TerrainVertex::*flag, float radius);
  // "Chip/%s.tm2" for the editor, "he/Chip/%s.tm2" in play.
  std::string TexturePath(std::int32_t material) const;

  // Writer primitives: in the counting pass they only count.
  void PutWord(std::uint32_t word);
  void PutWords(std::initializer_list<std::uint32_t> words);
  void PutFloat(float value);
  void PutFloats(std::initializer_list<float> values);
  void PutByte(std::uint8_t byte);
  void PutBytes4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d);
  // The characters, then zeros to a multiple of 12 (12 characters take no terminator).
  void PutName12(const char* name);
  // The string, its terminator, then zeros to a multiple of 16.
  void PutString16(const std::string& text);
  // 0xFF bytes to the next multiple of n from the image start.
  void Align(std::uint32_t n);
  void AddLabel(const std::string& name);
  // A reserved word becoming (address of a - address of b) / divisor.
  void AddFixup(const std::string& a, const std::string& b, std::uint32_t divisor);
  void ResolveFixups();
  // Bytes written or counted since the image start.
  std::uint32_t Position() const { return m_uSize; }

 private:
  struct Fixup {
    std::string a, b;
    std::uint32_t divisor;
    std::uint32_t at;
  };
  using Writers = void (HoleEditMakeGeom::*)();

  ModelImage WriteImage(const std::vector<Writers>& writers);
  ModelImage WriteModel();

  // Geometry steps.
  void CollectTerrainCells(GeomBlock& block, std::int32_t c0, std::int32_t c1, std::int32_t r0,
                           std::int32_t r1);
  void CollectWaterCells(GeomBlock& block, std::int32_t c0, std::int32_t c1, std::int32_t r0,
                         std::int32_t r1);
  bool MakeTriangles(GeomBlock& block);
  void MakeCellItems(GeomBlock& block, std::int32_t material, std::int32_t cell, bool interior);
  void MergeVertices(GeomBlock& block);
  void ComputeColours(GeomBlock& block);
  void JoinStrips(GeomBlock& block);
  void ComputeNormals(GeomBlock& block);
  void AddCupCap();
  bool IsBlockUnchanged(std::int32_t c0, std::int32_t c1, std::int32_t r0, std::int32_t r1) const;
  bool ReuseBlock(GeomBlock& block);

  // Block writers of a model image.
  void WriteHeadTop();
  void WritePlug(const char* name, std::uint32_t type, std::uint8_t plugRefs,
                 std::initializer_list<std::pair<std::uint64_t, const char*>> refs);
  void WriteFramePlug();
  void WriteMicroPlug();
  void WriteTim2Plug();
  void WriteShapePlug();
  void WriteHrchyPlug();
  void WriteDataHeader(const char* label, std::uint32_t type, std::uint32_t version);
  void WriteTim2Data();
  void WriteTex2dEnv();
  void WriteShapeData();
  void WriteMicroData();
  void WriteBasematrix();
  void WriteHrchyData();
  void WritePivotData();
  void WriteUvAnimeHead();
  void WriteUvAnimePlug();
  void WriteUvAnimData();

  std::int32_t CountTriangles() const;
  void CountBlockTriangles();

  std::int32_t m_nTriangles = 0;
  Vector4 m_vLight{0, 0, 0, 1};
  bool m_bLit = false;
  bool m_bPlay = false;
  bool m_bWater = false;
  std::int32_t m_nSky = 0;
  std::uint8_t m_ucShapeTag = 128;
  std::uint8_t m_bUsed[MATERIAL_COUNT] = {};
  std::vector<GeomBlock> m_Blocks;

  // The previous build that unchanged blocks are copied from (editor rebuilds only).
  ModelImage m_Previous;
  const WorkCell* m_pPreviousGrid = nullptr;
  const std::unordered_map<std::string, std::int32_t>* m_pPreviousCounts = nullptr;
  std::unordered_map<std::string, std::int32_t> m_BlockTriangles;

  // The hole being built and its work.
  const HoleEditData* m_pHole = nullptr;
  std::int32_t m_nPinCell = -1;
  bool m_bCupCarved = false;
  std::int32_t m_nCupCell = -1;
  std::vector<TerrainTriangle> m_Triangles;
  std::vector<StripEntry> m_Items;        // the block's strips before joining, in creation order
  std::vector<std::int32_t> m_RunLength;  // per sorted vertex: its run's length at the first, else 0
  bool m_bBlockHasCup = false;
  std::int32_t m_nFirstCupTriangle = -1;

  // Writer state.
  std::uint8_t* m_pImage = nullptr;  // null in the counting pass
  std::uint32_t m_uSize = 0;
  std::unordered_map<std::string, std::uint32_t> m_Labels;
  std::vector<Fixup> m_Fixups;
};
