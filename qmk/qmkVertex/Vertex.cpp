/*
 * Turns console vertex arrays into Direct3D 8 triangle strips, kept in a pool of shared vertex
 * buffers, and draws them with vertex shaders assembled from files. Upload builds a model through
 * BuildModel and BuildStripModel, writes its handle into the array header and marks the header;
 * Draw finds the model by that handle. With pool option 0 the array also joins a restore list,
 * from which Reset rebuilds the models that Lost dropped. Buffers move between a free and a used
 * list for their type, counted by nRef. ReadOption affects the initial buffers only if it runs
 * before Create.
 */
#include "qmk/qmkVertex/Vertex.h"
#include "qmk/qmkBase/qmkSettings.h"

#include <d3dx8mesh.h>
#include <d3dx8shader.h>
#include <windows.h>

#include <algorithm>

#include "qmk/qmkVertex/VuConvert.h"
#include "qmk/qmkBase/qmkDebug.h"
#include "qmk/qmkTexture/GraphicDevice.h"

// The device is the graphics class's own field (it derives from the holder); under that class's
// name the checked calls read, and log, as they always have.
using CGraphic = CGraphicDevice;

D3DPOOL CVertex::m_nD3DPOOL = D3DPOOL_DEFAULT;
std::uint32_t CVertex::m_nOptionPool = 0;
std::uint32_t CVertex::m_nResident[CVertex::kBufferTypes] = {50, 0};

namespace {

// The position in this table is the nType given to Draw, so moving a row changes which shader
// callers get. The rows must stay in step with kShaderCount, since CreateShaders loads that many
// names.
const char* const vsh_tbl[CVertex::kShaderCount] = {
    "vsh/base.vsh",
    "vsh/base_diffuse.vsh",
    "vsh/base_diffuse_offset.vsh",
    "vsh/base_diffuse_anim.vsh",
    "vsh/base_diffuse_anim_offset.vsh",
    "vsh/base_diffuse_light.vsh",
    "vsh/base_diffuse_light_anim.vsh",
    "vsh/base_diffuse_light_anim_offset.vsh",
    "vsh/base_diffuse_light_anim_specular.vsh",
    "vsh/base_diffuse_shadow_dynamic.vsh",
    "vsh/base_diffuse_shadow_static.vsh",
    "vsh/base_light.vsh",
    "vsh/base_light_anim.vsh",
    "vsh/base_light_anim_offset.vsh",
    "vsh/base_shadow.vsh",
    "vsh/diffuse.vsh",
    "vsh/diffuse_offset.vsh",
};

constexpr int kGsPrimTriangleStrip = 4;

// Buffer type of a model type: types 0 and 2 use buffers of type 0, types 1 and 3 of type 1.
int BufferType(int modelType) { return modelType & 1; }

std::uint32_t ArrayMarker(const std::uint32_t* header) { return header[kArrayTagLow] >> 16; }

// With bit 14 set the type is taken from bits 15-17, otherwise from the low 14 bits: 0x24000 gives
// (0x24000 >> 15) & 7 = 4, a triangle strip.
int ArrayPrimType(const std::uint32_t* header) {
  const std::uint32_t high = header[kArrayTagHigh];
  return (high & 0x4000) ? static_cast<int>((high >> 15) & 7) : static_cast<int>(high & 0x3FFF);
}

}  // namespace

CVertex::~CVertex() {
  // Term has normally run while the device lived; what is left at exit is only freed here.
  for (auto& [handle, restore] : m_Restores) delete restore;
  for (auto& [handle, model] : m_Models) delete model;
  // Passing false forgets the interface pointers without calling Release, as the device may
  // already be gone.
  DropBuffers(false);
}

// Without the settings key the static defaults stay in force: default pool and 50 resident buffers
// of type 0.
bool CVertex::ReadOption() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return true;
  DWORD vbpool = DefaultSetting("vbpool");
  DWORD vbreside = DefaultSetting("vbreside");
  DXUtil_ReadIntRegKey(key, "vbpool", &vbpool, vbpool);
  DXUtil_ReadIntRegKey(key, "vbreside", &vbreside, vbreside);
  RegCloseKey(key);
  m_nOptionPool = vbpool;
  m_nD3DPOOL = static_cast<D3DPOOL>(vbpool);
  // Multiplying before dividing keeps the fraction: a setting of 10 gives 50 buffers and 3 gives
  // 15, where 3 / 10 first would give 0.
  m_nResident[0] = vbreside * 50 / 10;
  m_nResident[1] = 0;
  return true;
}

