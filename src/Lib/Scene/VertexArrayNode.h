#pragma once
// The vertex-array node: a scene node that builds vertex-array data in memory (positions, texture
// coordinates and colours of one or more arrays, all of one primitive kind) with one matrix record,
// and draws them through the vertex-array plug-ins with the "micro_vertexarray" program.
#include <cstdint>

#include "Lib/Scene/SceneNode.h"
#include "qmk/console/VuMath.h"

struct TexRecord;
struct HiGPlugBlock;

class CVertexArrayNode : public CSceneNode {
 public:
  CVertexArrayNode();
  ~CVertexArrayNode() override;

  // k arrays of counts[i] primitives of one kind; static data are drawn from a packet built once.
  bool Setup(std::uint32_t k, const std::uint32_t* counts, std::uint32_t kind, bool isStatic);
  bool SetupSingle(std::uint32_t n, std::uint32_t kind, bool isStatic) {
    return Setup(1, &n, kind, isStatic);
  }
  // Ends the plug-ins and frees the blocks. Hides the deferred-delete Release of the base, which a
  // CSceneNode pointer still reaches.
  void Release(int = 0);

  // Vertex i counted across all arrays (indexes at or above the total are ignored).
  void SetXYZ(std::uint32_t i, const float xyzw[4]);
  void SetUV(std::uint32_t i, const float st[2]);
  void SetRGBA(std::uint32_t i, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
  void SetColor32(std::uint32_t i, std::uint32_t rgba);
  // Vertex i of one array.
  void SetSegXYZ(std::uint32_t array, std::uint32_t i, const float xyzw[4]);
  void SetSegUV(std::uint32_t array, std::uint32_t i, const float st[2]);
  void SetSegRGBA(std::uint32_t array, std::uint32_t i, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                  std::uint8_t a);
  void SetColorAll(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
  // Only the first n primitives' vertices of the array are drawn.
  void SetSegVertexCount(std::uint32_t array, std::uint32_t n);

  void SetTexture(TexRecord* record);
  void SetAntiAlias(bool on) { m_bAntiAlias = on ? 1 : 0; }
  void SetBillboard(bool on) { m_bBillboard = on ? 1 : 0; }
  // The node's flag byte as the effects set it: non-zero turns the geometry to face the camera.
  void SetFlag(std::uint8_t flag) { m_bBillboard = flag; }
  void SetMatrix(const Matrix4& m);
  std::uint32_t GetVertexCount() const { return m_nTotal; }

  void Draw() override;

  // The array header of array k (null without data).
  std::uint8_t* GetArrayHeader(std::uint32_t k) const;

  std::uint32_t m_nTotal;
  std::int32_t m_nKind;
  std::uint32_t m_nArrays;
  TexRecord* m_pTexture;
  HiGPlugBlock* m_pPlug;
  std::uint8_t* m_pData;
  std::uint8_t* m_pMatrices;
  HiGPlugBlock* m_pMicroPlug;
  std::uint8_t* m_pMicroData;
  Matrix4* m_pWorld;
  Matrix4* m_pSecond;
  std::uint8_t m_bStatic;
  std::uint8_t m_bVisible;
  std::uint8_t m_bAntiAlias;
  std::uint32_t m_nMicroArg;
  std::uint8_t m_bBillboard;

 private:
  std::uint32_t PrimWord() const;
  void WriteTextureFields();
  // The element of vertex i (across arrays, or of one array): 0 position, 1 normal, 2 st, 3 colour.
  float* Element(std::uint32_t i, int element) const;
  float* SegElement(std::uint32_t array, std::uint32_t i, int element) const;
};
