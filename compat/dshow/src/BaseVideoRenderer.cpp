#include "streams.h"

CMediaType::CMediaType() : AM_MEDIA_TYPE{} {}

CBaseVideoRenderer::CBaseVideoRenderer(REFCLSID rclsid, LPCTSTR, LPUNKNOWN, HRESULT* phr) : m_clsid(rclsid) {
  if (phr) *phr = S_OK;
}

CBaseVideoRenderer::~CBaseVideoRenderer() = default;

HRESULT CBaseVideoRenderer::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IBaseFilter) {
    *ppv = static_cast<IBaseFilter*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG CBaseVideoRenderer::AddRef() { return ++m_cRef; }

ULONG CBaseVideoRenderer::Release() {
  ULONG left = --m_cRef;
  if (left == 0) delete this;
  return left;
}

HRESULT CBaseVideoRenderer::SetMediaType(const CMediaType*) { return S_OK; }

void CBaseVideoRenderer::OnReceiveFirstSample(IMediaSample*) {}