// Models and restore records share one number range. Zero and handles still in use are skipped
// when the counter wraps, so a live handle names exactly one object.
std::uint32_t CVertex::NewHandle() {
  do {
    ++m_nNextHandle;
  } while (m_nNextHandle == 0 || m_Models.count(m_nNextHandle) || m_Restores.count(m_nNextHandle));
  return m_nNextHandle;
}

const VertexModel* CVertex::FindModel(std::uint32_t hModel) const {
  const auto it = m_Models.find(hModel);
  return it == m_Models.end() ? nullptr : it->second;
}

// Walks the free list and then the used list of each type. The next node is read before f runs,
// because f may unlink and delete the current one.
template <typename F>
void CVertex::ForEachBuffer(F f) {
  for (int type = 0; type < kBufferTypes; ++type) {
    for (CIntrusiveList* list : {&m_FreeList[type], &m_UsedList[type]}) {
      for (CIntrusiveNode* node = list->GetFirst(); node;) {
        CIntrusiveNode* next = node->next;
        f(type, *list, static_cast<VertexBufferRecord*>(node));
        node = next;
      }
    }
  }
}

// ---- Buffers ----

VertexBufferRecord* CVertex::CreateVertexBuffer(int nType, VertexBufferRecord* pRecord) {
  IDirect3DVertexBuffer8* pD3DVB = nullptr;
  // 36 bytes times 1820 vertices is 65520 bytes, the size of each buffer whatever its type.
  const UINT nSize = sizeof(VSVERTEX) * kMaxVertices;
  const DWORD dwD3DFVF = D3DFVF_VSVERTEX;
  // A failure in the default pool is expected and handled by the fallback below, so only the other
  // pools go through the checked call here.
  if (m_nD3DPOOL != D3DPOOL_DEFAULT) {
    if (!DXCHECK(CGraphic::m_pD3DD->CreateVertexBuffer(nSize, D3DUSAGE_WRITEONLY, dwD3DFVF, m_nD3DPOOL,
                                                       &pD3DVB))) {
      return nullptr;
    }
  } else if (FAILED(CGraphic::m_pD3DD->CreateVertexBuffer(nSize, D3DUSAGE_WRITEONLY, dwD3DFVF,
                                                          D3DPOOL_DEFAULT, &pD3DVB))) {
    AppLog(
        "CVertex::CreateVertexBuffer: nType = %d, nFree = %dMB, m_nD3DPOOL = D3DPOOL_DEFAULT -> "
        "D3DPOOL_MANAGED\n",
        nType, static_cast<int>(CGraphic::m_pD3DD->GetAvailableTextureMem() >> 20));
    // The pool is static, so every later buffer is created managed too, including those Reset
    // recreates.
    m_nD3DPOOL = D3DPOOL_MANAGED;
    if (!DXCHECK(CGraphic::m_pD3DD->CreateVertexBuffer(nSize, D3DUSAGE_WRITEONLY, dwD3DFVF, m_nD3DPOOL,
                                                       &pD3DVB))) {
      return nullptr;
    }
  }
  // Reset passes an existing record, which keeps its nIndex and its place in its list; only the
  // Direct3D buffer and the counters start afresh.
  if (!pRecord) pRecord = new VertexBufferRecord;
  pRecord->pD3DVB = pD3DVB;
  pRecord->nPool = m_nD3DPOOL;
  pRecord->nUsed = 0;
  pRecord->nRef = 0;
  return pRecord;
}

// With keep the record stays in its list with a null buffer, ready for Reset to fill again.
// Without keep the caller must have unlinked it first.
void CVertex::DeleteVertexBuffer(VertexBufferRecord* pRecord, bool keep) {
  if (pRecord->pD3DVB) {
    pRecord->pD3DVB->Release();
    pRecord->pD3DVB = nullptr;
  }
  if (!keep) delete pRecord;
}

