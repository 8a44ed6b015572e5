#pragma once
// The vertex manager: the vertex shaders that stand in for the console's vector-unit micro programs,
// a pool of vertex buffers, and models: console vertex arrays converted once into triangle strips.
#include <d3d8.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "qmk/qmkVertex/VsVertex.h"
#include "qmk/Thread/IntrusiveList.h"

// One vertex buffer of kMaxVertices VSVERTEX.
struct VertexBufferRecord : CIntrusiveNode {
  std::uint32_t nIndex = 0;                  // number in its type, given at creation
  IDirect3DVertexBuffer8* pD3DVB = nullptr;  // null while released for a lost device
  std::uint32_t nPool = 0;                   // D3DPOOL_DEFAULT or D3DPOOL_MANAGED
  std::uint32_t nUsed = 0;                   // vertices handed out since taken from the free list
  std::uint32_t nRef = 0;                    // models holding vertices in it
};

struct VertexStrip {
  std::uint32_t nD3DCull;  // D3DCULL_CW or D3DCULL_CCW
  std::uint32_t nCount;    // vertices of the strip
};

// A model: its strips lie one after another in one buffer from nOffset.
struct VertexModel : CIntrusiveNode {
  VertexBufferRecord* pVertex = nullptr;
  std::uint32_t nOffset = 0;
  std::uint32_t nType = 0;
  std::uint32_t nHandle = 0;  // the word kept in the array's header
  std::vector<VertexStrip> Prim;
};

// The engine's record of one console vertex array (shape plug-in, shadow object). It must stay valid
// while its model is registered for rebuilding.
struct VertexArrayRecord {
  CIntrusiveNode link;     // the owner's list
  std::uint32_t* pHeader;  // the array's GIF tag, then a quadword with the model and restore words
  const VuPosition* pPosition;
  const VuVector* pNormal;
  const VuVector* pColor;  // mode 2: {u, v, -, alpha}
  const VuVector* pTexCoord;
};

// Words of the array header.
constexpr int kArrayTagLow = 0;   // bits 0-14 vertex count, bits 16-31 marker
constexpr int kArrayTagHigh = 1;  // bit 14 PRE, bits 15-17 PRIM type (PRE set), bits 0-13 type (clear)
constexpr int kArrayModel = 6;    // model handle of an uploaded array
constexpr int kArrayRestore = 7;  // restore handle
constexpr std::uint32_t kArrayUploaded = 7;  // marker of an uploaded array

// Registration of an uploaded array for rebuilding after a device reset.
struct VertexRestore : CIntrusiveNode {
  VertexArrayRecord* pArray = nullptr;
  int nMode = 0;
  std::uint32_t nHandle = 0;
};

class CVertex {
 public:
  static constexpr int kShaderCount = 17;
  static constexpr int kMaxStrips = 606;
  static constexpr int kBufferTypes = 2;

  // pScratch: kMaxVertices vertices where models are built; the graphics class lends the scratch
  // area of its vertex-unit draws.
  explicit CVertex(VSVERTEX* pScratch) : m_pScratch(pScratch) {}
  virtual ~CVertex();
  CVertex(const CVertex&) = delete;
  CVertex& operator=(const CVertex&) = delete;

  // "vbpool" and "vbreside" from the settings key. Always true.
  static bool ReadOption();

  bool Create();
  void Lost();
  bool Reset();
  void Term();

  // Registers a console vertex array (modes 0 and 2) and marks it; an array already marked is left alone.
  bool Upload(VertexArrayRecord* pArray, int nMode);
  void Unload(VertexArrayRecord* pArray);
  // Draws the model named by an uploaded array's model word with shader nType; cull 0 draws both faces.
  bool Draw(std::uint32_t hModel, std::uint32_t nType, int cull);

  const VertexModel* FindModel(std::uint32_t hModel) const;
  const CIntrusiveList& FreeList(int type) const { return m_FreeList[type]; }
  const CIntrusiveList& UsedList(int type) const { return m_UsedList[type]; }
  const CIntrusiveList& ModelList() const { return m_ModelList; }
  const CIntrusiveList& RestoreList() const { return m_RestoreList; }

  DWORD m_dwShaderTable[kShaderCount] = {};

  static D3DPOOL m_nD3DPOOL;           // pool of new buffers; falls back to managed for the run
  static std::uint32_t m_nOptionPool;  // the "vbpool" setting
  static std::uint32_t m_nResident[kBufferTypes];

 private:
  bool UploadModel(VertexArrayRecord* pArray, int nMode, bool bRestoring);
  bool BuildModel(VertexArrayRecord* pArray, int nMode);
  VertexModel* BuildStrips(int nCount, const VuPosition* pPos, const VuVector* pNormal,
                           const VuVector* pColor, const VuVector* pTexCoord);
  VertexModel* BuildStripsAlpha(int nCount, const VuPosition* pPos, const VuVector* pUvAlpha);
  // The strip walk shared by both builds: `fill` writes every field but the position of a vertex.
  template <typename Fill>
  VertexModel* BuildStripModel(const char* name, int nCount, const VuPosition* pPos, Fill fill);
  VertexModel* NewModel(int nType, int nVertices, int nStrips);
  void DeleteModel(VertexModel* pModel, int how);
  void ReleaseModel(VertexArrayRecord* pArray, bool keep);
  VertexBufferRecord* AllocVertices(int nType, int n, std::uint32_t& offset);
  void FreeVertices(VertexBufferRecord* pBuffer, int nType);
  VertexBufferRecord* CreateVertexBuffer(int nType, VertexBufferRecord* pRecord);
  void DeleteVertexBuffer(VertexBufferRecord* pRecord, bool keep);
  bool CreateShaders();
  void ReleaseShaders();
  // f(type, list, buffer) for every buffer of the free and used lists; f may unlink the buffer.
  template <typename F>
  void ForEachBuffer(F f);
  void DropBuffers(bool release);

  VSVERTEX* const m_pScratch;
  CIntrusiveList m_ModelList;
  CIntrusiveList m_FreeList[kBufferTypes];
  CIntrusiveList m_UsedList[kBufferTypes];
  CIntrusiveList m_RestoreList;
  VSVERTEX* m_pStripStart[kMaxStrips] = {};
  VertexStrip m_StripTable[kMaxStrips] = {};
  // Header words are 32 bits: models and restore records are named there by handles.
  std::unordered_map<std::uint32_t, VertexModel*> m_Models;
  std::unordered_map<std::uint32_t, VertexRestore*> m_Restores;
  std::uint32_t m_nNextHandle = 0;
  std::uint32_t NewHandle();
};