// Hands out vertices from the end of the last used buffer only; gaps left in earlier buffers are
// not searched. With nUsed at 1700, a request for 120 still fits exactly, while 200 moves on to
// another buffer. The caller must keep n within kMaxVertices, as a fresh buffer is not checked
// again.
VertexBufferRecord* CVertex::AllocVertices(int nType, int n, std::uint32_t& offset) {
  auto* current = static_cast<VertexBufferRecord*>(m_UsedList[nType].GetLast());
  if (!current || current->nUsed + static_cast<std::uint32_t>(n) > kMaxVertices) {
    current = static_cast<VertexBufferRecord*>(m_FreeList[nType].GetFirst());
    if (current) {
      m_FreeList[nType].Remove(current);
      current->nUsed = 0;
    } else {
      current = CreateVertexBuffer(nType, nullptr);
      if (!current) return nullptr;
      // This is reached only with an empty free list. Once Create has filled the pool, all
      // residents are then in use, so the number is at least m_nResident and FreeVertices will
      // delete the buffer instead of pooling it.
      current->nIndex = static_cast<std::uint32_t>(m_UsedList[nType].GetCount());
    }
    m_UsedList[nType].AddTail(current);
  }
  offset = current->nUsed;
  current->nRef += 1;
  current->nUsed += static_cast<std::uint32_t>(n);
  return current;
}

// Space comes back only as a whole buffer, when its last model goes; until then nUsed does not
// shrink. Resident buffers return to the free list and AllocVertices resets nUsed when it takes
// them again.
void CVertex::FreeVertices(VertexBufferRecord* pBuffer, int nType) {
  if (--pBuffer->nRef != 0) return;
  m_UsedList[nType].Remove(pBuffer);
  if (pBuffer->nIndex < m_nResident[nType]) {
    m_FreeList[nType].AddHead(pBuffer);
  } else {
    DeleteVertexBuffer(pBuffer, false);
  }
}

// ---- Life cycle ----

bool CVertex::Create() {
  for (int type = 0; type < kBufferTypes; ++type) {
    for (std::uint32_t i = 0; i < m_nResident[type]; ++i) {
      VertexBufferRecord* record = CreateVertexBuffer(type, nullptr);
      if (!record) return false;
      // Numbers run from 0 to m_nResident - 1, which is what marks these buffers as resident in
      // FreeVertices.
      record->nIndex = static_cast<std::uint32_t>(m_FreeList[type].GetCount());
      m_FreeList[type].AddTail(record);
    }
  }
  return CreateShaders();
}

bool CVertex::CreateShaders() {
  // Zero means no shader. Clearing the table first lets ReleaseShaders clean up correctly after a
  // load that stopped halfway.
  std::fill(std::begin(m_dwShaderTable), std::end(m_dwShaderTable), 0);
  // Constant register 0 is set again on each call, so Reset restores it together with the shaders.
  const float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  if (!DXCHECK(CGraphic::m_pD3DD->SetVertexShaderConstant(0, v, 1))) return false;
  DWORD dwDecl[MAX_FVF_DECL_SIZE];
  if (!DXCHECK(::D3DXDeclaratorFromFVF(D3DFVF_VSVERTEX, dwDecl))) return false;
  for (int i = 0; i < kShaderCount; ++i) {
    LPD3DXBUFFER pCode = nullptr;
    if (!DXCHECK(::D3DXAssembleShaderFromFile(vsh_tbl[i], 0, NULL, &pCode, NULL))) {
      // The call text does not say which of the files is missing or damaged.
      AppLog("CVertex::CreateShaders: '%s'\n", vsh_tbl[i]);
      return false;
    }
    const bool created = DXCHECK_TEXT(CGraphic::m_pD3DD->CreateVertexShader(
                                          dwDecl, (LPDWORD)pCode->GetBufferPointer(), &m_dwShaderTable[i], 0),
                                      "CGraphic::m_pD3DD->CreateVertexShader(dwDecl, "
                                      "(LPDWORD)pCode->GetBufferPointer(), &m_dwShaderTable[i], 0)");
    // The assembled code is only needed for the creation call, so it is released before the result
    // is tested and neither path leaks it.
    pCode->Release();
    if (!created) return false;
  }
  return true;
}

void CVertex::ReleaseShaders() {
  for (DWORD& handle : m_dwShaderTable) {
    if (handle == 0) continue;
    if (CGraphic::m_pD3DD) CGraphic::m_pD3DD->DeleteVertexShader(handle);
    handle = 0;
  }
}

// Direct3D 8 can't reset a device while default-pool resources exist. Registered models go first,
// which returns their buffers to the free list or deletes them; the restore entries stay for
// Reset. Until then their handles name nothing and Draw returns false.
void CVertex::Lost() {
  for (CIntrusiveNode* node = m_RestoreList.GetFirst(); node; node = node->next) {
    ReleaseModel(static_cast<VertexRestore*>(node)->pArray, true);
  }
  ReleaseShaders();
  ForEachBuffer([this](int, CIntrusiveList&, VertexBufferRecord* buffer) {
    if (buffer->nPool == D3DPOOL_DEFAULT) DeleteVertexBuffer(buffer, true);
  });
}

// Runs after the device itself is reset. Buffers must come back before the models, because
// UploadModel takes its vertices from them. Each rebuilt model gets a new handle, written into the
// array header.
bool CVertex::Reset() {
  bool ok = true;
  ForEachBuffer([&](int type, CIntrusiveList&, VertexBufferRecord* buffer) {
    if (ok && buffer->nPool == D3DPOOL_DEFAULT && !CreateVertexBuffer(type, buffer)) ok = false;
  });
  if (!ok || !CreateShaders()) return false;
  for (CIntrusiveNode* node = m_RestoreList.GetFirst(); node; node = node->next) {
    const auto* restore = static_cast<VertexRestore*>(node);
    if (!UploadModel(restore->pArray, restore->nMode, true)) return false;
  }
  return true;
}

// Models are deleted with 2 so that their buffers are left alone; DropBuffers then releases those
// from both lists without regard to nRef.
void CVertex::Term() {
  while (CIntrusiveNode* node = m_RestoreList.GetFirst()) {
    auto* restore = static_cast<VertexRestore*>(node);
    m_RestoreList.Remove(restore);
    m_Restores.erase(restore->nHandle);
    delete restore;
  }
  ReleaseShaders();
  while (CIntrusiveNode* node = m_ModelList.GetFirst()) DeleteModel(static_cast<VertexModel*>(node), 2);
  DropBuffers(true);
}

void CVertex::DropBuffers(bool release) {
  ForEachBuffer([this, release](int, CIntrusiveList& list, VertexBufferRecord* buffer) {
    list.Remove(buffer);
    // A null pointer makes DeleteVertexBuffer skip Release and free just the record.
    if (!release) buffer->pD3DVB = nullptr;
    DeleteVertexBuffer(buffer, false);
  });
}

// ---- Models ----

VertexModel* CVertex::NewModel(int nType, int nVertices, int nStrips) {
  // Vertices are reserved before the model exists, so a failed allocation leaves nothing to undo.
  std::uint32_t offset = 0;
  VertexBufferRecord* buffer = AllocVertices(BufferType(nType), nVertices, offset);
  if (!buffer) return nullptr;
  auto* model = new VertexModel;
  model->pVertex = buffer;
  model->nOffset = offset;
  model->nType = static_cast<std::uint32_t>(nType);
  model->Prim.resize(static_cast<std::size_t>(nStrips));
  model->nHandle = NewHandle();
  m_Models[model->nHandle] = model;
  m_ModelList.AddTail(model);
  return model;
}

// A value of 0 or 1 for how is the buffer type whose vertices are given back; any other value
// leaves the buffer untouched.
void CVertex::DeleteModel(VertexModel* pModel, int how) {
  if (how == 0 || how == 1) FreeVertices(pModel->pVertex, how);
  m_ModelList.Remove(pModel);
  m_Models.erase(pModel->nHandle);
  delete pModel;
}

// Copies the array into the scratch area and cuts it into strips at the flagged vertices. With 8
// vertices and flags on 0, 1 and 5, vertices 0-4 form a strip of 5 and vertices 4-7 one of 4.
// Vertex 4 is stored twice, giving 9 vertices in all.
template <typename Fill>
VertexModel* CVertex::BuildStripModel(const char* name, int nCount, const VuPosition* pPos, Fill fill) {
  // The scratch area and one buffer hold kMaxVertices, the strip tables kMaxStrips: a larger model
  // is dropped instead of written past them.
  if (nCount < 0 || nCount > kMaxVertices) {
    AppLog("%s: nCount = %d -> model dropped\n", name, nCount);
    return nullptr;
  }
  VSVERTEX* const scratch = m_pScratch;
  int nStrips = 0;
  int nVertCount = 0;
  int length = 0;  // vertices of the open strip, the carried ones included
  auto endStrip = [&](int end) {
    // Fewer than three vertices make no triangle, as happens when two flagged vertices follow each
    // other.
    if (length <= 2) return;
    // Counting goes on past the table's end without writing, so the check after the loop sees the
    // true total. The winding comes from the strip's first vertex, a carried one included.
    if (nStrips < kMaxStrips) {
      const int first = end - length;
      m_pStripStart[nStrips] = scratch + first;
      m_StripTable[nStrips] = {(pPos[first].w & kVuWindingCw) ? D3DCULL_CW : D3DCULL_CCW,
                               static_cast<std::uint32_t>(length)};
    }
    ++nStrips;
    nVertCount += length;
  };
  for (int i = 0; i < nCount; ++i) {
    VSVERTEX& v = scratch[i];
    v.x = pPos[i].x;
    v.y = pPos[i].y;
    v.z = pPos[i].z;
    fill(v, i);
    if (!(pPos[i].w & kVuAdc)) {
      ++length;
    } else {
      // The vertex without a drawing kick ends the strip and, with the one before it, opens the next.
      endStrip(i);
      // Only vertex 0 has no predecessor to carry, hence the length of 1 there and 2 elsewhere.
      length = std::min(i + 1, 2);
    }
  }
  endStrip(nCount);
  // Carried vertices can push the total above nCount, so the buffer limit is tested again. At
  // three vertices or more per strip, 606 strips already need 1818 of the 1820.
  if (nStrips > kMaxStrips || nVertCount > kMaxVertices) {
    AppLog("%s: nVertCount = %d, nStripCount = %d -> model dropped\n", name, nVertCount, nStrips);
    return nullptr;
  }

  VertexModel* pModel = NewModel(0, nVertCount, nStrips);
  if (!pModel) return nullptr;
  VSVERTEX* pv = nullptr;
  // Lock works in bytes: a model at vertex 100 starts at byte 3600. On failure DeleteModel returns
  // the vertices and removes the handle.
  if (!DXCHECK(pModel->pVertex->pD3DVB->Lock(sizeof(VSVERTEX) * pModel->nOffset,
                                             sizeof(VSVERTEX) * nVertCount, (LPBYTE*)&pv, 0))) {
    DeleteModel(pModel, 0);
    return nullptr;
  }
  for (int s = 0; s < nStrips; ++s) {
    pv = std::copy_n(m_pStripStart[s], m_StripTable[s].nCount, pv);
    pModel->Prim[static_cast<std::size_t>(s)] = m_StripTable[s];
  }
  if (!DXCHECK(pModel->pVertex->pD3DVB->Unlock())) {
    DeleteModel(pModel, 0);
    return nullptr;
  }
  return pModel;
}

VertexModel* CVertex::BuildStrips(int nCount, const VuPosition* pPos, const VuVector* pNormal,
                                  const VuVector* pColor, const VuVector* pTexCoord) {
  return BuildStripModel("CVertex::BuildStrips", nCount, pPos,
                         VuZeroedFill<VuFill>{{pNormal, pTexCoord, pColor}});
}

VertexModel* CVertex::BuildStripsAlpha(int nCount, const VuPosition* pPos, const VuVector* pUvAlpha) {
  return BuildStripModel("CVertex::BuildStripsAlpha", nCount, pPos, VuZeroedFill<VuAlphaFill>{{pUvAlpha}});
}

// Odd modes succeed without building anything. An array that is not a triangle strip fails in mode
// 0 but succeeds without a model in mode 2.
bool CVertex::BuildModel(VertexArrayRecord* pArray, int nMode) {
  if (nMode & 1) return true;
  std::uint32_t* header = pArray->pHeader;
  if (ArrayPrimType(header) != kGsPrimTriangleStrip) return nMode != 0;
  const int nCount = static_cast<int>(header[kArrayTagLow] & 0x7FFF);
  VertexModel* model = (nMode & 2) ? BuildStripsAlpha(nCount, pArray->pPosition, pArray->pColor)
                                   : BuildStrips(nCount, pArray->pPosition, pArray->pNormal, pArray->pColor,
                                                 pArray->pTexCoord);
  if (!model) return false;
  header[kArrayModel] = model->nHandle;
  return true;
}

bool CVertex::UploadModel(VertexArrayRecord* pArray, int nMode, bool bRestoring) {
  if (!BuildModel(pArray, nMode)) return false;
  // The setting is tested, not m_nD3DPOOL: after a fallback to managed, older models may still lie
  // in default-pool buffers. While restoring, the entry already exists, and adding one would
  // lengthen the list Reset is walking.
  if (!bRestoring && m_nOptionPool == 0) {
    auto* restore = new VertexRestore;
    restore->pArray = pArray;
    restore->nMode = nMode;
    restore->nHandle = NewHandle();
    m_Restores[restore->nHandle] = restore;
    m_RestoreList.AddTail(restore);
    pArray->pHeader[kArrayRestore] = restore->nHandle;
  }
  return true;
}

bool CVertex::Upload(VertexArrayRecord* pArray, int nMode) {
  std::uint32_t& low = pArray->pHeader[kArrayTagLow];
  if (ArrayMarker(pArray->pHeader) != kArrayUploaded) {
    if (!UploadModel(pArray, nMode, false)) return false;
    // Bits 0-15 survive, so the vertex count is still there for a rebuild; the marker becomes
    // exactly 7.
    low = (low & 0x7FFFF) | (kArrayUploaded << 16);
  }
  return true;
}

void CVertex::Unload(VertexArrayRecord* pArray) {
  if (!pArray) return;
  std::uint32_t& low = pArray->pHeader[kArrayTagLow];
  if (ArrayMarker(pArray->pHeader) != kArrayUploaded) return;
  // Clearing the marker lets a later Upload build the array again.
  low &= 0xFFFF;
  ReleaseModel(pArray, false);
}

// Lost passes keep as true to retain the restore entry; Unload passes false to drop it as well.
void CVertex::ReleaseModel(VertexArrayRecord* pArray, bool keep) {
  const std::uint32_t* header = pArray->pHeader;
  if (!keep) {
    const auto restore = m_Restores.find(header[kArrayRestore]);
    if (restore != m_Restores.end()) {
      m_RestoreList.Remove(restore->second);
      delete restore->second;
      m_Restores.erase(restore);
    }
  }
  // The header keeps its words: a handle whose model is gone names nothing.
  const auto model = m_Models.find(header[kArrayModel]);
  if (model != m_Models.end()) DeleteModel(model->second, 0);
}

bool CVertex::Draw(std::uint32_t hModel, std::uint32_t nType, int cull) {
  const VertexModel* pModel = FindModel(hModel);
  if (!pModel) return false;
  if (nType >= kShaderCount) {
    AppLog("CVertex::Draw: nType = %u\n", nType);
    return false;
  }
  if (!DXCHECK(CGraphic::m_pD3DD->SetVertexShader(m_dwShaderTable[nType]))) return false;
  if (!DXCHECK(CGraphic::m_pD3DD->SetStreamSource(0, pModel->pVertex->pD3DVB, sizeof(VSVERTEX))))
    return false;
  if (cull == 0 && !DXCHECK(CGraphic::m_pD3DD->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE))) return false;
  UINT nOffset = pModel->nOffset;
  for (std::size_t i = 0; i < pModel->Prim.size(); ++i) {
    if (cull != 0 && !DXCHECK(CGraphic::m_pD3DD->SetRenderState(D3DRS_CULLMODE, pModel->Prim[i].nD3DCull))) {
      return false;
    }
    // A strip of n vertices holds n - 2 triangles. BuildStripModel stores no strip below three, so
    // the count is at least 1.
    if (!DXCHECK(
            CGraphic::m_pD3DD->DrawPrimitive(D3DPT_TRIANGLESTRIP, nOffset, pModel->Prim[i].nCount - 2))) {
      return false;
    }
    nOffset += pModel->Prim[i].nCount;
  }
  return true;
}
